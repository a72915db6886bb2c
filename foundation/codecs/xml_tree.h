#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"
#include "foundation/time/datetime.h"
#include "foundation/core/guid.h"
#include "foundation/core/interface.h"

// The system's own small XML tooling: an element tree that loads the subset of
// XML the writer produces (elements with text values; no attributes read, no
// self-closing tags, no comments) and a writer of indented XML text files.
// Neither is a general XML processor. Text is UTF-8 bytes, passed through as is;
// element names compare by an ASCII-only case fold.

namespace korvane {

/// Declared type of an attribute slot of an element; nothing implements it and
/// the reader never fills the slots.
class KORVANE_API IQelXMLProperty : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{0CC9D306-0DFF-477F-A75D-CEEC48D749F8}");
  ~IQelXMLProperty() override;
};

/// One attribute written by OpenElementWithAttributes: name, then value.
struct TPropertyPairingsRec {
  std::string Name;
  std::string Value;
};
using TPropertyPairingsAry = std::vector<TPropertyPairingsRec>;

class Variant;

/// One element of a tree. An element owns its children; dropping the root drops
/// the whole tree. Indexes are 0-based; an index outside the array throws
/// Exception "List index out of bounds (%d)".
class KORVANE_API IQelXMLCollection : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{AE5E62E1-D6F7-4063-AAED-B5600CDAD8D9}");
  ~IQelXMLCollection() override;

  virtual std::shared_ptr<IQelXMLCollection> GetChild(int index) const = 0;
  virtual void SetChild(int index, std::shared_ptr<IQelXMLCollection> child) = 0;
  virtual std::shared_ptr<IQelXMLProperty> GetProperty(int index) const = 0;
  virtual void SetProperty(int index, std::shared_ptr<IQelXMLProperty> property) = 0;
  virtual int ChildCount() const = 0;
  /// New slots are null; removed slots drop their element. A negative count throws.
  virtual void SetChildCount(int count) = 0;
  virtual int PropertyCount() const = 0;
  virtual void SetPropertyCount(int count) = 0;
  /// The name, always upper case (ASCII fold).
  virtual std::string GetName() const = 0;
  virtual void SetName(std::string_view name) = 0;
  /// The value with the entity references &amp; &lt; &gt; &quot; decoded.
  virtual std::string GetValue() const = 0;
  /// Decodes &amp; &lt; &gt; &quot; (any letter case) in one pass from left to
  /// right, so "&amp;lt;" stores "&lt;". Other '&' sequences stay as they are.
  virtual void SetValue(std::string_view value) = 0;
  virtual std::string GetFileName() const = 0;
  /// Stores the name, then parses that file into this element (XMLParseFile).
  virtual void SetFileName(std::string_view fileName) = 0;
  /// Set when the element's end tag was read.
  virtual bool GetClosed() const = 0;
  virtual void SetClosed(bool closed) = 0;
  /// Appends a new empty element and answers it.
  virtual std::shared_ptr<IQelXMLCollection> AddChild() = 0;
  virtual bool HasChild(std::string_view name) const = 0;
  /// The first child whose name equals the name upper-cased; -1 when none.
  virtual int IndexOfChild(std::string_view name) const = 0;
  /// That child, or null.
  virtual std::shared_ptr<IQelXMLCollection> FindChild(std::string_view name) const = 0;

  // Typed views of the value. None of them throws; each falls back as stated.

  /// Leading blanks, an optional sign and the digits up to the first character
  /// that does not fit (or would overflow); 0 when there are none.
  virtual std::int32_t ValueAsInteger() const = 0;
  /// A decimal number with '.' as the point whatever the locale, blanks around
  /// it allowed; 0 for anything else.
  virtual double ValueAsFloat() const = 0;
  virtual std::string ValueAsString() const = 0;
  /// The date part of a value in the locale's short date form (a time may
  /// follow); today when it does not read.
  virtual TDateTime ValueAsDate() const = 0;
  /// The time of day of a value in the locale's time form (a date may precede
  /// it); the current time of day when it does not read.
  virtual TDateTime ValueAsTime() const = 0;
  /// Minutes of a typed time or duration ("8:30p", "1245", "1.5"); never fails.
  virtual std::int32_t ValueAsMinutes() const = 0;
  /// A date, a date and a time, or a time alone in the locale's forms; today at
  /// midnight when it does not read.
  virtual TDateTime ValueAsDateTime() const = 0;
  /// True for "1", and for "TRUE" or "YES" in any letter case.
  virtual bool ValueAsBoolean() const = 0;
  /// Null unless the value is longer than 2 bytes and begins with "0x"; then a
  /// byte array of (length - 2) / 2 bytes from the hex pairs that follow. A
  /// pair that is not hex gives 0; an odd last digit is ignored.
  virtual Variant ValueAsBinary() const = 0;
};

/// The element implementation; make it with std::make_shared.
class KORVANE_API TQelXMLCollection final : public IQelXMLCollection {
 public:
  TQelXMLCollection();
  ~TQelXMLCollection() override;

