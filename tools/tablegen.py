#!/usr/bin/env python3
"""Turns a data file of constant tables into C++ arrays.

Three forms. The descriptor form (--form descriptors, the default) holds value
tables in this form (one directive or row per line):

    # comment (a whole line; allowed anywhere)
    table <Name>
    columns <name>:<int|str> ...     the first column is the key and an int
    text <column>                    optional; the display column (default: the second)
    rows <N>                         the number of rows the table must have
    missing <column>=<literal> ...   the not-found answer, at least for the text column
    <row>                            one value per column: an integer or a "quoted text"
    ...
    end

Texts are double-quoted; inside them \\" stands for a quote and \\\\ for a
backslash, nothing else is an escape. A not-found text may hold one %d (the
looked-up value) and no other %. Columns left out of `missing` answer 0 or "".
Blank lines are allowed between tables only.

The schema form (--form schema) holds the database schema, its sections in
this order, each once:

    schema-types <N>                         notation of the schema type codes
    type <notation> <code>
    end
    field-kinds <N>                          schema type code and size -> field kind
    kind <code> <size|any> <kind> <size|size-1|none>    (the column's Length)
    end
    tables <N>                               the number of tables that follow
    table <NAME> file <FILE> columns <C> indexes <I> [name-only]
    column <NAME> <notation>(<size>) [unique] [not null] [seed <n>] [increment <n>]
    index [unique] (<COLUMN>, <COLUMN> ...)
    end
    table <NAME> file <FILE> shares <OWNER> [name-only]  (one line: the owner's arrays)
    upgrade-steps <N>
    new-table <TABLE>
    new-column <TABLE>.<COLUMN> <SQL literal: 0, '' or 0x...> [last]
    end
    manual-queries <N>
    query <one SQL statement, to the end of the line>
    end
    stored-procedures <N>
    procedure <name>
    end
    wg-tables <N>
    wg-table <TABLE> [date <COLUMN>]
    end

Columns come before indexes; C counts columns, I counts indexes (not
segments). Identity columns (the notation of code 15) start at seed 1 with
increment 1 unless given; a column's Btrieve offset is the sum of the sizes
before it. Every column's type and size must have a field kind; every name a
step, an index or a wg-table gives must exist, and a shared owner must come
earlier with columns of its own. A name-only table is left out of the table
catalogue. Blank lines are allowed between blocks.

The typed form (--form typed --schema <schema.tbl> --input <file> ...
--out-dir <dir>) holds declarations of typed table and row classes, checked
against the schema; one file per group of tables:

    table <Short> <SQLTABLE> <plain|wg|prevwg>   TQel<Short>Table over the schema table
    table <Short> <SQLTABLE> derived <Base>      a subclass of TQel<Base>Table over a table
                                                 of the same columns: it takes <Base>'s row
                                                 class and operations; no 'entry' line
    entry <Short>                                TQel<Short>Entry, its row class; a row class
                                                 declared before is shared, no properties
    entry <Short> from <Row>                     a row class derived from TQel<Row>Entry
    table-iid {GUID}                             optional identifiers of the two
    entry-iid {GUID}                             interfaces (default: from the name)
    property <Name> <COLUMN> <type> [options]    row accessors, in interface order
    inherited <Name> ...                         base accessors named again here
    default <Name> <value>                       NewEntry's defaults, in order
    list <Short> <Item> <KeyProperty>            TQel<Short>: IndexOf<Key>, Find<Item>, Get<Item>
    operation NewEntry                           the table's operations, in
    operation EntryFromResultSet [bare]          interface order: the standard ones,
    operation <result> <Name>(<arguments>)       or one written by hand
    row-operation <result> <Name>(<arguments>)   an operation of the row written by hand
    private <C++ declaration>                    a member of the class written by hand
    end

Types: integer, smallint, text, datetime, float, boolean, binary. Options:
cut <N> and null-empty (text), bytes and size (binary), blob (binary: the
accessors Read<Name>, Write<Name> and Get<Name>Size), text-column (an
integer kept in a text column), read-only. A property is named after its
column in mixed case; the column must exist with a type that fits. Defaults:
a number, "text", true or false, now, 0 or a fixed day yyyy-mm-dd at midnight
(date-times), zero-bytes <N>, or hand <Method> (a private method written by hand); 'default * hand <Method>'
(last) has NewEntry hand the new row to a private method for what remains. The bases wg and prevwg
need the columns WG1 to WG7 (and PREVWG1 to PREVWG7) and give their
accessors. Directives keep the order above. For each file <stem> it writes
<stem>_intf.h, <stem>.h and <stem>_gen.cpp; for all files together the
comprehensive object (complete_intf.h, complete.h, complete_gen.cpp) and the
declarations as data.

Any fault stops the run with "<file>:<line>: <message>" and exit status 1,
before anything is written.
"""

import argparse
import os
import re
import sys

IDENT = re.compile(r'[A-Za-z_][A-Za-z0-9_]*\Z')
INT_TOKEN = re.compile(r'-?(0|[1-9][0-9]*)')
INT32_MIN, INT32_MAX = -2**31, 2**31 - 1
TYPES = ('int', 'str')
RESERVED_COLUMNS = {'Key', 'Text'}
CXX_KEYWORDS = set('''alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public
register reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
template this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
wchar_t while xor xor_eq'''.split())


class TableError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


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


def check_identifier(word, what, line):
    if not IDENT.match(word):
        raise TableError(line, "%s '%s' is not an identifier" % (what, word))
    if word in CXX_KEYWORDS:
        raise TableError(line, "%s '%s' is a C++ keyword" % (what, word))


def parse_int(token, line):
    if not INT_TOKEN.fullmatch(token):
        raise TableError(line, "'%s' is not an integer" % token)
    value = int(token)
    if not INT32_MIN <= value <= INT32_MAX:
        raise TableError(line, "%s does not fit 32 bits" % token)
    return value


def split_values(text, line):
    """Splits a row or literal list into tokens: ('int', value) or ('str', value)."""
    tokens = []
    i, n = 0, len(text)
    while i < n:
        if text[i] == ' ':
            i += 1
            continue
        if text[i] == '"':
            out = []
            i += 1
            while True:
                if i >= n:
                    raise TableError(line, 'text not closed')
                c = text[i]
                if c == '"':
                    i += 1
                    break
                if c == '\\':
                    if i + 1 >= n or text[i + 1] not in '"\\':
                        raise TableError(line, 'unknown escape in text')
                    out.append(text[i + 1])
                    i += 2
                    continue
                out.append(c)
                i += 1
            if i < n and text[i] != ' ':
                raise TableError(line, 'blank expected after text')
            tokens.append(('str', ''.join(out)))
        else:
            j = text.find(' ', i)
            j = n if j < 0 else j
            tokens.append(('int', parse_int(text[i:j], line)))
            i = j
    return tokens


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


def generated_banner(source_name):
    return '// Generated by tools/tablegen.py from %s. Do not edit.' % source_name


def data_lines(path, trailing_blanks_message):
    """The lines of a data file that are not comments, as (number, text)
    counting from 1, after the checks every form shares, and the number of
    lines of the file; raises TableError with a line number."""
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    kept = []
    for number, raw in enumerate(lines, start=1):
        if raw.endswith('\r') or '\t' in raw:
            raise TableError(number, 'tabs and carriage returns are not allowed')
        if raw.startswith('#'):
            continue
        if raw != raw.rstrip(' '):
            raise TableError(number, trailing_blanks_message)
        kept.append((number, raw))
    return kept, len(lines)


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


def cxx_string(value):
    out = ['"']
    for byte in value.encode('utf-8'):
        c = chr(byte)
        if c in '"\\':
            out.append('\\' + c)
        elif 0x20 <= byte < 0x7f:
            out.append(c)
        else:
            out.append('\\%03o' % byte)
    out.append('"')
    return ''.join(out)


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
           '#include "foundation/api.h"',
           '#include "foundation/descriptor_table.h"',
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
    return '\n'.join(out) + '\n'


# --- The schema form -------------------------------------------------------

SQL_NAME = re.compile(r'[A-Z][A-Z0-9_]*\Z')
FILE_NAME = re.compile(r'[A-Z0-9_]+(\.[A-Z0-9]+)?\Z')
NOTATION = re.compile(r'[a-z][a-z0-9_]*\Z')
COLUMN_TYPE = re.compile(r'([a-z][a-z0-9_]*)\(([0-9]+)\)\Z')
SQL_LITERAL = re.compile(r"(-?[0-9]+|'(?:[^']|'')*'|0x[0-9A-Fa-f]*)\Z")
INT16_MAX = 2**15 - 1
AUTOINC_CODE = 15
FLAG_UNIQUE, FLAG_NOT_NULL = 2, 4
LENGTH_RULES = {'size': 'Size', 'size-1': 'SizeLessOne', 'none': 'None'}
SCHEMA_SECTIONS = ('schema-types', 'field-kinds', 'tables', 'upgrade-steps', 'manual-queries',
                   'stored-procedures', 'wg-tables')
SECTION_ROW_KEYS = {'schema-types': 'type', 'field-kinds': 'kind', 'upgrade-steps': None,
                    'manual-queries': 'query', 'stored-procedures': 'procedure', 'wg-tables': 'wg-table'}


class SchemaColumn:
    def __init__(self, name, code, size, line):
        self.name, self.code, self.size, self.line = name, code, size, line
        self.flags = 0
        self.seed = self.increment = None
        self.offset = 0


