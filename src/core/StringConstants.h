/*
 * Gives tag and parameter spellings one shared definition in a header. Enemy::HandleTrigger passes
 * the tags to CompareTag, and Enemy::SetAnimTrigger matches its argument against the animation
 * names. The constants are plain pointers, so == between two of them compares addresses; one side
 * has to be a std::string or std::string_view for the text to be compared.
 */
#pragma once
// The game's shared tag and animation-parameter names. Which subsystem reacts to which tag is
// stated where the reaction is built.

namespace hc::StringConstants {

// Tags.
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Obstacle = "Obstacle";
// Spelled with a double l, unlike MetalBallTrigger below; the two are different tags.
inline constexpr const char* MetallBall = "MetallBall";
inline constexpr const char* Jumper = "Jumper";
inline constexpr const char* BridgeTrigger = "BridgeTrigger";
inline constexpr const char* FallObstacle = "FallObstacle";
inline constexpr const char* Door = "Door";
inline constexpr const char* Gun = "Gun";
inline constexpr const char* Multiply = "Multiply";
inline constexpr const char* Divide = "Divide";
inline constexpr const char* Add = "Add";
inline constexpr const char* MergeDoor = "MergeDoor";
inline constexpr const char* Finish = "Finish";
inline constexpr const char* Rotater = "Rotater";
inline constexpr const char* MetalBallTrigger = "MetalBallTrigger";
inline constexpr const char* TruckTrigger = "TruckTrigger";
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Bullet = "Bullet";
inline constexpr const char* DamagePowerLevel = "DamagePowerLevel";
inline constexpr const char* EnemyObstacle = "EnemyObstacle";
inline constexpr const char* EnemyFinish = "EnemyFinish";
inline constexpr const char* Follower = "Follower";
inline constexpr const char* PoolSystem = "PoolSystem";
inline constexpr const char* FireGround = "FireGround";
inline constexpr const char* EnemyKiller = "EnemyKiller";
inline constexpr const char* Character = "Character";

// Animation parameters.
inline constexpr const char* isShield = "isShield";
// Enemy treats isDie, isRun, isIdle and isFall as one exclusive group: setting one clears the
// other three.
inline constexpr const char* isDie = "isDie";
inline constexpr const char* isRun = "isRun";
inline constexpr const char* isIdle = "isIdle";
inline constexpr const char* isFall = "isFall";
// Enemy fires this one with SetTrigger, whereas it sets the others as bools.
inline constexpr const char* isSwordDash = "isSwordDash";

}  // namespace hc::StringConstants
