#include "platform/ui/UIText.h"