class SchemaTable:
    def __init__(self, name, line):
        self.name, self.line = name, line
        self.file = None
        self.name_only = False
        self.owner = None            # the table whose definition arrays this one shares
        self.declared_columns = self.declared_indexes = None
        self.columns = []            # SchemaColumn
        self.indexes = []            # (unique, [column positions])

    def definition(self):
        return self.owner or self

    def column_index(self, name):
        for i, column in enumerate(self.definition().columns):
            if column.name == name:
                return i
        return -1


class Schema:
    def __init__(self):
        self.types = {}              # notation -> code
        self.kinds = []              # (code, size or None, kind, length rule)
        self.declared_tables = None
        self.tables_line = None
        self.tables = []
        self.by_name = {}
        self.steps = []              # (kind, table, column, default, last)
        self.queries = []
        self.procedures = []
        self.wg_tables = []          # (table, date column or '')

    def field_kind(self, code, size):
        for kind_code, kind_size, kind, _ in self.kinds:
            if kind_code == code and kind_size in (None, size):
                return kind
        return 0


def parse_small_int(token, line, low=-2**15):
    value = parse_int(token, line)
    if not low <= value <= INT16_MAX:
        raise TableError(line, '%s does not fit 16 bits' % token)
    return value


def check_sql_name(word, what, line, pattern=SQL_NAME):
    if not pattern.match(word):
        raise TableError(line, "%s '%s' is not an upper-case name" % (what, word))


def known_table(schema, name, line):
    check_sql_name(name, 'table name', line)
    if name not in schema.by_name:
        raise TableError(line, "unknown table '%s'" % name)
    return schema.by_name[name]


def known_column(table, name, line):
    if table.column_index(name) < 0:
        raise TableError(line, "table '%s' has no column '%s'" % (table.name, name))


def parse_type_row(schema, rest, line):
    parts = rest.split(' ')
    if len(parts) != 2 or not NOTATION.match(parts[0]):
        raise TableError(line, "expected 'type <notation> <code>'")
    code = parse_small_int(parts[1], line)
    if parts[0] in schema.types:
        raise TableError(line, "type '%s' given twice" % parts[0])
    if code in schema.types.values():
        raise TableError(line, 'type code %d given twice' % code)
    schema.types[parts[0]] = code


def parse_kind_row(schema, rest, line):
    parts = rest.split(' ')
    if len(parts) != 4:
        raise TableError(line, "expected 'kind <code> <size|any> <kind> <size|size-1|none>'")
    code = parse_small_int(parts[0], line)
    size = None if parts[1] == 'any' else parse_small_int(parts[1], line, low=1)
    kind = parse_int(parts[2], line)
    if parts[3] not in LENGTH_RULES:
        raise TableError(line, "unknown length rule '%s'" % parts[3])
    for known_code, known_size, _, _ in schema.kinds:
        if known_code == code and (known_size is None or size is None or known_size == size):
            raise TableError(line, 'kind of type %d size %s given twice' % (code, parts[1]))
    schema.kinds.append((code, size, kind, LENGTH_RULES[parts[3]]))


def parse_table_line(schema, rest, line):
    parts = rest.split(' ')
    name = parts[0]
    check_sql_name(name, 'table name', line)
    if name in schema.by_name:
        raise TableError(line, "table '%s' already defined on line %d" % (name, schema.by_name[name].line))
    table = SchemaTable(name, line)
    given = set()
    i = 1
    while i < len(parts):
        key = parts[i]
        if key == 'name-only':
            value = None
            i += 1
        elif key in ('file', 'columns', 'indexes', 'shares'):
            if i + 1 >= len(parts):
                raise TableError(line, "'%s' needs a value" % key)
            value = parts[i + 1]
            i += 2
        else:
            raise TableError(line, "unknown key '%s'" % key)
        if key in given:
            raise TableError(line, "'%s' given twice" % key)
        given.add(key)
        if key == 'name-only':
            table.name_only = True
        elif key == 'file':
            check_sql_name(value, 'file name', line, FILE_NAME)
            table.file = value
        elif key == 'columns':
            table.declared_columns = parse_int(value, line)
        elif key == 'indexes':
            table.declared_indexes = parse_int(value, line)
        else:
            owner = known_table(schema, value, line)
            if owner.owner is not None:
                raise TableError(line, "table '%s' shares the arrays of '%s' itself" % (value, owner.owner.name))
            table.owner = owner
    if table.file is None:
        raise TableError(line, "table '%s' needs a file" % name)
    if table.owner is None:
        if table.declared_columns is None or table.declared_indexes is None:
            raise TableError(line, "table '%s' needs 'columns' and 'indexes' or 'shares'" % name)
        if table.declared_columns < 1 or table.declared_indexes < 1:
            raise TableError(line, "table '%s' needs at least one column and one index" % name)
    elif table.declared_columns is not None or table.declared_indexes is not None:
        raise TableError(line, "table '%s' shares its definition and declares no counts" % name)
    schema.by_name[name] = table
    schema.tables.append(table)
    return table


def parse_column_row(schema, table, rest, line):
    if table.indexes:
        raise TableError(line, 'columns come before indexes')
    parts = rest.split(' ')
    if len(parts) < 2:
        raise TableError(line, "expected 'column <NAME> <notation>(<size>) ...'")
    name = parts[0]
    check_sql_name(name, 'column name', line)
    if table.column_index(name) >= 0:
        raise TableError(line, "column '%s' given twice" % name)
    m = COLUMN_TYPE.match(parts[1])
    if not m:
        raise TableError(line, "'%s' is not a type like int(4)" % parts[1])
    if m.group(1) not in schema.types:
        raise TableError(line, "unknown type '%s'" % m.group(1))
    code = schema.types[m.group(1)]
    size = parse_small_int(m.group(2), line, low=1)
    if schema.field_kind(code, size) == 0:
        raise TableError(line, "column '%s': %s has no field kind" % (name, parts[1]))
    column = SchemaColumn(name, code, size, line)
    i = 2
    seen = set()
    while i < len(parts):
        word = parts[i]
        if word == 'not' and i + 1 < len(parts) and parts[i + 1] == 'null':
            word, i = 'not null', i + 2
        elif word in ('seed', 'increment'):
            if i + 1 >= len(parts):
                raise TableError(line, "'%s' needs a value" % word)
            if code != AUTOINC_CODE:
                raise TableError(line, "'%s' is only for identity columns" % word)
            setattr(column, word, parse_int(parts[i + 1], line))
            i += 2
        elif word == 'unique':
            i += 1
        else:
            raise TableError(line, "unknown column attribute '%s'" % word)
        if word in seen:
            raise TableError(line, "'%s' given twice" % word)
        seen.add(word)
        column.flags |= {'unique': FLAG_UNIQUE, 'not null': FLAG_NOT_NULL}.get(word, 0)
    if code == AUTOINC_CODE:
        column.seed = 1 if column.seed is None else column.seed
        column.increment = 1 if column.increment is None else column.increment
    else:
        column.seed = column.increment = 0
    if table.columns:
        last = table.columns[-1]
        column.offset = last.offset + last.size
        if column.offset > INT16_MAX:
            raise TableError(line, "column '%s' lies beyond offset %d of the record" % (name, INT16_MAX))
    table.columns.append(column)


def parse_index_row(table, rest, line):
    unique = rest.startswith('unique ')
    if unique:
        rest = rest[len('unique '):]
    if not (rest.startswith('(') and rest.endswith(')')) or len(rest) < 3:
        raise TableError(line, "expected 'index [unique] (<COLUMN>, ...)'")
    positions = []
    for name in rest[1:-1].split(', '):
        position = table.column_index(name)
        if position < 0:
            raise TableError(line, "index names unknown column '%s'" % name)
        if position in positions:
            raise TableError(line, "index names '%s' twice" % name)
        positions.append(position)
    table.indexes.append((unique, positions))


def close_table(table):
    if len(table.columns) != table.declared_columns:
        raise TableError(table.line, "table '%s' declares %d columns but has %d" %
                         (table.name, table.declared_columns, len(table.columns)))
    if len(table.indexes) != table.declared_indexes:
        raise TableError(table.line, "table '%s' declares %d indexes but has %d" %
                         (table.name, table.declared_indexes, len(table.indexes)))


def parse_step_row(schema, word, rest, line):
    parts = rest.split(' ')
    if word == 'new-table':
        if len(parts) != 1:
            raise TableError(line, "expected 'new-table <TABLE>'")
        known_table(schema, parts[0], line)
        schema.steps.append((3, parts[0], '', '', 0))
        return
    if word != 'new-column':
        raise TableError(line, "unknown key '%s'" % word)
    if len(parts) not in (2, 3) or (len(parts) == 3 and parts[2] != 'last'):
        raise TableError(line, "expected 'new-column <TABLE>.<COLUMN> <default> [last]'")
    table_name, dot, column = parts[0].partition('.')
    if not dot:
        raise TableError(line, "'%s' is not <TABLE>.<COLUMN>" % parts[0])
    known_column(known_table(schema, table_name, line), column, line)
    if not SQL_LITERAL.match(parts[1]):
        raise TableError(line, "'%s' is not an SQL literal" % parts[1])
    schema.steps.append((2, table_name, column, parts[1], 1 if len(parts) == 3 else 0))


