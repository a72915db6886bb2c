// The settings objects the system object holds between a getter and a saver.
#include <exception>

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "settings/multi_value.h"
#include "foundation/core/variant.h"
#include "system/config/database_defaults_intf.h"
#include "system/config/easy_setup_intf.h"
#include "system/config/notification_recipients_intf.h"
#include "system/config/process_queues_intf.h"
#include "system/config/schedules_rates_intf.h"
#include "system/config/stations_intf.h"
#include "system/config/touch_points_intf.h"
#include "system/core/qelsys.h"

namespace korvane {
namespace {

constexpr std::int32_t kBagType = 13;

// What an object gets when no bag is stored, beyond its defaults; true when
// the result must be saved at once.
template <class Interface>
bool FillWhenAbsent(Interface&) {
  return false;
}

// A new site starts with the three daily process-queue containers.
bool FillWhenAbsent(IQelProcessQueContainers& containers) {
  for (const char* descr : {"Morning Operations", "Mid-Day Operations", "Evening Operations"}) {
    std::shared_ptr<IQelProcessQueContainer> container, added;
    GetQelProcessQueContainerObj(container, nullptr);
    container->SetDescr(descr);
    containers.Add(container, added);
  }
  return true;
}

template <class Interface, class Factory>
void GetHeld(TQelSys& system, std::shared_ptr<Interface>& held, const char* key, const char* value, Factory factory,
             void (TQelSys::*saver)(), std::shared_ptr<Interface>& out) {
  if (!held) {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    system.GetAppRegMultiValue(key, kBagType, value, bag);
    std::shared_ptr<Interface> built;
    factory(built, bag);
    const bool save = !bag && FillWhenAbsent(*built);
    held = built;
    if (save) (system.*saver)();
  }
  out = held;
}

void SaveHeld(TQelSys& system, const std::shared_ptr<IQelConfigObject>& held, const char* key, const char* value,
              const char* saverName, bool wrapErrors) {
  if (!held) return;
  try {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    held->AsMultiValue(bag);
    system.SetAppRegMultiValue(key, kBagType, value, bag);
  } catch (const std::exception& e) {
    if (!wrapErrors) throw;
    RaiseFormat("%s %s", saverName, e.what());
  }
}

}  // namespace

#define KORVANE_HELD_SETTING(Member, Getter, Saver, Resetter, Interface, Key, Value, Factory, Wrap) \
  void TQelSys::Getter(std::shared_ptr<Interface>& object) {                                         \
    GetHeld(*this, Member, Key, Value, Factory, &TQelSys::Saver, object);                            \
  }                                                                                                  \
  void TQelSys::Saver() { SaveHeld(*this, Member, Key, Value, #Saver, Wrap); }                       \
  void TQelSys::Resetter() { Member.reset(); }
#include "system/core/held_settings_each.h"
#undef KORVANE_HELD_SETTING

void TQelSys::GetQelGeneralDBSettings(std::shared_ptr<IQelGeneralDBSettings>& settings) {
  if (!generalDBSettings_) {
    constexpr const char* kKey = "Korvane\\System";
    constexpr std::int32_t kBoolean = 3, kInteger = 4, kString = 1;
    auto read = [&](std::int32_t type, const char* name, const Variant& fallback) {
      Variant value;
      GetAppReg(kKey, type, name, fallback, value);
      return value;
    };
    auto flag = [&](const char* name) { return read(kBoolean, name, Variant(false)).AsBoolean(); };
    auto nonZero = [&](const char* name, std::int32_t fallback) {
      return read(kInteger, name, Variant(fallback)).AsInteger() != 0;
    };
    auto text = [&](const char* name) { return read(kString, name, Variant(std::string())).AsString(); };
    std::shared_ptr<IQelGeneralDBSettings> built;
    GetQelGeneralDBSettingsObj(built, nullptr);
    built->SetDifferentialUpdate(flag("DifferentialUpdate"));
    built->SetMaintainRecompNextPeriod(nonZero("MaintainRecompNextPeriod", 0));
    built->SetLoadLastPrevPrevDay(flag("LoadLastPrevPrevDay"));
    built->SetMaintainSchDesHist(nonZero("MaintainSchDesHist", 1));
    built->SetComputeAccruals(read(kInteger, "ComputeAccruals", Variant(std::int32_t{0})).AsInteger());
    built->SetSMTPServer(text("SMTPServer"));
    built->SetSMTPAccount(text("SMTPAccount"));
    built->SetSMTPPassword(text("SMTPPassword"));
    built->SetSMTPReplyTo(text("SMTPReplyTo"));
    built->SetSMTPSender(text("SMTPSender"));
    built->SetSMTPSource(text("SMTPSource"));
    generalDBSettings_ = built;
  }
  settings = generalDBSettings_;
}

}  // namespace korvane
