CREATE PROCEDURE spa_GetEdits @fileKey INT, @benOrder VARCHAR(50), @startDate DATETIME, @endDate DATETIME AS
SET NOCOUNT ON
-- Each character of @benOrder is a benefit number (its character code); its
-- position is the benefit's priority.
DECLARE @order TABLE (BENEFIT int PRIMARY KEY, Priority int)
DECLARE @i int
SET @i = 1
WHILE @i <= DATALENGTH(@benOrder)
BEGIN
  IF NOT EXISTS (SELECT * FROM @order WHERE BENEFIT = ASCII(SUBSTRING(@benOrder, @i, 1)))
    INSERT INTO @order (BENEFIT, Priority) VALUES (ASCII(SUBSTRING(@benOrder, @i, 1)), @i)
  SET @i = @i + 1
END

SELECT R.DOR, R.TYPE, R.BENEFIT, R.HOURS, R.DOLLARS, R.UNIQUEID, R.FLAGS
FROM (SELECT DATEDIFF(day, @startDate, E.EFFDATE) AS DOR,
             CASE E.EDITTYPE WHEN 303 THEN 100 WHEN 301 THEN 110 WHEN 302 THEN 120
                             ELSE E.EDITTYPE - 200 END AS TYPE,
             E.PREVPAYDES AS BENEFIT, E.HOURS, E.DOLLARS, E.UNIQUEID, 0 AS FLAGS, O.Priority
      FROM SUPEDITHIST E JOIN @order O ON O.BENEFIT = E.PREVPAYDES
      WHERE E.FILEKEY = @fileKey AND E.EDITTYPE BETWEEN 300 AND 399 AND E.EDITTYPE <> 304 AND E.CANCEL = 0
        AND E.EFFDATE BETWEEN @startDate AND @endDate
      UNION ALL
      SELECT DATEDIFF(day, @startDate, B.EVENTDATE), 199, B.BENEFIT,
             CAST(ROUND(B.HOURS * 60, 0) AS int), B.DOLLARS, B.UNIQUEID, B.FLAGS, O.Priority
      FROM BENHIST B JOIN @order O ON O.BENEFIT = B.BENEFIT
      WHERE B.FILEKEY = @fileKey AND B.EVENTDATE BETWEEN @startDate AND @endDate) R
ORDER BY R.DOR, R.Priority, R.TYPE, R.UNIQUEID
