#pragma once
// A blinking mine: first frame its light shows normalColor and turns to redColor in 0.4 s; then
// forever, after a 0.4 s pause each time, back to normalColor and to redColor in turn, 0.7 s each
// (isRed flips on each step). The colour goes through the light renderer's own colour override.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class MeshRenderer;

class MineColor : public Component {
 public:
  Color normalColor = Color::FromBytes(60, 60, 60);
  Color redColor = Color::FromBytes(255, 40, 30);
  Ref<MeshRenderer> mineMR;
  bool isRed = false;

 protected:
  void Start() override;
};

}  // namespace hc
