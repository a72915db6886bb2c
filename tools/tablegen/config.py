"""The config form: declarations of configuration classes (objects that load
themselves from a property bag and store themselves into a new one) become
their interfaces, thin classes over the one engine of system/config, the
creators, the exported factories and the class registry.

The config form (--form config --input <file.cfg> ... --out-dir <dir> --root
<dir>) takes every declaration file at once; one file per group of classes:

    class <Word>                 an item class TQel<Word>, interface IQel<Word>
    list <Word>                  a list class (needs an 'items' line)
    standin <Word>               a class nested before its own code exists: it
                                 keeps the bag it is given (no other line; no end);
                                 several files may stand in for one word, and a
                                 file that declares the class replaces them all
    end                          closes a class or list

  Lines of a class or list, before its members:
    iid {GUID} | iid derived     the interface identifier (derived: from the name)
    shares-iid                   the identifier is shared on purpose with another
                                 interface that is marked the same way
    export <Name>                the exported factory (none: no export)
    names <TClass> <IInterface>  class and interface names other than TQel/IQel<Word>
    create constructor|late|blank   the creation form (default constructor)
    alias RetrieveAsMultiValue   the store also answers under that name
    wrap-load "<Operation>"      load failures raise "<Operation> [<message>]"
    wrap-store "<Operation>"     the same for store failures
    hooks                        after the engine, a load calls AfterLoad(bag)
                                 and a store AfterStore(bag), written by hand,
                                 for what the entries cannot say (conditional
                                 or type-chosen entries)
    base <Word>                  the interface derives from IQel<Word> and the
                                 class takes its entries and operations first
                                 (a list may take its base's 'items' line)
    items <Item> "<Fmt%d>" <variant> [missing skip|default] [keep] [count "<Key>"]
          [own-first] [inline "<Key>"]
                                 a list's items; variant is form-a, form-b,
                                 standard, indexed, swap, no-moves or own (form-a
                                 and indexed remove the last slot for a Delete
                                 past the end, the others ignore it); inline keeps
                                 the count and items in a nested bag of that key

  Members, in slot order:
    entry "<Key>" <kind> [options]   a bag entry and its accessors
    ops <Op> ...                 standard list operations: Add (hands the item
                                 back), AddNoResult, CreateItem, GetCount, Count,
                                 SetCount, Delete, MoveUp, MoveDown, Swap, Exchange
                                 (Swap under that name), GetItem, SetItem
    operation <C++ signature>    an operation written by hand
    private <C++ declaration>    a member of the class written by hand
    include <Word> "<Key>" ...   copies of those entries of another class, in
                                 place: keys two classes share are declared once

Kinds: int32 int16 byte bool double single text text-whole binary guid-text
guid-binary object bag wg-words wg-bag wg-text wg-record variant-bytes
guid-text-whole (a guid-text of any length) sealed-text (a credential of any
length, sealed in the bag, in clear through its accessors).
Arrays, several per class beside the entries (the key holds the count, always
written; a load empties the array first; no accessors: the class's hand code
reaches each through a private <Accessor>Array()):
    entry "<Key>" items class <Word> format "<Fmt%d>" [missing skip|default]
                                 numbered nested items of that class
    entry "<Key>" numbers format "<Fmt%d>" [value "<Key>"] [default <n>]
          [missing skip|default]  numbered 32-bit numbers, plain entries or,
                                 with value, each in a nested bag under that key
  missing default makes a missing element a default item (or the default
  number) instead of skipping it; its count is capped as a list's.
Entry options: default <value>; write always|non-zero|not-empty|non-negative|
only-true|when-held; buffer <N> (text, default 261); size <N> (binary);
class <Word> (object); accessor <Name>; store-as "<Key>"; missing <Function>
(object: a function written by hand makes what a missing entry gives);
write-failed-text (object: a failed write raises "Write FAILED! ...");
wrap-store (a failure storing the entry raises "<Key> [<message>]");
read-only; no-accessor; transient; shadow (a derived class's entry that takes
the place of the base's entry of that key, keeping its slot and accessors, with
the derived class's default). Defaults: integers (decimal or 0x hex),
true/false, decimal numbers, now, now-<days>, yyyy-mm-dd, hh:mm, "text",
new (identifiers), fill <byte> (fixed binary).

For each file <stem> it writes <stem>_intf.h (the interfaces and exports),
<stem>_classes.h (the classes, for the sources written by hand) and
<stem>_gen.cpp (entry tables, creators, exports); for all files together
config_registry_gen.cpp (the class registry and the list of export names).

Another library's classes use the same engine with --package <dir> (where its
declarations and hand code live; default system/config) and --uses <file.cfg>
for every declaration file of the system library whose classes it nests (read,
checked, never generated). Such a library's exports have C++ linkage and take
the bag by value; its registry is <last part of dir>_registry_gen.cpp and, with
--factories <file>, holds its table of factories by name (<dir>/factory_table.h declares its row, in the
namespace named after the last part of dir): one row a line,
"<Factory> <TClass> <IInterface> {GUID} [\"<Item%d>\"]", in export order. A
declared class with an export must match its row; a row with no declared class
is listed without a creator.
"""

import copy
import datetime
import os
import re
import uuid

from .reader import (TableError, check_identifier, cxx_string, data_lines, generated_banner, reading,
                     split_values, write_if_changed)

GUID_TEXT = re.compile(r'\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\}\Z')
SIGNATURE = re.compile(r'(?P<ret>[A-Za-z_:<>&* ,0-9]+?) (?P<name>[A-Za-z_][A-Za-z0-9_]*)\((?P<params>[^;{}]*)\)\Z')
PRIVATE_DECLARATION = re.compile(r'[A-Za-z_][A-Za-z0-9_:<>&*, ()]*[A-Za-z0-9_)]\Z')
INT_LITERAL = re.compile(r'-?(0|[1-9][0-9]*)\Z|0x[0-9A-Fa-f]{1,8}\Z')
REAL_LITERAL = re.compile(r'-?(0|[1-9][0-9]*)(\.[0-9]+)?\Z')
DAY_LITERAL = re.compile(r'([0-9]{4})-([0-9]{2})-([0-9]{2})\Z')
TIME_LITERAL = re.compile(r'([0-9]{2}):([0-9]{2})\Z')
NOW_LITERAL = re.compile(r'now(-(0|[1-9][0-9]*)(\.[0-9]+)?)?\Z')
GUID_NAMESPACE = uuid.UUID('5d0f3c7e-8a41-4b2e-9f6d-27c4e1a9b380')

