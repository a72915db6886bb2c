#pragma once
// A list of workgroup rows that keeps three sorted views, by number, code and
// name, for look-ups by halving search and ordered display. A view's keys are
// those of the row when it was added; among equal keys the row added last
// comes first.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/tables/workgroups_intf.h"
#include "foundation/collections/qel_lists.h"
#include "foundation/core/api.h"
#include "foundation/core/guid.h"

namespace korvane {

class KORVANE_API IQelWGList : public virtual IQelSimpleList {
 public:
  static constexpr Guid IID = Guid::Parse("{E5F07355-1ABF-4F85-B602-233AC8B63B1C}");
  ~IQelWGList() override;
  /// List position of the first row of the number; -1 when none.
  virtual std::int32_t IndexOfNumber(std::int32_t number) = 0;
  /// List position of the first row of exactly the code (case counts); -1 when none.
  virtual std::int32_t IndexOfCode(std::string_view code) = 0;
  /// The row of the number view; null when none.
  virtual void FindByNumber(std::int32_t number, std::shared_ptr<IQelWGEntry>& entry) = 0;
  /// The row of the code view, the code compared without regard to ASCII case; null when none.
  virtual void FindByCode(std::string_view code, std::shared_ptr<IQelWGEntry>& entry) = 0;
  /// The row at a list position; null outside 0..Count-1.
  virtual void GetEntry(std::int32_t index, std::shared_ptr<IQelWGEntry>& entry) = 0;
  /// The number of the first row (list order) whose code matches: as a prefix
  /// when partial, else exactly once blanks and NULs around both are dropped.
  /// False for an empty code or no match.
  virtual bool FindNumberByCode(std::string_view code, bool partial, std::int32_t& number) = 0;
  /// "All" for 0, the code of the number's row, "?" when none.
  virtual void CodeOfNumber(std::int32_t number, std::string& code) = 0;
  /// "All" for 0, the name of the number's row, "?" when none.
  virtual void NameOfNumber(std::int32_t number, std::string& name) = 0;
  /// The row at a position of a view (order 0 number, 1 name, 2 code),
  /// counted from the end when descending; null outside the view or for
  /// another order.
  virtual void GetSorted(std::int32_t index, std::int32_t order, bool descending,
                         std::shared_ptr<IQelWGEntry>& entry) = 0;
};

class KORVANE_API TQelWGList : public TQelSimpleList, public virtual IQelWGList {
 public:
  TQelWGList();
  ~TQelWGList() override;

  void Insert(std::int32_t index, std::shared_ptr<IInterface> entry) override;
  bool Delete(std::int32_t index) override;
  void Clear() override;
  bool TryClear() override;

  std::int32_t IndexOfNumber(std::int32_t number) override;
  std::int32_t IndexOfCode(std::string_view code) override;
  void FindByNumber(std::int32_t number, std::shared_ptr<IQelWGEntry>& entry) override;
  void FindByCode(std::string_view code, std::shared_ptr<IQelWGEntry>& entry) override;
  void GetEntry(std::int32_t index, std::shared_ptr<IQelWGEntry>& entry) override;
  bool FindNumberByCode(std::string_view code, bool partial, std::int32_t& number) override;
  void CodeOfNumber(std::int32_t number, std::string& code) override;
  void NameOfNumber(std::int32_t number, std::string& name) override;
  void GetSorted(std::int32_t index, std::int32_t order, bool descending,
                 std::shared_ptr<IQelWGEntry>& entry) override;

  /// The keys of one row as its views hold them.
  struct Sorted {
    std::string Code;
    std::int32_t Number = 0;
    std::string Name;
    std::shared_ptr<IQelWGEntry> Entry;
  };
  enum class View { Number, Code, Name };

 private:
  // Each view holds the items in key order; the items are shared, so no view
  // can keep a row another has let go of.
  std::vector<std::shared_ptr<Sorted>>& ViewOf(View view);
  void DropFromViews(const IQelWGEntry* row);

  std::vector<std::shared_ptr<Sorted>> byNumber_;
  std::vector<std::shared_ptr<Sorted>> byCode_;
  std::vector<std::shared_ptr<Sorted>> byName_;
};

}  // namespace korvane
