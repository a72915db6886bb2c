#pragma once
// Every public ADO call reports its failure the same way: the error goes into
// the connection's Errors collection and is raised as EOleException.
#include <exception>
#include <utility>

#include "platform/ado/error.h"

namespace korvane::ado::detail {

template <typename F>
auto Guarded(Errors* errors, F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const EOleException& e) {
    if (errors) errors->Assign({e.Details()});
    throw;
  } catch (const std::exception& e) {
    Error error;
    error.Number = kErrProviderFailure;
    error.Source = "Korvane SQL";
    error.SQLState = "HY000";
    error.NativeError = 50000;
    error.Description = e.what();
    if (errors) errors->Assign({error});
    throw EOleException(std::move(error));
  }
}

}  // namespace korvane::ado::detail
