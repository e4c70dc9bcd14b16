/*
 * Builds the shop's interface in code: the shop panel with three tabs, the colour screen with its
 * advertisement offer, and a colour button on the start screen. The helpers create widgets and
 * store them in the fields of ShopController, ShopItem, ColorButton and UIColorWheelPanel; after
 * that, taps run through OnTap into those components. BuildShop keeps the canvas inactive while
 * the panels are put together, because a component such as ShopItem reads its fields in Awake.
 * RegisterShop makes the build a part of the game scenes and lets enemies ask for the current
 * colour.
 */
#include "shop/ShopScene.h"

#include <cmath>
#include <string>

#include "core/GameScene.h"
#include "enemies/EnemyLinks.h"
#include "platform/Scene.h"
#include "platform/ui/UICanvas.h"
#include "shop/ColorButton.h"
#include "shop/ColorManager.h"
#include "shop/ColorPanel.h"
#include "shop/ColorPopUp.h"
#include "shop/ControllerPanelShop.h"
#include "shop/ShopController.h"
#include "shop/ShopLooks.h"
#include "shop/UIColorWheelPanel.h"
#include "shop/UIPanelStart.h"
#include "ui/UIBuild.h"
#include "ui/UIManager.h"

namespace hc {
namespace {

using namespace ui;

constexpr int kCanvasSortOrder = 20;  // above the main interface, below the advertisement card
// Anchors are fractions of the parent with y growing upwards, so offsets from the top are negative
// and offsets from the bottom positive.
constexpr Vec2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kCentre{0.5f, 0.5f}, kLeft{0.f, 0.5f}, kTopLeft{0.f, 1.f};
constexpr int kColorSlots = 8;

// A null button is accepted and simply stays without an action.
void Connect(UIButton* b, std::function<void()> action) {
  if (b) b->onClick.Subscribe(std::move(action));
}

// The handler keeps the target as a Ref and looks it up at each tap, so a button that outlives its
// component does nothing. The action is copied into the handler and runs long after the builder
// has returned: it may carry values, such as a tab index, but no references to the builder's
// locals.
template <typename T, typename F>
void OnTap(UIButton* b, Ref<T> target, F action) {
  Connect(b, [target, action] {
    if (T* t = target.Get()) action(*t);
  });
}

// One tile: plate, picture (owned) or padlock (not yet), title, state line, selection border.
ShopItem* Tile(Scene& scene, GameObject& parent, const std::string& name, Vec2 offset, Vec2 size,
               ShopItem::ItemType type, int index, const std::string& title, const std::string& icon,
               const Color& iconColor) {
  GameObject* go = Placed(scene, name, parent, kCentre, offset, size);
  auto* button = go->AddComponent<UIButton>("", Color::FromBytes(48, 58, 92));
  button->cornerRadius = 18.f;
  GameObject* unlockBG = Filled(scene, "UnlockBG", *go, 0.f);
  Panel(*unlockBG, Color::FromBytes(60, 150, 90), 18.f);
  GameObject* lockedBG = Filled(scene, "LockedBG", *go, 0.f);
  Panel(*lockedBG, Color::FromBytes(34, 38, 56), 18.f);
  // The picture is sized from the tile's shorter side. A weapon tile of 128 x 138 gets 128 * 0.6 =
  // 76.8, and a look tile of 200 x 166 gets 166 * 0.72 = 119.52. The padlock takes 0.7 of that and
  // the same centre, since ShopItem shows one or the other.
  const float pic = std::min(size.x, size.y) * (type == ShopItem::ItemType::Character ? 0.72f : 0.6f);
  UIImage* itemIcon = Icon(scene, "Icon", *go, kCentre, {0.f, size.y * 0.08f}, pic, icon, iconColor);
  UIImage* lockIcon = Icon(scene, "Lock", *go, kCentre, {0.f, size.y * 0.08f}, pic * 0.7f, "Lock", kMuted);
  TextAt(scene, "Title", *go, kTop, {0.f, -14.f}, {size.x - 8.f, 22.f}, title, 17.f);
  UIText* status = TextAt(scene, "Status", *go, kBottom, {0.f, 16.f}, {size.x - 8.f, 24.f}, "", 16.f, kGold);
  GameObject* border = Filled(scene, "SelectBorder", *go, -4.f);
  Panel(*border, Colors::kClear, 22.f, kGold, 5.f);
  auto* item = go->AddComponent<ShopItem>();
  // Type and index must be right before a status is applied: SetDefaultStatus and CheckItem branch
  // on the type, CheckItem works out the needed level from the index, and a tap sends the index to
  // the shop.
  item->itemType = type;
  item->itemIndex = index;
  item->button = button;
  item->unlockBG = unlockBG;
  item->lockedBG = lockedBG;
  // ShopItem switches whole objects, so it gets the object and not the image. It has to be the
  // object that carries the UIImage, because CheckItem looks the image up there to change the
  // picture.
  item->itemIcon = &itemIcon->gameObject();
  item->itemLockedIcon = &lockIcon->gameObject();
  item->statusText = status;
  item->selectBorder = border;
  // The tile's own object subscribes its tap in Awake; it is built after the button.
  return item;
}

// The pages of all three tabs fill the same body, so each starts hidden; two active at once would
// lie on top of each other.
GameObject* TabPanel(Scene& scene, GameObject& card, const std::string& name) {
  GameObject* p = Filled(scene, name, card, 0.f);
  p->SetActive(false);
  return p;
}

void BuildShopPanel(Scene& scene, GameObject& canvas, ShopController& shop) {
  GameObject* root = Filled(scene, "PanelShop", canvas);
  // Keeps touches from the start screen below; the crowd stays in view on the right.
  auto* bg = root->AddComponent<UIPanel>(Color(0.02f, 0.03f, 0.08f, 0.18f));
  bg->raycastTarget = true;
  shop.panelShop = root;
  auto* adapt = root->AddComponent<ControllerPanelShop>();
  // The panel's adapting component gets the backdrop here and its two icons further down, once the
  // buttons that hold them exist.
  adapt->panelBg = bg;

  // 370 is half the card's width of 740, which leaves a margin of 40 at the screen's left edge.
  GameObject* card = Placed(scene, "ShopCard", *root, kLeft, {40.f + 370.f, -62.f}, {740.f, 530.f});
  Panel(*card, kInk, 30.f, kInkRim, 3.f, 8.f)->hidesWorldLabels = true;
  UIText* title = TextAt(scene, "Title", *root, kTopLeft, {230.f, -48.f}, {200.f, 60.f}, "SHOP", kTitle);
  title->align = TextAlign::Left;

  UIButton* back = Button(scene, "ShopBack", *root, kTopLeft, {60.f, -48.f}, {76.f, 76.f}, "", kRed);
  Icon(scene, "Icon", back->gameObject(), kCentre, {0.f, 0.f}, 40.f, "Close", kWhite);
  shop.backButton = &back->gameObject();
  // One Ref serves the handlers of this panel; OnTap copies it into each of them.
  Ref<ShopController> ref(&shop);
  OnTap(back, ref, [](ShopController& s) { s.BackFromShop(false); });

  // Tabs along the card's top; the open one rises.
  const char* tabNames[3] = {"WEAPONS", "LOOKS", "AIRCRAFT"};
  const Color tabColors[3] = {kOrange, kBlue, kTeal};
  GameObject* tabRow = Placed(scene, "Tabs", *card, kTop, {0.f, 22.f}, {740.f, 10.f});
  // Tab i opens page i, so the order of names, topButtons and panels must agree: 0 weapons, 1
  // looks, 2 aircraft. The centres fall at x = -240, 0 and 240, and a width of 220 leaves gaps of
  // 20.
  for (int i = 0; i < 3; ++i) {
    UIButton* tab =
        Button(scene, "ShopTab" + std::to_string(i), *tabRow, kCentre, {-240.f + 240.f * static_cast<float>(i), 0.f},
               {220.f, 64.f}, tabNames[i], tabColors[i], kBody);
    tab->cornerRadius = 20.f;
    shop.topButtons[static_cast<size_t>(i)] = &tab->gameObject();
    OnTap(tab, ref, [i](ShopController& s) { s.SelectTopPanel(i); });
  }
  GameObject* body = Placed(scene, "Body", *card, kCentre, {0.f, -12.f}, {720.f, 490.f});

  // Weapons: 13 tiles, five a row.
  GameObject* weapons = TabPanel(scene, *body, "WeaponsPanel");
  shop.panels[0] = weapons;
  for (int n = 0; n < ShopController::kWeaponCount; ++n) {
    // The remainder gives the column and the whole quotient the row. Tile 7 is column 2, row 1, at
    // x = -280 + 280 = 0 and y = 148 - 148 = 0; the last one, tile 12, is column 2 of row 2, at y
    // = -148. The name list needs an entry for every n below kWeaponCount.
    const float x = -280.f + 140.f * static_cast<float>(n % 5);
    const float y = 148.f - 148.f * static_cast<float>(n / 5);
    ShopItem* item =
        Tile(scene, *weapons, "WeaponTile" + std::to_string(n), {x, y}, {128.f, 138.f}, ShopItem::ItemType::Weapon, n,
             ShopLooks::kWeaponNames[static_cast<size_t>(n)], ShopLooks::WeaponIcon(n), kWhite);
    // Tiles are added in index order, so a tile's place in the list equals its itemIndex. The
    // looks and aircraft lists below keep the same rule.
    shop.weaponItems.emplace_back(item);
  }

  // Looks: six tiles, three a row, and the random unlock and free money buttons.
  GameObject* looks = TabPanel(scene, *body, "LooksPanel");
  shop.panels[1] = looks;
  for (int n = 0; n < ShopController::kCharacterCount; ++n) {
    // The same scheme with three columns: look 4 is column 1, row 1, at x = -230 + 230 = 0 and y =
    // 140 - 176 = -36. This leaves the bottom of the page to the two buttons.
    const float x = -230.f + 230.f * static_cast<float>(n % 3);
    const float y = 140.f - 176.f * static_cast<float>(n / 3);
    ShopItem* item = Tile(scene, *looks, "CharacterTile" + std::to_string(n), {x, y}, {200.f, 166.f},
                          ShopItem::ItemType::Character, n, ShopLooks::kLookNames[static_cast<size_t>(n)],
                          ShopLooks::LookIcon(n), ShopLooks::kLookAccents[static_cast<size_t>(n)]);
    shop.characterItems.emplace_back(item);
  }
  UIButton* unlock = Button(scene, "ShopRandomUnlock", *looks, kBottom, {-150.f, 40.f}, {280.f, 72.f}, "", kGreen);
  unlock->cornerRadius = 24.f;
  TextAt(scene, "Label", unlock->gameObject(), kCentre, {-44.f, 0.f}, {150.f, 40.f}, "UNLOCK", kBody);
  // Coin and amount share a holder of their own on the button's right half, while the label is
  // shifted 44 to the left to make room.
  GameObject* coin = Placed(scene, "Price", unlock->gameObject(), kCentre, {70.f, 0.f}, {110.f, 40.f});
  GameObject* unlockCoin = &Icon(scene, "Coin", *coin, kLeft, {8.f, 0.f}, 30.f, "GoldCoin", kGold)->gameObject();
  // The text is handed to the controller so that the amount can be changed without searching the
  // scene; the same goes for the free money amount below.
  shop.unlockRandomCostText = TextAt(scene, "Amount", *coin, kCentre, {16.f, 0.f}, {80.f, 40.f}, "500", kBody);
  shop.randomUnlockButton = &unlock->gameObject();
  OnTap(unlock, ref, [](ShopController& s) { s.UnlockRandom(); });
  UIButton* money = Button(scene, "ShopFreeMoney", *looks, kBottom, {150.f, 40.f}, {280.f, 72.f}, "", kPurple);
  money->cornerRadius = 24.f;
  GameObject* video =
      &Icon(scene, "Video", money->gameObject(), kLeft, {40.f, 0.f}, 40.f, "Video", kWhite)->gameObject();
  shop.addMoneyText = TextAt(scene, "Amount", money->gameObject(), kCentre, {24.f, 0.f}, {180.f, 40.f}, "+ 300", kBody);
  shop.addMoneyButton = &money->gameObject();
  OnTap(money, ref, [](ShopController& s) { s.RewardMoneyRequest(); });
  adapt->moneyIcon = unlockCoin;
  adapt->moneyIconRw = video;

  // Aircraft: five tiles, the level each needs.
  GameObject* air = TabPanel(scene, *body, "AirSupportPanel");
  shop.panels[2] = air;
  // Five tiles in a single row, 141 apart: tile 0 sits at x = -282, tile 2 at 0 and tile 4 at 282.
  // With a width of 132 the gap is 9.
  for (int n = 0; n < ShopController::kAirSupportCount; ++n) {
    ShopItem* item =
        Tile(scene, *air, "AirSupportTile" + std::to_string(n), {-282.f + 141.f * static_cast<float>(n), 40.f},
             {132.f, 220.f}, ShopItem::ItemType::Air_Support, n, ShopLooks::kAircraftNames[static_cast<size_t>(n)],
             ShopLooks::AircraftIcon(n), kWhite);
    // An aircraft not owned yet reads three lines, such as "Level 5", "Air Support", "Needed". The
    // status box Tile makes is 24 high, enough for one line, so it is raised to 60 and moved up.
    if (UIText* t = item->statusText.Get()) {
      t->fontSize = 16.f;
      Rect(t->gameObject()).size = {124.f, 60.f};
      Rect(t->gameObject()).offset = {0.f, 40.f};
    }
    shop.airSupportItems.emplace_back(item);
  }
  TextAt(scene, "Note", *air, kBottom, {0.f, 60.f}, {680.f, 40.f}, "Upgrade air support to fly a better aircraft",
         kSmall, kMuted);
  // Hidden last, with its parts already linked, so building the canvas doesn't put the shop over
  // the start screen.
  root->SetActive(false);
}

// One colour half: a round swatch with a lock and price (not bought), a ring (bought) or a check
// (in use).
ColorButton::Side Swatch(Scene& scene, GameObject& parent, const std::string& name, Vec2 offset, UIButton** out) {
  // Collects the parts ColorButton needs for one half. The button itself isn't part of Side, so it
  // goes back through `out` and the caller connects the tap.
  ColorButton::Side side;
  UIButton* b = Button(scene, name, parent, kCentre, offset, {96.f, 96.f}, "", Colors::kClear);
  *out = b;
  GameObject* ring = Placed(scene, "Ring", b->gameObject(), kCentre, {0.f, 0.f}, {96.f, 96.f});
  Panel(*ring, Color(1.f, 1.f, 1.f, 0.9f), 48.f);
  // The splash is 82 across on a ring of 96, which leaves a light rim of 7 all round. It gets no
  // colour here.
  auto* splash = Placed(scene, "Splash", b->gameObject(), kCentre, {0.f, 0.f}, {82.f, 82.f})->AddComponent<UIImage>();
  splash->cornerRadius = 41.f;
  side.splash = splash;
  // The locked, unlocked and selected layers are separate objects over the same swatch and are all
  // left active here; which of them shows is up to the user of the returned Side.
  GameObject* locked = Placed(scene, "Locked", b->gameObject(), kCentre, {0.f, 0.f}, {96.f, 96.f});
  Panel(*Filled(scene, "Shade", *locked), Color(0.f, 0.f, 0.f, 0.45f), 48.f);
  GameObject* coin = &Icon(scene, "Coin", *locked, kCentre, {-26.f, -8.f}, 22.f, "GoldCoin", kGold)->gameObject();
  side.text = TextAt(scene, "Price", *locked, kCentre, {10.f, -8.f}, {64.f, 26.f}, "300", 19.f);
  Icon(scene, "Lock", *locked, kCentre, {0.f, 20.f}, 28.f, "Lock", kWhite);
  side.moneyImage = coin;
  side.lockedStatus = locked;
  GameObject* unlocked = Placed(scene, "Unlocked", b->gameObject(), kCentre, {0.f, 0.f}, {96.f, 96.f});
  Panel(*unlocked, Colors::kClear, 48.f, Color(1.f, 1.f, 1.f, 0.5f), 3.f);
  side.unlockedStatus = unlocked;
  // At 108 it is wider than the swatch's 96, so the gold ring stands 6 outside it on each side.
  GameObject* selected = Placed(scene, "Selected", b->gameObject(), kCentre, {0.f, 0.f}, {108.f, 108.f});
  Panel(*selected, Colors::kClear, 54.f, kGold, 6.f);
  Icon(scene, "Check", *selected, kCentre, {0.f, 0.f}, 40.f, "Check", kWhite);
  side.selectedStatus = selected;
  return side;
}

void BuildColorWheel(Scene& scene, GameObject& canvas) {
  // The holder carries UIColorWheelPanel and stays active while the screen and the offer inside it
  // are hidden. Were the component on the hidden panel instead, its Update could not run down a
  // reminder's wait, and its colour subscriptions would be missing while the screen is closed.
  GameObject* holder = Filled(scene, "ColorWheel", canvas);
  auto* wheel = holder->AddComponent<UIColorWheelPanel>();
  Ref<UIColorWheelPanel> ref(wheel);

  // The colour screen: two wheels of eight swatches, troops and enemies.
  GameObject* panel = Filled(scene, "PanelColorWheel", *holder);
  auto* shade = panel->AddComponent<UIPanel>(Color(0.02f, 0.03f, 0.08f, 0.12f));
  shade->raycastTarget = true;
  shade->hidesWorldLabels = true;
  auto* colorPanel = panel->AddComponent<ColorPanel>();
  wheel->colorChangePanel = panel;
  wheel->colorPanel = colorPanel;
  // Beside the close button, as the shop's title is: the level banner holds the top's middle.
  UIText* title = TextAt(scene, "Title", *panel, kTopLeft, {230.f, -48.f}, {200.f, 60.f}, "COLORS", kTitle);
  title->align = TextAlign::Left;
  const char* titles[2] = {"TROOPS", "ENEMIES"};
  GameObject* rings[2];
  // Side 0 is the troops' card on the left and side 1 the enemies' on the right; the swatches
  // below use the same two indices.
  for (int side = 0; side < 2; ++side) {
    GameObject* card = Placed(scene, side == 0 ? "TroopWheel" : "EnemyWheel", *panel, kBottom,
                              {side == 0 ? -380.f : 380.f, 300.f}, {440.f, 480.f});
    Panel(*card, kInk, 220.f, kInkRim, 3.f, 8.f);
    TextAt(scene, "Title", *card, kCentre, {0.f, 0.f}, {240.f, 44.f}, titles[side], kHeading, side == 0 ? kBlue : kRed);
    rings[side] = card;
  }
  for (int s = 0; s < kColorSlots; ++s) {
    // Eight slots lie 45 degrees apart, starting at the top and going anticlockwise. Slot 0 is at
    // 90 degrees, at about (0, 171), and slot 2 at 180 degrees, at (-158, 0). The factor 1.08
    // stretches the circle upwards to follow the card, which is 480 high and 440 wide.
    const float angle = 3.14159265f * 2.f * static_cast<float>(s) / kColorSlots + 3.14159265f / 2.f;
    const Vec2 at{158.f * std::cos(angle), 158.f * std::sin(angle) * 1.08f};
    // One ColorButton serves a slot on both cards, so its object belongs to neither of them and
    // hangs from the holder.
    GameObject* slot = Widget(scene, "ColorSlot" + std::to_string(s), *holder);
    auto* button = slot->AddComponent<ColorButton>();
    // All three ids start as the slot number, which is also the button's place in colorButtonList.
    button->itemID = button->itemIDForTroop = button->itemIDForEnemy = s;
    UIButton* troop = nullptr;
    UIButton* enemy = nullptr;
    button->troop = Swatch(scene, *rings[0], "ColorTroop" + std::to_string(s), at, &troop);
    button->enemy = Swatch(scene, *rings[1], "ColorEnemy" + std::to_string(s), at, &enemy);
    Ref<ColorButton> b(button);
    OnTap(troop, b, [](ColorButton& c) { c.TroopButton(); });
    OnTap(enemy, b, [](ColorButton& c) { c.EnemyButton(); });
    colorPanel->colorButtonList.emplace_back(button);
  }
  UIButton* money = Button(scene, "ColorFreeMoney", *panel, kBottom, {0.f, 60.f}, {240.f, 72.f}, "", kPurple);
  money->cornerRadius = 24.f;
  wheel->moneyRwIcon =
      &Icon(scene, "Video", money->gameObject(), kLeft, {40.f, 0.f}, 40.f, "Video", kWhite)->gameObject();
  wheel->rewardMoneyText =
      TextAt(scene, "Amount", money->gameObject(), kCentre, {24.f, 0.f}, {160.f, 40.f}, "+300", kBody);
  OnTap(money, ref, [](UIColorWheelPanel& w) { w.RewardMoneyRequest(); });
  UIButton* close = Button(scene, "ColorWheelClose", *holder, kTopLeft, {60.f, -48.f}, {76.f, 76.f}, "", kRed);
  Icon(scene, "Icon", close->gameObject(), kCentre, {0.f, 0.f}, 40.f, "Close", kWhite);
  // The close button is a child of the holder and not of the panel, so hiding the panel doesn't
  // hide it. It therefore has its own reference here, is switched off separately below, and
  // UIColorWheelPanel shows and hides it on its own.
  wheel->closeButton = &close->gameObject();
  OnTap(close, ref, [](UIColorWheelPanel& w) { w.TurnOff(); });
  panel->SetActive(false);
  close->gameObject().SetActive(false);

  // The advertisement offer that opens the screen the first times.
  GameObject* card = nullptr;
  // Modal returns the whole offer and hands its inner card back through the last argument. The
  // contents go on the card, while showing and hiding works on the whole offer.
  GameObject* offer = Modal(scene, "ColorOffer", *holder, {560.f, 400.f}, &card);
  TextAt(scene, "Title", *card, kTop, {0.f, -50.f}, {500.f, 56.f}, "COLORS", kTitle);
  TextAt(scene, "Body", *card, kCentre, {0.f, 50.f}, {500.f, 40.f}, "Watch videos to paint your army", kBody, kMuted);
  wheel->rwText = TextAt(scene, "Progress", *card, kCentre, {0.f, -6.f}, {200.f, 50.f}, "0/2", kTitle, kGold);
  UIButton* watch = Button(scene, "ColorOfferWatch", *card, kBottom, {0.f, 110.f}, {300.f, 76.f}, "", kGreen);
  watch->cornerRadius = 24.f;
  Icon(scene, "Video", watch->gameObject(), kLeft, {44.f, 0.f}, 42.f, "Video", kWhite);
  TextAt(scene, "Label", watch->gameObject(), kCentre, {24.f, 0.f}, {200.f, 40.f}, "WATCH", kHeading);
  OnTap(watch, ref, [](UIColorWheelPanel& w) { w.RewardedButton(); });
  UIButton* reject = Button(scene, "ColorOfferReject", *card, kBottom, {0.f, 36.f}, {200.f, 48.f}, "NO THANKS",
                            Color(1.f, 1.f, 1.f, 0.12f), kSmall);
  OnTap(reject, ref, [](UIColorWheelPanel& w) { w.TurnOffOfferPopup(); });
  auto* popUp = offer->AddComponent<ColorPopUp>();
  popUp->rejectButton = &reject->gameObject();
  wheel->popUp = popUp;
  wheel->rwPanel = offer;
  // TurnOn shows the offer when too few advertisements have been watched.
  offer->SetActive(false);
}

void BuildStartButton(Scene& scene) {
  UIManager* ui = scene.FindObjectOfType<UIManager>(true);
  GameObject* main = ui ? ui->panelMain.Get() : nullptr;
  // The button lives on the main interface's panel and not on the shop's canvas. UIManager and its
  // main panel must exist by now; without them the colour button is left out and the rest of the
  // shop still works.
  if (!main) return;
  // Under the shop button on the start screen's right edge.
  UIButton* b = Button(scene, "ColorWheelButton", *main, {1.f, 0.5f}, {-70.f, -80.f}, {96.f, 96.f}, "",
                       Color::FromBytes(226, 80, 150));
  Icon(scene, "Icon", b->gameObject(), kCentre, {0.f, 4.f}, 58.f, "Palette", kWhite);
  GameObject* lock = &Icon(scene, "Lock", b->gameObject(), {1.f, 1.f}, {-12.f, -12.f}, 34.f, "Lock", kWhite,
                           Color::FromBytes(40, 44, 60))
                          ->gameObject();
  UIText* label = TextAt(scene, "Label", b->gameObject(), kBottom, {0.f, -12.f}, {140.f, 30.f}, "COLORS", kSmall);
  auto* start = main->AddComponent<UIPanelStart>();
  start->wheelButton = &b->gameObject();
  start->lockedImage = lock;
  start->wheelButtonText = label;
  // The start panel is looked up at the tap and not captured, so the button reaches whichever
  // instance is current then.
  Connect(b, [] {
    if (UIPanelStart* s = UIPanelStart::Instance.Get()) s->ColorWheelButton();
  });
}

}  // namespace

ShopController& BuildShop(Scene& scene) {
  // The colour manager is made before the canvas is switched on, because UIColorWheelPanel looks
  // it up in Start to load and apply the saved colours.
  GameObject* colors = scene.CreateObject("ColorManager");
  colors->AddComponent<ColorManager>();
  GameObject* canvasGo = scene.CreateObject("ShopCanvas");
  auto* canvas = canvasGo->AddComponent<UICanvas>();
  canvas->sortOrder = kCanvasSortOrder;
  canvas->fitInside = true;
  // Built inactive so every part is wired before the components wake.
  canvasGo->SetActive(false);
  // The controller comes before its panels, since BuildShopPanel writes the widgets into its
  // fields and ties the buttons to it.
  auto* shop = canvasGo->AddComponent<ShopController>();
  BuildShopPanel(scene, *canvasGo, *shop);
  BuildColorWheel(scene, *canvasGo);
  BuildStartButton(scene);
  canvasGo->SetActive(true);
  return *shop;
}

void RegisterShop() {
  AddGameScenePart("Shop", [](Scene& scene) { BuildShop(scene); });
  // Every enemy created takes the player's enemy colour.
  EnemyLinks::Get().enemyColor = [] {
    // Read at each call, so an enemy made after a colour change gets the new colour. Without a
    // colour screen the default colour is used.
    const UIColorWheelPanel* wheel = UIColorWheelPanel::Instance.Get();
    return wheel ? wheel->enemyColorSO.color : EnemyLinks::DefaultEnemyColor();
  };
}

}  // namespace hc
