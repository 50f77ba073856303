#!/usr/bin/env python3
"""Writes the committed seed corpora of the fuzz targets (fuzz/corpus/<target>/).

Run from anywhere; it rewrites the seed files in place. The seeds are small
and hand-made: valid inputs of every shape, plus one of each kind of error.

    fuzz/make_seeds.py [--tournament PROGRAM]

The seeds of tournament_parts are real part files that velderan-tournament
writes for warriors of our own: PROGRAM, else build/velderan-tournament; when
neither is there, those seeds are left as they are.
"""
import argparse
import json
import pathlib
import random
import struct
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"
HEADER = ";redcode\n;name seed\n;author fuzz\n"

LOAD_FILES = {
    "example": HEADER + "        DAT.F   #0, #0\nSTART   ADD.AB  #4, $-1\n        MOV.I   $2, @-2\n        JMP.A   $-2, #0\n",
    "imp": HEADER + "START   MOV.I   $0, $1\n",
    "every_mode": HEADER + "START MOV.I #1, $2\n MOV.I @3, <4\n MOV.I >5, *6\n MOV.I {7, }8\n",
    "every_opcode": HEADER + "".join(
        f" {op}.{mod} $1, $-1\n"
        for op in ["DAT", "MOV", "ADD", "SUB", "MUL", "DIV", "MOD", "JMP", "JMZ", "JMN", "DJN",
                   "SPL", "SLT", "CMP", "SEQ", "SNE", "NOP", "LDP", "STP"]
        for mod in ["A ", "B ", "AB", "BA", "F ", "X ", "I "]),
    "numbers": HEADER + "START DAT.F #$7FFFFFFF, #-0x80000000\n DAT.F #x10, #-2147483648\n"
               " DAT.F #+8001, @-8001\n DAT.F #0X1f, $00000000000000000007\n",
    "crlf_lower_case": ";redcode\r\n;name crlf\r\n;author fuzz\r\nstart mov.i $0, $1\r\n  jmp.b $-1, #0\r",
    "start_in_comment": ";redcode\n;name Restart\n;author fuzz\nSTART JMP.A $0, #0\n",
    "label_with_opcode": HEADER + "DATA    JMP.B $-1, $0\nSTART MOV.I *$1, $0\n",
    "long": HEADER + "START SPL.B $1, #0\n" + " MOV.I $-1, $7\n" * 150,
    "comments_only": HEADER,
    "empty": "",
    "error_instruction": HEADER + "START ORG 0\n",
    "error_empty_line": HEADER + "START MOV.I $0, $1\n\n",
    "error_modifier": HEADER + "START MOV 0, 1\n",
    "error_comma": HEADER + "START JMP.B $-1\n",
    "error_addressing_a": HEADER + "START MOV.I 0, $1\n",
    "error_addressing_b": HEADER + "START MOV.I $0, 1\n",
    "error_value_a": HEADER + "START JMP.B $loop, $0\n",
    "error_value_b": HEADER + "START MOV.I $0, $1 ; imp\n",
}


RED = ";redcode-94\n;name seed\n;author fuzz\n;assert CORESIZE == 8000\n"

