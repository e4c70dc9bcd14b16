/*
 * Sets up the panel once on Awake, choosing the currency icons by the idle setting and the
 * backdrop and preview by the shop type.
 */
#include "shop/ControllerPanelShop.h"

#include "core/RemoteConfigManager.h"
#include "platform/GameObject.h"
#include "platform/ui/UIPanel.h"

namespace hc {

void ControllerPanelShop::Awake() {
  const RemoteConfigManager* r = RemoteConfigManager::Instance.Get();
  const bool idle = r && r->isIdleLevelEndActive;
  for (const Ref<GameObject>& g : {moneyIcon, moneyIconRw})
    if (GameObject* go = g.Get()) go->SetActive(!idle);
  for (const Ref<GameObject>& g : {tagIcon, tagIconRw})
    if (GameObject* go = g.Get()) go->SetActive(idle);
  // Without a remote manager the type is 0; types other than 0 and 1 leave both as authored.
  const int type = r ? r->shopType : 0;
  if (type == 0 || type == 1) {
    if (UIPanel* bg = panelBg.Get()) bg->SetEnabled(type == 1);
    if (GameObject* p = previewPanel.Get()) p->SetActive(type == 1);
  }
}

}  // namespace hc
