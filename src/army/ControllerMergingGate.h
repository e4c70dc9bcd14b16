#pragma once
// A merge (boss) gate: each time the crowd runs through, every `mergeGateThreshold` regular soldiers
// become one boss (one regular soldier always survives). A half gate is open from the start; a full
// gate opens when its floor button fires. Remote settings choose whether merge gates exist and
// which form stays.

#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace hc {

class WorldLabel;

class ControllerMergingGate : public Component {
 public:
  Ref<GameObject> activateButton;
  Ref<GameObject> gateObject;
  Ref<GameObject> counterTextObject;
  bool isFullGate = false;
  Ref<WorldLabel> counterText;

  int mergeGateThreshold = 10;  // taken from the remote settings at creation
  RoutineHandle bossRoutine;

  void OpenGate();
  void SetMerge(int counter);
  // "counter/threshold".
  void ShowCounter(int counter);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Has the crowd make the bosses this gate can give a crowd of its starting size ahead.
  void Start() override;

 private:
  bool removed_ = false;
  Notification<>* buttonEvent_ = nullptr;
  Ref<GameObject> buttonOwner_;  // the object that carries buttonEvent_
  Notification<>::Token buttonToken_ = 0;
};

}  // namespace hc
