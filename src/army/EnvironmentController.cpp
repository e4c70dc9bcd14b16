/*
 * Claims a shared static slot on waking; a later instance finds it held and destroys its own
 * object.
 */
#include "army/EnvironmentController.h"

#include "platform/Scene.h"
#include "platform/render/Camera.h"

namespace hc {

Ref<EnvironmentController> EnvironmentController::instance;

void EnvironmentController::Awake() {
  if (instance && instance.Get() != this) {
    gameObject().scene().Destroy(&gameObject());
    return;
  }
  instance = this;
}

}  // namespace hc
