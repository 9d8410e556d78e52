"""The package's own exception."""

__all__ = ["NativeSupportError"]


class NativeSupportError(RuntimeError):
    """The library did something its rules do not allow, or is not one this package can use.

    Raised instead of returning a value that would mean nothing (an export that wrote past its
    32 bytes), and by the production path given the replay build or a library it cannot load.
    """
