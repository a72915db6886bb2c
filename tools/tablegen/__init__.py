"""Turns the data files of the source tree into C++ at build time.

One reader and one error path (reader.py) serve every form; each form has a
module of its own that parses its data file and renders its C++:

    descriptor.py   value tables of foundation/tables/*.tbl (--form descriptors, the default)
    schema.py       the database schema of database/schema/schema.tbl (--form schema)
    typed.py        typed table and row classes of database/tables/*.tbl (--form typed)
    config.py       configuration classes of system/config/*.cfg (--form config)

Run as `python3 tools/tablegen --form <form> ...` (or `python3 -m tablegen`
with tools/ on the path). The type rules live once, in the schema's
field-kinds section: the typed form asks the schema which value type a
column's kind takes.

Any fault stops the run with "<file>:<line>: <message>" and exit status 1,
before anything is written.
"""
