CREATE PROCEDURE spa_GetRangedEvents @fileKey INT, @startDate DATETIME, @endDate DATETIME AS
SET NOCOUNT ON
DECLARE @days TABLE (DOR int PRIMARY KEY, EventDay datetime)
DECLARE @dor int, @first datetime, @last datetime
SET @first = DATEADD(day, DATEDIFF(day, 0, @startDate), 0)
SET @last = DATEADD(day, DATEDIFF(day, 0, @endDate), 0)
SET @dor = 0
WHILE DATEADD(day, @dor, @first) <= @last
BEGIN
  INSERT INTO @days (DOR, EventDay) VALUES (@dor, DATEADD(day, @dor, @first))
  SET @dor = @dor + 1
END

-- Per-day sums of exceptions 16 (scheduled), 15 (worked) and 9 (unscheduled).
DECLARE @sums TABLE (DOR int PRIMARY KEY, Scheduled int, Worked int, Unscheduled int)
INSERT INTO @sums (DOR, Scheduled, Worked, Unscheduled)
SELECT DATEDIFF(day, @first, EVENTDATE),
       SUM(CASE WHEN EXCEPTION = 16 THEN AMOUNT ELSE 0 END),
       SUM(CASE WHEN EXCEPTION = 15 THEN AMOUNT ELSE 0 END),
       SUM(CASE WHEN EXCEPTION = 9 THEN AMOUNT ELSE 0 END)
FROM EXCEPTIONHIST
WHERE FILEKEY = @fileKey AND EXCEPTION IN (16, 15, 9) AND AMOUNT <> 0 AND EVENTDATE BETWEEN @startDate AND @endDate
GROUP BY DATEDIFF(day, @first, EVENTDATE)

-- Status on a day: the newest of the latest history row and the employee's own.
SELECT D.DOR,
       ISNULL(S.Scheduled, 0) AS Scheduled,
       ISNULL(S.Worked, 0) AS Worked,
       ISNULL(S.Unscheduled, 0) AS Unscheduled,
       CASE WHEN ISNULL(S.Scheduled, 0) <> 0 THEN 1 ELSE 0 END
         + CASE WHEN ISNULL(S.Worked, 0) <> 0 THEN 2 ELSE 0 END
         + CASE WHEN ISNULL(S.Unscheduled, 0) <> 0 THEN 4 ELSE 0 END AS Flags,
       ISNULL((SELECT TOP 1 X.STATUS FROM
                 (SELECT H.STATUS, H.EFFDATE, 0 AS Source, H.UNIQUEID FROM EMPSTATUSHIST H
                   WHERE H.FILEKEY = @fileKey AND H.EFFDATE < D.EventDay + 1
                  UNION ALL
                  SELECT E.STATUS, E.STATUSEFFDATE, 1, E.UNIQUEID FROM EMPLOYEES E
                   WHERE E.FILEKEY = @fileKey AND E.STATUSEFFDATE < D.EventDay + 1) X
               ORDER BY X.EFFDATE DESC, X.Source DESC, X.UNIQUEID DESC), 0) AS Status,
       ISNULL((SELECT TOP 1 X.STATUS FROM
                 (SELECT H.STATUS, H.EFFDATE, 0 AS Source, H.UNIQUEID FROM EMPACTSTATUSHIST H
                   WHERE H.FILEKEY = @fileKey AND H.EFFDATE < D.EventDay + 1
                  UNION ALL
                  SELECT E.ACTIVESTATUS, E.ACTIVESTATUSEFFDATE, 1, E.UNIQUEID FROM EMPLOYEES E
                   WHERE E.FILEKEY = @fileKey AND E.ACTIVESTATUSEFFDATE < D.EventDay + 1) X
               ORDER BY X.EFFDATE DESC, X.Source DESC, X.UNIQUEID DESC), 0) AS ActiveStatus,
       ISNULL((SELECT TOP 1 X.CONDITION FROM
                 (SELECT H.CONDITION, H.EFFDATE, 0 AS Source, H.UNIQUEID FROM EMPACTSTATUSHIST H
                   WHERE H.FILEKEY = @fileKey AND H.EFFDATE < D.EventDay + 1
                  UNION ALL
                  SELECT E.ACTIVECONDITION, E.ACTIVESTATUSEFFDATE, 1, E.UNIQUEID FROM EMPLOYEES E
                   WHERE E.FILEKEY = @fileKey AND E.ACTIVESTATUSEFFDATE < D.EventDay + 1) X
               ORDER BY X.EFFDATE DESC, X.Source DESC, X.UNIQUEID DESC), 0) AS ActiveCondition
FROM @days D LEFT JOIN @sums S ON S.DOR = D.DOR
ORDER BY D.DOR
