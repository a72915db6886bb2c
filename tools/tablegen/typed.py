"""The typed form: declarations of table and row classes, checked against the
schema, become their interfaces, classes and the comprehensive object.

The typed form (--form typed --schema <schema.tbl> --input <file> ...
--out-dir <dir>) holds declarations of typed table and row classes, checked
against the schema; one file per group of tables:

    table <Short> <SQLTABLE> <plain|wg|prevwg|wg-without-columns>
                                                 TQel<Short>Table over the schema table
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
    list-operation <result> <Name>(<arguments>)  an operation of the list above written by hand
    operation NewEntry                           the table's operations, in
    operation EntryFromResultSet [bare]          interface order: the standard ones,
    operation <result> <Name>(<arguments>)       or one written by hand
    row-operation <result> <Name>(<arguments>)   an operation of the row written by hand
    row-private <C++ declaration>                a member of the row class written by hand
    uses <Class>                                 a class of korvane the declarations name,
                                                 declared ahead in the interfaces
    private <C++ declaration>                    a member of the class written by hand
    on-create <Operation>                        an operation without arguments that the
                                                 comprehensive object runs on the table
                                                 right after it makes it (a derived table
                                                 may name one of its parent's)
    end

Types: integer, smallint, text, datetime, float, boolean, binary. Options:
cut <N> and null-empty (text), bytes and size (binary), blob (binary: the
accessors Read<Name>, Write<Name> and Get<Name>Size), multivalue (binary:
Get<Name>MultiValue and Set<Name>MultiValue, the column as a property bag),
text-column (an
integer kept in a text column), read-only, named-apart (a property whose name
is not its column's, so that its accessors do not take a base row's names).
A property is named after its column in mixed case; the column must exist with a type that fits. Defaults:
a number, "text", true or false, now, 0 or a fixed day yyyy-mm-dd at midnight
(date-times), zero-bytes <N> (bytes or blob), or hand <Method> (a private method written by
hand); 'default * hand <Method>' (last) has NewEntry hand the new row to a
private method for what remains. The bases wg and prevwg
need the columns WG1 to WG7 (and PREVWG1 to PREVWG7) and give their
accessors; wg-without-columns is the table base of wg (made with the level
count) over a table that has no workgroup columns, with the plain row. Directives keep the order above. For each file <stem> it writes
<stem>_intf.h, <stem>.h and <stem>_gen.cpp; for all files together the
comprehensive object (complete_intf.h, complete.h, complete_gen.cpp) and the
declarations as data.
"""

import os
import re

from .reader import (IDENT, TableError, check_identifier, cxx_string, data_lines, generated_banner, parse_int,
                     reading, split_values, write_if_changed)
from .schema import AUTOINC_CODE, INT16_MAX, check_sql_name, known_table, parse_schema_file

TYPED_BASES = {
    # base word: (table base class, table interface, row base class, row interface, inherited properties)
    'plain': ('TQelDBTable', 'IQelDBTable', 'TQelBaseEntry', 'IQelBaseEntry', []),
    'wg': ('TQelDBWGTable', 'IQelDBWGTable', 'TQelBaseWGEntry', 'IQelBaseWGEntry',
           ['WG%d' % n for n in range(1, 8)]),
    'prevwg': ('TQelDBPrevWGTable', 'IQelDBPrevWGTable', 'TQelBasePrevWGEntry', 'IQelBasePrevWGEntry',
               ['PrevWG%d' % n for n in range(1, 8)] + ['WG%d' % n for n in range(1, 8)]),
    'wg-without-columns': ('TQelDBWGTable', 'IQelDBWGTable', 'TQelBaseEntry', 'IQelBaseEntry', []),
}
TYPED_BASE_ENUM = {'plain': 'Plain', 'wg': 'WG', 'prevwg': 'PrevWG', 'wg-without-columns': 'WGWithoutColumns'}

class ValueKind:
    """A property's type word: its C++ types and engine calls, and the value type
    of the schema's field kinds whose columns it fits."""

    def __init__(self, code, get_type, set_type, getter, setter, fits):
        self.code, self.get_type, self.set_type = code, get_type, set_type
        self.getter, self.setter, self.fits = getter, setter, fits


