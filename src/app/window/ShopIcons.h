#pragma once
// The shop's pictures: the thirteen weapons, the soldier looks (drawn from their own figure meshes
// in the standing pose, so a tile shows what the crowd will wear), the aircraft, and the padlock,
// check and palette of the shop and colour screens.

#include <imgui.h>

#include <string>

namespace hc::app {

// Draws `icon` into a..b; false when the name is not one of the shop's.
bool DrawShopIcon(ImDrawList* dl, const std::string& icon, ImVec2 a, ImVec2 b, ImU32 col);

}  // namespace hc::app
