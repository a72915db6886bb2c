// Photos, images and attached content: what goes beyond their columns.
#include "database/tables/binary_content.h"

#include "database/base_list.h"
#include "database/tables/typed_ops.h"

namespace korvane {

bool TQelEmpPhotoTable::FindByFileKey(std::int32_t fileKey, std::shared_ptr<IQelEmpPhotoEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::FILEKEY, Variant(fileKey)), entry);
}

bool TQelImagesTable::FindImage(std::string_view imageName, std::int32_t imageType,
                                std::shared_ptr<IQelImagesEntry>& entry) {
  return typed::FindFirst(*this,
                          typed::Equals(*this, Col::IMAGENAME, Variant(std::string(imageName))) + " and " +
                              typed::EqualsNumber(*this, Col::IMAGETYPE, imageType),
                          entry);
}

void TQelImagesTable::GetImageList(std::int32_t imageType, std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, typed::EqualsNumber(*this, Col::IMAGETYPE, imageType),
                                  FieldName(Col::IMAGENAME), list);
}

bool TQelImagesTable::FindFirstImageOfType(std::int32_t imageType, std::shared_ptr<IQelImagesEntry>& entry) {
  return typed::FindFirst(*this, typed::EqualsNumber(*this, Col::IMAGETYPE, imageType), entry);
}

bool TQelImagesTable::FindByImageName(std::string_view imageName, std::shared_ptr<IQelImagesEntry>& entry) {
  return typed::FindFirst(*this, typed::Equals(*this, Col::IMAGENAME, Variant(std::string(imageName))), entry);
}

// An employee's content of a caption whose effective day lies in the period.
std::string TQelExtContentTable::ContentOfPeriod(std::int32_t fileKey, std::string_view caption, TDateTime from,
                                                 TDateTime to) {
  const std::string effective = FieldName(Col::EFFDATE);
  return typed::EqualsNumber(*this, Col::FILEKEY, fileKey) + " and " +
         typed::Equals(*this, Col::CAPTION, Variant(std::string(caption))) + " and (" + effective +
         ">=" + typed::QuotedDate(*this, Col::EFFDATE, from) + ") and (" + effective + "<=" +
         typed::QuotedDate(*this, Col::EFFDATE, to) + ")";
}

void TQelExtContentTable::DeleteContent(std::int32_t fileKey, std::string_view caption, TDateTime from, TDateTime to) {
  DeleteWhere(ContentOfPeriod(fileKey, caption, from, to));
}

void TQelExtContentTable::GetContentList(std::int32_t fileKey, std::string_view caption, TDateTime from, TDateTime to,
                                         std::shared_ptr<IQelBaseList>& list) {
  typed::ListAlways<TQelBaseList>(*this, ContentOfPeriod(fileKey, caption, from, to), FieldName(Col::EFFDATE), list);
}

bool TQelExtContentTable::GetEntry(std::int32_t uniqueId, std::shared_ptr<IQelExtContentEntry>& entry) {
  entry.reset();
  std::shared_ptr<IQelDBResultSet> rows;
  Variant first;
  if (!Select("", typed::EqualsNumber(*this, Col::UNIQUEID, uniqueId), rows) || !typed::FirstValue(rows, first) ||
      first.IsNull())
    return false;
  return EntryFromResultSet(0, rows, entry);
}

}  // namespace korvane
