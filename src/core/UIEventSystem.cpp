#include "core/UIEventSystem.h"
