#pragma once
// Scene-wide look: sky, ground, light. A scene that wants its own adds a RenderSettings component
// to any object and edits its `look`; otherwise the defaults below are drawn.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace hc {

struct SceneLook {
  Color skyColor = Color::FromBytes(126, 200, 240);
  Color horizonColor = Color::FromBytes(228, 244, 251);
  bool drawGround = true;
  Color groundColor = Color::FromBytes(134, 200, 110);
  float groundHeight = -0.05f;
  Vec3 lightDirection{-0.35f, -1.f, 0.45f};  // the way the light travels
  Color lightColor{1.f, 0.97f, 0.9f, 1.f};
  float ambient = 0.5f;
  bool blobShadows = true;  // dark discs under figures
};

class RenderSettings : public Component {
 public:
  SceneLook look;

  // The look of the running scene (its first active RenderSettings), or the defaults.
  static SceneLook Current();
};

}  // namespace hc
