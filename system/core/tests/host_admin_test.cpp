#include "system/core/host_admin.h"

#include <gtest/gtest.h>

#include "foundation/loaders/dynamic_library.h"
#include "foundation/tests/test_data.h"

namespace korvane {
namespace {

// The binding is made once a process; each case starts afresh with only its
// variant's directory on the search path.
class HostAdminTest : public ::testing::Test {
 protected:
  void Use(const char* variant) {
    ResetHostAdminBindingForTests();
    path_.reset();  // scopes nest: the earlier one goes first
    path_ = std::make_unique<ScopedLibrarySearchPath>(
        LibrarySearchPath{false, {korvane::testing::BesideExecutable(std::string("../lib/hostadmin-fakes/") + variant)}});
  }
  std::unique_ptr<ScopedLibrarySearchPath> path_;
};

TEST_F(HostAdminTest, WithoutTheLibraryEveryAnswerIsEmptyAfterOneTry) {
  Use("absent");
  std::shared_ptr<HostAdminExports> exports = nullptr;
  GetHostAdminExports(exports);
  EXPECT_FALSE(exports);
  const auto searches = path_->Searches();
  GetHostAdminExports(exports);
  EXPECT_FALSE(exports);
  EXPECT_EQ(path_->Searches(), searches);
  EXPECT_FALSE(HostAdminAvailable());
}

TEST_F(HostAdminTest, AnotherVersionRaisesOnceAndThenAnswersEmpty) {
  Use("v2");
  std::shared_ptr<HostAdminExports> exports;
  try {
    GetHostAdminExports(exports);
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "HostAdmin.DLL version is incorrect.  Expecting GetVersion value of 1, but got 2");
  }
  EXPECT_NO_THROW(GetHostAdminExports(exports));
  EXPECT_FALSE(exports);
}

TEST_F(HostAdminTest, ALibraryIsCalledOnlyThroughTheEntriesItHas) {
  Use("noexports");
  std::shared_ptr<HostAdminExports> exports;
  EXPECT_NO_THROW(GetHostAdminExports(exports));
  EXPECT_FALSE(exports);

  Use("v1");
  EXPECT_TRUE(HostAdminAvailable());
  EXPECT_EQ(GetHostAdminVersion(), 1);
  GetHostAdminExports(exports);
  ASSERT_TRUE(exports);
  EXPECT_EQ(exports->ModifyClientAccount("S-1-5-21-1", "Ann", "pw"), 0);
}

}  // namespace
}  // namespace korvane
