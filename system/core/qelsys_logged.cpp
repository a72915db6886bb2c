// The log-on count of each user, kept in STATICDATA.
#include "database/tables/parameters_intf.h"
#include "database/tables/typed_ops.h"
#include "foundation/core/host_identity.h"
#include "system/core/logged_state.h"
#include "system/core/qelsys.h"

namespace korvane {

namespace {
constexpr std::string_view kLoggedStatePath = "{CBEA3D2C-6EE0-4B38-A501-4B2B34A5525F}";
constexpr std::string_view kLoggedStateCategory = "LOGGEDSTATE";

TLoggedState ReadState(IQelStaticEntry& row) {
  const auto bytes = row.GetRECDATA().AsBytes();
  return DecodeLoggedState(bytes.data(), bytes.size());
}
}  // namespace

// Reads, changes and stores the user's record in one transaction with the
// table held, so that log-ons counted at once on two connections both count.
template <class Change>
void TQelSys::ChangeLoggedState(const std::string& userName, Change&& change) {
  std::shared_ptr<IQelStaticTable> table;
  GetQelStaticTableObj(table);
  typed::InTransaction(*table, [&] {
    typed::LockTableForTransaction(*table);
    std::shared_ptr<IQelStaticEntry> row;
    const bool found = table->FindByUserPathAndCategory(userName, kLoggedStatePath, kLoggedStateCategory, row);
    TLoggedState state;
    if (found && row) {
      state = ReadState(*row);
    } else {
      row = table->NewEntry();
      row->SetUSERNAME(userName);
      row->SetSTATICPATH(kLoggedStatePath);
      row->SetCATEGORY(kLoggedStateCategory);
      row->SetRECVER(0);
    }
    change(state);
    const auto bytes = EncodeLoggedState(state);
    row->WriteRECDATA(bytes);
    row->SetRECLEN(static_cast<std::int32_t>(bytes.size()));
    return found && row ? table->Update(*row) : table->Insert(*row);
  });
}

void TQelSys::LogOnCount(const std::string& userName) {
  ChangeLoggedState(userName, [this](TLoggedState& state) {
    ++state.Count;
    state.LastLogOn = GetNow();
    GetComputerName(state.ComputerName);
    state.AccountName = EffectiveUserName();
  });
}

void TQelSys::LogOffCount(const std::string& userName) {
  ChangeLoggedState(userName, [](TLoggedState& state) {
    if (state.Count > 0) --state.Count;
  });
}

void TQelSys::ResetLoggedCount(const std::string& userName) {
  ChangeLoggedState(userName, [](TLoggedState& state) { state.Count = 0; });
}

std::int32_t TQelSys::GetLoggedCount(const std::string& userName) {
  std::shared_ptr<IQelStaticTable> table;
  GetQelStaticTableObj(table);
  std::shared_ptr<IQelStaticEntry> row;
  if (!table->FindByUserPathAndCategory(userName, kLoggedStatePath, kLoggedStateCategory, row) || !row) return 0;
  return ReadState(*row).Count;
}

}  // namespace korvane
