"""A tournament played one pairing at a time elsewhere: plan(),
fight(..., pairing=k), Tournament.from_pairings() and pickling of what
crosses between processes."""

import pickle
import random

import pytest

import velderan
from conftest import SOURCES


def without_core_maps(document):
    return {key: value for key, value in document.items() if key != "core_maps"}


# (label, settings options, entrants, opponents): indexes into SOURCES order.
KINDS = [
    ("round robin", {}, [0, 1, 2, 3], None),
    ("benchmark", {}, [1, 2], [0, 3, 1]),
    ("multi", {"battle_type": "multi", "max_warriors": 4}, [0, 1, 2, 3], None),
]


def read(settings, indexes):
    texts = list(SOURCES.values())
    return None if indexes is None else [velderan.Warrior.from_source(texts[i], settings) for i in indexes]


def play_one_by_one(warriors, settings, seed, against=None):
    everyone = warriors + (against or [])
    plan = velderan.plan(warriors, settings, against=against)
    # Pairings finish in any order on a cluster.
    random.Random(seed).shuffle(plan)
    return [velderan.fight([everyone[i] for i in members], settings, seed=seed, pairing=index)
            for index, members in plan]


@pytest.mark.parametrize("label, options, entrants, opponents", KINDS, ids=[k[0] for k in KINDS])
def test_pairings_played_one_by_one_gather_into_the_tournament(label, options, entrants, opponents):
    settings = velderan.Settings(max_rounds=12, max_cycles=8000, **options)
    warriors, against = read(settings, entrants), read(settings, opponents)
    whole = velderan.tournament(warriors, settings, seed=31, jobs=2, against=against)
    assert [(index, list(members)) for index, members in velderan.plan(warriors, settings, against=against)] == [
        (p.index, [side.warrior for side in p.sides]) for p in whole.pairings]

    pairings = play_one_by_one(warriors, settings, 31, against)
    gathered = velderan.Tournament.from_pairings(warriors, pairings, settings, seed=31, against=against)
    assert gathered.kind == whole.kind
    assert gathered.standings == whole.standings
    # Names made unique (the benchmark repeats a warrior) and sides remapped to
    # the tournament's warrior indexes, as the whole tournament has them.
    assert without_core_maps(gathered.to_dict()) == without_core_maps(whole.to_dict())
    assert gathered.to_dict()["core_maps"] == []


def test_fight_plays_pairing_k_with_the_seed_of_pairing_k(warriors, settings):
    whole = velderan.tournament(warriors, settings, seed=5, jobs=1)
    as_pairing_0 = []
    for pairing in whole.pairings:
        members = [warriors[side.warrior] for side in pairing.sides]
        again = velderan.fight(members, settings, seed=pairing.seed, pairing=pairing.index)
        assert (again.index, again.seed) == (pairing.index, 5)
        assert [(s.points, s.counters) for s in again.sides] == [(s.points, s.counters) for s in pairing.sides]
        first = velderan.fight(members, settings, seed=5)
        as_pairing_0.append([(s.points, s.counters) for s in first.sides])
    # Pairing 0's placements for every pairing give other battles.
    assert as_pairing_0 != [[(s.points, s.counters) for s in p.sides] for p in whole.pairings]
    with pytest.raises(ValueError, match="pairing: -1"):
        velderan.fight(warriors[:2], settings, seed=5, pairing=-1)


def test_pickled_warriors_settings_and_pairings_are_the_same(warriors, settings, warrior_files):
    from_file = velderan.Warrior.from_file(warrior_files[2], settings)
    for warrior in warriors + [from_file]:
        copy = pickle.loads(pickle.dumps(warrior))
        assert (copy.name, copy.hash, copy.cells, copy.start, copy.file, copy.warnings) == (
            warrior.name, warrior.hash, warrior.cells, warrior.start, warrior.file, warrior.warnings)
        assert copy.settings == warrior.settings
    assert pickle.loads(pickle.dumps(from_file)).file == warrior_files[2]
    big = velderan.Settings(core_size=800, max_rounds=3, battle_type="multi", scoring="survivors")
    assert pickle.loads(pickle.dumps(big)).to_dict() == big.to_dict()

    pairing = velderan.fight(warriors[1:3], settings, seed=11, pairing=4)
    copy = pickle.loads(pickle.dumps(pairing))
    assert copy.to_dict() == pairing.to_dict()
    assert (copy.index, copy.seed, copy.instructions) == (4, 11, pairing.instructions)
    assert [(s.warrior, s.name, s.detailed_score) for s in copy.sides] == [
        (s.warrior, s.name, s.detailed_score) for s in pairing.sides]
    bare = velderan.fight(warriors[1:3], settings, seed=11, pairing=4, statistics="none")
    copy = pickle.loads(pickle.dumps(bare))
    assert (copy.statistics, copy.to_dict()) == ("none", bare.to_dict())
    assert [s.counters for s in copy.sides] == [{}, {}]
    # Unpickled warriors play the same battle.
    moved = [pickle.loads(pickle.dumps(w)) for w in warriors[1:3]]
    assert velderan.fight(moved, settings, seed=11, pairing=4).to_dict() == pairing.to_dict()


def test_a_tampered_warrior_state_is_refused(warriors):
    state = list(warriors[1].__getstate__())
    state[3] = state[3].replace("#4", "#5", 1)
    copy = velderan.Warrior.__new__(velderan.Warrior)
    with pytest.raises(ValueError, match="hash"):
        copy.__setstate__(tuple(state))


def test_missing_pairings_give_a_partial_tournament(warriors, settings):
    pairings = play_one_by_one(warriors, settings, 3)
    gathered = velderan.Tournament.from_pairings(warriors, pairings[:-2], settings, seed=3)
    assert gathered.to_dict()["partial"] is True
    assert len(gathered.pairings) == len(pairings) - 2
    assert velderan.Tournament.from_pairings(warriors, pairings, settings, seed=3).to_dict()["partial"] is False


@pytest.mark.parametrize("label, change, message", [
    ("another seed", lambda p, w, s: p[:-1] + [velderan.fight(w[:2], s, seed=4, pairing=0)], "seed 4"),
    ("twice", lambda p, w, s: p + [p[0]], "given twice"),
    ("not in the plan", lambda p, w, s: p + [velderan.fight(w[:2], s, seed=3, pairing=6)], "not one of"),
    ("mixed statistics", lambda p, w, s: p[:-1] + [
        velderan.fight(w[:2], s, seed=3, pairing=p[-1].index, statistics="none")], "statistics='none'"),
    ("three sides", lambda p, w, s: [velderan.fight(w[:3], s, seed=3, pairing=0)], "3 sides"),
    ("other rounds", lambda p, w, s: [velderan.fight(w[:2], velderan.Settings(max_rounds=5, max_cycles=8000),
                                                     seed=3, pairing=0)], "5 rounds"),
])
def test_from_pairings_refuses_pairings_of_another_tournament(warriors, settings, label, change, message):
    pairings = play_one_by_one(warriors, settings, 3)
    with pytest.raises(ValueError, match=message):
        velderan.Tournament.from_pairings(warriors, change(pairings, warriors, settings), settings, seed=3)


def test_plan_refuses_what_tournament_refuses(warriors, settings):
    with pytest.raises(ValueError, match="at least two warriors"):
        velderan.plan(warriors[:1], settings)
    with pytest.raises(ValueError, match="multi"):
        velderan.plan(warriors, velderan.Settings(battle_type="multi", max_warriors=4), against=warriors[:1])
    with pytest.raises(TypeError, match="seed"):
        velderan.Tournament.from_pairings(warriors, [], settings)
