#pragma once
// The interface's drawn pictures beyond the basic set: money, the upgrades' symbols, the
// advertisement, settings and navigation symbols. Each fills the square centred in its rectangle.

#include <imgui.h>

#include <string>

namespace hc::app {

// Draws `icon` into the rectangle a..b (ImGui coordinates, y down); false when the name is not one
// of these.
bool DrawInterfaceIcon(ImDrawList* dl, const std::string& icon, ImVec2 a, ImVec2 b, ImU32 col);

}  // namespace hc::app
