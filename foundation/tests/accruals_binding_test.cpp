#include "foundation/loaders/accruals_binding.h"

#include <gtest/gtest.h>

#include "foundation/loaders/dynamic_library.h"
#include "foundation/tests/library_test_support.h"
#include "foundation/core/trace.h"

namespace korvane {
namespace {

using testing::IsLoaded;
using testing::kPlainEntriesLibrary;
using testing::LibraryDirectory;

constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

// Engines the stand-in library holds alive; the library is loaded by then.
int LiveEngines() {
  DynamicLibrary library = DynamicLibrary::FindLoaded("VqAccruals");
  auto* count = library.Entry<int()>("VqAccrualsLiveEngines");
  return count != nullptr ? count() : -1;
}

TEST(CoCreateVqAccruals, CreatesTheEngineThatLivesAsLongAsAnyInterfaceOfIt) {
  std::shared_ptr<IInterface> object;
  ASSERT_EQ(CoCreateVqAccruals(CLSID_VqAccruals, IAccrualsEngine::IID, object), S_OK);
  auto engine = IntfCast<IAccrualsEngine>(object);
  ASSERT_TRUE(engine);
  EXPECT_EQ(LiveEngines(), 1);

  // The outer object's own interface, and the engine again through it.
  std::shared_ptr<IInterface> unknown;
  ASSERT_EQ(CoCreateVqAccruals(CLSID_VqAccruals, IAccrualsUnknown::IID, unknown), S_OK);
  EXPECT_EQ(LiveEngines(), 2);
  std::shared_ptr<IInterface> second;
  ASSERT_EQ(IntfCast<IAccrualsUnknown>(unknown)->QueryInterface(IAccrualsEngine::IID, second), S_OK);
  unknown.reset();
  EXPECT_EQ(LiveEngines(), 2) << "an interface obtained through the outer object keeps it";
  second.reset();
  EXPECT_EQ(LiveEngines(), 1);

  object.reset();
  engine.reset();
  EXPECT_EQ(LiveEngines(), 0);
}

TEST(CoCreateVqAccruals, AnswersTheLibrarysCodeAndReleasesEverythingOnFailure) {
  const struct {
    const char* name;
    Guid clsid;
    Guid iid;
    HRESULT code;
    bool traced;
  } cases[] = {
      {"interface the engine lacks", CLSID_VqAccruals, IAccrualsPeriod::IID, E_NOINTERFACE, false},
      {"class the library lacks", IAccrualsPeriod::IID, IAccrualsEngine::IID, CLASS_E_CLASSNOTAVAILABLE, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TraceCapture trace;
    std::shared_ptr<IInterface> object;
    EXPECT_EQ(CoCreateVqAccruals(c.clsid, c.iid, object), c.code);
    EXPECT_FALSE(object);
    EXPECT_EQ(LiveEngines(), 0);
    EXPECT_EQ(trace.Contains("CAccrualsAggregate: CoCreateVqAccruals failed."), c.traced);
  }
}

TEST(CoCreateVqAccruals, FailsWithItsTraceWhenTheLibraryOrItsExportIsMissing) {
  LibraryDirectory directory;
  {
    TraceCapture trace;
    std::shared_ptr<IInterface> object;
    EXPECT_EQ(CoCreateVqAccruals(CLSID_VqAccruals, IAccrualsEngine::IID, object), E_FAIL);
    EXPECT_FALSE(object);
    EXPECT_EQ(trace.Messages(),
              std::vector<std::string>{"CoCreateVqAccruals: VqAccruals.dll is probably missing. GetLastError = 126"});
  }
  const std::string corrupt = directory.Install(kPlainEntriesLibrary, "VqAccruals");
  {
    TraceCapture trace;
    std::shared_ptr<IInterface> object;
    EXPECT_EQ(CoCreateVqAccruals(CLSID_VqAccruals, IAccrualsEngine::IID, object), E_FAIL);
    EXPECT_EQ(trace.Messages(), std::vector<std::string>{"CoCreateVqAccruals: VqAccruals.dll missing required "
                                                         "export. Dll is probably corrupted"});
    EXPECT_FALSE(IsLoaded(corrupt));
  }
}

TEST(MakeAccrualsPeriod, GivesBackStartAndEndInOrder) {
  std::shared_ptr<IAccrualsPeriod> period;
  MakeAccrualsPeriod(period, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31));
  ASSERT_TRUE(period);
  TDateTime start = 0;
  TDateTime end = 0;
  EXPECT_EQ(period->GetPeriod(start, end), S_OK);
  EXPECT_EQ(start, EncodeDate(2024, 1, 1));
  EXPECT_EQ(end, EncodeDate(2024, 1, 31));
}

}  // namespace
}  // namespace korvane
