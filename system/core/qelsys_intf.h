#pragma once
// The system object as the report engine reads it: the current user's data
// presentation, the hosted-service flag and the product version. The system
// library completes these interfaces; only what is declared here exists yet.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/interface.h"

namespace korvane {

/// How the current user sees values: hours, dollars and the like.
class IQelDataPres : public virtual IInterface {
 public:
  ~IQelDataPres() override = default;
  /// Hours of an integer number of minutes, in the user's hours mode.
  virtual std::string HoursText(std::int32_t minutes) = 0;
  /// Hours of a real number of hours, in the user's hours mode.
  virtual std::string HoursTextOfReal(double hours) = 0;
  /// Dollars; the blank amount " .    " for a user who may not see dollars.
  virtual std::string DollarsText(float dollars) = 0;
};

/// The current user's data object.
class IQelUserData : public virtual IInterface {
 public:
  ~IQelUserData() override = default;
  virtual void GetDataPres(std::shared_ptr<IQelDataPres>& dataPres) = 0;
};

/// The system object.
class IQelSys : public virtual IInterface {
 public:
  ~IQelSys() override = default;
  virtual void GetQelUserData(std::shared_ptr<IQelUserData>& userData) = 0;
  /// True when the hosted-service administration library was found at creation.
  virtual bool IsHostedService() = 0;
  /// The product version text ("v1.00.00" without version information, empty
  /// when it cannot be read).
  virtual void GetProductVersion(std::string& version) = 0;
};

}  // namespace korvane
