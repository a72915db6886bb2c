// The ten embedded lists of an employee filter. Each is stored as its own
// count entry and one numbered entry per element; a load reads only the
// elements whose entry is present, so a stored count larger than what the bag
// holds gives a shorter list. Index faults raise ERangeError; a Delete at or
// past the end removes the last element, and on an empty list does nothing.
#include "system/config/hyper_queries_classes.h"

#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "settings/workgroup_bags.h"
#include "system/config/list_search.h"

namespace korvane {

namespace {

using config::BagPtr;

template <typename T>
void CheckListIndex(const std::vector<T>& list, std::int32_t index, const char* operation) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    throw ERangeError(Format("%s: index %d is out of range (count %d)", operation, index,
                             static_cast<std::int32_t>(list.size())));
}

template <typename T>
T ElementAt(const std::vector<T>& list, std::int32_t index, const char* operation) {
  CheckListIndex(list, index, operation);
  return list[static_cast<std::size_t>(index)];
}

template <typename T>
void PutAt(std::vector<T>& list, std::int32_t index, T value, const char* operation) {
  CheckListIndex(list, index, operation);
  list[static_cast<std::size_t>(index)] = std::move(value);
}

template <typename T>
void ResizeList(std::vector<T>& list, std::int32_t count, const char* operation) {
  if (count < 0) throw ERangeError(Format("%s: %d is not a count", operation, count));
  list.resize(static_cast<std::size_t>(count));  // new slots: empty references, zero codes
}

template <typename T>
void RemoveAt(std::vector<T>& list, std::int32_t index, const char* operation) {
  if (index < 0) throw ERangeError(Format("%s: index %d is out of range", operation, index));
  if (list.empty()) return;
  const std::size_t at = std::min(static_cast<std::size_t>(index), list.size() - 1);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

std::int32_t ListSize(std::size_t size) { return static_cast<std::int32_t>(size); }

std::vector<std::int64_t> StoredIndexes(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix) {
  std::uint32_t count = 0;
  bag.ReadDWORD(countKey, 0, count);
  return config::PresentItemIndexes(bag, prefix, "", static_cast<std::int32_t>(count));
}

template <typename Item>
void LoadObjects(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix, const char* itemClass,
                 std::vector<std::shared_ptr<Item>>& list) {
  list.clear();
  for (std::int64_t i : StoredIndexes(bag, countKey, prefix)) {
    BagPtr nested;
    if (bag.ReadMultiValue(config::ItemName(prefix, i, ""), nested) && nested)
      list.push_back(config::CreateAs<Item>(itemClass, nested));
  }
}

void LoadWorkgroups(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix,
                    std::vector<TWorkgroupLevels>& list) {
  list.clear();
  for (std::int64_t i : StoredIndexes(bag, countKey, prefix)) {
    BagPtr nested;
    if (bag.ReadMultiValue(config::ItemName(prefix, i, ""), nested) && nested)
      list.push_back(WorkgroupFromMultiValue(nested, WorkgroupLevelCount));
  }
}

void LoadNumbers(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix,
                 std::vector<std::int32_t>& list) {
  list.clear();
  for (std::int64_t i : StoredIndexes(bag, countKey, prefix)) {
    std::uint32_t value = 0;
    if (bag.ReadDWORD(config::ItemName(prefix, i, ""), 0, value)) list.push_back(static_cast<std::int32_t>(value));
  }
}

void StoreCount(IDataRegistryMultiValue& bag, const char* countKey, std::size_t count) {
  config::CheckWrite(bag, bag.WriteDWORD(countKey, static_cast<std::uint32_t>(count)), countKey);
}

template <typename Item>
void StoreObjects(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix,
                  const std::vector<std::shared_ptr<Item>>& list) {
  StoreCount(bag, countKey, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = config::ItemName(prefix, static_cast<std::int64_t>(i), "");
    if (!list[i]) throw Exception(Format("AsMultiValue: \"%s\" holds no item", name.c_str()));
    BagPtr nested;
    list[i]->AsMultiValue(nested);
    config::CheckWrite(bag, bag.WriteMultiValue(name, nested), name.c_str());
  }
}

void StoreWorkgroups(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix,
                     const std::vector<TWorkgroupLevels>& list) {
  StoreCount(bag, countKey, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = config::ItemName(prefix, static_cast<std::int64_t>(i), "");
    config::CheckWrite(bag, bag.WriteMultiValue(name, WorkgroupToMultiValue(list[i], WorkgroupLevelCount)),
                       name.c_str());
  }
}

void StoreNumbers(IDataRegistryMultiValue& bag, const char* countKey, const char* prefix,
                  const std::vector<std::int32_t>& list) {
  StoreCount(bag, countKey, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = config::ItemName(prefix, static_cast<std::int64_t>(i), "");
    config::CheckWrite(bag, bag.WriteDWORD(name, static_cast<std::uint32_t>(list[i])), name.c_str());
  }
}

}  // namespace

void TQelHyperEmpFilterQuery::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& source) {
  const BagPtr bag = source ? source : config::NewBag();
  LoadObjects(*bag, "Exceptions", "Exception", "HyperExFilterQuery", exceptions_);
  LoadObjects(*bag, "PayDesignations", "PayDes", "HyperPDFilterQuery", payDes_);
  LoadWorkgroups(*bag, "PrimaryWGs", "PrimaryWG", primaryWGs_);
  LoadWorkgroups(*bag, "SecondaryWGs", "SecondaryWG", secondaryWGs_);
  LoadNumbers(*bag, "PayClasses", "PayClass", payClasses_);
  LoadNumbers(*bag, "ClkGroups", "ClkGroup", clkGroups_);
  LoadNumbers(*bag, "SchPatts", "SchPatt", schPatts_);
  LoadNumbers(*bag, "ScheduleStyles", "ScheduleStyle", scheduleStyles_);
  LoadNumbers(*bag, "TriggerActions", "TriggerAction", triggerActions_);
  LoadNumbers(*bag, "Incidents", "Incident", incidents_);
}

