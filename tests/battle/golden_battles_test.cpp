// Golden battles: fixed battles of our own warriors, played with a seeded
// random source through the program's path (threadless TSimulator,
// PrepareForBattle, RunDuel or RunMulti, detailed scores), compared with
// values recorded from a build that is known to be right. Every score,
// counter, detailed score and p-space cell is checked (p-space and the final
// core as hashes), so any change to the executor, the events or the round
// runner that alters a result shows up here, whatever it was meant to speed
// up.
//
// When a battle differs, the test prints its actual table in the form of
// the expected one below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TBitSet_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "support/TPlayOnThisThread.h"
#include "system/unit_TFileAccess_version_001.h"

namespace {

// ---- The warriors ----------------------------------------------------------
//
// Load-file text: three comment lines, then one instruction per line, the
// first process starting on the line marked START.

struct TGoldenWarrior {
  const char* Name;
  const char* LoadText;
};

const TGoldenWarrior kWarriors[] = {
    {"Imp",
     ";redcode\n;name Imp\n;author Velderan team\n"
     "START   MOV.I   $0, $1\n"},
    {"Dwarf",
     ";redcode\n;name Dwarf\n;author Velderan team\n"
     "START   ADD.AB  #4, $3\n"
     "        MOV.I   $2, @2\n"
     "        JMP.B   $-2, $0\n"
     "        DAT.F   #0, #0\n"},
    // Splits into four processes, then copies itself ahead with } and >
    // and spawns into the copy: a paper.
    {"Paper",
     ";redcode\n;name Paper\n;author Velderan team\n"
     "START   SPL.B   $1, $0\n"
     "        SPL.B   $1, $0\n"
     "        SPL.B   @0, >1201\n"
     "        MOV.I   }-1, >-1\n"
     "        MOV.I   }-2, >-2\n"
     "        MOV.I   }-3, >-3\n"
     "        MOV.I   $2, <-4\n"
     "        JMP.B   $-5, $0\n"
     "        DAT.F   #0, #0\n"},
    // Compares pairs of cells 10 apart; bombs what differs, counts its
    // sweeps down with DJN and starts over.
    {"Scanner",
     ";redcode\n;name Scanner\n;author Velderan team\n"
     "START   ADD.F   $7, $1\n"
     "        SEQ.I   $100, $110\n"
     "        JMP.B   $3, $0\n"
     "        DJN.B   $-3, #700\n"
     "        JMP.B   $-4, $0\n"
     "        MOV.I   $3, @-4\n"
     "        MOV.I   $2, *-5\n"
     "        JMP.B   $-7, $0\n"
     "        DAT.F   #13, #13\n"},
    // Steps with JMZ.F over empty cells, stuns what it finds with an SPL
    // and keeps going while its own counter is non-zero. Starts on its
    // second line.
    {"Hunter",
     ";redcode\n;name Hunter\n;author Velderan team\n"
     "        DAT.F   #0, #0\n"
     "START   ADD.AB  #9, $1\n"
     "        JMZ.F   $-1, $15\n"
     "        MOV.I   $4, @-1\n"
     "        SNE.AB  #0, $-3\n"
     "        JMN.B   $-4, $-4\n"
     "        SLT.A   #5, $-5\n"
     "        SPL.B   #0, <-20\n"
     "        MOV.I   $-6, >-6\n"
     "        JMP.B   $-8, $0\n"},
    // Reads last round's result and a round counter from p-space, stores
    // them back with several modifiers, then plays an imp after a win and
    // a bomber otherwise.
    {"Thinker",
     ";redcode\n;name Thinker\n;author Velderan team\n"
     "START   LDP.AB  #0, $11\n"
     "        LDP.A   #1, $10\n"
     "        ADD.A   #1, $9\n"
     "        STP.AB  $8, #1\n"
     "        STP.B   $7, #2\n"
     "        LDP.BA  $5, $7\n"
     "        STP.F   $6, $5\n"
     "        LDP.X   #2, $4\n"
     "        LDP.I   #3, $4\n"
     "        JMZ.B   $4, $2\n"
     "        JMP.B   $7, $0\n"
     "        DAT.F   #0, #0\n"
     "        DAT.F   #3, #4\n"
     "        ADD.AB  #5, $3\n"
     "        MOV.I   $2, @2\n"
     "        JMP.B   $-2, $0\n"
     "        DAT.F   #0, #0\n"
     "        MOV.I   $0, $1\n"},
    // Every addressing mode on both sides, with MOV, the arithmetic
    // families, the comparisons and the divisions (including by zero);
    // each pass through the loop splits again.
    {"Modes",
     ";redcode\n;name Modes\n;author Velderan team\n"
     "START   SPL.B   $1, $0\n"
     "        MOV.I   <15, {16\n"
     "        ADD.F   *13, }14\n"
     "        SUB.X   @12, >13\n"
     "        MUL.BA  #3, $12\n"
     "        DIV.AB  #3, }10\n"
     "        MOD.F   #7, {9\n"
     "        SNE.I   >8, @9\n"
     "        SLT.X   $7, #5\n"
     "        NOP.F   <6, >7\n"
     "        MOV.X   *5, @6\n"
     "        MOV.BA  {4, }5\n"
     "        MOD.BA  $4, $3\n"
     "        DJN.F   $-13, {2\n"
     "        JMP.B   $-14, <1\n"
     "        DAT.F   #21, #33\n"
     "        DAT.F   #42, #55\n"
     "        DAT.F   #62, #71\n"},
    // Dies on its first instruction.
    {"Dead",
     ";redcode\n;name Dead\n;author Velderan team\n"
     "START   DAT.F   #0, #0\n"},
    // Throws copies of its JMP fang 23 cells apart; each copy points back
    // at the SPL/JMP pit behind it, which holds whoever steps on a fang.
    {"Vampire",
     ";redcode\n;name Vampire\n;author Velderan team\n"
     "START   ADD.F   $4, $3\n"
     "        MOV.I   $2, @2\n"
     "        JMP.B   $-2, $0\n"
     "        JMP.B   $-5, $7\n"
     "        DAT.F   #-23, #23\n"
     "        SPL.B   $0, $0\n"
     "        JMP.B   $-1, $0\n"},
    // Four processes wipe the core ahead of it with SPL bombs through a >
    // pointer and DAT bombs through a } pointer that trails them, while a
    // DJN counts the passes down.
    {"Clear",
     ";redcode\n;name Clear\n;author Velderan team\n"
     "START   SPL.B   $1, $0\n"
     "        SPL.B   $1, $0\n"
     "        MOV.I   $4, >6\n"
     "        MOV.I   $4, }5\n"
     "        DJN.B   $-2, #400\n"
     "        JMP.B   $-3, $0\n"
     "        SPL.B   #0, #0\n"
     "        DAT.F   #0, #0\n"
     "        DAT.F   #9, #30\n"},
};

// ---- Recorded results --------------------------------------------------------

// One warrior after a battle: its score, its detailed score, its seventeen
// counters in the printed order and a hash of its p-space.
struct TGoldenRow {
  int32_t Score;
  int32_t DetailedScore;
  int32_t Counters[kStatisticsCounterCount];
  uint64_t PSpaceHash;
};

struct TGoldenBattle {
  const char* Label;
  int32_t CoreSize;
  int32_t PSpaceSize;
  int32_t MaxWarriorSize;
  int32_t MaxProcesses;
  int32_t MaxCycles;
  int32_t MaxRounds;
  uint8_t BattleType;   // 0 duel, 1 multi
  uint8_t ScoringType;  // 0 wins only, 1 wins plus ties, 2 survivors
  uint64_t Seed;
  std::vector<int> Warriors;  // indices into kWarriors, in battle order
  uint64_t CoreHash;          // the core after the last round
  std::vector<TGoldenRow> Rows;
};

// clang-format off
const TGoldenBattle kBattles[] = {
    {"duel, default core, wins plus ties", 8000, 500, 100, 8000, 10000, 4, 0, 1, 1,
     {0, 1, 2, 3, 4, 5, 6, 7},
     0x060127BD60C21024ull,
     {
      {41, 5113376, {137740, 137728, 0, 0, 0, 137726, 0, 0, 0, 0, 0, 12, 0, 0, 0, 8098, 0}, 0x21307C5252055DA4ull},  // Imp
      {61, 1690606, {23958, 76, 23850, 0, 0, 0, 0, 0, 0, 0, 0, 2738, 2792, 0, 0, 0, 0}, 0x21307C5252055DA4ull},  // Dwarf
      {65, 1048960, {19682, 7149, 13790, 1418, 885, 4753, 4053, 0, 25, 16471, 0, 0, 1655, 135, 60, 523, 0}, 0x21307C5252055DA4ull},  // Paper
      {33, 1060050, {16471, 4378, 12461, 0, 0, 4212, 0, 52, 14191, 0, 0, 634, 2108, 0, 0, 4212, 2108}, 0x21307C5252055DA4ull},  // Scanner
      {41, 283078, {4050, 161, 0, 2592, 0, 3270, 12, 1973, 24346, 10376, 12, 4, 0, 2278, 0, 106, 2421}, 0x21307C5252055DA4ull},  // Hunter
      {56, 1063787, {17272, 318, 16791, 0, 1, 1, 0, 25, 0, 0, 0, 726, 1369, 0, 0, 0, 0}, 0x21307C5252055DA4ull},  // Thinker
      {14, 11019, {504, 381, 0, 0, 0, 0, 28, 111, 595, 215, 0, 0, 0, 0, 0, 0, 3}, 0x21307C5252055DA4ull},  // Modes
      {0, 476, {28, 28, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x12633B178B17A745ull},  // Dead
     }},
    {"duel, small core, wins only", 800, 50, 20, 64, 4000, 6, 0, 0, 2,
     {0, 1, 2, 3, 4, 5, 6, 7},
     0xC234ADFE281D89B4ull,
     {
      {9, 777090, {20752, 20735, 0, 0, 0, 20732, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4918, 0}, 0x8654E28134F96D64ull},  // Imp
      {31, 683974, {4282, 114, 4122, 0, 0, 0, 0, 0, 0, 0, 0, 4361, 533, 0, 0, 0, 0}, 0x8654E28134F96D64ull},  // Dwarf
      {22, 76541, {1536, 1288, 462, 546, 0, 1174, 659, 0, 0, 14341, 2, 1, 23, 12, 0, 43, 0}, 0x8654E28134F96D64ull},  // Paper
      {16, 168303, {2994, 1036, 1873, 0, 0, 800, 0, 75, 2337, 0, 0, 28, 186, 0, 0, 3936, 202}, 0x8654E28134F96D64ull},  // Scanner
      {13, 67996, {1388, 292, 4, 573, 0, 868, 33, 433, 4420, 17161, 14, 0, 0, 362, 0, 94, 1113}, 0x8654E28134F96D64ull},  // Hunter
      {27, 300720, {3746, 477, 3024, 0, 2, 0, 0, 37, 0, 0, 0, 1096, 435, 0, 0, 0, 0}, 0x8654E28134F96D64ull},  // Thinker
      {12, 16711, {756, 553, 0, 0, 0, 0, 42, 237, 873, 2115, 0, 0, 0, 0, 0, 0, 15}, 0x8654E28134F96D64ull},  // Modes
      {0, 714, {42, 42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x1FC05EB337858375ull},  // Dead
     }},
    {"duel, survivors, odd p-space", 2000, 7, 20, 200, 5000, 3, 0, 2, 3,
     {1, 2, 3, 4, 5},
     0x0BFC745A19BC1AA5ull,
     {
      {19, 403756, {2868, 37, 2821, 0, 0, 0, 0, 0, 0, 0, 0, 2244, 893, 0, 0, 0, 0}, 0x90D65474AB56498Full},  // Dwarf
      {30, 96638, {1767, 1076, 979, 245, 226, 930, 358, 0, 0, 4608, 0, 1, 109, 15, 27, 111, 0}, 0x8C81D205214C3384ull},  // Paper
      {4, 194485, {3475, 2075, 1595, 0, 0, 2000, 0, 27, 1938, 0, 0, 30, 391, 0, 0, 3718, 388}, 0x90D65474AB56498Full},  // Scanner
      {9, 62283, {1253, 483, 0, 607, 0, 691, 8, 306, 4632, 4764, 19, 0, 0, 196, 0, 544, 381}, 0x90D65474AB56498Full},  // Hunter
      {14, 779620, {20888, 20861, 0, 0, 0, 20816, 0, 12, 0, 0, 0, 1, 0, 0, 0, 4151, 0}, 0xC0D0D65145722F3Cull},  // Thinker
     }},
    {"multi, default core, survivors", 8000, 500, 100, 8000, 20000, 4, 1, 2, 4,
     {0, 1, 2, 3, 4, 5, 6, 7},
     0xFA30BFFECDAF8125ull,
     {
      {12, 436610, {11584, 11581, 0, 0, 0, 11581, 0, 0, 0, 0, 0, 35, 0, 0, 0, 2296, 0}, 0x5C65813D6DBC3720ull},  // Imp
      {33, 444086, {9040, 8009, 2546, 0, 0, 8000, 0, 0, 0, 0, 0, 44, 199, 0, 0, 2518, 0}, 0x5C65813D6DBC3720ull},  // Dwarf
      {95, 402768, {8665, 7131, 2187, 301, 205, 6962, 716, 0, 21, 3516, 0, 1, 567, 52, 48, 2480, 264}, 0x5C65813D6DBC3720ull},  // Paper
      {21, 58550, {1029, 452, 579, 0, 0, 429, 0, 8, 625, 0, 0, 17, 179, 0, 0, 22, 200}, 0x12633B178B17A745ull},  // Scanner
      {43, 110454, {1398, 28, 0, 1362, 0, 928, 2, 506, 2922, 7290, 3902, 4, 0, 4774, 0, 1, 1163}, 0x5C65813D6DBC3720ull},  // Hunter
      {43, 449977, {8311, 5771, 3668, 0, 0, 5721, 0, 4, 0, 0, 0, 128, 1111, 0, 0, 613, 0}, 0xCDD5EDB93E519160ull},  // Thinker
      {0, 1788, {72, 64, 0, 0, 0, 0, 4, 20, 104, 36, 0, 0, 0, 0, 0, 0, 0}, 0x12633B178B17A745ull},  // Modes
      {0, 68, {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x12633B178B17A745ull},  // Dead
     }},
    {"multi, small core, wins plus ties", 1000, 16, 20, 100, 5000, 5, 1, 1, 5,
     {0, 1, 2, 3, 4, 5, 6, 7},
     0x2B2B2AF0F82456E5ull,
     {
      {2, 105688, {2358, 2357, 0, 0, 0, 2354, 0, 0, 0, 0, 0, 84, 0, 0, 0, 5066, 0}, 0x0C8210784D8AF5A5ull},  // Imp
      {3, 77491, {1491, 1287, 456, 0, 1, 1275, 0, 0, 0, 0, 0, 43, 73, 0, 1, 59, 0}, 0x17337645937776A7ull},  // Dwarf
      {4, 59559, {1358, 1104, 266, 82, 17, 1145, 126, 0, 0, 1474, 14, 6, 21, 43, 1, 237, 0}, 0x17337645937776A7ull},  // Paper
      {2, 51270, {1103, 1074, 32, 0, 0, 1054, 0, 8, 147, 0, 0, 5, 13, 0, 0, 4191, 51}, 0x0C8210784D8AF5A5ull},  // Scanner
      {1, 46071, {1135, 1101, 0, 105, 0, 1092, 2, 15, 228, 3, 29, 4, 0, 132, 0, 529, 106}, 0x0C8210784D8AF5A5ull},  // Hunter
      {3, 27668, {444, 65, 358, 0, 0, 0, 0, 5, 0, 0, 0, 33, 134, 0, 0, 0, 0}, 0xAB5174B1FF9E3E1Dull},  // Thinker
      {2, 1926, {92, 61, 1, 0, 0, 3, 5, 9, 69, 23, 0, 0, 0, 0, 0, 1, 39}, 0x0C8210784D8AF5A5ull},  // Modes
      {0, 85, {5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x0C8210784D8AF5A5ull},  // Dead
     }},
    {"multi, p-space of one cell, wins only", 600, 1, 25, 30, 3000, 4, 1, 0, 6,
     {6, 5, 4, 3, 2, 1, 0},
     0xEC4FBFD0A0BB4565ull,
     {
      {0, 1440, {72, 51, 0, 0, 0, 5, 4, 5, 42, 20, 0, 0, 0, 0, 0, 1, 20}, 0x082BBC07B4E5A99Bull},  // Modes
      {0, 65555, {1489, 1472, 0, 0, 0, 1453, 0, 3, 0, 0, 0, 0, 0, 0, 0, 5667, 0}, 0x082BBC07B4E5A99Bull},  // Thinker
      {0, 17201, {403, 322, 0, 80, 0, 368, 3, 12, 187, 7, 42, 0, 0, 122, 0, 297, 84}, 0x082BBC07B4E5A99Bull},  // Hunter
      {0, 66552, {1256, 1214, 136, 0, 0, 1203, 0, 8, 172, 0, 0, 56, 74, 0, 0, 3206, 90}, 0x08328807B4EB6FEDull},  // Scanner
      {0, 5938, {163, 62, 19, 102, 30, 58, 41, 0, 0, 296, 73, 2, 2, 77, 2, 3, 0}, 0x082BBC07B4E5A99Bull},  // Paper
      {0, 11590, {180, 15, 164, 0, 0, 0, 0, 0, 0, 0, 0, 6, 69, 0, 0, 0, 0}, 0x082BBC07B4E5A99Bull},  // Dwarf
      {0, 87753, {1967, 1967, 0, 0, 0, 1966, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7497, 0}, 0x082BBC07B4E5A99Bull},  // Imp
     }},
    {"multi, crowded core, survivors", 100, 4, 20, 16, 2000, 3, 1, 2, 7,
     {0, 1, 2, 3, 4, 5, 6, 7},
     0xBEE559C257F28985ull,
     {
      {31, 6923, {187, 185, 0, 0, 0, 185, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0}, 0xA8C7F832281A39C5ull},  // Imp
      {94, 4776, {68, 9, 57, 0, 0, 0, 0, 0, 0, 0, 0, 7, 33, 0, 0, 0, 0}, 0xA8C7F832281A39C5ull},  // Dwarf
      {31, 1312, {56, 25, 0, 24, 10, 19, 15, 0, 0, 51, 0, 0, 0, 2, 3, 1, 0}, 0xE6BD86443DF8CE07ull},  // Paper
      {31, 6395, {118, 107, 13, 0, 0, 100, 0, 4, 17, 0, 0, 15, 8, 0, 0, 28, 6}, 0xE6BD86443DF8CE07ull},  // Scanner
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xA8C7F832281A39C5ull},  // Hunter
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xA8C7F832281A39C5ull},  // Thinker
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xA8C7F832281A39C5ull},  // Modes
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0xA8C7F832281A39C5ull},  // Dead
     }},
    // Multi battles of three, four and ten warriors. In the crowded cores
    // the blocks of the last warriors often find no room, so that a
    // warrior placed in one round stays out of another.
    {"multi of three, no room for the third in some rounds", 300, 8, 90, 64, 3000, 12, 1, 2, 8,
     {8, 3, 4},
     0x4130FFD7057FC1D5ull,
     {
      {48, 25982, {2394, 185, 0, 0, 2345, 0, 0, 0, 0, 0, 0, 0, 0, 0, 113, 0, 0}, 0x261C4B49872994E7ull},  // Vampire
      {44, 12178, {246, 70, 145, 0, 0, 0, 8, 17, 228, 555, 0, 7, 23, 0, 0, 0, 24}, 0x261C4B49872994E7ull},  // Scanner
      {4, 1161, {48, 19, 0, 9, 0, 3, 2, 12, 65, 37, 1, 0, 0, 6, 0, 0, 10}, 0x88201FB960FF6465ull},  // Hunter
     }},
    {"multi of four, crowded core, wins plus ties", 190, 4, 40, 32, 2000, 20, 1, 1, 9,
     {1, 2, 3, 8},
     0x71103D8768BAB975ull,
     {
      {28, 46413, {639, 67, 564, 0, 0, 0, 10, 0, 0, 12, 0, 114, 83, 0, 0, 0, 0}, 0x89CD31291D2AEFA4ull},  // Dwarf
      {25, 40206, {792, 430, 271, 80, 67, 277, 234, 0, 0, 1055, 611, 30, 34, 632, 10, 54, 0}, 0xA8C7F832281A39C5ull},  // Paper
      {3, 24954, {397, 128, 223, 0, 1, 5, 11, 36, 295, 29, 0, 65, 60, 0, 2, 1, 58}, 0xA8C7F832281A39C5ull},  // Scanner
      {3, 1735, {139, 19, 0, 0, 108, 0, 6, 0, 0, 6, 0, 2, 0, 0, 14, 0, 0}, 0xA8C7F832281A39C5ull},  // Vampire
     }},
    {"multi of ten, default core, survivors", 8000, 500, 100, 8000, 20000, 4, 1, 2, 10,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     0xFA30BFFECDAF8125ull,
     {
      {50, 981773, {24315, 24314, 0, 0, 0, 24314, 0, 0, 0, 0, 0, 16, 0, 0, 0, 40274, 0}, 0x9BF9314153A9F44Dull},  // Imp
      {42, 392856, {8634, 8009, 1095, 0, 0, 8000, 0, 0, 0, 0, 0, 278, 201, 0, 0, 2879, 0}, 0x9BF9314153A9F44Dull},  // Dwarf
      {66, 50774, {1108, 618, 467, 81, 49, 517, 198, 0, 0, 7091, 0, 1, 77, 12, 6, 154, 0}, 0x56AF4DE5B860577Bull},  // Paper
      {26, 154597, {2504, 928, 1575, 0, 0, 906, 0, 8, 1853, 0, 0, 32, 700, 0, 0, 253, 975}, 0x9BF9314153A9F44Dull},  // Scanner
      {42, 20643, {331, 30, 0, 58, 0, 290, 3, 12, 796, 5303, 1, 0, 0, 54, 0, 233, 1674}, 0x9BF9314153A9F44Dull},  // Hunter
      {66, 742385, {17027, 16195, 821, 0, 0, 16170, 0, 4, 0, 0, 0, 338, 203, 0, 0, 29456, 0}, 0x43FE8E29185311FEull},  // Thinker
      {0, 1788, {72, 64, 0, 0, 0, 0, 4, 20, 104, 36, 0, 0, 0, 0, 0, 0, 0}, 0x12633B178B17A745ull},  // Modes
      {0, 68, {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x12633B178B17A745ull},  // Dead
      {28, 50997, {4450, 12, 0, 0, 4424, 0, 0, 0, 0, 0, 0, 8, 0, 0, 1885, 0, 0}, 0x9BF9314153A9F44Dull},  // Vampire
      {66, 193612, {4207, 930, 1275, 3442, 0, 912, 11, 4, 0, 5193, 3458, 35, 2, 3804, 0, 313, 0}, 0x9BF9314153A9F44Dull},  // Clear
     }},
    {"multi of ten, tight core, wins plus ties", 1100, 20, 100, 200, 4000, 8, 1, 1, 11,
     {9, 8, 5, 4, 3, 2, 1, 0, 6, 3},
     0x68B44C4F951F6545ull,
     {
      {3, 62210, {1057, 40, 811, 817, 0, 1, 18, 8, 0, 1758, 29, 34, 16, 297, 0, 0, 0}, 0x40D69E0CF0F65C45ull},  // Clear
      {4, 98592, {2935, 2220, 0, 0, 840, 2200, 1, 0, 0, 1394, 0, 4, 0, 0, 256, 4079, 0}, 0x039E8C780B512703ull},  // Vampire
      {5, 257527, {3548, 2948, 575, 0, 0, 2873, 1, 8, 0, 4, 0, 988, 210, 0, 0, 6976, 0}, 0xA56778BCA204405Bull},  // Thinker
      {3, 8449, {187, 57, 0, 108, 0, 103, 4, 24, 384, 2067, 4, 0, 0, 106, 0, 0, 128}, 0x40D69E0CF0F65C45ull},  // Hunter
      {3, 61306, {1294, 1142, 150, 0, 0, 1100, 1, 15, 241, 71, 0, 12, 42, 0, 0, 3894, 51}, 0x039E8C780B512703ull},  // Scanner
      {8, 41012, {932, 534, 340, 80, 49, 437, 155, 0, 0, 3927, 1, 7, 52, 24, 7, 204, 0}, 0x039E8C780B512703ull},  // Paper
      {4, 60551, {628, 25, 587, 0, 5, 5, 0, 0, 0, 0, 0, 232, 161, 0, 4, 4, 0}, 0x039E8C780B512703ull},  // Dwarf
      {6, 257621, {6239, 6238, 0, 0, 0, 6237, 0, 0, 0, 0, 0, 30, 0, 0, 0, 11914, 0}, 0x039E8C780B512703ull},  // Imp
      {1, 1228, {36, 28, 2, 0, 1, 1, 2, 7, 21, 12, 0, 4, 1, 0, 0, 0, 1}, 0x40D69E0CF0F65C45ull},  // Modes
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x40D69E0CF0F65C45ull},  // Scanner
     }},
    // More warriors than the loop with mark cells takes.
    {"multi of seventeen, survivors", 4000, 50, 100, 500, 3000, 3, 1, 2, 12,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 6, 5, 4, 3, 2, 1},
     0xB8C0D8968BD61072ull,
     {
      {64, 230139, {6143, 6140, 0, 0, 0, 6140, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1369, 0}, 0x51B0C411495A1DECull},  // Imp
      {0, 18184, {302, 9, 290, 0, 0, 0, 0, 0, 0, 0, 0, 11, 19, 0, 0, 0, 0}, 0x1FC05EB337858375ull},  // Dwarf
      {100, 16519, {329, 160, 158, 30, 26, 109, 70, 0, 2, 2709, 0, 13, 37, 2, 2, 14, 4}, 0x51B0C411495A1DECull},  // Paper
      {64, 100152, {2397, 2213, 185, 0, 0, 2198, 1, 5, 218, 1435, 0, 10, 63, 0, 0, 2198, 64}, 0x51B0C411495A1DECull},  // Scanner
      {36, 22529, {689, 22, 0, 87, 0, 659, 1, 9, 402, 830, 0, 0, 0, 82, 0, 170, 95}, 0x1FC05EB337858375ull},  // Hunter
      {32, 16587, {307, 39, 253, 0, 0, 0, 0, 3, 0, 0, 0, 9, 24, 0, 0, 0, 0}, 0xAC648F9AC0A5771Eull},  // Thinker
      {68, 1035, {54, 42, 0, 0, 0, 0, 6, 7, 33, 1739, 0, 0, 0, 0, 0, 0, 6}, 0x51B0C411495A1DECull},  // Modes
      {0, 51, {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x1FC05EB337858375ull},  // Dead
      {68, 12793, {1082, 9, 0, 0, 1061, 0, 1, 0, 0, 459, 0, 4, 0, 0, 515, 0, 0}, 0x51B0C411495A1DECull},  // Vampire
      {68, 40480, {568, 15, 487, 495, 0, 0, 9, 3, 0, 1584, 56, 54, 7, 214, 0, 0, 0}, 0x51B0C411495A1DECull},  // Clear
      {32, 10800, {1005, 9, 0, 0, 984, 0, 0, 0, 0, 0, 0, 0, 0, 0, 241, 0, 0}, 0x1FC05EB337858375ull},  // Vampire
      {32, 1390, {54, 42, 1, 1, 1, 11, 4, 7, 52, 889, 0, 0, 0, 0, 0, 0, 1}, 0x1FC05EB337858375ull},  // Modes
      {32, 12146, {234, 39, 180, 0, 0, 0, 0, 3, 0, 0, 0, 6, 25, 0, 0, 0, 0}, 0xAC648F9AC0A5771Eull},  // Thinker
      {68, 16936, {218, 22, 0, 188, 0, 65, 1, 9, 499, 1351, 722, 1, 0, 898, 0, 0, 186}, 0x51B0C411495A1DECull},  // Hunter
      {64, 51696, {838, 335, 507, 0, 0, 325, 1, 6, 547, 900, 0, 7, 288, 0, 0, 111, 294}, 0x51B0C411495A1DECull},  // Scanner
      {68, 13275, {281, 141, 139, 27, 21, 92, 61, 0, 0, 2731, 4, 3, 19, 5, 0, 6, 0}, 0x51B0C411495A1DECull},  // Paper
      {68, 292969, {1477, 9, 1466, 0, 0, 0, 0, 0, 0, 0, 0, 2024, 342, 0, 0, 0, 0}, 0x1FC05EB337858375ull},  // Dwarf
     }},
};
// clang-format on

// ---- Playing a battle ----------------------------------------------------------

uint64_t Fnv1a(uint64_t hash, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
  return hash;
}
constexpr uint64_t kFnvBasis = 0xCBF29CE484222325ull;

uint64_t HashPSpace(const TPSpaceArray& pspace) {
  uint64_t hash = kFnvBasis;
  for (int16_t cell : pspace) hash = Fnv1a(hash, static_cast<uint16_t>(cell), 2);
  return hash;
}

uint64_t HashCore(const TinstructionArray& core) {
  uint64_t hash = kFnvBasis;
  for (const Tinstruction& cell : core) {
    hash = Fnv1a(hash, static_cast<uint16_t>(cell.ValueA), 2);
    hash = Fnv1a(hash, static_cast<uint16_t>(cell.ValueB), 2);
    hash = Fnv1a(hash, cell.Modes, 1);
    hash = Fnv1a(hash, cell.OpcodeByte, 1);
  }
  return hash;
}

void LoadText(const char* text, TSimulatorWarrior& warrior, int32_t coreSize) {
  const std::vector<std::string> lines = SplitLines(text);
  ParseLines(lines, warrior, coreSize);
  FindStartOffset(lines, warrior);
  NormaliseInstructions(warrior, coreSize);
}

struct TPlayed {
  uint64_t CoreHash = 0;
  std::vector<TGoldenRow> Rows;
  // Wins, losses and ties of each warrior, and the instructions executed.
  std::vector<std::vector<int32_t>> Outcomes;
  int64_t Executed = 0;
};

// The settings of a battle: the defaults, with the fields of `setup`.
void Configure(const TGoldenBattle& setup, TsimulatorSettings& settings) {
  settings.CoreSize = setup.CoreSize;
  settings.PSpaceSize = setup.PSpaceSize;
  settings.MaxWarriorSize = setup.MaxWarriorSize;
  settings.MaxWarriors = static_cast<int32_t>(setup.Warriors.size());
  settings.MaxProcesses = setup.MaxProcesses;
  settings.MaxCycles = setup.MaxCycles;
  settings.MaxRounds = setup.MaxRounds;
  settings.BattleType = setup.BattleType;
  settings.ScoringType = setup.ScoringType;
}

// Plays a battle of loaded warriors as the simulator's worker does, on the
// calling thread, with the random source seeded; `statistics` false plays
// it in the scores-only engine.
TPlayed Play(const TsimulatorSettings& settings, TSimulatorBattle& battle, uint64_t seed, bool statistics = true) {
  TSimulator simulator(settings);
  simulator.KeepStatistics = statistics;
  PlayOnThisThread(simulator, battle, seed);
  battle.ComputeDetailedScores();

  TPlayed played;
  played.CoreHash = HashCore(simulator.Core);
  for (int32_t i = 0; i < battle.Count; ++i) {
    const TSimulatorWarrior& warrior = *battle.Warriors[static_cast<size_t>(i)];
    TGoldenRow row{};
    row.Score = warrior.Score;
    row.DetailedScore = warrior.Statistics.DetailedScore;
    for (int k = 0; k < kStatisticsCounterCount; ++k) row.Counters[k] = warrior.Statistics.Counter(k);
    row.PSpaceHash = HashPSpace(warrior.PSpace);
    played.Rows.push_back(row);
    played.Outcomes.push_back({warrior.Wins, warrior.Losses, warrior.Ties});
  }
  played.Executed = simulator.ExecutedInstructions;
  return played;
}

TPlayed Play(const TGoldenBattle& setup, bool statistics = true) {
  TsimulatorSettings settings;
  Configure(setup, settings);
  TSimulatorBattle battle;
  for (int index : setup.Warriors) {
    TSimulatorWarrior* warrior = battle.AddWarrior(settings);
    warrior->Name = kWarriors[index].Name;
    LoadText(kWarriors[index].LoadText, *warrior, settings.CoreSize);
  }
  return Play(settings, battle, setup.Seed, statistics);
}

// The played battle in the form of an entry of kBattles.
std::string Describe(const TGoldenBattle& setup, const TPlayed& played) {
  std::string text;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "    {\"%s\", %d, %d, %d, %d, %d, %d, %d, %d, %llu,\n     {",
                setup.Label, setup.CoreSize, setup.PSpaceSize, setup.MaxWarriorSize, setup.MaxProcesses,
                setup.MaxCycles, setup.MaxRounds, setup.BattleType, setup.ScoringType,
                static_cast<unsigned long long>(setup.Seed));
  text += buffer;
  for (size_t i = 0; i < setup.Warriors.size(); ++i)
    text += (i ? ", " : "") + std::to_string(setup.Warriors[i]);
  std::snprintf(buffer, sizeof buffer, "},\n     0x%016llXull,\n     {\n",
                static_cast<unsigned long long>(played.CoreHash));
  text += buffer;
  for (size_t i = 0; i < played.Rows.size(); ++i) {
    const TGoldenRow& row = played.Rows[i];
    std::snprintf(buffer, sizeof buffer, "      {%d, %d, {", row.Score, row.DetailedScore);
    text += buffer;
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      text += (k ? ", " : "") + std::to_string(row.Counters[k]);
    std::snprintf(buffer, sizeof buffer, "}, 0x%016llXull},  // %s\n",
                  static_cast<unsigned long long>(row.PSpaceHash), kWarriors[setup.Warriors[i]].Name);
    text += buffer;
  }
  text += "     }},\n";
  return text;
}

