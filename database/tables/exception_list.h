#pragma once
// The exception list: the EXCEPTIONS rows in number order, answering a
// placeholder row ("Exception 30", "E30") for a position without a row, so
// that a number without a definition still has a name.
#include <cstdint>
#include <memory>
#include <string>

#include "database/tables/exception_tables.h"
#include "foundation/collections/qel_lists.h"

namespace korvane {

class KORVANE_API TQelExceptionList : public TQelSimpleList {
 public:
  TQelExceptionList();
  ~TQelExceptionList() override;
  /// The row at the position, or a placeholder for the number position+1.
  std::shared_ptr<IInterface> GetItem(std::int32_t index) override;
};

/// A row of no table for an exception number without a definition: its
/// name and abbreviation are made from the number; setters do nothing.
class KORVANE_API TQelNonExistantExceptionEntry : public TQelExceptionEntry {
 public:
  explicit TQelNonExistantExceptionEntry(std::int32_t number);
  ~TQelNonExistantExceptionEntry() override;
  std::int32_t GetNUM() override;
  void SetNUM(std::int16_t value) override;
  std::string GetNAME() override;
  void SetNAME(std::string_view value) override;
  std::string GetABB() override;
  void SetABB(std::string_view value) override;

 private:
  std::int32_t number_;
};

}  // namespace korvane
