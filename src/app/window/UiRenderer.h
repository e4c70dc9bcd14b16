#pragma once
// Draws the interface widgets (canvases in order) and the world labels with Dear ImGui's draw
// lists, over the 3D view.

#include <vector>

#include "app/window/GlRenderer.h"
#include "platform/ui/UICanvas.h"

struct ImFont;

namespace hc {
class Scene;
}

namespace hc::app {

class UiRenderer {
 public:
  // Loads the interface font (a system TrueType font when one is installed, else ImGui's own).
  void LoadFonts();
  void DrawLabels(Scene& scene, const ViewSetup& view, int width, int height);
  // Widgets of a layout made by LayoutUI for the same screen size, in its order.
  void DrawWidgets(const std::vector<UILayoutItem>& layout, int height);

 private:
  ImFont* font_ = nullptr;
};

}  // namespace hc::app
