#pragma once
#include <memory>

#include "foundation/time/datetime.h"
#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"

namespace korvane {

// Binding of the outside accruals library VqAccruals (libVqAccruals.so).

/// The root interface of the accruals library's objects: an object that hands
/// out its interfaces by identifier.
class KORVANE_API IAccrualsUnknown : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{00000000-0000-0000-C000-000000000046}");
  ~IAccrualsUnknown() override;
  /// The interface iid of this object in object: S_OK, or E_NOINTERFACE with
  /// object left as it was.
  virtual HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IInterface>& object) = 0;
};

/// The accruals engine. Its operations are declared by the code that uses them.
class KORVANE_API IAccrualsEngine : public IAccrualsUnknown {
 public:
  static constexpr Guid IID = Guid::Parse("{1736725B-7BE3-4B77-B97E-456DC894E341}");
  ~IAccrualsEngine() override;
};

/// Class of the accruals engine in the library.
inline constexpr Guid CLSID_VqAccruals = Guid::Parse("{D88A86B1-8B03-478D-BFDE-D67CCD9486DC}");

/// A range of days handed to the engine.
class KORVANE_API IAccrualsPeriod : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{75357385-4FA1-482C-A5FC-B86EFC342190}");
  ~IAccrualsPeriod() override;
  /// The start and end given at creation; S_OK.
  virtual HRESULT GetPeriod(TDateTime& start, TDateTime& end) = 0;
};

/// The library's export "CoCreateVqAccruals": creates an object of the class
/// aggregated by outer (a plain pointer, which the object never owns; it may be
/// null) and answers its interface iid in object.
using CoCreateVqAccrualsExport = HRESULT(IAccrualsUnknown* outer, const Guid& clsid, const Guid& iid,
                                         std::shared_ptr<IAccrualsUnknown>& object);

/// Loads the accruals library (again on every call; it is never unloaded) and
/// creates an object of the class, answering its interface iid in object. The
/// object, and every interface obtained through it, keeps the whole engine
/// alive. Never throws. A missing library or export answers E_FAIL and
/// writes its trace; a failed creation or query answers the library's code;
/// in every failure object is left as it was.
KORVANE_API HRESULT CoCreateVqAccruals(const Guid& clsid, const Guid& iid, std::shared_ptr<IInterface>& object);

/// A period object holding start and end.
KORVANE_API void MakeAccrualsPeriod(std::shared_ptr<IAccrualsPeriod>& period, TDateTime start, TDateTime end);

}  // namespace korvane
