#include "foundation/text.h"
#include "views/schedule_view.h"