TEST(GoldenBattles, EveryResultMatchesTheRecordedOne) {
  ASSERT_GT(std::size(kBattles), 0u) << "nothing recorded yet";
  for (const TGoldenBattle& setup : kBattles) {
    SCOPED_TRACE(setup.Label);
    const TPlayed played = Play(setup);
    EXPECT_EQ(played.Rows.size(), setup.Rows.size());
    if (played.Rows.size() != setup.Rows.size()) {
      std::printf("%s", Describe(setup, played).c_str());
      continue;
    }
    EXPECT_EQ(played.CoreHash, setup.CoreHash) << "the core after the last round";
    for (size_t i = 0; i < played.Rows.size(); ++i) {
      SCOPED_TRACE(kWarriors[setup.Warriors[i]].Name);
      const TGoldenRow& actual = played.Rows[i];
      const TGoldenRow& expected = setup.Rows[i];
      EXPECT_EQ(actual.Score, expected.Score);
      EXPECT_EQ(actual.DetailedScore, expected.DetailedScore);
      for (int k = 0; k < kStatisticsCounterCount; ++k)
        EXPECT_EQ(actual.Counters[k], expected.Counters[k]) << StatisticsCounterLabels[k];
      EXPECT_EQ(actual.PSpaceHash, expected.PSpaceHash) << "p-space";
    }
    if (testing::Test::HasFailure()) std::printf("%s", Describe(setup, played).c_str());
  }
}

