#!/usr/bin/env python3
"""The layering check: every directory names what it may include and link.

  check_layers.py [ROOT]     checks the tree at ROOT (default: this checkout)

Fails closed: a source in a directory that LAYERS does not know is an error, as
is an include or a CMake link of a directory the includer does not name. Rules,
each named in its messages:
  [unknown-directory]  every directory holding sources has an entry in LAYERS
  [layer]              a directory includes and links only itself and what it names
  [private-header]     a *_internal.h header is for its own directory (and that
                       directory's tests/) alone
  [qt]                 only the directories marked qt may include or link Qt

Naming a directory in "uses" allows everything below it (platform allows every
platform layer); a sub-directory with an entry of its own is a layer of its own,
with its own rules, even towards its parent."""
import os
import pathlib
import re
import subprocess
import sys
from dataclasses import dataclass, field


@dataclass(frozen=True)
class Layer:
    uses: tuple[str, ...] = ()
    qt: bool = False


def layer(*uses: str, qt: bool = False) -> Layer:
    return Layer(tuple(uses), qt)


# Containers hold nothing of their own: each sub-directory is a layer with an entry.
CONTAINERS = {"platform", "apps"}

# Directories with no C++ and no libraries: the build's own scripts and set-up.
NOT_CODE = {".ci", ".git", "cmake", "scripts", "build", "out"}

_CORE = ("foundation", "platform", "settings")
_DATA = _CORE + ("database", "system")
_LOGIC = _DATA + ("engine", "query", "incidents", "reports", "components")
_SERVICES = _LOGIC + ("hosts", "employee", "comms", "executor")

# The rules, from the system's layout and the libraries each deliverable links.
LAYERS: dict[str, Layer] = {
    "foundation": layer(),
    "foundation/imaging": layer("foundation"),
    "platform/ado": layer("foundation"),
    "platform/registry": layer("foundation"),
    "platform/security": layer("foundation", "platform/registry"),
    "platform/ipc": layer("foundation"),
    "platform/serial": layer("foundation", "platform/sync"),
    "platform/sync": layer("foundation"),
    "platform/net": layer("foundation", "platform/sync"),
    "platform/tls": layer("foundation", "platform/net"),
    "platform/dialup": layer("foundation"),
    "platform/telephony": layer("foundation", "platform/serial", "platform/sync", "platform/registry"),
    "tools": layer("foundation"),
    "settings": layer("foundation", "platform"),
    "database": layer(*_CORE),
    "system": layer(*_CORE, "database"),
    "engine": layer(*_DATA),
    # The spreadsheet-style report reads the system object and persistent sheets.
    "reports": layer("foundation", "platform", "system"),
    "components": layer("foundation", "settings", "components/core", qt=True),
    # The controls' arithmetic, kept free of Qt so it builds and tests alone.
    "components/core": layer("foundation"),
    "query": layer(*_DATA, "engine", "reports", "components"),
    "incidents": layer(*_DATA, "engine", "query", "reports", "components"),
    "hosts": layer(*_DATA, "engine", "reports", "components"),
    "employee": layer(*_LOGIC, "hosts"),
    "comms/tickline": layer("foundation", "settings", "platform/sync", "platform/net", "platform/serial",
                            "platform/registry", "platform/ipc", "platform/dialup", "platform/telephony"),
    "comms": layer(*_LOGIC),
    "executor": layer(*_LOGIC, "hosts", "employee", "comms"),
    "telephony": layer(*_SERVICES),
    "web": layer(*_SERVICES),
    "frame": layer("foundation", "platform", "settings", "components", qt=True),
    "views": layer(*_SERVICES, "frame", qt=True),
    "workstation": layer(*_SERVICES, "frame", "views", qt=True),
    "apps/cipherkeys": layer("comms/tickline", "foundation"),
    "apps/vqaccruals": layer("foundation"),
    "apps/z85viewer": layer("reports", "foundation", "platform", qt=True),
    "bench": layer(*_SERVICES, "telephony", "web", "frame", "views", "workstation", qt=True),
}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
# <QLineEdit>, <QtWidgets/QLineEdit>, and the lower-case <qglobal.h> style.
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*|qt\w*)(/|$)|^q[a-z0-9_]*\.h$")
QT_TARGET = re.compile(r"^Qt\d*::")
# Commands that make a target or link one, with their argument text.
CMAKE_COMMAND = re.compile(
    r"\b(korvane_add_library|korvane_add_tests|add_library|add_executable|target_link_libraries)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)",
    re.IGNORECASE)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "DEPENDS",
                 "PRIVATE_DEPENDS", "GLOB", "NAME", "SOURCES", "debug", "optimized", "general"}


def owner(path: str) -> str | None:
    """The layer a path (relative to the root, with /) belongs to: its longest named prefix."""
    best = None
    for name in LAYERS:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def is_ours(path: str) -> bool:
    """Whether an include or a path names one of the system's directories."""
    top = path.split("/")[0]
    return top in CONTAINERS or any(name.split("/")[0] == top for name in LAYERS)