# kind word: (engine kind, getter type, setter type, getter call, setter call)
KINDS = {
    'int32': ('Int32', 'std::int32_t', 'std::int32_t', 'Int', 'SetInt'),
    'int16': ('Int16', 'std::int16_t', 'std::int16_t', 'Word', 'SetWord'),
    'byte': ('Byte', 'std::uint8_t', 'std::uint8_t', 'Byte', 'SetByte'),
    'bool': ('Boolean', 'bool', 'bool', 'Bool', 'SetBool'),
    'double': ('Double', 'double', 'double', 'Real', 'SetReal'),
    'single': ('Single', 'float', 'float', 'Single', 'SetSingle'),
    'text': ('Text', 'std::string', 'std::string_view', 'Text', 'SetText'),
    'text-whole': ('TextWhole', 'std::string', 'std::string_view', 'Text', 'SetText'),
    'binary': ('Binary', 'std::vector<std::uint8_t>', 'std::span<const std::uint8_t>', 'Bytes', 'SetBytes'),
    'guid-text': ('GuidText', 'std::string', 'std::string_view', 'Text', 'SetText'),
    'guid-binary': ('GuidBinary', 'Guid', 'const Guid&', 'GuidValue', 'SetGuid'),
    'object': ('Object', None, None, 'RefAs', 'SetRef'),
    'bag': ('Bag', 'std::shared_ptr<IDataRegistryMultiValue>', 'const std::shared_ptr<IDataRegistryMultiValue>&',
            'RefAs<IDataRegistryMultiValue>', 'SetRef'),
    'wg-words': ('WgWords', 'TWorkgroupLevels', 'const TWorkgroupLevels&', 'Workgroup', 'SetWorkgroup'),
    'wg-bag': ('WgBag', 'TWorkgroupLevels', 'const TWorkgroupLevels&', 'Workgroup', 'SetWorkgroup'),
    'wg-text': ('WgText', 'TWorkgroupLevels', 'const TWorkgroupLevels&', 'Workgroup', 'SetWorkgroup'),
    'wg-record': ('WgRecord', 'TWorkgroupLevels', 'const TWorkgroupLevels&', 'Workgroup', 'SetWorkgroup'),
    'variant-bytes': ('VariantBytes', 'Variant', 'const Variant&', 'VariantValue', 'SetVariant'),
    'guid-text-whole': ('GuidTextWhole', 'std::string', 'std::string_view', 'Text', 'SetText'),
    'sealed-text': ('SealedText', 'std::string', 'std::string_view', 'Text', 'SetText'),
    # Arrays have no accessors of their own: the class reaches them through
    # a private <Accessor>Array() for its hand-written operations.
    'items': ('ItemArray', None, None, None, None),
    'numbers': ('NumberArray', None, None, None, None),
}
ARRAY_KINDS = ('items', 'numbers')
INTEGER_RANGES = {'int32': (-2**31, 2**32 - 1), 'int16': (-2**15, 2**16 - 1), 'byte': (0, 255),
                  'bool': (0, 255), 'variant-bytes': (-2**31, 2**31 - 1), 'numbers': (-2**31, 2**31 - 1)}
WRITE_RULES = {
    'always': ('Always', None),
    'non-zero': ('NonZero', ('int32', 'int16', 'byte', 'bool', 'double', 'single')),
    # On an object: held, and a list only while it holds items.
    'not-empty': ('NotEmpty', ('text', 'text-whole', 'binary', 'guid-text', 'guid-text-whole', 'object')),
    'non-negative': ('NonNegative', ('int32', 'int16')),
    'only-true': ('OnlyTrue', ('bool',)),
    'when-held': ('WhenHeld', ('object', 'bag', 'variant-bytes')),
}
VARIANTS = {'form-a': 'RemoveLast', 'indexed': 'RemoveLast', 'form-b': 'Ignore', 'standard': 'Ignore',
            'swap': 'Ignore', 'no-moves': 'Ignore', 'own': 'Ignore'}
LIST_OPS = ('Add', 'AddNoResult', 'CreateItem', 'GetCount', 'Count', 'SetCount', 'Delete', 'MoveUp', 'MoveDown',
            'Swap', 'Exchange', 'GetItem', 'SetItem')
HEADER_DIRECTIVES = ('iid', 'shares-iid', 'export', 'names', 'create', 'alias', 'wrap-load', 'wrap-store', 'hooks', 'items',
                     'base')
MEMBER_DIRECTIVES = ('entry', 'ops', 'operation', 'private', 'include')
DEFAULT_TEXT_BUFFER = 261
FACTORY_ROW = re.compile(r'(?P<factory>[A-Za-z_]\w*) (?P<cls>[A-Za-z_]\w*) (?P<intf>[A-Za-z_]\w*) '
                         r'(?P<iid>\{[0-9A-Fa-f-]{36}\})( "(?P<item>[^"%]*%d[^"%]*)")?\Z')

# How this run writes: the package of the declarations, and the exports' form.
STYLE = {'package': 'system/config', 'extern_c': True}


def export_bag_parameter():
    if STYLE['extern_c']:
        return 'const std::shared_ptr<IDataRegistryMultiValue>& bag'
    return 'std::shared_ptr<IDataRegistryMultiValue> bag'


def fold(name):
    """A bag name as the bag compares it: only a..z folded."""
    return ''.join(chr(ord(c) - 32) if 'a' <= c <= 'z' else c for c in name)


class Entry:
    def __init__(self, key, kind, line):
        self.key, self.kind, self.line = key, kind, line
        self.default = None          # (form, value) once parsed
        self.write = None
        self.buffer = None
        self.size = None
        self.nested = None
        self.accessor = None
        self.store_as = None
        self.missing = None
        self.read_only = self.no_accessor = self.transient = False
        self.shadow = False
        self.write_failed_text = False
        self.wrap_store = False
        self.index = 0
        self.format = None           # arrays: the element name with one %d
        self.missing_elements = 'skip'
        self.value_key = None        # numbers: each in a nested bag under this key

    def bag_names(self):
        names = [self.key] if self.kind != 'wg-words' else ['%s%d' % (self.key, n) for n in range(1, 8)]
        if self.store_as and fold(self.store_as) != fold(self.key):
            names += [self.store_as] if self.kind != 'wg-words' else ['%s%d' % (self.store_as, n) for n in range(1, 8)]
        return names


class ConfigClass:
    def __init__(self, word, kind, line, source):
        self.word, self.kind, self.line, self.source = word, kind, line, source
        self.iid = None
        self.shares_iid = False
        self.export = None
        self.class_name = 'TQel' + word
        self.intf_name = 'IQel' + word
        self.create = 'constructor'
        self.alias = False
        self.wrap_load = self.wrap_store = None
        self.hooks = False
        self.items = None            # dict for lists
        self.members = []            # ('entry', Entry) / ('ops', name) / ('operation', ret, name, params) / ('private', decl)
        self.entries = []
        self.base = None             # the class word of the base class, resolved into base_class
        self.base_class = None
        self.base_line = None

    @property
    def standin(self):
        return self.kind == 'standin'


def parse_quoted(token_text, what, line):
    tokens = split_values(token_text, line)
    if len(tokens) != 1 or tokens[0][0] != 'str':
        raise TableError(line, '%s must be one quoted text' % what)
    return tokens[0][1]


def tokenize(rest, line):
    """Words and quoted texts of a line, quoted ones marked."""
    out = []
    i, n = 0, len(rest)
    while i < n:
        if rest[i] == ' ':
            i += 1
            continue
        if rest[i] == '"':
            j = i + 1
            while j < n and rest[j] != '"':
                j += 2 if rest[j] == '\\' else 1
            if j >= n:
                raise TableError(line, 'text not closed')
            out.append(('str', split_values(rest[i:j + 1], line)[0][1]))
            i = j + 1
        else:
            j = rest.find(' ', i)
            j = n if j < 0 else j
            out.append(('word', rest[i:j]))
            i = j
    return out


