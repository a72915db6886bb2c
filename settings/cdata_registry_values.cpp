// Values of the data registry: raw writes and reads, their typed forms, and
// the statistics answered on the root key.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/core/trace.h"
#include "platform/ado/command.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"
#include "settings/cdata_registry_internal.h"
#include "settings/little_endian.h"

namespace korvane {

namespace {

using Clock = std::chrono::steady_clock;

// Values from this size up are sent with a data parameter sized to them.
constexpr std::uint32_t kLargeValue = 0x20000;

float MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

// Runs a step of ReadValue; a failure is traced with the step's name before it
// reaches the operation's handling.
template <typename Step>
auto TracedStep(const char* label, Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (...) {
    if (TraceEnabled()) DebugOut(Format("%s: %s", label, CurrentExceptionMessage().c_str()));
    throw;
  }
}

}  // namespace

RegBool CDataRegistry::WriteValue(HDKEY key, std::string_view name, std::uint8_t type, const void* data,
                                  std::uint32_t size) {
  const auto started = Clock::now();
  stats_.Count(RegistryStat::WriteOperationsTotal);
  stats_.Count(RegistryStat::OperationsTotal);
  lastError_ = HDERR_SUCCESS;
  bool ok = false;
  bool answered = false;  // the procedure's status was read
  try {
    if (size > kMaxMultiValueSize) {
      Fail(HDERR_VALUE_TOO_LARGE);
    } else if (key == HDKEY_INVALID) {
    } else if (!IsValidRegistryText(name)) {
      Fail(HDERR_INVALID_ARGUMENT);
    } else {
      Variant bytes = Variant::Null();
      if (data && size > 0) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        bytes = Variant::FromBytes(std::vector<std::uint8_t>(first, first + size));
      }
      ado::Parameter& dataParameter = CommandFor(Proc::WriteValueComplete).Parameters().Item(4L);
      dataParameter.SetSize(static_cast<long>(std::max(kLargeValue, size) + 1));
      stats_.Count(RegistryStat::DatabaseWritesTotal);
      std::shared_ptr<ado::Recordset> rows;
      try {
        rows = Run(Proc::WriteValueComplete, {Variant(key), Variant(type), Variant(static_cast<std::int32_t>(size)),
                                              Variant(name), std::move(bytes)});
      } catch (...) {
        dataParameter.SetValue(Variant::Null());  // the kept command holds no copy of the value
        throw;
      }
      dataParameter.SetValue(Variant::Null());
      answered = true;
      if (!HasRow(rows)) {
        SetUnexpected("CDataRegistry: hd_writevalue_complete answered no status");
      } else if (const auto status = static_cast<std::uint32_t>(Column(rows, 0).AsInteger())) {
        Fail(status);
      } else {
        ok = true;
      }
    }
  } catch (...) {
    RecordUnexpected();
  }
  if (ok) {
    stats_.Count(RegistryStat::WriteOperationsSuccessful);
    stats_.Count(RegistryStat::OperationsSuccessful);
  } else {
    if (!answered) stats_.Count(RegistryStat::WriteOperationsFailed);
    stats_.Count(RegistryStat::OperationsFailed);
  }
  stats_.AddWriteTime(MillisecondsSince(started));
  return ToRegBool(ok);
}

RegBool CDataRegistry::ReadValue(HDKEY key, std::string_view name, void* buffer, std::uint32_t bufferSize,
                                 std::uint32_t* size, std::uint8_t* type) {
  stats_.Count(RegistryStat::ReadOperationsTotal);
  stats_.Count(RegistryStat::OperationsTotal);
  lastError_ = HDERR_SUCCESS;
  if (key == HDKEY_ROOT) return ReadStatistic(name, buffer, bufferSize, size, type);
  const auto started = Clock::now();
  bool ok = false;
  try {
    ok = key != HDKEY_INVALID && ReadFromDatabase(key, name, buffer, bufferSize, size, type);
  } catch (...) {
    RecordUnexpected();
  }
  if (ok) {
    stats_.Count(RegistryStat::OperationsSuccessful);
  } else {
    stats_.Count(RegistryStat::ReadOperationsFailed);
    stats_.Count(RegistryStat::OperationsFailed);
  }
  stats_.AddReadTime(MillisecondsSince(started));
  return ToRegBool(ok);
}

