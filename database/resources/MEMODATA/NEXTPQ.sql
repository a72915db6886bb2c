CREATE PROCEDURE NEXTPROCESSQUE @GUID varchar(50) AS
SET NOCOUNT ON
DECLARE @Claimed int
-- Claims the oldest free row of the process; a claim is never taken over.
UPDATE PROCESSQUE SET @Claimed = UNIQUEID, ACTION = @@SPID, DTTMSTAMPADD = GETDATE()
WHERE UNIQUEID = (SELECT MIN(UNIQUEID) FROM PROCESSQUE WITH (UPDLOCK, HOLDLOCK)
                  WHERE ACTION = 0 AND GUID = @GUID)
IF @@ROWCOUNT = 0 RETURN 0
-- The row just claimed, not the oldest one the caller may still hold.
SELECT * FROM PROCESSQUE WHERE UNIQUEID = @Claimed
RETURN 1
