#!/usr/bin/python3
"""Starts the local VantoroSDK ad service; see README.md beside this file."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from localadservice.cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
