#include "database/tables/sealed_columns.h"

#include "database/credential_cipher.h"
#include "database/operator_password.h"
#include "database/tables/typed_values.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane::typed {

void SetSealedText(IQelBaseEntry& entry, std::string_view column, std::string_view clear, std::size_t capacity) {
  const std::string sealed = SealCredential(clear);
  if (sealed.size() > capacity)
    throw Exception(Format("The sealed value is too long for %s", std::string(column).c_str()));
  SetText(entry, column, sealed);
}

std::string GetOpenedText(IQelBaseEntry& entry, std::string_view column) {
  std::string clear;
  return OpenCredential(GetText(entry, column, true), clear) ? clear : std::string();
}

void SetDigestText(IQelBaseEntry& entry, std::string_view column, std::string_view password) {
  SetText(entry, column, MakeOperatorPasswordDigest(password));
}

}  // namespace korvane::typed
