/*
 * Draws the chosen tab last, clamping a negative tabCount to zero before the unsigned cast.
 */
#include "ui/TabController.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace hc {

void TabController::SetTabFront(Transform& tab) { tab.SetSiblingIndex(static_cast<size_t>(std::max(tabCount, 0))); }

}  // namespace hc
