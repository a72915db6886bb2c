#include "foundation/collections/descriptor_lookups_database.h"

#include "foundation/tables/database_interface.h"
#include "foundation/tables/system_data_fields.h"

namespace korvane {

using namespace tables;

std::int32_t DataFieldPrefAlignment(std::int32_t fieldId) {
  return TQelZanSystemDataFieldPrefRec.NumberOf(fieldId, &TQelZanSystemDataFieldPrefRecRow::alignment);
}

std::int32_t DataFieldPrefWidth(std::int32_t fieldId) {
  return TQelZanSystemDataFieldPrefRec.NumberOf(fieldId, &TQelZanSystemDataFieldPrefRecRow::width);
}

std::string AlignmentName(std::int32_t alignment) {
  switch (alignment) {
    case 0: return "Left";
    case 1: return "Center";
    case 2: return "Right";
    default: return "Undefined";
  }
}

std::string PPACAPeriodTypeName(std::int32_t value) { return TQelACAPeriodTypeDefRec.Text(value); }
std::string ACARelativePeriodTypeName(std::int32_t value) { return TQelACARelativePeriodTypeDefRec.Text(value); }
std::string PPACAAutoApplyName(std::int32_t value) { return TQelACAPPACAAutoApplyDefRec.Text(value); }
std::string ACAControlGroupName(std::int32_t value) { return TQelACAControlGroupDefRec.Text(value); }
std::string AutoSchRptLogName(std::int32_t value) { return TQelAutoSchRptLogRec.Text(value); }
std::string FullTimeStatusName(std::int32_t value) { return TQelACAFullTimeTagDefRec.Text(value); }
std::string MeasurementPeriodTypeName(std::int32_t value) { return TQelACAMeasurementPeriodDefRec.Text(value); }

bool DialogStateIsEmployee(std::int32_t state) {
  return TEmpDialogStateUsageDefRec.NumberOf(state, &TEmpDialogStateUsageDefRecRow::isEmployee) != 0;
}

bool DialogStateIsStart(std::int32_t state) {
  return TEmpDialogStateUsageDefRec.NumberOf(state, &TEmpDialogStateUsageDefRecRow::isStart) != 0;
}

bool DialogStateIsClosed(std::int32_t state) {
  return TEmpDialogStateUsageDefRec.NumberOf(state, &TEmpDialogStateUsageDefRecRow::isClosed) != 0;
}

std::string LeaveRequestTypeName(std::int32_t value) { return TQelLeaveRequestTypeRec.Text(value); }
std::string ActivityTypeName(std::int32_t value) { return TQelEmployeeActivityLogDescrDefRec.Text(value); }

std::string PriorityName(std::int32_t value) {
  return TEmpDialogStatePRIORITYDefRec.TextOf(value, &TEmpDialogStatePRIORITYDefRecRow::shortText);
}

std::string ActivityOriginName(std::int32_t value) { return TQelPermanentUserAccountTypeDefRec.Text(value); }
std::string LeaveRequestActionName(std::int32_t value) { return TLeaveReqHistEventTypeDefRec.Text(value); }

std::string LeaveRequestHistoryActionName(std::int32_t value) {
  return TLeaveReqHistEventTypeDefRec.TextOf(value, &TLeaveReqHistEventTypeDefRecRow::shortText);
}

std::string PPACAEligibilityFlagName(std::int32_t value) { return TQelEmployeeReviewConditionDescrDefRec.Text(value); }
std::string AddressedStatusName(std::int32_t value) { return TQelEmployeeReviewAddressmentDescrDefRec.Text(value); }
std::string ReviewCancelStateName(std::int32_t value) { return TQelEmployeeReviewCancelDescrDefRec.Text(value); }
std::string QERTransSourceName(std::int32_t value) { return TQelQEREmployeeTransSourceDescrDefRec.Text(value); }

std::int32_t SupremaThresholdDeviceValue(std::int32_t value) {
  return TQelSupremaVerifyThresholdDefRec.NumberOf(value, &TQelSupremaVerifyThresholdDefRecRow::deviceValue);
}

std::int32_t MSeriesThresholdDeviceValue(std::int32_t value) {
  return TQelMSERIESVerifyThresholdDefRec.NumberOf(value, &TQelMSERIESVerifyThresholdDefRecRow::deviceValue);
}

std::int32_t MSeriesThresholdFromText(std::string_view deviceText) {
  const auto* row = TQelMSERIESVerifyThresholdDefRec.FindText(deviceText, &TQelMSERIESVerifyThresholdDefRecRow::deviceText);
  return row ? row->value : 0;
}

}  // namespace korvane
