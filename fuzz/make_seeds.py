#!/usr/bin/env python3
"""Writes the committed seed corpora of the fuzz targets (fuzz/corpus/<target>/).

Run from anywhere; it rewrites the seed files in place. The seeds are small
and hand-made: valid inputs of every shape, plus one of each kind of error.
"""
import pathlib
import random
import struct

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


write("load_file", LOAD_FILES)
write("settings_file", SETTINGS)
write("executor", executor_seeds())
