#include "foundation/loaders/accruals_binding.h"

#include <new>
#include <string>
#include <utility>

#include "foundation/loaders/dynamic_library.h"
#include "foundation/core/format.h"
#include "foundation/core/trace.h"

namespace korvane {

IAccrualsUnknown::~IAccrualsUnknown() = default;
IAccrualsEngine::~IAccrualsEngine() = default;
IAccrualsPeriod::~IAccrualsPeriod() = default;

namespace {

/// The outer object of the library's engine. Interfaces handed out through it
/// share its ownership, so the engine lives while any of them is held.
class CAccrualsAggregate final : public IAccrualsUnknown, public std::enable_shared_from_this<CAccrualsAggregate> {
 public:
  explicit CAccrualsAggregate(std::string modulePath) : modulePath_(std::move(modulePath)) {}
  ~CAccrualsAggregate() override {
    // Released before the rest of this object goes: the inner object may call
    // back while it is destroyed, and then finds no engine instead of a
    // half-destroyed one.
    std::shared_ptr<IAccrualsUnknown> inner = std::move(inner_);
    inner.reset();
  }

  /// Creates the library's object with this one as its outer object.
  HRESULT Create(CoCreateVqAccrualsExport* create, const Guid& clsid) {
    HRESULT result;
    try {
      result = create(this, clsid, IAccrualsUnknown::IID, inner_);
    } catch (const std::bad_alloc&) {
      result = E_OUTOFMEMORY;
    } catch (...) {
      result = E_FAIL;
    }
    if (Succeeded(result) && !inner_) result = E_FAIL;
    if (Failed(result)) {
      inner_.reset();
      DebugOut("CAccrualsAggregate: CoCreateVqAccruals failed.");
    }
    return result;
  }

  HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IInterface>& object) override {
    std::shared_ptr<CAccrualsAggregate> self = weak_from_this().lock();
    if (!self) return E_UNEXPECTED;  // being destroyed
    if (iid == IAccrualsUnknown::IID) {
      object = std::move(self);
      return S_OK;
    }
    if (!inner_) return E_NOINTERFACE;
    std::shared_ptr<IInterface> innerObject;
    const HRESULT result = inner_->QueryInterface(iid, innerObject);
    if (Failed(result)) return result;
    if (!innerObject) return E_NOINTERFACE;
    // The answer points at the inner interface and owns both it and this object.
    struct Holder {
      std::shared_ptr<CAccrualsAggregate> aggregate;
      std::shared_ptr<IInterface> inner;
    };
    auto holder = std::make_shared<Holder>(Holder{std::move(self), std::move(innerObject)});
    IInterface* raw = holder->inner.get();
    object = std::shared_ptr<IInterface>(std::move(holder), raw);
    return S_OK;
  }


 private:
  std::string modulePath_;  // the library the engine came from
  std::shared_ptr<IAccrualsUnknown> inner_;
};

class CAccrualsPeriod final : public IAccrualsPeriod {
 public:
  CAccrualsPeriod(TDateTime start, TDateTime end) : start_(start), end_(end) {}
  HRESULT GetPeriod(TDateTime& start, TDateTime& end) override {
    start = start_;
    end = end_;
    return S_OK;
  }

 private:
  TDateTime start_;
  TDateTime end_;
};

}  // namespace

HRESULT CoCreateVqAccruals(const Guid& clsid, const Guid& iid, std::shared_ptr<IInterface>& object) {
  try {
    DynamicLibrary library = DynamicLibrary::Load("VqAccruals");
    if (!library) {
      DebugOut(Format("CoCreateVqAccruals: VqAccruals.dll is probably missing. GetLastError = %d",
                      LastLibraryError().code));
      return E_FAIL;
    }
    auto* create = library.Entry<CoCreateVqAccrualsExport>("CoCreateVqAccruals");
    if (create == nullptr) {
      DebugOut("CoCreateVqAccruals: VqAccruals.dll missing required export. Dll is probably corrupted");
      library.Close();
      return E_FAIL;
    }
    // Never unloaded: objects of the engine may outlive the ones made here.
    std::string modulePath = library.Path();
    library.KeepLoaded();

    auto aggregate = std::make_shared<CAccrualsAggregate>(std::move(modulePath));
    const HRESULT created = aggregate->Create(create, clsid);
    if (Failed(created)) return created;
    std::shared_ptr<IInterface> answer;
    const HRESULT queried = aggregate->QueryInterface(iid, answer);
    if (Failed(queried)) return queried;
    object = std::move(answer);
    return S_OK;
  } catch (...) {
    return CurrentExceptionResult();
  }
}

void MakeAccrualsPeriod(std::shared_ptr<IAccrualsPeriod>& period, TDateTime start, TDateTime end) {
  period = std::make_shared<CAccrualsPeriod>(start, end);
}

}  // namespace korvane