RegBool CDataRegistry::ReadStatistic(std::string_view name, void* buffer, std::uint32_t bufferSize, std::uint32_t* size,
                                     std::uint8_t* type) {
  const int row = CRegistryStatistics::Find(name);
  if (row < 0) {
    Fail(HDERR_VALUE_NOT_FOUND);
    stats_.Count(RegistryStat::ReadOperationsFailed);
    stats_.Count(RegistryStat::OperationsFailed);
    return kRegFalse;
  }
  std::array<std::uint8_t, 4> bytes;
  le::Put32(bytes.data(), stats_.Bits(row));
  if (buffer) std::memcpy(buffer, bytes.data(), std::min<std::uint32_t>(4, bufferSize));
  if (bufferSize < 4) lastError_ = HDERR_BUFFER_TOO_SMALL;
  if (size) *size = 4;
  if (type) *type = CRegistryStatistics::Type(row);
  stats_.Count(RegistryStat::ReadOperationsSuccessful);
  stats_.Count(RegistryStat::OperationsSuccessful);
  return kRegTrue;
}

RegBool CDataRegistry::ReadFromDatabase(HDKEY key, std::string_view name, void* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* size, std::uint8_t* type) {
  if (!IsValidRegistryText(name)) return ToRegBool(Fail(HDERR_INVALID_ARGUMENT));
  stats_.Count(RegistryStat::DatabaseReadsTotal);
  auto rows = TracedStep("ReadValue - OpenRecordSet", [&] {
    return Run(Proc::ReadValue, {Variant(key), Variant(name)});
  });
  if (!TracedStep("ReadValue - Records.BOF|Records.EOF", [&] { return HasRow(rows); }))
    return ToRegBool(Fail(HDERR_VALUE_NOT_FOUND));
  const auto storedType = TracedStep("ReadValue - lpnType^ =", [&] { return Column(rows, 0).AsByte(); });
  const auto storedSize =
      TracedStep("ReadValue - dwSize = ", [&] { return static_cast<std::uint32_t>(Column(rows, 1).AsInt64()); });
  if (type) *type = storedType;
  if (size) *size = storedSize;
  TracedStep("ReadValue - CopyVariantBuffer", [&] {
    const std::uint32_t wanted = std::min(bufferSize, storedSize);
    if (!buffer || wanted == 0) return;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const Variant& data = Column(rows, 2);
    std::size_t copied = 0;
    if (!data.IsEmptyOrNull()) {
      const std::vector<std::uint8_t> bytes = data.AsBytes();
      copied = std::min<std::size_t>(bytes.size(), wanted);
      std::memcpy(out, bytes.data(), copied);
    }
    // A null data row, or one shorter than the stored size, reads as zeros.
    std::memset(out + copied, 0, wanted - copied);
  });
  if (bufferSize < storedSize) lastError_ = HDERR_BUFFER_TOO_SMALL;
  return kRegTrue;
}

RegBool CDataRegistry::QueryInfoValue(HDKEY key, std::string_view name, std::uint8_t* type, std::uint32_t* size) {
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    if (key == HDKEY_ROOT) {
      const int row = CRegistryStatistics::Find(name);
      if (row < 0) return Fail(HDERR_VALUE_NOT_FOUND);
      if (type) *type = CRegistryStatistics::Type(row);
      if (size) *size = 4;
      return true;
    }
    if (!IsValidRegistryText(name)) return Fail(HDERR_INVALID_ARGUMENT);
    stats_.Count(RegistryStat::DatabaseReadsTotal);
    auto rows = Run(Proc::QueryInfoValue, {Variant(key), Variant(name)});
    if (!HasRow(rows)) return Fail(HDERR_VALUE_NOT_FOUND);
    if (type) *type = Column(rows, 0).AsByte();
    if (size) *size = static_cast<std::uint32_t>(Column(rows, 1).AsInt64());
    return true;
  });
}

RegBool CDataRegistry::QueryExistsValue(HDKEY key, std::string_view name) {
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(name)) return Fail(HDERR_INVALID_ARGUMENT);
    return RunStatus(Proc::QueryExistsValue, {Variant(key), Variant(name)}, HDERR_PATH_NOT_FOUND);
  });
}

