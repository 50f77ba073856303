"""What a careless or hostile caller can do to the module, and the Python
error it gets instead of a dead interpreter: objects made by __new__ without
their constructor, every pickle protocol, and Ctrl-C during a long fight()."""

import pickle
import signal
import subprocess
import sys
import time

import pytest

import velderan
from conftest import SOURCES


def blank(kind):
    return kind.__new__(kind)


def base_blank(kind):
    # The base class's __new__, which skips the class's own.
    return kind.__mro__[1].__new__(kind)


@pytest.mark.parametrize(
    "label, use",
    [
        ("Settings attribute", lambda w, s: blank(velderan.Settings).core_size),
        ("Settings to_dict", lambda w, s: blank(velderan.Settings).to_dict()),
        ("Settings by the base __new__", lambda w, s: base_blank(velderan.Settings).max_rounds),
        ("Settings compared", lambda w, s: s == blank(velderan.Settings)),
        ("Warrior cells", lambda w, s: blank(velderan.Warrior).cells),
        ("Warrior name", lambda w, s: blank(velderan.Warrior).name),
        ("Pairing rounds", lambda w, s: blank(velderan.Pairing).rounds),
        ("Pairing to_dict", lambda w, s: blank(velderan.Pairing).to_dict()),
        ("Pairing sides", lambda w, s: blank(velderan.Pairing).sides),
        ("Side name", lambda w, s: blank(velderan.Side).name),
        ("Tournament standings", lambda w, s: blank(velderan.Tournament).standings),
        ("Tournament opponent results", lambda w, s: blank(velderan.Tournament).opponent_results),
        ("fight with a blank warrior", lambda w, s: velderan.fight([w[0], blank(velderan.Warrior)], s)),
        ("fight with blank settings", lambda w, s: velderan.fight(w[:2], blank(velderan.Settings))),
        ("tournament with a blank warrior", lambda w, s: velderan.tournament([w[0], blank(velderan.Warrior)], s)),
        ("from_pairings with a blank pairing",
         lambda w, s: velderan.Tournament.from_pairings(w[:2], [blank(velderan.Pairing)], s, seed=1)),
        ("Warrior.from_source with blank settings", lambda w, s: velderan.Warrior.from_source(SOURCES["imp"],
                                                                                           blank(velderan.Settings))),
        ("pickling a blank", lambda w, s: pickle.dumps(blank(velderan.Warrior))),
    ],
)
def test_an_object_made_without_its_constructor_raises_type_error(warriors, settings, label, use):
    with pytest.raises(TypeError, match="made by __new__ alone"):
        use(warriors, settings)


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_every_pickle_protocol_round_trips(warriors, settings, protocol):
    pairing = velderan.fight(warriors[1:3], settings, seed=4)
    other = velderan.Settings(core_size=4000, battle_type="multi", scoring="survivors")
    for original in (settings, other):
        assert pickle.loads(pickle.dumps(original, protocol)) == original
    for warrior in warriors:
        copy = pickle.loads(pickle.dumps(warrior, protocol))
        assert (copy.name, copy.hash, copy.cells, copy.settings) == (
            warrior.name, warrior.hash, warrior.cells, warrior.settings)
    copy = pickle.loads(pickle.dumps(pairing, protocol))
    assert (copy.to_dict(), copy.seed, copy.statistics) == (pairing.to_dict(), pairing.seed, pairing.statistics)


@pytest.mark.parametrize(
    "kind, state",
    [
        (velderan.Settings, {"core_size": -1}),
        (velderan.Settings, {"no_such_option": 1}),
        (velderan.Warrior, ("not", "six")),
        (velderan.Pairing, (0, 0, 0)),
        (velderan.Pairing, (0, 0, 1, 0, [0, 1], [("not a side",)], True)),
    ],
)
def test_a_damaged_pickled_state_raises(kind, state):
    # The state as a damaged or forged pickle hands it to the class.
    with pytest.raises((TypeError, ValueError, RuntimeError)):
        velderan._restore(kind, state)


# Two imps tie every round, each round running all of its 80 000 cycles: two
# billion rounds cannot end within the minute the test waits.
LONG_FIGHT = """
import velderan
settings = velderan.Settings(max_rounds=2000000000, max_cycles=80000)
imp = velderan.Warrior.from_source("mov.i 0, 1", settings)
print("fighting", flush=True)
velderan.fight([imp, imp], settings, seed=1)
print("finished", flush=True)
"""


def test_ctrl_c_during_a_long_fight_raises_keyboard_interrupt():
    child = subprocess.Popen([sys.executable, "-c", LONG_FIGHT], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    try:
        assert child.stdout.readline().strip() == "fighting"
        time.sleep(0.5)  # into the fight, most likely
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
    finally:
        child.kill()
        child.wait()
    assert "finished" not in out
    assert "KeyboardInterrupt" in err


@pytest.mark.parametrize(
    "file, data, name",
    [
        ("ff.red", b";name \xffBomber\nmov 0, 1\n", "\ufffdBomber"),
        ("cut.load", b";redcode\n;name Cut\xe2\x82\nSTART  MOV.I  $0, $1\n", "Cut\ufffd"),
        ("bom.red", b"\xef\xbb\xbf;name Marked\nmov 0, 1\n", "Marked"),
        ("bom.load", b"\xef\xbb\xbf;redcode\n;name MarkedLoad\nSTART  MOV.I  $0, $1\n", "MarkedLoad"),
    ],
)
def test_a_name_that_is_not_utf8_reads_with_replacements(tmp_path, settings, file, data, name):
    path = tmp_path / file
    path.write_bytes(data)
    warrior = velderan.Warrior.from_file(path, settings)
    assert warrior.name == name
    assert velderan.fight([warrior, warrior], settings, seed=1).sides[0].name == name


def test_a_source_over_the_size_limit_is_refused(tmp_path, settings):
    path = tmp_path / "big.red"
    path.write_text(";assert 1\ndat 0\n" + ";" * 1048576)
    with pytest.raises(ValueError, match="over the limit of a Redcode file"):
        velderan.Warrior.from_file(path, settings)
    with pytest.raises(ValueError, match="over the limit of a Redcode file"):
        velderan.Warrior.from_source(path.read_text(), settings)
