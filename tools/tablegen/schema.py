"""The schema form: the database schema as data becomes the table, column,
index, upgrade and catalogue arrays of the database library.

The schema form (--form schema) holds the database schema, its sections in
this order, each once:

    schema-types <N>                         notation of the schema type codes
    type <notation> <code>
    end
    field-kinds <N>                          schema type code and size -> field kind
    kind <code> <size|any> <kind> <size|size-1|none> [<value type>]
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
    private-tables <N>                       optional: tables outside the catalogue
    table <NAME> file <FILE> columns <C> indexes <I>    (I may be 0)
    ...
    end

A kind row gives the column's Length rule and, for a kind that a typed row
property can hold, its value type (integer, float, text, datetime, boolean,
binary): the one place the typed form learns which property fits a column.
Columns come before indexes; C counts columns, I counts indexes (not
segments). Identity columns (the notation of code 15) start at seed 1 with
increment 1 unless given; a column's Btrieve offset is the sum of the sizes
before it. Every column's type and size must have a field kind; every name a
step, an index or a wg-table gives must exist, and a shared owner must come
earlier with columns of its own. A name-only table is left out of the table
catalogue; so are the private tables (their owner alone uses them), which get
their definition, offsets included, and no catalogue entry. Blank lines are allowed between blocks.
"""

import re

from .reader import (IDENT, TableError, cxx_string, data_lines, generated_banner, parse_int, reading,
                     write_if_changed)

SQL_NAME = re.compile(r'[A-Z][A-Z0-9_]*\Z')
FILE_NAME = re.compile(r'[A-Z0-9_]+(\.[A-Z0-9]+)?\Z')
NOTATION = re.compile(r'[a-z][a-z0-9_]*\Z')
COLUMN_TYPE = re.compile(r'([a-z][a-z0-9_]*)\(([0-9]+)\)\Z')
SQL_LITERAL = re.compile(r"(-?[0-9]+|'(?:[^']|'')*'|0x[0-9A-Fa-f]*)\Z")
INT16_MAX = 2**15 - 1
AUTOINC_CODE = 15
FLAG_UNIQUE, FLAG_NOT_NULL = 2, 4
LENGTH_RULES = {'size': 'Size', 'size-1': 'SizeLessOne', 'none': 'None'}
VALUE_TYPES = ('integer', 'float', 'text', 'datetime', 'boolean', 'binary')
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
        self.kinds = []              # (code, size or None, kind, length rule, value type or None)
        self.declared_tables = None
        self.tables_line = None
        self.tables = []
        self.by_name = {}
        self.steps = []              # (kind, table, column, default, last)
        self.queries = []
        self.procedures = []
        self.wg_tables = []          # (table, date column or '')
        self.private_tables = []     # SchemaTable, outside the catalogue

    def kind_row(self, code, size):
        for row in self.kinds:
            if row[0] == code and row[1] in (None, size):
                return row
        return None

    def field_kind(self, code, size):
        row = self.kind_row(code, size)
        return row[2] if row else 0

    def value_type(self, code, size):
        """The value type a typed property of this column holds, or None."""
        row = self.kind_row(code, size)
        return row[4] if row else None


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
    if len(parts) not in (4, 5):
        raise TableError(line, "expected 'kind <code> <size|any> <kind> <size|size-1|none> [<value type>]'")
    code = parse_small_int(parts[0], line)
    size = None if parts[1] == 'any' else parse_small_int(parts[1], line, low=1)
    kind = parse_int(parts[2], line)
    if parts[3] not in LENGTH_RULES:
        raise TableError(line, "unknown length rule '%s'" % parts[3])
    value_type = parts[4] if len(parts) == 5 else None
    if value_type is not None and value_type not in VALUE_TYPES:
        raise TableError(line, "unknown value type '%s'" % value_type)
    for known_code, known_size, *_ in schema.kinds:
        if known_code == code and (known_size is None or size is None or known_size == size):
            raise TableError(line, 'kind of type %d size %s given twice' % (code, parts[1]))
    schema.kinds.append((code, size, kind, LENGTH_RULES[parts[3]], value_type))


