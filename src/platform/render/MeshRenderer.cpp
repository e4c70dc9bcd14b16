/*
 * Keeps the colour override beside the material with its own flag, so setting it leaves the shared
 * material's other renderers unchanged.
 */
#include "platform/render/MeshRenderer.h"

namespace hc {

void MeshRenderer::SetColor(std::string_view property, const Color& c) {
  if (property != "_Color") return;
  colorOverride_ = c;
  hasColorOverride_ = true;
}

Color MeshRenderer::color() const {
  if (hasColorOverride_) return colorOverride_;
  return material_ ? material_->color() : Colors::kWhite;
}

}  // namespace hc
