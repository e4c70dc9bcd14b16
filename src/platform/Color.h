#pragma once
// An RGBA colour with float channels in [0, 1] (values outside are allowed while blending, e.g. by
// an overshooting ease). Shared by rendering, the interface and the tweens.

#include <cstdint>

#include "platform/Math.h"

namespace hc {

struct Color {
  float r = 0.f;
  float g = 0.f;
  float b = 0.f;
  float a = 1.f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.f) : r(red), g(green), b(blue), a(alpha) {}
  // From 0..255 channels, as colours are usually authored.
  static constexpr Color FromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
    return Color(red / 255.f, green / 255.f, blue / 255.f, alpha / 255.f);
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
};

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
