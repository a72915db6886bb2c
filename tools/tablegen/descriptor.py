"""The descriptor form: value tables of a data file become constant C++
arrays served by one lookup template.

The descriptor form (--form descriptors, the default) holds value
tables in this form (one directive or row per line):

    # comment (a whole line; allowed anywhere)
    table <Name>
    columns <name>:<int|str> ...     the first column is the key and an int
    text <column>                    optional; the display column (default: the second)
    rows <N>                         the number of rows the table must have
    missing <column>=<literal> ...   the not-found answer, at least for the text column
    lookup <Function> [<column> [nonzero]] ["doc"]
                                     optional, any number: an exported lookup
                                     function over the table (default column:
                                     the text column; nonzero answers a bool)
    <row>                            one value per column: an integer or a "quoted text"
    ...
    end

Texts are double-quoted; inside them \\" stands for a quote and \\\\ for a
backslash, nothing else is an escape. A not-found text may hold one %d (the
looked-up value) and no other %. Columns left out of `missing` answer 0 or "".
Blank lines are allowed between tables only.
"""

import re

from .reader import (TableError, check_identifier, cxx_string, data_lines, generated_banner, parse_int, reading,
                     split_values, write_if_changed)

TYPES = ('int', 'str')
RESERVED_COLUMNS = {'Key', 'Text'}


class Table:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.columns = []  # (name, type)
        self.text = None
        self.rows_declared = None
        self.rows_line = None
        self.missing = {}
        self.rows = []
        self.lookups = []  # (function, column, nonzero, doc)



def check_not_found_text(value, line):
    rest = value.replace('%d', '', 1)
    if '%' in rest:
        raise TableError(line, "not-found text '%s' may hold one %%d and no other %%" % value)


def parse_directive_missing(table, rest, line):
    if not rest:
        raise TableError(line, 'missing needs at least one column=value')
    columns = dict(table.columns)
    pos = 0
    pattern = re.compile(r' *([A-Za-z_][A-Za-z0-9_]*)=("(?:[^"\\]|\\.)*"|-?[0-9]+)(?= |$)')
    while pos < len(rest):
        m = pattern.match(rest, pos)
        if not m:
            raise TableError(line, "malformed missing entry '%s'" % rest[pos:].strip())
        name, literal = m.group(1), m.group(2)
        if name not in columns:
            raise TableError(line, "missing names unknown column '%s'" % name)
        if name == table.columns[0][0]:
            raise TableError(line, 'missing cannot answer the key column')
        if name in table.missing:
            raise TableError(line, "missing names '%s' twice" % name)
        (kind, value), = split_values(literal, line)
        if kind != columns[name]:
            raise TableError(line, "missing answer of '%s' must be %s" % (name, columns[name]))
        if kind == 'str':
            check_not_found_text(value, line)
        table.missing[name] = value
        pos = m.end()
    if table.text not in table.missing:
        raise TableError(line, "missing must give the answer of the text column '%s'" % table.text)



def parse_lookup(table, rest, line):
    head, quote, doc = rest.partition(' "')
    if rest.startswith('"'):
        head, quote, doc = '', '"', rest[1:]
    words = head.split(' ') if head else []
    if not 1 <= len(words) <= 3 or (len(words) == 3 and words[2] != 'nonzero'):
        raise TableError(line, "expected 'lookup <Function> [<column> [nonzero]] [\"doc\"]'")
    check_identifier(words[0], 'lookup name', line)
    column = words[1] if len(words) > 1 else table.text
    kinds = dict(table.columns)
    if column not in kinds or column == table.columns[0][0]:
        raise TableError(line, "lookup names unknown column '%s'" % column)
    nonzero = len(words) == 3
    if nonzero and kinds[column] != 'int':
        raise TableError(line, "'nonzero' is only for int columns")
    text = ''
    if quote:
        (kind, text), = split_values('"' + doc, line)
    table.lookups.append((words[0], column, nonzero, text))