void TQelHyperEmpFilterQuery::AfterStore(IDataRegistryMultiValue& bag) const {
  StoreObjects(bag, "Exceptions", "Exception", exceptions_);
  StoreObjects(bag, "PayDesignations", "PayDes", payDes_);
  StoreWorkgroups(bag, "PrimaryWGs", "PrimaryWG", primaryWGs_);
  StoreWorkgroups(bag, "SecondaryWGs", "SecondaryWG", secondaryWGs_);
  StoreNumbers(bag, "PayClasses", "PayClass", payClasses_);
  StoreNumbers(bag, "ClkGroups", "ClkGroup", clkGroups_);
  StoreNumbers(bag, "SchPatts", "SchPatt", schPatts_);
  StoreNumbers(bag, "ScheduleStyles", "ScheduleStyle", scheduleStyles_);
  StoreNumbers(bag, "TriggerActions", "TriggerAction", triggerActions_);
  StoreNumbers(bag, "Incidents", "Incident", incidents_);
}

// The operations of each list, by its item word W and its member.
#define KORVANE_HYPER_LIST_BASICS(W, member, Element, Param)                                              \
  std::int32_t TQelHyperEmpFilterQuery::Get##W##Count() { return ListSize(member.size()); }               \
  void TQelHyperEmpFilterQuery::Set##W##Count(std::int32_t count) { ResizeList(member, count, "Set" #W "Count"); } \
  Element TQelHyperEmpFilterQuery::Get##W(std::int32_t index) { return ElementAt(member, index, "Get" #W); } \
  void TQelHyperEmpFilterQuery::Set##W(std::int32_t index, Param value) {                                 \
    PutAt(member, index, Element(value), "Set" #W);                                                       \
  }                                                                                                       \
  void TQelHyperEmpFilterQuery::Add##W(Param value) { member.push_back(value); }                        \
  void TQelHyperEmpFilterQuery::Delete##W(std::int32_t index) { RemoveAt(member, index, "Delete" #W); }

#define KORVANE_HYPER_OBJECT_LIST(W, member, Item, itemClass)                                        \
  KORVANE_HYPER_LIST_BASICS(W, member, std::shared_ptr<Item>, const std::shared_ptr<Item>&)          \
  void TQelHyperEmpFilterQuery::Create##W(const std::shared_ptr<IDataRegistryMultiValue>& bag,       \
                                          std::shared_ptr<Item>& item) {                             \
    item = config::CreateAs<Item>(itemClass, bag);                                                   \
  }

