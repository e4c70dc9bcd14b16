#include "platform/ui/UIPanel.h"
