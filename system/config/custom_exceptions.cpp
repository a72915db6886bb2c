// Look-ups of custom exceptions by exception number and of state labels by
// tag: the first match from slot 0 answers; no match gives -1 or empty text.
#include "system/config/custom_exceptions_classes.h"

#include "system/config/list_search.h"

namespace korvane {

namespace {

template <typename Item, typename List, typename Match, typename Field>
void TextOfFirst(List& list, Match&& match, Field&& field, std::string& text) {
  text.clear();
  if (const auto item = config::FirstWhere<Item>(list, match)) text = field(*item);
}

auto HasException(std::int32_t exception) {
  return [=](IQelCustomException& e) { return e.GetException() == exception; };
}

auto HasTagNumber(std::int32_t tag) {
  return [=](IQelEmpStateLabel& l) { return l.GetTag() == tag; };
}

}  // namespace

std::int32_t TQelCustomExceptions::IndexOfException(std::int32_t exception) {
  return config::IndexWhere<IQelCustomException>(*this, HasException(exception));
}

void TQelCustomExceptions::GetNameOfException(std::int32_t exception, std::string& text) {
  TextOfFirst<IQelCustomException>(*this, HasException(exception), [](IQelCustomException& e) { return e.GetName(); },
                                   text);
}

void TQelCustomExceptions::GetShortNameOfException(std::int32_t exception, std::string& text) {
  TextOfFirst<IQelCustomException>(*this, HasException(exception),
                                   [](IQelCustomException& e) { return e.GetShortName(); }, text);
}

void TQelCustomExceptions::GetAbbOfException(std::int32_t exception, std::string& text) {
  TextOfFirst<IQelCustomException>(*this, HasException(exception), [](IQelCustomException& e) { return e.GetAbb(); },
                                   text);
}

std::int32_t TQelEmpStateLabels::IndexOfTag(std::int32_t tag) {
  return config::IndexWhere<IQelEmpStateLabel>(*this, HasTagNumber(tag));
}

void TQelEmpStateLabels::GetNameOfTag(std::int32_t tag, std::string& text) {
  TextOfFirst<IQelEmpStateLabel>(*this, HasTagNumber(tag), [](IQelEmpStateLabel& l) { return l.GetName(); }, text);
}

void TQelEmpStateLabels::GetAbbOfTag(std::int32_t tag, std::string& text) {
  TextOfFirst<IQelEmpStateLabel>(*this, HasTagNumber(tag), [](IQelEmpStateLabel& l) { return l.GetAbb(); }, text);
}

}  // namespace korvane
