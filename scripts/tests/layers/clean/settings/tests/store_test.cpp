#include <gtest/gtest.h>
#include "settings/store_internal.h"