def parse_default(entry, tokens, line):
    """Parses the tokens after 'default' for the entry's kind: (form, value)."""
    kind = entry.kind
    if kind in ('object', 'bag', 'wg-words', 'wg-bag', 'wg-text', 'wg-record', 'items'):
        raise TableError(line, "a %s entry takes no default" % kind)
    if not tokens:
        raise TableError(line, 'default without a value')
    form, word = tokens[0]
    if kind in INTEGER_RANGES:
        if kind == 'bool' and form == 'word' and word in ('true', 'false'):
            return ('int', 1 if word == 'true' else 0), 1
        if form != 'word' or not INT_LITERAL.match(word):
            raise TableError(line, "default '%s' does not fit a %s entry" % (word, kind))
        value = int(word, 16) if word.startswith('0x') else int(word)
        low, high = INTEGER_RANGES[kind]
        if not low <= value <= high:
            raise TableError(line, "default %s does not fit a %s entry" % (word, kind))
        return ('int', value), 1
    if kind in ('double', 'single'):
        if form != 'word':
            raise TableError(line, "default \"%s\" does not fit a %s entry" % (word, kind))
        if REAL_LITERAL.match(word):
            return ('real', float(word)), 1
        if kind == 'double':
            m = DAY_LITERAL.match(word)
            if m:
                try:
                    day = datetime.date(int(m.group(1)), int(m.group(2)), int(m.group(3)))
                except ValueError:
                    raise TableError(line, "default '%s' is not a date" % word)
                return ('real', float((day - datetime.date(1899, 12, 30)).days)), 1
            m = TIME_LITERAL.match(word)
            if m:
                hours, minutes = int(m.group(1)), int(m.group(2))
                if hours > 23 or minutes > 59:
                    raise TableError(line, "default '%s' is not a time of day" % word)
                return ('real', (hours * 60 + minutes) * 60000 / 86400000), 1
            m = NOW_LITERAL.match(word)
            if m:
                return ('now', float(word[4:]) if m.group(1) else 0.0), 1
        raise TableError(line, "default '%s' does not fit a %s entry" % (word, kind))
    if kind in ('text', 'text-whole', 'sealed-text'):
        if form != 'str':
            raise TableError(line, "default '%s' does not fit a %s entry (a quoted text)" % (word, kind))
        return ('text', word), 1
    if kind in ('guid-text', 'guid-binary', 'guid-text-whole'):
        if form == 'word' and word == 'new':
            return ('new', None), 1
        if kind != 'guid-binary' and form == 'str' and GUID_TEXT.match(word):
            return ('text', word.upper()), 1
        raise TableError(line, "default '%s' does not fit a %s entry" % (word, kind))
    if kind == 'binary':
        if form == 'word' and word == 'fill' and len(tokens) >= 2 and tokens[1][0] == 'word':
            value = tokens[1][1]
            if INT_LITERAL.match(value):
                byte = int(value, 16) if value.startswith('0x') else int(value)
                if 0 <= byte <= 255:
                    return ('fill', byte), 2
        raise TableError(line, "default of a binary entry must be 'fill <byte>'")
    raise TableError(line, "default '%s' does not fit a %s entry" % (word, kind))


def parse_entry(cls, rest, line):
    tokens = tokenize(rest, line)
    if len(tokens) < 2 or tokens[0][0] != 'str' or tokens[1][0] != 'word':
        raise TableError(line, "expected 'entry \"<Key>\" <kind> [options]'")
    key, kind = tokens[0][1], tokens[1][1]
    if not key or '\0' in key:
        raise TableError(line, 'an entry key must not be empty')
    if kind not in KINDS:
        raise TableError(line, "unknown kind '%s'" % kind)
    entry = Entry(key, kind, line)
    i = 2
    while i < len(tokens):
        form, word = tokens[i]
        if form != 'word':
            raise TableError(line, 'unexpected text "%s"' % word)
        i += 1

        def take(what):
            nonlocal i
            if i >= len(tokens):
                raise TableError(line, '%s without a value' % what)
            i += 1
            return tokens[i - 1]

        if word == 'default':
            if entry.default is not None:
                raise TableError(line, 'default given twice')
            entry.default, used = parse_default(entry, tokens[i:], line)
            i += used
        elif word == 'write':
            value = take('write')[1]
            if value not in WRITE_RULES:
                raise TableError(line, "unknown write rule '%s'" % value)
            kinds = WRITE_RULES[value][1]
            if kinds is not None and kind not in kinds:
                raise TableError(line, "write rule '%s' does not fit a %s entry" % (value, kind))
            entry.write = value
        elif word in ('buffer', 'size'):
            if word == 'buffer' and kind not in ('text', 'guid-text', 'wg-text'):
                raise TableError(line, 'buffer is for text entries')
            if word == 'size' and kind != 'binary':
                raise TableError(line, 'size is for binary entries')
            value = take(word)[1]
            if not re.fullmatch(r'[1-9][0-9]{0,7}', value):
                raise TableError(line, "%s '%s' is not a byte count" % (word, value))
            setattr(entry, word, int(value))
        elif word == 'class':
            if kind not in ('object', 'items'):
                raise TableError(line, 'class is for object and items entries')
            entry.nested = take('class')[1]
            check_identifier(entry.nested, 'class word', line)
        elif word == 'accessor':
            entry.accessor = take('accessor')[1]
            check_identifier(entry.accessor, 'accessor name', line)
        elif word == 'store-as':
            form2, value = take('store-as')
            if form2 != 'str' or not value:
                raise TableError(line, 'store-as takes a quoted key')
            entry.store_as = value
        elif word == 'missing' and kind in ARRAY_KINDS:
            value = take('missing')[1]
            if value not in ('skip', 'default'):
                raise TableError(line, "missing of an array is 'skip' or 'default'")
            entry.missing_elements = value
        elif word == 'format':
            if kind not in ARRAY_KINDS:
                raise TableError(line, 'format is for items and numbers entries')
            form2, value = take('format')
            if form2 != 'str' or value.count('%d') != 1 or value.replace('%d', '').count('%'):
                raise TableError(line, "element format must be a quoted text with exactly one %d")
            entry.format = value
        elif word == 'value':
            if kind != 'numbers':
                raise TableError(line, 'value is for numbers entries')
            form2, value = take('value')
            if form2 != 'str' or not value:
                raise TableError(line, 'value takes a quoted key')
            entry.value_key = value
        elif word == 'missing':
            if kind != 'object':
                raise TableError(line, 'missing is for object entries')
            entry.missing = take('missing')[1]
            check_identifier(entry.missing, 'function name', line)
        elif word in ('read-only', 'no-accessor', 'transient', 'shadow'):
            setattr(entry, word.replace('-', '_'), True)
        elif word == 'wrap-store':
            entry.wrap_store = True
        elif word == 'write-failed-text':
            if kind != 'object':
                raise TableError(line, 'write-failed-text is for object entries')
            entry.write_failed_text = True
        else:
            raise TableError(line, "unknown entry option '%s'" % word)
    if kind in ('object', 'items') and entry.nested is None:
        raise TableError(line, 'an %s entry needs its class' % kind)
    if kind in ARRAY_KINDS:
        if entry.format is None:
            raise TableError(line, 'an array entry needs its element format')
        if entry.write not in (None, 'always') or entry.read_only or entry.transient or entry.shadow:
            raise TableError(line, 'an array entry is always written and has no accessors')
        entry.accessor = entry.accessor or key
        if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', entry.accessor):
            raise TableError(line, "key '%s' needs an accessor name" % key)
        entry.no_accessor = True
    if sum((entry.read_only, entry.no_accessor, entry.transient)) > 1:
        raise TableError(line, 'read-only, no-accessor and transient exclude each other')
    if kind in ('text', 'guid-text', 'wg-text') and entry.buffer is None:
        entry.buffer = DEFAULT_TEXT_BUFFER
    if entry.default and entry.default[0] == 'text' and kind == 'text' and \
            len(entry.default[1].encode('utf-8')) > entry.buffer - 1:
        raise TableError(line, 'default does not fit the %d-byte buffer' % entry.buffer)
    if entry.default and entry.default[0] == 'fill' and not entry.size:
        raise TableError(line, 'a filled default needs a fixed size')
    if not entry.no_accessor:
        name = entry.accessor or key
        if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', name):
            raise TableError(line, "key '%s' needs an accessor name" % key)
        entry.accessor = name
    return entry


