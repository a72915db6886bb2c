-- What the layer keeps in a PostgreSQL database: its own tables, the server
-- catalogue the system's T-SQL reads (as views), and the korv_ functions the
-- rewritten statements call. Run once per database, under an advisory lock,
-- when a connection finds korv_catalogue_2 missing (the number grows with
-- each change, so that an older database is brought up to date).

CREATE EXTENSION IF NOT EXISTS citext;

DO $$ BEGIN
  CREATE DOMAIN korv_bit AS SMALLINT CHECK (VALUE IN (0, 1));
EXCEPTION WHEN duplicate_object THEN NULL;
END $$;

CREATE TABLE IF NOT EXISTS korvane_procedures (
  id SERIAL PRIMARY KEY, name citext NOT NULL UNIQUE, definition TEXT NOT NULL,
  created TIMESTAMP(3) NOT NULL DEFAULT LOCALTIMESTAMP(3));
CREATE TABLE IF NOT EXISTS korvane_roles (
  id SERIAL PRIMARY KEY, name citext NOT NULL UNIQUE, digest TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS korvane_role_members (
  role citext NOT NULL, member citext NOT NULL, PRIMARY KEY (role, member));
CREATE TABLE IF NOT EXISTS korvane_object_properties (
  property citext PRIMARY KEY, types citext NOT NULL);

-- T-SQL joins texts with "+".
DO $$ BEGIN
  CREATE OPERATOR + (LEFTARG = text, RIGHTARG = text, FUNCTION = textcat);
EXCEPTION WHEN duplicate_function OR duplicate_object THEN NULL;
END $$;

-- Names are folded to lower case; a table's or column's comment keeps the
-- name as written (a column's comment then holds its T-SQL type after a line
-- break).
CREATE OR REPLACE VIEW sysobjects AS
  SELECT coalesce(obj_description(c.oid, 'pg_class'), c.relname)::citext AS name, (c.oid::bigint % 1000000000)::integer AS id,
         (CASE c.relkind WHEN 'v' THEN 'V' ELSE 'U' END)::citext AS xtype,
         (CASE c.relkind WHEN 'v' THEN 'V' ELSE 'U' END)::citext AS type,
         1 AS uid, 0 AS parent_obj, NULL::timestamp(3) AS crdate
    FROM pg_class c
   WHERE c.relkind IN ('r', 'v', 'p')
     AND (c.relnamespace = current_schema()::regnamespace
          OR (c.relnamespace = pg_my_temp_schema() AND c.relname LIKE '#%'))
     AND c.relname NOT LIKE 'korvane\_%' AND c.relname NOT IN ('sysobjects', 'syscolumns', 'sysusers')
  UNION ALL
  SELECT t.tgname::citext, (t.oid::bigint % 1000000000)::integer, 'TR', 'TR', 1, 0, NULL
    FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
   WHERE NOT t.tgisinternal AND c.relnamespace = current_schema()::regnamespace
  UNION ALL
  SELECT name, 1000000000 + id, 'P', 'P', 1, 0, created
    FROM korvane_procedures;

CREATE OR REPLACE VIEW syscolumns AS
  SELECT o.id AS id, coalesce(split_part(col_description(c.oid, a.attnum), E'\n', 1), a.attname)::citext AS name,
         a.attnum::integer AS colid,
         coalesce(split_part(col_description(c.oid, a.attnum), E'\n', 2), format_type(a.atttypid, a.atttypmod))::citext
           AS typename,
         CASE WHEN a.attnotnull THEN 0 ELSE 1 END AS isnullable
    FROM sysobjects o
    JOIN pg_class c ON (c.oid::bigint % 1000000000)::integer = o.id
    JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
   WHERE o.xtype IN ('U', 'V');

-- The database's application roles are those DefineApplicationRole recorded.
CREATE OR REPLACE VIEW sysusers AS
  SELECT 0 AS uid, 'public'::citext AS name, 0 AS isapprole, 1 AS issqlrole
  UNION ALL
  SELECT 1, 'dbo', 0, 0
  UNION ALL
  SELECT 16399 + id, name, 1, 0
    FROM korvane_roles;

-- The last part of an object name: "[dbo].[x]", "dbo.x", "tempdb..#t".
CREATE OR REPLACE FUNCTION korv_objname(name text) RETURNS citext
  LANGUAGE sql IMMUTABLE AS $$
  SELECT lower(btrim(regexp_replace(name, '^.*\.', ''), '[]" '))::citext $$;

CREATE OR REPLACE FUNCTION korv_objprop(objtype text, property text) RETURNS integer
  LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN p.property IS NULL THEN NULL WHEN p.types = rtrim($1) THEN 1 ELSE 0 END
    FROM (SELECT 1) one LEFT JOIN korvane_object_properties p ON p.property = $2::citext $$;

-- A date from a date, a text, or a number of days since 1900-01-01. The
-- rewritten statements pass every date argument through korv_datetime.
CREATE OR REPLACE FUNCTION korv_datetime(value timestamp(3)) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$ SELECT value $$;
CREATE OR REPLACE FUNCTION korv_datetime(value text) RETURNS timestamp(3)
  LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN value::timestamp(3);
EXCEPTION WHEN invalid_datetime_format OR datetime_field_overflow THEN
  RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.'
    USING ERRCODE = '22007';
END $$;
CREATE OR REPLACE FUNCTION korv_datetime(value double precision) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$ SELECT timestamp '1900-01-01' + value * interval '1 day' $$;

CREATE OR REPLACE FUNCTION korv_dateadd(part text, amount float8, t timestamp(3)) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE part
    WHEN 'year' THEN t + make_interval(years => trunc(amount)::integer)
    WHEN 'quarter' THEN t + make_interval(months => 3 * trunc(amount)::integer)
    WHEN 'month' THEN t + make_interval(months => trunc(amount)::integer)
    WHEN 'week' THEN t + make_interval(weeks => trunc(amount)::integer)
    WHEN 'hour' THEN t + trunc(amount) * interval '1 hour'
    WHEN 'minute' THEN t + trunc(amount) * interval '1 minute'
    WHEN 'second' THEN t + trunc(amount) * interval '1 second'
    WHEN 'millisecond' THEN t + trunc(amount) * interval '1 millisecond'
    ELSE t + make_interval(days => trunc(amount)::integer) END $$;

-- The boundaries of the part crossed from x to y; weeks begin on Sunday.
CREATE OR REPLACE FUNCTION korv_datediff(part text, x timestamp(3), y timestamp(3)) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE part
    WHEN 'year' THEN extract(year FROM y) - extract(year FROM x)
    WHEN 'quarter' THEN (extract(year FROM y) * 4 + extract(quarter FROM y))
                        - (extract(year FROM x) * 4 + extract(quarter FROM x))
    WHEN 'month' THEN (extract(year FROM y) * 12 + extract(month FROM y))
                      - (extract(year FROM x) * 12 + extract(month FROM x))
    WHEN 'week' THEN floor((y::date - date '1899-12-31') / 7.0) - floor((x::date - date '1899-12-31') / 7.0)
    WHEN 'hour' THEN floor(extract(epoch FROM date_trunc('hour', y)) / 3600)
                     - floor(extract(epoch FROM date_trunc('hour', x)) / 3600)
    WHEN 'minute' THEN floor(extract(epoch FROM date_trunc('minute', y)) / 60)
                       - floor(extract(epoch FROM date_trunc('minute', x)) / 60)
    WHEN 'second' THEN extract(epoch FROM date_trunc('second', y)) - extract(epoch FROM date_trunc('second', x))
    WHEN 'millisecond' THEN round(extract(epoch FROM y - x) * 1000)
    ELSE y::date - x::date END)::integer $$;

