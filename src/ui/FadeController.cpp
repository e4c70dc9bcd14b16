/*
 * Runs the two halves of a screen transition as tween sequences under one shared id. Each half
 * first calls Prepare, which kills the sequence in progress and sets the starting scale and icons,
 * then queues its scaling, icon fades and callbacks.
 */
#include "ui/FadeController.h"

#include "platform/Tween.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace hc {
namespace {

void SetAlpha(UIImage* img, float a) {
  if (img) img->color.a = a;
}

// A missing image gives an empty handle, which the callers test with IsActive before joining it.
TweenHandle FadeImage(const Ref<UIImage>& ref, float to, float duration) {
  UIImage* img = ref.Get();
  if (!img) return {};
  return Tween::Fade([img] { return img->color; }, [img](const Color& c) { img->color = c; }, to, duration, img)
      .SetUpdate(true);
}

void ShowIf(const Ref<UIImage>& ref, bool on) {
  if (UIImage* img = ref.Get()) img->gameObject().SetActive(on);
}

}  // namespace

// Must run before a new sequence takes the id, or the kill would hit the new one too. The id is
// the same for all controllers, so a fade started here also ends one running on another. With hint
// true the hint line is left as it is, not shown.
void FadeController::Prepare(float scale, bool hint) {
  ShowIf(iconIn, true);
  ShowIf(iconOut, true);
  if (!hint)
    if (UIText* t = hintText.Get()) t->gameObject().SetActive(false);
  transform().SetLocalScale(Vec3(scale));
  SetAlpha(iconIn.Get(), 1.f);
  SetAlpha(iconOut.Get(), 1.f);
  Tween::KillById(FADE_TWEEN_ID);
}

void FadeController::FadeOut(std::function<void()> fadeComplete, float delay) {
  Prepare(12.f, true);
  Ref<FadeController> self(this);
  auto seq = Tween::Sequence().SetId(FADE_TWEEN_ID).SetUpdate(true).SetTarget(this);
  seq.Append(Tween::Scale(transform(), Vec3(1.f), 1.f));
  // The delay holds back only this fade; the shrinking starts at once. In FadeIn the delay comes
  // first and holds back everything.
  if (TweenHandle fade = FadeImage(iconIn, 1.f, 0.7f); fade.IsActive()) seq.Join(fade.SetDelay(delay));
  seq.AppendCallback([self] {
    if (FadeController* f = self.Get())
      if (UIText* t = f->hintText.Get()) t->gameObject().SetActive(true);
  });
  seq.AppendInterval(1.25f);
  seq.AppendCallback([fadeComplete] {
    if (fadeComplete) fadeComplete();
  });
}

void FadeController::FadeIn(std::function<void()> fadeComplete, float delay) {
  Prepare(1.f, false);
  Ref<FadeController> self(this);
  auto seq = Tween::Sequence().SetId(FADE_TWEEN_ID).SetUpdate(true).SetTarget(this);
  seq.AppendInterval(delay);
  seq.Append(Tween::Scale(transform(), Vec3(15.f), 1.f));
  if (TweenHandle a = FadeImage(iconIn, 0.f, 0.8f); a.IsActive()) seq.Join(a);
  if (TweenHandle b = FadeImage(iconOut, 0.f, 0.5f); b.IsActive()) seq.Join(b);
  seq.AppendCallback([self, fadeComplete] {
    if (FadeController* f = self.Get()) {
      ShowIf(f->iconIn, false);
      ShowIf(f->iconOut, false);
      if (UIText* t = f->hintText.Get()) t->gameObject().SetActive(false);
    }
    // Outside the check above, so the caller's step does not depend on the controller still being
    // there.
    if (fadeComplete) fadeComplete();
  });
}

}  // namespace hc
