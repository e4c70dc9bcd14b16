#include "platform/ui/UIElement.h"

// UIElement holds only inline hooks; this unit anchors its vtable.
