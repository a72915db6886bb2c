CREATE PROCEDURE spa_GetRangedPDTotals @iFileKey int, @dtStart DATETIME, @dtEnd DATETIME,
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

-- One row per listed pay designation, 0 where it has no history in the range.
SELECT P.PD, ISNULL(CAST(ROUND(SUM(H.HOURS) * 60, 0) AS int), 0) AS Hours, ISNULL(SUM(H.DOLLARS), 0) AS Dollars
FROM @pds P LEFT JOIN PAYDESHIST H
  ON H.PAYDESNUM = P.PD AND H.FILEKEY = @iFileKey AND H.EVENTDATE BETWEEN @dtStart AND @dtEnd
 AND (H.HOURS <> 0 OR H.DOLLARS <> 0)
GROUP BY P.PD
ORDER BY P.PD