// The scores-only engine plays every battle as recorded: the same scores,
// round outcomes, p-space and instruction count, with every counter 0 (the
// core may differ: a round may end early).
TEST(GoldenBattles, ScoresOnlyEngineMatchesEveryRecordedScore) {
  for (const TGoldenBattle& setup : kBattles) {
    SCOPED_TRACE(setup.Label);
    const TPlayed full = Play(setup);
    const TPlayed bare = Play(setup, false);
    ASSERT_EQ(bare.Rows.size(), setup.Rows.size());
    EXPECT_EQ(bare.Outcomes, full.Outcomes) << "wins, losses, ties";
    EXPECT_EQ(bare.Executed, full.Executed) << "instructions";
    for (size_t i = 0; i < bare.Rows.size(); ++i) {
      SCOPED_TRACE(kWarriors[setup.Warriors[i]].Name);
      EXPECT_EQ(bare.Rows[i].Score, setup.Rows[i].Score);
      EXPECT_EQ(bare.Rows[i].PSpaceHash, setup.Rows[i].PSpaceHash) << "p-space";
      for (int k = 0; k < kStatisticsCounterCount; ++k)
        EXPECT_EQ(bare.Rows[i].Counters[k], 0) << StatisticsCounterLabels[k];
    }
  }
}

