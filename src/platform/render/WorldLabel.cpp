#include "platform/render/WorldLabel.h"

// WorldLabel is plain data read by the front-ends; this unit anchors its vtable.
