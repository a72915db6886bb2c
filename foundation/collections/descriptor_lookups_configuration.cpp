#include "foundation/collections/descriptor_lookups_configuration.h"

#include "foundation/core/format.h"
#include "foundation/tables/configuration_devices.h"
#include "foundation/tables/configuration_reports.h"
#include "foundation/tables/configuration_sheets.h"

namespace korvane {

using namespace tables;

std::string ShiftPortionRuleName(std::int32_t value) { return TQelZanWGStyleDefRec.Text(value); }
std::string HomeWorkgroupConditionName(std::int32_t value) { return TQelZanWGStyleXferDefRec.Text(value); }
std::string ScheduledTimePointName(std::int32_t value) { return TQelTimedSessionDefinitionDefTypeRec.Text(value); }
std::string AuthorityScopeName(std::int32_t value) { return THyperQueryEmpFilterDefRec.Text(value); }
std::string ItemThresholdTestName(std::int32_t value) { return THyperQueryExFormulaDefRec.Text(value); }
std::string SupEditPresenceTestName(std::int32_t value) { return THyperQuerySupEditFormulaDefRec.Text(value); }
std::string AmountThresholdTypeName(std::int32_t value) { return THyperQueryHighlightFormulaDefRec.Text(value); }
std::string CommandParamKindName(std::int32_t value) { return TQelZanMSS2ToolCommandDefRec.Text(value); }

std::string CommandParamKindKey(std::int32_t value) {
  return TQelZanMSS2ToolCommandDefRec.TextOf(value, &TQelZanMSS2ToolCommandDefRecRow::requestField);
}

std::string PayDesAmountKindName(std::int32_t value) { return TQelZanHighlightItemTypeRec.Text(value); }
std::string PersonalInfoFieldName(std::int32_t value) { return TQelEmpPISDataItemDescrTypeRec.Text(value); }
std::string TimeCardSectionTypeName(std::int32_t value) { return TQelTimeCardDataSectionDefRec.Text(value); }
std::string BenefitBankUsageName(std::int32_t value) { return TQelRequestBenefitOrderingFormulaRec.Text(value); }
std::string AddressedFilterName(std::int32_t value) { return TNoticeConditionFormulaDefRec.Text(value); }
std::string TriggerMatchFormulaName(std::int32_t value) { return TTimeCardTriggerMatchFormulaDefRec.Text(value); }
std::string PISGroupCalcItemName(std::int32_t value) { return TQelEmpPISGroupCalcItemDescrTypeRec.Text(value); }

std::string BrowserCommandDescription(std::int32_t value) {
  return TQelBrowserMenuItemCommandTypeRec.TextOf(value, &TQelBrowserMenuItemCommandTypeRecRow::description);
}

std::string BrowserCommandCategory(std::int32_t value) {
  return TQelBrowserMenuItemCommandTypeRec.TextOf(value, &TQelBrowserMenuItemCommandTypeRecRow::category);
}

std::string EmployeeDataFieldName(std::int32_t value) { return TQelZanBrwsrImportCompFieldIDRec.Text(value); }
std::string CoverageDataColumnName(std::int32_t value) { return TQelZanBrwsrImportCoverageBudgetFieldIDRec.Text(value); }
std::string EmployeeQualifierTypeName(std::int32_t value) { return TQelCalcEmpEligCheckItemDefTypeRec.Text(value); }
std::string EqualityOperatorName(std::int32_t value) { return TQelCalcEmpEligFormulaDefTypeRec.Text(value); }
std::string SupervisorEmployeeName(std::int32_t value) { return TQelResponseRequestRecipientDefTypeRec.Text(value); }

std::string SupervisorEmployeeAbbrev(std::int32_t value) {
  return TQelResponseRequestRecipientDefTypeRec.TextOf(value, &TQelResponseRequestRecipientDefTypeRecRow::shortText);
}

std::string MobileAppPurposeName(std::int32_t value) { return TQelZanMobileDeviceAppPurposeDefTypeRec.Text(value); }

std::string ProfileScopeName(std::int32_t value) {
  switch (value) {
    case 0: return "Global";
    case 1: return "Private";
    case 2: return "Browser Profile";
    default: return Format("?%d", value);
  }
}

std::string HGUFKeyOperationName(std::int32_t value) { return TQelBrowserHGUFKeyOperationTypeRec.Text(value); }
std::string HGUFKeyIndexName(std::int32_t value) { return TQelBrowserHGUFKeyKeyIndexTypeRec.Text(value); }
std::string LUAAPPFKeyOperationName(std::int32_t value) { return TQelBrowserLUAAPPFKeyOpsTypeRec.Text(value); }
std::string FunctionKeyOrPromptSetName(std::int32_t value) { return TQelBrowserLuaAppFKeyIndexTypeRec.Text(value); }
std::string PunchDirectionFilterName(std::int32_t value) { return TQelBrowserLUAAPPTransCountTypeRec.Text(value); }
std::string WinAppFKeyOperationName(std::int32_t value) { return TQelBrowserWinAppFKeyOpsTypeRec.Text(value); }

std::string WinAppFKeyIconName(std::int32_t value) {
  return TQelBrowserWinAppFKeyOpsTypeRec.TextOf(value, &TQelBrowserWinAppFKeyOpsTypeRecRow::icon);
}

std::string WinAppFKeyCaption(std::int32_t value) {
  return TQelBrowserWinAppFKeyOpsTypeRec.TextOf(value, &TQelBrowserWinAppFKeyOpsTypeRecRow::caption);
}

std::string ProcessStageName(std::int32_t value) { return TRAZivudFeedbackpurposeDefRec.Text(value); }
std::string PunchRejectReasonName(std::int32_t value) { return TRAZivudFeedbackErrorCodeDefRec.Text(value); }
std::string ReaderTechnologyName(std::int32_t value) { return TQelWinAPPReaderTechnologyTypeRec.Text(value); }

std::string ReaderTechnologyDeviceText(std::int32_t value) {
  return TQelWinAPPReaderTechnologyTypeRec.TextOf(value, &TQelWinAPPReaderTechnologyTypeRecRow::deviceText);
}

std::int32_t ReaderTechnologyDefaultDecode(std::int32_t value) {
  return TQelWinAPPReaderTechnologyTypeRec.NumberOf(value, &TQelWinAPPReaderTechnologyTypeRecRow::defaultDecode);
}

std::string BarcodeDecodeCode(std::int32_t value) {
  return TQelBrowserWinAPPBarcodeReaderDecodeTypeRec.TextOf(
      value, &TQelBrowserWinAPPBarcodeReaderDecodeTypeRecRow::deviceCode);
}

std::string MagneticDecodeCode(std::int32_t value) {
  return TQelBrowserWinAPPMagneticReaderDecodeTypeRec.TextOf(
      value, &TQelBrowserWinAPPMagneticReaderDecodeTypeRecRow::deviceCode);
}

std::string WiegandDecodeCode(std::int32_t value) {
  return TQelBrowserWinAPPWiegandReaderDecodeTypeRec.TextOf(
      value, &TQelBrowserWinAPPWiegandReaderDecodeTypeRecRow::deviceCode);
}

std::string ReaderDefaultDecodeCode(std::int32_t technology) {
  const std::int32_t decode = ReaderTechnologyDefaultDecode(technology);
  switch (technology) {
    case 1: return BarcodeDecodeCode(decode);
    case 2: return MagneticDecodeCode(decode);
    case 3: return WiegandDecodeCode(decode);
    default: return {};
  }
}

std::int32_t ReaderTypeDeviceValue(std::int32_t value) {
  return TQelWinAPPReaderTypeTypeRec.NumberOf(value, &TQelWinAPPReaderTypeTypeRecRow::deviceValue);
}

std::string UserRoleName(std::int32_t value) { return TQelZanBrwsrInterfaceProfileTypeRec.Text(value); }
std::string LUAAPPStringResourceName(std::int32_t value) { return TQelBrowserLUAAPPStringResourceTypeRec.Text(value); }
std::string SimpleLookupModeName(std::int32_t value) { return TQelZanSimpleLookupDefRec.Text(value); }
std::string ImportFilterTypeName(std::int32_t value) { return TQelZanBrwsrImportImportFilterTypeRec.Text(value); }

}  // namespace korvane
