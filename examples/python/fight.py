"""Plays two warriors and prints the standings: python3 fight.py [A.red B.red]"""
import sys

import velderan

settings = velderan.Settings(max_rounds=100)
if len(sys.argv) == 3:
    warriors = [velderan.Warrior.from_file(path, settings) for path in sys.argv[1:]]
else:
    warriors = [velderan.Warrior.from_source(";name Imp\nmov.i 0, 1\n", settings),
                velderan.Warrior.from_source(";name Dwarf\nadd.ab #4, 3\nmov.i 2, @2\njmp.a -2\ndat.f #0, #0\n", settings)]
pairing = velderan.fight(warriors, settings)
for side in sorted(pairing.sides, key=lambda side: -side.points):
    print(f"{side.name:12} {side.points:4} points  {side.wins}/{side.losses}/{side.ties} won/lost/tied")
print(f"seed {pairing.seed}, {pairing.instructions} instructions")
