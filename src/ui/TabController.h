#pragma once
// Tabs of a panel (the shop's pages): the chosen tab is drawn in front of the others by moving it to
// sibling index `tabCount` (the tabs are the first `tabCount` + 1 children, the last drawn on top).

#include "platform/Component.h"

namespace hc {

class Transform;

class TabController : public Component {
 public:
  // ---- Authored.
  int tabCount = 0;

  void SetTabFront(Transform& tab);
};

}  // namespace hc
