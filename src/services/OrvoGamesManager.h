#pragma once
// The service glue of the game scene: haptic feedback by pattern, and the level state hook that
// reports a started and a completed level to analytics. Listens to the session's haptic and
// game-state notices, so every subsystem that raises them is heard.
//
// Haptics play through the engine's haptics output (a game controller's rumble in the window) and
// are skipped when the "Vibration" setting is off or the machine runs on reduced quality. At most one
// pulse plays per 0.05 s: a burst of requests keeps only the first.
//
// The promotional recording build (`isCreativeBuild`, for filming the game) starts rich, with every
// weapon and look owned, and can switch the sky to a green screen with the buildings hidden.

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Object.h"
#include "services/OrvoGames.h"

namespace hc {

class OrvoGamesManager : public Component {
 public:
  static inline Ref<OrvoGamesManager> instance;

  // Strength in [0, 1] and length in seconds of each pattern's pulse.
  struct Pulse {
    float strength;
    float seconds;
  };
  // False for a value outside the table (it plays nothing).
  static bool PatternOf(OrvoGames::VibrateTypes type, Pulse& pulse);

  bool isCreativeBuild = false;
  // The green screen's sky (8-bit RGBA).
  static constexpr unsigned char kGreenScreen[4] = {0, 255, 0, 255};

  void VibrationType(OrvoGames::VibrateTypes type);
  // The promotional build's first start: 90,000 money, every weapon and look owned (once).
  void ApplyCreativeStart();
  void GreenScreenOpen();
  void GreenScreenClose();
  // Stores the run camera's filming distances and reloads the game scene.
  void ResetDefault();
  static void GameStateEvent(OrvoGames::EventTypes type, int level);
  void SetVibrate() { canVibrate_ = true; }
  bool canVibrate() const { return canVibrate_; }
  int pulsesPlayed() const { return pulsesPlayed_; }

  static constexpr float kVibrateGap = 0.05f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine ReopenGate();
  void SetFog(const unsigned char (&rgba)[4]);
  bool greenScreen_ = false;
  Color horizonBefore_ = Colors::kWhite;
  bool canVibrate_ = true;
  int pulsesPlayed_ = 0;
  Notification<VibrateTypes>::Token vibrateToken_ = 0;
  Notification<EventTypes, int>::Token stateToken_ = 0;
};

}  // namespace hc
