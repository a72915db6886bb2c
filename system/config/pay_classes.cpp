// Finders of pay-class parameters and assignments, the class number a pay
// class uses per class type, and the raw record bytes of a parameter.
#include "system/config/pay_classes_classes.h"

#include <algorithm>
#include <cstring>

#include "foundation/codecs/bag_helpers_bytes.h"
#include "system/config/list_search.h"

namespace korvane {

using config::CountWhere;
using config::FirstWhere;
using config::ForEach;
using config::IndexWhere;

void TQelPayClassParam::GetRawBytes(std::span<std::uint8_t> buffer) {
  // Null copies nothing; a raw value that is no byte array raises the
  // conversion error, as the platform's array routines do.
  const std::vector<std::uint8_t> bytes = VariantToBytes(GetRawData());
  std::memcpy(buffer.data(), bytes.data(), std::min(buffer.size(), bytes.size()));
}

void TQelPayClassParam::SetRawBytes(std::span<const std::uint8_t> bytes) {
  SetRawData(BufferToVariantArray(bytes.data(), static_cast<std::int64_t>(bytes.size())));
}

std::int32_t TQelPayClassParams::IndexOfClass(std::int32_t classType, std::int32_t classNum) {
  return IndexWhere<IQelPayClassParam>(*this, [&](IQelPayClassParam& p) {
    return p.GetClassType() == classType && p.GetClassNum() == classNum;
  });
}

std::int32_t TQelPayClassParams::IndexOfClassNum(std::int32_t classNum, std::int32_t classType) {
  return IndexOfClass(classType, classNum);
}

void TQelPayClassParams::FindClass(std::int32_t classType, std::int32_t classNum,
                                   std::shared_ptr<IQelPayClassParam>& item) {
  item = FirstWhere<IQelPayClassParam>(*this, [&](IQelPayClassParam& p) {
    return p.GetClassType() == classType && p.GetClassNum() == classNum;
  });
}

std::int32_t TQelPayClassParams::NextClassNum(std::int32_t classType) {
  std::int32_t highest = 0;
  ForEach<IQelPayClassParam>(*this, [&](IQelPayClassParam& p) {
    if (p.GetClassType() == classType) highest = std::max(highest, p.GetClassNum());
  });
  return highest + 1;
}

std::int32_t TQelPayClassParams::CountOfClassType(std::int32_t classType) {
  return CountWhere<IQelPayClassParam>(*this, [&](IQelPayClassParam& p) { return p.GetClassType() == classType; });
}

void TQelPayClassParams::SetDBTagAll(std::int32_t tag) {
  ForEach<IQelPayClassParam>(*this, [&](IQelPayClassParam& p) { p.SetDBTag(tag); });
}

std::int32_t TQelPayClassAssign::ClassNumOfType(std::int32_t classType) {
  switch (classType) {
    case 2: return GetPayDesClass();
    case 3: return GetOvtClass();
    case 4: return GetLunClass();
    case 5: return GetRndClass();
    case 6: return GetPayPerClass();
    case 7: return GetExClass();
    case 8: return GetHolClass();
    case 9: return GetPrmClass();
    case 10: return GetTranClass();
    case 11: return GetRestClass();
    case 12: return GetShiftClass();
    case 13: return GetOnCallClass();
    case 14: return GetAutoPayClass();
    case 15: return GetAccrualClass();
    default: return -1;
  }
}

std::int32_t TQelPayClassAssigns::CountUsingClass(std::int32_t classType, std::int32_t classNum) {
  return CountWhere<IQelPayClassAssign>(
      *this, [&](IQelPayClassAssign& a) { return a.ClassNumOfType(classType) == classNum; });
}

std::int32_t TQelPayClassAssigns::NextClassNum() {
  std::int32_t highest = 0;
  ForEach<IQelPayClassAssign>(*this, [&](IQelPayClassAssign& a) { highest = std::max(highest, a.GetClassNum()); });
  return highest + 1;
}

void TQelPayClassAssigns::SetDBTagAll(std::int32_t tag) {
  ForEach<IQelPayClassAssign>(*this, [&](IQelPayClassAssign& a) { a.SetDBTag(tag); });
}

std::int32_t TQelPayClassAssigns::IndexOfClassNum(std::int32_t classNum) {
  return IndexWhere<IQelPayClassAssign>(*this, [&](IQelPayClassAssign& a) { return a.GetClassNum() == classNum; });
}

void TQelPayClassAssigns::FindByClassNum(std::int32_t classNum, std::shared_ptr<IQelPayClassAssign>& item) {
  item = FirstWhere<IQelPayClassAssign>(*this, [&](IQelPayClassAssign& a) { return a.GetClassNum() == classNum; });
}

std::int32_t TQelItemHighlights::IndexOfItemType(std::int32_t itemType) {
  return IndexWhere<IQelItemHighlight>(*this, [&](IQelItemHighlight& h) { return h.GetItemType() == itemType; });
}

}  // namespace korvane