ASSEMBLER = {
    "dwarf": RED + "bomb dat #0\nstart add #4, bomb\n mov bomb, @bomb\n jmp start\n end start\n",
    "every_opcode": RED + "".join(f" {op} 1, 2\n" for op in [
        "dat", "mov", "add", "sub", "mul", "div", "mod", "jmp", "jmz", "jmn", "djn", "spl", "slt", "cmp",
        "seq", "sne", "nop", "ldp", "stp"]),
    "every_modifier": RED + "".join(f" mov.{m} 1, 2\n" for m in ["a", "b", "ab", "ba", "f", "x", "i"]),
    "every_mode": RED + " mov #1, $2\n mov @3, <4\n mov >5, *6\n mov {7, }8\n",
    "every_operator": RED + " dat 1+2-3*4/5%6, (7)\n dat 1==2, 3!=4\n dat 1<2, 3>4\n dat 1<=2, 3>=4\n"
                            " dat 1&&2, 3||4\n dat !5, -6\n dat +7, (a=8)+a\n",
    "grouping": RED + " dat 10-2*3-1, 3+4*5-6*7+8\n dat 2*-3-1, 1700-(80+15)*4-1\n",
    "constants": RED + " dat CORESIZE, MAXPROCESSES\n dat MAXCYCLES, MAXLENGTH\n dat MINDISTANCE, PSPACESIZE\n"
                       " dat WARRIORS, ROUNDS\n dat VERSION, CURLINE\n",
    "equ": RED + "step equ 3044\nimm equ #step\nop equ mov.i\nboth equ 1, 2\nlater equ there-1\n"
                 " op imm, later\n add both\nthere dat step*2\n",
    "equ_lines": RED + "pair equ mov 0, 1\n     equ jmp -1\n pair\n dat 0\n pair\n",
    "for_rof": RED + "i for 3\nt&i dat i, i*10\n rof\n for 0\n dat 99\n rof\n"
                     "n for 2\nm for 2\n dat n, m\n rof\n rof\n jmp t01, t03\n",
    "for_equ": RED + "sz01 equ 10\nsz02 equ 20\nfld equ (sz&w*c+1)\nw for 2\nc for 2\n dat fld, w\n rof\n rof\n",
    "for_counter_label": RED + "c\n for 3\n dat c, c*10\n rof\n",
    "for_curline": RED + " dat 0\n for MAXLENGTH-CURLINE-90\n dat 1\n rof\n",
    "variables": RED + " dat (a=4), a+1\nz equ a\n dat z+1, (a=a+10)\nk for 2\n dat (c=k*10), c+k\n rof\n",
    "org_end_pin": RED + " org go\n pin 7\n dat 1\ngo: jmp -1\n end\nafter end\n",
    "org_bare": RED + " org\n dat 1, 2\n",
    "end_label": RED + " dat 0\ngo mov.i 0, 1\n end go\n",
    "labels": RED + "one: dat 1, 1\ntwo\nthree dat two, three\nfour: five: mov.i one, five\n",
    "preamble": "From someone Thu Jun 11 1998\nSubject: warrior\n\n" + RED + " mov.i 0, 1\n",
    "icws88": ";redcode\n;name old\nBOMB DAT #0\nSTART ADD #4, BOMB\n MOV BOMB, @BOMB\n JMP START\n END START\n",
    "crlf": ";redcode\r\n;name crlf\r\nimp mov.i 0, 1\r\n",
    "error_unknown_name": RED + " jmp nowhere\n",
    "error_self_reference": RED + "a equ b+1\nb equ a\n dat a\n",
    "error_equ_doubling": RED + "x0 equ 1\n" + "".join(f"x{i} equ x{i-1}+x{i-1}\n" for i in range(1, 40)) + " dat x39\n",
    "error_nested": RED + " dat " + "(" * 1200 + "1" + ")" * 1200 + "\n",
    "error_division": RED + " dat 1/0\n",
    "error_assert": ";assert CORESIZE == 55440\n dat 0\n",
    "error_for": RED + " for 2\n dat 0\n",
    "error_rof": RED + " rof\n",
    "error_too_long": RED + " for 101\n dat 0\n rof\n",
    "error_start": RED + " dat 0\n end 5\n",
    "empty": "",
}


def block(core=8000, pspace=500, size=100, warriors=0, processes=8000, cycles=200, rounds=2,
          distance=100, battle=0, scoring=1, enabled=1):
    return struct.pack("<Biiiiiiii", enabled, core, pspace, size, warriors, processes, cycles, rounds,
                       distance) + bytes([battle, scoring])


def text(s):
    b = s.encode()
    return struct.pack("<i", len(b)) + b


def entries(*pairs):
    return struct.pack("<i", len(pairs)) + b"".join(text(n) + text(p) for n, p in pairs)


