#!/usr/bin/env python3
"""A hill of published warriors built by velderan-hill, checked from outside.

Twenty warriors of ../shared/warriors/hill94 challenge a new hill of size 20
one by one; more follow until one pushes a member off, which then returns. Checked:
the standings equal those computed here from the members' pairings as
recorded in the database (read with Python's own sqlite3), the returning
warrior plays no pairing, and verify --sample 50 finds no difference.
Prints its figures. Exit 77 (skipped) without ../shared.

  hill94_test.py TOOL SOURCE_DIR
"""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

CHALLENGERS = 21  # at least; more until a member (not the challenger) is pushed off


def run(tool, *arguments):
    result = subprocess.run([tool, *arguments], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"FAIL: velderan-hill {' '.join(arguments)} exits with {result.returncode}:\n"
                 f"{result.stdout}{result.stderr}")
    return result.stdout


def standings_from_database(path):
    """Rank, score and age of each member from the tables alone."""
    db = sqlite3.connect(path)
    members = {row[0]: {"name": row[1], "hash": row[2], "joined": row[3], "points": 0, "wins": 0, "losses": 0,
                        "ties": 0, "rounds": 0}
               for row in db.execute("SELECT w.id, w.name, w.hash, m.joined FROM member m JOIN warrior w ON w.id = m.warrior")}
    for first, second, rounds, *sides in db.execute(
            "SELECT first, second, rounds, first_points, first_wins, first_losses, first_ties, "
            "second_points, second_wins, second_losses, second_ties FROM pairing"):
        if first not in members or second not in members:
            continue
        for warrior, values in ((first, sides[0:4]), (second, sides[4:8])):
            row = members[warrior]
            row["rounds"] += rounds
            for key, value in zip(("points", "wins", "losses", "ties"), values):
                row[key] += value
    challenges = [row[0] for row in db.execute("SELECT id FROM challenge")]
    db.close()
    rows = list(members.values())
    for row in rows:
        row["score"] = row["points"] * 100.0 / row["rounds"] if row["rounds"] else 0.0
        row["age"] = sum(1 for c in challenges if c > row["joined"])
    rows.sort(key=lambda r: (-r["points"] / max(r["rounds"], 1), -r["wins"], r["joined"], r["hash"]))
    return [(i + 1, r["name"], round(r["score"], 6), r["wins"], r["losses"], r["ties"], r["age"])
            for i, r in enumerate(rows)]


def check_standings(tool, hill):
    """The printed standings, checked against those computed from the database."""
    printed = json.loads(run(tool, "standings", hill, "--format", "json"))["standings"]
    shown = [(r["rank"], r["name"], round(r["score"], 6), r["wins"], r["losses"], r["ties"], r["age"])
             for r in printed]
    expected = standings_from_database(hill)
    if shown != expected:
        sys.exit("FAIL: standings differ from the recorded pairings:\n" + "\n".join(
            f"{a} | {b}" for a, b in zip(shown, expected)))
    return shown


def main():
    tool, source = sys.argv[1], sys.argv[2]
    folder = os.path.join(source, "..", "shared", "warriors", "hill94")
    if not os.path.isdir(folder):
        print("skipped: ../shared not found")
        return 77
    warriors = sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".red"))
    if len(warriors) < CHALLENGERS:
        print("skipped: ../shared not found (hill94 holds fewer than 21 sources)")
        return 77
    with tempfile.TemporaryDirectory() as work:
        hill = os.path.join(work, "hill94.db")
        run(tool, "init", hill, "--size", "20", "--seed", "94")
        start = time.monotonic()
        played = recalled = 0
        pushed = None
        names = {}
        challenges = 0
        for number, warrior in enumerate(warriors, 1):
            outcome = json.loads(run(tool, "challenge", hill, warrior, "--format", "json"))["challenges"][0]
            names[warrior] = outcome["name"]
            challenges += 1
            played += outcome["played"]
            recalled += outcome["recalled"]
            if number <= 20 and outcome["pushed_off"]:
                sys.exit(f"FAIL: challenge {number} pushed off {outcome['pushed_off']} from a hill of size 20")
            if number == 20:
                check_standings(tool, hill)
                print("after 20 challenges: the standings equal those of the members' recorded pairings")
            if number > 20 and len(outcome["pushed_off"]) != 1:
                sys.exit(f"FAIL: challenge {number} pushed off {outcome['pushed_off']}")
            if number > 20 and outcome["pushed_off"][0] != outcome["name"]:
                pushed = outcome["pushed_off"][0]
                break
        if pushed is None:
            sys.exit("FAIL: no member was ever pushed off")
        built = time.monotonic() - start
        print(f"{challenges} challenges: {played} pairings played, {recalled} recalled, {built:.1f} s")

        # The pushed-off warrior returns: every pairing is recalled.
        returning = [w for w in warriors if names.get(w) == pushed]
        if len(returning) != 1:
            sys.exit(f"FAIL: cannot tell which file is {pushed!r}")
        again = json.loads(run(tool, "challenge", hill, returning[0], "--format", "json"))["challenges"][0]
        print(f"{pushed} returns: {again['played']} played, {again['recalled']} recalled, rank {again['rank']}")
        if again["played"] != 0 or again["recalled"] != 20:
            sys.exit("FAIL: the returning warrior played again")

        shown = check_standings(tool, hill)
        print(f"standings of {len(shown)} members equal those of their recorded pairings; "
              f"top: {shown[0][1]} {shown[0][2]:.2f}")

        start = time.monotonic()
        verdict = run(tool, "verify", hill, "--sample", "50")
        print(verdict.strip() + f" ({time.monotonic() - start:.1f} s)")
        if not verdict.startswith("verify: 50 of ") or not verdict.rstrip().endswith(" 0 differences"):
            sys.exit("FAIL: verify")
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
