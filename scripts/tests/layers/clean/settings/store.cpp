#include "settings/store_internal.h"
#include "platform/ipc/named_mutex.h"
#include "foundation/text.h"