-- Weekday 1 is Sunday; week 1 holds 1 January.
CREATE OR REPLACE FUNCTION korv_datepart(part text, t timestamp(3)) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$
  SELECT (CASE part
    WHEN 'year' THEN extract(year FROM t)
    WHEN 'quarter' THEN extract(quarter FROM t)
    WHEN 'month' THEN extract(month FROM t)
    WHEN 'dayofyear' THEN extract(doy FROM t)
    WHEN 'day' THEN extract(day FROM t)
    WHEN 'week' THEN (extract(doy FROM t)::integer + extract(dow FROM date_trunc('year', t))::integer - 1) / 7 + 1
    WHEN 'weekday' THEN extract(dow FROM t) + 1
    WHEN 'hour' THEN extract(hour FROM t)
    WHEN 'minute' THEN extract(minute FROM t)
    WHEN 'second' THEN floor(extract(second FROM t))
    ELSE floor(extract(milliseconds FROM t))::integer % 1000 END)::integer $$;

-- A date plus or minus days; the days come as a date that many days after
-- 1900-01-01.
CREATE OR REPLACE FUNCTION korv_dateplus(t timestamp(3), days timestamp(3), sign integer) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$ SELECT t + sign * (days - timestamp '1900-01-01') $$;

-- A datetime as a number, as T-SQL converts it: days since 1900-01-01 with
-- the time of day as the fraction. A text is a number or a date.
CREATE OR REPLACE FUNCTION korv_tofloat(value float8) RETURNS float8
  LANGUAGE sql IMMUTABLE AS $$ SELECT value $$;