KORVANE_HYPER_OBJECT_LIST(Exception, exceptions_, IQelHyperExFilterQuery, "HyperExFilterQuery")
KORVANE_HYPER_OBJECT_LIST(PayDes, payDes_, IQelHyperPDFilterQuery, "HyperPDFilterQuery")
KORVANE_HYPER_LIST_BASICS(PrimaryWG, primaryWGs_, TWorkgroupLevels, const TWorkgroupLevels&)
KORVANE_HYPER_LIST_BASICS(SecondaryWG, secondaryWGs_, TWorkgroupLevels, const TWorkgroupLevels&)
KORVANE_HYPER_LIST_BASICS(PayClass, payClasses_, std::int32_t, std::int32_t)
KORVANE_HYPER_LIST_BASICS(ClkGroup, clkGroups_, std::int32_t, std::int32_t)
KORVANE_HYPER_LIST_BASICS(SchPatt, schPatts_, std::int32_t, std::int32_t)
KORVANE_HYPER_LIST_BASICS(ScheduleStyle, scheduleStyles_, std::int32_t, std::int32_t)
KORVANE_HYPER_LIST_BASICS(TriggerAction, triggerActions_, std::int32_t, std::int32_t)
KORVANE_HYPER_LIST_BASICS(Incident, incidents_, std::int32_t, std::int32_t)

#undef KORVANE_HYPER_OBJECT_LIST
#undef KORVANE_HYPER_LIST_BASICS

// ---- hyper queries ----

namespace {

/// A copy of the item made through its bag.
template <typename Item>
std::shared_ptr<Item> Copied(Item& item, const char* itemClass) {
  BagPtr bag;
  item.AsMultiValue(bag);
  return config::CreateAs<Item>(itemClass, bag);
}

/// The named lists compare names exactly, letter case included.
template <typename Item, typename List>
std::int32_t IndexOfExactName(List& list, std::string_view name) {
  return config::IndexWhere<Item>(list, [&](Item& item) { return item.GetName() == name; });
}

/// Appends a copy of the item at index, named "Copy of " and the old name.
template <typename Item, typename List>
void AppendCopy(List& list, std::int32_t index, const char* itemClass, std::shared_ptr<Item>& copy) {
  copy.reset();
  std::shared_ptr<Item> item;
  list.GetItem(index, item);
  if (!item) throw ERangeError(Format("Duplicate: slot %d holds no item", index));
  auto made = Copied(*item, itemClass);
  list.Add(made);
  made->SetName("Copy of " + item->GetName());
  copy = std::move(made);
}

}  // namespace

void TQelHyperQuery::AfterLoad(const std::shared_ptr<IDataRegistryMultiValue>& source) {
  const BagPtr bag = source ? source : config::NewBag();
  LoadObjects(*bag, "EmpFilters", "EmpFilter", "HyperEmpFilterQuery", filters_);
  LoadNumbers(*bag, "OrderFields", "OrderField", orderFields_);
}

void TQelHyperQuery::AfterStore(IDataRegistryMultiValue& bag) const {
  StoreObjects(bag, "EmpFilters", "EmpFilter", filters_);
  StoreNumbers(bag, "OrderFields", "OrderField", orderFields_);
}

std::int32_t TQelHyperQuery::GetEmpFilterCount() { return ListSize(filters_.size()); }
void TQelHyperQuery::SetEmpFilterCount(std::int32_t count) { ResizeList(filters_, count, "SetEmpFilterCount"); }
void TQelHyperQuery::GetEmpFilter(std::int32_t index, std::shared_ptr<IQelHyperEmpFilterQuery>& filter) {
  filter = ElementAt(filters_, index, "GetEmpFilter");
}
void TQelHyperQuery::SetEmpFilter(std::int32_t index, const std::shared_ptr<IQelHyperEmpFilterQuery>& filter) {
  PutAt(filters_, index, filter, "SetEmpFilter");
}
void TQelHyperQuery::AddEmpFilter(const std::shared_ptr<IQelHyperEmpFilterQuery>& filter) {
  filters_.push_back(filter);
}
void TQelHyperQuery::DuplicateEmpFilter(std::int32_t index, std::shared_ptr<IQelHyperEmpFilterQuery>& copy) {
  copy.reset();
  const auto filter = ElementAt(filters_, index, "DuplicateEmpFilter");
  if (!filter) throw ERangeError(Format("DuplicateEmpFilter: slot %d holds no filter", index));
  copy = Copied(*filter, "HyperEmpFilterQuery");
  filters_.push_back(copy);
}
void TQelHyperQuery::CreateEmpFilter(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                     std::shared_ptr<IQelHyperEmpFilterQuery>& filter) {
  filter = config::CreateAs<IQelHyperEmpFilterQuery>("HyperEmpFilterQuery", bag);
}
void TQelHyperQuery::DeleteEmpFilter(std::int32_t index) { RemoveAt(filters_, index, "DeleteEmpFilter"); }

