// Stand-ins of the hosted service's administration library, built in three
// variants: version 1 with exports, version 2, and version 1 without the
// exports entry.
#include <memory>

#include "system/core/host_admin.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT std::int32_t GetVersion() { return HOST_ADMIN_FAKE_VERSION; }

#if HOST_ADMIN_FAKE_EXPORTS
namespace {
class FakeExports final : public korvane::HostAdminExports {
 public:
  std::int32_t ModifyClientAccount(const std::string& sid, const std::string&, const std::string&) override {
    return sid == "S-1-5-21-1" ? 0 : 2;
  }
};
}  // namespace

FAKE_EXPORT void _GetHostAdminExports(std::shared_ptr<korvane::HostAdminExports>& exports) {
  exports = std::make_shared<FakeExports>();
}
#endif
