#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/window/GameFont.h"
#include "army/DoorOperator.h"

namespace hc::app {
namespace {

// Decodes UTF-8 into codepoints (the game's texts are UTF-8).
std::vector<uint32_t> Codepoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The font as the window loads it, rasterised; each glyph read back as a 16 x 16 coverage grid
// over the glyph's cell (its advance by the font's line height), so that glyphs compare by shape
// and place alike.
class GameFont : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!FindGameFontFile()) GTEST_SKIP() << "no system font installed (fonts-dejavu-core)";
    font = AddGameFont(atlas, 48.f);
    ASSERT_TRUE(atlas.Build());
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  }
  std::vector<float> Grid(uint32_t cp) const {
    std::vector<float> grid(16 * 16, 0.f);
    const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(cp));
    if (!g) return {};
    const float cellW = g->AdvanceX, cellH = font->FontSize;
    const int x0 = static_cast<int>(g->U0 * width), x1 = static_cast<int>(g->U1 * width);
    const int y0 = static_cast<int>(g->V0 * height), y1 = static_cast<int>(g->V1 * height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Back from atlas pixels to the glyph's place in its cell.
        const float gx = g->X0 + (g->X1 - g->X0) * (x - x0 + 0.5f) / std::max(1, x1 - x0);
        const float gy = g->Y0 + (g->Y1 - g->Y0) * (y - y0 + 0.5f) / std::max(1, y1 - y0);
        const int cx = std::clamp(static_cast<int>(gx / cellW * 16.f), 0, 15);
        const int cy = std::clamp(static_cast<int>(gy / cellH * 16.f), 0, 15);
        grid[cy * 16 + cx] += pixels[y * width + x] / 255.f;
      }
    float total = 0;
    for (float v : grid) total += v;
    if (total > 0)
      for (float& v : grid) v /= total;
    return grid;
  }
  static float Difference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d += std::abs(a[i] - b[i]);
    return d;  // 0 for the same shape, 2 for shapes with nothing in common
  }

  ImFontAtlas atlas;
  ImFont* font = nullptr;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
};

TEST_F(GameFont, EveryGateGlyphIsDrawnAndTellsItsOperation) {
  std::vector<std::pair<std::string, std::vector<float>>> glyphs;
  for (const char* op : DoorOperator::operators) {
    const std::vector<uint32_t> cps = Codepoints(op);
    ASSERT_EQ(cps.size(), 1u) << op;
    ASSERT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(cps[0])), nullptr) << op << " is not in the font";
    glyphs.emplace_back(op, Grid(cps[0]));
  }
  // The typographic signs a translation or a panel may use instead.
  for (const char* op : {"\xC3\x97" /* × */, "\xE2\x88\x92" /* − */}) glyphs.emplace_back(op, Grid(Codepoints(op)[0]));
  for (auto& [name, grid] : glyphs) ASSERT_FALSE(grid.empty()) << name << " is not in the font";
  for (size_t i = 0; i < glyphs.size(); ++i)
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const bool sameMeaning = (glyphs[i].first == "-" && glyphs[j].first == "\xE2\x88\x92");
      if (sameMeaning) continue;  // "-" and "−" may look alike: both subtract
      EXPECT_GT(Difference(glyphs[i].second, glyphs[j].second), 0.25f)
          << glyphs[i].first << " and " << glyphs[j].first << " look the same";
    }
}

TEST_F(GameFont, CarriesEveryTextTheGamePrints) {
  std::string texts;
  for (int type = 0; type < 4; ++type) texts += DoorOperator::GetDoorText(static_cast<DoorType>(type), 3.5f);
  texts += "\xE2\x82\xAC \xC2\xA3 \xC2\xA5 $ \xC2\xA2 \xE2\x82\xB9";                     // € £ ¥ $ ¢ ₹
  texts += "\xE2\x80\xA6 \xE2\x80\x93 \xE2\x86\x92 \xE2\x98\x85 \xC3\x97 \xE2\x88\x92";  // … – → ★ × −
  texts += "LEVEL 12 Tap to start 0123456789 %+-";
  for (uint32_t cp : Codepoints(texts))
    EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr) << "U+" << std::hex << cp;
}

}  // namespace
}  // namespace hc::app
