#pragma once
// Small helpers for the interface recipes: widgets placed in design pixels of the 1280x720
// reference screen, the interface's colours and type sizes.

#include <string>

#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIText.h"

namespace hc::ui {

// Colours.
inline const Color kInk = Color::FromBytes(22, 26, 42, 240);       // panels
inline const Color kInkRim = Color::FromBytes(92, 108, 156, 255);  // panel rims
inline const Color kPlate = Color::FromBytes(12, 16, 30, 150);     // pills over the road
inline const Color kDim{0.02f, 0.03f, 0.08f, 0.62f};               // behind pop-ups
inline const Color kGold = Color::FromBytes(255, 204, 64);
inline const Color kGreen = Color::FromBytes(72, 196, 96);
inline const Color kBlue = Color::FromBytes(62, 140, 238);
inline const Color kRed = Color::FromBytes(232, 78, 66);
inline const Color kOrange = Color::FromBytes(250, 146, 44);
inline const Color kPurple = Color::FromBytes(150, 96, 226);
inline const Color kTeal = Color::FromBytes(38, 178, 170);
inline const Color kMuted = Color::FromBytes(176, 186, 214);
inline const Color kWhite = Colors::kWhite;

// Type sizes (design pixels).
inline constexpr float kTitle = 54.f;
inline constexpr float kHeading = 34.f;
inline constexpr float kBody = 26.f;
inline constexpr float kSmall = 20.f;

inline GameObject* Widget(Scene& scene, const std::string& name, GameObject& parent) {
  GameObject* go = scene.CreateObject(name, &parent.transform());
  go->AddComponent<RectTransform>();
  return go;
}

inline RectTransform& Rect(GameObject& go) { return *go.GetComponent<RectTransform>(); }

// A fixed-size widget: its centre `offset` design pixels from `anchor` of the parent.
inline GameObject* Placed(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                          Vec2 size) {
  GameObject* go = Widget(scene, name, parent);
  RectTransform& r = Rect(*go);
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = {0.5f, 0.5f};
  r.offset = offset;
  r.size = size;
  return go;
}

inline GameObject* Filled(Scene& scene, const std::string& name, GameObject& parent, float margin = 0.f) {
  GameObject* go = Widget(scene, name, parent);
  Rect(*go).Stretch(margin);
  return go;
}

inline UIText* Text(GameObject& go, const std::string& text, float size, const Color& color = kWhite,
                    bool outline = true) {
  auto* t = go.AddComponent<UIText>(text, size, color);
  t->outline = outline;
  return t;
}

inline UIText* TextAt(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                      const std::string& text, float fontSize, const Color& color = kWhite, bool outline = true) {
  return Text(*Placed(scene, name, parent, anchor, offset, size), text, fontSize, color, outline);
}

inline UIPanel* Panel(GameObject& go, const Color& color, float radius, const Color& rim = Colors::kClear,
                      float rimWidth = 0.f, float shadow = 0.f) {
  auto* p = go.AddComponent<UIPanel>(color);
  p->cornerRadius = radius;
  p->outlineColor = rim;
  p->outlineWidth = rimWidth;
  p->shadowOffset = shadow;
  return p;
}

// A drawn picture (see the front-end's icon list); `color` fills the shape behind it.
inline UIImage* Icon(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, float size,
                     const std::string& icon, const Color& iconColor = kWhite, const Color& color = Colors::kClear) {
  GameObject* go = Placed(scene, name, parent, anchor, offset, {size, size});
  auto* img = go->AddComponent<UIImage>(color);
  img->icon = icon;
  img->iconColor = iconColor;
  return img;
}

// A button with a rounded plate and a label (the label may be empty when children draw the face).
inline UIButton* Button(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset, Vec2 size,
                        const std::string& label, const Color& color, float fontSize = kHeading) {
  GameObject* go = Placed(scene, name, parent, anchor, offset, size);
  auto* b = go->AddComponent<UIButton>(label, color);
  b->fontSize = fontSize;
  b->cornerRadius = std::min(size.x, size.y) * 0.5f;
  return b;
}

// A full-screen dim that keeps the touches from what lies below, with a rounded card in the middle.
inline GameObject* Modal(Scene& scene, const std::string& name, GameObject& parent, Vec2 cardSize, GameObject** card,
                         Vec2 cardOffset = {0.f, 0.f}) {
  GameObject* root = Filled(scene, name, parent);
  root->AddComponent<UIPanel>(kDim)->raycastTarget = true;
  GameObject* c = Placed(scene, "Card", *root, {0.5f, 0.5f}, cardOffset, cardSize);
  Panel(*c, kInk, 34.f, kInkRim, 3.f, 10.f);
  *card = c;
  return root;
}

}  // namespace hc::ui