def parse_items(cls, rest, line):
    if cls.kind != 'list':
        raise TableError(line, "'items' belongs to a list")
    if cls.items is not None:
        raise TableError(line, "'items' given twice")
    tokens = tokenize(rest, line)
    if len(tokens) < 3 or tokens[0][0] != 'word' or tokens[1][0] != 'str' or tokens[2][0] != 'word':
        raise TableError(line, "expected 'items <Item> \"<Format%d>\" <variant> [options]'")
    item, fmt, variant = tokens[0][1], tokens[1][1], tokens[2][1]
    check_identifier(item, 'item class', line)
    if fmt.count('%d') != 1 or fmt.replace('%d', '').count('%'):
        raise TableError(line, "item format '%s' must hold exactly one %%d" % fmt)
    if variant not in VARIANTS:
        raise TableError(line, "unknown list variant '%s'" % variant)
    items = {'item': item, 'format': fmt, 'variant': variant, 'missing': 'skip', 'keep': False, 'count': 'Count',
             'own_first': False, 'inline': None, 'line': line}
    i = 3
    while i < len(tokens):
        form, word = tokens[i]
        i += 1
        if form == 'word' and word == 'missing' and i < len(tokens) and tokens[i][1] in ('skip', 'default'):
            items['missing'] = tokens[i][1]
            i += 1
        elif form == 'word' and word == 'keep':
            items['keep'] = True
        elif form == 'word' and word == 'own-first':
            items['own_first'] = True
        elif form == 'word' and word == 'inline' and i < len(tokens) and tokens[i][0] == 'str' and tokens[i][1]:
            items['inline'] = tokens[i][1]
            i += 1
        elif form == 'word' and word == 'count' and i < len(tokens) and tokens[i][0] == 'str' and tokens[i][1]:
            items['count'] = tokens[i][1]
            i += 1
        else:
            raise TableError(line, "unknown items option '%s'" % word)
    cls.items = items


def parse_file(path, name, classes, by_word):
    lines, _ = data_lines(path, 'trailing blanks are not allowed')
    current = None
    for number, text in lines:
        if not text.strip():
            continue
        directive, _, rest = text.partition(' ')
        if directive in ('class', 'list', 'standin'):
            if current is not None:
                raise TableError(number, "'%s' before the 'end' of %s" % (directive, current.word))
            word = rest.strip()
            check_identifier(word, 'class word', number)
            known = by_word.get(word)
            if known is not None and directive == 'standin':
                continue  # declared elsewhere (built, or stood in for by another file)
            if known is not None and not known.standin:
                raise TableError(number, "class '%s' declared twice" % word)
            if known is not None:
                classes.remove(known)  # the class built here replaces another file's stand-in
            cls = ConfigClass(word, directive, number, name)
            by_word[word] = cls
            classes.append(cls)
            current = None if directive == 'standin' else cls
            continue
        if current is None:
            raise TableError(number, "unknown directive '%s'" % directive if directive not in
                             HEADER_DIRECTIVES + MEMBER_DIRECTIVES + ('end',) else
                             "'%s' outside a class" % directive)
        cls = current
        if directive == 'end':
            if rest:
                raise TableError(number, "'end' takes nothing")
            if cls.kind == 'list' and cls.items is None and cls.base is None:
                raise TableError(number, "list '%s' has no 'items' line" % cls.word)
            if cls.iid is None:
                raise TableError(number, "class '%s' has no 'iid' line" % cls.word)
            current = None
            continue
        if directive in HEADER_DIRECTIVES and cls.members:
            raise TableError(number, "'%s' must come before the members" % directive)
        if directive == 'iid':
            if cls.iid is not None:
                raise TableError(number, "'iid' given twice")
            if rest == 'derived':
                cls.iid = '{%s}' % str(uuid.uuid5(GUID_NAMESPACE, 'korvane:' + cls.intf_name)).upper()
            elif GUID_TEXT.match(rest):
                cls.iid = rest.upper()
            else:
                raise TableError(number, "'%s' is not a GUID" % rest)
        elif directive == 'shares-iid':
            cls.shares_iid = True
        elif directive == 'export':
            check_identifier(rest, 'export name', number)
            cls.export = rest
        elif directive == 'names':
            parts = rest.split(' ')
            if len(parts) != 2:
                raise TableError(number, "expected 'names <TClass> <IInterface>'")
            for part in parts:
                check_identifier(part, 'name', number)
            cls.class_name, cls.intf_name = parts
        elif directive == 'create':
            if rest not in ('constructor', 'late', 'blank'):
                raise TableError(number, "unknown creation form '%s'" % rest)
            cls.create = rest
        elif directive == 'alias':
            if rest != 'RetrieveAsMultiValue':
                raise TableError(number, "unknown alias '%s'" % rest)
            cls.alias = True
        elif directive in ('wrap-load', 'wrap-store'):
            setattr(cls, directive.replace('-', '_'), parse_quoted(rest, directive, number))
        elif directive == 'hooks':
            if rest:
                raise TableError(number, "'hooks' takes nothing")
            cls.hooks = True
        elif directive == 'items':
            parse_items(cls, rest, number)
        elif directive == 'base':
            check_identifier(rest, 'base class', number)
            cls.base, cls.base_line = rest, number
        elif directive == 'entry':
            entry = parse_entry(cls, rest, number)
            entry.index = len(cls.entries)
            cls.entries.append(entry)
            cls.members.append(('entry', entry))
        elif directive == 'ops':
            if cls.kind != 'list':
                raise TableError(number, "'ops' belongs to a list")
            for op in rest.split(' '):
                if op not in LIST_OPS:
                    raise TableError(number, "unknown list operation '%s'" % op)
                cls.members.append(('ops', op, number))
        elif directive == 'operation':
            m = SIGNATURE.match(rest)
            if not m:
                raise TableError(number, "'%s' is not an operation signature" % rest)
            cls.members.append(('operation', m.group('ret').strip(), m.group('name'), m.group('params'), number))
        elif directive == 'include':
            tokens = tokenize(rest, number)
            if len(tokens) < 2 or tokens[0][0] != 'word' or any(t[0] != 'str' for t in tokens[1:]):
                raise TableError(number, "expected 'include <Class> \"<Key>\" ...'")
            check_identifier(tokens[0][1], 'class word', number)
            cls.members.append(('include', tokens[0][1], [t[1] for t in tokens[1:]], number))
        elif directive == 'private':
            if not PRIVATE_DECLARATION.match(rest):
                raise TableError(number, "'%s' is not a member declaration" % rest)
            cls.members.append(('private', rest))
        else:
            raise TableError(number, "unknown directive '%s'" % directive)
    if current is not None:
        raise TableError(len(lines) and lines[-1][0], "class '%s' has no 'end'" % current.word)


def resolve_includes(cls, by_word, resolving):
    """Puts copies of the named entries of another class where the class
    includes them, so keys shared by two classes are declared once."""
    if not any(m[0] == 'include' for m in cls.members):
        return
    if cls.word in resolving:
        raise TableError(cls.line, "the includes of '%s' form a cycle" % cls.word)
    resolving.add(cls.word)
    members = []
    for member in cls.members:
        if member[0] != 'include':
            members.append(member)
            continue
        _, word, keys, line = member
        source = by_word.get(word)
        if source is None or source.standin:
            raise TableError(line, "included class '%s' is not declared" % word)
        with reading(source.source):
            resolve_includes(source, by_word, resolving)
        declared = {fold(e.key): e for e in source.entries}
        for key in keys:
            entry = declared.get(fold(key))
            if entry is None:
                raise TableError(line, "class '%s' has no entry '%s' to include" % (word, key))
            included = copy.copy(entry)
            included.line = line
            members.append(('entry', included))
    resolving.discard(cls.word)
    cls.members = members
    cls.entries = [m[1] for m in members if m[0] == 'entry']
    for index, entry in enumerate(cls.entries):
        entry.index = index


def all_entries(cls):
    """The entries of the class's bases (a shadowed one replaced in its place), then its own."""
    if cls.base_class is None:
        return list(cls.entries)
    shadows = {fold(e.key): e for e in cls.entries if e.shadow}
    inherited = [shadows.get(fold(e.key), e) for e in all_entries(cls.base_class)]
    return inherited + [e for e in cls.entries if not e.shadow]


