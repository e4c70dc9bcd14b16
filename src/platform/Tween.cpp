#include "platform/Tween.h"

namespace hc {

void TweenManager::Update(float, float) {}
void TweenManager::KillAll() {}

}  // namespace hc