def parse_table_line(schema, rest, line, private=False):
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
    if private and (table.owner is not None or table.name_only):
        raise TableError(line, "private table '%s' cannot share or be name-only" % name)
    if table.owner is None:
        if table.declared_columns is None or table.declared_indexes is None:
            raise TableError(line, "table '%s' needs 'columns' and 'indexes' or 'shares'" % name)
        if table.declared_columns < 1 or table.declared_indexes < (0 if private else 1):
            raise TableError(line, "table '%s' needs at least one column and one index" % name)
    elif table.declared_columns is not None or table.declared_indexes is not None:
        raise TableError(line, "table '%s' shares its definition and declares no counts" % name)
    schema.by_name[name] = table
    (schema.private_tables if private else schema.tables).append(table)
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
    private = None          # (declared count, line) while the private tables are read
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
        if private is not None:
            if word == 'table':
                table = parse_table_line(schema, rest, number, private=True)
            elif raw == 'end':
                if len(schema.private_tables) != private[0]:
                    raise TableError(private[1], 'private-tables declares %d tables but has %d' %
                                     (private[0], len(schema.private_tables)))
                private = None
            else:
                raise TableError(number, "expected 'table' or 'end', found '%s'" % word)
            continue
        if next_section == len(SCHEMA_SECTIONS) and word == 'private-tables' and not schema.private_tables:
            count = parse_int(rest, number)
            if count < 1:
                raise TableError(number, 'private-tables needs at least one table')
            private = (count, number)
            next_section += 1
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
    if private is not None:
        raise TableError(line_count, "private-tables has no 'end'")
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
           '#include "foundation/core/api.h"',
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
    for table in schema.private_tables:
        out.append('/// %s: %d columns, outside the catalogue.' % (table.name, len(table.columns)))
        out.append('KORVANE_API const TQelDBTableDefinition& %s();' % table.name)
    out += ['', '}  // namespace schema', '', '}  // namespace korvane']
    return '\n'.join(out) + '\n'


def render_field_rows(table):
    out = ['// Name, SchemaType, BtrieveOffset, Size, Reserved, Flags, IdentitySeed, IdentityIncrement',
           'constexpr TQelDBFieldDefRec kFields_%s[] = {' % table.name]
    for c in table.columns:
        out.append('    {"%s", %d, %d, %d, 0, %d, %d, %d},' %
                   (c.name, c.code, c.offset, c.size, c.flags, c.seed, c.increment))
    out.append('};')
    return out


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
    for code, size, kind, rule, _ in schema.kinds:
        out.append('    {%d, %d, %d, TFieldLengthRule::%s},' % (code, -1 if size is None else size, kind, rule))
    out.append('};')
    for table in schema.tables:
        if table.owner is not None:
            continue
        out.append('')
        out += render_field_rows(table)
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
    out.append('};')
    for table in schema.private_tables:
        out.append('')
        out += render_field_rows(table)
        indexes = '{}'
        if table.indexes:
            out.append('constexpr TQelDBIndexSegmentDefRec kIndexes_%s[] = {' % table.name)
            for unique, positions in table.indexes:
                for segment, position in enumerate(positions):
                    out.append('    {%d, 0, %d, %d, {}},  // %s' %
                               (position, segment, 1 if unique else 0, table.columns[position].name))
            out.append('};')
            indexes = 'kIndexes_%s' % table.name
        out.append('constexpr TQelDBTableDefinition kPrivate_%s{"%s", "%s", kFields_%s, %s};' %
                   (table.name, table.name, table.file, table.name, indexes))
    out += ['', '}  // namespace', '']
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
    for table in schema.private_tables:
        out.append('const TQelDBTableDefinition& %s() { return kPrivate_%s; }' % (table.name, table.name))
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



def run(args):
    name = args.name or args.input
    with reading(name):
        schema = parse_schema_file(args.input)
    write_if_changed(args.header, render_schema_header(schema, name))
    write_if_changed(args.source, render_schema_source(schema, name, args.include))
