#pragma once
// A bush-covered plot over one building place. Walking into its trigger ("BushTrigger") makes the
// avatar chop it; once chopped the plot is gone for good ("CleanedBushes" lists the building ids of
// chopped plots) and the building under it appears.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class BushController;
class Preferences;

class BushAreaController : public Component {
 public:
  static constexpr const char* kTriggerTag = "BushTrigger";

  int actualBuildingID = 0;
  std::vector<Ref<BushController>> bushes;
  std::vector<Ref<GameObject>> triggers;
  float bushAnimTimer = 0.5f;
  bool disabledForVisit = false;

  Routine ShakeAllBushes();
  void DisableBushArea();
  // Choppable again (the first visits' guidance moved on).
  void EnableBushArea();
  void TransformToActualBuilding();
  // Whether "CleanedBushes" (ids joined by ",") lists `id` as a whole entry.
  static bool IsCleaned(const std::string& cleaned, int id);
  // Appends `id` to "CleanedBushes" unless it is listed (not saved).
  static void MarkCleaned(Preferences& prefs, int id);

 protected:
  void Awake() override;

 private:
  void Close();
};

}  // namespace hc