def parse_file(path):
    """Returns the tables of a data file; raises TableError with a line number."""
    tables = []
    names = {}
    table = None
    state = 'outside'  # outside, columns, text_or_rows, rows_only, missing, rows
    lines, line_count = data_lines(path, 'trailing blanks outside a text')
    for number, raw in lines:
        if state == 'outside':
            if raw == '':
                continue
            word, _, rest = raw.partition(' ')
            if word != 'table':
                raise TableError(number, "expected 'table', found '%s'" % word)
            check_identifier(rest, 'table name', number)
            if rest in names:
                raise TableError(number, "table '%s' already defined on line %d" % (rest, names[rest]))
            names[rest] = number
            table = Table(rest, number)
            state = 'columns'
            continue
        if raw == '':
            raise TableError(number, "blank line inside table '%s'" % table.name)
        word, _, rest = raw.partition(' ')
        if state == 'columns':
            if word != 'columns':
                raise TableError(number, "expected 'columns', found '%s'" % word)
            seen = set()
            for declaration in rest.split(' '):
                name, colon, kind = declaration.partition(':')
                if not colon or kind not in TYPES:
                    raise TableError(number, "column '%s' needs a type int or str" % declaration)
                check_identifier(name, 'column name', number)
                if name in RESERVED_COLUMNS:
                    raise TableError(number, "column name '%s' is reserved" % name)
                if name in seen:
                    raise TableError(number, "column '%s' given twice" % name)
                seen.add(name)
                table.columns.append((name, kind))
            if len(table.columns) < 2:
                raise TableError(number, 'a table needs a key and a text column')
            if table.columns[0][1] != 'int':
                raise TableError(number, 'the first column is the key and must be int')
            table.text = table.columns[1][0]
            state = 'text_or_rows'
            continue
        if state == 'text_or_rows' and word == 'text':
            if rest not in dict(table.columns):
                raise TableError(number, "text names unknown column '%s'" % rest)
            table.text = rest
            state = 'rows_only'
            continue
        if state in ('text_or_rows', 'rows_only'):
            if word != 'rows':
                raise TableError(number, "expected 'rows', found '%s'" % word)
            table.rows_declared = parse_int(rest, number)
            if table.rows_declared < 1:
                raise TableError(number, 'a table needs at least one row')
            table.rows_line = number
            if dict(table.columns)[table.text] != 'str':
                raise TableError(number, "text column '%s' must be str" % table.text)
            state = 'missing'
            continue
        if state == 'missing':
            if word != 'missing':
                raise TableError(number, "expected 'missing', found '%s'" % word)
            parse_directive_missing(table, rest, number)
            state = 'rows'
            continue
        if word == 'lookup' and not table.rows:
            parse_lookup(table, rest, number)
            continue
        # rows
        if raw == 'end':
            if len(table.rows) != table.rows_declared:
                raise TableError(table.rows_line, "table '%s' declares %d rows but has %d" %
                                 (table.name, table.rows_declared, len(table.rows)))
            tables.append(table)
            table = None
            state = 'outside'
            continue
        if raw[0].isalpha() or raw[0] == '_':
            raise TableError(number, "unknown key '%s'" % word)
        tokens = split_values(raw, number)
        if len(tokens) != len(table.columns):
            raise TableError(number, 'row has %d values, table %s has %d columns' %
                             (len(tokens), table.name, len(table.columns)))
        for (kind, _), (column, expected) in zip(tokens, table.columns):
            if kind != expected:
                raise TableError(number, "column '%s' must be %s" % (column, expected))
        table.rows.append([value for _, value in tokens])
    if table is not None:
        raise TableError(line_count, "table '%s' has no 'end'" % table.name)
    if not tables:
        raise TableError(line_count, 'no tables')
    return tables



def cxx_value(value):
    return cxx_string(value) if isinstance(value, str) else str(value)


def is_value_text(table):
    return [c for c, _ in table.columns] == ['value', 'text'] and table.text == 'text' and \
        [k for _, k in table.columns] == ['int', 'str']


def row_type(table):
    return 'ValueTextRow' if is_value_text(table) else table.name + 'Row'


