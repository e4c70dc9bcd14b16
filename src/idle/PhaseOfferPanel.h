#pragma once
// The phase-pass panel: shown when the current phase can be passed (every building at the phase's
// cap and the run level high enough). "Continue" passes to the next phase, which raises the
// buildings' caps; closing it keeps the phase for now (it is offered again on the next entry or
// the next level-up).

#include "idle/IdleMap.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace hc {

class UIText;

class PhaseOfferPanel : public Component {
 public:
  Ref<GameObject> panel;
  Ref<UIText> passPhaseText, promoteText;

  void SetPanel(const IdleMap& map);
  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
  void OnClickContinue();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t offerToken_ = 0;
};

}  // namespace hc
