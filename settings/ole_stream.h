#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/core/guid.h"
#include "foundation/core/hresult.h"
#include "foundation/core/interface.h"

// The byte streams through which bags are persisted with their class
// identifier: a memory buffer or a file in place of the platform's OLE streams.
namespace korvane::ole {

inline constexpr HRESULT STG_E_FILENOTFOUND = static_cast<HRESULT>(0x80030002u);
inline constexpr HRESULT STG_E_WRITEFAULT = static_cast<HRESULT>(0x8003001Du);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
inline constexpr HRESULT STG_E_MEDIUMFULL = static_cast<HRESULT>(0x80030070u);
inline constexpr HRESULT STG_E_CANTSAVE = static_cast<HRESULT>(0x80030103u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

/// A sequential byte stream. Read answers S_OK with fewer bytes than asked at
/// the end of the stream; a failing medium answers an error result.
class KORVANE_API IStream : public virtual IInterface {
 public:
  ~IStream() override;
  /// Reads up to count bytes; bytesRead (optional) receives how many were read.
  virtual HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) = 0;
  /// Writes count bytes; bytesWritten (optional) receives how many were written.
  virtual HRESULT Write(const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten) = 0;
};

/// An object that saves itself into a stream after its class identifier.
class KORVANE_API IPersistStream : public virtual IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{00000109-0000-0000-C000-000000000046}");
  ~IPersistStream() override;
  virtual HRESULT GetClassID(Guid& classId) = 0;
  /// S_OK when changed since the last save, S_FALSE when not.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream& stream) = 0;
  virtual HRESULT Save(IStream& stream, bool clearDirty) = 0;
  virtual HRESULT GetSizeMax(std::uint64_t& size) = 0;
};

/// A growable in-memory stream with one position for reading and writing.
class KORVANE_API TMemoryStream : public IStream {
 public:
  TMemoryStream();
  /// A stream over a copy of bytes, positioned at the start.
  explicit TMemoryStream(std::vector<std::uint8_t> bytes);
  ~TMemoryStream() override;
  HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
  HRESULT Write(const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten) override;

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::size_t Position() const { return position_; }
  void Rewind() { position_ = 0; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

/// A file opened for reading (an existing file) or writing (created or
/// emptied). Construction throws EInOutError with the system's error number
/// when the file cannot be opened.
class KORVANE_API TFileStream : public IStream {
 public:
  enum class Mode { Read, Create };
  TFileStream(const std::string& path, Mode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  HRESULT Read(void* buffer, std::uint32_t count, std::uint32_t* bytesRead) override;
  HRESULT Write(const void* buffer, std::uint32_t count, std::uint32_t* bytesWritten) override;

 private:
  std::FILE* file_;
};

/// Writes the 16-byte stored form of a class identifier; answers the stream's result.
KORVANE_API HRESULT WriteClassStm(IStream& stream, const Guid& classId);
/// Reads a class identifier; a short read answers STG_E_READFAULT.
KORVANE_API HRESULT ReadClassStm(IStream& stream, Guid& classId);

}  // namespace korvane::ole
