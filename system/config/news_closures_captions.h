#pragma once
// The captions of the news item, message-state search and closure codes, in
// the order the setup views list them (not the order of the values).
#include <cstdint>

namespace korvane::config {

struct ValueCaption {
  std::int32_t value;
  const char* text;
};

inline constexpr ValueCaption kNewsItemCommandCaptions[] = {
    {0, "Supvsr. Authorize all listed employees"},
    {1, "Supvsr. Authorize and Lock all listed employees"},
    {2, "Emp. Authorize all listed employees"},
    {3, "Authorize all transfers for listed employees"}};

inline constexpr ValueCaption kDialogSearchStartStateCaptions[] = {
    {0, "None"},
    {1, "All Employee \"New Messages\""},
    {2, "All Supervisor \"New Messages\""},
    {3, "Custom selection of message states"}};

inline constexpr ValueCaption kDialogSearchEndStateCaptions[] = {
    {0, "Employee sent messages."}, {1, "Supervisor sent messages"}, {2, "Custom selection of message states"}};

inline constexpr ValueCaption kNewsItemTypeCaptions[] = {
    {0, "HyperQueryContainer Entries are Present"},
    {9, "Results from Selected HyperQuery"},
    {1, "Event Log Entries are Present"},
    {2, "Recent Hires"},
    {3, "Standard Performance Monitor"},
    {4, "Status of Budget"},
    {5, "Employees Currently Working"},
    {6, "Actual v. Scheduled Activity"},
    {7, "Presence Chart"},
    {8, "Leave Requests"},
    {12, "Requests to Cancel Previously Approved Leave"},
    {10, "Incident Folder Contents"},
    {11, "Employee Messages"}};

inline constexpr ValueCaption kClosureItemTypeCaptions[] = {{0, "An Exception is Present"},
                                                            {1, "Reserved for Future Use"}};

inline constexpr ValueCaption kClosePayrollOperationCaptions[] = {
    {0, ""},
    {10, "Lock Pay Period Editing"},
    {11, "Unlock Pay Period Editing"},
    {1, "Recompute Employees"},
    {2, "Recompute Incidents"},
    {3, "Recompute Accruals"},
    {4, "Execute Vendor Operation"},
    {5, "eMail Vendor Operation File(s)"},
    {6, "Execute Export Operation"},
    {7, "eMail Export File"},
    {8, "Execute Report"},
    {9, "eMail Report File"},
    {12, "Notify Service"}};

}  // namespace korvane::config
