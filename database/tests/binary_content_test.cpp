// Binary content in the database: bytes go in and come back unchanged, and
// the look-ups of images and attached content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/tables/binary_content.h"
#include "database/tests/test_connection.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

class BinaryContent : public ::testing::Test {
 protected:
  testing::TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
};

TEST_F(BinaryContent, APhotoKeepsItsBytes) {
  auto photos = testing::TableOn<TQelEmpPhotoTable>(connection_);
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  auto row = photos->NewEntry();
  EXPECT_EQ(row->GetImageType(), "GIF");
  EXPECT_EQ(row->GetUserDataSize(), 0);
  row->SetFileKey(12);
  row->SetUserDataBytes(bytes);
  ASSERT_TRUE(row->Save());

  std::shared_ptr<IQelEmpPhotoEntry> found;
  ASSERT_TRUE(photos->FindByFileKey(12, found));
  ASSERT_EQ(found->GetUserDataSize(), 1000);
  std::vector<std::uint8_t> back(1000);
  ASSERT_TRUE(found->GetUserDataBytes(back));
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(photos->FindByFileKey(13, found));
}

TEST_F(BinaryContent, ImagesAndContentAreFound) {
  auto images = testing::TableOn<TQelImagesTable>(connection_);
  for (const auto& [name, type] : {std::pair{"O'Brien logo", 2}, std::pair{"Banner", 2}, std::pair{"Icon", 3}}) {
    auto row = images->NewEntry();
    row->SetImageName(name);
    row->SetImageType(type);
    ASSERT_TRUE(row->Save());
  }
  std::shared_ptr<IQelImagesEntry> image;
  ASSERT_TRUE(images->FindImage("O'Brien logo", 2, image));
  EXPECT_FALSE(images->FindImage("O'Brien logo", 3, image));
  std::shared_ptr<IQelBaseList> list;
  images->GetImageList(2, list);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelImagesEntry>(list->GetItem(0))->GetImageName(), "Banner");

  auto content = testing::TableOn<TQelExtContentTable>(connection_);
  for (const int day : {1, 5, 9}) {
    auto row = content->NewEntry();
    row->SetFileKey(4);
    row->SetCaption("Licence");
    row->SetEffDate(EncodeDate(2024, 2, day));
    ASSERT_TRUE(row->Save());
  }
  content->GetContentList(4, "Licence", EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 5), list);
  EXPECT_EQ(list->Count(), 2) << "both ends of the period count";
  content->DeleteContent(4, "Licence", EncodeDate(2024, 2, 2), EncodeDate(2024, 2, 9));
  content->GetContentList(4, "Licence", EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), list);
  ASSERT_EQ(list->Count(), 1);
  std::shared_ptr<IQelExtContentEntry> entry;
  ASSERT_TRUE(content->GetEntry(list->GetItem(0)->GetUniqueID(), entry));
  EXPECT_EQ(entry->GetEffDate(), EncodeDate(2024, 2, 1));
}

}  // namespace
}  // namespace korvane
