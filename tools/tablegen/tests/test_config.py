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
    ('entry "Mark" int32', 'entry "label" int32', "key 'label' given twice (line %d)" %
     line_of('entry "Label" text default "none" buffer 16')),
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
        registry = files['config_registry_gen.cpp']
        self.assertIn('{"Later", nullptr, &config::CreateStandIn, nullptr}', registry)
        self.assertLess(registry.index('{"Holder"'), registry.index('{"Later"'))

    def test_a_fresh_identifier_default_sets_its_flag(self):
        text = GOOD + '\nclass Tagged\niid derived\nentry "GUID" guid-text default new\nend\n'
        with tempfile.TemporaryDirectory() as out:
            result = run_config(text, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            source = read(os.path.join(out, 'out', 'group_gen.cpp'))
        self.assertIn('{"GUID", nullptr, Kind::GuidText, WriteRule::Always, kDefaultFresh, 261, 0, 0.0, "", nullptr}',
                      source)


if __name__ == '__main__':
    unittest.main()
