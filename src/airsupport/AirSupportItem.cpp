/*
 * Turns a freshly created aircraft into a flying, armed one. Initialize() runs once per aircraft:
 * it parents and places it, hangs the missiles on the launch points, picks one of the two looks,
 * and starts the flight last. The missiles then run by themselves until the flight's return
 * callback stops them.
 */
#include "airsupport/AirSupportItem.h"

#include "airsupport/AirSupportAnimationController.h"
#include "airsupport/Missile.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace hc {

void AirSupportItem::Initialize(const AirSupport& record, bool isUpgradedModelStage, bool isMirrored) {
  _airSupport = record;
  upgraded_ = isUpgradedModelStage;
  Scene& scene = gameObject().scene();
  AirSupportAnimationController* anim = airSupportAnimationController.Get();
  if (!anim) anim = GetComponent<AirSupportAnimationController>();

  if (record.airVehicleContainer) transform().SetParent(record.airVehicleContainer, false);
  if (anim) transform().SetLocalPosition(anim->_startPos);
  transform().SetLocalRotation(Quat(1, 0, 0, 0));

  // One missile per launch point, riding on the aircraft.
  if (!Templates::Has(record.particleObject))
    Log::Warning("Air support: no missile template \"" + record.particleObject + "\"; the aircraft flies unarmed");
  // Points and delays are matched by index; a point past the end of launchDelays leaves its
  // missile's own startDelay. The missile is placed here, before its Start(), which records this
  // local position as the place every flight begins from.
  for (size_t i = 0; i < particleTransforms.size(); ++i) {
    GameObject* point = particleTransforms[i].Get();
    if (!point || !Templates::Has(record.particleObject)) continue;
    GameObject* go = scene.Instantiate(record.particleObject, &transform());
    if (!go) continue;
    go->transform().SetPositionAndRotation(point->transform().position(), point->transform().rotation());
    if (Missile* m = go->GetComponent<Missile>()) {
      if (i < launchDelays.size()) m->startDelay = launchDelays[i];
      _fireParticles.push_back(m);
    }
  }

  if (GameObject* d = defaultModel.Get()) d->SetActive(!isUpgradedModelStage);
  if (GameObject* u = upgradedModel.Get()) u->SetActive(isUpgradedModelStage);
  std::vector<RotatePart>& spinning = isUpgradedModelStage ? upgradedModelRotateParts : rotateParts;

  // _startPos is applied a second time because Mirror() runs after the first use of it, and the
  // flight must begin from the mirrored side.
  if (isMirrored && anim) {
    const Vec3 p = transform().localPosition();
    transform().SetLocalPosition(Vec3(-p.x, p.y, p.z));
    anim->Mirror();
    transform().SetLocalPosition(anim->_startPos);
  }

  for (const Ref<Missile>& m : _fireParticles)
    if (Missile* missile = m.Get()) missile->SetMissile(record.isDoubleSupport);

  if (!anim) return;
  // The parts spin for the whole visit, not just the hold: 5 s of holding with model 2's 1.2 s
  // arrival and 1.4 s return gives 7.6 s.
  const float total = record.activeTime + anim->arriveAnimDuration + anim->returnAnimDuration;
  for (RotatePart& part : spinning) part.StartRotatingAnimation(total);
  anim->onReturn = [this] {
    for (const Ref<Missile>& m : _fireParticles)
      if (Missile* missile = m.Get()) missile->StopMissile();
  };
  anim->Begin(record.activeTime);
}

}  // namespace hc