  std::shared_ptr<IQelXMLCollection> GetChild(int index) const override;
  void SetChild(int index, std::shared_ptr<IQelXMLCollection> child) override;
  std::shared_ptr<IQelXMLProperty> GetProperty(int index) const override;
  void SetProperty(int index, std::shared_ptr<IQelXMLProperty> property) override;
  int ChildCount() const override;
  void SetChildCount(int count) override;
  int PropertyCount() const override;
  void SetPropertyCount(int count) override;
  std::string GetName() const override;
  void SetName(std::string_view name) override;
  std::string GetValue() const override;
  void SetValue(std::string_view value) override;
  std::string GetFileName() const override;
  void SetFileName(std::string_view fileName) override;
  bool GetClosed() const override;
  void SetClosed(bool closed) override;
  std::shared_ptr<IQelXMLCollection> AddChild() override;
  bool HasChild(std::string_view name) const override;
  int IndexOfChild(std::string_view name) const override;
  std::shared_ptr<IQelXMLCollection> FindChild(std::string_view name) const override;
  std::int32_t ValueAsInteger() const override;
  double ValueAsFloat() const override;
  std::string ValueAsString() const override;
  TDateTime ValueAsDate() const override;
  TDateTime ValueAsTime() const override;
  std::int32_t ValueAsMinutes() const override;
  TDateTime ValueAsDateTime() const override;
  bool ValueAsBoolean() const override;
  Variant ValueAsBinary() const override;

 private:
  std::vector<std::shared_ptr<IQelXMLCollection>> children_;
  std::vector<std::shared_ptr<IQelXMLProperty>> properties_;
  std::string name_;
  std::string value_;
  std::string fileName_;
  bool closed_ = false;
};

// Bounds of what the reader accepts from a file; beyond them it fails.
inline constexpr std::int64_t XmlMaxFileBytes = 64 * 1024 * 1024;
inline constexpr int XmlMaxDepth = 256;
inline constexpr int XmlMaxElements = 1'000'000;

/// Parses a file into root: root's name becomes "ROOT" and the document's
/// top-level elements are appended to its children (after any already there).
/// A blank or empty file name throws EInOutError "XMLParseFile Filename not
/// provided."; every other failure throws Exception "XMLParseFile <reason> on
/// <file name>": a file that cannot be opened ("File [<name>] does not exist."),
/// a malformed document (unclosed element, mismatched or stray end tag,
/// self-closing tag, empty name) or one beyond the bounds above. Elements read
/// before a failure stay in the tree.
KORVANE_API void XMLParseFile(std::string_view fileName, IQelXMLCollection& root);

/// Writes an indented XML text file element by element: lines end with CR LF,
/// one blank of indentation per open element. Element values and attribute
/// values are escaped (& < > and the double quote); names are written as given.
/// Write failures throw EInOutError.
class KORVANE_API IQelXMLWriter : public IInterface {
 public:
  static constexpr Guid IID = Guid::Parse("{D5D8D80C-37A8-4EB2-920A-C3777D478953}");
  ~IQelXMLWriter() override;

  /// "0x" and two upper-case hex digits per byte.
  virtual std::string BytesToHex(std::span<const std::uint8_t> bytes) const = 0;
  /// As many blanks as the nesting depth; throws EInOutError when not open.
  virtual void WriteIndent() = 0;
  /// BytesToHex of all bytes of a byte array; empty text for any other value.
  virtual std::string VariantToHex(const Variant& value) const = 0;

  // The element writers below do nothing while the writer is not open.

  /// Indent, <name>, line end; one level deeper.
  virtual void OpenElement(std::string_view name) = 0;
  virtual void OpenElementWithAttribute(std::string_view name, std::string_view attributeName,
                                        std::string_view attributeValue) = 0;
  virtual void OpenElementWithAttributes(std::string_view name, const TPropertyPairingsAry& pairings) = 0;
  /// One level up, then indent, </name>, line end. Below level 0 there is no indent.
  virtual void CloseElement(std::string_view name) = 0;
  /// Indent, <name>, the escaped value, </name>, line end.
  virtual void WriteElement(std::string_view name, std::string_view value) = 0;
  virtual void WriteElementWithAttribute(std::string_view name, std::string_view value,
                                         std::string_view attributeName, std::string_view attributeValue) = 0;
  /// The line <?xml version="1.0"?>, then OpenElement(rootName).
  virtual void StartDocument(std::string_view rootName) = 0;
  /// CloseElement(rootName).
  virtual void EndDocument(std::string_view rootName) = 0;
  /// The text as it stands and a line end; throws EInOutError when not open.
  virtual void WriteLine(std::string_view text) = 0;
  virtual std::string GetFileName() const = 0;
  /// Closes any file already open, then creates (or truncates) this one. When it
  /// cannot be created: Exception "Unable to Create <name>" and the writer is closed.
  virtual void SetFileName(std::string_view fileName) = 0;
};

/// A new, closed writer; its destructor closes the file.
KORVANE_API std::shared_ptr<IQelXMLWriter> MakeQelXMLWriterObj();

}  // namespace korvane
