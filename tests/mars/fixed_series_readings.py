#!/usr/bin/env python3
"""Tries readings of the fixed series' seed (-f) against every recorded -f case.

The seed of -f is the generator's next state after a checksum of the
warriors' cells. This script computes the checksum under many readings of
what it covers and how (the fields of a cell and their order, the opcode
and mode codes, the counter XORed into each field, signed or unsigned
numbers, the warriors' order, SEQ's code, padding to the warrior length,
how the seed follows from the sum), then plays each distinct seed through
PROGRAM with -F (seed + distance, which starts the generator at that seed)
in place of -f, and reports the readings that give the recorded output of
every -f case at once, and how many give each case's.

    fixed_series_readings.py PROGRAM SHARED [-j N]

PROGRAM is velderan-mars; SHARED the folder that holds mars-cases/ and the
cases' warriors. A diagnostic, not a test: it prints what it finds.
"""
import concurrent.futures
import itertools
import json
import pathlib
import re
import subprocess
import sys

# The field's numbering (README of the cases) and the design's enumeration.
FIELD_OPCODES = "MOV ADD SUB MUL DIV MOD JMZ JMN DJN CMP SLT SPL DAT JMP SEQ SNE NOP LDP STP".split()
DESIGN_OPCODES = "DAT MOV ADD SUB MUL DIV MOD JMP JMZ JMN DJN SPL SLT SEQ SNE NOP LDP STP".split()
MODIFIERS = "A B AB BA F X I".split()
FIELD_MODES = {"#": 0, "$": 1, "@": 2, "<": 3, ">": 4, "*": 0x82, "{": 0x83, "}": 0x84}
PLAIN_MODES = {symbol: i for i, symbol in enumerate("#$@<>*{}")}
CELL = re.compile(r"^\s+(\w+)\.(\w+)\s+(\S)\s*(-?\d+),\s*(\S)\s*(-?\d+)")
MODULUS = 2147483647


def next_seed(s):
    t = 16807 * (s % 127773) - 2836 * (s // 127773)
    return t + MODULUS if t < 0 else t


def signed32(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x >= 1 << 31 else x


def option(args, name, default):
    return int(args[args.index(name) + 1]) if name in args else default


def assembled(program, shared, path, core_size):
    """The cells of `path` as (opcode, modifier, A mode, A number, B mode, B number)."""
    out = subprocess.run([program, "-A", "-s", str(core_size), path], cwd=shared, capture_output=True, text=True,
                         check=True).stdout
    return [(m[1], m[2], m[3], int(m[4]), m[5], int(m[6])) for m in map(CELL.match, out.splitlines()) if m]


def checksum(warriors, reading, core_size, length):
    fields_order, opcodes, modes, reset, start, signed, reverse, seq, pad = reading
    opcodes = FIELD_OPCODES if opcodes == "field" else DESIGN_OPCODES
    modes = FIELD_MODES if modes == "field" else PLAIN_MODES
    total, counter = 0, start
    for cells in (reversed(warriors) if reverse else warriors):
        if reset == "warrior":
            counter = start
        if pad:
            cells = cells + [("DAT", "F", "$", 0, "$", 0)] * max(0, length - len(cells))
        for opcode, modifier, a_mode, a, b_mode, b in cells:
            if reset == "cell":
                counter = start
            if opcode == "SEQ" and seq == "cmp" or opcode == "CMP" and "CMP" not in opcodes:
                opcode = "CMP" if "CMP" in opcodes else "SEQ"
            values = {
                "code": opcodes.index(opcode) * 8 + MODIFIERS.index(modifier),
                "amode": modes[a_mode],
                "bmode": modes[b_mode],
                "a": a if signed else a % core_size,
                "b": b if signed else b % core_size,
            }
            for field in fields_order:
                total = signed32(total + (values[field] ^ counter))
                counter += 1
    return total


def readings():
    return itertools.product(
        [("code", "amode", "bmode", "a", "b"), ("code", "a", "amode", "b", "bmode"), ("code", "amode", "a", "bmode", "b")],
        ["field", "design"], ["field", "plain"], ["none", "warrior", "cell"], [0, 1],
        [False, True], [False, True], ["own", "cmp"], [False, True])


def describe(reading, seed_rule):
    fields_order, opcodes, modes, reset, start, signed, reverse, seq, pad = reading
    return (f"fields {'/'.join(fields_order)}, opcodes {opcodes}, modes {modes}, counter from {start} reset per {reset}, "
            f"numbers {'signed' if signed else 'unsigned'}, warriors {'reversed' if reverse else 'in order'}, "
            f"SEQ {seq}, {'padded' if pad else 'unpadded'}, seed {seed_rule}")


def main():
    program = str(pathlib.Path(sys.argv[1]).resolve())
    shared = pathlib.Path(sys.argv[2]).resolve()
    jobs = option(sys.argv, "-j", 4)
    cases = json.loads((shared / "mars-cases" / "cases.json").read_text())["cases"]
    fixed = [(i, c) for i, c in enumerate(cases) if "-f" in c["args"] and c["status"] == 0]
    plays = {}
    for i, case in fixed:
        args = case["args"]
        core_size, length = option(args, "-s", 8000), option(args, "-l", 100)
        paths = [a for a in args if a.endswith(".red")]
        warriors = [assembled(program, shared, p, core_size) for p in paths]
        plays[i] = (args, option(args, "-d", length), core_size, length, warriors)
    seeds = {}  # (case, seed) -> readings
    for reading in readings():
        for rule, follow in (("next(sum)", next_seed), ("sum", lambda s: s), ("next(next(sum))", lambda s: next_seed(next_seed(s)))):
            for i, (_, _, core_size, length, warriors) in plays.items():
                seeds.setdefault((i, follow(checksum(warriors, reading, core_size, length))), []).append((reading, rule))

    def play(key):
        i, seed = key
        args, distance = plays[i][0], plays[i][1]
        if seed <= 0:
            return key, False
        options = [a for a in args if a != "-f" and not a.endswith(".red")]
        run_args = options + ["-F", str(seed + distance)] + [a for a in args if a.endswith(".red")]
        out = subprocess.run([program, "-j", "1"] + run_args, cwd=shared, capture_output=True, text=True).stdout
        return key, out == cases[i]["stdout"]

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        matched = {key for key, ok in pool.map(play, seeds) if ok}
    print(f"{len(set(r for rs in seeds.values() for r in rs))} readings, {len(seeds)} distinct seeds over cases "
          f"{[i for i, _ in fixed]}")
    per_reading = {}
    for key, rs in seeds.items():
        for r in rs:
            per_reading.setdefault(r, set())
            if key in matched:
                per_reading[r].add(key[0])
    for i, _ in fixed:
        giving = [r for r, cs in per_reading.items() if i in cs]
        print(f"case {i}: {len(giving)} readings give its output")
        for reading, rule in giving[:20]:
            print("  ", describe(reading, rule))
    every = [r for r, cs in per_reading.items() if len(cs) == len(fixed)]
    for reading, rule in every:
        print("every -f case:", describe(reading, rule))
    if not every:
        print("no reading gives every -f case")
    return 0


if __name__ == "__main__":
    sys.exit(main())
