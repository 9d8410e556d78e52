"""OrvNativeSupportX64 for Python hosts: the machine-binding values, stored and compared.

>>> from orv_native_support import NativeSupport
>>> values = NativeSupport().read_all()          # doctest: +SKIP
>>> values.bindings.windows                      # doctest: +SKIP
"""

from ._version import __version__
from .comparison import Comparison, Policy, State, compare
from .errors import NativeSupportError
from .machine import NativeSupport
from .stored import format_binding_values, parse_binding_values, read_stored_file
from .values import BindingValue, BindingValues, Component, DisplayText, MachineValues

__all__ = [
    "BindingValue", "BindingValues", "Comparison", "Component", "DisplayText", "MachineValues",
    "NativeSupport", "NativeSupportError", "Policy", "State", "__version__", "compare",
    "format_binding_values", "parse_binding_values", "read_stored_file",
]
