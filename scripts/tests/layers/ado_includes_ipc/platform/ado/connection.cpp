#include "platform/ipc/named_mutex.h"
