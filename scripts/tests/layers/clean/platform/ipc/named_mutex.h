#pragma once
#include "foundation/text.h"
