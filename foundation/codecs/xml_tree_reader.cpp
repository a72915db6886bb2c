// XMLParseFile: reads the subset of XML that the writer produces into an element tree.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "foundation/codecs/xml_tree.h"

namespace korvane {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

class ReaderDescriptor {
 public:
  explicit ReaderDescriptor(int fd) : fd_(fd) {}
  ~ReaderDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReaderDescriptor(const ReaderDescriptor&) = delete;
  ReaderDescriptor& operator=(const ReaderDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string ReadWholeFile(const std::string& fileName) {
  ReaderDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) throw Exception(Format("File [%s] does not exist.", fileName.c_str()));
    throw Exception(Format("File [%s] cannot be opened: %s", fileName.c_str(), std::strerror(errno)));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) == 0 && S_ISDIR(info.st_mode))
    throw Exception(Format("File [%s] is a directory", fileName.c_str()));
  const auto tooLarge = [] { return Exception(Format("File is larger than %lld bytes", (long long)XmlMaxFileBytes)); };
  if (S_ISREG(info.st_mode) && info.st_size > XmlMaxFileBytes) throw tooLarge();
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Exception(Format("Read error: %s", std::strerror(errno)));
    }
    if (got == 0) break;
    if (content.size() + static_cast<size_t>(got) > static_cast<size_t>(XmlMaxFileBytes)) throw tooLarge();
    content.append(buffer, static_cast<size_t>(got));
  }
  return content;
}

// Walks the text one byte at a time as the writer laid it out. Elements nest on
// an explicit stack whose bottom is the root; malformed input throws with the
// byte offset where it was found.
class Parser {
 public:
  Parser(std::string_view text, IQelXMLCollection& root) : text_(text) { open_.push_back(&root); }

  void Run() {
    for (;;) {
      IQelXMLCollection& element = *open_.back();
      std::string value;
      if (!ReadValue(value)) {
        if (open_.size() == 1) return;  // the end of the document
        Fail(Format("Unexpected end of file inside <%s>", element.GetName().c_str()));
      }
      element.SetValue(value);
      const size_t tagStart = pos_ - 1;
      std::string_view tag = ReadTagName();
      const char last = tag.back();
      if (last == '/') {
        if (tag.size() > 1) Fail(Format("Self-closing tag <%.*s> is not supported", (int)tag.size(), tag.data()), tagStart);
        CloseElement(tagStart);
      } else if (AsciiSameText(tag.substr(0, 4), "?XML")) {
        SkipPast('>');
      } else {
        OpenElement(tag.substr(0, tag.size() - 1), last, tagStart);
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& reason, size_t at) const {
    throw Exception(Format("%s at byte %zu", reason.c_str(), at));
  }
  [[noreturn]] void Fail(const std::string& reason) const { Fail(reason, pos_); }

  // Collects the text up to the next '<', line ends left out; false at the end.
  bool ReadValue(std::string& value) {
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '<') {
        ++pos_;
        return true;
      }
      if (c != '\r' && c != '\n') value += c;
    }
    return false;
  }

  // The tag name up to and including the first blank, '>' or '/'.
  std::string_view ReadTagName() {
    const size_t start = pos_;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == ' ' || c == '>' || c == '/') return text_.substr(start, ++pos_ - start);
    }
    Fail("Unexpected end of file in a tag");
  }

  // The text before the next '>', which is consumed.
  std::string_view SkipPast(char end) {
    const size_t start = pos_;
    const size_t found = text_.find(end, pos_);
    if (found == std::string_view::npos) Fail("Unexpected end of file in a tag");
    pos_ = found + 1;
    return text_.substr(start, found - start);
  }

  void CloseElement(size_t tagStart) {
    const std::string name = AsciiUpperCase(TrimBlanks(SkipPast('>')));
    if (open_.size() == 1) Fail(Format("Unexpected end tag </%s>", name.c_str()), tagStart);
    IQelXMLCollection& element = *open_.back();
    if (name != element.GetName())
      Fail(Format("End tag </%s> does not match <%s>", name.c_str(), element.GetName().c_str()), tagStart);
    element.SetClosed(true);
    open_.pop_back();
  }

  void OpenElement(std::string_view name, char terminator, size_t tagStart) {
    if (name.empty()) Fail("Element without a name", tagStart);
    if (terminator == ' ') {
      // Attributes are not read.
      const std::string_view attributes = SkipPast('>');
      if (!attributes.empty() && attributes.back() == '/')
        Fail(Format("Self-closing tag <%.*s/> is not supported", (int)name.size(), name.data()), tagStart);
    }
    if (static_cast<int>(open_.size()) > XmlMaxDepth) Fail(Format("Elements nested deeper than %d", XmlMaxDepth), tagStart);
    if (++elements_ > XmlMaxElements) Fail(Format("More than %d elements", XmlMaxElements), tagStart);
    auto child = open_.back()->AddChild();
    child->SetName(name);
    open_.push_back(child.get());
  }

  std::string_view text_;
  size_t pos_ = 0;
  int elements_ = 0;
  std::vector<IQelXMLCollection*> open_;
};

}  // namespace

void XMLParseFile(std::string_view fileName, IQelXMLCollection& root) {
  if (TrimBlanks(fileName).empty()) throw EInOutError("XMLParseFile Filename not provided.", 0);
  const std::string name(fileName);
  try {
    const std::string content = ReadWholeFile(name);
    root.SetName("ROOT");
    Parser(content, root).Run();
  } catch (...) {
    throw Exception(Format("XMLParseFile %s on %s", CurrentExceptionMessage().c_str(), name.c_str()));
  }
}

}  // namespace korvane
