#include "platform/ui/UIDragSurface.h"