VALUE_KINDS = {
    'integer': ValueKind('Integer', 'std::int32_t', 'std::int32_t', 'GetInteger', 'SetInteger', 'integer'),
    'smallint': ValueKind('SmallInt', 'std::int32_t', 'std::int16_t', 'GetInteger', 'SetSmallInt', 'integer'),
    'text': ValueKind('Text', 'std::string', 'std::string_view', 'GetText', 'SetText', 'text'),
    'datetime': ValueKind('DateTime', 'TDateTime', 'TDateTime', 'GetDateTime', 'SetDateTime', 'datetime'),
    'float': ValueKind('Float', 'float', 'float', 'GetFloat', 'SetFloat', 'float'),
    'boolean': ValueKind('Boolean', 'bool', 'bool', 'GetBoolean', 'SetBoolean', 'boolean'),
    'binary': ValueKind('Binary', 'Variant', 'const Variant&', 'GetBinary', 'SetBinary', 'binary'),
}
PROPERTY_OPTIONS = {'cut': 'text', 'null-empty': 'text', 'bytes': 'binary', 'size': 'binary', 'blob': 'binary',
                    'multivalue': 'binary', 'text-column': 'integer', 'read-only': None, 'named-apart': None}
SIGNATURE = re.compile(r'(?P<ret>[A-Za-z_:<>&* ,0-9]+?) (?P<name>[A-Za-z_][A-Za-z0-9_]*)\((?P<params>[^;{}]*)\)\Z')
GUID_TEXT = re.compile(r'\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}\Z')
FIXED_DAY = re.compile(r'[0-9]{4}-[0-9]{2}-[0-9]{2}\Z')
PRIVATE_DECLARATION = re.compile(r'[A-Za-z_][A-Za-z0-9_:<>&*, ()]*[A-Za-z0-9_)]( override| = [A-Za-z0-9_:{}-]+)?\Z')
FLOAT_TOKEN = re.compile(r'-?(0|[1-9][0-9]*)(\.[0-9]+)?\Z')
GUID_NAMESPACE = 'a7c1f0de-2b4e-4c8a-9d35-6e0f1b2c3d4e'
STANDARD_OPERATIONS = ('NewEntry', 'EntryFromResultSet')


class TypedProperty:
    def __init__(self, name, column, position, kind, line):
        self.name, self.column, self.position, self.kind, self.line = name, column, position, kind, line
        self.cut = 0
        self.null_empty = self.bytes = self.size = self.blob = self.text_column = self.read_only = False
        self.multivalue = False
        self.named_apart = False
        self.inherited = False


class TypedTable:
    def __init__(self, short, sql, base, line):
        self.short, self.sql, self.base, self.line = short, sql, base, line
        self.entry = None
        self.table_iid = self.entry_iid = None
        self.members = []       # TypedProperty, in interface order (inherited ones marked)
        self.defaults = []      # (TypedProperty, kind, value)
        self.lists = []         # (list short, item word, key property, hand-written operations)
        self.operations = []    # ('NewEntry',) / ('EntryFromResultSet', bare) / ('hand', ret, name, params)
        self.schema = None      # the schema table
        self.parent = None      # the typed table a derived table subclasses
        self.row = 'own'        # 'own': declares its row class; 'shared': another table's; 'from': derived row
        self.row_parent = None  # the table whose row class a 'from' row derives from
        self.borrowed = []      # a 'from' row's properties that its parent row declares
        self.privates = []      # member declarations written by hand
        self.row_privates = []  # members of the row class written by hand
        self.uses = []          # classes the declarations name, declared ahead
        self.row_operations = []  # declarations of the row's operations written by hand
        self.on_create = None   # the operation the comprehensive object runs on a new table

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
        if self.row == 'from':
            return [p for p in self.own_properties() if p not in self.borrowed]
        return self.own_properties() if self.row == 'own' and self.parent is None else []

    def overrides(self, accessor):
        """True when the row declares the accessor again by hand (a row-operation)."""
        return any(re.search(r' %s\(' % accessor, ' ' + d) for d in self.row_operations)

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
    if name.upper() != column and not prop.named_apart:
        raise TableError(line, "property '%s' does not name column '%s' in mixed case" % (name, column))
    if prop.blob and (prop.bytes or prop.size):
        raise TableError(line, "option 'blob' gives the byte accessors; 'bytes' and 'size' go without it")
    # An integer kept in a text column (text-column) fits a text column too.
    allowed = {prop.kind.fits} | ({'text'} if prop.text_column else set())
    if schema.value_type(schema_column.code, schema_column.size) not in allowed:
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
        if not m or not (prop.bytes or prop.blob):
            raise TableError(line, "a binary default is 'zero-bytes <N>' on a property with 'bytes' or 'blob'")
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
    table.lists.append((parts[0], parts[1], key, []))