// A multi battle of up to 16 warriors runs in the loop with mark cells when
// every queue fits the loop's rings, else in the loop for any number of
// warriors. Both must play it alike while no warrior fills its queue (a
// split adds one process per turn at most, so 3000 cycles stay far below
// the rings' slots): multi battles of 1 and 3 to 16 of our warriors, in a
// core where the last warriors sometimes find no room, in both loops.
TEST(GoldenBattles, MultiBattlesPlayAlikeInBothCycleLoops) {
  for (const int count : {1, 3, 4, 5, 7, 8, 9, 10, 12, 16}) {
    SCOPED_TRACE(testing::Message() << count << " warriors");
    // Each row's DetailedScore is replaced by a hash of the warrior's bit
    // sets (the detailed score follows from the counters compared below).
    TPlayed played[2];
    for (int loop = 0; loop < 2; ++loop) {
      TsimulatorSettings settings;
      settings.CoreSize = 1800;
      settings.PSpaceSize = 30;
      settings.MaxWarriorSize = 100;
      settings.MaxWarriors = count;
      settings.MaxCycles = 3000;
      settings.MaxRounds = 3;
      settings.BattleType = 1;
      settings.ScoringType = 2;
      // The rings' slots, then one more: too many for the rings.
      settings.MaxProcesses = static_cast<int32_t>(TSimulator::kRingSlots) + loop;
      TSimulatorBattle battle;
      for (int i = 0; i < count; ++i) {
        const TGoldenWarrior& source = kWarriors[(3 * i + 1) % std::size(kWarriors)];
        TSimulatorWarrior* warrior = battle.AddWarrior(settings);
        warrior->Name = source.Name;
        LoadText(source.LoadText, *warrior, settings.CoreSize);
      }
      played[loop] = Play(settings, battle, 40 + static_cast<uint64_t>(count));
      // The bit sets as the last round left them, ownership included.
      for (int i = 0; i < count; ++i) {
        TSimulatorWarriorStatistics& statistics = battle.Warriors[static_cast<size_t>(i)]->Statistics;
        uint64_t hash = kFnvBasis;
        for (TBitSet* set : {&statistics.PositionsOwned, &statistics.PositionsExecuted, &statistics.PositionsBombed,
                             &statistics.PositionsStunned, &statistics.PositionsJumpInjected,
                             &statistics.PositionsCopiedTo, &statistics.PositionsSpawned,
                             &statistics.PositionsInternalDecisions, &statistics.PositionsExternalDecisions,
                             &statistics.CurrentOwners})
          for (int32_t w = 0; w < (set->Size() + 63) / 64; ++w) hash = Fnv1a(hash, set->WordData()[w], 8);
        played[loop].Rows[static_cast<size_t>(i)].DetailedScore = static_cast<int32_t>(hash);
      }
    }
    EXPECT_EQ(played[0].CoreHash, played[1].CoreHash);
    ASSERT_EQ(played[0].Rows.size(), played[1].Rows.size());
    for (size_t i = 0; i < played[0].Rows.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "warrior " << i);
      const TGoldenRow& ringed = played[0].Rows[i];
      const TGoldenRow& general = played[1].Rows[i];
      EXPECT_EQ(ringed.Score, general.Score);
      EXPECT_EQ(ringed.DetailedScore, general.DetailedScore) << "the bit sets";
      for (int k = 0; k < kStatisticsCounterCount; ++k)
        EXPECT_EQ(ringed.Counters[k], general.Counters[k]) << StatisticsCounterLabels[k];
      EXPECT_EQ(ringed.PSpaceHash, general.PSpaceHash);
    }
  }
}