RegBool CDataRegistry::DeleteValue(HDKEY key, std::string_view name) {
  return Guard([&] {
    if (key == HDKEY_INVALID) return false;
    if (!IsValidRegistryText(name)) return Fail(HDERR_INVALID_ARGUMENT);
    return RunStatus(Proc::DeleteValue, {Variant(key), Variant(name)}, HDERR_PATH_NOT_FOUND);
  });
}

// ---- Typed writes ----

template <typename T>
RegBool CDataRegistry::WriteScalar(HDKEY key, std::string_view name, std::uint8_t type, T value) {
  std::array<std::uint8_t, sizeof(T)> bytes;
  le::Scalar<T>::Put(bytes.data(), value);
  return WriteValue(key, name, type, bytes.data(), sizeof(T));
}

RegBool CDataRegistry::WriteString(HDKEY key, std::string_view name, std::string_view text) {
  if (!IsValidRegistryText(text)) {
    stats_.Count(RegistryStat::OperationsTotal);
    stats_.Count(RegistryStat::OperationsFailed);
    return ToRegBool(Fail(HDERR_INVALID_ARGUMENT));
  }
  try {
    const std::string terminated(text);  // c_str() adds the NUL the value keeps
    return WriteValue(key, name, HD_SZ, terminated.c_str(), static_cast<std::uint32_t>(terminated.size() + 1));
  } catch (...) {
    RecordUnexpected();
    return kRegFalse;
  }
}

RegBool CDataRegistry::WriteBinary(HDKEY key, std::string_view name, const void* data, std::uint32_t size) {
  return WriteValue(key, name, HD_BINARY, data, size);
}
RegBool CDataRegistry::WriteDWORD(HDKEY key, std::string_view name, std::uint32_t value) {
  return WriteScalar(key, name, HD_DWORD, value);
}
RegBool CDataRegistry::WriteDate(HDKEY key, std::string_view name, std::uint32_t value) {
  return WriteScalar(key, name, HD_DATE, value);
}
RegBool CDataRegistry::WriteTime(HDKEY key, std::string_view name, std::uint32_t value) {
  return WriteScalar(key, name, HD_TIME, value);
}
RegBool CDataRegistry::WriteDateTime(HDKEY key, std::string_view name, std::uint32_t date, std::uint32_t time) {
  std::array<std::uint8_t, 8> bytes;
  le::Put32(bytes.data(), date);
  le::Put32(bytes.data() + 4, time);
  return WriteValue(key, name, HD_DATETIME, bytes.data(), 8);
}
RegBool CDataRegistry::WriteDouble(HDKEY key, std::string_view name, double value) {
  return WriteScalar(key, name, HD_DOUBLE, value);
}
RegBool CDataRegistry::WriteFloat(HDKEY key, std::string_view name, float value) {
  return WriteScalar(key, name, HD_SINGLE, value);
}
RegBool CDataRegistry::WriteCurrency(HDKEY key, std::string_view name, std::int64_t value) {
  return WriteScalar(key, name, HD_CURRENCY, value);
}
RegBool CDataRegistry::WriteBoolean(HDKEY key, std::string_view name, std::int32_t value) {
  return WriteScalar(key, name, HD_BOOLEAN, static_cast<std::uint8_t>(value));
}
RegBool CDataRegistry::WriteWord(HDKEY key, std::string_view name, std::uint16_t value) {
  return WriteScalar(key, name, HD_WORD, value);
}
RegBool CDataRegistry::WriteByte(HDKEY key, std::string_view name, std::uint8_t value) {
  return WriteScalar(key, name, HD_BYTE, value);
}

// ---- Typed reads ----

template <typename T>
RegBool CDataRegistry::ReadScalar(HDKEY key, std::string_view name, std::uint8_t type, T defaultValue, T& value) {
  // A stored value shorter than T overwrites only the low bytes of value.
  std::array<std::uint8_t, sizeof(T)> bytes;
  le::Scalar<T>::Put(bytes.data(), value);
  std::uint8_t stored = 0;
  if (ReadValue(key, name, bytes.data(), sizeof(T), nullptr, &stored) && stored == type) {
    value = le::Scalar<T>::Get(bytes.data());
    return kRegTrue;
  }
  value = defaultValue;
  return kRegFalse;
}

