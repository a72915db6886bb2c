#include "database/qeldb.h"
