#pragma once
// The crossing after a won run, in the base: the survivors appear as stickmen at the start of the
// bridge, run across it with the base's camera following them, burst into coins at the medal
// trigger, and the run's medals land on the piles (`MedalTransition` keeps the timeline). While it
// runs the avatar stands still; afterwards the camera glides back to the avatar and the base is
// the player's. The medals are stored on the pile at the entry already (nothing is lost if the game
// stops during the crossing); the pile only holds them back from view until they land.

#include <vector>

#include "idle/MedalTransition.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class IdleCameraController;
class JoystickMovement;
class MedalPile;

class ControllerMedalTransition : public Component {
 public:
  static inline Ref<ControllerMedalTransition> Instance;
  // Zoom of the base's camera while it follows the crossing (the avatar's is the remote's).
  static constexpr float kCrossingZoom = 38.f;

  MedalTransition crossing;
  Ref<GameObject> idleCharacterSpawnPoint;  // moved along the bridge with the group
  Ref<MedalPile> pile;
  Ref<IdleCameraController> camera;
  Ref<JoystickMovement> joystick;

  // Starts the crossing of a won run's entry: `survivors` reached the finish, `earnedMedal` medals
  // were put on the pile; at most `cap` stickmen cross.
  void SetBridgeMovement(int cap, int survivors, int earnedMedal);
  bool Running() const { return crossing.Running(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Finish();
  void Clear();
  std::vector<Ref<GameObject>> stickmen_;  // parallel to crossing.stickmen
  Ref<GameObject> avatarTarget_;           // what the camera followed before the crossing
  int heldBack_ = 0;                       // medals on the pile not shown before they land
  bool locked_ = false;                    // the avatar's joystick is off for the crossing
};

}  // namespace hc