RegBool CDataRegistry::ReadString(HDKEY key, std::string_view name, std::string_view defaultText, char* buffer,
                                  std::uint32_t bufferSize, std::uint32_t* length) {
  if (!buffer || bufferSize == 0) {
    stats_.Count(RegistryStat::OperationsTotal);
    stats_.Count(RegistryStat::OperationsFailed);
    return ToRegBool(Fail(HDERR_INVALID_ARGUMENT));
  }
  std::uint32_t stored = 0;
  std::uint8_t type = 0;
  if (ReadValue(key, name, buffer, bufferSize, &stored, &type) && type == HD_SZ && stored <= bufferSize) {
    if (stored > 0 && buffer[stored - 1] == '\0') {
      if (length) *length = stored;
      return kRegTrue;
    }
    if (stored < bufferSize) {  // room for the NUL the stored text lacks
      buffer[stored] = '\0';
      if (length) *length = stored + 1;
      return kRegTrue;
    }
  }
  const std::size_t copied = std::min<std::size_t>(defaultText.size(), bufferSize - 1);
  std::memcpy(buffer, defaultText.data(), copied);
  buffer[copied] = '\0';
  if (length) *length = static_cast<std::uint32_t>(copied);
  return kRegFalse;
}

RegBool CDataRegistry::ReadBinary(HDKEY key, std::string_view name, const void* defaultData, std::uint32_t defaultSize,
                                  void* buffer, std::uint32_t bufferSize, std::uint32_t* size) {
  std::uint32_t stored = 0;
  std::uint8_t type = 0;
  if (ReadValue(key, name, buffer, bufferSize, &stored, &type) && type == HD_BINARY) {
    if (size) *size = stored;
    return kRegTrue;
  }
  const std::uint32_t copied = std::min(defaultSize, bufferSize);
  if (buffer && defaultData && copied > 0) std::memcpy(buffer, defaultData, copied);
  if (size) *size = copied;
  return kRegFalse;
}

RegBool CDataRegistry::ReadDWORD(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) {
  return ReadScalar(key, name, HD_DWORD, defaultValue, value);
}
RegBool CDataRegistry::ReadDate(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) {
  return ReadScalar(key, name, HD_DATE, defaultValue, value);
}
RegBool CDataRegistry::ReadTime(HDKEY key, std::string_view name, std::uint32_t defaultValue, std::uint32_t& value) {
  return ReadScalar(key, name, HD_TIME, defaultValue, value);
}
RegBool CDataRegistry::ReadDateTime(HDKEY key, std::string_view name, std::uint32_t defaultDate,
                                    std::uint32_t defaultTime, std::uint32_t& date, std::uint32_t& time) {
  std::array<std::uint8_t, 8> bytes;
  le::Put32(bytes.data(), date);
  le::Put32(bytes.data() + 4, time);
  std::uint8_t stored = 0;
  if (ReadValue(key, name, bytes.data(), 8, nullptr, &stored) && stored == HD_DATETIME) {
    date = le::Get32(bytes.data());
    time = le::Get32(bytes.data() + 4);
    return kRegTrue;
  }
  date = defaultDate;
  time = defaultTime;
  return kRegFalse;
}
RegBool CDataRegistry::ReadDouble(HDKEY key, std::string_view name, double defaultValue, double& value) {
  return ReadScalar(key, name, HD_DOUBLE, defaultValue, value);
}
RegBool CDataRegistry::ReadFloat(HDKEY key, std::string_view name, float defaultValue, float& value) {
  return ReadScalar(key, name, HD_SINGLE, defaultValue, value);
}
RegBool CDataRegistry::ReadCurrency(HDKEY key, std::string_view name, std::int64_t defaultValue, std::int64_t& value) {
  return ReadScalar(key, name, HD_CURRENCY, defaultValue, value);
}
RegBool CDataRegistry::ReadBoolean(HDKEY key, std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) {
  return ReadScalar(key, name, HD_BOOLEAN, defaultValue, value);
}
RegBool CDataRegistry::ReadWord(HDKEY key, std::string_view name, std::uint16_t defaultValue, std::uint16_t& value) {
  return ReadScalar(key, name, HD_WORD, defaultValue, value);
}
RegBool CDataRegistry::ReadByte(HDKEY key, std::string_view name, std::uint8_t defaultValue, std::uint8_t& value) {
  return ReadScalar(key, name, HD_BYTE, defaultValue, value);
}

}  // namespace korvane
