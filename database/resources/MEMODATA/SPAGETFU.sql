CREATE PROCEDURE spaGetFirstUse @iFilekey INT, @dtDate DATETIME AS
SET NOCOUNT ON
-- The latest first use of each benefit up to the date, this year or last.
SELECT TOP 10 B.BENEFIT, B.EVENTDATE
FROM BENHIST B
WHERE B.FILEKEY = @iFilekey AND B.FIRSTUSE <> 0 AND B.EVENTDATE <= @dtDate
  AND B.UNIQUEID = (SELECT TOP 1 L.UNIQUEID FROM BENHIST L
                    WHERE L.FILEKEY = @iFilekey AND L.BENEFIT = B.BENEFIT AND L.FIRSTUSE <> 0
                      AND L.EVENTDATE <= @dtDate
                    ORDER BY L.EVENTDATE DESC, L.UNIQUEID DESC)
  AND DATEDIFF(year, B.EVENTDATE, @dtDate) <= 1
ORDER BY B.EVENTDATE DESC, B.BENEFIT
