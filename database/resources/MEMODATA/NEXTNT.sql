CREATE PROCEDURE NEXTNEWTRANSACTION @WorkstationID int AS
SET NOCOUNT ON
DECLARE @Claimed int
-- Claims the oldest row that is free, or whose claim is more than 15 minutes
-- away from now either way, or has no time; the locks keep a second caller off it.
UPDATE NEWTRANSACTIONS SET @Claimed = UNIQUEID, ACTION = @@SPID, DTTMSTAMPADD = GETDATE()
WHERE UNIQUEID = (SELECT MIN(UNIQUEID) FROM NEWTRANSACTIONS WITH (UPDLOCK, HOLDLOCK)
                  WHERE ACTION = 0 OR DTTMSTAMPADD IS NULL
                     OR DTTMSTAMPADD < DATEADD(minute, -15, GETDATE()) OR DTTMSTAMPADD > DATEADD(minute, 15, GETDATE()))
IF @@ROWCOUNT = 0 RETURN 0
-- The row just claimed, not the oldest one the caller may still hold.
SELECT * FROM NEWTRANSACTIONS WHERE UNIQUEID = @Claimed
RETURN 1
