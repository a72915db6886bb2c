#!/usr/bin/env python3
"""Planted violations: each fixture tree under layers/ breaks one rule of the
layering check, which must fail on it naming that rule and the offending file;
the clean tree must pass."""
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parent / "check_layers.py"

# Fixture -> (rule the check must name, file it must point at).
PLANTED = {
    "engine_includes_views": ("layer", "engine/calculator.cpp:2"),
    "ado_includes_ipc": ("layer", "platform/ado/connection.cpp:1"),
    "foundation_includes_qt": ("qt", "foundation/text.cpp:2"),
    "private_header_of_another": ("private-header", "database/registry.cpp:1"),
    "apps_include_database": ("layer", "apps/vqaccruals/vq_accruals.cpp:1"),
    "unknown_directory": ("unknown-directory", "mystery/thing.cpp"),
    "unknown_platform_layer": ("unknown-directory", "platform/printer/spooler.cpp"),
    "link_upwards": ("layer", "foundation/CMakeLists.txt"),
    "link_qt": ("qt", "database/CMakeLists.txt"),
}


def run(fixture: str) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), str(HERE / "layers" / fixture)],
                          capture_output=True, text=True)


def main() -> int:
    failures = []
    clean = run("clean")
    if clean.returncode != 0:
        failures.append(f"clean: the check failed a tree that keeps every rule:\n{clean.stdout}{clean.stderr}")
    for fixture, (rule, where) in PLANTED.items():
        result = run(fixture)
        wanted = [line for line in result.stdout.splitlines() if line.startswith(where) and f"[{rule}]" in line]
        if result.returncode != 1 or not wanted:
            failures.append(f"{fixture}: expected a failure naming [{rule}] at {where}, got "
                            f"exit {result.returncode}:\n{result.stdout}{result.stderr}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