CREATE OR REPLACE FUNCTION korv_tofloat(value timestamp(3)) RETURNS float8
  LANGUAGE sql IMMUTABLE AS $$ SELECT (extract(epoch FROM value - timestamp '1900-01-01') / 86400)::float8 $$;
CREATE OR REPLACE FUNCTION korv_tofloat(value text) RETURNS float8
  LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN value ~ '^\s*\d{4}-\d' THEN korv_tofloat(korv_datetime(value)) ELSE value::float8 END $$;

CREATE OR REPLACE FUNCTION korv_floor(value float8) RETURNS float8
  LANGUAGE sql IMMUTABLE AS $$ SELECT floor(value) $$;

-- a plus or minus b, where a number counts days: numbers alone give a
-- number, anything with a date a date, as T-SQL's datetime arithmetic does.
-- A text (a literal, a bound value) stands for a date.
CREATE OR REPLACE FUNCTION korv_daysum(a float8, b float8, sign integer) RETURNS float8
  LANGUAGE sql IMMUTABLE AS $$ SELECT a + sign * b $$;
CREATE OR REPLACE FUNCTION korv_daysum(a timestamp(3), b float8, sign integer) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$ SELECT korv_dateplus(a, korv_datetime(b), sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a float8, b timestamp(3), sign integer) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$ SELECT korv_dateplus(korv_datetime(a), b, sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a timestamp(3), b timestamp(3), sign integer) RETURNS timestamp(3)
  LANGUAGE sql IMMUTABLE AS $$ SELECT korv_dateplus(a, b, sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a float8, b text, sign integer) RETURNS timestamp(3)
  LANGUAGE sql STABLE AS $$ SELECT korv_dateplus(korv_datetime(a), korv_datetime(b), sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a text, b float8, sign integer) RETURNS timestamp(3)
  LANGUAGE sql STABLE AS $$ SELECT korv_dateplus(korv_datetime(a), korv_datetime(b), sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a timestamp(3), b text, sign integer) RETURNS timestamp(3)
  LANGUAGE sql STABLE AS $$ SELECT korv_dateplus(a, korv_datetime(b), sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a text, b timestamp(3), sign integer) RETURNS timestamp(3)
  LANGUAGE sql STABLE AS $$ SELECT korv_dateplus(korv_datetime(a), b, sign) $$;
CREATE OR REPLACE FUNCTION korv_daysum(a text, b text, sign integer) RETURNS timestamp(3)
  LANGUAGE sql STABLE AS $$ SELECT korv_dateplus(korv_datetime(a), korv_datetime(b), sign) $$;

-- After an explicit value went into an identity column, the column's next
-- number follows the largest one.
CREATE OR REPLACE FUNCTION korv_sync_identity(tablename text, columnname text) RETURNS void
  LANGUAGE plpgsql AS $$
DECLARE
  seq text := pg_get_serial_sequence(quote_ident(tablename), columnname);
  top bigint;
  last bigint;
  called boolean;
BEGIN
  IF seq IS NULL THEN RETURN; END IF;
  EXECUTE format('SELECT max(%I) FROM %I', columnname, tablename) INTO top;
  EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO last, called;
  IF top IS NOT NULL AND (top > last OR (NOT called AND top >= last)) THEN
    PERFORM setval(seq, top, true);
  END IF;
END $$;

CREATE OR REPLACE FUNCTION korv_catalogue_2() RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT 1 $$;
