#pragma once
// The real devices, kept apart: the kernel's termios2 header cannot share a
// unit with the C library's termios.
#include <memory>
#include <string>

#include "platform/serial/serial_port.h"

namespace korvane::win {

/// Opens the path read-write, without becoming its controlling terminal and
/// without blocking, then takes an exclusive flock (root ignores TIOCEXCL).
std::uint32_t OpenTermiosDevice(const std::string& path, std::unique_ptr<IPortDevice>& device);
/// The line settings of a terminal descriptor (termios2): 0 or an errno.
KORVANE_API int ReadLineSettings(int fd, LineSettings& line);
/// Writes the settings' rate, framing and flow into the line settings (raw
/// input that marks line errors in the stream).
void EncodeLine(const SerialSettings& settings, LineSettings& line);

}  // namespace korvane::win
