CREATE PROCEDURE NEXTREQUEST @WorkstationID int AS
SET NOCOUNT ON
-- Claims the oldest row that is free, or whose claim is more than 15 minutes
-- away from now either way, or has no time; the locks keep a second caller off it.
UPDATE REQUESTS SET WORKSTATION = @@SPID, DTTMSTAMP = GETDATE()
WHERE UNIQUEID = (SELECT MIN(UNIQUEID) FROM REQUESTS WITH (UPDLOCK, HOLDLOCK)
                  WHERE WORKSTATION = 0 OR DTTMSTAMP IS NULL
                     OR DTTMSTAMP < DATEADD(minute, -15, GETDATE()) OR DTTMSTAMP > DATEADD(minute, 15, GETDATE()))
IF @@ROWCOUNT = 0 RETURN 0
SELECT TOP 1 * FROM REQUESTS WHERE WORKSTATION = @@SPID ORDER BY UNIQUEID
RETURN 1
