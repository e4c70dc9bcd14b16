#pragma once
// Air support's templates ("AirSupport.Aircraft0" .. "4", "AirSupport.Missile0" .. "4",
// "AirSupport.Explosion") and its part of the game scene: the controller, and the crowd's link
// that hides the button at the finish.

namespace hc {

class GameObject;
class Scene;

void BuildAirSupportAircraft(GameObject& root, int model);
void BuildAirSupportMissile(GameObject& root, int model);
void BuildAirSupportExplosion(GameObject& root);
// The controller's object (what RegisterAirSupport adds to the game scene; tests).
void BuildAirSupportScene(Scene& scene);

void RegisterAirSupportTemplates();
void RegisterAirSupport();

}  // namespace hc