SETTINGS = {
    "duel": block() + entries(("Imp", "a"), ("Dwarf", "b")),
    "multi_survivors": block(battle=1, scoring=2) + entries(("Imp", "a"), ("Dwarf", "b"), ("Split", "c")),
    "pspace_wins_only": block(core=64, pspace=8, size=8, scoring=0) + entries(("P", "d"), ("Split", "c")),
    "tiny_core": block(core=2, pspace=1, size=1, processes=4, battle=1) + entries(("Imp", "a"), ("P", "d")),
    "empty_warrior": block(core=100, size=10) + entries(("Empty", "e"), ("Imp", "a")),
    "broken_warrior": block() + entries(("Imp", "a"), ("Broken", "f")),
    "missing_file": block() + entries(("Ghost", "ghost.load")),
    "directory": block() + entries(("Dir", ".")),
    "no_warriors": block() + struct.pack("<i", 0),
    "negative_count": block() + struct.pack("<i", -3),
    "truncated_block": block()[:20],
    "truncated_count": block() + b"\x02\x00",
    "truncated_entry": block() + struct.pack("<i", 3) + text("Imp") + text("a") + text("B") + struct.pack("<i", 20) + b"b.lo",
    "huge_length": block() + struct.pack("<i", 2) + text("Imp") + text("a") + struct.pack("<ii", 0x7FFFFFFF, 1),
    "reused_names": block(core=200, size=20) + struct.pack("<i", 3) + text("Imp") + text("a") + struct.pack("<iiii", 0, 0, -1, -1),
    "refused_core": block(core=1) + entries(("Imp", "a")),
    "refused_processes": block(processes=1 << 30) + entries(("Imp", "a")),
    "no_rounds_no_cycles": block(cycles=0, rounds=0) + entries(("Imp", "a"), ("Dwarf", "b")),
    "odd_types": block(battle=7, scoring=3, enabled=0) + entries(("Imp", "a"), ("Dwarf", "b")),
    "no_processes": block(processes=0, battle=1) + entries(("Imp", "a"), ("Split", "c")),
    "crowded": block(core=30, size=10, battle=1, scoring=2) + entries(*[("W", x) for x in "abcd"]),
    "trailing_bytes": block() + entries(("Imp", "a")) + b"\xff" * 40,
    "report_text_in_name": block(battle=1) + entries(("P\nLoading warrior: \n", "d"), ("Split", "c")),
    # Long (bit 30 of MaxRounds): 3600 rounds of 16384 cycles, two imps in a
    # core of 16384 cells, whose detailed scores pass 2^31.
    "long_imps": block(core=16384, size=1, processes=8, cycles=16384, rounds=(1 << 30) + 3600)
                 + entries(("Imp", "a"), ("Imp2", "a")),
}


def executor_seeds():
    seeds = {}
    for n, length in enumerate([16, 64, 200, 600, 1500]):
        rng = random.Random(n)
        seeds[f"random_{length}"] = bytes(rng.randrange(256) for _ in range(length))
    seeds["zeros"] = bytes(64)
    seeds["ones"] = b"\xff" * 64
    return seeds


def write(target, files):
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, content in files.items():
        (folder / name).write_bytes(content.encode() if isinstance(content, str) else content)


# Warriors of our own for the tournaments, as load files and sources.
TOURNAMENT_WARRIORS = {
    "imp.load": HEADER.replace("seed", "Imp") + "START   MOV.I   $0, $1\n",
    "dwarf.load": HEADER.replace("seed", "Dwarf") + "        DAT.F   #0, #0\nSTART   ADD.AB  #4, $-1\n"
                  "        MOV.I   $-2, @-2\n        JMP.B   $-2, $0\n",
    "sleeper.load": HEADER.replace("seed", "Sleeper") + "START   JMP.B   $0, $0\n",
    "splitter.red": ";redcode-94\n;name Splitter\n;author fuzz\nstart spl 0, 0\n mov.i -1, 3\n jmp start\n end start\n",
}
# Small battles, so that core maps are a few bytes: 80 cells, 10 bytes a layer.
TOURNAMENT_SETTINGS = ["--core-size", "80", "--max-warrior-size", "10", "--pspace-size", "5",
                       "--max-processes", "16", "--max-cycles", "400", "--max-rounds", "3", "-q", "-j", "1"]


