#include "platform/ui/UIImage.h"
