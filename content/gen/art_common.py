"""Drawings: art_common."""

from registry import picture  # noqa: F401
