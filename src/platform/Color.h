#pragma once
// An RGBA colour with float channels in [0, 1] (linear blend, straight alpha; values outside are
// allowed while blending, e.g. by an overshooting ease). Shared by materials, interface widgets,
// labels and colour tweens. A default colour is opaque white, the neutral tint.

#include <cstdint>

#include "platform/Math.h"

namespace hc {

struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
  // From 0..255 channels, as colours are usually authored.
  static constexpr Color FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    return Color(red / 255.f, green / 255.f, blue / 255.f, alpha / 255.f);
  }
  static constexpr Color FromRGBA8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    return FromBytes(red, green, blue, alpha);
  }
  // From 0xRRGGBB.
  static constexpr Color FromHex(uint32_t rgb, float alpha = 1.f) {
    return Color(((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha);
  }
  constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
  constexpr Vec4 ToVec4() const { return Vec4(r, g, b, a); }

  constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator+(const Color& o) const { return Color(r + o.r, g + o.g, b + o.b, a + o.a); }
  constexpr Color operator-(const Color& o) const { return Color(r - o.r, g - o.g, b - o.b, a - o.a); }
  constexpr Color operator*(float s) const { return Color(r * s, g * s, b * s, a * s); }
  // Channel-wise product (tinting).
  constexpr Color operator*(const Color& o) const { return Color(r * o.r, g * o.g, b * o.b, a * o.a); }

  // Blend from a to b; t is clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
  static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

  static const Color white, black, clear, red, green, blue, yellow, cyan, magenta, gray, grey;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};

// Channel-wise blend, t clamped to [0, 1].
constexpr Color LerpColor(const Color& a, const Color& b, float t) {
  return Color::LerpUnclamped(a, b, t < 0 ? 0.f : (t > 1 ? 1.f : t));
}

namespace Colors {
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
inline constexpr Color kGreen{0.f, 1.f, 0.f, 1.f};
inline constexpr Color kBlue{0.f, 0.f, 1.f, 1.f};
inline constexpr Color kYellow{1.f, 0.92f, 0.016f, 1.f};
inline constexpr Color kCyan{0.f, 1.f, 1.f, 1.f};
inline constexpr Color kMagenta{1.f, 0.f, 1.f, 1.f};
inline constexpr Color kGray{0.5f, 0.5f, 0.5f, 1.f};
inline constexpr Color kClear{0.f, 0.f, 0.f, 0.f};  // transparent black
}  // namespace Colors

}  // namespace hc
