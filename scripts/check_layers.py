#!/usr/bin/env python3
"""Fails when a library includes a header of a library above it.

Each directory may include only its own headers and those of the directories
listed for it; no directory below the views may include Qt."""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Directory -> directories whose headers it may include (besides its own).
ALLOWED = {
    "foundation": [],
    "platform": ["foundation"],
    "tools": ["foundation"],
    "settings": ["foundation", "platform"],
    "database": ["foundation", "platform", "settings"],
    "system": ["foundation", "platform", "settings", "database"],
    "reports": ["foundation", "platform"],
    "components": ["foundation"],
}
QT_ALLOWED = {"components", "frame", "views", "workstation", "apps", "bench"}
# Qt-free parts inside directories that may otherwise use Qt.
QT_FREE = ("components/core/",)

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def main() -> int:
    errors = []
    listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                            cwd=ROOT, capture_output=True, text=True, check=True).stdout.split()
    for name in sorted(listed):
        path = ROOT / name
        if path.suffix not in {".h", ".hpp", ".cpp", ".cc"} or not path.is_file():
            continue
        top = path.relative_to(ROOT).parts[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            first = header.split("/")[0]
            where = f"{path.relative_to(ROOT)}:{number}"
            # <QLineEdit>, <QtWidgets/QLineEdit>, <qglobal.h>: project headers always have a directory.
            is_qt = (first.startswith(("Qt", "qt")) or (first.startswith("Q") and first[1:2].isupper())
                     or re.fullmatch(r"q[a-z0-9_]*\.h", header) is not None)
            if is_qt:
                relative = str(path.relative_to(ROOT))
                if top not in QT_ALLOWED or relative.startswith(QT_FREE):
                    owner = relative.rsplit("/", 1)[0] if relative.startswith(QT_FREE) else top
                    errors.append(f"{where}: {owner}/ may not include Qt ({header})")
                continue
            if top in ALLOWED and (ROOT / first).is_dir() and first != top and first not in ALLOWED[top]:
                errors.append(f"{where}: {top}/ may not include {header}")
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
