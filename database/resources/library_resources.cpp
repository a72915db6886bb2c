#include "database/resources/library_resources.h"

#include "database/resources/library_resource_table.h"
#include "foundation/text/text.h"

namespace korvane {

std::optional<std::string_view> FindLibraryResource(std::string_view type, std::string_view name) {
  for (std::size_t i = 0; i < detail::kLibraryResourceCount; ++i) {
    const auto& resource = detail::kLibraryResources[i];
    if (resource.Data && AsciiSameText(resource.Type, type) && AsciiSameText(resource.Name, name))
      return std::string_view(reinterpret_cast<const char*>(resource.Data), resource.Size);
  }
  return std::nullopt;
}

std::optional<std::string_view> FindMemoDataResource(std::string_view name) {
  return FindLibraryResource(kMemoDataResourceType, name);
}

}  // namespace korvane
