#include "settings/store_internal.h"
