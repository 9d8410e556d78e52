"""States of stored against current values, and policies over them."""

from __future__ import annotations

import unittest

from orv_native_support import BindingValue, BindingValues, Component, Policy, State, compare

ONE = BindingValue(bytes(range(32)))
TWO = BindingValue(bytes(range(1, 33)))


class StatesTest(unittest.TestCase):
    def test_each_state(self) -> None:
        # (stored, current, state) for one component; the others have no value either time.
        rows = [(ONE, ONE, State.EQUAL), (ONE, TWO, State.CHANGED), (ONE, None, State.GONE),
                (None, ONE, State.NEW), (None, None, State.NONE)]
        for stored, current, state in rows:
            for component in (Component.BIOS, Component.WINDOWS):
                with self.subTest(state=state.value, component=component.name):
                    comparison = compare(BindingValues.from_mapping({component: stored}),
                                         BindingValues.from_mapping({component: current}))
                    self.assertEqual(comparison.state(component), state)
                    others = {s for c, s in comparison.items() if c is not component}
                    self.assertEqual(others, {State.NONE})
                    self.assertEqual(comparison.unchanged, state in (State.EQUAL, State.NONE))

    def test_names_in_ordinal_order(self) -> None:
        comparison = compare(BindingValues(), BindingValues(video=ONE))
        self.assertEqual(list(comparison.as_names().items()), [
            ("GetBindingBios", "none"), ("GetBindingHardDrive", "none"), ("GetBindingMacAddress", "none"),
            ("GetBindingMotherBoard", "none"), ("GetBindingProcessor", "none"), ("GetBindingUserName", "none"),
            ("GetBindingVideo", "new"), ("GetBindingWindows", "none")])


class PolicyTest(unittest.TestCase):
    # Stored: every component but the drive has a value. Now: the BIOS changed, the MAC is gone.
    STORED = BindingValues(bios=ONE, mac_address=ONE, mother_board=ONE, processor=ONE, user_name=ONE,
                           video=ONE, windows=ONE)
    CURRENT = BindingValues(bios=TWO, mother_board=ONE, processor=ONE, user_name=ONE, video=ONE, windows=ONE)

    def test_satisfied(self) -> None:
        comparison = compare(self.STORED, self.CURRENT)  # five equal
        rows = [(0, [], True), (5, [], True), (6, [], False), (8, [], False),
                (5, ["GetBindingProcessor", Component.WINDOWS], True),
                (0, ["GetBindingBios"], False),       # changed
                (0, ["GetBindingMacAddress"], False),  # gone
                (0, ["GetBindingHardDrive"], False)]   # none never counts as equal
        for minimum, required, satisfied in rows:
            with self.subTest(minimum=minimum, required=required):
                self.assertIs(Policy(minimum, required).is_satisfied_by(comparison), satisfied)

    def test_nothing_equal_satisfies_only_the_empty_policy(self) -> None:
        comparison = compare(BindingValues(), BindingValues())
        self.assertTrue(Policy(0).is_satisfied_by(comparison))
        self.assertFalse(Policy(1).is_satisfied_by(comparison))

    def test_invalid(self) -> None:
        rows = [(-1, [], "minimumEqual must be from 0 to 8"),
                (9, ["GetBindingBios"], "minimumEqual must be from 0 to 8"),
                (1, ["GetDisplayUserName"], 'unknown component "GetDisplayUserName"'),
                (1, ["getbindingbios"], 'unknown component "getbindingbios"'),
                (1, ["GetBindingBios", "Nope", "GetBindingBios"], 'unknown component "Nope"'),
                (1, ["GetBindingBios", Component.BIOS], 'component "GetBindingBios" is named twice')]
        for minimum, required, message in rows:
            with self.subTest(message=message, required=required):
                with self.assertRaises(ValueError) as raised:
                    Policy(minimum, required)
                self.assertEqual(str(raised.exception), message)

    def test_one_name_given_as_the_whole_list(self) -> None:
        # A string is an iterable of names to the type checker; read as one, "" would require
        # nothing at all and any other name would be refused one letter at a time.
        for required in ("GetBindingProcessor", ""):
            with self.subTest(required=required), self.assertRaisesRegex(TypeError, "a list of export names"):
                Policy(6, required)

    def test_count_that_is_no_whole_number(self) -> None:
        for minimum in (True, 2.0, "2"):
            with self.subTest(minimum=minimum), self.assertRaises(TypeError):
                Policy(minimum)  # type: ignore[arg-type]


if __name__ == "__main__":
    unittest.main()
