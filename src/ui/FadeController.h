#pragma once
// A full-screen transition made of two icon images and a hint line. FadeOut closes it: the
// controller shrinks from 12x to its size while `iconIn` fades in, then the hint shows and, 1.25 s
// later, `fadeComplete` runs. FadeIn opens it again: it grows to 15x while both icons fade away,
// then everything hides and `fadeComplete` runs. A new fade replaces one still running.

#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class UIImage;
class UIText;

class FadeController : public Component {
 public:
  static constexpr const char* FADE_TWEEN_ID = "faderSequence";

  // ---- Authored.
  Ref<UIImage> iconIn, iconOut;
  Ref<UIText> hintText;

  void FadeOut(std::function<void()> fadeComplete, float delay);
  void FadeIn(std::function<void()> fadeComplete, float delay);

 private:
  void Prepare(float scale, bool hint);
};

}  // namespace hc