// ---- Published warriors -----------------------------------------------------
//
// Duels of published warriors with the standard settings, three rounds
// each. They are not ours to ship, so this part is skipped when they are not
// beside the project.

struct TRealDuel {
  const char* First;  // names of load files in hill94/, without ".load"
  const char* Second;
  uint64_t Seed;
  int32_t Scores[2];
  int32_t DetailedScores[2];
  uint64_t Hash;  // every counter, p-space cell and the final core
};

// clang-format off
const TRealDuel kRealDuels[] = {
    {"aggression", "ajax", 11, {6, 3}, {5366, 1704268}, 0xDC179B91964A1C2Aull},
    {"archangel", "blurstone", 12, {3, 6}, {1650899, 3552843}, 0x6BC6CE9C23026789ull},
    {"jack", "liquidpaper", 13, {3, 6}, {158307, 1852021}, 0x0B5E33B753A16C2Full},
    {"quiz", "recycledbits", 14, {6, 3}, {24267, 1640188}, 0x39CC6973A403FE78ull},
    {"hyakutake", "frontwards2", 15, {3, 3}, {2051558, 2465689}, 0xBA2F7D1288451889ull},
    {"sandstorm05", "scanitator4", 16, {0, 9}, {21461, 3545}, 0xF9286D332CA81CE2ull},
};
// clang-format on

