"""Drawings: art_treatment."""

from registry import picture  # noqa: F401
