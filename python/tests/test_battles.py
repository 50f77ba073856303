"""fight() and tournament(): results, the command line's document, threads,
progress and interruption."""

import json
import os
import signal
import subprocess
import threading

import pytest

import velderan
from conftest import SOURCES

TOOL = os.environ.get("VELDERAN_TOURNAMENT_TOOL")


def test_fight_result(warriors, settings):
    imp, dwarf = warriors[0], warriors[1]
    pairing = velderan.fight([imp, dwarf], settings, seed=7)
    assert (pairing.index, pairing.rounds, pairing.seed) == (0, 20, 7)
    assert pairing.instructions > 0
    assert [side.name for side in pairing.sides] == ["Imp", "Dwarf"]
    for side in pairing.sides:
        assert side.wins + side.losses + side.ties == 20
        assert list(side.counters) == list(velderan.COUNTER_NAMES) and len(side.counters) == 17
    assert pairing.to_dict()["sides"][1]["points"] == pairing.sides[1].points
    assert pairing.to_dict()["sides"][1]["counters"] == list(pairing.sides[1].counters.values())


@pytest.mark.parametrize("multi", [False, True], ids=["duel", "multi"])
def test_statistics_none_gives_the_same_scores_without_counters(warriors, settings, multi):
    if multi:
        settings = velderan.Settings(max_rounds=8, max_cycles=4000, battle_type="multi")
        warriors = [velderan.Warrior.from_source(SOURCES[k], settings) for k in ("dwarf", "paper", "sitter")]
    for seed in range(4):
        full = velderan.fight(warriors[:3] if multi else warriors[1:3], settings, seed=seed)
        bare = velderan.fight(warriors[:3] if multi else warriors[1:3], settings, seed=seed, statistics="none")
        assert (full.statistics, bare.statistics) == ("all", "none")
        assert bare.instructions == full.instructions
        assert [(s.points, s.wins, s.losses, s.ties) for s in bare.sides] == [
            (s.points, s.wins, s.losses, s.ties) for s in full.sides]
        assert all(s.counters == {} and s.detailed_score is None for s in bare.sides)
        assert all("counters" not in side and "detailed_score" not in side for side in bare.to_dict()["sides"])


def test_fight_repeats_with_its_seed(warriors):
    first = velderan.fight(warriors[1:3])
    again = velderan.fight(warriors[1:3], seed=first.seed)
    assert again.to_dict() == first.to_dict()


def test_fight_plays_as_the_first_pairing_of_a_tournament(warriors, settings):
    tournament = velderan.tournament(warriors[1:3], settings, seed=99, jobs=1)
    assert velderan.fight(warriors[1:3], settings, seed=99).to_dict() == tournament.pairings[0].to_dict()


@pytest.mark.parametrize("call, battle_type, core_size, count, needed", [
    ("fight", "duel", 150, 2, 200),        # two that a duel cannot place
    ("fight", "duel", 250, 3, 300),        # a fight places all its warriors together
    ("tournament", "multi", 250, 3, 300),  # a multi round holds them all
    ("tournament", "duel", 150, 3, 200),   # a duel round two of them
    ("tournament", "duel", 250, 3, None),  # two fit: no warning
], ids=["fight-duel", "fight-three", "multi", "duel", "duel-fits"])
def test_warriors_that_cannot_all_be_placed_give_a_warning(call, battle_type, core_size, count, needed):
    import warnings

    settings = velderan.Settings(core_size=core_size, max_warrior_size=100, min_distance=50, max_rounds=2,
                                 max_cycles=500, battle_type=battle_type)
    some = [velderan.Warrior.from_source(SOURCES[k], settings) for k in ("imp", "dwarf", "sitter")[:count]]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        getattr(velderan, call)(some, settings, seed=1)
    fit = [w for w in caught if issubclass(w.category, RuntimeWarning)]
    if needed is None:
        assert fit == []
        return
    assert len(fit) == 1 and fit[0].filename == __file__
    together = needed // 100
    assert str(fit[0].message).startswith(
        f"{together} warriors cannot all be placed: they need {needed} cells ({together} x max-warrior-size 100), "
        f"the core has {core_size}")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning, match="cannot all be placed"):
            getattr(velderan, call)(some, settings, seed=1)


def test_fight_of_three_plays_them_together(warriors):
    settings = velderan.Settings(max_rounds=5, max_cycles=4000, battle_type="multi")
    three = [velderan.Warrior.from_source(SOURCES[k], settings) for k in ("dwarf", "paper", "sitter")]
    pairing = velderan.fight(three, seed=3)
    assert len(pairing.sides) == 3
    assert pairing.to_dict() == velderan.tournament(three, seed=3, jobs=1).pairings[0].to_dict()


