"""Warriors of our own and helpers shared by the tests of the velderan module."""

import pytest

import velderan

# Redcode sources written for these tests.
SOURCES = {
    "imp": ";redcode\n;name Imp\n        mov.i   0, 1\n",
    "dwarf": ";redcode\n;name Dwarf\n"
    "bomb    dat.f   #0, #0\n"
    "start   add.ab  #4, bomb\n"
    "        mov.i   bomb, @bomb\n"
    "        jmp.a   start\n"
    "        end     start\n",
    "paper": ";redcode\n;name Paper\n"
    "src     spl.a   1\n"
    "        mov.i   -1, 0\n"
    "        mov.i   {src, <dst\n"
    "        jmn.b   -1, src\n"
    "        spl.a   @dst\n"
    "dst     dat.f   #0, #400\n",
    "sitter": ";redcode\n;name Sitter\nloop    jmp.a   loop\n",
}


@pytest.fixture
def settings():
    return velderan.Settings(max_rounds=20, max_cycles=8000)


@pytest.fixture
def warriors(settings):
    return [velderan.Warrior.from_source(text, settings) for text in SOURCES.values()]


@pytest.fixture
def warrior_files(tmp_path):
    """The sources as .red files, in SOURCES order."""
    paths = []
    for key, text in SOURCES.items():
        path = tmp_path / (key + ".red")
        path.write_text(text)
        paths.append(str(path))
    return paths
