"""Settings by keyword and warriors read from files and source text."""

import pytest

import velderan
from conftest import SOURCES

DEFAULTS = {
    "pspace_enabled": 1,
    "core_size": 8000,
    "pspace_size": 500,
    "max_warrior_size": 100,
    "max_warriors": 0,
    "max_processes": 8000,
    "max_cycles": 80000,
    "max_rounds": 100,
    "min_distance": 100,
    "battle_type": "duel",
    "scoring": "wins-ties",
}


def test_defaults_are_the_tools_defaults():
    settings = velderan.Settings()
    assert settings.to_dict() == DEFAULTS
    assert list(settings.to_dict()) == list(DEFAULTS)
    assert settings.max_rounds == 100 and settings.battle_type == "duel"


def test_given_options_are_kept():
    settings = velderan.Settings(core_size=800, battle_type="multi", scoring="survivors", max_rounds=3)
    assert (settings.core_size, settings.battle_type, settings.scoring, settings.max_rounds) == (800, "multi", "survivors", 3)
    assert settings == velderan.Settings(max_rounds=3, scoring="survivors", battle_type="multi", core_size=800)


@pytest.mark.parametrize(
    "options, error, words",
    [
        ({"core_size": 1}, ValueError, ["core_size", "2 .. 16384"]),
        ({"core_size": 16385}, ValueError, ["core_size", "2 .. 16384"]),
        ({"pspace_size": 0}, ValueError, ["pspace_size", "1 .. "]),
        ({"max_processes": 1 << 25}, ValueError, ["max_processes", " .. 16777216"]),
        ({"max_cycles": -1}, ValueError, ["max_cycles", "-1", "0 .. 2147483647"]),
        ({"max_rounds": -5}, ValueError, ["max_rounds", "-5", "0 .. 2147483647"]),
        ({"pspace_enabled": 2}, ValueError, ["pspace_enabled", "0 or 1"]),
        ({"core_size": 1 << 40}, ValueError, ["core_size", "32-bit"]),
        ({"battle_type": "duels"}, ValueError, ["battle_type", "duel, multi"]),
        ({"scoring": "points"}, ValueError, ["scoring", "wins, wins-ties, survivors"]),
        ({"core_size": "8000"}, TypeError, ["core_size", "integer"]),
        ({"battle_type": 1}, TypeError, ["battle_type", "name"]),
        ({"coresize": 8000}, TypeError, ["coresize", "core_size"]),
    ],
)
def test_bad_settings_name_the_option(options, error, words):
    with pytest.raises(error) as raised:
        velderan.Settings(**options)
    for word in words:
        assert word in str(raised.value)


def test_warrior_from_source(settings):
    warrior = velderan.Warrior.from_source(SOURCES["dwarf"], settings)
    assert (warrior.name, warrior.length, warrior.start, warrior.file) == ("Dwarf", 4, 1, None)
    assert len(warrior.hash) == 16 and int(warrior.hash, 16) >= 0
    assert warrior.cells[1].startswith("START") and "ADD.AB" in warrior.cells[1]
    assert velderan.Warrior.from_source(SOURCES["dwarf"], settings, name="Mine").name == "Mine"


def test_source_and_load_file_read_alike(tmp_path, settings):
    source = velderan.Warrior.from_source(SOURCES["dwarf"], settings)
    load = tmp_path / "dwarf.load"
    load.write_text(";redcode\n;name Dwarf\n;author Us\n" + "\n".join(source.cells) + "\n")
    loaded = velderan.Warrior.from_file(load, settings)
    assert (loaded.hash, loaded.start, loaded.name, loaded.file) == (source.hash, source.start, "Dwarf", str(load))


def test_hash_depends_on_the_core_size():
    small = velderan.Warrior.from_source("mov.i 0, -1\n", velderan.Settings(core_size=800))
    large = velderan.Warrior.from_source("mov.i 0, -1\n", velderan.Settings())
    assert small.hash != large.hash


@pytest.mark.parametrize(
    "text, line, words",
    [
        ("        mov.i 0, 1\n        frob 1, 2\n", 2, ["frob"]),
        ("start   jmp.a nowhere\n", 1, ["nowhere"]),
        (";assert CORESIZE == 55\n        dat 0, 0\n", 1, ["assert"]),
    ],
)
def test_a_source_that_does_not_assemble(settings, text, line, words):
    with pytest.raises(velderan.AssemblyError) as raised:
        velderan.Warrior.from_source(text, settings)
    error = raised.value
    assert isinstance(error, ValueError)
    assert (error.path, error.line) == (None, line)
    for word in words:
        assert word in error.message.lower() or word in str(error).lower()


def test_every_bad_line_of_a_load_file_is_listed(tmp_path, settings):
    path = tmp_path / "broken.load"
    path.write_text("START  MOV.I  $0, $1\n       FROB.I $0, $1\n       MOV.I  $0\n       XYZ\n")
    with pytest.raises(velderan.AssemblyError) as raised:
        velderan.Warrior.from_file(str(path), settings)
    error = raised.value
    assert (error.path, error.line) == (str(path), 2)
    assert [e[1] for e in error.errors] == [2, 3, 4]
    assert str(error).count("\n") == 2 and str(path) + ":3:" in str(error)


def test_a_source_file_error_names_the_file(tmp_path, settings):
    path = tmp_path / "bad.red"
    path.write_text(";redcode\n        mov.i 0, 1\n        jmp.a missing\n")
    with pytest.raises(velderan.AssemblyError) as raised:
        velderan.Warrior.from_file(path, settings)
    assert (raised.value.path, raised.value.line) == (str(path), 3)
    assert str(raised.value).startswith(str(path) + ":3:15: error:")


def test_every_error_of_a_source_is_listed(settings):
    source = ";assert 1\nloop mvo.i 0, 1\n     jmpp loop\n     jmp nowhere\n"
    with pytest.raises(velderan.AssemblyError) as raised:
        velderan.Warrior.from_source(source, settings)
    errors = raised.value.errors
    assert [(e[1], e[2]) for e in errors] == [
        (2, "unknown opcode 'mvo' (did you mean MOV?)"),
        (3, "unknown opcode 'jmpp' (did you mean JMP?)"),
        (4, "unknown name 'nowhere'"),
    ]
    assert ":2:6: error: unknown opcode 'mvo'" in errors[0][3]


@pytest.mark.parametrize("name, error", [("missing.red", FileNotFoundError), ("", IsADirectoryError)])
def test_a_file_that_cannot_be_read(tmp_path, settings, name, error):
    with pytest.raises(error) as raised:
        velderan.Warrior.from_file(tmp_path / name, settings)
    assert str(tmp_path / name).rstrip("/") in str(raised.value)