def parse_wg_row(schema, rest, line):
    parts = rest.split(' ')
    if len(parts) not in (1, 3) or (len(parts) == 3 and parts[1] != 'date'):
        raise TableError(line, "expected 'wg-table <TABLE> [date <COLUMN>]'")
    table = known_table(schema, parts[0], line)
    date = ''
    if len(parts) == 3:
        known_column(table, parts[2], line)
        date = parts[2]
    schema.wg_tables.append((parts[0], date))


def parse_section_row(schema, section, word, rest, line):
    if section == 'upgrade-steps':
        parse_step_row(schema, word, rest, line)
        return
    if word != SECTION_ROW_KEYS[section]:
        raise TableError(line, "unknown key '%s'" % word)
    if section == 'schema-types':
        parse_type_row(schema, rest, line)
    elif section == 'field-kinds':
        parse_kind_row(schema, rest, line)
    elif section == 'manual-queries':
        if not rest.strip():
            raise TableError(line, 'a query needs its statement')
        schema.queries.append(rest)
    elif section == 'stored-procedures':
        if not IDENT.match(rest):
            raise TableError(line, "procedure name '%s' is not an identifier" % rest)
        schema.procedures.append(rest)
    else:
        parse_wg_row(schema, rest, line)


def section_rows(schema, section):
    return {'schema-types': schema.types, 'field-kinds': schema.kinds, 'upgrade-steps': schema.steps,
            'manual-queries': schema.queries, 'stored-procedures': schema.procedures,
            'wg-tables': schema.wg_tables}[section]


def check_table_count(schema):
    if len(schema.tables) != schema.declared_tables:
        raise TableError(schema.tables_line, 'tables declares %d tables but has %d' %
                         (schema.declared_tables, len(schema.tables)))


def parse_schema_file(path):
    """Returns the schema of a data file; raises TableError with a line number."""
    schema = Schema()
    next_section = 0
    section = None          # the counted block being read
    section_line = declared = None
    in_tables = False
    table = None            # the table block being read
    lines, line_count = data_lines(path, 'trailing blanks')
    for number, raw in lines:
        if raw == '' and (section or table):
            raise TableError(number, 'blank line inside a block')
        if raw == '':
            continue
        word, _, rest = raw.partition(' ')
        if table is not None:
            if raw == 'end':
                close_table(table)
                table = None
            elif word == 'column':
                parse_column_row(schema, table, rest, number)
            elif word == 'index':
                parse_index_row(table, rest, number)
            else:
                raise TableError(number, "unknown key '%s'" % word)
            continue
        if section is not None:
            if raw == 'end':
                if len(section_rows(schema, section)) != declared:
                    raise TableError(section_line, '%s declares %d rows but has %d' %
                                     (section, declared, len(section_rows(schema, section))))
                section = None
            else:
                parse_section_row(schema, section, word, rest, number)
            continue
        if in_tables and word == 'table':
            t = parse_table_line(schema, rest, number)
            if t.owner is None:
                table = t
            continue
        if next_section >= len(SCHEMA_SECTIONS):
            raise TableError(number, "unknown key '%s'" % word)
        expected = SCHEMA_SECTIONS[next_section]
        if word != expected:
            raise TableError(number, "expected '%s', found '%s'" % (expected, word))
        if in_tables:
            check_table_count(schema)
            in_tables = False
        next_section += 1
        count = parse_int(rest, number)
        if count < 1:
            raise TableError(number, '%s needs at least one row' % word)
        if word == 'tables':
            schema.declared_tables, schema.tables_line, in_tables = count, number, True
        else:
            section, section_line, declared = word, number, count
    if table is not None:
        raise TableError(line_count, "table '%s' has no 'end'" % table.name)
    if section is not None:
        raise TableError(line_count, "%s has no 'end'" % section)
    if in_tables:
        check_table_count(schema)
    if next_section < len(SCHEMA_SECTIONS):
        raise TableError(line_count, "section '%s' missing" % SCHEMA_SECTIONS[next_section])
    return schema


def table_ident(table):
    return table.definition().name