def render_header(tables, source_name):
    out = [generated_banner(source_name),
           '#pragma once',
           '#include <cstdint>',
           '#include <string_view>',
           '',
           '#include "foundation/core/api.h"',
           '#include "foundation/collections/descriptor_table.h"',
           '',
           'namespace korvane::tables {',
           '']
    for table in tables:
        if not is_value_text(table):
            out.append('struct %s {' % row_type(table))
            for name, kind in table.columns:
                out.append('  %s %s;' % ('std::int32_t' if kind == 'int' else 'std::string_view', name))
            out.append('  constexpr std::int32_t Key() const { return %s; }' % table.columns[0][0])
            out.append('  constexpr std::string_view Text() const { return %s; }' % table.text)
            out.append('};')
            out.append('')
        out.append('/// %d rows.' % table.rows_declared)
        out.append('extern KORVANE_API const DescriptorTable<%s> %s;' % (row_type(table), table.name))
        out.append('')
    out.append('}  // namespace korvane::tables')
    return '\n'.join(out) + '\n'


def lookup_result(table, column, nonzero):
    return 'bool' if nonzero else ('std::int32_t' if dict(table.columns)[column] == 'int' else 'std::string')


def render_lookups_header(tables, source_name):
    """The exported lookup functions alone, so that their users include no table."""
    out = [generated_banner(source_name),
           '#pragma once',
           '#include <cstdint>',
           '#include <string>',
           '',
           '#include "foundation/core/api.h"',
           '',
           'namespace korvane {',
           '']
    for table in tables:
        for function, column, nonzero, doc in table.lookups:
            if doc:
                out.append('/// %s' % doc)
            out.append('KORVANE_API %s %s(std::int32_t value);' % (lookup_result(table, column, nonzero), function))
    out += ['', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def lookup_body(table, column, nonzero):
    if column == table.text:
        return '%s.Text(value)' % table.name
    member = '&tables::%s::%s' % (row_type(table), column)
    if dict(table.columns)[column] == 'str':
        return '%s.TextOf(value, %s)' % (table.name, member)
    return '%s.NumberOf(value, %s)%s' % (table.name, member, ' != 0' if nonzero else '')


def lookups_include(header_include):
    """How a source includes the header of the lookups (beside the tables' header)."""
    return header_include[:-2] + '_lookups.h' if header_include.endswith('.h') else header_include + '_lookups'


def render_source(tables, source_name, header_include):
    out = [generated_banner(source_name),
           '#include "%s"' % header_include,
           '',
           '#include <iterator>',
           '',
           'namespace korvane::tables {',
           '',
           'namespace {']
    for table in tables:
        out.append('')
        out.append('constexpr %s k%sRows[] = {' % (row_type(table), table.name))
        for row in table.rows:
            out.append('    {%s},' % ', '.join(cxx_value(v) for v in row))
        out.append('};')
        out.append('static_assert(std::size(k%sRows) == %d);' % (table.name, table.rows_declared))
    out.append('')
    out.append('}  // namespace')
    for table in tables:
        missing = []
        for index, (name, kind) in enumerate(table.columns):
            if index == 0:
                missing.append('0')
            else:
                missing.append(cxx_value(table.missing.get(name, 0 if kind == 'int' else '')))
        out.append('')
        out.append('constinit const DescriptorTable<%s> %s{"%s", k%sRows, {%s}};' %
                   (row_type(table), table.name, table.name, table.name, ', '.join(missing)))
    out.append('')
    out.append('}  // namespace korvane::tables')
    if any(table.lookups for table in tables):
        out += ['', '#include "%s"' % lookups_include(header_include), '', 'namespace korvane {', '']
        for table in tables:
            for function, column, nonzero, _ in table.lookups:
                out.append('%s %s(std::int32_t value) { return tables::%s; }' %
                           (lookup_result(table, column, nonzero), function, lookup_body(table, column, nonzero)))
        out += ['', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def run(args):
    name = args.name or args.input
    with reading(name):
        tables = parse_file(args.input)
    write_if_changed(args.header, render_header(tables, name))
    write_if_changed(args.source, render_source(tables, name, args.include))
    if args.lookups:
        write_if_changed(args.lookups, render_lookups_header(tables, name))