def parse_list_operation_row(table, rest, line):
    if not table.lists:
        raise TableError(line, "'list-operation' needs a 'list' before it")
    m = SIGNATURE.match(rest)
    if not m:
        raise TableError(line, "'%s' is not a signature '<result> <Name>(<arguments>)'" % rest)
    name, item, key, operations = table.lists[-1]
    declaration = '%s %s(%s)' % (m.group('ret').strip(), m.group('name'), m.group('params'))
    if any(re.search(r' %s\(' % m.group('name'), ' ' + d) for d in list_operations(table, item, key) + operations):
        raise TableError(line, "list '%s' has an operation '%s' already" % (name, m.group('name')))
    operations.append(declaration)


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
                  'default': 'defaults', 'list': 'lists', 'list-operation': 'lists', 'operation': 'operations',
                  'row-operation': 'operations', 'row-private': 'operations', 'uses': 'header', 'private': 'private',
                  'on-create': 'private'}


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
        table.row, table.row_parent = 'from', row_parent
        table.borrowed = list(row_parent.members)
        table.members = list(row_parent.members)
    elif owner is not None:
        table.row, table.members = 'shared', owner.members
    if table.row != 'own':
        source = table.row_parent if table.row == 'from' else owner
        if source.base != table.base:
            raise TableError(line, "row '%s' has the %s base, table '%s' the %s base" %
                             (source.entry, source.base, table.short, table.base))
    if table.row == 'shared':
        for prop in table.own_properties():
            if table.schema.column_index(prop.column) != prop.position:
                raise TableError(line, "table '%s' has column '%s' elsewhere than '%s'" %
                                 (table.sql, prop.column, source.sql))


