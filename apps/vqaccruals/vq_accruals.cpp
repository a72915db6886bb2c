// The accruals engine as the system creates it: one class, aggregated by the
// caller's outer object, answering the unknown interface and IAccrualsEngine.
#include <atomic>
#include <memory>
#include <new>

#include "foundation/loaders/accruals_binding.h"

namespace {

using korvane::Guid;
using korvane::HRESULT;
using korvane::IAccrualsEngine;
using korvane::IAccrualsUnknown;
using korvane::IInterface;

constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

std::atomic<int> gLiveEngines{0};

class CVqAccrualsEngine final : public IAccrualsEngine, public std::enable_shared_from_this<CVqAccrualsEngine> {
 public:
  explicit CVqAccrualsEngine(IAccrualsUnknown* outer) : outer_(outer) { ++gLiveEngines; }
  ~CVqAccrualsEngine() override { --gLiveEngines; }

  HRESULT QueryInterface(const Guid& iid, std::shared_ptr<IInterface>& object) override {
    if (iid != IAccrualsUnknown::IID && iid != IAccrualsEngine::IID) return korvane::E_NOINTERFACE;
    object = shared_from_this();
    return korvane::S_OK;
  }

 private:
  IAccrualsUnknown* outer_;  // not owned: the outer object owns this one
};

}  // namespace

extern "C" KORVANE_API HRESULT CoCreateVqAccruals(IAccrualsUnknown* outer, const Guid& clsid, const Guid& iid,
                                                   std::shared_ptr<IAccrualsUnknown>& object) {
  if (clsid != korvane::CLSID_VqAccruals) return CLASS_E_CLASSNOTAVAILABLE;
  // An aggregated object hands its outer object the unknown interface only.
  if (outer != nullptr && iid != IAccrualsUnknown::IID) return CLASS_E_NOAGGREGATION;
  if (iid != IAccrualsUnknown::IID && iid != IAccrualsEngine::IID) return korvane::E_NOINTERFACE;
  try {
    object = std::make_shared<CVqAccrualsEngine>(outer);
    return korvane::S_OK;
  } catch (const std::bad_alloc&) {
    return korvane::E_OUTOFMEMORY;
  }
}

/// Engines alive in the process, for tests that check nothing is left behind.
extern "C" KORVANE_API int VqAccrualsLiveEngines() { return gLiveEngines.load(); }
