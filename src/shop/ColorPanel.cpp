/*
 * Reads the stored colour lists back first and refreshes the live buttons after that, so no button
 * is set from lists about to change.
 */
#include "shop/ColorPanel.h"

#include "shop/ColorButton.h"
#include "shop/ColorManager.h"

namespace hc {

void ColorPanel::Awake() { Instance = this; }

void ColorPanel::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void ColorPanel::SetColorButtons() {
  if (ColorManager* colors = ColorManager::Instance.Get()) colors->LoadDataFromFile();
  for (const Ref<ColorButton>& b : colorButtonList)
    if (ColorButton* button = b.Get()) button->SetButton();
}

}  // namespace hc
