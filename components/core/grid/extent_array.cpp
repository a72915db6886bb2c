#include "components/core/grid/extent_array.h"

#include <algorithm>
#include <new>

#include "components/core/grid/grid_types.h"

namespace korvane::components {

ExtentArray::ExtentArray(const ExtentArray& other) { *this = other; }

ExtentArray& ExtentArray::operator=(const ExtentArray& other) {
  if (this == &other) return *this;
  Clear();
  if (other.values_) {
    values_.reset(new std::int32_t[static_cast<std::size_t>(other.count_)]);
    std::copy(other.values_.get(), other.values_.get() + other.count_, values_.get());
    count_ = other.count_;
  }
  return *this;
}

ExtentArray::~ExtentArray() = default;

void ExtentArray::Clear() {
  values_.reset();
  count_ = 0;
}

void ExtentArray::Modify(int index, int amount, int fill) {
  const int old = count_;
  if (index < 0 || index > old) throw EInvalidGridOperation(grid_messages::SIndexOutOfRange);
  const long long wanted = static_cast<long long>(old) + amount;
  if (wanted < 0) throw EInvalidGridOperation(grid_messages::STooManyDeleted);
  if (wanted > MaxCount) throw EInvalidGridOperation(grid_messages::SGridTooLarge);
  const int count = static_cast<int>(wanted);
  if (count == 0) {
    Clear();
    return;
  }
  if (count != old) {
    std::unique_ptr<std::int32_t[]> grown(new (std::nothrow) std::int32_t[static_cast<std::size_t>(count)]);
    if (!grown) throw EInvalidGridOperation(grid_messages::SGridTooLarge);
    if (values_) std::copy(values_.get(), values_.get() + std::min(old, count), grown.get());
    values_ = std::move(grown);
    count_ = count;
  }
  std::fill(values_.get() + index, values_.get() + count, fill);
}

void ExtentArray::Move(int from, int to) {
  if (!values_ || from == to || from < 0 || to < 0 || from >= count_ || to >= count_) return;
  const std::int32_t moved = values_[from];
  if (from < to)
    std::copy(values_.get() + from + 1, values_.get() + to + 1, values_.get() + from);
  else
    std::copy_backward(values_.get() + to, values_.get() + from, values_.get() + from + 1);
  values_[to] = moved;
}

bool operator==(const ExtentArray& a, const ExtentArray& b) {
  if (a.Present() != b.Present()) return false;
  if (!a.Present()) return true;
  return a.count_ == b.count_ && std::equal(a.values_.get(), a.values_.get() + a.count_, b.values_.get());
}

}  // namespace korvane::components