def tournament_seeds(program):
    """Part files and whole documents, alone and joined by NUL bytes (the
    target reads each NUL-separated document as one part), and a few damaged."""
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        for name, source in TOURNAMENT_WARRIORS.items():
            (folder / name).write_text(source)
        w = {name.split(".")[0]: str(folder / name) for name in TOURNAMENT_WARRIORS}

        def run(*arguments):
            out = folder / "out.json"
            subprocess.run([program, *TOURNAMENT_SETTINGS, *arguments, "-o", str(out)], check=True)
            return out.read_text()

        def shards(count, *arguments):
            return [run("--shard", f"{i}/{count}", *arguments) for i in range(count)]

        three = [w["imp"], w["dwarf"], w["sleeper"]]
        four = three + [w["splitter"]]
        seeds = {}
        rr3 = shards(2, "--seed", "11", *three)
        seeds["round_robin_part"] = rr3[1]
        seeds["round_robin_two_parts"] = "\0".join(rr3)
        seeds["round_robin_three_parts"] = "\0".join(shards(3, "--seed", "12", *four))
        seeds["round_robin_whole"] = run("--seed", "13", "--format", "json", *four)
        seeds["round_robin_no_maps"] = "\0".join(shards(2, "--seed", "14", "--core-maps", "none", *three))
        seeds["benchmark_two_parts"] = "\0".join(
            shards(2, "--seed", "15", "--scoring", "wins", w["imp"], w["splitter"], "--against", w["dwarf"], w["sleeper"]))
        seeds["multi_whole"] = run("--seed", "16", "--format", "json", "--battle-type", "multi", "--scoring",
                                   "survivors", *four)
        other_seed = shards(2, "--seed", "17", *three)
        seeds["error_other_seed"] = rr3[0] + "\0" + other_seed[1]
        seeds["error_same_part_twice"] = rr3[0] + "\0" + rr3[0]
        seeds["error_part_left_out"] = shards(3, "--seed", "12", *four)[0]
        partial = json.loads(rr3[1])
        partial["partial"] = True
        seeds["error_partial"] = rr3[0] + "\0" + json.dumps(partial, indent=1)
        seeds["error_truncated"] = rr3[1][: len(rr3[1]) // 2]
        seeds["error_not_json"] = "these are not the results you are looking for\n"
        seeds["error_deep"] = '{"tool": "velderan-tournament", "x": ' + "[" * 70 + "]" * 70 + "}"
        seeds["empty"] = ""
        # Large inputs, for the limits on memory and work: many pairings,
        # and a part grown by what a merge must skip or refuse cheaply.
        many = []
        for i in range(30):
            many.append(folder / f"many{i}.load")
            many[-1].write_text(HEADER.replace("seed", f"Many{i}") + f"START   MOV.I   $0, ${i % 7 + 1}\n")
        seeds["large_round_robin_two_parts"] = "\0".join(shards(2, "--seed", "18", *map(str, many)))
        part = json.loads(rr3[1])
        unknown = json.loads(rr3[1])
        unknown["comment"] = "x" * 300000
        unknown["noise"] = [0] * 50000
        for pairing in unknown["pairings"]:
            pairing["note"] = {"deep": [[1, 2], {"a": "b"}] * 1000}
        seeds["large_unknown_members"] = rr3[0] + "\0" + json.dumps(unknown, indent=1)
        repeated = json.loads(rr3[1])
        repeated["pairings"] = part["pairings"] * 200
        seeds["large_repeated_pairings"] = rr3[0] + "\0" + json.dumps(repeated, indent=1)
        counters = json.loads(rr3[1])
        counters["pairings"][0]["sides"][0]["counters"] = [1] * 30000
        seeds["large_counter_array"] = json.dumps(counters, indent=1)
        strings = json.loads(rr3[1])
        strings["warriors"][0]["name"] = "n" * 200000
        strings["core_maps"][0]["sides"][0]["owned"] = "A" * 200000
        seeds["large_strings"] = json.dumps(strings, indent=1)
        return seeds


arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
arguments.add_argument("--tournament", metavar="PROGRAM", help="the velderan-tournament program to write part files")
options = arguments.parse_args()
tournament = pathlib.Path(options.tournament or ROOT.parent.parent / "build" / "velderan-tournament")

write("load_file", LOAD_FILES)
write("settings_file", SETTINGS)
write("executor", executor_seeds())
write("assembler", ASSEMBLER)
if tournament.is_file():
    write("tournament_parts", tournament_seeds(str(tournament)))
else:
    print(f"{tournament} not found: the tournament_parts seeds are kept as they are")
