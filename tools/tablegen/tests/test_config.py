#!/usr/bin/env python3
"""The config form: each kind of faulty declaration stops the run with its file
and line and writes nothing; a good file gives stable output."""

import os
import subprocess
import sys
import tempfile
import unittest

from support import FIXTURES, TOOL

with open(os.path.join(FIXTURES, 'config_good.cfg'), encoding='utf-8') as good_file:
    GOOD = good_file.read()


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def run_config(text, out_dir):
    path = os.path.join(out_dir, 'in', 'group.cfg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return subprocess.run([sys.executable, TOOL, '--form', 'config', '--input', path,
                           '--out-dir', os.path.join(out_dir, 'out'), '--root', os.path.join(out_dir, 'in')],
                          capture_output=True, text=True)


def line_of(text):
    return GOOD.split('\n').index(text) + 1


# (the good line replaced, its replacement, the message)
FAULTS = [
    ('entry "X" int32 default -3', 'entri "X" int32', "unknown directive 'entri'"),
    ('entry "Label" text default "none" buffer 16', 'entry "x" int16',
     "key 'x' given twice (line %d)" % line_of('entry "X" int32 default -3')),
    # The later entry is the one at fault.
    ('entry "Label" text default "none" buffer 16', 'entry "home3" text',
     "key 'Home3' given twice (line %d)" % line_of('entry "Label" text default "none" buffer 16'),
     line_of('entry "Home" wg-words accessor Workgroup')),
    ('items Point "Point%d" form-b', 'items Point "Point%d%d" form-b', "item format 'Point%d%d' must hold exactly one %d"),
    ('items Point "Point%d" form-b', 'items Point "Point" form-b', "item format 'Point' must hold exactly one %d"),
    ('entry "X" int32 default -3', 'entry "X" int32 default 4294967296', 'default 4294967296 does not fit a int32 entry'),
    ('entry "X" int32 default -3', 'entry "X" int32 default "3"', 'default \'3\' does not fit a int32 entry'),
    ('entry "Label" text default "none" buffer 16', 'entry "Label" text default "seventeen bytes.." buffer 16',
     'default does not fit the 16-byte buffer'),
    ('entry "When" double default now-1.5 write non-zero', 'entry "When" double default 2024-02-30',
     "default '2024-02-30' is not a date"),
    ('entry "Points" object class Points', 'entry "Points" object class Pointz',
     "nested class 'Pointz' is neither declared nor a stand-in"),
    ('export GetQelPointsObj', 'export GetQelPointObj', "export 'GetQelPointObj' used twice (first group.cfg:%d)" %
     line_of('class Point')),
    ('iid {11111111-2222-3333-4444-555555555556}', 'iid {11111111-2222-3333-4444-555555555555}',
     "GUID {11111111-2222-3333-4444-555555555555} of IQelHolder is given to IQelPoint too (group.cfg:%d); "
     "mark both 'shares-iid'" % line_of('class Point')),
    ('entry "UserData" bag', 'entry "UserData" bag write non-zero', "write rule 'non-zero' does not fit a bag entry"),
    ('entry "UserData" bag', 'entry "UserData" bag default 0', 'a bag entry takes no default'),
    ('base Point', 'base Pointt', "base class 'Pointt' is not declared"),
    ('hooks', 'hooks now', "'hooks' takes nothing"),
    # Overloads differ in their parameters; the same parameters twice are a fault.
    ('operation std::int32_t IndexOfX(std::int32_t x)',
     'operation std::int32_t IndexOfX(std::int32_t x)\noperation std::int32_t IndexOfX(std::int32_t x)',
     "operation 'IndexOfX' given twice (line %d)" % line_of('operation std::int32_t IndexOfX(std::int32_t x)'),
     line_of('operation std::int32_t IndexOfX(std::int32_t x)') + 1),
    ('entry "Mark" int32', 'entry "label" int32', "key 'label' given twice (line %d)" %
     line_of('entry "Label" text default "none" buffer 16')),
    ('entry "Mark" int32', 'entry "Mark" int32 shadow', "shadow entry 'Mark' matches no entry of the same kind in 'Point'"),
    ('entry "X" int32 default 7 shadow', 'entry "X" text shadow',
     "shadow entry 'X' matches no entry of the same kind in 'Point'"),
    ('entry "UserData" bag', 'entry "UserData" bag shadow', "shadow entry 'UserData' needs a base class"),
    ('entry "UserData" bag', 'entry "UserData" bag write-failed-text', 'write-failed-text is for object entries'),
]


