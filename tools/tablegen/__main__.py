"""The command line of the generator: picks the form and reports a fault of
any form the same way, "<file>:<line>: <message>" and exit status 1."""

import argparse
import os
import sys

if __package__ in (None, ''):
    # Run as a directory (python3 tools/tablegen): make the package importable.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    __package__ = 'tablegen'

from tablegen import config, descriptor, schema, typed  # noqa: E402
from tablegen.reader import TableError  # noqa: E402

FORMS = {'descriptors': descriptor, 'schema': schema, 'typed': typed, 'config': config}


def main(argv):
    parser = argparse.ArgumentParser(prog='tablegen', description='Turns the data files of the source tree into C++.')
    parser.add_argument('--form', choices=tuple(FORMS), default='descriptors',
                        help='the form of the data file')
    parser.add_argument('--input', action='append', required=True,
                        help='the data file (the typed form takes every declaration file)')
    parser.add_argument('--name', help='the data file as named in the output (default: as given)')
    parser.add_argument('--header', help='the header to write')
    parser.add_argument('--source', help='the C++ source to write')
    parser.add_argument('--include', help='how the source includes the header')
    parser.add_argument('--lookups', help='descriptor form: the header of the lookup functions to write')
    parser.add_argument('--schema', help='typed form: the schema the declarations are checked against')
    parser.add_argument('--out-dir', help='typed and config forms: the directory of the generated files')
    parser.add_argument('--root', help='typed and config forms: the directory file names in the output are relative to')
    parser.add_argument('--package', help='config form: the directory of the declarations (default system/config)')
    parser.add_argument('--uses', action='append',
                        help='config form: a declaration file of the system library whose classes are nested')
    parser.add_argument('--factories', help='config form: the table of a library\'s factories by name')
    args = parser.parse_args(argv)
    if args.form == 'typed':
        if not args.schema or not args.out_dir:
            parser.error('the typed form needs --schema and --out-dir')
    elif args.form == 'config':
        if not args.out_dir:
            parser.error('the config form needs --out-dir')
    else:
        if len(args.input) != 1 or not (args.header and args.source and args.include):
            parser.error('this form needs one --input, --header, --source and --include')
        args.input = args.input[0]
    try:
        FORMS[args.form].run(args)
    except TableError as e:
        sys.stderr.write('%s: %s\n' % (e.where(), e))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
