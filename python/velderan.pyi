"""Core War battles and tournaments on the Velderan engine.

Settings, warriors read once and played any number of times, fight() for
one battle and tournament() for round robins, benchmarks and multi battles,
with the engine's per-warrior counters. Battles run without the GIL.
"""

import os
from typing import Any, Callable, Dict, List, Optional, Sequence, Tuple, Union

__version__: str
COUNTER_NAMES: Tuple[str, ...]

class AssemblyError(ValueError):
    """A warrior that cannot be read; path, line and message describe the
    first error, errors lists every one as (path, line, message, text)."""

    path: Optional[str]
    line: Optional[int]
    message: str
    errors: List[Tuple[Optional[str], Optional[int], str, str]]
    def __init__(self, errors: Sequence[Tuple[Optional[str], Optional[int], str, str]]) -> None: ...

class Settings:
    """The settings of a battle, by the tools' long option names with '_'.

    A value out of range raises ValueError naming the option and the range;
    an unknown keyword or a value of the wrong type raises TypeError.
    """

    def __init__(
        self,
        *,
        pspace_enabled: int = ...,
        core_size: int = ...,
        pspace_size: int = ...,
        max_warrior_size: int = ...,
        max_warriors: int = ...,
        max_processes: int = ...,
        max_cycles: int = ...,
        max_rounds: int = ...,
        min_distance: int = ...,
        battle_type: str = ...,
        scoring: str = ...,
    ) -> None: ...
    @property
    def pspace_enabled(self) -> int: ...
    @property
    def core_size(self) -> int: ...
    @property
    def pspace_size(self) -> int: ...
    @property
    def max_warrior_size(self) -> int: ...
    @property
    def max_warriors(self) -> int: ...
    @property
    def max_processes(self) -> int: ...
    @property
    def max_cycles(self) -> int: ...
    @property
    def max_rounds(self) -> int: ...
    @property
    def min_distance(self) -> int: ...
    @property
    def battle_type(self) -> str:
        """'duel' or 'multi'."""
    @property
    def scoring(self) -> str:
        """'wins', 'wins-ties' or 'survivors'."""
    def to_dict(self) -> Dict[str, Union[int, str]]:
        """Every option and its value, in the tournament document's order."""
    def __eq__(self, other: object) -> bool: ...
    def __getstate__(self) -> Dict[str, Union[int, str]]: ...
    def __setstate__(self, state: Dict[str, Union[int, str]]) -> None: ...

class Warrior:
    """A warrior read once for the core size of its settings, then played by
    any number of battles and threads. Pickles by its cells (as a load file),
    name, file, warnings and settings, keeping its hash."""

    @staticmethod
    def from_file(path: Union[str, "os.PathLike[str]"], settings: Optional[Settings] = None) -> "Warrior":
        """Reads a Redcode source (.red) or a load file (any other name).

        Raises FileNotFoundError, OSError or AssemblyError."""
    @staticmethod
    def from_source(text: str, settings: Optional[Settings] = None, name: Optional[str] = None) -> "Warrior":
        """Assembles Redcode source text; raises AssemblyError."""
    @property
    def name(self) -> str: ...
    @property
    def length(self) -> int: ...
    @property
    def start(self) -> int: ...
    @property
    def hash(self) -> str:
        """16 hex digits, as in the tournament document."""
    @property
    def file(self) -> Optional[str]: ...
    @property
    def cells(self) -> List[str]:
        """The cells as load-file lines, e.g. 'START  MOV.I  $0, $1'."""
    @property
    def warnings(self) -> List[str]: ...
    @property
    def settings(self) -> Settings: ...
    def __getstate__(self) -> Tuple[Dict[str, Union[int, str]], str, str, str, List[str], str]: ...
    def __setstate__(self, state: Tuple[Dict[str, Union[int, str]], str, str, str, List[str], str]) -> None: ...