def allows(user: str, used: str) -> bool:
    return used == user or any(used == name or used.startswith(name + "/") for name in LAYERS[user].uses)


def list_files(root: pathlib.Path) -> list[str]:
    listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                            cwd=root, capture_output=True, text=True)
    if listed.returncode == 0:
        return sorted(name for name in listed.stdout.splitlines() if (root / name).is_file())
    names = []
    for directory, subdirs, files in os.walk(root):
        subdirs[:] = [d for d in subdirs if not d.startswith(".") and not d.startswith("build")]
        names += [str((pathlib.Path(directory) / f).relative_to(root)) for f in files]
    return sorted(names)


class Checker:
    def __init__(self, root: pathlib.Path):
        self.root = root
        self.errors: list[str] = []

    def error(self, where: str, rule: str, text: str) -> None:
        self.errors.append(f"{where}: [{rule}] {text}")

    def uses_text(self, name: str) -> str:
        return ", ".join(LAYERS[name].uses) or "nothing else"

    def check_tree(self) -> None:
        files = list_files(self.root)
        unknown_reported = set()
        targets: dict[str, str] = {}
        links: list[tuple[str, str, str]] = []
        for name in files:
            path = pathlib.PurePosixPath(name)
            if len(path.parts) < 2 or path.parts[0] in NOT_CODE:
                continue
            is_source = path.suffix in SOURCE_SUFFIXES
            is_cmake = path.name == "CMakeLists.txt" or path.suffix == ".cmake"
            if not is_source and not is_cmake:
                continue
            unit = owner(name)
            if unit is None:
                # A container's own CMakeLists.txt only lists its layers.
                if is_cmake and len(path.parts) == 2 and path.parts[0] in CONTAINERS:
                    continue
                directory = str(path.parent)
                if directory not in unknown_reported:
                    unknown_reported.add(directory)
                    self.error(name, "unknown-directory",
                               f"{directory}/ has no entry in LAYERS (scripts/check_layers.py): "
                               "name what it may include and link")
                continue
            text = (self.root / name).read_text(errors="replace")
            if is_source:
                self.check_includes(name, unit, text)
            else:
                self.read_cmake(name, unit, text, targets, links)
        for where, user_target, item in links:
            self.check_link(where, targets.get(user_target, owner(where)), item, targets)

    def check_includes(self, name: str, unit: str, text: str) -> None:
        directory = str(pathlib.PurePosixPath(name).parent)
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            where = f"{name}:{number}"
            if QT_HEADER.match(header):
                if not LAYERS[unit].qt:
                    self.error(where, "qt", f"{unit}/ may not include Qt ({header})")
                continue
            if not is_ours(header):
                continue
            used = owner(header)
            if used is None:
                self.error(where, "unknown-directory", f"{header} is in a directory with no entry in LAYERS")
                continue
            if not allows(unit, used):
                self.error(where, "layer", f"{unit}/ may not include {header} ({unit}/ may use: {self.uses_text(unit)})")
            header_dir = str(pathlib.PurePosixPath(header).parent)
            if header.endswith("_internal.h") and directory not in (header_dir, header_dir + "/tests"):
                self.error(where, "private-header", f"{header} is private to {header_dir}/")

    def read_cmake(self, name: str, unit: str, text: str, targets: dict, links: list) -> None:
        text = re.sub(r"#[^\n]*", "", text)
        for match in CMAKE_COMMAND.finditer(text):
            command = match.group(1).lower()
            words = match.group(2).split()
            if not words:
                continue
            if command in ("korvane_add_library", "korvane_add_tests"):
                target = words[words.index("NAME") + 1] if "NAME" in words[:-1] else None
                if target:
                    targets[target] = unit
                    for item in self.section(words, {"DEPENDS", "PRIVATE_DEPENDS"}):
                        links.append((name, target, item))
            elif command in ("add_library", "add_executable"):
                targets.setdefault(words[0], unit)
            else:
                for item in words[1:]:
                    if item not in LINK_KEYWORDS:
                        links.append((name, words[0], item))

    @staticmethod
    def section(words: list[str], keys: set[str]) -> list[str]:
        items, inside = [], False
        for word in words:
            if word.isupper() and word.replace("_", "").isalpha():
                inside = word in keys
            elif inside:
                items.append(word)
        return items

    def check_link(self, where: str, unit: str, item: str, targets: dict) -> None:
        if QT_TARGET.match(item):
            if not LAYERS[unit].qt:
                self.error(where, "qt", f"{unit}/ may not link Qt ({item})")
            return
        used = targets.get(item)
        if used is None or allows(unit, used):
            return  # an outside library, or one of ours that the layer may use
        self.error(where, "layer", f"{unit}/ may not link {item} of {used}/ ({unit}/ may use: {self.uses_text(unit)})")


def main() -> int:
    root = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    checker = Checker(root)
    checker.check_tree()
    for error in checker.errors:
        print(error)
    return 1 if checker.errors else 0


if __name__ == "__main__":
    sys.exit(main())
