/*
 * Blinks the mine's light with two tweens started together: a first turn to red, and an endless
 * sequence delayed by that turn's 0.4 s.
 */
#include "obstacles/MineColor.h"

#include "platform/Tween.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

void MineColor::Start() {
  MeshRenderer* mr = mineMR.Get();
  if (!mr) return;
  mr->SetColor(normalColor);
  isRed = false;
  auto get = [this] {
    const MeshRenderer* r = mineMR.Get();
    return r ? r->color() : normalColor;
  };
  auto set = [this](const Color& c) {
    if (MeshRenderer* r = mineMR.Get()) r->SetColor(c);
  };
  Tween::ToColor(get, set, redColor, 0.4f, this).SetEase(Ease::Linear).OnStart([this] { isRed = true; });
  // One loop takes 0.4 + 0.7 + 0.4 + 0.7 = 2.2 s and ends on red, the colour it began from, so it
  // repeats without a jump.
  Tween::Sequence()
      .AppendInterval(0.4f)
      .AppendCallback([this] { isRed = false; })
      .Append(Tween::ToColor(get, set, normalColor, 0.7f, this).SetEase(Ease::Linear))
      .AppendInterval(0.4f)
      .AppendCallback([this] { isRed = true; })
      .Append(Tween::ToColor(get, set, redColor, 0.7f, this).SetEase(Ease::Linear))
      .SetDelay(0.4f)
      .SetLoops(-1)
      .SetTarget(this);
}

}  // namespace hc