def check_typed_table(table):
    # A derived row reads its parent's columns by name: each must be there,
    # unless the row answers that property by hand.
    for prop in table.borrowed:
        if prop.inherited or table.schema.column_index(prop.column) >= 0:
            continue
        if not all(table.overrides(name) for name, _ in
                   [(d.split('(')[0].split(' ')[-1], r) for d, r in property_accessors(prop)]):
            raise TableError(table.line, "table '%s' has no column '%s' for the property %s of row '%s'; "
                                         "declare its accessors again by hand" %
                             (table.sql, prop.column, prop.name, table.row_parent.entry))
    if table.parent is not None:
        for op in table.operations:
            if op[0] != 'hand':
                raise TableError(table.line, "table '%s' inherits %s from %s" % (table.short, op[0], table.parent.short))
    if not table.has_operation('NewEntry'):
        raise TableError(table.line, "table '%s' has no operation NewEntry" % table.short)
    if table.on_create is not None:
        line, name = table.on_create
        inherited = table.parent.operations if table.parent is not None else []
        if not any(op[0] == 'hand' and op[2] == name and op[3].strip() == ''
                   for op in table.operations + inherited):
            raise TableError(line, "on-create names '%s', no operation of table '%s' without arguments" %
                             (name, table.short))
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
        elif word == 'list-operation':
            parse_list_operation_row(table, rest, number)
        elif word == 'on-create':
            check_identifier(rest, 'operation name', number)
            if table.on_create is not None:
                raise TableError(number, "'on-create' given twice")
            table.on_create = (number, rest)
        elif word == 'row-operation':
            m = SIGNATURE.match(rest)
            if not m:
                raise TableError(number, "'%s' is not a signature '<result> <Name>(<arguments>)'" % rest)
            if not table.declares_row:
                raise TableError(number, "table '%s' takes its row class from another table" % table.short)
            table.row_operations.append('%s %s(%s)' % (m.group('ret').strip(), m.group('name'), m.group('params')))
        elif word == 'uses':
            check_identifier(rest, 'used class', number)
            table.uses.append(rest)
        elif word == 'row-private':
            if not PRIVATE_DECLARATION.match(rest):
                raise TableError(number, "'%s' is not a C++ member declaration" % rest)
            if not table.declares_row:
                raise TableError(number, "table '%s' takes its row class from another table" % table.short)
            table.row_privates.append(rest)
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
    if prop.multivalue:
        out.append(('std::shared_ptr<IDataRegistryMultiValue> Get%sMultiValue()' % prop.name, 'getbag'))
        if not prop.read_only:
            out.append(('void Set%sMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag)' % prop.name,
                        'setbag'))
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
           '#include <string_view>']
    # Operations that answer lists of texts bring their container along.
    if any('std::vector<' in op[1] + op[3] for t in tables for op in t.operations if op[0] == 'hand'):
        out.append('#include <vector>')
    out += ['', '#include "database/base_entry_intf.h"']
    if bases - {'plain'}:
        out.append('#include "database/base_entry_wg_intf.h"')
    out += ['#include "database/base_list_intf.h"', '#include "database/base_table_intf.h"']
    if bases - {'plain'}:
        out.append('#include "database/base_table_wg_intf.h"')
    out += ['#include "foundation/core/api.h"', '#include "foundation/core/guid.h"', '#include "foundation/core/variant.h"']
    signatures = [d for t in tables for d in t.row_operations + table_operation_declarations(t)]
    if not bases - {'plain'} and any('TWorkgroupLevels' in d for d in signatures):
        out.append('#include "foundation/workgroups/workgroup.h"')
    out += ['', 'namespace korvane {', '']
    forward = {name for table in tables for name in table.uses}
    if any(p.multivalue for t in tables for p in t.row_properties()):
        forward.add('IDataRegistryMultiValue')
    if forward:
        out += ['class %s;' % name for name in sorted(forward)] + ['']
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
        for name, item, key, operations in table.lists:
            out += ['/// A list of %s rows.' % table.sql,
                    'class KORVANE_API IQel%s : public virtual IQelBaseList {' % name,
                    ' public:',
                    '  static constexpr Guid IID = Guid::Parse("%s");' % interface_guid('IQel' + name),
                    '  ~IQel%s() override;' % name]
            out += ['  virtual %s = 0;' % d for d in list_operations(table, item, key) + operations]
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
    out += ['#include "%s"' % interface_include, '#include "foundation/core/api.h"', '', 'namespace korvane {', '']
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
            if table.row_privates:
                out += ['', ' private:'] + ['  %s;' % d for d in table.row_privates]
            out += ['};', '']
        for name, item, key, operations in table.lists:
            out += ['class KORVANE_API TQel%s : public TQelBaseList, public virtual IQel%s {' % (name, name),
                    ' public:',
                    '  TQel%s();' % name,
                    '  ~TQel%s() override;' % name]
            out += ['  %s override;' % d for d in list_operations(table, item, key) + operations]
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
    if role == 'getbag':
        return 'return typed::GetMultiValue(*this, %s);' % column
    if role == 'setbag':
        return 'typed::SetMultiValue(*this, %s, bag);' % column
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
        writer = 'Write%s' if prop.blob else 'Set%sBytes'
        return '  entry->%s(std::array<std::uint8_t, %d>{});' % (writer % prop.name, value)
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
           '#include "foundation/time/datetime.h"',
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
        for name, _, _, _ in table.lists:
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
        for name, item, key, _ in table.lists:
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
           '#include "foundation/core/api.h"',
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
           '#include "foundation/core/api.h"',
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
            made = 'Bound(std::make_shared<%s>())' % table.table_class
        else:
            out.append('std::shared_ptr<%s> TQelComplete::%s(std::int32_t extraWGLevels) {' % (table.table_intf, name))
            made = 'Bound(std::make_shared<%s>(extraWGLevels))' % table.table_class
        if table.on_create is None:
            out.append('  if (!%s) %s = %s;' % (member, member, made))
        else:
            out += ['  if (!%s) {' % member, '    %s = %s;' % (member, made),
                    '    %s->%s();' % (member, table.on_create[1]), '  }']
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
    out += ['};', '', '// TableClass, Property, Column, Position, Type, OnTextColumn, NamedApart',
            'constexpr TTypedPropertyDecl kTypedPropertyDecls[] = {']
    for table in tables:
        for prop in table.own_properties():
            if table.schema.column_index(prop.column) < 0:
                continue  # a derived row answers it by hand
            out.append('    {"%s", "%s", "%s", %d, typed::ValueType::%s, %s%s},' %
                       (table.table_class, prop.name, prop.column, table.schema.column_index(prop.column),
                        prop.kind.code,
                        'true' if prop.text_column else 'false', ', true' if prop.named_apart else ''))
    out += ['};', '', '}  // namespace', '',
            'constinit const std::span<const TQelTableAccessor> QelTableAccessors{kTableAccessors};',
            'constinit const std::span<const TTypedTableDecl> TypedTableDecls{kTypedTableDecls};',
            'constinit const std::span<const TTypedPropertyDecl> TypedPropertyDecls{kTypedPropertyDecls};', '',
            '}  // namespace korvane']
    return '\n'.join(out) + '\n'