def all_members(cls):
    """The base's members, then the class's own; a shadowing entry keeps the base's slot."""
    own = [m for m in cls.members if not (m[0] == 'entry' and m[1].shadow)]
    return (all_members(cls.base_class) if cls.base_class else []) + own


def list_items(cls):
    return cls.items if cls.items is not None or cls.base_class is None else list_items(cls.base_class)


def resolve_base(cls, by_word):
    """Links the class to its base and numbers its entries after the base's."""
    if cls.base is None:
        for entry in cls.entries:
            if entry.shadow:
                raise TableError(entry.line, "shadow entry '%s' needs a base class" % entry.key)
        return
    if cls.base_class is not None:
        return
    base = by_word.get(cls.base)
    if base is None or base.standin:
        raise TableError(cls.base_line, "base class '%s' is not declared" % cls.base)
    if base.kind != cls.kind:
        raise TableError(cls.base_line, "a %s cannot derive from the %s '%s'" % (cls.kind, base.kind, base.word))
    seen, walk = {cls.word}, base
    while walk is not None:
        if walk.word in seen:
            raise TableError(cls.base_line, "the base classes of '%s' form a cycle" % cls.word)
        seen.add(walk.word)
        walk = by_word.get(walk.base) if walk.base else None
    with reading(base.source):
        resolve_base(base, by_word)
    cls.base_class = base
    inherited = {}
    for entry in all_entries(base):
        inherited.setdefault(fold(entry.key), entry)
    index = len(all_entries(base))
    for entry in cls.entries:
        if not entry.shadow:
            entry.index, index = index, index + 1
            continue
        shadowed = inherited.get(fold(entry.key))
        if shadowed is None or (shadowed.kind, shadowed.accessor) != (entry.kind, entry.accessor):
            raise TableError(entry.line, "shadow entry '%s' matches no entry of the same kind in '%s'" %
                             (entry.key, base.word))
        entry.index = shadowed.index


def check_class(cls, by_word):
    """Checks that need every file: keys given twice, nested classes, method names."""
    seen = {}
    reserved = []
    items = list_items(cls)
    if cls.kind == 'list':
        reserved.append((items['inline'] or items['count'], items['line']))
    for key, line in reserved:
        seen[fold(key)] = line
    for entry in all_entries(cls):
        if entry.transient:
            continue
        for name in entry.bag_names():
            if fold(name) in seen:
                raise TableError(entry.line, "key '%s' given twice (line %d)" % (name, seen[fold(name)]))
            seen[fold(name)] = entry.line
    for entry in cls.entries:
        if entry.kind in ('object', 'items') and entry.nested not in by_word:
            raise TableError(entry.line, "nested class '%s' is neither declared nor a stand-in" % entry.nested)
    if cls.items is not None and cls.items['item'] not in by_word:
        raise TableError(cls.items['line'], "item class '%s' is neither declared nor a stand-in" % cls.items['item'])
    methods = {}
    for member in all_members(cls):
        # Hand-written operations may overload one another by their parameters.
        params = member[3] if member[0] == 'operation' else None
        for method, line in method_names(member):
            if method in methods:
                first_line, first_params = methods[method]
                if params is None or first_params is None or params == first_params:
                    raise TableError(line, "operation '%s' given twice (line %d)" % (method, first_line))
            methods.setdefault(method, (line, params))


def method_names(member):
    if member[0] == 'entry':
        e = member[1]
        if e.no_accessor:
            return []
        names = ['Get' + e.accessor] + ([] if e.read_only else ['Set' + e.accessor])
        return [(n, e.line) for n in names]
    if member[0] == 'ops':
        return [('Add' if member[1] == 'AddNoResult' else member[1], member[2])]
    if member[0] == 'operation':
        return [(member[2], member[4])]
    return []


# ---- C++ text ----

def intf_of(word, by_word):
    cls = by_word[word]
    return 'IQelConfigObject' if cls.standin else cls.intf_name


def accessor_types(entry, by_word):
    if entry.kind == 'object':
        intf = intf_of(entry.nested, by_word)
        return 'std::shared_ptr<%s>' % intf, 'const std::shared_ptr<%s>&' % intf
    return KINDS[entry.kind][1], KINDS[entry.kind][2]


def item_intf(cls, by_word):
    return intf_of(list_items(cls)['item'], by_word)


def list_op_decl(op, cls, by_word):
    """(signature, body) of a standard list operation."""
    item = 'std::shared_ptr<%s>' % item_intf(cls, by_word)
    table = {
        'Add': ('void Add(const %s& item, %s& added)' % (item, item), 'state_.Add(item);\n    added = item;'),
        'AddNoResult': ('void Add(const %s& item)' % item, 'state_.Add(item);'),
        'CreateItem': ('void CreateItem(const std::shared_ptr<IDataRegistryMultiValue>& bag, %s& item)' % item,
                       'item = IntfCast<%s>(state_.CreateItem(bag));' % item_intf(cls, by_word)),
        'GetCount': ('std::int32_t GetCount()', 'return state_.Count();'),
        'Count': ('std::int32_t Count()', 'return state_.Count();'),
        'SetCount': ('void SetCount(std::int32_t count)', 'state_.SetCount(count);'),
        'Delete': ('void Delete(std::int32_t index)', 'state_.Delete(index);'),
        'MoveUp': ('void MoveUp(std::int32_t index)', 'state_.MoveUp(index);'),
        'MoveDown': ('void MoveDown(std::int32_t index)', 'state_.MoveDown(index);'),
        'Swap': ('void Swap(std::int32_t indexA, std::int32_t indexB)', 'state_.Swap(indexA, indexB);'),
        'Exchange': ('void Exchange(std::int32_t index1, std::int32_t index2)', 'state_.Swap(index1, index2);'),
        'GetItem': ('void GetItem(std::int32_t index, %s& item)' % item,
                    'item = state_.ItemAs<%s>(index, "GetItem");' % item_intf(cls, by_word)),
        'SetItem': ('void SetItem(std::int32_t index, const %s& item)' % item,
                    'state_.SetItem(index, item, "SetItem");'),
    }
    return table[op]


def interface_members(cls, by_word, own=True):
    """(declaration, body or None) of each operation in slot order: the
    interface's own, or (own False) every one the class implements."""
    out = []
    members = [m for m in cls.members if not (m[0] == 'entry' and m[1].shadow)] if own else all_members(cls)
    for member in members:
        if member[0] == 'entry':
            e = member[1]
            if e.no_accessor:
                continue
            get_type, set_type = accessor_types(e, by_word)
            if e.kind == 'object':
                getter = 'return state_.RefAs<%s>(%d);' % (intf_of(e.nested, by_word), e.index)
            elif e.kind == 'bag':
                getter = 'return state_.RefAs<IDataRegistryMultiValue>(%d);' % e.index
            else:
                getter = 'return state_.%s(%d);' % (KINDS[e.kind][3], e.index)
            out.append(('%s Get%s()' % (get_type, e.accessor), getter))
            if not e.read_only:
                out.append(('void Set%s(%s value)' % (e.accessor, set_type),
                            'state_.%s(%d, value);' % (KINDS[e.kind][4], e.index)))
        elif member[0] == 'ops':
            out.append(list_op_decl(member[1], cls, by_word))
        elif member[0] == 'operation':
            out.append(('%s %s(%s)' % (member[1], member[2], member[3]), None))
    return out


def guid_literal(text):
    return 'Guid::Parse("%s")' % text


