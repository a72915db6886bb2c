-- The server catalogue the system's T-SQL reads, as views over SQLite's own.
-- Created in each connection's temporary schema when it opens.

CREATE TEMP VIEW sysobjects AS
  SELECT name COLLATE NOCASE AS name, rowid AS id,
         CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END AS xtype,
         CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END AS type,
         1 AS uid, 0 AS parent_obj, NULL AS crdate
    FROM main.sqlite_master
   WHERE type IN ('table', 'view', 'trigger')
     AND name NOT LIKE 'sqlite\_%' ESCAPE '\' AND name NOT LIKE 'korvane\_%' ESCAPE '\'
  UNION ALL
  SELECT name, 1000000000 + id, 'P', 'P', 1, 0, created
    FROM main.korvane_procedures
  UNION ALL
  SELECT name, 2000000000 + rowid, CASE type WHEN 'table' THEN 'U' ELSE 'V' END,
         CASE type WHEN 'table' THEN 'U' ELSE 'V' END, 1, 0, NULL
    FROM temp.sqlite_master
   WHERE type IN ('table', 'view') AND name LIKE '#%';

CREATE TEMP VIEW syscolumns AS
  SELECT o.id AS id, c.name AS name, c.cid + 1 AS colid, c.type AS typename,
         CASE c."notnull" WHEN 0 THEN 1 ELSE 0 END AS isnullable
    FROM sysobjects o JOIN pragma_table_info(o.name) c
   WHERE o.xtype IN ('U', 'V');

-- The embedded database knows no logins or database roles of its own; its
-- application roles are those DefineApplicationRole recorded.
CREATE TEMP VIEW sysusers AS
  SELECT 0 AS uid, 'public' COLLATE NOCASE AS name, 0 AS isapprole, 1 AS issqlrole
  UNION ALL
  SELECT 1, 'dbo', 0, 0
  UNION ALL
  SELECT 16399 + id, name, 1, 0
    FROM main.korvane_roles;
