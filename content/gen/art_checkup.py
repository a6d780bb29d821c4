"""Drawings: art_checkup."""

from registry import picture  # noqa: F401
