#pragma once
// The ADO enumerations the system passes and reads, with the platform's values.
// Those that are combined with "|" are plain constants.

namespace korvane::ado {

enum DataTypeEnum : int {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBSTR = 8,
  adBoolean = 11,
  adVariant = 12,
  adDecimal = 14,
  adTinyInt = 16,
  adUnsignedTinyInt = 17,
  adBigInt = 20,
  adGUID = 72,
  adBinary = 128,
  adChar = 129,
  adWChar = 130,
  adNumeric = 131,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205,
};

enum ParameterDirectionEnum : int {
  adParamUnknown = 0,
  adParamInput = 1,
  adParamOutput = 2,
  adParamInputOutput = 3,
  adParamReturnValue = 4,
};

using CommandTypeEnum = long;
inline constexpr CommandTypeEnum adCmdUnspecified = -1;
inline constexpr CommandTypeEnum adCmdText = 1;
inline constexpr CommandTypeEnum adCmdTable = 2;
inline constexpr CommandTypeEnum adCmdStoredProc = 4;
inline constexpr CommandTypeEnum adCmdUnknown = 8;
inline constexpr CommandTypeEnum adCmdFile = 256;
inline constexpr CommandTypeEnum adCmdTableDirect = 512;

/// Options of Execute and Open; combined with a command type in one value.
using ExecuteOptionEnum = long;
inline constexpr ExecuteOptionEnum adOptionUnspecified = -1;
inline constexpr ExecuteOptionEnum adAsyncExecute = 0x10;
inline constexpr ExecuteOptionEnum adAsyncFetch = 0x20;
inline constexpr ExecuteOptionEnum adExecuteNoRecords = 0x80;

enum CursorTypeEnum : int {
  adOpenUnspecified = -1,
  adOpenForwardOnly = 0,
  adOpenKeyset = 1,
  adOpenDynamic = 2,
  adOpenStatic = 3,
};

enum LockTypeEnum : int {
  adLockUnspecified = -1,
  adLockReadOnly = 1,
  adLockPessimistic = 2,
  adLockOptimistic = 3,
  adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : int {
  adUseServer = 2,
  adUseClient = 3,
};

enum ObjectStateEnum : int {
  adStateClosed = 0,
  adStateOpen = 1,
};

using IsolationLevelEnum = long;
inline constexpr IsolationLevelEnum adXactUnspecified = -1;
inline constexpr IsolationLevelEnum adXactReadUncommitted = 256;
inline constexpr IsolationLevelEnum adXactReadCommitted = 4096;
inline constexpr IsolationLevelEnum adXactRepeatableRead = 65536;
inline constexpr IsolationLevelEnum adXactSerializable = 1048576;

using FieldAttributeEnum = long;
inline constexpr FieldAttributeEnum adFldUpdatable = 0x4;
inline constexpr FieldAttributeEnum adFldUnknownUpdatable = 0x8;
inline constexpr FieldAttributeEnum adFldFixed = 0x10;
inline constexpr FieldAttributeEnum adFldIsNullable = 0x20;
inline constexpr FieldAttributeEnum adFldMayBeNull = 0x40;
inline constexpr FieldAttributeEnum adFldLong = 0x80;
inline constexpr FieldAttributeEnum adFldRowID = 0x100;
inline constexpr FieldAttributeEnum adFldKeyColumn = 0x8000;

using CursorOptionEnum = long;
inline constexpr CursorOptionEnum adMovePrevious = 0x200;
inline constexpr CursorOptionEnum adBookmark = 0x2000;

}  // namespace korvane::ado
