CREATE PROCEDURE NEXTREQUEST @WorkstationID int AS
SET NOCOUNT ON
DECLARE @Claimed int
-- Claims the oldest row that is free, or whose claim is more than 15 minutes
-- away from now either way, or has no time; the locks keep a second caller off it.
UPDATE REQUESTS SET @Claimed = UNIQUEID, WORKSTATION = @@SPID, DTTMSTAMP = GETDATE()
WHERE UNIQUEID = (SELECT MIN(UNIQUEID) FROM REQUESTS WITH (UPDLOCK, HOLDLOCK)
                  WHERE WORKSTATION = 0 OR DTTMSTAMP IS NULL
                     OR DTTMSTAMP < DATEADD(minute, -15, GETDATE()) OR DTTMSTAMP > DATEADD(minute, 15, GETDATE()))
IF @@ROWCOUNT = 0 RETURN 0
-- The row just claimed, not the oldest one the caller may still hold.
SELECT * FROM REQUESTS WHERE UNIQUEID = @Claimed
RETURN 1