class Faults(unittest.TestCase):
    def test_each_fault_stops_with_file_and_line(self):
        for good, bad, message, *at in FAULTS:
            with self.subTest(bad=bad), tempfile.TemporaryDirectory() as out:
                self.assertIn(good, GOOD)
                text = GOOD.replace(good, bad, 1)
                result = run_config(text, out)
                self.assertEqual(result.returncode, 1, result.stderr)
                line = at[0] if at else line_of(good)
                if 'used twice' in message or 'GUID' in message:
                    line = [n for n in range(line, 0, -1) if text.split('\n')[n - 1].startswith(('class', 'list'))][0]
                self.assertEqual(result.stderr.splitlines()[0], 'group.cfg:%d: %s' % (line, message))
                self.assertFalse(os.path.exists(os.path.join(out, 'out')))

    def test_stand_ins_yield_to_the_file_that_builds_the_class(self):
        other = 'standin Later\n\nclass Another\niid derived\nentry "Later" object class Later\nend\n'
        built = 'class Later\niid derived\nexport GetQelLaterObj\nentry "Y" int32\nend\n'
        for files in ((GOOD, other), (GOOD, other, built), (built, other, GOOD)):
            with self.subTest(count=len(files)), tempfile.TemporaryDirectory() as out:
                paths = []
                for n, text in enumerate(files):
                    paths += ['--input', os.path.join(out, 'g%d.cfg' % n)]
                    with open(paths[-1], 'w', encoding='utf-8') as f:
                        f.write(text)
                result = subprocess.run([sys.executable, TOOL, '--form', 'config'] + paths +
                                        ['--out-dir', os.path.join(out, 'out'), '--root', out],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                registry = read(os.path.join(out, 'out', 'config_registry_gen.cpp'))
                stood_in = '{"Later", nullptr, &config::CreateStandIn, nullptr}' in registry
                self.assertEqual(stood_in, built not in files)
                self.assertEqual(registry.count('{"Later"'), 1)
        # A class built twice is still a fault.
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(run_config(built + built.replace('GetQelLaterObj', 'GetQelLater2Obj'), out).returncode, 1)

    def test_shared_guids_are_allowed_when_both_say_so(self):
        text = GOOD.replace('iid {11111111-2222-3333-4444-555555555556}',
                            'iid {11111111-2222-3333-4444-555555555555}\nshares-iid')
        text = text.replace('export GetQelPointObj', 'export GetQelPointObj\nshares-iid')
        with tempfile.TemporaryDirectory() as out:
            result = run_config(text, out)
            self.assertEqual(result.returncode, 0, result.stderr)


class Good(unittest.TestCase):
    def test_output_is_stable_and_thin(self):
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as out:
                result = run_config(GOOD, out)
                self.assertEqual(result.returncode, 0, result.stderr)
                folder = os.path.join(out, 'out')
                outputs.append({n: read(os.path.join(folder, n)) for n in os.listdir(folder)})
        self.assertEqual(outputs[0], outputs[1])
        files = outputs[0]
        self.assertEqual(sorted(files), ['config_registry_gen.cpp', 'group_classes.h', 'group_gen.cpp', 'group_intf.h'])
        intf = files['group_intf.h']
        self.assertIn('virtual std::int32_t GetX() = 0;', intf)
        self.assertIn('virtual TWorkgroupLevels GetWorkgroup() = 0;', intf)
        self.assertIn('virtual std::shared_ptr<IQelConfigObject> GetOpaque() = 0;', intf)
        self.assertLess(intf.index('void Add('), intf.index('std::int32_t IndexOfX(std::int32_t x) = 0;'))
        source = files['group_gen.cpp']
        self.assertIn('{"When", nullptr, Kind::Double, WriteRule::NonZero, kDefaultNow, 0, 0, 1.5, nullptr, nullptr}',
                      source)
        self.assertIn('{"Label", nullptr, Kind::Text, WriteRule::Always, 0, 16, 0, 0.0, "none", nullptr}', source)
        self.assertIn('obj = made;  // late populate', source)
        self.assertIn('class KORVANE_API IQelMarkedPoint : public IQelPoint {', intf)
        self.assertIn('std::int32_t GetMark() override { return state_.Int(4); }', files['group_classes.h'])
        self.assertIn('std::int32_t GetX() override { return state_.Int(0); }', files['group_classes.h'])
        self.assertIn('virtual std::int32_t IndexOfX(double x) = 0;', intf)
        # Only the class that asks for hooks calls them after the engine.
        classes = files['group_classes.h']
        self.assertEqual(classes.count('{ state_.Load(bag); AfterLoad(bag); }'), 1)
        self.assertEqual(classes.count('{ state_.Store(bag); AfterStore(*bag); }'), 1)
        self.assertIn('void AfterStore(IDataRegistryMultiValue& bag) const;', classes)
        # The shadowing X keeps the base's slot 0 and declares no accessor of its own.
        self.assertIn('{"X", nullptr, Kind::Int32, WriteRule::Always, 0, 0, 7, 0.0, nullptr, nullptr}', source)
        named = intf[intf.index('class KORVANE_API IQelNamedPoint'):]
        self.assertNotIn('GetX', named[:named.index('};')])
        named = classes[classes.index('class TQelNamedPoint'):]
        self.assertIn('std::int32_t GetX() override { return state_.Int(0); }', named)
        registry = files['config_registry_gen.cpp']
        self.assertIn('{"Later", nullptr, &config::CreateStandIn, nullptr}', registry)
        self.assertLess(registry.index('{"Holder"'), registry.index('{"Later"'))

    def test_a_fresh_identifier_default_sets_its_flag(self):
        text = GOOD + '\nclass Tagged\niid derived\nexport none\nentry "GUID" guid-text default new\nend\n'
        with tempfile.TemporaryDirectory() as out:
            result = run_config(text, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            source = read(os.path.join(out, 'out', 'group_gen.cpp'))
        self.assertIn('{"GUID", nullptr, Kind::GuidText, WriteRule::Always, kDefaultFresh, 261, 0, 0.0, "", nullptr}',
                      source)
    def test_arrays_declare_their_layout_and_private_access(self):
        arrays = ('\nclass Track\niid derived\nexport none\nentry "Name" text\n'
                  'entry "Stops" items class Point format "Stop%d" missing default\n'
                  'entry "Codes" numbers format "Code%d" default 1 missing default\n'
                  'entry "Groups" numbers format "Group%d" value "GroupNum"\nend\n')
        with tempfile.TemporaryDirectory() as out:
            result = run_config(GOOD + arrays, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            source = read(os.path.join(out, 'out', 'group_gen.cpp'))
            classes = read(os.path.join(out, 'out', 'group_classes.h'))
            intf = read(os.path.join(out, 'out', 'group_intf.h'))
        self.assertIn('static const ArrayInfo kTrackStopsArray = {"Stop", "", "Point", nullptr, MissingItem::DefaultItem, 0};',
                      source)
        self.assertIn('static const ArrayInfo kTrackCodesArray = {"Code", "", nullptr, nullptr, MissingItem::DefaultItem, 1};',
                      source)
        self.assertIn('static const ArrayInfo kTrackGroupsArray = {"Group", "", nullptr, "GroupNum", MissingItem::Skip, 0};',
                      source)
        self.assertIn('{"Stops", nullptr, Kind::ItemArray, WriteRule::Always, 0, 0, 0, 0.0, nullptr, nullptr, '
                      '&kTrackStopsArray}', source)
        self.assertIn('std::vector<std::int32_t>& CodesArray() { return state_.NumberArray(2); }', classes)
        self.assertIn('std::vector<std::shared_ptr<IQelConfigObject>>& StopsArray() { return state_.ItemArray(1); }',
                      classes)
        track = intf[intf.index('class KORVANE_API IQelTrack'):]
        self.assertNotIn('Stops', track[:track.index('};')])
        # Each fault of an array declaration names its line.
        for good, bad, message in [
            ('items class Point format "Stop%d"', 'items format "Stop%d"', 'an items entry needs its class'),
            ('numbers format "Code%d"', 'numbers', 'an array entry needs its element format'),
            ('format "Code%d" default 1', 'format "Code" default 1', 'element format must be a quoted text with exactly one %d'),
            ('missing default\nentry "Groups"', 'missing later\nentry "Groups"', "missing of an array is 'skip' or 'default'"),
            ('format "Code%d" default 1', 'format "Code%d" default 1 write non-zero',
             "write rule 'non-zero' does not fit a numbers entry"),
            ('class Point format "Stop%d"', 'class Pointz format "Stop%d"',
             "nested class 'Pointz' is neither declared nor a stand-in"),
        ]:
            with self.subTest(bad=bad), tempfile.TemporaryDirectory() as out:
                text = GOOD + arrays.replace(good, bad, 1)
                at = [n for n, text_line in enumerate(text.split('\n'), 1) if bad.split('\n')[0] in text_line][0]
                result = run_config(text, out)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.splitlines()[0], 'group.cfg:%d: %s' % (at, message))

    def test_includes_copy_another_classs_entries_in_place(self):
        text = GOOD + ('\nclass Copy\niid derived\nexport none\nentry "Own" int32\n'
                       'include Point "label" "When"\nentry "Last" int32\nend\n')
        with tempfile.TemporaryDirectory() as out:
            result = run_config(text, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            source = read(os.path.join(out, 'out', 'group_gen.cpp'))
            classes = read(os.path.join(out, 'out', 'group_classes.h'))
        rows = source[source.index('kCopyEntries[] = {'):]
        rows = rows[:rows.index('};')]
        self.assertEqual([r.split(',')[0].strip(' {') for r in rows.split('\n')[1:-1]],
                         ['"Own"', '"Label"', '"When"', '"Last"'])
        self.assertIn('{"Label", nullptr, Kind::Text, WriteRule::Always, 0, 16, 0, 0.0, "none", nullptr}', rows)
        self.assertIn('std::int32_t GetLast() override { return state_.Int(3); }', classes)
        for bad, message in [('include Point "Nope"', "class 'Point' has no entry 'Nope' to include"),
                             ('include Pointz "X"', "included class 'Pointz' is not declared"),
                             ('include Point X', 'expected \'include <Class> "<Key>" ...\''),
                             ('include Point "X" "x"', "key 'X' given twice (line %d)")]:
            with self.subTest(bad=bad), tempfile.TemporaryDirectory() as out:
                faulty = text.replace('include Point "label" "When"', bad)
                line = faulty.split('\n').index(bad) + 1
                result = run_config(faulty, out)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.splitlines()[0],
                                 'group.cfg:%d: %s' % (line, message.replace('%d', str(line)) if '%d' in message else message))

    def test_whole_identifiers_credentials_and_fixed_write_texts(self):
        text = GOOD + ('\nclass Secret\niid derived\nexport none\nentry "GUID" guid-text-whole default new\n'
                       'entry "Password" sealed-text\nentry "Inner" object class Secret write-failed-text\n'
                       'entry "Part" object class Secret wrap-store\nend\n')
        with tempfile.TemporaryDirectory() as out:
            result = run_config(text, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            source = read(os.path.join(out, 'out', 'group_gen.cpp'))
        for row in ('{"GUID", nullptr, Kind::GuidTextWhole, WriteRule::Always, kDefaultFresh, 0, 0, 0.0, "", nullptr}',
                    '{"Password", nullptr, Kind::SealedText, WriteRule::Always, 0, 0, 0, 0.0, "", nullptr}',
                    '{"Inner", nullptr, Kind::Object, WriteRule::WhenHeld, kWriteFailedText, 0, 0, 0.0, "Secret", nullptr}',
                    '{"Part", nullptr, Kind::Object, WriteRule::WhenHeld, kWrapStore, 0, 0, 0.0, "Secret", nullptr}'):
            self.assertIn(row, source)

    def test_a_stand_in_gives_way_to_the_declaration_in_another_file(self):
        # Early comes before the class that replaces the other file's stand-in:
        # it must still be this file's.
        later = ('standin Point\nstandin Later\n\nclass Early\niid derived\nexport none\nentry "Z" int32\nend\n\n'
                 'class Later\niid derived\nentry "Y" int32\nend\n')
        with tempfile.TemporaryDirectory() as out:
            os.makedirs(os.path.join(out, 'in'))
            paths = []
            for name, text in (('group.cfg', GOOD), ('later.cfg', later)):
                paths.append(os.path.join(out, 'in', name))
                with open(paths[-1], 'w', encoding='utf-8') as f:
                    f.write(text)
            result = subprocess.run([sys.executable, TOOL, '--form', 'config', '--input', paths[0], '--input',
                                     paths[1], '--out-dir', os.path.join(out, 'out'), '--root',
                                     os.path.join(out, 'in')], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn('virtual std::shared_ptr<IQelLater> GetOpaque() = 0;',
                          read(os.path.join(out, 'out', 'group_intf.h')))
            self.assertIn('class KORVANE_API IQelEarly', read(os.path.join(out, 'out', 'later_intf.h')))
            registry = read(os.path.join(out, 'out', 'config_registry_gen.cpp'))
            self.assertNotIn('CreateStandIn', registry)


RING = ('class Ring\niid {99999999-2222-3333-4444-555555555555}\nexport GetQelRingObj\n'
        'entry "Points" object class Points\nend\n')
RING_ROWS = ('# factories\nGetQelRingObj TQelRing IQelRing {99999999-2222-3333-4444-555555555555}\n'
             'GetQelLaterObj TQelLater IQelLater {99999999-2222-3333-4444-555555555556} "Later%d"\n')


def run_package(ring, rows, out):
    """The system file GOOD used by a package 'eng/defs' declaring ring, with the factory rows."""
    files = {'sys/group.cfg': GOOD, 'eng/defs/ring.cfg': ring, 'eng/defs/factories.tbl': rows}
    for name, text in files.items():
        path = os.path.join(out, 'in', name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
    folder = os.path.join(out, 'in')
    return subprocess.run([sys.executable, TOOL, '--form', 'config', '--package', 'eng/defs',
                           '--uses', os.path.join(folder, 'sys/group.cfg'),
                           '--input', os.path.join(folder, 'eng/defs/ring.cfg'),
                           '--factories', os.path.join(folder, 'eng/defs/factories.tbl'),
                           '--out-dir', os.path.join(out, 'out'), '--root', folder], capture_output=True, text=True)


class Package(unittest.TestCase):
    def test_a_package_nests_the_system_classes_and_lists_its_factories(self):
        with tempfile.TemporaryDirectory() as out:
            result = run_package(RING, RING_ROWS, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(sorted(os.listdir(os.path.join(out, 'out'))),
                             ['defs_registry_gen.cpp', 'ring_classes.h', 'ring_gen.cpp', 'ring_intf.h'])
            intf = read(os.path.join(out, 'out', 'ring_intf.h'))
            self.assertNotIn('extern "C"', intf)
            self.assertIn('void GetQelRingObj(std::shared_ptr<IQelRing>& out, std::shared_ptr<IDataRegistryMultiValue> bag);',
                          intf)
            self.assertIn('#include "sys/group_intf.h"', read(os.path.join(out, 'out', 'ring_classes.h')))
            self.assertIn('#include "eng/defs/ring_classes.h"', read(os.path.join(out, 'out', 'ring_gen.cpp')))
            registry = read(os.path.join(out, 'out', 'defs_registry_gen.cpp'))
            self.assertIn('"GetQelRingObj", "TQelRing", "IQelRing", Guid::Parse("{99999999-2222-3333-4444-555555555555}"), '
                          'nullptr, &config::creators::CreateRing}', registry)
            self.assertIn('"Later%d", nullptr}', registry)
            self.assertNotIn('CreatePoint', registry, 'the used classes are registered by their own library')

    def test_a_declaration_must_match_its_factory_row(self):
        cases = [
            (RING_ROWS.replace('555555555555}', '555555555557}', 1), 'GetQelRingObj is declared as'),
            (RING_ROWS.replace('GetQelRingObj', 'GetQelRoundObj'), "export 'GetQelRingObj' has no row"),
            (RING_ROWS + 'GetQelLaterObj TQelLater IQelLater {99999999-2222-3333-4444-555555555556}\n',
             "factory 'GetQelLaterObj' listed twice"),
            (RING_ROWS.replace('IQelRing {', 'IQelRing{'), 'expected'),
        ]
        for rows, message in cases:
            with self.subTest(message=message), tempfile.TemporaryDirectory() as out:
                result = run_package(RING, rows, out)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(os.path.join(out, 'out', 'defs_registry_gen.cpp')))


if __name__ == '__main__':
    unittest.main()