def render_intf(stem, name, file_classes, by_word, files_of):
    bases = sorted({'#include "%s_intf.h"' % files_of[c.base_class.word] for c in file_classes
                    if c.base_class and files_of[c.base_class.word] != files_of[c.word]})
    out = [generated_banner(name), '#pragma once',
           '#include <cstdint>', '#include <memory>', '#include <span>', '#include <string>',
           '#include <string_view>', '#include <vector>', '',
           '#include "foundation/core/api.h"', '#include "foundation/core/guid.h"',
           '#include "foundation/workgroups/workgroup.h"', '#include "system/config/config_object.h"'] + bases + [
           '', 'namespace korvane {', '', 'class IDataRegistryMultiValue;', 'class Variant;']
    own = {c.intf_name for c in file_classes}
    others = set()
    for cls in file_classes:
        for entry in cls.entries:
            if entry.kind == 'object' and not by_word[entry.nested].standin:
                others.add(by_word[entry.nested].intf_name)
        if cls.kind == 'list' and not by_word[list_items(cls)['item']].standin:
            others.add(by_word[list_items(cls)['item']].intf_name)
        for member in cls.members:
            if member[0] == 'operation':
                others.update(re.findall(r'\bIQel\w+', member[1] + ' ' + member[3]))
    for intf in sorted(own | others):
        out.append('class %s;' % intf)
    def depth(cls):
        return 0 if cls.base_class is None else 1 + depth(cls.base_class)

    for cls in sorted(file_classes, key=depth):
        out.append('')
        parent = cls.base_class.intf_name if cls.base_class else 'IQelConfigObject'
        out.append('class KORVANE_API %s : public %s {' % (cls.intf_name, parent))
        out.append(' public:')
        out.append('  static constexpr Guid IID = %s;' % guid_literal(cls.iid))
        out.append('  ~%s() override;' % cls.intf_name)
        if cls.alias:
            out.append('  /// The store under its other name.')
            out.append('  void RetrieveAsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) { AsMultiValue(bag); }')
        for decl, _ in interface_members(cls, by_word):
            out.append('  virtual %s = 0;' % decl)
        out.append('};')
    exports = [c for c in file_classes if c.export]
    if exports:
        out.append('')
        if STYLE['extern_c']:
            out.append('extern "C" {')
        for cls in exports:
            if cls.create == 'blank':
                out.append('/// A blank %s: every value zero, empty or nil; nothing is loaded.' % cls.class_name)
                out.append('KORVANE_API void %s(std::shared_ptr<%s>& out);' % (cls.export, cls.intf_name))
            else:
                out.append('KORVANE_API void %s(std::shared_ptr<%s>& out, %s);' % (
                    cls.export, cls.intf_name, export_bag_parameter()))
        if STYLE['extern_c']:
            out.append('}')
    out += ['', '}  // namespace korvane', '']
    return '\n'.join(out)


def render_classes(stem, name, file_classes, by_word, files_of):
    includes = {'%s/%s_intf.h' % (STYLE['package'], stem)}
    for cls in file_classes:
        for entry in all_entries(cls):
            if entry.kind == 'object' and not by_word[entry.nested].standin:
                includes.add('%s_intf.h' % files_of[entry.nested])
        if cls.kind == 'list' and not by_word[list_items(cls)['item']].standin:
            includes.add('%s_intf.h' % files_of[list_items(cls)['item']])
        for entry in all_entries(cls):
            if entry.kind == 'items' and not by_word[entry.nested].standin:
                includes.add('%s_intf.h' % files_of[entry.nested])
    out = [generated_banner(name), '#pragma once', '#include <memory>', '#include <vector>', '']
    out += ['#include "%s"' % inc for inc in sorted(includes)]
    out += ['#include "foundation/core/variant.h"', '#include "settings/multi_value.h"',
            '#include "system/config/config_engine.h"', '', 'namespace korvane {']
    missing = sorted({e.missing for c in file_classes for e in all_entries(c) if e.missing})
    if missing:
        out += ['', '// Written by hand: what a missing nested entry gives.']
        out += ['std::shared_ptr<IInterface> %s();' % fn for fn in missing]
    for cls in file_classes:
        privates_inline = []
        out.append('')
        out.append('namespace config::classes {')
        out.append('extern const ClassInfo %s;' % info_name(cls))
        out.append('}')
        out.append('')
        out.append('class %s final : public %s {' % (cls.class_name, cls.intf_name))
        out.append(' public:')
        block = block_size(cls)
        if block:
            out.append('  %s() : state_(config::classes::%s, block_, sizeof block_) {}' % (cls.class_name, info_name(cls)))
        else:
            out.append('  %s() : state_(config::classes::%s) {}' % (cls.class_name, info_name(cls)))
        out.append('  ~%s() override;' % cls.class_name)
        if cls.create != 'blank':
            out.append('  static void CreateObj(const std::shared_ptr<IDataRegistryMultiValue>& bag, '
                       'std::shared_ptr<%s>& obj);' % cls.intf_name)
        if cls.hooks:
            out.append('  void PopulateFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag) override '
                       '{ state_.Load(bag); AfterLoad(bag); }')
            out.append('  void AsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) override '
                       '{ state_.Store(bag); AfterStore(*bag); }')
        else:
            out.append('  void PopulateFromMultiValue(const std::shared_ptr<IDataRegistryMultiValue>& bag) override '
                       '{ state_.Load(bag); }')
            out.append('  void AsMultiValue(std::shared_ptr<IDataRegistryMultiValue>& bag) override { state_.Store(bag); }')
        for decl, body in interface_members(cls, by_word, own=False):
            if body is None:
                out.append('  %s override;' % decl)
            elif '\n' in body:
                out.append('  %s override {\n    %s\n  }' % (decl, body))
            else:
                out.append('  %s override { %s }' % (decl, body))
        privates = [m[1] for m in all_members(cls) if m[0] == 'private']
        for entry in all_entries(cls):
            if entry.kind in ARRAY_KINDS:
                element = 'std::shared_ptr<IQelConfigObject>' if entry.kind == 'items' else 'std::int32_t'
                call = 'ItemArray' if entry.kind == 'items' else 'NumberArray'
                out_private = 'std::vector<%s>& %sArray() { return state_.%s(%d); }' % (
                    element, entry.accessor, call, entry.index)
                const_private = 'const std::vector<%s>& %sArray() const { return state_.%s(%d); }' % (
                    element, entry.accessor, call, entry.index)
                privates_inline.append(out_private)
                privates_inline.append(const_private)
        if cls.hooks:
            privates += ['void AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& bag)',
                         'void AfterStore(IDataRegistryMultiValue& bag) const']
        out.append('')
        out.append(' private:')
        for decl in privates:
            out.append('  %s;' % decl)
        for definition in privates_inline:
            out.append('  %s' % definition)
        if block:
            out.append('  alignas(8) std::byte block_[%s];  // the values, laid out by the engine' % block)
        out.append('  config::State state_;')
        out.append('};')
    out += ['', '}  // namespace korvane', '']
    return '\n'.join(out)


# What each kind keeps in an object's block of values (the engine lays it out
# in entry order with these sizes).
STORAGE = {'int32': 'std::int64_t', 'int16': 'std::int64_t', 'byte': 'std::int64_t', 'bool': 'std::int64_t',
           'double': 'double', 'single': 'double', 'object': 'std::shared_ptr<IInterface>',
           'bag': 'std::shared_ptr<IInterface>', 'variant-bytes': 'std::shared_ptr<IInterface>',
           'items': 'std::shared_ptr<IInterface>', 'numbers': 'std::shared_ptr<IInterface>'}


def block_size(cls):
    """The size of the class's block of values as a C++ expression; '' for none."""
    counts = {}
    for entry in all_entries(cls):
        storage = STORAGE.get(entry.kind, 'std::string')
        counts[storage] = counts.get(storage, 0) + 1
    return ' + '.join('sizeof(%s) * %d' % (t, n) for t, n in sorted(counts.items()))


def info_name(cls):
    return 'k%sClass' % cls.word


def array_name(cls, entry):
    return 'k%s%sArray' % (cls.word, entry.accessor)


