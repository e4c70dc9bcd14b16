/*
 * Turns a curve and a normalised time into progress with one switch over closed formulas and no
 * stored state, so a result depends on the arguments alone. EvaluateEase answers both ends of the
 * range before a formula runs, which gives exactly 0 and 1 even where a formula only comes close.
 * Simple curves are computed in place, while bounce, elastic and flash curves go through the
 * file-local helpers. InOut forms join two half-size pieces at t = 0.5. EaseName reads a table
 * indexed by the enum value.
 */
#include "platform/TweenEase.h"

#include <cmath>
#include <numbers>

namespace hc {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic: a decaying sine; the amplitude scales the swing, the period its length.
float InElastic(float t, float amplitude, float period) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  // Phase shift that makes the curve meet 1 at t = 1: the sine is then -1 / amplitude, which the
  // factor -amplitude turns into 1. Amplitude 1 with period 0.3 gives 0.3 / 4 = 0.075. Callers
  // must pass an amplitude of at least 1, since asin of a larger ratio is NaN.
  const float s = period / (2.f * kPi) * std::asin(1.f / amplitude);
  t -= 1.f;
  return -(amplitude * std::pow(2.f, 10.f * t) * std::sin((t - s) * (2.f * kPi) / period));
}
float OutElastic(float t, float amplitude, float period) {
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  const float s = period / (2.f * kPi) * std::asin(1.f / amplitude);
  return amplitude * std::pow(2.f, -10.f * t) * std::sin((t - s) * (2.f * kPi) / period) + 1.f;
}

// One swing of a flash curve: progress within the swing, shaped by the variant.
float FlashShape(Ease ease, float f) {
  switch (ease) {
    case Ease::InFlash:
      return f * f;
    case Ease::OutFlash:
      return 1.f - (1.f - f) * (1.f - f);
    case Ease::InOutFlash:
      return f < 0.5f ? 2.f * f * f : 1.f - 2.f * (1.f - f) * (1.f - f);
    default:
      return f;
  }
}

// The value swings start -> end -> start ... `count` times; the swing is blended towards the end
// as time goes on so that the curve always lands on 1.
float FlashCurve(Ease ease, float t, float count) {
  const int swings = count >= 1.f ? static_cast<int>(std::lround(count)) : 1;
  const float s = t * static_cast<float>(swings);
  int k = static_cast<int>(s);
  // For t just below 1 the product can round up to the full count; the cap keeps it in the last
  // swing, with f = 1.
  if (k >= swings) k = swings - 1;
  const float f = s - static_cast<float>(k);
  const float shaped = FlashShape(ease, f);
  const float phase = (k % 2 == 0) ? shaped : 1.f - shaped;
  // The blend lifts the low points as t grows. With two linear swings, t = 0.25 gives 0.5 + 0.5 *
  // 0.25 = 0.625, t = 0.5 reaches 1, and t = 0.75 gives 0.5 + 0.5 * 0.75 = 0.875.
  return phase + (1.f - phase) * t;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float param) {
  if (!(t > 0.f)) return 0.f;  // also catches NaN
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.f - t;
      return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.f * t * t * t;
      const float u = 1.f - t;
      return 1.f - 4.f * u * u * u;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = 1.f - t;
      return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.f * t * t * t * t;
      const float u = 1.f - t;
      return 1.f - 8.f * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = 1.f - t;
      return 1.f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.f * t * t * t * t * t;
      const float u = 1.f - t;
      return 1.f - 16.f * u * u * u * u * u;
    }
    case Ease::InExpo:
      return std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    // Each half is a half-height exponential; both give 0.5 at t = 0.5, where the exponent is 0.
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: {
      const float u = t - 1.f;
      return std::sqrt(1.f - u * u);
    }
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                      : 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
    case Ease::InBack: {
      const float s = param > 0.f ? param : kBackOvershoot;
      return t * t * ((s + 1.f) * t - s);
    }
    case Ease::OutBack: {
      const float s = param > 0.f ? param : kBackOvershoot;
      const float u = t - 1.f;
      return u * u * ((s + 1.f) * u + s) + 1.f;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the overshoot is scaled up to keep the swing past
      // the ends visible.
      const float s = (param > 0.f ? param : kBackOvershoot) * 1.525f;
      if (t < 0.5f) {
        const float u = 2.f * t;
        return 0.5f * (u * u * ((s + 1.f) * u - s));
      }
      const float u = 2.f * t - 2.f;
      return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }
    case Ease::InElastic:
      return InElastic(t, param >= 1.f ? param : 1.f, 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, param >= 1.f ? param : 1.f, 0.3f);
    case Ease::InOutElastic: {
      const float amplitude = param >= 1.f ? param : 1.f;
      if (t < 0.5f) return 0.5f * InElastic(2.f * t, amplitude, 0.45f);
      return 0.5f * OutElastic(2.f * t - 1.f, amplitude, 0.45f) + 0.5f;
    }
    case Ease::InBounce:
      // The Out curve turned by half a turn: time and value are both mirrored.
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return FlashCurve(ease, t, param > 0.f ? param : kDefaultFlashCount);
  }
  return t;
}

const char* EaseName(Ease ease) {
  // The order must follow the enum, as the value is the index. A name left out would shift the
  // later ones and leave a null entry at the end.
  static constexpr const char* kNames[kEaseCount] = {
      "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",     "InFlash",   "OutFlash",   "InOutFlash"};
  const int i = static_cast<int>(ease);
  return (i >= 0 && i < kEaseCount) ? kNames[i] : nullptr;
}

}  // namespace hc
