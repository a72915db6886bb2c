// The settings objects the system object holds, one line each: member, getter,
// saver, resetter, interface, key, value name, factory, and whether a failed
// save is raised again under the saver's name. Expanded where
// KORVANE_HELD_SETTING is defined.
KORVANE_HELD_SETTING(easySetup_, GetQelEasySetup, SaveQelEasySetup, ResetQelEasySetup, IQelEasySetup,
                     "Korvane\\System\\EasySetup", "SetupProfile", GetQelEasySetupObj, true)
KORVANE_HELD_SETTING(regionalRates_, GetQelRegionalRates, SaveQelRegionalRates, ResetQelRegionalRates,
                     IQelRegionalRates, "Korvane\\System\\RegionalRates", "RateList", GetQelRegionalRatesObj, true)
KORVANE_HELD_SETTING(timedSessionDefs_, GetQelTimedSessionDefs, SaveQelTimedSessionDefs, ResetQelTimedSessionDefs,
                     IQelTimedSessionDefs, "Korvane\\System\\TimedSessionDefs", "TimedSessions",
                     GetQelTimedSessionDefsObj, true)
KORVANE_HELD_SETTING(touchPointDefs_, GetQelTouchPointDefs, SaveQelTouchPointDefs, ResetQelTouchPointDefs,
                     IQelTouchPointDefs, "Korvane\\System\\TouchPointDefs", "TouchPoints", GetQelTouchPointDefsObj,
                     true)
KORVANE_HELD_SETTING(leaveReqRecipients_, GetLeaveReqNotificationRecipients, SaveLeaveReqNotificationRecipients,
                     ResetLeaveReqNotificationRecipients, IQelNotificationRecipients,
                     "Korvane\\System\\NotificationRecipients", "LeaveReqList", GetQelNotificationRecipientsObj, true)
KORVANE_HELD_SETTING(tcTriggerRecipients_, GetTCTriggerNotificationRecipients, SaveTCTriggerNotificationRecipients,
                     ResetTCTriggerNotificationRecipients, IQelNotificationRecipients,
                     "Korvane\\System\\NotificationRecipients", "TCTriggerList", GetQelNotificationRecipientsObj,
                     true)
KORVANE_HELD_SETTING(dbPerfProps_, GetQelDBPerfProps, SaveQelDBPerfProps, ResetQelDBPerfProps, IQelDBPerfProps,
                     "Korvane\\System\\DBPerfProps", "DBPerfProp", GetQelDBPerfPropsObj, true)
KORVANE_HELD_SETTING(essmGlobals_, GetQelESSMGlobals, SaveQelESSMGlobals, ResetQelESSMGlobals, IQelESSMGlobals,
                     "Korvane\\System\\ESSMGlobals", "ESSMGlobals", GetQelESSMGlobalsObj, true)
KORVANE_HELD_SETTING(stationMonitors_, GetQelStationMonitors, SaveQelStationMonitors, ResetQelStationMonitors,
                     IQelStationMonitors, "Korvane\\System\\StationMonitors", "StationMonitors",
                     GetQelStationMonitorsObj, true)
KORVANE_HELD_SETTING(channelPartner_, GetQelChannelPartner, SaveQelChannelPartner, ResetQelChannelPartner,
                     IQelChannelPartner, "Deruriv\\System\\Setup", "SetupProfile", GetQelChannelPartnerObj, false)
KORVANE_HELD_SETTING(processQueContainers_, GetQelProcessQueContainers, SaveQelProcessQueContainers,
                     ResetQelProcessQueContainers, IQelProcessQueContainers, "Korvane\\System\\ProcessQueContainers",
                     "QueContainers", GetQelProcessQueContainersObj, true)
