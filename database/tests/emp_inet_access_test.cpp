// The employees' self-service access rows: the site's defaults, the PIN cut,
// and identifiers that stand for no browser finding nobody.
#include <gtest/gtest.h>

#include <string>

#include "database/tables/emp_inet_access.h"
#include "database/tables/emp_inet_settings.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::ScopedSetting;

class INetAccess : public ::testing::Test {
 protected:
  std::shared_ptr<IQelEmpINetAccessEntry> Store(std::int32_t fileKey, std::string browser, TDateTime lastAccess) {
    auto row = table_->NewEntry();
    row->SetFileKey(fileKey);
    row->SetBrowserID(browser);
    row->SetLastAccess(lastAccess);
    EXPECT_TRUE(row->Save());
    return row;
  }

  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  std::shared_ptr<TQelEmpINetAccessTable> table_ = testing::TableOn<TQelEmpINetAccessTable>(connection_);
};

TEST_F(INetAccess, NewRowsTakeTheSiteDefaults) {
  {
    ScopedSetting pin(kDefaultEmployeePinSetting, "4");
    ScopedSetting mail(kNoEmailPlaceholderSetting, "none@example.invalid");
    auto row = table_->NewEntry();
    EXPECT_EQ(row->GetPIN(), "4");
    EXPECT_EQ(row->GetEMail(), "none@example.invalid");
    EXPECT_EQ(row->GetBrowserID(), "Unused");
    EXPECT_EQ(row->GetLastAccess(), EncodeDate(1980, 1, 1));
    EXPECT_EQ(row->GetUserDataSize(), 0);
    row->SetPIN("123456789012");
    EXPECT_EQ(row->GetPIN(), "1234567890");
  }
  ScopedSetting pin(kDefaultEmployeePinSetting, nullptr);
  EXPECT_EQ(table_->NewEntry()->GetPIN(), "") << "no PIN of the program's own";
}

TEST_F(INetAccess, ClearedBrowsersFindNobody) {
  const TDateTime before = EncodeDate(2024, 3, 1) + EncodeTime(12, 0, 0, 0);
  Store(7, "browser-7", before - 1.0);
  Store(8, "browser-8", before);
  auto unused = table_->NewEntry();
  unused->SetFileKey(9);
  ASSERT_TRUE(unused->Save());

  std::shared_ptr<IQelEmpINetAccessEntry> found;
  EXPECT_FALSE(table_->FindByBrowserID("Unused", found));
  ASSERT_TRUE(table_->ClearBrowserIDs(before));
  EXPECT_FALSE(table_->FindByBrowserID("browser-7", found));
  ASSERT_TRUE(table_->FindByBrowserID("browser-8", found)) << "a row used at the moment itself is kept";
  EXPECT_EQ(found->GetFileKey(), 8);
  ASSERT_TRUE(table_->FindByFileKey(7, found));
  EXPECT_EQ(found->GetBrowserID(), "");
  EXPECT_FALSE(table_->FindByBrowserID("", found)) << "cleared rows are nobody's";
  EXPECT_EQ(found, nullptr);
  EXPECT_FALSE(table_->FindBySubscriberID("", found));
  EXPECT_FALSE(table_->FindByFileKey(10, found));
}

}  // namespace
}  // namespace korvane
