#!/usr/bin/env python3
"""The layering check refuses a Qt include in the Qt-free core and in the
foundation, in every spelling, and accepts one in the widgets."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(sys.argv[1]).resolve()
SPELLINGS = ["<QLineEdit>", "<QtWidgets/QLineEdit>", "<qglobal.h>"]


def run(tree: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(tree / "scripts" / "check_layers.py")], capture_output=True, text=True)


def main() -> int:
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tree = pathlib.Path(tmp)
        (tree / "scripts").mkdir()
        shutil.copy(SCRIPT, tree / "scripts" / "check_layers.py")
        for folder in ("foundation", "components/core", "components/editors"):
            (tree / folder).mkdir(parents=True)
        subprocess.run(["git", "init", "-q"], cwd=tree, check=True)
        for spelling in SPELLINGS:
            for folder, refused in (("components/core", True), ("foundation", True), ("components/editors", False)):
                probe = tree / folder / "probe.h"
                probe.write_text(f"#include {spelling}\n")
                result = run(tree)
                probe.unlink()
                if refused and (result.returncode == 0 or "probe.h" not in result.stdout):
                    failures.append(f"{spelling} in {folder} was accepted")
                if not refused and result.returncode != 0:
                    failures.append(f"{spelling} in {folder} was refused: {result.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
