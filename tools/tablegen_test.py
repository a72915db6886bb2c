#!/usr/bin/env python3
"""Runs tablegen.py on the fixture data files: faulty files must stop the run
with their file and line and write nothing; a good file gives stable output."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tablegen.py')
FIXTURES = None

# fixture, expected first line of the error output
FAULTS = [
    ('row_count_mismatch.tbl', "row_count_mismatch.tbl:11: table 'Short' declares 3 rows but has 2"),
    ('unknown_directive.tbl', "unknown_directive.tbl:5: unknown key 'default'"),
    ('unknown_missing_column.tbl', "unknown_missing_column.tbl:4: missing names unknown column 'txt'"),
    ('short_row.tbl', 'short_row.tbl:6: row has 2 values, table Options has 3 columns'),
    ('unquoted_text.tbl', "unquoted_text.tbl:6: 'One' is not an integer"),
    ('bad_not_found.tbl', "bad_not_found.tbl:4: not-found text '?%s' may hold one %d and no other %"),
    ('value_out_of_range.tbl', 'value_out_of_range.tbl:5: 4294967296 does not fit 32 bits'),
    ('no_end.tbl', "no_end.tbl:5: table 'Options' has no 'end'"),
]

# The schema form: each fixture is schema_good.tbl with one fault.
SCHEMA_FAULTS = [
    ('schema_column_count_mismatch.tbl',
     "schema_column_count_mismatch.tbl:15: table 'PEOPLE' declares 4 columns but has 3"),
    ('schema_index_count_mismatch.tbl',
     "schema_index_count_mismatch.tbl:15: table 'PEOPLE' declares 1 indexes but has 2"),
    ('schema_unknown_key.tbl', "schema_unknown_key.tbl:17: unknown key 'colum'"),
    ('schema_unknown_attribute.tbl', "schema_unknown_attribute.tbl:18: unknown column attribute 'nullable'"),
    ('schema_index_unknown_column.tbl', "schema_index_unknown_column.tbl:19: index names unknown column 'FILEKY'"),
    ('schema_no_field_kind.tbl', "schema_no_field_kind.tbl:17: column 'FILEKEY': int(3) has no field kind"),
    ('schema_shares_unknown_table.tbl', "schema_shares_unknown_table.tbl:22: unknown table 'PERSONS'"),
    ('schema_step_unknown_column.tbl',
     "schema_step_unknown_column.tbl:26: table 'PEOPLE' has no column 'SURNAME'"),
    ('schema_wg_unknown_date_column.tbl',
     "schema_wg_unknown_date_column.tbl:38: table 'PEOPLE' has no column 'EFFDATE'"),
    ('schema_section_count_mismatch.tbl',
     'schema_section_count_mismatch.tbl:33: stored-procedures declares 2 rows but has 1'),
    # A descriptor file read as a schema stops at its first directive.
    ('good.tbl', "good.tbl:3: expected 'schema-types', found 'table'"),
]

# The typed form: each fixture is typed_good.tbl with one fault, checked
# against schema_good.tbl.
TYPED_FAULTS = [
    ('typed_unknown_column.tbl', "typed_unknown_column.tbl:6: table 'PEOPLE' has no column 'SURNAME'"),
    ('typed_bad_type.tbl', "typed_bad_type.tbl:5: property 'FileKey': type text does not fit column 'FILEKEY' (int(4))"),
    ('typed_unknown_type.tbl', "typed_unknown_type.tbl:5: unknown value type 'money'"),
    ('typed_naming_rule.tbl', "typed_naming_rule.tbl:5: property 'Key' does not name column 'FILEKEY' in mixed case"),
    ('typed_unknown_table.tbl', "typed_unknown_table.tbl:3: unknown table 'PERSONS'"),
    ('typed_option_of_other_type.tbl', "typed_option_of_other_type.tbl:5: option 'cut' is only for text properties"),
    ('typed_wg_base_without_columns.tbl',
     "typed_wg_base_without_columns.tbl:3: table 'PEOPLE' has no column 'WG1' for its wg base"),
    ('typed_default_unknown_property.tbl',
     "typed_default_unknown_property.tbl:8: default names unknown property 'Nmae'"),
    ('typed_order.tbl', "typed_order.tbl:10: 'list' cannot follow the operations"),
    ('typed_derived_unknown.tbl',
     "typed_derived_unknown.tbl:7: unknown table 'Persons' to derive from (declare it first)"),
]


def run(fixture, out_dir, form='descriptors'):
    header = os.path.join(out_dir, 'out.h')
    source = os.path.join(out_dir, 'out.cpp')
    result = subprocess.run(
        [sys.executable, TOOL, '--form', form, '--input', os.path.join(FIXTURES, fixture), '--name', fixture,
         '--header', header, '--source', source, '--include', 'out.h'],
        capture_output=True, text=True)
    return result, header, source


def run_typed(fixture, out_dir):
    result = subprocess.run(
        [sys.executable, TOOL, '--form', 'typed', '--schema', os.path.join(FIXTURES, 'schema_good.tbl'),
         '--input', os.path.join(FIXTURES, fixture), '--out-dir', out_dir, '--root', FIXTURES],
        capture_output=True, text=True)
    return result


class Faults(unittest.TestCase):
    def test_each_fault_stops_with_file_and_line(self):
        for fixture, expected in FAULTS:
            with self.subTest(fixture=fixture), tempfile.TemporaryDirectory() as out:
                result, header, source = run(fixture, out)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.splitlines()[0], expected)
                self.assertFalse(os.path.exists(header) or os.path.exists(source))


class SchemaFaults(unittest.TestCase):
    def test_each_fault_stops_with_file_and_line(self):
        for fixture, expected in SCHEMA_FAULTS:
            with self.subTest(fixture=fixture), tempfile.TemporaryDirectory() as out:
                result, header, source = run(fixture, out, form='schema')
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.splitlines()[0], expected)
                self.assertFalse(os.path.exists(header) or os.path.exists(source))


class GoodSchema(unittest.TestCase):
    def test_output_is_stable_and_shares_arrays(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            first, header, source = run('schema_good.tbl', a, form='schema')
            second, _, source2 = run('schema_good.tbl', b, form='schema')
            self.assertEqual((first.returncode, second.returncode), (0, 0), first.stderr)
            with open(source) as f1, open(source2) as f2:
                text = f1.read()
                self.assertEqual(text, f2.read())
            with open(header) as f:
                head = f.read()
        self.assertTrue(head.startswith('// Generated by tools/tablegen.py from schema_good.tbl. Do not edit.\n'))
        self.assertIn('KORVANE_API const TQelDBTableDefinition& FORMERPEOPLE();', head)
        # Running offsets, flags 2 (unique) and 4 (not null), the seed of the identity.
        fields = ['    {"UNIQUEID", 15, 0, 4, 0, 0, 1000, 1},',
                  '    {"FILEKEY", 1, 4, 4, 0, 2, 0, 0},',
                  '    {"NAME", 11, 8, 31, 0, 4, 0, 0},']
        self.assertIn('\n'.join(fields), text)
        # One segment per index column, numbered within its index.
        segments = ['    {1, 0, 0, 0, {}},  // FILEKEY',
                    '    {2, 0, 0, 1, {}},  // NAME',
                    '    {1, 0, 1, 1, {}},  // FILEKEY']
        self.assertIn('\n'.join(segments), text)
        # The sharing table uses the owner's arrays and, name-only, has no catalogue entry.
        self.assertIn('    {"FORMERPEOPLE", "FORMER.DTA", kFields_PEOPLE, kIndexes_PEOPLE},', text)
        self.assertNotIn('kFields_FORMERPEOPLE', text)
        master = text.split('kMasterTableDefs[] = {')[1].split('};')[0]
        self.assertEqual(master.strip(), '{"PEOPLE", std::size(kFields_PEOPLE), kFields_PEOPLE, '
                                         'std::size(kIndexes_PEOPLE), kIndexes_PEOPLE},')
        self.assertIn('    {3, "FORMERPEOPLE", "", "", 0, 0},\n    {2, "PEOPLE", "NAME", "\'\'", 1, 0},', text)
        self.assertIn('    {"PEOPLE", 1, "FILEKEY"},', text)


class TypedFaults(unittest.TestCase):
    def test_each_fault_stops_with_file_and_line(self):
        for fixture, expected in TYPED_FAULTS:
            with self.subTest(fixture=fixture), tempfile.TemporaryDirectory() as out:
                result = run_typed(fixture, out)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.splitlines()[0], expected)
                self.assertEqual(os.listdir(out), [])


class GoodTyped(unittest.TestCase):
    def test_output_is_stable_and_follows_the_declarations(self):
        texts = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as out:
                result = run_typed('typed_good.tbl', out)
                self.assertEqual(result.returncode, 0, result.stderr)
                files = sorted(os.listdir(out))
                texts.append({name: pathlib.Path(out, name).read_text(encoding='utf-8') for name in files})
        self.assertEqual(texts[0], texts[1])
        self.assertEqual(sorted(texts[0]), ['complete.h', 'complete_gen.cpp', 'complete_intf.h', 'typed_good.h',
                                            'typed_good_gen.cpp', 'typed_good_intf.h'])
        source = texts[0]['typed_good_gen.cpp']
        self.assertTrue(source.startswith('// Generated by tools/tablegen.py from typed_good.tbl. Do not edit.\n'))
        # Column names come from the schema row; the options reach the value engine.
        self.assertIn('return schema::PEOPLE().FieldDefs[position].Name;', source)
        self.assertIn('std::string TQelPersonEntry::GetName() { return typed::GetText(*this, PeopleColumn(2), true); }',
                      source)
        self.assertIn('typed::SetText(*this, PeopleColumn(2), value, 30);', source)
        self.assertIn('  entry->SetFileKey(NextFileKey());\n  entry->SetName("Jo \\"J\\" Doe");\n', source)
        classes = texts[0]['typed_good.h']
        self.assertIn('    static constexpr std::int32_t NAME = 2;', classes)
        self.assertIn('  bool FindByName(std::string_view name, std::shared_ptr<IQelPersonEntry>& entry) override;',
                      classes)
        self.assertIn('  std::int32_t NextFileKey();', classes)
        interfaces = texts[0]['typed_good_intf.h']
        self.assertIn('  virtual void FindPerson(std::int32_t fileKey, std::shared_ptr<IQelPersonEntry>& entry) = 0;',
                      interfaces)
        complete = texts[0]['complete_gen.cpp']
        self.assertIn('    {"PEOPLE", [](IQelComplete& c) -> std::shared_ptr<IQelDBTable> { return c.GetPeopleTable(); }},\n'
                      '    {"FORMERPEOPLE", nullptr},\n', complete)
        self.assertIn('    {"TQelPeopleTable", "Name", "NAME", 2, typed::ValueType::Text, false},', complete)


class GoodFile(unittest.TestCase):
    def test_output_is_stable_and_keeps_rows_in_order(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            first, header, source = run('good.tbl', a)
            second, header2, source2 = run('good.tbl', b)
            self.assertEqual((first.returncode, second.returncode), (0, 0), first.stderr)
            with open(source) as f1, open(source2) as f2:
                text = f1.read()
                self.assertEqual(text, f2.read())
            with open(header) as f:
                head = f.read()
        self.assertTrue(head.startswith('// Generated by tools/tablegen.py from good.tbl. Do not edit.\n'))
        self.assertIn('constexpr std::string_view Text() const { return caption; }', head)
        self.assertIn('extern KORVANE_API const DescriptorTable<FieldsRow> Fields;', head)
        rows = ['    {7, 1, "Say \\"hi\\"", "back\\\\slash", 40},',
                '    {7, 2, "Second seven", "", 0},',
                '    {-3, 0, "Caf\\303\\251", "x", 5},']
        self.assertIn('\n'.join(rows), text)
        self.assertIn('Fields{"Fields", kFieldsRows, {0, 0, "?%d", "%d?", -1}};', text)


if __name__ == '__main__':
    FIXTURES = sys.argv.pop(1)
    unittest.main()
