/*
 * Gives a stickman to the first side that touches it: the trigger hook passes the touching object
 * to HandleTrigger, which compares tags, adds one soldier or one enemy and then destroys the
 * stickman.
 */
#include "army/CollectableCharacter.h"

#include "army/ArmyLinks.h"
#include "army/CharacterParent.h"
#include "core/StringConstants.h"
#include "platform/Collider.h"
#include "platform/Scene.h"

namespace hc {

void CollectableCharacter::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void CollectableCharacter::HandleTrigger(GameObject& other) {
  if (isCollected) return;
  Scene& scene = gameObject().scene();
  if (other.CompareTag(StringConstants::Player)) {
    CharacterParent* crowd = CharacterParent::instance.Get();
    // Without a crowd the flag stays unset, so a later touch can still collect the stickman.
    if (!crowd) return;
    isCollected = true;
    crowd->CharacterSpawner(1, false);
    scene.Destroy(&gameObject());
  } else if (other.CompareTag(StringConstants::Enemy)) {
    isCollected = true;
    if (GameObject* enemy = scene.Instantiate(enemyPrefab, transform().position(), transform().rotation()))
      ArmyLinks::Get().addCollectableEnemy(*enemy);
    scene.Destroy(&gameObject());
  }
}

}  // namespace hc
