#pragma once
// The filter of the telephone-entry sessions: each field that is set adds
// one clause; a text is set when not empty, a pair of moments when the two
// differ, a number when not negative. A new filter holds zeros like a
// cleared record: its numbers ask for code 0, so a caller sets each number
// it does not filter on to -1.
#include <cstdint>
#include <string>

#include "foundation/time/datetime.h"

namespace korvane {

class TQERSessionFilter {
 public:
  std::string Descr;
  std::string SessionName;
  TDateTime CreatedFrom = 0;
  TDateTime CreatedTo = 0;
  TDateTime ModifiedFrom = 0;
  TDateTime ModifiedTo = 0;
  TDateTime ExpiresFrom = 0;
  TDateTime ExpiresTo = 0;
  std::int32_t SessionType = 0;
  std::int32_t SessionState = 0;
  std::int32_t CloseState = 0;
  std::string VendorID;
  std::string UserName;
  std::int32_t NotSessionState = 0;
};

}  // namespace korvane
