CREATE PROCEDURE spa_GetRangedPDs @iFileKey int, @dtStart DATETIME, @dtEnd DATETIME,
  @strPayDesignations varchar(2048) AS
SET NOCOUNT ON
-- The comma-separated list, the item after the last comma included.
DECLARE @pds TABLE (PD int PRIMARY KEY)
DECLARE @list varchar(2049), @comma int, @item varchar(2048)
SET @list = ISNULL(@strPayDesignations, '') + ','
SET @comma = CHARINDEX(',', @list)
WHILE @comma > 0
BEGIN
  SET @item = LTRIM(RTRIM(SUBSTRING(@list, 1, @comma - 1)))
  IF @item <> '' AND NOT EXISTS (SELECT * FROM @pds WHERE PD = CAST(@item AS int))
    INSERT INTO @pds (PD) VALUES (CAST(@item AS int))
  SET @list = SUBSTRING(@list, @comma + 1, LEN(@list))
  SET @comma = CHARINDEX(',', @list)
END

SELECT DATEDIFF(day, @dtStart, H.EVENTDATE) AS DOR, H.PAYDESNUM AS PD,
       CAST(ROUND(SUM(H.HOURS) * 60, 0) AS int) AS Hours, SUM(H.DOLLARS) AS Dollars
FROM PAYDESHIST H JOIN @pds P ON P.PD = H.PAYDESNUM
WHERE H.FILEKEY = @iFileKey AND H.EVENTDATE BETWEEN @dtStart AND @dtEnd AND (H.HOURS <> 0 OR H.DOLLARS <> 0)
GROUP BY DATEDIFF(day, @dtStart, H.EVENTDATE), H.PAYDESNUM
ORDER BY DOR, PD
