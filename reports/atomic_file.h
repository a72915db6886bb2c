#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace korvane {

/// A file written beside its target and renamed into place by Commit. Until
/// then the target is untouched; a file that is not committed is removed.
/// Never throws.
class CAtomicFile {
 public:
  CAtomicFile() = default;
  ~CAtomicFile();
  CAtomicFile(const CAtomicFile&) = delete;
  CAtomicFile& operator=(const CAtomicFile&) = delete;

  /// Creates the temporary file beside target; false (errno set) on failure.
  bool Open(const std::string& target);
  /// False when not every byte was written (a short or failed write).
  bool Write(const void* data, std::size_t size);
  /// Flushes, closes and renames onto the target; false leaves nothing behind.
  bool Commit();
  /// Removes the temporary file.
  void Abandon();

 private:
  int fd_ = -1;
  std::string target_;
  std::string temp_;
};

/// Writes text to the open file, puts it in place and releases file and text;
/// false (errno set, EBADF without a file) when it could not.
bool CommitText(std::unique_ptr<CAtomicFile>& file, std::string& text);

/// Writes bytes to path through a CAtomicFile.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

}  // namespace korvane
