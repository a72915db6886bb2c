#include "foundation/loaders/dynamic_library.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <filesystem>
#include <fstream>

#include "foundation/tests/library_test_support.h"

namespace korvane {
namespace {

using testing::IsLoaded;
using testing::kFactoriesLibrary;
using testing::kPlainEntriesLibrary;
using testing::LibraryDirectory;

TEST(LibraryFileName, MapsSystemNamesToSharedObjects) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"QelEmp", "libQelEmp.so"},
      {"VqAccruals.dll", "libVqAccruals.so"},
      {"QELTASKS.DLL", "libQELTASKS.so"},
      {"libFrameHost.so", "libFrameHost.so"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LibraryFileName(c.name), c.file);
  }
}

TEST(DynamicLibrary, LoadsFromTheSearchDirectoriesInOrderAndNeverFromTheCurrentOne) {
  LibraryDirectory first;
  LibraryDirectory second;  // the innermost scope is in force: replace it with both
  ScopedLibrarySearchPath both({false, {first.Path(), second.Path()}});

  const auto inCurrent = std::filesystem::current_path() / "libKorTestCurrent.so";
  std::filesystem::copy_file(kPlainEntriesLibrary, inCurrent, std::filesystem::copy_options::overwrite_existing);
  EXPECT_FALSE(DynamicLibrary::Load("KorTestCurrent"));
  EXPECT_EQ(LastLibraryError().code, LibraryErrorModuleNotFound);
  EXPECT_FALSE(DynamicLibrary::Load("./libKorTestCurrent.so"));
  EXPECT_EQ(LastLibraryError().code, LibraryErrorInvalidParameter);
  std::filesystem::remove(inCurrent);

  second.Install(kPlainEntriesLibrary, "KorTestOrder");
  const std::string inFirst = first.Install(kPlainEntriesLibrary, "KorTestOrder");
  DynamicLibrary library = DynamicLibrary::Load("KorTestOrder.dll");
  ASSERT_TRUE(library) << LastLibraryError().text;
  EXPECT_EQ(library.Path(), inFirst);
  EXPECT_EQ(LastLibraryError().code, LibraryErrorNone);
}

TEST(DynamicLibrary, PrefersALibraryAlreadyInTheProcess) {
  LibraryDirectory loadedFrom;
  const std::string loadedPath = loadedFrom.Install(kPlainEntriesLibrary, "KorTestLoaded");
  DynamicLibrary loaded = DynamicLibrary::Open(loadedPath);
  ASSERT_TRUE(loaded);

  LibraryDirectory elsewhere(true);
  elsewhere.Install(kPlainEntriesLibrary, "KorTestLoaded");
  EXPECT_EQ(DynamicLibrary::Load("KorTestLoaded").Path(), loadedPath);
  EXPECT_EQ(DynamicLibrary::FindLoaded("KorTestLoaded").Path(), loadedPath);
  EXPECT_FALSE(DynamicLibrary::FindLoaded("KorTestNeverLoaded"));

  ScopedLibrarySearchPath directoriesOnly({false, {elsewhere.Path()}});
  EXPECT_NE(DynamicLibrary::Load("KorTestLoaded").Path(), loadedPath);
}

TEST(DynamicLibrary, ReportsWhyAnOpenOrLookUpFailed) {
  LibraryDirectory directory;
  const std::string notALibrary = directory.Path() + "/libKorTestText.so";
  std::ofstream(notALibrary) << "not a library";
  const struct {
    std::string path;
    int code;
  } cases[] = {
      {"relative/libX.so", LibraryErrorInvalidParameter},
      {directory.Path() + "/libKorTestAbsent.so", LibraryErrorModuleNotFound},
      {notALibrary, LibraryErrorBadFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(DynamicLibrary::Open(c.path));
    EXPECT_EQ(LastLibraryError().code, c.code);
    EXPECT_FALSE(LastLibraryError().text.empty());
  }

  DynamicLibrary library = DynamicLibrary::Open(kPlainEntriesLibrary);
  ASSERT_TRUE(library);
  EXPECT_NE(library.Symbol("FrmOnIdle"), nullptr);
  EXPECT_EQ(library.Symbol("PromptForTask"), nullptr);
  EXPECT_EQ(LastLibraryError().code, LibraryErrorProcNotFound);
  EXPECT_NE(LastLibraryError().text.find("PromptForTask"), std::string::npos);
}

TEST(DynamicLibrary, RestoresTheFloatingPointModesAfterALoad) {
  LibraryDirectory directory;
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  DynamicLibrary library = DynamicLibrary::Open(directory.Install(kPlainEntriesLibrary, "KorTestRounding"));
  ASSERT_TRUE(library);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

TEST(DynamicLibrary, ClosingUnloadsUnlessKeptLoaded) {
  LibraryDirectory directory;
  const std::string closed = directory.Install(kPlainEntriesLibrary, "KorTestClosed");
  const std::string kept = directory.Install(kPlainEntriesLibrary, "KorTestKept");
  {
    DynamicLibrary a = DynamicLibrary::Open(closed);
    DynamicLibrary b = DynamicLibrary::Open(kept);
    ASSERT_TRUE(a && b);
    DynamicLibrary moved = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(IsLoaded(closed));
    b.KeepLoaded();
  }
  EXPECT_FALSE(IsLoaded(closed));
  EXPECT_TRUE(IsLoaded(kept));
}

TEST(LoadLibraryWideName, AnswersAnEmptyHandleWithTheLastErrorInsteadOfThrowing) {
  LibraryDirectory directory;
  const std::string path = directory.Install(kPlainEntriesLibrary, "KorTestWide\u00e9");
  EXPECT_EQ(LoadLibraryWideName(u"KorTestWide\u00e9", nullptr, 0).Path(), path);
  EXPECT_EQ(LoadLibraryNoErrorBox(u"KorTestWide\u00e9", nullptr, 0).Path(), path);

  const struct {
    const char* name;
    std::u16string wide;
    const void* reserved;
    int code;
  } cases[] = {
      {"absent", u"KorTestAbsent", nullptr, LibraryErrorModuleNotFound},
      {"reserved handle given", u"KorTestWide\u00e9", &directory, LibraryErrorInvalidParameter},
      {"lone surrogate", std::u16string(u"KorTest") + char16_t(0xD800), nullptr, LibraryErrorGeneralFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(LoadLibraryWideName(c.wide, c.reserved, 0));
    EXPECT_EQ(LastLibraryError().code, c.code);
  }
}

}  // namespace
}  // namespace korvane
