#pragma once
// Easing curves of the tweens: each maps the normalised time t in [0, 1] to progress, with
// EvaluateEase(e, 0) == 0 and EvaluateEase(e, 1) == 1 for every curve. Back and elastic curves
// overshoot in between. Tweens default to Ease::OutQuad; sequences, punches and shakes to Linear.

#include <cstdint>

namespace hc {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  // Flash curves swing the value back and forth between start and end a number of times
  // (default 2 swings) while settling on the end; In/Out/InOut shape each swing.
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Default overshoot of the back curves (about 10% past the end).
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kDefaultFlashCount = 2.f;

// Progress of curve `ease` at t in [0, 1] (t is clamped). `param` tunes the curve when positive:
// the overshoot of the back curves, the amplitude (>= 1) of the elastic curves and the number of
// swings of the flash curves; zero or below means the default.
float EvaluateEase(Ease ease, float t, float param = 0.f);

// Name of a curve ("OutQuad"), for logs and editors; nullptr for an unknown value.
const char* EaseName(Ease ease);
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

}  // namespace hc