std::int32_t TQelHyperQuery::GetOrderFieldCount() { return ListSize(orderFields_.size()); }
void TQelHyperQuery::SetOrderFieldCount(std::int32_t count) { ResizeList(orderFields_, count, "SetOrderFieldCount"); }
std::int32_t TQelHyperQuery::GetOrderField(std::int32_t index) { return ElementAt(orderFields_, index, "GetOrderField"); }
void TQelHyperQuery::SetOrderField(std::int32_t index, std::int32_t code) {
  PutAt(orderFields_, index, code, "SetOrderField");
}
void TQelHyperQuery::AddOrderField(std::int32_t code) { orderFields_.push_back(code); }
void TQelHyperQuery::DeleteOrderField(std::int32_t index) { RemoveAt(orderFields_, index, "DeleteOrderField"); }

std::int32_t TQelHyperQueries::IndexOfName(std::string_view name) {
  return IndexOfExactName<IQelHyperQuery>(*this, name);
}
void TQelHyperQueries::FindByName(std::string_view name, std::shared_ptr<IQelHyperQuery>& query) {
  query = config::FirstWhere<IQelHyperQuery>(*this, [&](IQelHyperQuery& item) { return item.GetName() == name; });
}
void TQelHyperQueries::Duplicate(std::int32_t index, std::shared_ptr<IQelHyperQuery>& copy) {
  AppendCopy(*this, index, "HyperQuery", copy);
}
void TQelHyperQueries::CreateEmpFilter(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                       std::shared_ptr<IQelHyperEmpFilterQuery>& filter) {
  filter = config::CreateAs<IQelHyperEmpFilterQuery>("HyperEmpFilterQuery", bag);
}
void TQelHyperQueries::CreatePDFilter(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                      std::shared_ptr<IQelHyperPDFilterQuery>& condition) {
  condition = config::CreateAs<IQelHyperPDFilterQuery>("HyperPDFilterQuery", bag);
}
void TQelHyperQueries::CreateExFilter(const std::shared_ptr<IDataRegistryMultiValue>& bag,
                                      std::shared_ptr<IQelHyperExFilterQuery>& condition) {
  condition = config::CreateAs<IQelHyperExFilterQuery>("HyperExFilterQuery", bag);
}

std::int32_t TQelHyperQueryContainers::IndexOfName(std::string_view name) {
  return IndexOfExactName<IQelHyperQueryContainer>(*this, name);
}
void TQelHyperQueryContainers::FindByName(std::string_view name, std::shared_ptr<IQelHyperQueryContainer>& container) {
  container = config::FirstWhere<IQelHyperQueryContainer>(
      *this, [&](IQelHyperQueryContainer& item) { return item.GetName() == name; });
}
void TQelHyperQueryContainers::Duplicate(std::int32_t index, std::shared_ptr<IQelHyperQueryContainer>& copy) {
  AppendCopy(*this, index, "HyperQueryContainer", copy);
}

std::int32_t TQelHyperQuerySchDataColumns::IndexOfDataColumnType(std::int32_t type) {
  return config::IndexWhere<IQelHyperQuerySchDataColumn>(
      *this, [&](IQelHyperQuerySchDataColumn& column) { return column.GetDataColumnType() == type; });
}
std::int32_t TQelHyperQueryAltDataColumns::IndexOfDataColumnType(std::int32_t type) {
  return config::IndexWhere<IQelHyperQueryAltDataColumn>(
      *this, [&](IQelHyperQueryAltDataColumn& column) { return column.GetDataColumnType() == type; });
}

}  // namespace korvane
