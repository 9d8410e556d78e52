"""Stored binding values compared with the current ones, and the policy a host decides by."""

from __future__ import annotations

import enum
from dataclasses import dataclass
from typing import FrozenSet, Iterable, Iterator, Mapping, Tuple, Union

from .values import BindingValues, Component

__all__ = ["Comparison", "Policy", "State", "compare"]


class State(enum.Enum):
    """How one component's current value stands against its stored one."""

    EQUAL = "equal"      # a value both times, the same
    CHANGED = "changed"  # a value both times, different
    GONE = "gone"        # a value stored, none now
    NEW = "new"          # none stored, a value now
    NONE = "none"        # no value either time: proves nothing about the machine


@dataclass(frozen=True)
class Comparison:
    """The state of every binding component, in ordinal order."""

    states: Tuple[Tuple[Component, State], ...]

    def state(self, component: Component) -> State:
        """The state of one component."""
        return dict(self.states)[component]

    def items(self) -> Iterator[Tuple[Component, State]]:
        """(component, state) pairs in ordinal order."""
        return iter(self.states)

    @property
    def unchanged(self) -> bool:
        """True when no component changed, appeared or vanished (each is equal or none).

        This is what orvprobe's exit status reports; it is not a licence decision: a
        :class:`Policy` is.
        """
        return all(s in (State.EQUAL, State.NONE) for _, s in self.states)

    def as_names(self) -> Mapping[str, str]:
        """Export name to state name, as orvprobe's JSON has them."""
        return {c.export_name: s.value for c, s in self.states}


def compare(stored: BindingValues, current: BindingValues) -> Comparison:
    """The state of each component: ``stored`` as kept at activation against ``current``."""
    states = []
    for component in Component:
        before, now = stored.get(component), current.get(component)
        if before is None:
            state = State.NONE if now is None else State.NEW
        elif now is None:
            state = State.GONE
        else:
            state = State.EQUAL if before == now else State.CHANGED
        states.append((component, state))
    return Comparison(tuple(states))


@dataclass(frozen=True)
class Policy:
    """When a machine still counts as the one a licence was bound to.

    Satisfied when at least ``minimum_equal`` components are equal and every ``required`` one
    is; a component with no value either time (``none``) never counts as equal. ``required``
    takes a list of components or of their export names; ``ValueError`` for a count outside 0
    to 8, a name that is no binding export, or a component named twice, ``TypeError`` for a
    single name given in place of the list.
    """

    minimum_equal: int
    required: FrozenSet[Component]

    def __init__(self, minimum_equal: int, required: Iterable[Union[Component, str]] = ()) -> None:
        if isinstance(minimum_equal, bool) or not isinstance(minimum_equal, int):
            raise TypeError("minimumEqual must be a whole number")
        if not 0 <= minimum_equal <= len(Component):
            raise ValueError(f"minimumEqual must be from 0 to {len(Component)}")
        object.__setattr__(self, "minimum_equal", minimum_equal)
        object.__setattr__(self, "required", _required_components(required))

    def is_satisfied_by(self, comparison: Comparison) -> bool:
        """Whether ``comparison`` meets this policy."""
        equal = {c for c, s in comparison.items() if s is State.EQUAL}
        return len(equal) >= self.minimum_equal and self.required <= equal


def _required_components(names: Iterable[Union[Component, str]]) -> FrozenSet[Component]:
    if isinstance(names, (str, bytes)):
        # Iterated, one name would be read letter by letter, and "" as no requirement at all.
        raise TypeError(f"required is a list of export names, not one name: [{names!r}]")
    by_name = {c.export_name: c for c in Component}
    seen = []
    for name in names:
        component = name if isinstance(name, Component) else by_name.get(name)
        if component is None:
            raise ValueError(f'unknown component "{name}"')
        if component in seen:
            raise ValueError(f'component "{component.export_name}" is named twice')
        seen.append(component)
    return frozenset(seen)
