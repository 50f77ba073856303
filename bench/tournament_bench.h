// velderan-bench --tournament: the tournament program's scaling benchmark.
#ifndef VELDERAN_BENCH_TOURNAMENT_BENCH_H_
#define VELDERAN_BENCH_TOURNAMENT_BENCH_H_

// Runs the benchmark; argv[0] is "--tournament". Returns the exit status.
int RunTournamentBenchmark(int argc, char** argv);

#endif  // VELDERAN_BENCH_TOURNAMENT_BENCH_H_
