CREATE PROCEDURE spa_GetRangedEventTotals @fileKey INT, @startDate DATETIME, @endDate DATETIME AS
SET NOCOUNT ON
-- Exceptions 16 (scheduled), 15 (worked) and 9 (unscheduled), summed per day.
SELECT ISNULL(SUM(S.Amount), 0) AS Scheduled,
       ISNULL(SUM(W.Amount), 0) AS Worked,
       ISNULL(SUM(U.Amount), 0) AS Unscheduled,
       SUM(CASE WHEN S.Amount <> 0 THEN 1 ELSE 0 END) AS DaysScheduled,
       SUM(CASE WHEN W.Amount <> 0 THEN 1 ELSE 0 END) AS DaysWorked,
       SUM(CASE WHEN U.Amount <> 0 THEN 1 ELSE 0 END) AS UnscheduledDays
FROM (SELECT DATEADD(day, DATEDIFF(day, 0, EVENTDATE), 0) AS EventDay, SUM(AMOUNT) AS Amount
      FROM EXCEPTIONHIST
      WHERE FILEKEY = @fileKey AND EXCEPTION = 16 AND AMOUNT <> 0 AND EVENTDATE BETWEEN @startDate AND @endDate
      GROUP BY DATEADD(day, DATEDIFF(day, 0, EVENTDATE), 0)) S
FULL JOIN (SELECT DATEADD(day, DATEDIFF(day, 0, EVENTDATE), 0) AS EventDay, SUM(AMOUNT) AS Amount
      FROM EXCEPTIONHIST
      WHERE FILEKEY = @fileKey AND EXCEPTION = 15 AND AMOUNT <> 0 AND EVENTDATE BETWEEN @startDate AND @endDate
      GROUP BY DATEADD(day, DATEDIFF(day, 0, EVENTDATE), 0)) W ON W.EventDay = S.EventDay
FULL JOIN (SELECT DATEADD(day, DATEDIFF(day, 0, EVENTDATE), 0) AS EventDay, SUM(AMOUNT) AS Amount
      FROM EXCEPTIONHIST
      WHERE FILEKEY = @fileKey AND EXCEPTION = 9 AND AMOUNT <> 0 AND EVENTDATE BETWEEN @startDate AND @endDate
      GROUP BY DATEADD(day, DATEDIFF(day, 0, EVENTDATE), 0)) U ON U.EventDay = S.EventDay
