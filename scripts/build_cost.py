#!/usr/bin/env python3
"""Measures what a build costs.

  build_cost.py launch COMMAND...   compiler/linker launcher: runs COMMAND and
                                    appends its CPU time (user+sys) to
                                    build_cpu.log in the build directory
  build_cost.py report BUILD_DIR    prints total compile and link CPU time, the
                                    wall time and the ten slowest units, from
                                    the build's .ninja_log and build_cpu.log

Measure a clean build: a fresh build directory, CCACHE_DISABLE=1 and one ninja
run (build_cpu.log gathers every run into the build directory). Configure with
-DKORVANE_COST_LAUNCHER=ON (or point CMAKE_CXX_COMPILER_LAUNCHER
and CMAKE_CXX_LINKER_LAUNCHER at "build_cost.py launch") to record CPU times.
The figures are CPU seconds, so a machine shared with other work gives the same
totals; the wall time is only as good as the machine was idle."""
import os
import pathlib
import sys

LOG_NAME = "build_cpu.log"


def launch(command: list[str]) -> int:
    if command and command[0] == "--":
        command = command[1:]
    output = ""
    for previous, argument in zip(command, command[1:]):
        if previous == "-o":
            output = argument
    pid = os.fork()
    if pid == 0:
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    kind = "link" if "-c" not in command else "compile"
    with open(LOG_NAME, "a", encoding="utf-8") as log:
        log.write(f"{usage.ru_utime + usage.ru_stime:.3f}\t{kind}\t{output}\n")
    return os.waitstatus_to_exitcode(status)


def read_ninja_log(build: pathlib.Path) -> float:
    """Wall time of the last ninja run in the log: its first start to its last end."""
    runs: list[list[tuple[int, int]]] = [[]]
    for line in (build / ".ninja_log").read_text().splitlines():
        fields = line.split("\t")
        if line.startswith("#") or len(fields) < 4:
            continue
        start, end = int(fields[0]), int(fields[1])
        # Entries are written as steps finish, so within one run the end times
        # only grow; a smaller one starts the next run.
        if runs[-1] and end < runs[-1][-1][1]:
            runs.append([])
        runs[-1].append((start, end))
    last = runs[-1]
    return (max(end for _, end in last) - min(start for start, _ in last)) / 1000 if last else 0.0


def report(build: pathlib.Path) -> int:
    cpu_log = build / LOG_NAME
    if not cpu_log.exists():
        print(f"{cpu_log} missing: configure the build with -DKORVANE_COST_LAUNCHER=ON", file=sys.stderr)
        return 1
    compile_cpu: dict[str, float] = {}
    link_cpu = 0.0
    for line in cpu_log.read_text().splitlines():
        seconds, kind, output = line.split("\t")
        if kind == "compile":
            compile_cpu[output] = float(seconds)
        else:
            link_cpu += float(seconds)
    wall = read_ninja_log(build)
    total = sum(compile_cpu.values())
    print(f"compile units       {len(compile_cpu)}")
    print(f"compile CPU time    {total:9.1f} s  (user+sys)")
    print(f"link CPU time       {link_cpu:9.1f} s  (user+sys)")
    print(f"wall time           {wall:9.1f} s  (first start to last end in .ninja_log)")
    print("ten slowest units (CPU s):")
    for output, seconds in sorted(compile_cpu.items(), key=lambda item: -item[1])[:10]:
        print(f"  {seconds:7.1f}  {output}")
    return 0


def main() -> int:
    if len(sys.argv) >= 3 and sys.argv[1] == "launch":
        return launch(sys.argv[2:])
    if len(sys.argv) == 3 and sys.argv[1] == "report":
        return report(pathlib.Path(sys.argv[2]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