WG_LEVELS = {'wg': 'WG', 'prevwg': 'PrevWG'}


def level_properties(base):
    """The level accessors a row base adds of its own: WG1..WG7 or PrevWG1..PrevWG7."""
    return [name for name in TYPED_BASES[base][4] if name.startswith(WG_LEVELS[base])]


def render_level_fragments(source_name):
    """The workgroup level accessors of the row bases, as fragments the bases'
    hand-written classes include: (file name, text)."""
    banner = generated_banner(source_name)
    out = []
    for base in WG_LEVELS:
        names = level_properties(base)
        interface = [banner]
        classes = [banner]
        for name in names:
            interface += ['virtual std::int32_t Get%s() = 0;' % name, 'virtual void Set%s(std::int32_t value) = 0;' % name]
            classes += ['std::int32_t Get%s() override;' % name, 'void Set%s(std::int32_t value) override;' % name]
        out.append(('%s_levels_intf.inc' % base, '\n'.join(interface) + '\n'))
        out.append(('%s_levels.inc' % base, '\n'.join(classes) + '\n'))
    # Member pointers of each base's accessors, level 1 first, for the record
    # operations (so that a row class that overrides one is heard).
    tables = [banner]
    for intf, levels in (('IQelBaseWGEntry', ['wg']), ('IQelBasePrevWGEntry', ['wg', 'prevwg'])):
        for base in levels:
            names = level_properties(base)
            prefix = 'k%s%s' % ('' if intf == 'IQelBaseWGEntry' else 'Prev', 'Current' if base == 'wg' else 'Previous')
            tables.append('constexpr LevelGetters<%s> %sGetters = {%s};' %
                          (intf, prefix, ', '.join('&%s::Get%s' % (intf, n) for n in names)))
            tables.append('constexpr LevelSetters<%s> %sSetters = {%s};' %
                          (intf, prefix, ', '.join('&%s::Set%s' % (intf, n) for n in names)))
    out.append(('wg_levels_tables.inc', '\n'.join(tables) + '\n'))
    source = [banner, '#include "database/base_entry_wg.h"', '', '#include "database/tables/typed_values.h"', '',
              'namespace korvane {', '']
    for cls, bases in (('TQelBaseWGEntry', ['wg']), ('TQelBasePrevWGEntry', ['prevwg', 'wg'])):
        for base in bases:
            for name in level_properties(base):
                source.append('std::int32_t %s::Get%s() { return typed::GetInteger(*this, "%s"); }' %
                              (cls, name, name.upper()))
                source.append('void %s::Set%s(std::int32_t value) { typed::SetInteger(*this, "%s", value); }' %
                              (cls, name, name.upper()))
    source += ['', '}  // namespace korvane']
    out.append(('wg_levels_gen.cpp', '\n'.join(source) + '\n'))
    return out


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
    for file_name, text in render_level_fragments('the row bases wg and prevwg'):
        outputs.append((os.path.join(out_dir, file_name), text))
    return outputs



def run(args):
    """Every declaration file against the schema; nothing is written unless all are sound."""
    root = args.root or os.getcwd()
    with reading(os.path.relpath(args.schema, root)):
        schema = parse_schema_file(args.schema)
    files = []
    seen = {}
    stems = set()
    for path in sorted(args.input):
        name = os.path.relpath(path, root)
        stem = os.path.splitext(os.path.basename(path))[0]
        with reading(name):
            if not IDENT.match(stem) or stem in ('complete', 'complete_intf') or stem in stems:
                raise TableError(1, "'%s' cannot name a declaration file" % stem)
            stems.add(stem)
            files.append((stem, name, parse_typed_file(schema, path, seen)))
    sql_seen = {}
    for _, name, tables in files:
        for table in tables:
            if table.sql in sql_seen:
                raise TableError(table.line, "table '%s' already has a class, %s" % (table.sql, sql_seen[table.sql]),
                                 name)
            sql_seen[table.sql] = table.table_class
    for path, text in typed_outputs(files, schema, args.out_dir):
        write_if_changed(path, text)