std::filesystem::path Hill94Folder() {
  const std::filesystem::path beside =
      std::filesystem::path(VELDERAN_SOURCE_DIR) / ".." / "shared" / "warriors" / "hill94";
  if (std::filesystem::is_directory(beside)) return beside;
  return "/work/shared/warriors/hill94";
}

uint64_t HashPlayed(const TPlayed& played) {
  uint64_t hash = Fnv1a(kFnvBasis, played.CoreHash, 8);
  for (const TGoldenRow& row : played.Rows) {
    hash = Fnv1a(hash, static_cast<uint32_t>(row.Score), 4);
    hash = Fnv1a(hash, static_cast<uint32_t>(row.DetailedScore), 4);
    for (int32_t counter : row.Counters) hash = Fnv1a(hash, static_cast<uint32_t>(counter), 4);
    hash = Fnv1a(hash, row.PSpaceHash, 8);
  }
  return hash;
}

TEST(GoldenBattles, PublishedWarriorsMatchTheRecordedDuels) {
  const std::filesystem::path folder = Hill94Folder();
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "skipped: ../shared not found (no published warriors at " << folder << ")";
  ASSERT_GT(std::size(kRealDuels), 0u) << "nothing recorded yet";
  for (const TRealDuel& duel : kRealDuels) {
    SCOPED_TRACE(testing::Message() << duel.First << " v " << duel.Second);
    TsimulatorSettings settings;  // the standard settings, three rounds
    settings.MaxWarriors = 2;
    settings.MaxRounds = 3;
    TSimulatorBattle battle;
    for (const char* name : {duel.First, duel.Second}) {
      TSimulatorWarrior* warrior = battle.AddWarrior(settings);
      warrior->Name = name;
      LoadWarrior(folder / (std::string(name) + ".load"), *warrior, settings.CoreSize);
    }
    const TPlayed played = Play(settings, battle, duel.Seed);
    ASSERT_EQ(played.Rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(played.Rows[i].Score, duel.Scores[i]) << "warrior " << i;
      EXPECT_EQ(played.Rows[i].DetailedScore, duel.DetailedScores[i]) << "warrior " << i;
    }
    EXPECT_EQ(HashPlayed(played), duel.Hash);
    if (testing::Test::HasFailure())
      std::printf("    {\"%s\", \"%s\", %llu, {%d, %d}, {%d, %d}, 0x%016llXull},\n", duel.First, duel.Second,
                  static_cast<unsigned long long>(duel.Seed), played.Rows[0].Score, played.Rows[1].Score,
                  played.Rows[0].DetailedScore, played.Rows[1].DetailedScore,
                  static_cast<unsigned long long>(HashPlayed(played)));
  }
}

