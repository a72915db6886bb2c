// Entry names without behaviour: a tasks library that lacks "PromptForTask", a
// frame library, and for every other binding a library without its entry.
// Plain functions only, so the library can be unloaded again.
#include <cfenv>

#include "foundation/core/api.h"

// Start-up code that changes the rounding mode, which the loader must undo.
__attribute__((constructor)) static void ChangeRoundingAtLoad() { std::fesetround(FE_DOWNWARD); }

extern "C" {
KORVANE_API void GetTaskInterfaceID() {}
KORVANE_API void GetTaskInterfaceEntry() {}
KORVANE_API void CreateTaskInterface() {}
KORVANE_API void CreateTaskInterfaceEx() {}
KORVANE_API void CreateGenericTaskInterface() {}

KORVANE_API void FrmSetApplication() {}
KORVANE_API void FrmGetToolProviders() {}
KORVANE_API void FrmCleanup() {}
KORVANE_API void FrmGetNamespaceParent() {}
KORVANE_API void FrmOnIdle() {}
}
