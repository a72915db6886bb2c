#include <QWidget>
#include "settings/store.h"
