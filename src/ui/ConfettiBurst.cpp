/*
 * Drops a fixed set of pieces from above the top edge each time the object is enabled. OnEnable
 * creates the pieces on first use and later only gives them new random starts; Update moves them
 * until the time is up, then hides them.
 */
#include "ui/ConfettiBurst.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "ui/UIBuild.h"

namespace hc {

// Steps a linear congruential generator, whose unsigned overflow wraps by design. The upper 24
// bits divided by 2^24 give a value from 0 up to but not including 1, and a float holds 24 bits
// exactly.
float ConfettiBurst::Next() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ConfettiBurst::OnEnable() {
  const Color colors[] = {ui::kGold, ui::kGreen, ui::kBlue, ui::kRed, ui::kPurple, ui::kOrange, ui::kTeal};
  // Built once and reused, so showing the burst again adds no objects.
  if (pieces_.empty()) {
    for (int i = 0; i < kPieces; ++i) {
      GameObject* go = ui::Widget(gameObject().scene(), "Piece", gameObject());
      RectTransform& r = ui::Rect(*go);
      r.anchorMin = r.anchorMax = {0.5f, 1.f};
      auto* img = go->AddComponent<UIImage>(colors[i % 7]);
      img->cornerRadius = 3.f;
      if (i % 3 == 0) img->shape = ImageShape::Circle;
      pieces_.push_back({&r, img, 0, 0, 0, 0, 0, 0});
    }
  }
  for (Piece& p : pieces_) {
    p.x = (Next() - 0.5f) * 1400.f;
    // Measured from the top edge: 40 to 540 above it, so the pieces arrive spread out in time.
    p.y = 40.f + Next() * 500.f;
    p.vx = (Next() - 0.5f) * 120.f;
    p.vy = 220.f + Next() * 260.f;
    p.phase = Next() * 6.28f;
    p.size = 12.f + Next() * 12.f;
  }
  elapsed_ = 0.f;
  // Places the pieces at once, so none is left at its old position until the next Update.
  Update();
}

void ConfettiBurst::Update() {
  if (elapsed_ >= kSeconds) return;
  const float dt = Engine::Get().time().unscaledDeltaTime();
  elapsed_ += dt;
  const bool done = elapsed_ >= kSeconds;
  for (Piece& p : pieces_) {
    p.y -= p.vy * dt;
    p.x += p.vx * dt;
    p.phase += dt * 7.f;
    RectTransform* r = p.rect.Get();
    if (!r) continue;
    r->offset = {p.x + std::sin(p.phase) * 18.f, p.y};
    // Fluttering: the piece turns edge-on and back.
    r->size = {p.size * (0.35f + 0.65f * std::fabs(std::cos(p.phase))), p.size * 0.7f};
    // The frame that passes kSeconds still runs this loop, which hides the pieces; later frames
    // return early.
    if (done)
      r->gameObject().SetActive(false);
    else if (!r->gameObject().activeSelf())
      r->gameObject().SetActive(true);
  }
}

}  // namespace hc
