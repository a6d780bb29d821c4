"""Drawings: art_clinic."""

from registry import picture  # noqa: F401
