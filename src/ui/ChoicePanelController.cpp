#include "ui/ChoicePanelController.h"

#include "army/ArmyLinks.h"
#include "army/CameraMovement.h"
#include "core/GameManager.h"
#include "core/PrefConstants.h"
#include "finish/ControllerDynamicClaim.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/ui/UIButton.h"
#include "ui/UIManager.h"

namespace hc {

void ChoicePanelController::Awake() {
  if (!ControllerDynamicClaim::IdleLevelEndActive()) return;
  if (UIButton* b = retryButton.Get()) b->onClick.Subscribe([this] { Retry(); });
  if (UIButton* b = backTownButton.Get()) b->onClick.Subscribe([this] { BackTown(); });
}

void ChoicePanelController::Retry() {
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(PrefConstants::PassIdleArea, 1);
  prefs.SetInt(PrefConstants::StickmanStartCount, 1);
  for (int t = 0; t < 3; ++t) prefs.SetInt(PrefConstants::BossStartCount(t), 0);  // every boss type the base raised
  prefs.Save();
  if (GameManager* gm = GameManager::Instance.Get()) gm->LoadScene(1);
}

void ChoicePanelController::BackTown() {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui) return;
  ui->CloseFailPanel();
  ShowIfAlive(ui->failChoicePanel, false);
  // The way into the base after a win, without soldiers to cross: the camera pulls back towards it
  // and the base's entry fades through black into it.
  if (CameraMovement* cam = gameObject().scene().FindObjectOfType<CameraMovement>()) cam->SetIdleAreaMovement();
  ArmyLinks::Get().activateTransitionImage();
}

}  // namespace hc