@pytest.mark.parametrize(
    "call, error, words",
    [
        (lambda w, s: velderan.fight(w[:1], s), ValueError, ["two warriors"]),
        (lambda w, s: velderan.fight(w[:2], s, statistics="some"), ValueError, ["some"]),
        (lambda w, s: velderan.fight(w[:2], s, seed=-1), ValueError, ["seed"]),
        (lambda w, s: velderan.fight(w[:2], s, seed=1 << 64), ValueError, ["seed"]),
        (lambda w, s: velderan.fight([w[0], "imp"], s), TypeError, ["Warrior"]),
        (lambda w, s: velderan.fight(w[:2], velderan.Settings(core_size=4000)), ValueError, ["core_size 8000", "4000"]),
        (lambda w, s: velderan.tournament(w[:1], s), ValueError, ["at least two"]),
        (lambda w, s: velderan.tournament(w[:2], s, jobs=0), ValueError, ["jobs"]),
        (lambda w, s: velderan.tournament(w[:2], s, against=[]), ValueError, ["opponent"]),
        (lambda w, s: velderan.tournament(w, s, progress=5), TypeError, ["progress"]),
        (
            lambda w, s: velderan.tournament(w[:2], velderan.Settings(battle_type="multi"), against=w[2:]),
            ValueError,
            ["against"],
        ),
    ],
)
def test_calls_that_cannot_be_played(warriors, settings, call, error, words):
    with pytest.raises(error) as raised:
        call(warriors, settings)
    for word in words:
        assert word in str(raised.value)


def test_a_warrior_of_another_core_size_in_a_tournament(warriors):
    other = velderan.Warrior.from_source(SOURCES["imp"], velderan.Settings(core_size=800))
    with pytest.raises(ValueError, match="core_size 800"):
        velderan.tournament(warriors + [other], jobs=1)


@pytest.mark.skipif(not TOOL, reason="VELDERAN_TOURNAMENT_TOOL not set")
@pytest.mark.parametrize(
    "options, entrants, opponents, statistics",
    [
        ({"max_rounds": 10, "max_cycles": 5000}, 4, 0, "all"),
        ({"max_rounds": 7, "max_cycles": 3000, "core_size": 4000, "scoring": "wins"}, 2, 2, "all"),
        ({"max_rounds": 5, "max_cycles": 3000, "battle_type": "multi", "scoring": "survivors"}, 4, 0, "all"),
        ({"max_rounds": 10, "max_cycles": 5000}, 4, 0, "none"),
        ({"max_rounds": 5, "max_cycles": 3000, "battle_type": "multi", "scoring": "survivors"}, 4, 0, "none"),
    ],
)
def test_to_dict_equals_the_command_lines_document(warrior_files, options, entrants, opponents, statistics):
    settings = velderan.Settings(**options)
    files = warrior_files[:entrants]
    against = warrior_files[entrants : entrants + opponents]
    command = [TOOL, "--format", "json", "--seed", "12345", "-j", "2", "--quiet", "--statistics", statistics]
    for key, value in options.items():
        command += ["--" + key.replace("_", "-"), str(value)]
    command += files + (["--against"] + against if against else [])
    expected = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)

    result = velderan.tournament(
        [velderan.Warrior.from_file(f, settings) for f in files],
        settings,
        seed=12345,
        jobs=2,
        against=[velderan.Warrior.from_file(f, settings) for f in against] or None,
        statistics=statistics,
    )
    assert result.to_dict() == expected
    assert json.loads(result.to_json()) == expected
    assert result.seed == 12345 and result.standings == expected["standings"]
    # A benchmark ranks its entrants; the opponents' results come apart.
    assert all(row["warrior"] < entrants for row in result.standings)
    assert result.opponent_results == expected.get("opponent_results", [])
    assert sorted(row["warrior"] for row in result.opponent_results) == list(range(entrants, entrants + opponents))


def test_threads_play_the_same_battles(warriors, settings):
    pairs = [(warriors[i], warriors[j]) for i in range(4) for j in range(4) if i != j]
    alone = [velderan.fight(list(pair), settings, seed=n).to_dict() for n, pair in enumerate(pairs)]
    together = [None] * len(pairs)

    def play(start):
        for n in range(start, len(pairs), 2):
            together[n] = velderan.fight(list(pairs[n]), settings, seed=n).to_dict()

    threads = [threading.Thread(target=play, args=(start,)) for start in (0, 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert together == alone


def test_progress_counts_pairings(warriors, settings):
    calls = []
    threads = set()

    def progress(done, total):
        calls.append((done, total))
        threads.add(threading.get_ident())

    velderan.tournament(warriors, settings, seed=1, jobs=2, progress=progress)
    assert threads == {threading.get_ident()}
    assert calls and calls[-1] == (6, 6)
    assert all(total == 6 for _, total in calls)
    assert [done for done, _ in calls] == sorted(done for done, _ in calls)


def test_an_error_in_progress_stops_the_tournament(warriors, settings):
    def fail(done, total):
        raise RuntimeError("enough")

    with pytest.raises(RuntimeError, match="enough"):
        velderan.tournament(warriors, settings, jobs=2, progress=fail)


def _threads():
    return len(os.listdir("/proc/self/task"))


def test_ctrl_c_stops_a_tournament_and_its_simulators():
    # Imps tie every round: each pairing plays every cycle of every round.
    settings = velderan.Settings(max_rounds=100, max_cycles=80000)
    imps = [velderan.Warrior.from_source("mov.i 0, 1\n", settings, name="Imp %d" % n) for n in range(12)]
    before = _threads()
    started = threading.Event()

    def interrupt():
        started.wait()
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Thread(target=interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            velderan.tournament(imps, settings, jobs=2, progress=lambda done, total: started.set())
    finally:
        started.set()
        timer.join()
    assert _threads() == before
