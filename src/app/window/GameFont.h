#pragma once
// The interface font: a system TrueType font with every glyph the game prints (Latin text, the
// gates' + - x ÷ and their typographic × and −, currency signs, arrows, stars), or Dear ImGui's
// built-in font when none is installed.

struct ImFont;
struct ImFontAtlas;

namespace hc::app {

// Codepoint ranges (pairs, zero-terminated) the font is loaded with.
const unsigned short* GameGlyphRanges();

// The TrueType file used, or null when none of the usual system fonts is installed.
const char* FindGameFontFile();

// Adds the game font to `atlas` at `pixelSize` (the built-in font when no file is found) and
// returns it.
ImFont* AddGameFont(ImFontAtlas& atlas, float pixelSize);

}  // namespace hc::app
