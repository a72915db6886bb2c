"""What the generator's tests share: running the generator on a fixture of
data/ the way the build runs it."""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.dirname(HERE)          # the package directory, run as a program
FIXTURES = os.path.join(HERE, 'data')


def run(fixture, out_dir, form='descriptors'):
    """Runs a header-and-source form; answers the process and the two output paths."""
    header = os.path.join(out_dir, 'out.h')
    source = os.path.join(out_dir, 'out.cpp')
    result = subprocess.run(
        [sys.executable, TOOL, '--form', form, '--input', os.path.join(FIXTURES, fixture), '--name', fixture,
         '--header', header, '--source', source, '--include', 'out.h']
        + (['--lookups', os.path.join(out_dir, 'out_lookups.h')] if form == 'descriptors' else []),
        capture_output=True, text=True)
    return result, header, source


def stable_outputs(case, fixture, form='descriptors'):
    """Runs a header-and-source form twice on a good fixture; checks that both
    runs succeed and write the same files, and answers {file name: text}."""
    import tempfile
    texts = []
    for _ in range(2):
        with tempfile.TemporaryDirectory() as out:
            result, _, _ = run(fixture, out, form)
            case.assertEqual(result.returncode, 0, result.stderr)
            texts.append({name: open(os.path.join(out, name), encoding='utf-8').read() for name in os.listdir(out)})
    case.assertEqual(texts[0], texts[1])
    return texts[0]


def run_typed(fixture, out_dir):
    """Runs the typed form on one declaration file against schema_good.tbl."""
    return subprocess.run(
        [sys.executable, TOOL, '--form', 'typed', '--schema', os.path.join(FIXTURES, 'schema_good.tbl'),
         '--input', os.path.join(FIXTURES, fixture), '--out-dir', out_dir, '--root', FIXTURES],
        capture_output=True, text=True)


def check_faults(case, cases, runner):
    """Each fixture stops the run with its file and line and writes nothing."""
    import tempfile
    for fixture, expected in cases:
        with case.subTest(fixture=fixture), tempfile.TemporaryDirectory() as out:
            result = runner(fixture, out)
            case.assertEqual(result.returncode, 1)
            case.assertEqual(result.stderr.splitlines()[0], expected)
            case.assertEqual(os.listdir(out), [])
