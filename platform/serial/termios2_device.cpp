#include "platform/serial/termios2_device.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace korvane::win {

namespace {

struct Rate {
  std::uint32_t rate;
  std::uint32_t code;
};
constexpr Rate kRates[] = {{110, B110},     {300, B300},     {600, B600},       {1200, B1200},
                           {2400, B2400},   {4800, B4800},   {9600, B9600},     {19200, B19200},
                           {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};

class TermiosDevice : public IPortDevice {
 public:
  explicit TermiosDevice(int fd) : fd_(fd) {}
  ~TermiosDevice() override { close(fd_); }
  int Descriptor() const override { return fd_; }
  int GetLine(LineSettings& line) override { return ReadLineSettings(fd_, line); }
  int SetLine(const LineSettings& line) override {
    termios2 t{};
    if (ioctl(fd_, TCGETS2, &t) != 0) return errno;
    t.c_iflag = line.iflag;
    t.c_oflag = line.oflag;
    t.c_cflag = line.cflag;
    t.c_lflag = line.lflag;
    t.c_ispeed = line.ispeed;
    t.c_ospeed = line.ospeed;
    t.c_cc[VMIN] = line.vmin;
    t.c_cc[VTIME] = line.vtime;
    return ioctl(fd_, TCSETS2, &t) == 0 ? 0 : errno;
  }
  int SetModemLines(std::uint32_t set, std::uint32_t clear) override {
    int bits = static_cast<int>(set);
    if (set && ioctl(fd_, TIOCMBIS, &bits) != 0) return errno;
    bits = static_cast<int>(clear);
    if (clear && ioctl(fd_, TIOCMBIC, &bits) != 0) return errno;
    return 0;
  }
  int GetModemLines(std::uint32_t& lines) override {
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0) return errno;
    lines = static_cast<std::uint32_t>(bits);
    return 0;
  }
  int SetRs485(bool enable) override {
    serial_rs485 rs485{};
    if (enable) rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    return ioctl(fd_, TIOCSRS485, &rs485) == 0 ? 0 : errno;
  }
  int GetCounters(LineCounters& counters) override {
    serial_icounter_struct c{};
    if (ioctl(fd_, TIOCGICOUNT, &c) != 0) return errno;
    counters = {static_cast<std::uint32_t>(c.frame), static_cast<std::uint32_t>(c.overrun),
                static_cast<std::uint32_t>(c.parity), static_cast<std::uint32_t>(c.brk),
                static_cast<std::uint32_t>(c.buf_overrun)};
    return 0;
  }
  long Read(void* buffer, std::size_t size) override { return read(fd_, buffer, size); }
  long Write(const void* data, std::size_t size) override { return write(fd_, data, size); }
  int Flush(int queue) override {
    const int which = queue == 0 ? TCIFLUSH : queue == 1 ? TCOFLUSH : TCIOFLUSH;
    return ioctl(fd_, TCFLSH, which) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace

int ReadLineSettings(int fd, LineSettings& line) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  line = {t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, t.c_ispeed, t.c_ospeed, t.c_cc[VMIN], t.c_cc[VTIME]};
  return 0;
}

std::uint32_t OpenTermiosDevice(const std::string& path, std::unique_ptr<IPortDevice>& device) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EACCES || errno == EBUSY ? 5 : 2;
  termios2 probe{};
  if (ioctl(fd, TCGETS2, &probe) != 0) {  // not a terminal: as good as missing
    close(fd);
    return 2;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return 5;
  }
  device = std::make_unique<TermiosDevice>(fd);
  return 0;
}

void EncodeLine(const SerialSettings& s, LineSettings& line) {
  // Raw input with line errors marked in the stream (PARMRK), raw output.
  line.iflag = INPCK | PARMRK | (s.softFlow ? IXON | IXOFF : 0);
  line.oflag = 0;
  line.lflag = 0;
  line.vmin = 0;
  line.vtime = 0;
  std::uint32_t cflag = CREAD | CLOCAL;
  static constexpr std::uint32_t kSizes[] = {CS5, CS6, CS7, CS8};
  cflag |= kSizes[s.dataBits - 5];
  switch (s.parity) {
    case 1: cflag |= PARENB | PARODD; break;
    case 2: cflag |= PARENB; break;
    case 3: cflag |= PARENB | CMSPAR | PARODD; break;
    case 4: cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (s.stopBits != 0) cflag |= CSTOPB;  // with 5 data bits the UART sends 1.5
  if (s.cts || s.rts == kRtsHandshake) cflag |= CRTSCTS;
  std::uint32_t code = BOTHER;
  for (const Rate& rate : kRates)
    if (rate.rate == s.baud) code = rate.code;
  line.cflag = cflag | code | (code << IBSHIFT);
  line.ispeed = s.baud;
  line.ospeed = s.baud;
}

}  // namespace korvane::win
