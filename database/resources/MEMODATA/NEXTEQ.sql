CREATE PROCEDURE NEXTEVENTQUE @WorkstationID int AS
SET NOCOUNT ON
-- Claims the oldest row that is free, or whose claim is more than 15 minutes
-- away from now either way, or has no time; the locks keep a second caller off it.
UPDATE EVENTQUE SET ACTION = @@SPID, DTTMSTAMPADD = GETDATE()
WHERE UNIQUEID = (SELECT MIN(UNIQUEID) FROM EVENTQUE WITH (UPDLOCK, HOLDLOCK)
                  WHERE ACTION = 0 OR DTTMSTAMPADD IS NULL
                     OR DTTMSTAMPADD < DATEADD(minute, -15, GETDATE()) OR DTTMSTAMPADD > DATEADD(minute, 15, GETDATE()))
IF @@ROWCOUNT = 0 RETURN 0
SELECT TOP 1 * FROM EVENTQUE WHERE ACTION = @@SPID ORDER BY UNIQUEID
RETURN 1
