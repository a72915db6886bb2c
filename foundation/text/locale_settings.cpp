#include "foundation/text/locale_settings.h"

#include <mutex>

namespace korvane {
namespace {

std::mutex& LocaleMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<const LocaleSettings>& LocaleSlot() {
  static std::shared_ptr<const LocaleSettings> slot = std::make_shared<const LocaleSettings>();
  return slot;
}

}  // namespace

std::shared_ptr<const LocaleSettings> CurrentLocale() {
  std::lock_guard<std::mutex> guard(LocaleMutex());
  return LocaleSlot();
}

std::shared_ptr<const LocaleSettings> SetLocaleSettings(LocaleSettings settings) {
  auto next = std::make_shared<const LocaleSettings>(std::move(settings));
  std::lock_guard<std::mutex> guard(LocaleMutex());
  std::shared_ptr<const LocaleSettings> previous = LocaleSlot();
  LocaleSlot() = std::move(next);
  return previous;
}

ScopedLocale::ScopedLocale(LocaleSettings settings) : previous_(SetLocaleSettings(std::move(settings))) {}
ScopedLocale::~ScopedLocale() {
  std::lock_guard<std::mutex> guard(LocaleMutex());
  LocaleSlot() = previous_;
}

}  // namespace korvane