class Side:
    """One warrior's outcome in a pairing."""

    @property
    def warrior(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def points(self) -> int: ...
    @property
    def wins(self) -> int: ...
    @property
    def losses(self) -> int: ...
    @property
    def ties(self) -> int: ...
    @property
    def counters(self) -> Dict[str, int]:
        """The 17 counters by name (COUNTER_NAMES); empty with statistics='none'."""
    @property
    def detailed_score(self) -> Optional[int]:
        """The counters weighted into one number; None with statistics='none'."""

class Pairing:
    """The result of one battle: a fight, or one pairing of a tournament.
    Pickles by value."""

    @property
    def index(self) -> int: ...
    @property
    def rounds(self) -> int: ...
    @property
    def seed(self) -> int:
        """The tournament's (or fight's) seed: fight(..., seed=p.seed,
        pairing=p.index) plays the same battle again."""
    @property
    def instructions(self) -> int: ...
    @property
    def sides(self) -> List[Side]: ...
    @property
    def statistics(self) -> str:
        """'all', or 'none' when played for the scores alone (no counters)."""
    def to_dict(self) -> Dict[str, Any]:
        """One entry of the tournament document's "pairings"."""
    def __getstate__(self) -> Tuple[Any, ...]: ...
    def __setstate__(self, state: Tuple[Any, ...]) -> None: ...

class Tournament:
    """The result of tournament()."""

    @property
    def kind(self) -> str:
        """'round-robin', 'benchmark' or 'multi'."""
    @property
    def seed(self) -> int: ...
    @property
    def names(self) -> List[str]: ...
    @property
    def standings(self) -> List[Dict[str, Any]]: ...
    @property
    def opponent_results(self) -> List[Dict[str, Any]]: ...
    @property
    def pairings(self) -> List[Pairing]: ...
    def to_dict(self) -> Dict[str, Any]:
        """The document of velderan-tournament --format json."""
    def to_json(self) -> str:
        """The same document as text."""
    @staticmethod
    def from_pairings(
        warriors: Sequence[Warrior],
        pairings: Sequence[Pairing],
        settings: Optional[Settings] = None,
        seed: Optional[int] = None,
        against: Optional[Sequence[Warrior]] = None,
    ) -> "Tournament":
        """The tournament seeded `seed` (required) from its pairings played with
        fight(..., seed=seed, pairing=k), in any order: the standings and
        pairings of tournament() for the same warriors, settings and seed; no
        core maps; partial when pairings are missing. ValueError for a
        pairing of another seed, not in the plan, given twice, or with the
        wrong number of sides or rounds, and for pairings played some with
        statistics='all' and some with 'none'."""

def fight(
    warriors: Sequence[Warrior],
    settings: Optional[Settings] = None,
    seed: Optional[int] = None,
    statistics: str = "all",
    pairing: int = 0,
) -> Pairing:
    """Plays one battle of the warriors together in the core, without the GIL,
    as pairing `pairing` of a tournament seeded `seed` plays it. With
    statistics='none' it is played for the scores alone (faster, the same
    points, wins, losses and ties; no counters). Ctrl-C abandons the battle
    at the end of the round being played and raises KeyboardInterrupt."""

def plan(
    warriors: Sequence[Warrior],
    settings: Optional[Settings] = None,
    against: Optional[Sequence[Warrior]] = None,
) -> List[Tuple[int, Tuple[int, ...]]]:
    """The pairings of tournament(warriors, settings, against=against) as
    (index, warrior indexes in battle order), warriors numbered entrants
    then opponents."""

def tournament(
    warriors: Sequence[Warrior],
    settings: Optional[Settings] = None,
    seed: Optional[int] = None,
    jobs: Optional[int] = None,
    against: Optional[Sequence[Warrior]] = None,
    statistics: str = "all",
    progress: Optional[Callable[[int, int], Any]] = None,
) -> Tournament:
    """Plays a round robin, a benchmark (against=) or a multi battle. With
    statistics='none' for the scores alone: no counters, no core maps."""
