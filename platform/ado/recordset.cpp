#include "platform/ado/recordset.h"

#include <utility>

#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/engine.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/result.h"

namespace korvane::ado {

namespace {

[[noreturn]] void ObjectClosed() {
  throw EOleException("Operation is not allowed when the object is closed.", kErrObjectClosed);
}

[[noreturn]] void NoCurrentRecord() {
  throw EOleException(
      "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current "
      "record.",
      kErrNoCurrentRecord);
}

}  // namespace

struct Recordset::Impl {
  CursorTypeEnum cursorType = adOpenForwardOnly;
  LockTypeEnum lockType = adLockReadOnly;
  CursorLocationEnum cursorLocation = adUseServer;
  long cacheSize = 1;
  std::shared_ptr<detail::ResultList> results;
  size_t current = 0;
  detail::Cursor cursor;
  std::unique_ptr<ado::Fields> fields;

  bool ServerCursorWithoutCount() const {
    return cursorLocation == adUseServer && (cursorType == adOpenForwardOnly || cursorType == adOpenDynamic);
  }
  void RequireOpen() const {
    if (!cursor.Open) ObjectClosed();
  }
  long Rows() const { return cursor.Table ? cursor.Table->RowCount() : 0; }
};

Recordset::Recordset() : impl_(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

CursorTypeEnum Recordset::CursorType() const { return impl_->cursorType; }
void Recordset::SetCursorType(CursorTypeEnum type) { impl_->cursorType = type; }
LockTypeEnum Recordset::LockType() const { return impl_->lockType; }
void Recordset::SetLockType(LockTypeEnum type) { impl_->lockType = type; }
CursorLocationEnum Recordset::CursorLocation() const { return impl_->cursorLocation; }
void Recordset::SetCursorLocation(CursorLocationEnum location) { impl_->cursorLocation = location; }
long Recordset::CacheSize() const { return impl_->cacheSize; }
void Recordset::SetCacheSize(long rows) {
  if (rows < 1)
    throw EOleException(
        "Arguments are of the wrong type, are out of acceptable range, or are in conflict "
        "with one another.",
        kErrInvalidArgument);
  impl_->cacheSize = rows;
}

void Recordset::Open(std::string_view source, const std::shared_ptr<Connection>& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, long options) {
  if (impl_->cursor.Open) throw EOleException("Operation is not allowed when the object is open.", kErrObjectOpen);
  if (!connection || connection->State() != adStateOpen)
    throw EOleException(
        "The connection cannot be used to perform this operation. It is either closed or invalid in this context.",
        kErrInvalidConnection);
  auto results = connection->Engine().Run(source, options, {}, connection->CommandTimeout());
  Attach(std::move(results), cursorType == adOpenUnspecified ? impl_->cursorType : cursorType,
         lockType == adLockUnspecified ? impl_->lockType : lockType);
}

void Recordset::Open(Command& command, CursorTypeEnum cursorType, LockTypeEnum lockType) {
  if (impl_->cursor.Open) throw EOleException("Operation is not allowed when the object is open.", kErrObjectOpen);
  auto opened = command.Execute();
  Attach(opened ? std::const_pointer_cast<detail::ResultList>(opened->Results()) : nullptr,
         cursorType == adOpenUnspecified ? impl_->cursorType : cursorType,
         lockType == adLockUnspecified ? impl_->lockType : lockType);
}

void Recordset::Attach(std::shared_ptr<detail::ResultList> results, CursorTypeEnum cursorType, LockTypeEnum lockType) {
  impl_->cursorType = cursorType;
  impl_->lockType = lockType;
  impl_->results = std::move(results);
  impl_->current = 0;
  impl_->fields.reset();
  impl_->cursor = {};
  if (!impl_->results || impl_->results->Items.empty()) return;
  const auto& item = impl_->results->Items.front();
  if (item.Table) {
    impl_->cursor.Table = item.Table;
    impl_->cursor.Position = 0;
    impl_->cursor.Open = true;
  }
}

std::shared_ptr<const detail::ResultList> Recordset::Results() const {
  if (!impl_->results) return nullptr;
  if (impl_->current == 0) return impl_->results;
  auto rest = std::make_shared<detail::ResultList>();
  rest->Items.assign(impl_->results->Items.begin() + static_cast<std::ptrdiff_t>(impl_->current),
                     impl_->results->Items.end());
  return rest;
}

void Recordset::Close() {
  impl_->RequireOpen();
  impl_->cursor = {};
  impl_->fields.reset();
}

ObjectStateEnum Recordset::State() const { return impl_->cursor.Open ? adStateOpen : adStateClosed; }

bool Recordset::Eof() const {
  impl_->RequireOpen();
  return impl_->cursor.Position >= impl_->Rows();
}

bool Recordset::Bof() const {
  impl_->RequireOpen();
  return impl_->cursor.Position < 0 || impl_->Rows() == 0;
}

void Recordset::MoveFirst() {
  impl_->RequireOpen();
  impl_->cursor.Position = 0;
}

void Recordset::MoveNext() {
  impl_->RequireOpen();
  if (impl_->cursor.Position >= impl_->Rows()) NoCurrentRecord();
  ++impl_->cursor.Position;
}

void Recordset::MovePrevious() {
  impl_->RequireOpen();
  if (!Supports(adMovePrevious))
    throw EOleException("Rowset does not support fetching backward.", static_cast<std::int32_t>(0x80040E24));
  if (impl_->cursor.Position < 0) NoCurrentRecord();
  --impl_->cursor.Position;
}

void Recordset::MoveLast() {
  impl_->RequireOpen();
  if (!Supports(adMovePrevious))
    throw EOleException("Rowset does not support fetching backward.", static_cast<std::int32_t>(0x80040E24));
  impl_->cursor.Position = impl_->Rows() == 0 ? 0 : impl_->Rows() - 1;
}

long Recordset::RecordCount() const {
  impl_->RequireOpen();
  return impl_->ServerCursorWithoutCount() ? -1 : impl_->Rows();
}

bool Recordset::Supports(CursorOptionEnum option) const {
  const bool scrollable = impl_->cursorLocation == adUseClient || impl_->cursorType != adOpenForwardOnly;
  switch (option) {
    case adMovePrevious:
      return scrollable;
    case adBookmark:
      return scrollable && impl_->cursorType != adOpenDynamic;
  }
  return false;
}

long Recordset::RecordsAffected() const {
  if (!impl_->results || impl_->current >= impl_->results->Items.size()) return -1;
  return impl_->results->Items[impl_->current].RecordsAffected;
}

ado::Fields& Recordset::Fields() {
  impl_->RequireOpen();
  if (!impl_->fields) impl_->fields = std::make_unique<ado::Fields>(&impl_->cursor);
  return *impl_->fields;
}

std::shared_ptr<Recordset> Recordset::NextRecordset(long* recordsAffected) {
  if (recordsAffected) *recordsAffected = -1;
  if (!impl_->results) return nullptr;
  const size_t next = impl_->current + 1;
  impl_->cursor = {};
  impl_->fields.reset();
  if (next >= impl_->results->Items.size()) return nullptr;
  auto result = std::make_shared<Recordset>();
  result->impl_->cursorType = impl_->cursorType;
  result->impl_->lockType = impl_->lockType;
  result->impl_->cursorLocation = impl_->cursorLocation;
  result->impl_->cacheSize = impl_->cacheSize;
  result->impl_->results = impl_->results;
  result->impl_->current = next;
  const auto& item = impl_->results->Items[next];
  if (item.Table) {
    result->impl_->cursor.Table = item.Table;
    result->impl_->cursor.Position = 0;
    result->impl_->cursor.Open = true;
  }
  if (recordsAffected) *recordsAffected = item.RecordsAffected;
  return result;
}

}  // namespace korvane::ado