def render_schema_header(schema, source_name):
    master = sum(1 for t in schema.tables if not t.name_only)
    out = [generated_banner(source_name),
           '#pragma once',
           '#include <span>',
           '',
           '#include "database/schema_records.h"',
           '#include "foundation/api.h"',
           '',
           'namespace korvane {',
           '',
           '/// Every table, %d, in catalogue order.' % len(schema.tables),
           'extern KORVANE_API const std::span<const TQelSQLTableDef> QelSQLTableDefs;',
           '/// The %d tables with a full entry, in catalogue order.' % master,
           'extern KORVANE_API const std::span<const TQelMasterTableDefRec> QelMasterTableDefs;',
           '/// The definitions of every table, %d, in catalogue order.' % len(schema.tables),
           'extern KORVANE_API const std::span<const TQelDBTableDefinition> QelTableDefinitions;',
           '/// %d upgrade steps, oldest first.' % len(schema.steps),
           'extern KORVANE_API const std::span<const TQelDBModificationDefinitionRec> QelDBModificationDefs;',
           '/// %d statements.' % len(schema.queries),
           'extern KORVANE_API const std::span<const TQelDBManualDBQueryDefRec> QelDBManualDBQueryDefs;',
           '/// %d procedure names.' % len(schema.procedures),
           'extern KORVANE_API const std::span<const TQelDBAdditionalStoredProcsDefRec> '
           'QelDBAdditionalStoredProcsDefs;',
           '/// %d tables, in the order of the workgroup-column lookup.' % len(schema.wg_tables),
           'extern KORVANE_API const std::span<const TTableHavingWGFieldsRec> TablesHavingWGFields;',
           '/// How a schema type code and size become a field kind, %d rows.' % len(schema.kinds),
           'extern KORVANE_API const std::span<const TSchemaTypeFieldKindRec> SchemaTypeFieldKinds;',
           '',
           '/// The definition of each table, as its table class passes it on.',
           'namespace schema {',
           '']
    for table in schema.tables:
        definition = table.definition()
        out.append('/// %s: %d columns, %d index%s%s.' %
                   (table.name, len(definition.columns), len(definition.indexes),
                    '' if len(definition.indexes) == 1 else 'es',
                    '' if table.owner is None else ', the arrays of ' + table.owner.name))
        out.append('KORVANE_API const TQelDBTableDefinition& %s();' % table.name)
    out += ['', '}  // namespace schema', '', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def render_schema_source(schema, source_name, header_include):
    out = [generated_banner(source_name),
           '#include "%s"' % header_include,
           '',
           '#include <iterator>',
           '',
           'namespace korvane {',
           '',
           'namespace {',
           '',
           'constexpr TSchemaTypeFieldKindRec kSchemaTypeFieldKinds[] = {']
    for code, size, kind, rule in schema.kinds:
        out.append('    {%d, %d, %d, TFieldLengthRule::%s},' % (code, -1 if size is None else size, kind, rule))
    out.append('};')
    for table in schema.tables:
        if table.owner is not None:
            continue
        out.append('')
        out.append('// Name, SchemaType, BtrieveOffset, Size, Reserved, Flags, IdentitySeed, IdentityIncrement')
        out.append('constexpr TQelDBFieldDefRec kFields_%s[] = {' % table.name)
        for c in table.columns:
            out.append('    {"%s", %d, %d, %d, 0, %d, %d, %d},' %
                       (c.name, c.code, c.offset, c.size, c.flags, c.seed, c.increment))
        out.append('};')
        out.append('// FieldIndex, Option, Segment, Unique, Name')
        out.append('constexpr TQelDBIndexSegmentDefRec kIndexes_%s[] = {' % table.name)
        for unique, positions in table.indexes:
            for segment, position in enumerate(positions):
                out.append('    {%d, 0, %d, %d, {}},  // %s' %
                           (position, segment, 1 if unique else 0, table.columns[position].name))
        out.append('};')
    out += ['', 'constexpr TQelDBTableDefinition kTableDefinitions[] = {']
    for table in schema.tables:
        out.append('    {"%s", "%s", kFields_%s, kIndexes_%s},' %
                   (table.name, table.file, table_ident(table), table_ident(table)))
    out += ['};', 'static_assert(std::size(kTableDefinitions) == %d);' % len(schema.tables), '',
            'constexpr TQelSQLTableDef kSQLTableDefs[] = {']
    for table in schema.tables:
        out.append('    {"%s", "%s"},' % (table.name, table.file))
    out += ['};', '', 'constexpr TQelMasterTableDefRec kMasterTableDefs[] = {']
    for table in schema.tables:
        if table.name_only:
            continue
        ident = table_ident(table)
        out.append('    {"%s", std::size(kFields_%s), kFields_%s, std::size(kIndexes_%s), kIndexes_%s},' %
                   (table.name, ident, ident, ident, ident))
    out += ['};', '', '// Kind, TableName, ColumnName, DefaultValue, LastOfGroup, Reserved',
            'constexpr TQelDBModificationDefinitionRec kModificationDefs[] = {']
    for kind, table, column, default, last in schema.steps:
        out.append('    {%d, "%s", %s, %s, %d, 0},' % (kind, table, cxx_string(column), cxx_string(default), last))
    out += ['};', '', 'constexpr TQelDBManualDBQueryDefRec kManualDBQueryDefs[] = {']
    for query in schema.queries:
        out.append('    {%s},' % cxx_string(query))
    out += ['};', '', 'constexpr TQelDBAdditionalStoredProcsDefRec kAdditionalStoredProcsDefs[] = {']
    for procedure in schema.procedures:
        out.append('    {"%s"},' % procedure)
    out += ['};', '', 'constexpr TTableHavingWGFieldsRec kTablesHavingWGFields[] = {']
    for table, date in schema.wg_tables:
        out.append('    {"%s", %d, "%s"},' % (table, 1 if date else 0, date))
    out += ['};', '', '}  // namespace', '']
    for name, array in (('QelSQLTableDefs', 'kSQLTableDefs'), ('QelMasterTableDefs', 'kMasterTableDefs'),
                        ('QelTableDefinitions', 'kTableDefinitions'),
                        ('QelDBModificationDefs', 'kModificationDefs'),
                        ('QelDBManualDBQueryDefs', 'kManualDBQueryDefs'),
                        ('QelDBAdditionalStoredProcsDefs', 'kAdditionalStoredProcsDefs'),
                        ('TablesHavingWGFields', 'kTablesHavingWGFields'),
                        ('SchemaTypeFieldKinds', 'kSchemaTypeFieldKinds')):
        out.append('constinit const std::span<const %s> %s{%s};' %
                   (SPAN_TYPES[name], name, array))
    out += ['', 'namespace schema {', '']
    for position, table in enumerate(schema.tables):
        out.append('const TQelDBTableDefinition& %s() { return kTableDefinitions[%d]; }' % (table.name, position))
    out += ['', '}  // namespace schema', '', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


SPAN_TYPES = {
    'QelSQLTableDefs': 'TQelSQLTableDef',
    'QelMasterTableDefs': 'TQelMasterTableDefRec',
    'QelTableDefinitions': 'TQelDBTableDefinition',
    'QelDBModificationDefs': 'TQelDBModificationDefinitionRec',
    'QelDBManualDBQueryDefs': 'TQelDBManualDBQueryDefRec',
    'QelDBAdditionalStoredProcsDefs': 'TQelDBAdditionalStoredProcsDefRec',
    'TablesHavingWGFields': 'TTableHavingWGFieldsRec',
    'SchemaTypeFieldKinds': 'TSchemaTypeFieldKindRec',
}


# --- The typed form --------------------------------------------------------

TYPED_BASES = {
    # base word: (table base class, table interface, row base class, row interface, inherited properties)
    'plain': ('TQelDBTable', 'IQelDBTable', 'TQelBaseEntry', 'IQelBaseEntry', []),
    'wg': ('TQelDBWGTable', 'IQelDBWGTable', 'TQelBaseWGEntry', 'IQelBaseWGEntry',
           ['WG%d' % n for n in range(1, 8)]),
    'prevwg': ('TQelDBPrevWGTable', 'IQelDBPrevWGTable', 'TQelBasePrevWGEntry', 'IQelBasePrevWGEntry',
               ['PrevWG%d' % n for n in range(1, 8)] + ['WG%d' % n for n in range(1, 8)]),
}
TYPED_BASE_ENUM = {'plain': 'Plain', 'wg': 'WG', 'prevwg': 'PrevWG'}

INTEGER_KINDS = {1, 2, 3, 4, 10, 11, 12, 13}
TEXT_KINDS = {30, 31, 32, 33, 57}


class ValueKind:
    def __init__(self, code, get_type, set_type, getter, setter, kinds):
        self.code, self.get_type, self.set_type = code, get_type, set_type
        self.getter, self.setter, self.kinds = getter, setter, kinds


VALUE_KINDS = {
    'integer': ValueKind('Integer', 'std::int32_t', 'std::int32_t', 'GetInteger', 'SetInteger', INTEGER_KINDS),
    'smallint': ValueKind('SmallInt', 'std::int32_t', 'std::int16_t', 'GetInteger', 'SetSmallInt', INTEGER_KINDS),
    'text': ValueKind('Text', 'std::string', 'std::string_view', 'GetText', 'SetText', TEXT_KINDS),
    'datetime': ValueKind('DateTime', 'TDateTime', 'TDateTime', 'GetDateTime', 'SetDateTime', {40, 41, 42, 43, 58}),
    'float': ValueKind('Float', 'float', 'float', 'GetFloat', 'SetFloat', {20, 21}),
    'boolean': ValueKind('Boolean', 'bool', 'bool', 'GetBoolean', 'SetBoolean', {50}),
    'binary': ValueKind('Binary', 'Variant', 'const Variant&', 'GetBinary', 'SetBinary', {51, 52}),
}
PROPERTY_OPTIONS = {'cut': 'text', 'null-empty': 'text', 'bytes': 'binary', 'size': 'binary', 'blob': 'binary',
                    'text-column': 'integer', 'read-only': None}
SIGNATURE = re.compile(r'(?P<ret>[A-Za-z_:<>&* ,0-9]+?) (?P<name>[A-Za-z_][A-Za-z0-9_]*)\((?P<params>[^;{}]*)\)\Z')
GUID_TEXT = re.compile(r'\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}\Z')
FIXED_DAY = re.compile(r'[0-9]{4}-[0-9]{2}-[0-9]{2}\Z')
FLOAT_TOKEN = re.compile(r'-?(0|[1-9][0-9]*)(\.[0-9]+)?\Z')
GUID_NAMESPACE = 'a7c1f0de-2b4e-4c8a-9d35-6e0f1b2c3d4e'
STANDARD_OPERATIONS = ('NewEntry', 'EntryFromResultSet')


class TypedProperty:
    def __init__(self, name, column, position, kind, line):
        self.name, self.column, self.position, self.kind, self.line = name, column, position, kind, line
        self.cut = 0
        self.null_empty = self.bytes = self.size = self.blob = self.text_column = self.read_only = False
        self.inherited = False


class TypedTable:
    def __init__(self, short, sql, base, line):
        self.short, self.sql, self.base, self.line = short, sql, base, line
        self.entry = None
        self.table_iid = self.entry_iid = None
        self.members = []       # TypedProperty, in interface order (inherited ones marked)
        self.defaults = []      # (TypedProperty, kind, value)
        self.lists = []         # (list short, item word, key property)
        self.operations = []    # ('NewEntry',) / ('EntryFromResultSet', bare) / ('hand', ret, name, params)
        self.schema = None      # the schema table
        self.parent = None      # the typed table a derived table subclasses
        self.row = 'own'        # 'own': declares its row class; 'shared': another table's; 'from': derived row
        self.row_parent = None  # the table whose row class a 'from' row derives from
        self.privates = []      # member declarations written by hand
        self.row_operations = []  # declarations of the row's operations written by hand

    @property
    def table_class(self):
        return 'TQel%sTable' % self.short

    @property
    def table_intf(self):
        return 'IQel%sTable' % self.short

    @property
    def entry_class(self):
        return 'TQel%sEntry' % self.entry

    @property
    def entry_intf(self):
        return 'IQel%sEntry' % self.entry

    def own_properties(self):
        return [p for p in self.members if not p.inherited]

    def row_properties(self):
        """The properties whose accessors this table's row class declares."""
        return self.own_properties() if self.row == 'own' and self.parent is None else []

    @property
    def declares_row(self):
        return self.row != 'shared' and self.parent is None

    @property
    def table_base_class(self):
        return self.parent.table_class if self.parent else TYPED_BASES[self.base][0]

    @property
    def table_base_intf(self):
        return self.parent.table_intf if self.parent else TYPED_BASES[self.base][1]

    @property
    def row_base_class(self):
        return self.row_parent.entry_class if self.row == 'from' else TYPED_BASES[self.base][2]

    @property
    def row_base_intf(self):
        return self.row_parent.entry_intf if self.row == 'from' else TYPED_BASES[self.base][3]

    def property(self, name):
        for p in self.members:
            if p.name == name:
                return p
        for name_ in TYPED_BASES[self.base][4]:
            if name_ == name:
                return TypedProperty(name, name.upper(), -1, VALUE_KINDS['integer'], 0)
        return None

    def has_operation(self, name):
        if self.parent is not None and self.parent.has_operation(name):
            return True
        return any(op[0] == name or (op[0] == 'hand' and op[2] == name) for op in self.operations)


def interface_guid(name):
    import uuid
    return '{%s}' % str(uuid.uuid5(uuid.UUID(GUID_NAMESPACE), 'korvane:' + name)).upper()


def lower_first(name):
    return name[0].lower() + name[1:]


def parse_property_row(schema, table, rest, line):
    if not table.declares_row:
        raise TableError(line, "table '%s' takes its row class from another table and declares no properties" %
                         table.short)
    parts = rest.split(' ')
    if len(parts) < 3:
        raise TableError(line, "expected 'property <Name> <COLUMN> <type> [options]'")
    name, column, type_word = parts[0], parts[1], parts[2]
    check_identifier(name, 'property name', line)
    check_sql_name(column, 'column name', line)
    if type_word not in VALUE_KINDS:
        raise TableError(line, "unknown value type '%s'" % type_word)
    if table.property(name) is not None:
        raise TableError(line, "property '%s' given twice" % name)
    if name.upper() != column:
        raise TableError(line, "property '%s' does not name column '%s' in mixed case" % (name, column))
    if any(p.column == column for p in table.members):
        raise TableError(line, "column '%s' has a property already" % column)
    position = table.schema.column_index(column)
    if position < 0:
        raise TableError(line, "table '%s' has no column '%s'" % (table.sql, column))
    schema_column = table.schema.definition().columns[position]
    if schema_column.code == AUTOINC_CODE:
        raise TableError(line, "column '%s' is the auto-increment key and has no property" % column)
    prop = TypedProperty(name, column, position, VALUE_KINDS[type_word], line)
    i = 3
    while i < len(parts):
        option = parts[i]
        if option not in PROPERTY_OPTIONS:
            raise TableError(line, "unknown property option '%s'" % option)
        wanted = PROPERTY_OPTIONS[option]
        if wanted is not None and wanted != type_word:
            raise TableError(line, "option '%s' is only for %s properties" % (option, wanted))
        if option == 'cut':
            if i + 1 >= len(parts):
                raise TableError(line, "'cut' needs a number of characters")
            prop.cut = parse_int(parts[i + 1], line)
            if prop.cut < 1:
                raise TableError(line, "'cut' needs a number of characters above 0")
            i += 2
            continue
        setattr(prop, option.replace('-', '_'), True)
        i += 1
    if prop.blob and (prop.bytes or prop.size):
        raise TableError(line, "option 'blob' gives the byte accessors; 'bytes' and 'size' go without it")
    kind = schema.field_kind(schema_column.code, schema_column.size)
    allowed = prop.kind.kinds | (TEXT_KINDS if prop.text_column else set())
    if kind not in allowed:
        notation = [n for n, c in schema.types.items() if c == schema_column.code]
        raise TableError(line, "property '%s': type %s does not fit column '%s' (%s(%d))" %
                         (name, type_word, column, notation[0] if notation else schema_column.code,
                          schema_column.size))
    table.members.append(prop)


def parse_inherited_row(table, rest, line):
    if not table.declares_row:
        raise TableError(line, "table '%s' takes its row class from another table and declares no properties" %
                         table.short)
    names = rest.split(' ')
    inherited = TYPED_BASES[table.base][4]
    for name in names:
        if name not in inherited:
            raise TableError(line, "'%s' is not a property of the %s row base" % (name, table.base))
        prop = TypedProperty(name, name.upper(), table.schema.column_index(name.upper()), VALUE_KINDS['integer'], line)
        prop.inherited = True
        table.members.append(prop)


def parse_default_row(table, rest, line):
    name, _, value = rest.partition(' ')
    if table.defaults and table.defaults[-1][1] == 'finish':
        raise TableError(line, "'default *' is the last default")
    if name == '*':
        if not value.startswith('hand '):
            raise TableError(line, "expected 'default * hand <Method>'")
        check_identifier(value[len('hand '):], 'method name', line)
        table.defaults.append((None, 'finish', value[len('hand '):]))
        return
    prop = table.property(name)
    if prop is None:
        raise TableError(line, "default names unknown property '%s'" % name)
    if prop.read_only:
        raise TableError(line, "property '%s' is read-only and takes no default" % name)
    kind = prop.kind.code
    if value.startswith('hand '):
        method = value[len('hand '):]
        check_identifier(method, 'method name', line)
        table.defaults.append((prop, 'hand', method))
        return
    if kind in ('Integer', 'SmallInt'):
        number = parse_int(value, line)
        if kind == 'SmallInt' and not -2**15 <= number <= INT16_MAX:
            raise TableError(line, '%s does not fit 16 bits' % value)
        table.defaults.append((prop, 'literal', str(number)))
    elif kind == 'Float':
        if not FLOAT_TOKEN.match(value):
            raise TableError(line, "'%s' is not a number" % value)
        table.defaults.append((prop, 'literal', value + ('f' if '.' in value else '.0f')))
    elif kind == 'DateTime':
        if value == 'now':
            table.defaults.append((prop, 'literal', 'Now()'))
        elif value == '0':
            table.defaults.append((prop, 'literal', 'TDateTime{0}'))
        elif FIXED_DAY.match(value):
            year, month, day = (int(x) for x in value.split('-'))
            if not 1 <= month <= 12 or not 1 <= day <= 31:
                raise TableError(line, "'%s' is not a day" % value)
            table.defaults.append((prop, 'literal', 'EncodeDate(%d, %d, %d)' % (year, month, day)))
        else:
            raise TableError(line, "a date-time default is 'now', '0', a day yyyy-mm-dd or 'hand <method>'")
    elif kind == 'Boolean':
        if value not in ('true', 'false'):
            raise TableError(line, "a boolean default is 'true' or 'false'")
        table.defaults.append((prop, 'literal', value))
    elif kind == 'Text':
        tokens = split_values(value, line) if value.startswith('"') else [('int', None)]
        if len(tokens) != 1 or tokens[0][0] != 'str':
            raise TableError(line, 'a text default is one "quoted text"')
        table.defaults.append((prop, 'literal', cxx_string(tokens[0][1])))
    else:
        m = re.match(r'zero-bytes ([0-9]+)\Z', value)
        if not m or not prop.bytes:
            raise TableError(line, "a binary default is 'zero-bytes <N>' on a property with 'bytes'")
        count = parse_int(m.group(1), line)
        if count < 1:
            raise TableError(line, "'zero-bytes' needs a count above 0")
        table.defaults.append((prop, 'zero-bytes', count))


def parse_list_row(table, rest, line):
    parts = rest.split(' ')
    if len(parts) != 3:
        raise TableError(line, "expected 'list <Name> <Item> <KeyProperty>'")
    for word in parts[:2]:
        check_identifier(word, 'list name', line)
    key = table.property(parts[2])
    if key is None:
        raise TableError(line, "list key names unknown property '%s'" % parts[2])
    table.lists.append((parts[0], parts[1], key))


def parse_operation_row(table, rest, line):
    if rest in STANDARD_OPERATIONS or rest == 'EntryFromResultSet bare':
        name = rest.split(' ')[0]
        if table.has_operation(name):
            raise TableError(line, "operation '%s' given twice" % name)
        table.operations.append((name, rest.endswith(' bare')))
        return
    m = SIGNATURE.match(rest)
    if not m:
        raise TableError(line, "'%s' is neither a standard operation nor a signature '<result> <Name>(<arguments>)'" %
                         rest)
    name = m.group('name')
    if name in STANDARD_OPERATIONS:
        raise TableError(line, "'%s' is a standard operation and takes no signature" % name)
    if table.has_operation(name):
        raise TableError(line, "operation '%s' given twice" % name)
    table.operations.append(('hand', m.group('ret').strip(), name, m.group('params')))


TYPED_PHASES = ('header', 'members', 'defaults', 'lists', 'operations', 'private')
TYPED_PHASE_OF = {'table-iid': 'header', 'entry-iid': 'header', 'property': 'members', 'inherited': 'members',
                  'default': 'defaults', 'list': 'lists', 'operation': 'operations', 'row-operation': 'operations',
                  'private': 'private'}
PRIVATE_DECLARATION = re.compile(r'[A-Za-z_][A-Za-z0-9_:<>&*, ()]*[A-Za-z0-9_)]( override)?\Z')


def parse_table_header(schema, rest, line, seen):
    parts = rest.split(' ')
    derived = len(parts) == 4 and parts[2] == 'derived'
    if len(parts) != 3 and not derived:
        raise TableError(line, "expected 'table <Name> <SQLTABLE> <plain|wg|prevwg>' or "
                               "'table <Name> <SQLTABLE> derived <Table>'")
    short, sql, base = parts[:3]
    check_identifier(short, 'table name', line)
    if short in seen:
        raise TableError(line, "table '%s' already declared on line %d" % (short, seen[short].line))
    parent = None
    if derived:
        parent = seen.get(parts[3])
        if parent is None:
            raise TableError(line, "unknown table '%s' to derive from (declare it first)" % parts[3])
        base = parent.base
    elif base not in TYPED_BASES:
        raise TableError(line, "unknown table base '%s'" % base)
    table = TypedTable(short, sql, base, line)
    table.schema = known_table(schema, sql, line)
    if parent is not None:
        if table.schema.definition().columns is not parent.schema.definition().columns and \
                [c.name for c in table.schema.definition().columns] != \
                [c.name for c in parent.schema.definition().columns]:
            raise TableError(line, "table '%s' has other columns than '%s' of %s" % (sql, parent.sql, parent.short))
        table.parent = parent
        table.entry = parent.entry
        table.members = parent.members
        table.row = 'shared'
    for column in [name.upper() for name in TYPED_BASES[base][4]]:
        if table.schema.column_index(column) < 0:
            raise TableError(line, "table '%s' has no column '%s' for its %s base" % (sql, column, base))
    return table


def parse_entry_row(table, rest, line, seen):
    """entry <Short> | entry <Short> from <Row>: the row class, possibly another table's."""
    parts = rest.split(' ')
    if len(parts) not in (1, 3) or (len(parts) == 3 and parts[1] != 'from'):
        raise TableError(line, "expected 'entry <Name>' or 'entry <Name> from <Row>'")
    check_identifier(parts[0], 'entry name', line)
    owners = [t for t in seen.values() if t.declares_row]
    table.entry = parts[0]
    owner = next((t for t in owners if t.entry == parts[0]), None)
    if len(parts) == 3:
        if owner is not None:
            raise TableError(line, "row '%s' already declared by table '%s'" % (parts[0], owner.short))
        row_parent = next((t for t in owners if t.entry == parts[2]), None)
        if row_parent is None:
            raise TableError(line, "unknown row '%s' to derive from (declare it first)" % parts[2])
        table.row, table.row_parent, table.members = 'from', row_parent, row_parent.members
    elif owner is not None:
        table.row, table.members = 'shared', owner.members
    if table.row != 'own':
        source = table.row_parent if table.row == 'from' else owner
        if source.base != table.base:
            raise TableError(line, "row '%s' has the %s base, table '%s' the %s base" %
                             (source.entry, source.base, table.short, table.base))
        for prop in table.own_properties():
            if table.schema.column_index(prop.column) != prop.position:
                raise TableError(line, "table '%s' has column '%s' elsewhere than '%s'" %
                                 (table.sql, prop.column, source.sql))


def check_typed_table(table):
    if table.parent is not None:
        for op in table.operations:
            if op[0] != 'hand':
                raise TableError(table.line, "table '%s' inherits %s from %s" % (table.short, op[0], table.parent.short))
    if not table.has_operation('NewEntry'):
        raise TableError(table.line, "table '%s' has no operation NewEntry" % table.short)
    for prop, how, value in table.defaults:
        if how == 'hand' and table.has_operation(value):
            raise TableError(prop.line, "default method '%s' is an operation of the table" % value)


def parse_typed_file(schema, path, seen):
    """The table declarations of one file; raises TableError with a line number."""
    tables = []
    table = None
    phase = None
    lines, line_count = data_lines(path, 'trailing blanks')
    for number, raw in lines:
        if raw == '':
            if table is not None:
                raise TableError(number, "blank line inside table '%s'" % table.short)
            continue
        word, _, rest = raw.partition(' ')
        if table is None:
            if word != 'table':
                raise TableError(number, "expected 'table', found '%s'" % word)
            table = parse_table_header(schema, rest, number, seen)
            phase = 'header' if table.parent is not None else 'entry'
            continue
        if phase == 'entry':
            if word != 'entry':
                raise TableError(number, "expected 'entry', found '%s'" % word)
            parse_entry_row(table, rest, number, seen)
            phase = 'header'
            continue
        if raw == 'end':
            check_typed_table(table)
            tables.append(table)
            seen[table.short] = table
            table = None
            continue
        if word not in TYPED_PHASE_OF:
            raise TableError(number, "unknown key '%s'" % word)
        wanted = TYPED_PHASE_OF[word]
        if TYPED_PHASES.index(wanted) < TYPED_PHASES.index(phase):
            raise TableError(number, "'%s' cannot follow the %s" % (word, phase))
        phase = wanted
        if word in ('table-iid', 'entry-iid'):
            if not GUID_TEXT.match(rest):
                raise TableError(number, "'%s' is not an identifier like {0EC90CAA-4AF3-4C66-ABF8-7A486D4EE14D}" % rest)
            setattr(table, word.replace('-', '_'), rest)
        elif word == 'property':
            parse_property_row(schema, table, rest, number)
        elif word == 'inherited':
            parse_inherited_row(table, rest, number)
        elif word == 'default':
            parse_default_row(table, rest, number)
        elif word == 'list':
            parse_list_row(table, rest, number)
        elif word == 'row-operation':
            m = SIGNATURE.match(rest)
            if not m:
                raise TableError(number, "'%s' is not a signature '<result> <Name>(<arguments>)'" % rest)
            if not table.declares_row:
                raise TableError(number, "table '%s' takes its row class from another table" % table.short)
            table.row_operations.append('%s %s(%s)' % (m.group('ret').strip(), m.group('name'), m.group('params')))
        elif word == 'private':
            if not PRIVATE_DECLARATION.match(rest):
                raise TableError(number, "'%s' is not a C++ member declaration" % rest)
            table.privates.append(rest)
        else:
            parse_operation_row(table, rest, number)
    if table is not None:
        raise TableError(line_count, "table '%s' has no 'end'" % table.short)
    if not tables:
        raise TableError(line_count, 'no tables')
    return tables


def entry_from_result_set_signature(table, cls=None):
    prefix = cls + '::' if cls else ''
    return ('bool %sEntryFromResultSet(std::int32_t index, const std::shared_ptr<IQelDBResultSet>& resultSet, '
            'std::shared_ptr<%s>& entry)' % (prefix, table.entry_intf))


def property_accessors(prop):
    """(declaration without 'virtual', name) of each accessor of a property, in interface order."""
    kind = prop.kind
    out = [('%s Get%s()' % (kind.get_type, prop.name), 'get')]
    if not prop.read_only:
        out.append(('void Set%s(%s value)' % (prop.name, kind.set_type), 'set'))
    if prop.blob:
        out.append(('bool Read%s(std::span<std::uint8_t> buffer)' % prop.name, 'getbytes'))
        if not prop.read_only:
            out.append(('void Write%s(std::span<const std::uint8_t> bytes)' % prop.name, 'setbytes'))
        out.append(('std::int32_t Get%sSize()' % prop.name, 'size'))
    if prop.bytes:
        out.append(('bool Get%sBytes(std::span<std::uint8_t> buffer)' % prop.name, 'getbytes'))
        if not prop.read_only:
            out.append(('void Set%sBytes(std::span<const std::uint8_t> bytes)' % prop.name, 'setbytes'))
    if prop.size:
        out.append(('std::int32_t Get%sSize()' % prop.name, 'size'))
    return out


def list_operations(table, item, key):
    return ['std::int32_t IndexOf%s(%s %s)' % (key.name, key.kind.get_type, lower_first(key.name)),
            'void Find%s(%s %s, std::shared_ptr<%s>& entry)' % (item, key.kind.get_type, lower_first(key.name),
                                                                 table.entry_intf),
            'void Get%s(std::int32_t index, std::shared_ptr<%s>& entry)' % (item, table.entry_intf)]


def table_operation_declarations(table):
    out = []
    for op in table.operations:
        if op[0] == 'NewEntry':
            out.append('std::shared_ptr<%s> NewEntry()' % table.entry_intf)
        elif op[0] == 'EntryFromResultSet':
            out.append(entry_from_result_set_signature(table))
        else:
            out.append('%s %s(%s)' % (op[1], op[2], op[3]))
    return out


def iid_of(table, which):
    given = table.table_iid if which == 'table' else table.entry_iid
    return given or interface_guid(table.table_intf if which == 'table' else table.entry_intf)


def render_typed_interfaces(tables, source_name):
    bases = {t.base for t in tables}
    out = [generated_banner(source_name),
           '#pragma once',
           '// The interfaces of the typed tables and rows; their classes are in the header',
           '// of the same name without _intf.',
           '#include <cstdint>',
           '#include <memory>',
           '#include <span>',
           '#include <string>',
           '#include <string_view>',
           '',
           '#include "database/base_entry_intf.h"']
    if bases - {'plain'}:
        out.append('#include "database/base_entry_wg_intf.h"')
    out += ['#include "database/base_list_intf.h"', '#include "database/base_table_intf.h"']
    if bases - {'plain'}:
        out.append('#include "database/base_table_wg_intf.h"')
    out += ['#include "foundation/api.h"', '#include "foundation/guid.h"', '#include "foundation/variant.h"', '',
            'namespace korvane {', '']
    for table in tables:
        if table.declares_row:
            out += ['/// A row of %s.' % table.sql,
                    'class KORVANE_API %s : public virtual %s {' % (table.entry_intf, table.row_base_intf),
                    ' public:',
                    '  static constexpr Guid IID = Guid::Parse("%s");' % iid_of(table, 'entry'),
                    '  ~%s() override;' % table.entry_intf]
            for prop in table.row_properties():
                for declaration, _ in property_accessors(prop):
                    out.append('  virtual %s = 0;' % declaration)
            out += ['  virtual %s = 0;' % d for d in table.row_operations]
            out += ['};', '']
        for name, item, key in table.lists:
            out += ['/// A list of %s rows.' % table.sql,
                    'class KORVANE_API IQel%s : public virtual IQelBaseList {' % name,
                    ' public:',
                    '  static constexpr Guid IID = Guid::Parse("%s");' % interface_guid('IQel' + name),
                    '  ~IQel%s() override;' % name]
            out += ['  virtual %s = 0;' % d for d in list_operations(table, item, key)]
            out += ['};', '']
        out += ['/// The table %s.' % table.sql,
                'class KORVANE_API %s : public virtual %s {' % (table.table_intf, table.table_base_intf),
                ' public:',
                '  static constexpr Guid IID = Guid::Parse("%s");' % iid_of(table, 'table'),
                '  ~%s() override;' % table.table_intf]
        out += ['  virtual %s = 0;' % d for d in table_operation_declarations(table)]
        out += ['};', '']
    out.append('}  // namespace korvane')
    return '\n'.join(out) + '\n'


def render_typed_classes(tables, source_name, interface_include):
    bases = {t.base for t in tables}
    out = [generated_banner(source_name),
           '#pragma once',
           '// The typed table and row classes. Accessors and the standard operations are',
           '// generated; the other operations of a table are written by hand.',
           '#include <cstdint>',
           '#include <memory>',
           '',
           '#include "database/base_entry.h"']
    if bases - {'plain'}:
        out.append('#include "database/base_entry_wg.h"')
    if any(t.lists for t in tables):
        out.append('#include "database/base_list.h"')
    out.append('#include "database/base_table.h"')
    if bases - {'plain'}:
        out.append('#include "database/base_table_wg.h"')
    out += ['#include "%s"' % interface_include, '#include "foundation/api.h"', '', 'namespace korvane {', '']
    for table in tables:
        table_base = table.table_base_class
        if table.declares_row:
            out += ['class KORVANE_API %s : public %s, public virtual %s {' %
                    (table.entry_class, table.row_base_class, table.entry_intf),
                    ' public:',
                    '  %s();' % table.entry_class,
                    '  ~%s() override;' % table.entry_class]
            for prop in table.row_properties():
                for declaration, _ in property_accessors(prop):
                    out.append('  %s override;' % declaration)
            out += ['  %s override;' % d for d in table.row_operations]
            out += ['};', '']
        for name, item, key in table.lists:
            out += ['class KORVANE_API TQel%s : public TQelBaseList, public virtual IQel%s {' % (name, name),
                    ' public:',
                    '  TQel%s();' % name,
                    '  ~TQel%s() override;' % name]
            out += ['  %s override;' % d for d in list_operations(table, item, key)]
            out += ['};', '']
        out += ['class KORVANE_API %s : public %s, public virtual %s {' % (table.table_class, table_base, table.table_intf),
                ' public:',
                '  /// Column positions of the table\'s schema row.',
                '  struct Col {']
        for position, column in enumerate(table.schema.definition().columns):
            out.append('    static constexpr std::int32_t %s = %d;' % (column.name, position))
        out.append('  };')
        out.append('')
        if table.base == 'plain':
            out.append('  %s();' % table.table_class)
        else:
            out.append('  /// extraWGLevels: the workgroup levels in use beyond the first three (0 to 4).')
            out.append('  explicit %s(std::int32_t extraWGLevels);' % table.table_class)
        out.append('  ~%s() override;' % table.table_class)
        out += ['  %s override;' % d for d in table_operation_declarations(table)]
        if table.parent is None:
            out += ['', ' protected:', '  /// For a table class derived from this one, over another table of the same columns.']
            if table.base == 'plain':
                out.append('  explicit %s(const TQelDBTableDefinition& definition);' % table.table_class)
            else:
                out.append('  %s(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels);' %
                           table.table_class)
        hand_defaults = [(p, v) for p, how, v in table.defaults if how == 'hand']
        finish = [v for p, how, v in table.defaults if how == 'finish']
        if hand_defaults or finish or table.privates:
            out += ['', ' private:']
            for prop, method in hand_defaults:
                out.append('  /// The default of %s (written by hand).' % prop.name)
                value_type = 'std::int16_t' if prop.kind.code == 'SmallInt' else prop.kind.get_type
                out.append('  %s %s();' % (value_type, method))
            for method in finish:
                out.append('  /// The rest of NewEntry\'s defaults (written by hand).')
                out.append('  void %s(%s& entry);' % (method, table.entry_intf))
            out += ['  %s;' % d for d in table.privates]
        out += ['};', '']
    out.append('}  // namespace korvane')
    return '\n'.join(out) + '\n'


def accessor_body(table, prop, role):
    column = '%sColumn(%d)' % (table.short, prop.position)
    kind = prop.kind
    if role == 'get':
        extra = ', true' if prop.null_empty else ''
        return 'return typed::%s(*this, %s%s);' % (kind.getter, column, extra)
    if role == 'set':
        extra = ', %d' % prop.cut if prop.cut else ''
        return 'typed::%s(*this, %s, value%s);' % (kind.setter, column, extra)
    if role == 'getbytes':
        return 'return typed::GetBytes(*this, %s, buffer);' % column
    if role == 'setbytes':
        return 'typed::SetBytes(*this, %s, bytes);' % column
    return 'return typed::GetSize(*this, %s);' % column


def qualified(declaration, cls):
    m = re.match(r'(.*?)\b([A-Za-z_][A-Za-z0-9_]*)\(', declaration)
    return declaration[:m.start(2)] + cls + '::' + declaration[m.start(2):]


def default_statement(prop, how, value):
    if how == 'finish':
        return '  %s(*entry);' % value
    if how == 'hand':
        return '  entry->Set%s(%s());' % (prop.name, value)
    if how == 'zero-bytes':
        return '  entry->Set%sBytes(std::array<std::uint8_t, %d>{});' % (prop.name, value)
    return '  entry->Set%s(%s);' % (prop.name, value)


def render_typed_source(tables, source_name, header_include, interface_include):
    out = [generated_banner(source_name),
           '#include "%s"' % header_include,
           '',
           '#include <array>',
           '#include <string_view>',
           '',
           '#include "database/result_set_intf.h"',
           '#include "database/schema_data.h"',
           '#include "database/tables/typed_ops.h"',
           '#include "database/tables/typed_values.h"',
           '#include "foundation/datetime.h"',
           '',
           'namespace korvane {',
           '',
           'namespace {',
           '']
    for table in tables:
        if table.row_properties():
            out.append('std::string_view %sColumn(std::size_t position) { return schema::%s().FieldDefs[position].Name; }' %
                       (table.short, table.sql))
    out += ['', '}  // namespace', '']
    for table in tables:
        out.append('// ---- %s ----' % table.sql)
        out.append('')
        if table.declares_row:
            out.append('%s::~%s() = default;' % (table.entry_intf, table.entry_intf))
        out.append('%s::~%s() = default;' % (table.table_intf, table.table_intf))
        for name, _, _ in table.lists:
            out.append('IQel%s::~IQel%s() = default;' % (name, name))
        out.append('')
        if table.declares_row:
            out.append('%s::%s() = default;' % (table.entry_class, table.entry_class))
            out.append('%s::~%s() = default;' % (table.entry_class, table.entry_class))
            out.append('')
        for prop in table.row_properties():
            for declaration, role in property_accessors(prop):
                out.append('%s { %s }' % (qualified(declaration, table.entry_class), accessor_body(table, prop, role)))
        out.append('')
        for name, item, key in table.lists:
            cls = 'TQel%s' % name
            index_of, find, get = list_operations(table, item, key)
            key_arg = lower_first(key.name)
            out += ['%s::%s() = default;' % (cls, cls),
                    '%s::~%s() = default;' % (cls, cls),
                    '%s {' % qualified(index_of, cls),
                    '  return typed::IndexOfKey<%s, %s>(*this, &%s::Get%s, %s);' %
                    (table.entry_intf, key.kind.get_type, table.entry_intf, key.name, key_arg),
                    '}',
                    '%s { typed::ItemAt(*this, IndexOf%s(%s), entry); }' % (qualified(find, cls), key.name, key_arg),
                    '%s { typed::ItemAt(*this, index, entry); }' % qualified(get, cls),
                    '']
        table_base = table.table_base_class
        factory = '[] { return std::make_shared<%s>(); }' % table.entry_class
        if table.parent is not None:
            if table.base == 'plain':
                out.append('%s::%s() : %s(schema::%s()) {}' % (table.table_class, table.table_class, table_base, table.sql))
            else:
                out.append('%s::%s(std::int32_t extraWGLevels)' % (table.table_class, table.table_class))
                out.append('    : %s(schema::%s(), extraWGLevels) {}' % (table_base, table.sql))
        elif table.base == 'plain':
            out.append('%s::%s() : %s(schema::%s()) {}' % (table.table_class, table.table_class, table.table_class,
                                                          table.sql))
            out.append('%s::%s(const TQelDBTableDefinition& definition) : %s(definition, %s) {}' %
                       (table.table_class, table.table_class, table_base, factory))
        else:
            out.append('%s::%s(std::int32_t extraWGLevels) : %s(schema::%s(), extraWGLevels) {}' %
                       (table.table_class, table.table_class, table.table_class, table.sql))
            out.append('%s::%s(const TQelDBTableDefinition& definition, std::int32_t extraWGLevels)' %
                       (table.table_class, table.table_class))
            out.append('    : %s(definition, extraWGLevels, %s) {}' % (table_base, factory))
        out.append('%s::~%s() = default;' % (table.table_class, table.table_class))
        out.append('')
        for op in table.operations:
            if op[0] == 'NewEntry':
                out.append('std::shared_ptr<%s> %s::NewEntry() {' % (table.entry_intf, table.table_class))
                out.append('  auto entry = std::make_shared<%s>();' % table.entry_class)
                out.append('  entry->SetTable(shared_from_this());')
                out += [default_statement(p, how, v) for p, how, v in table.defaults]
                out += ['  return entry;', '}', '']
            elif op[0] == 'EntryFromResultSet':
                out.append('%s {' % entry_from_result_set_signature(table, table.table_class))
                out.append('  entry.reset();')
                out.append('  if (!resultSet || index < 0 || index >= resultSet->RecordCount()) return false;')
                if op[1]:
                    out.append('  auto row = std::make_shared<%s>();' % table.entry_class)
                    out.append('  row->SetTable(shared_from_this());')
                else:
                    out.append('  auto row = NewEntry();')
                out += ['  row->SetRecord(resultSet->GetRecord(index));', '  entry = std::move(row);',
                        '  return true;', '}', '']
    out.append('}  // namespace korvane')
    return '\n'.join(out) + '\n'


def accessor_name(table):
    return 'Get%sTable' % table.short


def accessor_member(table):
    return lower_first(table.short) + 'Table_'


def render_complete_interface(tables, source_name):
    out = [generated_banner(source_name),
           '#pragma once',
           '// The comprehensive database object: one accessor per typed table.',
           '#include <cstdint>',
           '#include <memory>',
           '',
           '#include "database/tables/qel_complete_core.h"',
           '#include "foundation/api.h"',
           '',
           'namespace korvane {',
           '']
    out += ['class %s;' % t.table_intf for t in tables]
    out += ['',
            '/// Each accessor makes its table on the first request, gives it the',
            '/// object\'s connection and keeps it: later requests get the same object.',
            '/// A workgroup-aware table takes the level count of its first request.',
            'class KORVANE_API IQelComplete : public virtual IQelCompleteCore {',
            ' public:',
            '  static constexpr Guid IID = kIQelCompleteIID;',
            '  ~IQelComplete() override;']
    for table in tables:
        args = '' if table.base == 'plain' else 'std::int32_t extraWGLevels'
        out.append('  virtual std::shared_ptr<%s> %s(%s) = 0;' % (table.table_intf, accessor_name(table), args))
    out += ['};', '', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def render_complete_classes(tables, source_name):
    out = [generated_banner(source_name),
           '#pragma once',
           '#include <cstdint>',
           '#include <memory>',
           '',
           '#include "database/tables/complete_intf.h"',
           '#include "database/tables/qel_complete_core.h"',
           '#include "foundation/api.h"',
           '',
           'namespace korvane {',
           '',
           'class KORVANE_API TQelComplete : public TQelCompleteCore, public virtual IQelComplete {',
           ' public:',
           '  TQelComplete();',
           '  ~TQelComplete() override;',
           '']
    for table in tables:
        args = '' if table.base == 'plain' else 'std::int32_t extraWGLevels'
        out.append('  std::shared_ptr<%s> %s(%s) override;' % (table.table_intf, accessor_name(table), args))
    out += ['', ' private:']
    for table in tables:
        out.append('  std::shared_ptr<%s> %s;' % (table.table_intf, accessor_member(table)))
    out += ['};', '', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def render_complete_source(files, schema, source_name):
    tables = [t for _, _, ts in files for t in ts]
    by_sql = {t.sql: t for t in tables}
    out = [generated_banner(source_name),
           '#include "database/tables/complete.h"',
           '',
           '#include <iterator>',
           '',
           '#include "database/tables/qel_complete.h"',
           '#include "database/tables/typed_declarations.h"']
    out += ['#include "database/tables/%s.h"' % stem for stem, _, _ in files]
    out += ['', 'namespace korvane {', '', 'IQelComplete::~IQelComplete() = default;', '',
            'TQelComplete::TQelComplete() = default;', 'TQelComplete::~TQelComplete() = default;', '']
    for table in tables:
        name = accessor_name(table)
        member = accessor_member(table)
        if table.base == 'plain':
            out.append('std::shared_ptr<%s> TQelComplete::%s() {' % (table.table_intf, name))
            out.append('  if (!%s) %s = Bound(std::make_shared<%s>());' % (member, member, table.table_class))
        else:
            out.append('std::shared_ptr<%s> TQelComplete::%s(std::int32_t extraWGLevels) {' % (table.table_intf, name))
            out.append('  if (!%s) %s = Bound(std::make_shared<%s>(extraWGLevels));' %
                       (member, member, table.table_class))
        out += ['  return %s;' % member, '}', '']
    out += ['namespace {', '', 'constexpr TQelTableAccessor kTableAccessors[] = {']
    for table in schema.tables:
        typed_table = by_sql.get(table.name)
        if typed_table is None:
            out.append('    {"%s", nullptr},' % table.name)
        else:
            args = '' if typed_table.base == 'plain' else 'kAllExtraWGLevels'
            out.append('    {"%s", [](IQelComplete& c) -> std::shared_ptr<IQelDBTable> { return c.%s(%s); }},' %
                       (table.name, accessor_name(typed_table), args))
    out += ['};', 'static_assert(std::size(kTableAccessors) == %d);' % len(schema.tables), '',
            '// TableClass, SQLTable, EntryClass, Base',
            'constexpr TTypedTableDecl kTypedTableDecls[] = {']
    for table in tables:
        out.append('    {"%s", "%s", "%s", TTypedBase::%s},' %
                   (table.table_class, table.sql, table.entry_class, TYPED_BASE_ENUM[table.base]))
    out += ['};', '', '// TableClass, Property, Column, Position, Type, OnTextColumn',
            'constexpr TTypedPropertyDecl kTypedPropertyDecls[] = {']
    for table in tables:
        for prop in table.own_properties():
            out.append('    {"%s", "%s", "%s", %d, typed::ValueType::%s, %s},' %
                       (table.table_class, prop.name, prop.column, table.schema.column_index(prop.column),
                        prop.kind.code,
                        'true' if prop.text_column else 'false'))
    out += ['};', '', '}  // namespace', '',
            'constinit const std::span<const TQelTableAccessor> QelTableAccessors{kTableAccessors};',
            'constinit const std::span<const TTypedTableDecl> TypedTableDecls{kTypedTableDecls};',
            'constinit const std::span<const TTypedPropertyDecl> TypedPropertyDecls{kTypedPropertyDecls};', '',
            '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def typed_outputs(files, schema, out_dir):
    """Every file the typed form writes, (path, text); files are (stem, name, tables)."""
    outputs = []
    for stem, name, tables in files:
        interface_include = 'database/tables/%s_intf.h' % stem
        outputs.append((os.path.join(out_dir, stem + '_intf.h'), render_typed_interfaces(tables, name)))
        outputs.append((os.path.join(out_dir, stem + '.h'), render_typed_classes(tables, name, interface_include)))
        outputs.append((os.path.join(out_dir, stem + '_gen.cpp'),
                        render_typed_source(tables, name, 'database/tables/%s.h' % stem, interface_include)))
    every = ', '.join(name for _, name, _ in files)
    all_tables = [t for _, _, ts in files for t in ts]
    outputs.append((os.path.join(out_dir, 'complete_intf.h'), render_complete_interface(all_tables, every)))
    outputs.append((os.path.join(out_dir, 'complete.h'), render_complete_classes(all_tables, every)))
    outputs.append((os.path.join(out_dir, 'complete_gen.cpp'), render_complete_source(files, schema, every)))
    return outputs


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)
    os.replace(tmp, path)


def run_typed(args):
    """The typed form: every declaration file against the schema."""
    root = args.root or os.getcwd()
    schema_name = os.path.relpath(args.schema, root)
    try:
        schema = parse_schema_file(args.schema)
    except TableError as e:
        sys.stderr.write('%s:%d: %s\n' % (schema_name, e.line, e))
        return 1
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write('%s: %s\n' % (schema_name, e))
        return 1
    files = []
    seen = {}
    stems = set()
    for path in sorted(args.input):
        name = os.path.relpath(path, root)
        stem = os.path.splitext(os.path.basename(path))[0]
        try:
            if not IDENT.match(stem) or stem in ('complete', 'complete_intf') or stem in stems:
                raise TableError(1, "'%s' cannot name a declaration file" % stem)
            stems.add(stem)
            files.append((stem, name, parse_typed_file(schema, path, seen)))
        except TableError as e:
            sys.stderr.write('%s:%d: %s\n' % (name, e.line, e))
            return 1
        except (OSError, UnicodeDecodeError) as e:
            sys.stderr.write('%s: %s\n' % (name, e))
            return 1
    sql_seen = {}
    for _, name, tables in files:
        for table in tables:
            if table.sql in sql_seen:
                sys.stderr.write("%s:%d: table '%s' already has a class, %s\n" %
                                 (name, table.line, table.sql, sql_seen[table.sql]))
                return 1
            sql_seen[table.sql] = table.table_class
    for path, text in typed_outputs(files, schema, args.out_dir):
        write_if_changed(path, text)
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--form', choices=('descriptors', 'schema', 'typed'), default='descriptors',
                        help='the form of the data file')
    parser.add_argument('--input', action='append', required=True,
                        help='the data file (the typed form takes every declaration file)')
    parser.add_argument('--name', help='the data file as named in the output (default: as given)')
    parser.add_argument('--header', help='the header to write')
    parser.add_argument('--source', help='the C++ source to write')
    parser.add_argument('--include', help='how the source includes the header')
    parser.add_argument('--schema', help='typed form: the schema the declarations are checked against')
    parser.add_argument('--out-dir', help='typed form: the directory of the generated files')
    parser.add_argument('--root', help='typed form: the directory file names in the output are relative to')
    args = parser.parse_args(argv)
    if args.form == 'typed':
        if not args.schema or not args.out_dir:
            parser.error('the typed form needs --schema and --out-dir')
        return run_typed(args)
    if len(args.input) != 1 or not (args.header and args.source and args.include):
        parser.error('this form needs one --input, --header, --source and --include')
    args.input = args.input[0]
    name = args.name or args.input
    try:
        if args.form == 'schema':
            schema = parse_schema_file(args.input)
        else:
            tables = parse_file(args.input)
    except TableError as e:
        sys.stderr.write('%s:%d: %s\n' % (name, e.line, e))
        return 1
    except (OSError, UnicodeDecodeError) as e:
        sys.stderr.write('%s: %s\n' % (name, e))
        return 1
    if args.form == 'schema':
        header = render_schema_header(schema, name)
        source = render_schema_source(schema, name, args.include)
    else:
        header = render_header(tables, name)
        source = render_source(tables, name, args.include)
    write_if_changed(args.header, header)
    write_if_changed(args.source, source)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
