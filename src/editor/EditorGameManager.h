#pragma once
// The editor's try-out: the saved level is played as the game plays it (the game scene, the real
// run, steering by dragging), and the editor comes back with the same level when the run ends or
// the designer presses Escape.

#include "platform/Component.h"
#include "platform/Object.h"

namespace hc {

class EditorGameManager : public Component {
 public:
  static inline Ref<EditorGameManager> instance;
  // Set while a try-out runs (the game scene then offers the way back).
  static inline bool isPlaying = false;
  static constexpr float kBackAfterEnd = 3.f;  // seconds the level-end panel shows before returning

  void StartGame(int levelId);
  // Back to the editor.
  static void ReloadScene();

 protected:
  void Awake() override { instance = this; }
};

// In the game scene during a try-out: Escape, or the run's end, returns to the editor.
class EditorTryOutReturn : public Component {
 protected:
  void Update() override;

 private:
  float endedFor_ = 0.f;
};

}  // namespace hc