def array_row(cls, entry):
    prefix, suffix = entry.format.split('%d')
    fill = entry.default[1] if entry.default else 0
    return 'static const ArrayInfo %s = {%s, %s, %s, %s, MissingItem::%s, %d};' % (
        array_name(cls, entry), cxx_string(prefix), cxx_string(suffix),
        cxx_string(entry.nested) if entry.kind == 'items' else 'nullptr',
        cxx_string(entry.value_key) if entry.value_key else 'nullptr',
        'DefaultItem' if entry.missing_elements == 'default' else 'Skip', fill)


def entry_row(entry, by_word, array=None):
    kind = KINDS[entry.kind][0]
    write = entry.write or ('when-held' if entry.kind in ('object', 'bag', 'variant-bytes') else 'always')
    flags = []
    if entry.transient:
        flags.append('kTransient')
    if entry.write_failed_text:
        flags.append('kWriteFailedText')
    if entry.wrap_store:
        flags.append('kWrapStore')
    number, real, text = 0, 0.0, 'nullptr'
    form = entry.default[0] if entry.default else None
    if form == 'int':
        number = entry.default[1]
        if entry.kind == 'int32' and number > 2**31 - 1:
            number -= 2**32
        if entry.kind == 'int16' and number > 2**15 - 1:
            number -= 2**16
    elif form == 'real':
        real = entry.default[1]
    elif form == 'now':
        flags.append('kDefaultNow')
        real = entry.default[1]
    elif form == 'text':
        text = cxx_string(entry.default[1])
    elif form == 'new':
        flags.append('kDefaultFresh')
    elif form == 'fill':
        number = entry.default[1]
    if entry.kind == 'binary' and form != 'fill':
        number = -1
    if entry.kind in ('text', 'text-whole', 'guid-text', 'guid-text-whole', 'sealed-text') and text == 'nullptr':
        text = '""'
    if entry.kind == 'object':
        text = cxx_string(entry.nested)
    if entry.kind in ARRAY_KINDS:
        number, text = 0, 'nullptr'
    size = entry.buffer or entry.size or 0
    return '{%s, %s, Kind::%s, WriteRule::%s, %s, %d, %d, %s, %s, %s%s}' % (
        cxx_string(entry.key), cxx_string(entry.store_as) if entry.store_as else 'nullptr', kind,
        WRITE_RULES[write][0], ' | '.join(flags) if flags else '0', size, number, repr(float(real)), text,
        '&' + entry.missing if entry.missing else 'nullptr', ', &' + array if array else '')


def render_source(stem, name, file_classes, by_word):
    out = [generated_banner(name), '#include "%s/%s_classes.h"' % (STYLE['package'], stem), '',
           'namespace korvane {', '']
    for cls in file_classes:
        out.append('%s::~%s() = default;' % (cls.intf_name, cls.intf_name))
    out += ['', 'namespace config::classes {', '']
    for cls in file_classes:
        for e in all_entries(cls):
            if e.kind in ARRAY_KINDS:
                out.append(array_row(cls, e))
        rows = [entry_row(e, by_word, array_name(cls, e) if e.kind in ARRAY_KINDS else None) for e in all_entries(cls)]
        entries = 'nullptr'
        if rows:
            out.append('static const Entry k%sEntries[] = {' % cls.word)
            out += ['    %s,' % row for row in rows]
            out.append('};')
            entries = 'k%sEntries' % cls.word
        list_ref = 'nullptr'
        if cls.kind == 'list':
            items = list_items(cls)
            prefix, suffix = items['format'].split('%d')
            out.append('static const ListInfo k%sList = {%s, %s, %s, %s, PastEnd::%s, MissingItem::%s, %s, %s, %s};' % (
                cls.word, cxx_string(items['item']), cxx_string(prefix), cxx_string(suffix),
                cxx_string(items['count']), VARIANTS[items['variant']],
                'DefaultItem' if items['missing'] == 'default' else 'Skip',
                'true' if items['keep'] else 'false', 'true' if items['own_first'] else 'false',
                cxx_string(items['inline']) if items['inline'] else 'nullptr'))
            list_ref = '&k%sList' % cls.word
        out.append('const ClassInfo %s = {%s, %s, %d, %s, %s, %s};' % (
            info_name(cls), cxx_string(cls.word), entries, len(rows), list_ref,
            cxx_string(cls.wrap_load) if cls.wrap_load else 'nullptr',
            cxx_string(cls.wrap_store) if cls.wrap_store else 'nullptr'))
        out.append('')
    out += ['}  // namespace config::classes', '']
    for cls in file_classes:
        out.append('%s::~%s() = default;' % (cls.class_name, cls.class_name))
        if cls.create != 'blank':
            out.append('void %s::CreateObj(const std::shared_ptr<IDataRegistryMultiValue>& bag, '
                       'std::shared_ptr<%s>& obj) {' % (cls.class_name, cls.intf_name))
            out.append('  auto made = std::make_shared<%s>();' % cls.class_name)
            if cls.create == 'late':
                out.append('  obj = made;  // late populate: the caller holds the object while it loads')
                out.append('  obj->PopulateFromMultiValue(bag);')
            else:
                out.append('  made->PopulateFromMultiValue(bag);')
                out.append('  obj = std::move(made);')
            out.append('}')
        out.append('')
    out.append('namespace config::creators {')
    for cls in file_classes:
        out.append('std::shared_ptr<IQelConfigObject> %s(const BagPtr& bag) {' % creator_name(cls))
        if cls.create == 'blank':
            out.append('  auto made = std::make_shared<%s>();' % cls.class_name)
            out.append('  made->PopulateFromMultiValue(bag);')
            out.append('  return made;')
        else:
            out.append('  std::shared_ptr<%s> made;' % cls.intf_name)
            out.append('  %s::CreateObj(bag, made);' % cls.class_name)
            out.append('  return made;')
        out.append('}')
    out.append('}  // namespace config::creators')
    out.append('')
    for cls in file_classes:
        if not cls.export:
            continue
        if cls.create == 'blank':
            out.append('void %s(std::shared_ptr<%s>& out) { out = std::make_shared<%s>(); }' % (
                cls.export, cls.intf_name, cls.class_name))
        else:
            out.append('void %s(std::shared_ptr<%s>& out, %s) {' % (cls.export, cls.intf_name, export_bag_parameter()))
            out.append('  %s::CreateObj(bag, out);' % cls.class_name)
            out.append('}')
    out += ['', '}  // namespace korvane', '']
    return '\n'.join(out)


def creator_name(cls):
    return 'Create%s' % cls.word


def class_records(ordered):
    """The registry's table of the classes, sorted by word."""
    out = ['const config::ClassRecord kClasses[] = {']
    for cls in ordered:
        if cls.standin:
            out.append('    {%s, nullptr, &config::CreateStandIn, nullptr},' % cxx_string(cls.word))
        else:
            out.append('    {%s, &config::classes::%s, &config::creators::%s, %s},' % (
                cxx_string(cls.word), info_name(cls), creator_name(cls),
                cxx_string(cls.export) if cls.export else 'nullptr'))
    out.append('};')
    return out


def render_registry(classes):
    ordered = sorted(classes, key=lambda c: c.word.encode('utf-8'))
    out = [generated_banner('the configuration declarations'), '#include <span>', '',
           '#include "system/config/config_engine.h"', '#include "system/config/config_exports.h"', '',
           'namespace korvane {', '', 'namespace config::classes {']
    for cls in ordered:
        if not cls.standin:
            out.append('extern const ClassInfo %s;' % info_name(cls))
    out += ['}  // namespace config::classes', '', 'namespace config::creators {']
    for cls in ordered:
        if not cls.standin:
            out.append('std::shared_ptr<IQelConfigObject> %s(const BagPtr& bag);' % creator_name(cls))
    out += ['}  // namespace config::creators', '', 'namespace {', '']
    out += class_records(ordered)
    exports = sorted(c.export for c in classes if c.export)
    out.append('')
    out.append('const char* const kExportNames[] = {')
    out += ['    %s,' % cxx_string(e) for e in exports]
    out.append('};')
    out += ['', '// The library registers its classes as it loads.',
            'const bool registered = (config::RegisterClasses(kClasses), true);', '', '}  // namespace', '',
            'std::span<const char* const> ConfigExportNames() {', '  (void)registered;',
            '  return kExportNames;', '}', '', '}  // namespace korvane', '']
    return '\n'.join(out)


