/*
 * Finds a bold system font and loads it into a Dear ImGui atlas with a fixed set of glyph ranges,
 * falling back to the built-in font.
 */
#include "app/window/GameFont.h"

#include <imgui.h>

#include <filesystem>

namespace hc::app {

const unsigned short* GameGlyphRanges() {
  // Static because Dear ImGui keeps this pointer and may read it when the atlas is built, after
  // the function has returned.
  static const ImWchar ranges[] = {
      0x0020, 0x00FF,  // Basic Latin and Latin-1: letters, $ £ ¥ ¢, × ÷
      0x0100, 0x017F,  // Latin Extended-A (player names, translations)
      0x2010, 0x2027,  // dashes, quotes, bullet, ellipsis
      0x20A0, 0x20BF,  // currency signs: € ₹ ₽ ₺ …
      0x2190, 0x2193,  // arrows
      0x2212, 0x2212,  // minus sign
      0x2605, 0x2606,  // stars
      0x2713, 0x2714,  // check marks
      0,
  };
  return ranges;
}

const char* FindGameFontFile() {
  static const char* const candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
  for (const char* path : candidates) {
    // With an error code, exists() reports failure instead of throwing, so a path that cannot be
    // checked is skipped.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return nullptr;
}

ImFont* AddGameFont(ImFontAtlas& atlas, float pixelSize) {
  if (const char* path = FindGameFontFile()) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 2;
    // A file that exists but fails to load falls through to the built-in font.
    if (ImFont* font = atlas.AddFontFromFileTTF(path, pixelSize, &cfg, GameGlyphRanges())) return font;
  }
  return atlas.AddFontDefault();
}

}  // namespace hc::app
