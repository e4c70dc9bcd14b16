/*
 * Looks the settings up afresh on each call and falls back to defaults, also when no Engine
 * exists.
 */
#include "platform/render/RenderSettings.h"

#include "platform/Engine.h"

namespace hc {

SceneLook RenderSettings::Current() {
  if (Engine::Exists())
    if (auto* s = Engine::Get().scene().FindObjectOfType<RenderSettings>()) return s->look;
  return SceneLook{};
}

}  // namespace hc
