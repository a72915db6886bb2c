#pragma once
// The server's own procedures the layer answers without their being installed.
#include <vector>

#include "platform/ado/procedure.h"

namespace korvane::ado::detail {

/// sp_setapprole, sp_unsetapprole and sp_addrolemember.
std::vector<ProcedureDefinition> ApplicationRoleProcedures();

}  // namespace korvane::ado::detail