def read_factories(path, name):
    """The factory rows of a table file, in order."""
    rows = []
    with reading(name):
        lines, _ = data_lines(path, 'trailing blanks are not allowed')
        seen = set()
        for number, text in lines:
            if not text:
                continue
            m = FACTORY_ROW.match(text)
            if not m:
                raise TableError(number, "expected '<Factory> <TClass> <IInterface> {GUID} [\"<Item%d>\"]'")
            if m.group('factory') in seen:
                raise TableError(number, "factory '%s' listed twice" % m.group('factory'))
            seen.add(m.group('factory'))
            rows.append({'factory': m.group('factory'), 'class': m.group('cls'), 'intf': m.group('intf'),
                         'iid': m.group('iid').upper(), 'item': m.group('item'), 'line': number, 'name': name})
    return rows


def check_factories(rows, own):
    """Each declared class with an export against its row of the table."""
    by_factory = {r['factory']: r for r in rows}
    for cls in own:
        if cls.standin or not cls.export:
            continue
        row = by_factory.get(cls.export)
        if row is None:
            raise TableError(cls.line, "export '%s' has no row in the factory table" % cls.export, cls.source)
        item = list_items(cls)['format'] if cls.kind == 'list' else None
        declared = (cls.class_name, cls.intf_name, cls.iid, item)
        listed = (row['class'], row['intf'], row['iid'], row['item'])
        if declared != listed:
            raise TableError(cls.line, "%s is declared as %s but its factory row (%s:%d) says %s" % (
                cls.export, declared, row['name'], row['line'], listed), cls.source)


def render_package_registry(package, classes, rows):
    """The registry of a library other than the system library's, with its
    table of factories by name."""
    ordered = sorted(classes, key=lambda c: c.word.encode('utf-8'))
    built = {c.export: c for c in classes if c.export and not c.standin}
    out = [generated_banner('the declarations of %s' % package), '#include <span>', '',
           '#include "system/config/config_engine.h"']
    if rows is not None:
        out.append('#include "%s/factory_table.h"' % package)
    out += ['', 'namespace korvane {', '', 'namespace config::classes {']
    out += ['extern const ClassInfo %s;' % info_name(c) for c in ordered if not c.standin]
    out += ['}  // namespace config::classes', '', 'namespace config::creators {']
    out += ['std::shared_ptr<IQelConfigObject> %s(const BagPtr& bag);' % creator_name(c)
            for c in ordered if not c.standin]
    out += ['}  // namespace config::creators', '', 'namespace {', '']
    out += class_records(ordered)
    out += ['', '// The library registers its classes as it loads.',
            '[[maybe_unused]] const bool registered = (config::RegisterClasses(kClasses), true);']
    if rows is not None:
        out += ['', 'const %s::FactoryRow kFactoryRows[] = {' % os.path.basename(package)]
        for row in rows:
            cls = built.get(row['factory'])
            out.append('    {%s, %s, %s, %s, %s, %s},' % (
                cxx_string(row['factory']), cxx_string(row['class']), cxx_string(row['intf']),
                guid_literal(row['iid']), cxx_string(row['item']) if row['item'] else 'nullptr',
                '&config::creators::%s' % creator_name(cls) if cls else 'nullptr'))
        out.append('};')
    out += ['', '}  // namespace', '']
    if rows is not None:
        out += ['std::span<const %s::FactoryRow> %s::FactoryTable() {' % ((os.path.basename(package),) * 2),
                '  (void)registered;', '  return kFactoryRows;', '}', '']
    out += ['}  // namespace korvane', '']
    return '\n'.join(out)


def run(args):
    package = getattr(args, 'package', None) or 'system/config'
    STYLE['package'], STYLE['extern_c'] = package, package == 'system/config'
    classes, by_word, files = [], {}, []
    files_of = {}
    for path in getattr(args, 'uses', None) or []:
        name = os.path.relpath(path, args.root) if args.root else path
        stem = os.path.splitext(os.path.basename(path))[0]
        with reading(name):
            parse_file(path, name, classes, by_word)
        for cls in classes:
            files_of.setdefault(cls.word, '%s/%s' % (os.path.dirname(name), stem))
    used = set(classes)
    for cls in classes:
        with reading(cls.source):
            resolve_includes(cls, by_word, set())
    for cls in classes:
        with reading(cls.source):
            resolve_base(cls, by_word)
    for path in args.input:
        name = os.path.relpath(path, args.root) if args.root else path
        stem = os.path.splitext(os.path.basename(path))[0]
        with reading(name):
            parse_file(path, name, classes, by_word)
        # By source, not by position: a class declared here may have replaced
        # an earlier file's stand-in, which moves the list under any index.
        files.append((stem, name, [c for c in classes if c.source == name]))
    by_source = {name: stem for stem, name, _ in files}
    files_of.update({c.word: '%s/%s' % (package, by_source[c.source]) for c in classes if c.source in by_source})
    for stem, name, file_classes in files:
        with reading(name):
            for cls in file_classes:
                resolve_includes(cls, by_word, set())
    for stem, name, file_classes in files:
        with reading(name):
            for cls in file_classes:
                resolve_base(cls, by_word)
    for stem, name, file_classes in files:
        with reading(name):
            check_all_for(file_classes, classes, by_word)
    outputs = {}
    for stem, name, file_classes in files:
        own = [c for c in file_classes if not c.standin]
        outputs['%s_intf.h' % stem] = render_intf(stem, name, own, by_word, files_of)
        outputs['%s_classes.h' % stem] = render_classes(stem, name, own, by_word, files_of)
        outputs['%s_gen.cpp' % stem] = render_source(stem, name, own, by_word)
    own_classes = [c for c in classes if c not in used]
    if package == 'system/config':
        outputs['config_registry_gen.cpp'] = render_registry(classes)
    else:
        rows = None
        if getattr(args, 'factories', None):
            name = os.path.relpath(args.factories, args.root) if args.root else args.factories
            rows = read_factories(args.factories, name)
            check_factories(rows, own_classes)
        outputs['%s_registry_gen.cpp' % os.path.basename(package)] = render_package_registry(
            package, own_classes, rows)
    for file_name, text in outputs.items():
        write_if_changed(os.path.join(args.out_dir, file_name), text)


def check_all_for(file_classes, classes, by_word):
    """Checks each class of one file against every file's declarations; the
    export and GUID checks run over the classes read so far, so a clash names
    the later line."""
    for cls in file_classes:
        if not cls.standin:
            check_class(cls, by_word)
    exports, iids = {}, {}
    for cls in classes:
        if cls.standin:
            continue
        if cls.export:
            if cls.export in exports:
                first = exports[cls.export]
                if cls in file_classes:
                    raise TableError(cls.line, "export '%s' used twice (first %s:%d)" %
                                     (cls.export, first.source, first.line))
            else:
                exports[cls.export] = cls
        other = iids.get(cls.iid)
        if other is not None and not (other.shares_iid and cls.shares_iid) and cls in file_classes:
            raise TableError(cls.line, "GUID %s of %s is given to %s too (%s:%d); mark both 'shares-iid'" %
                             (cls.iid, cls.intf_name, other.intf_name, other.source, other.line))
        iids.setdefault(cls.iid, cls)
