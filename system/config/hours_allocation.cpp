// The arrays of the hours allocations and of the user access definition.
#include "system/config/hours_allocation_classes.h"

#include "system/config/array_ops.h"

namespace korvane {

// ---- allocation ----

std::int32_t TQelHoursAllocation::GetBreakdownCount() { return static_cast<std::int32_t>(BreakdownsArray().size()); }

void TQelHoursAllocation::SetBreakdownCount(std::int32_t count) {
  config::ResizeArray(BreakdownsArray(), count, "SetBreakdownCount");
}

void TQelHoursAllocation::GetBreakdown(std::int32_t index, std::shared_ptr<IQelHoursAllocationBreakdown>& breakdown) {
  breakdown = config::ArrayItemAs<IQelHoursAllocationBreakdown>(BreakdownsArray(), index, "GetBreakdown");
}

void TQelHoursAllocation::AddBreakdown(const std::shared_ptr<IQelHoursAllocationBreakdown>& breakdown,
                                       std::shared_ptr<IQelHoursAllocationBreakdown>& added) {
  BreakdownsArray().push_back(breakdown);
  added = breakdown;
}

void TQelHoursAllocation::DeleteBreakdown(std::int32_t index) {
  config::DeleteOrLast(BreakdownsArray(), index, "DeleteBreakdown");
}

std::int32_t TQelHoursAllocation::GetPayDesCount() { return static_cast<std::int32_t>(PayDesignationsArray().size()); }

void TQelHoursAllocation::SetPayDesCount(std::int32_t count) {
  config::ResizeArray(PayDesignationsArray(), count, "SetPayDesCount");
}

std::int32_t TQelHoursAllocation::GetPayDes(std::int32_t index) {
  return config::ArrayAt(PayDesignationsArray(), index, "GetPayDes");
}

void TQelHoursAllocation::AddPayDes(std::int32_t payDes) { PayDesignationsArray().push_back(payDes); }

void TQelHoursAllocation::CreateBreakdown(std::shared_ptr<IQelHoursAllocationBreakdown>& breakdown) {
  GetQelHoursAllocationBreakdownObj(breakdown, nullptr);
}

void TQelHoursAllocation::ClearBreakdowns() { BreakdownsArray().clear(); }

// ---- set ----

std::int32_t TQelHoursAllocationSet::GetAllocationCount() {
  return static_cast<std::int32_t>(AllocationsArray().size());
}

void TQelHoursAllocationSet::SetAllocationCount(std::int32_t count) {
  config::ResizeArray(AllocationsArray(), count, "SetAllocationCount");
}

void TQelHoursAllocationSet::GetAllocation(std::int32_t index, std::shared_ptr<IQelHoursAllocation>& allocation) {
  allocation = config::ArrayItemAs<IQelHoursAllocation>(AllocationsArray(), index, "GetAllocation");
}

void TQelHoursAllocationSet::AddAllocation(const std::shared_ptr<IQelHoursAllocation>& allocation,
                                           std::shared_ptr<IQelHoursAllocation>& added) {
  AllocationsArray().push_back(allocation);
  added = allocation;
}

void TQelHoursAllocationSet::DeleteAllocation(std::int32_t index) {
  config::DeleteOrLast(AllocationsArray(), index, "DeleteAllocation");
}

// ---- list of sets ----

void TQelHoursAllocationSets::Delete(std::int32_t index) {
  if (state_.Count() > 0) state_.Delete(index);  // past the end: the last; an empty list stays as it is
}

// ---- user access definition ----

bool TQelUserAccessDefinition::IsEmpty() { return UsersArray().empty() && UserGroupsArray().empty(); }

std::int32_t TQelUserAccessDefinition::GetUser(std::int32_t index) {
  return config::ArrayAt(UsersArray(), index, "GetUser");
}

void TQelUserAccessDefinition::SetUser(std::int32_t index, std::int32_t user) {
  config::ArrayAt(UsersArray(), index, "SetUser") = user;
}

std::int32_t TQelUserAccessDefinition::GetUserCount() { return static_cast<std::int32_t>(UsersArray().size()); }

void TQelUserAccessDefinition::SetUserCount(std::int32_t count) {
  config::ResizeArray(UsersArray(), count, "SetUserCount");
}

void TQelUserAccessDefinition::AddUser(std::int32_t user) { UsersArray().push_back(user); }

void TQelUserAccessDefinition::DeleteUser(std::int32_t index) {
  config::DeleteOrLast(UsersArray(), index, "DeleteUser");
}

std::int32_t TQelUserAccessDefinition::IndexOfUser(std::int32_t user) {
  return config::IndexOfValue(UsersArray(), user);
}

std::int32_t TQelUserAccessDefinition::GetUserGroup(std::int32_t index) {
  return config::ArrayAt(UserGroupsArray(), index, "GetUserGroup");
}

void TQelUserAccessDefinition::SetUserGroup(std::int32_t index, std::int32_t group) {
  config::ArrayAt(UserGroupsArray(), index, "SetUserGroup") = group;
}

std::int32_t TQelUserAccessDefinition::GetUserGroupCount() {
  return static_cast<std::int32_t>(UserGroupsArray().size());
}

void TQelUserAccessDefinition::SetUserGroupCount(std::int32_t count) {
  config::ResizeArray(UserGroupsArray(), count, "SetUserGroupCount");
}

void TQelUserAccessDefinition::AddUserGroup(std::int32_t group) { UserGroupsArray().push_back(group); }

void TQelUserAccessDefinition::DeleteUserGroup(std::int32_t index) {
  config::DeleteOrLast(UserGroupsArray(), index, "DeleteUserGroup");
}

std::int32_t TQelUserAccessDefinition::IndexOfUserGroup(std::int32_t group) {
  return config::IndexOfValue(UserGroupsArray(), group);
}

bool TQelUserAccessDefinition::HasUserGroup(std::int32_t group) { return IndexOfUserGroup(group) >= 0; }

bool TQelUserAccessDefinition::HasUser(std::int32_t user) { return IndexOfUser(user) >= 0; }

}  // namespace korvane
