#include "platform/Input.h"

namespace hc {

void Input::EndFrame() {}

}  // namespace hc