// Multi battles of published warriors: four short ones in a core of 160,
// where the third finds no room in some rounds and the fourth in all, and
// ten with the standard settings.
struct TRealMulti {
  std::vector<const char*> Names;  // load files in hill94/, without ".load"
  int32_t CoreSize;
  int32_t MaxWarriorSize;
  int32_t MaxCycles;
  int32_t MaxRounds;
  uint8_t ScoringType;
  uint64_t Seed;
  std::vector<int32_t> Scores;
  uint64_t Hash;  // every counter, p-space cell and the final core
};

// clang-format off
const TRealMulti kRealMultis[] = {
    {{"nighttrain", "radarx", "johngotti", "wizard12"}, 160, 40, 1600, 80, 2, 21,
     {648, 106, 432, 0}, 0x41B6764509F2CDC0ull},
    {{"aggression", "blurstone", "cbd", "falcon05", "hazyshade2", "iweasel", "liquidpaper", "nighttrain",
      "recycledbits", "tinyp"}, 8000, 100, 80000, 3, 2, 22,
     {40, 0, 49, 16, 73, 16, 40, 57, 0, 0}, 0x14991F2F47FD6D23ull},
};
// clang-format on

TEST(GoldenBattles, PublishedWarriorsMatchTheRecordedMultiBattles) {
  const std::filesystem::path folder = Hill94Folder();
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "skipped: ../shared not found (no published warriors at " << folder << ")";
  for (const TRealMulti& multi : kRealMultis) {
    SCOPED_TRACE(testing::Message() << multi.Names.size() << " warriors from " << multi.Names[0]);
    TsimulatorSettings settings;  // the standard settings but for the fields of `multi`
    settings.CoreSize = multi.CoreSize;
    settings.MaxWarriorSize = multi.MaxWarriorSize;
    settings.MaxCycles = multi.MaxCycles;
    settings.MaxRounds = multi.MaxRounds;
    settings.MaxWarriors = static_cast<int32_t>(multi.Names.size());
    settings.BattleType = 1;
    settings.ScoringType = multi.ScoringType;
    TSimulatorBattle battle;
    for (const char* name : multi.Names) {
      TSimulatorWarrior* warrior = battle.AddWarrior(settings);
      warrior->Name = name;
      LoadWarrior(folder / (std::string(name) + ".load"), *warrior, settings.CoreSize);
    }
    const TPlayed played = Play(settings, battle, multi.Seed);
    std::vector<int32_t> scores;
    for (const TGoldenRow& row : played.Rows) scores.push_back(row.Score);
    EXPECT_EQ(scores, multi.Scores);
    EXPECT_EQ(HashPlayed(played), multi.Hash);
    if (testing::Test::HasFailure()) {
      std::printf("    scores {");
      for (size_t i = 0; i < scores.size(); ++i) std::printf("%s%d", i ? ", " : "", scores[i]);
      std::printf("}, 0x%016llXull\n", static_cast<unsigned long long>(HashPlayed(played)));
    }
  }
}

}  // namespace
