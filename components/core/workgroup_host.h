#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "components/core/editor_settings.h"
#include "foundation/core/api.h"
#include "foundation/workgroups/workgroup.h"
#include "foundation/workgroups/workgroup_mask.h"

// What a workgroup editor knows of the system's workgroups: only what the
// host answers through twelve events, asked of the editor's handlers first
// and then of its controller's. The conversions between text and value and
// the orders of the pickers' lists are built on them.

namespace korvane::components {

/// Level bits of the events' type arguments.
inline constexpr std::uint32_t wgLevelMask = 0x1F;
inline constexpr std::uint32_t wgCodeBit = 0x20;
inline constexpr std::uint32_t wgPluralBit = 0x40;
inline constexpr std::uint32_t wgHomeImage = 0x80;

/// Capabilities asked through OnGetWorkgroupCapability.
inline constexpr std::uint32_t wcTopHome = 0;
inline constexpr std::uint32_t wcLevelHome = 1;
inline constexpr std::uint32_t wcValidate = 2;

using TWorkgroupListCallback = std::function<void(std::uint32_t id)>;

/// The twelve events; an empty member means "no handler".
struct WorkgroupEvents {
  std::function<void(std::uint32_t parentId, std::uint32_t wgType, const TWorkgroupListCallback& callback)>
      OnGetWorkgroupList;
  std::function<void(std::uint32_t id, TWBWorkgroupInfo info, std::string& text)> OnGetWorkgroupInfo;
  std::function<void(std::uint32_t wgType, int& image)> OnGetWorkgroupImage;
  std::function<void(std::uint32_t id, std::uint16_t& number)> OnGetWorkgroupNumber;
  std::function<void(std::uint32_t parentId, std::uint32_t wgValueType, const std::string& value, std::uint32_t& id)>
      OnGetWorkgroupID;
  std::function<void(std::uint32_t wgType, std::string& name)> OnGetWorkgroupDisplayNames;
  std::function<void(std::uint32_t one, std::uint32_t two, TWBWorkgroupInfo info, int& order)> OnGetWorkgroupSort;
  std::function<void(std::uint32_t capability, bool& enabled)> OnGetWorkgroupCapability;
  std::function<void(TWORKGROUP& workgroup, bool& valid)> OnGetWorkgroupValid;
  std::function<void(std::uint32_t wgType, TWBWorkgroupInfo& info)> OnGetWorkgroupSortType;
  std::function<void(std::uint32_t wgType, TWBWorkgroupInfo& info)> OnGetWorkgroupDisplayType;
  std::function<void(std::uint32_t id, std::uint32_t& wgType)> OnGetWorkgroupLevel;
};

/// The events of an editor and of its controller (either may be null).
class KORVANE_API WorkgroupHost {
 public:
  WorkgroupHost(const WorkgroupEvents* editor, const WorkgroupEvents* controller, bool allowHome)
      : editor_(editor), controller_(controller), allowHome_(allowHome) {}

  void FireGetWorkgroupList(std::uint32_t parentId, std::uint32_t wgType, const TWorkgroupListCallback& cb) const;
  std::string FireGetWorkgroupInfo(std::uint32_t id, TWBWorkgroupInfo info, std::string preset = {}) const;
  int FireGetWorkgroupImage(std::uint32_t wgType) const;
  std::uint32_t FireGetWorkgroupID(std::uint32_t parentId, std::uint32_t wgValueType, const std::string& value) const;
  std::uint16_t FireGetWorkgroupNumber(std::uint32_t id) const;
  std::string FireGetWorkgroupDisplayNames(std::uint32_t wgType) const;
  /// True when a handler answered `order`.
  bool FireGetWorkgroupSort(std::uint32_t one, std::uint32_t two, TWBWorkgroupInfo info, int& order) const;
  bool FireGetWorkgroupCapability(std::uint32_t capability, bool preset = true) const;
  bool FireGetWorkgroupValid(TWORKGROUP& workgroup) const;
  TWBWorkgroupInfo FireGetWorkgroupSortType(std::uint32_t wgType) const;
  TWBWorkgroupInfo FireGetWorkgroupDisplayType(std::uint32_t wgType) const;
  std::uint32_t FireGetWorkgroupLevel(std::uint32_t id) const;

  bool AllowHome() const { return allowHome_; }
  /// Home entries are offered: AllowHome and the capability.
  bool HomeCapability(std::uint32_t capability) const {
    return allowHome_ && FireGetWorkgroupCapability(capability);
  }

 private:
  template <typename Member>
  const auto* Handler(Member member) const {
    if (editor_ && editor_->*member) return &(editor_->*member);
    if (controller_ && controller_->*member) return &(controller_->*member);
    return static_cast<decltype(&(editor_->*member))>(nullptr);
  }
  const WorkgroupEvents* editor_;
  const WorkgroupEvents* controller_;
  bool allowHome_;
};

/// The level's default display name, singular or (with wgPluralBit) plural.
KORVANE_API std::string DefaultWorkgroupDisplayName(std::uint32_t wgType);

/// The text as a workgroup value; throws EConvertError with the workgroup or
/// the mask message.
KORVANE_API TWORKGROUP GetWorkgroupStructure(const WorkgroupHost& host, const std::string& text,
                                             const std::string& mask);
/// The value as per-level texts; throws EConvertError.
KORVANE_API TWORKGROUPDESCRIPTOR GetWorkgroupDescriptor(const WorkgroupHost& host, const TWORKGROUP& value,
                                                        const std::string& mask);
/// The value's display text; empty when it does not format.
KORVANE_API std::string WorkgroupDisplayText(const WorkgroupHost& host, const TWORKGROUP& value,
                                             const std::string& mask);
/// The text of chosen identifiers by the mask's order; "Home" for the top Home
/// choice; a partial choice shows its leading levels.
KORVANE_API std::string ChosenWorkgroupText(const WorkgroupHost& host, const TWORKGROUPORDER& order,
                                            const TLARGEWORKGROUP& chosen, const std::string& mask);

/// The list pickers' orders of two identifiers of one level: the Home entry
/// (identifier 0) first, then by the shown text; numbers compare two all-digit
/// texts by value.
KORVANE_API int CompareWorkgroupTexts(const std::string& one, const std::string& two, bool numbers);

/// The messages of the conversions.
KORVANE_API std::string InvalidWorkgroupMessage(const std::string& text, const std::string& mask);
KORVANE_API std::string InvalidWorkgroupMaskMessage(const std::string& mask);
inline constexpr const char* SInvalidWorkgroupValue = "The specified value is not a valid workgroup.";

}  // namespace korvane::components
