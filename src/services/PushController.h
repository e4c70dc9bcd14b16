#pragma once
// Start-up of push notifications. This platform has no push service: on its first frame the
// controller logs that once per run of the app and asks the player nothing, so no consent event is
// reported. A service that delivers notifications would report "push_notification_accepted" or
// "push_notification_rejected" after asking, and "push_notification_tapped" (with "header", "text"
// and "subtitle") for an opened notification, through ReportTapped.

#include <string>

#include "platform/Component.h"

namespace hc {

class PushController : public Component {
 public:
  static void ReportConsent(bool accepted);
  static void ReportTapped(const std::string& header, const std::string& text, const std::string& subtitle);

 protected:
  void Start() override;
};

}  // namespace hc
