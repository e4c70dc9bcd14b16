/*
 * Builds the run scene's interface as a tree of objects under one canvas and stores references to
 * its pieces in UIManager and UpgradeController, which work with them at run time.
 * BuildMainInterface makes the panels one after another, and later siblings are drawn over earlier
 * ones, so the order of those calls is also the layering. Small helpers make the repeated pieces
 * (coin amounts, upgrade cards, weapon progress items) and wire the presses. A press wired here
 * holds no controller; it looks up the single instance when it fires. GameManager gets its
 * references last, once the panels that supply them exist.
 */
#include "ui/MainInterface.h"

#include <array>

#include "army/TouchPanel.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/SFXMenager.h"
#include "core/WeaponLooks.h"
#include "finish/ControllerDynamicClaim.h"
#include "finish/SuccessPanelAnimations.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "ui/AirSupportPanels.h"
#include "ui/ChoicePanelController.h"
#include "ui/ConfettiBurst.h"
#include "ui/DynamicBarNeedle.h"
#include "ui/HintController.h"
#include "ui/UIBuild.h"
#include "ui/UIManager.h"
#include "ui/UpgradeController.h"

namespace hc {
namespace {

using namespace ui;

constexpr int kCanvasSortOrder = 10;
// Anchors are fractions of the parent with y counted upwards. Offsets from a top anchor are
// therefore negative to move inwards, and those from a bottom anchor positive.
constexpr Vec2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f};

struct UpgradeLook {
  const char* title;
  const char* icon;
  Color color;
};
// Indexed by the upgrade's number, the same one that goes into UpgradeSlot::index and
// UpgradeButton, so rows cannot be reordered on their own. A surplus row fails to compile, but a
// missing one does not: its title and icon would be null pointers.
const std::array<UpgradeLook, UpgradeController::kUpgradeCount> kUpgradeLooks = {{
    {"SOLDIERS", "Soldier", kBlue},
    {"INCOME", "Income", kGreen},
    {"BOSS", "Boss", kPurple},
    {"FIRE RATE", "FireRate", kOrange},
    {"DAMAGE", "Damage", kRed},
    {"AIR SUPPORT", "Plane", kTeal},
}};

// A press plays the interface's click, then the action.
void Connect(UIButton* b, std::function<void()> action) {
  // A null button is passed over silently. The action moves into the subscriber and outlives this
  // call, so it must not capture references to a builder's locals.
  if (b)
    b->onClick.Subscribe([action = std::move(action)] {
      // The sound comes before the action, so a press still clicks when the action finds no
      // controller and does nothing.
      SFXMenager::Play(SoundCue::Click);
      action();
    });
}

// A button that calls the interface's operation.
template <typename... Args>
void OnTap(UIButton* b, void (UIManager::*action)(Args...), Args... args) {
  // The operation and its arguments are captured by value because the lambda runs after this call
  // has returned. Args is deduced from the signature and from the arguments together, so the two
  // must agree exactly: a bool parameter takes true, not 1.
  Connect(b, [=] {
    if (UIManager* ui = UIManager::Instance.Get()) (ui->*action)(args...);
  });
}

// A money amount: a coin and the number beside it, centred as a pair.
UIText* CoinAmount(Scene& scene, GameObject& parent, const std::string& name, Vec2 offset, float fontSize,
                   const std::string& text = "0", const Color& color = kWhite) {
  // The pair is centred for a three-digit amount; longer ones grow to the right.
  GameObject* row = Placed(scene, name, parent, kCentre, offset, {fontSize * 2.f, fontSize * 1.3f});
  // Both parts scale with fontSize. At 20 the row is 40 wide, the coin is 23 wide and centred 21
  // left of the row's middle, and the text box is 80 wide and starts 13 left of that middle.
  Icon(scene, "Coin", *row, kCentre, {-fontSize * 1.05f, 0.f}, fontSize * 1.15f, "GoldCoin", kGold);
  UIText* t = TextAt(scene, "Amount", *row, {0.f, 0.5f}, {fontSize * 2.35f, 0.f}, {fontSize * 4.f, fontSize * 1.3f},
                     text, fontSize, color);
  // Left alignment keeps the first digit beside the coin whatever the length of the amount; the
  // text box reaches well past the row to give long amounts room.
  t->align = TextAlign::Left;
  return t;
}

// One face of an upgrade: the card, its icon, title and level, and the price strip (price in money,
// free for an advertisement, or "MAX"), with the grey cover of an unusable button on top.
UpgradeSlot BuildUpgradeCard(Scene& scene, GameObject& parent, const std::string& name, int index, Vec2 anchor,
                             Vec2 offset) {
  // The index is not checked: it must lie in 0 to kUpgradeCount - 1, and a negative one would turn
  // into a huge size_t.
  const UpgradeLook& look = kUpgradeLooks[static_cast<size_t>(index)];
  GameObject* card = Placed(scene, name, parent, anchor, offset, {150.f, 196.f});
  auto* bg = card->AddComponent<UIImage>(look.color);
  bg->cornerRadius = 24.f;
  auto* button = card->AddComponent<UIButton>();
  button->cornerRadius = 24.f;

  GameObject* shine = Placed(scene, "Shine", *card, kTop, {0.f, -52.f}, {138.f, 92.f});
  Panel(*shine, Color(1.f, 1.f, 1.f, 0.16f), 20.f);
  TextAt(scene, "Title", *card, kTop, {0.f, -18.f}, {146.f, 26.f}, look.title, kSmall);
  Icon(scene, "Icon", *card, kTop, {0.f, -66.f}, 62.f, look.icon, kWhite);
  UpgradeSlot slot;
  slot.index = index;
  slot.button = button;
  slot.background = bg;
  // The card's own colour travels with the background image, so the slot still knows it after the
  // image has been given another colour.
  slot.normalColor = look.color;
  slot.lvlText = TextAt(scene, "Level", *card, kCentre, {0.f, -22.f}, {146.f, 28.f}, "LV 1", kBody);

  GameObject* strip = Placed(scene, "Price", *card, kBottom, {0.f, 29.f}, {138.f, 46.f});
  Panel(*strip, Color(0.f, 0.f, 0.f, 0.32f), 18.f);
  // The price, video and max faces each fill the same strip and would overlap, so one at a time
  // should be active. The price face is the one that starts on.
  GameObject* priceFace = Filled(scene, "PriceFace", *strip);
  slot.moneyText = CoinAmount(scene, *priceFace, "Cost", {-6.f, 0.f}, kBody);
  GameObject* videoFace = Filled(scene, "VideoFace", *strip);
  Icon(scene, "Video", *videoFace, {0.f, 0.5f}, {30.f, 0.f}, 34.f, "Video", kWhite);
  slot.videoText = TextAt(scene, "Free", *videoFace, kCentre, {16.f, 0.f}, {90.f, 40.f}, "FREE", kBody, kGold);
  videoFace->SetActive(false);
  GameObject* maxFace = Filled(scene, "MaxFace", *strip);
  TextAt(scene, "Max", *maxFace, kCentre, {0.f, 0.f}, {130.f, 40.f}, "MAX", kBody, kGold);
  maxFace->SetActive(false);
  slot.priceFace = priceFace;
  slot.videoFace = videoFace;
  slot.maxFace = maxFace;

  // Added after the other children so that it covers the whole card, price strip included. It
  // starts off, which is the look of a usable card.
  GameObject* gray = Filled(scene, "Gray", *card);
  Panel(*gray, Color(0.08f, 0.09f, 0.14f, 0.45f), 24.f);
  gray->SetActive(false);
  slot.grayFilter = gray;

  // The index is captured by value, so two cards made for the same upgrade, one in the row and one
  // in the pop-up, lead to the same UpgradeButton call.
  Connect(button, [index] {
    if (UpgradeController* up = UpgradeController::Instance.Get()) up->UpgradeButton(index);
  });
  return slot;
}

// A round icon button (settings, shop, close).
UIButton* RoundButton(Scene& scene, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, float size,
                      const std::string& icon, const Color& color) {
  UIButton* b = Button(scene, name, parent, anchor, offset, {size, size}, "", color);
  // The button gets an empty label and the icon takes its place at 62 % of the size, so a 96 unit
  // button carries an icon of about 60.
  Icon(scene, "Icon", b->gameObject(), kCentre, {0.f, 0.f}, size * 0.62f, icon, kWhite);
  return b;
}

// The weapon progress item: the weapon's picture in a frame that fills from the bottom.
ProgressionItem BuildProgressItem(Scene& scene, GameObject& parent, int weapon, Vec2 offset = {0.f, 50.f}) {
  // The item holds pointers to objects that belong to the scene, so returning it by value copies
  // no widgets. Its root ends up inactive, because the callers stack ten of these on one spot.
  ProgressionItem item;
  GameObject* root = Placed(scene, "Progress" + std::to_string(weapon), parent, kCentre, offset, {440.f, 96.f});
  item.root = root;
  GameObject* frame = Placed(scene, "Frame", *root, {0.f, 0.5f}, {52.f, 0.f}, {92.f, 92.f});
  Panel(*frame, Color(0.f, 0.f, 0.f, 0.35f), 20.f, kInkRim, 2.f);
  GameObject* fillGo = Filled(scene, "Fill", *frame, 4.f);
  auto* glow = fillGo->AddComponent<UIImage>(Color(1.f, 0.8f, 0.25f, 0.22f));
  glow->cornerRadius = 16.f;
  // The weapon's own picture and name; the progress bar puts in the one it is earning.
  item.picture = Icon(scene, "Weapon", *frame, kCentre, {0.f, 0.f}, 70.f, WeaponLooks::IconName(weapon), kWhite);
  item.descText = TextAt(scene, "Desc", *root, {0.f, 0.5f}, {260.f, 18.f}, {320.f, 34.f},
                         std::string("NEW ") + WeaponLooks::NameOf(weapon), kBody, kWhite);
  item.descText->align = TextAlign::Left;
  GameObject* bar = Placed(scene, "Bar", *root, {0.f, 0.5f}, {260.f, -22.f}, {320.f, 22.f});
  Panel(*bar, Color(0.f, 0.f, 0.f, 0.4f), 11.f);
  item.percentText = TextAt(scene, "Percent", *root, {1.f, 0.5f}, {-20.f, 18.f}, {120.f, 34.f}, "%0", kBody, kGold);
  item.percentText->align = TextAlign::Right;
  GameObject* barFill = Filled(scene, "BarFill", *bar, 3.f);
  auto* fill = barFill->AddComponent<UIImage>(kGold);
  fill->cornerRadius = 8.f;
  // Starts empty, in step with the "%0" text above; from then on the fill and the percentage have
  // to be updated together.
  fill->SetFillAmount(0.f);
  item.fill = fill;
  root->SetActive(false);
  return item;
}

// The multiplier bar: seven coloured stretches (x1.5 x2 x2.5 x3 x2.5 x2 x1.5) laid out by the
// needle's angle (upright in the middle, the swing's ends at the bar's ends), the needle over it.
GameObject* BuildMultiplierBar(Scene& scene, GameObject& parent, Vec2 offset, GameObject** needleOut) {
  // Half of the needle's travel in canvas units. The panel is 2 * 250 + 12 = 512 wide, which
  // leaves a rim of 6 beyond each end of the travel.
  constexpr float kHalf = 250.f;
  GameObject* bar = Placed(scene, "MultiplierBar", parent, kCentre, offset, {2 * kHalf + 12.f, 62.f});
  Panel(*bar, Color(0.f, 0.f, 0.f, 0.45f), 18.f, kInkRim, 2.f);
  struct Band {
    float to;  // degrees from upright where the band ends
    float multiplier;
    Color color;
  };
  // Listed from the middle outwards with rising end angles, since each band starts where the one
  // before it ended. The multiplier in a row is used here for the label, so these limits have to
  // match the angles by which the reward is worked out.
  const Band bands[] = {{7.f, 3.f, kRed}, {19.5f, 2.5f, kOrange}, {32.f, 2.f, kGreen}, {45.f, 1.5f, kBlue}};
  float from = 0.f;
  for (const Band& b : bands) {
    for (int side : {-1, 1}) {
      // Degrees become canvas units by dividing by the swing and multiplying by kHalf. With a
      // swing of 45, the x2.5 band from 7 to 19.5 degrees is 12.5 / 45 * 250 = 69 wide and is
      // centred 13.25 / 45 * 250 = 74 from the middle, once on each side.
      const float w = (b.to - from) / DynamicBarNeedle::kSwing * kHalf;
      const float centre = (from + b.to) * 0.5f / DynamicBarNeedle::kSwing * kHalf * side;
      // Two units narrower than its share, which leaves a thin gap between neighbours. The x3 band
      // also comes as two halves that meet at upright, each with its own label.
      GameObject* seg = Placed(scene, "Band", *bar, kCentre, {centre, 0.f}, {w - 2.f, 50.f});
      Panel(*seg, b.color, 8.f);
      TextAt(scene, "Label", *seg, kCentre, {0.f, 0.f}, {w, 40.f}, UIManager::MultiplierLabel(b.multiplier), kSmall);
    }
    // Moved on after both sides are placed; doing it inside the inner loop would give the
    // right-hand piece no width.
    from = b.to;
  }
  GameObject* needle = Placed(scene, "Needle", *bar, kCentre, {0.f, 36.f}, {44.f, 48.f});
  auto* img = needle->AddComponent<UIImage>(Colors::kClear);
  img->icon = "Needle";
  img->iconColor = kWhite;
  auto* swing = needle->AddComponent<DynamicBarNeedle>();
  // The needle moves its own rectangle and gets the same kHalf the bands were laid out with. If
  // the two differed, the needle would point at the wrong band.
  swing->marker = &Rect(*needle);
  swing->barHalfWidth = kHalf;
  *needleOut = needle;
  return bar;
}

// The money and tag counters have the same anchor, offset and size, so they must not be shown
// together; the tags start hidden. Each plate sits 20 units from the right edge: the offset of 130
// less half of the 220 width.
void BuildTopBar(Scene& scene, GameObject& canvas, UIManager& m) {
  // Money, always in the top right corner.
  GameObject* money = Placed(scene, "MoneyCounter", canvas, kTopRight, {-130.f, -48.f}, {220.f, 64.f});
  Panel(*money, kPlate, 32.f, Color(1.f, 1.f, 1.f, 0.18f), 2.f);
  Icon(scene, "Coin", *money, {0.f, 0.5f}, {34.f, 0.f}, 50.f, "GoldCoin", kGold);
  UIText* amount = TextAt(scene, "Amount", *money, kCentre, {24.f, 0.f}, {150.f, 54.f}, "0", kHeading);
  // Right alignment makes longer amounts grow towards the coin. The text box starts 51 left of the
  // plate's middle, exactly where the 50 unit coin ends.
  amount->align = TextAlign::Right;
  m.gameScoreText = amount;
  m.moneyCurrencyUI = money;
  // The idle base's tag balance takes the money's place while its level end is on.
  GameObject* tags = Placed(scene, "TagCounter", canvas, kTopRight, {-130.f, -48.f}, {220.f, 64.f});
  Panel(*tags, kPlate, 32.f, Color(1.f, 1.f, 1.f, 0.18f), 2.f);
  Icon(scene, "Medal", *tags, {0.f, 0.5f}, {34.f, 0.f}, 50.f, "Medal", kGold);
  m.tagCurrencyText = TextAt(scene, "Amount", *tags, kCentre, {24.f, 0.f}, {150.f, 54.f}, "0", kHeading);
  m.tagCurrencyUI = tags;
  tags->SetActive(false);

  // The level banner (the session hides it two seconds into the run).
  GameObject* banner = Placed(scene, "LevelBanner", canvas, kTop, {0.f, -48.f}, {280.f, 64.f});
  Panel(*banner, kPlate, 32.f, Color(1.f, 1.f, 1.f, 0.18f), 2.f);
  m.levelText = Text(*Filled(scene, "Text", *banner), "LEVEL 1", kHeading);
  m.levelBanner = banner;
}

// The start screen is left active, unlike the in-game and level-end panels. It also fills the
// first six entries of UpgradeController::slots, so the controller has to exist before this runs.
void BuildMainPanel(Scene& scene, GameObject& canvas, UIManager& m, UpgradeController& up) {
  GameObject* main = Filled(scene, "PanelMain", canvas);
  m.panelMain = main;
  UIButton* settings = RoundButton(scene, *main, "SettingsButton", kTopLeft, {58.f, -48.f}, 70.f, "Settings",
                                   Color::FromBytes(70, 82, 118));
  OnTap(settings, &UIManager::SettingsHandler, true);
  UIButton* shop =
      RoundButton(scene, *main, "ShopButton", {1.f, 0.5f}, {-70.f, 60.f}, 96.f, "Shop", Color::FromBytes(250, 160, 40));
  TextAt(scene, "Label", shop->gameObject(), kBottom, {0.f, -12.f}, {120.f, 30.f}, "SHOP", kSmall);
  OnTap(shop, &UIManager::PanelShopOpen, false);
  m.shopButton = &shop->gameObject();

  GameObject* hint = Placed(scene, "TapToStart", *main, kCentre, {0.f, 170.f}, {560.f, 90.f});
  TextAt(scene, "Text", *hint, kCentre, {0.f, 0.f}, {540.f, 70.f}, "TAP TO START", kTitle);
  m.tapHint = hint;

  // The upgrade row: five places (income and air support share the second).
  GameObject* row = Placed(scene, "UpgradeContainer", *main, kBottom, {0.f, 124.f}, {820.f, 212.f});
  m.upgradeContainer = row;
  // The two tables are read in step: card order[k] goes to xs[k]. Places are 166 apart for cards
  // 150 wide, leaving gaps of 16, and -166 appears twice because upgrades 1 and 5 share that
  // place.
  const int order[] = {0, 1, 5, 2, 3, 4};
  const float xs[] = {-332.f, -166.f, -166.f, 0.f, 166.f, 332.f};
  for (int k = 0; k < 6; ++k) {
    const int i = order[k];
    UpgradeSlot slot = BuildUpgradeCard(scene, *row, "UpgradeButton" + std::to_string(i), i, kCentre, {xs[k], 0.f});
    if (i == 1) up.incomeButton = slot.button ? &slot.button->gameObject() : nullptr;
    // Air support starts hidden so that the income card shows in the shared place. The controller
    // gets both objects, which lets it swap one for the other.
    if (i == 5) {
      up.airSupportButton = &slot.button->gameObject();
      slot.button->gameObject().SetActive(false);
    }
    // Slots are stored in layout order, not by upgrade number: position 2 holds upgrade 5. Code
    // that goes through them has to use slot.index.
    up.slots.push_back(slot);
  }
}

// The head count is left-aligned so that its first digit stays beside the soldier icon as the
// number grows. The panel starts hidden, since the start screen is the one that shows first.
void BuildGamePanel(Scene& scene, GameObject& canvas, UIManager& m) {
  GameObject* game = Filled(scene, "PanelGame", canvas);
  m.panelGame = game;
  GameObject* count = Placed(scene, "HeadCount", *game, kTopLeft, {110.f, -48.f}, {180.f, 64.f});
  Panel(*count, kPlate, 32.f, Color(1.f, 1.f, 1.f, 0.18f), 2.f);
  Icon(scene, "Icon", *count, {0.f, 0.5f}, {34.f, 0.f}, 48.f, "Soldier", kWhite);
  UIText* t = TextAt(scene, "Text", *count, kCentre, {22.f, 0.f}, {110.f, 54.f}, "0", kHeading);
  t->align = TextAlign::Left;
  m.headCount = count;
  m.headCountText = t;
  game->SetActive(false);
}

// Makes the win card, the idle base's win card, the fail card, the claim panel and the confetti,
// each switched off at the end of its block. The claim panel comes after the cards because it is
// drawn over them.
void BuildLevelEnd(Scene& scene, GameObject& canvas, UIManager& m) {
  // Won.
  GameObject* card = nullptr;
  GameObject* success = Modal(scene, "PanelSuccess", canvas, {700.f, 620.f}, &card, {0.f, -8.f});
  GameObject* stars = Placed(scene, "Stars", *card, kTop, {0.f, -40.f}, {300.f, 100.f});
  Icon(scene, "Star", *stars, kCentre, {-92.f, -14.f}, 76.f, "Star", kGold);
  Icon(scene, "Star", *stars, kCentre, {0.f, 4.f}, 100.f, "Star", kGold);
  Icon(scene, "Star", *stars, kCentre, {92.f, -14.f}, 76.f, "Star", kGold);
  m.successTitle = TextAt(scene, "Title", *card, kTop, {0.f, -122.f}, {660.f, 64.f}, "LEVEL 1 COMPLETE", kTitle, kGold);
  m.successDetail = TextAt(scene, "Detail", *card, kTop, {0.f, -172.f}, {660.f, 36.f}, "", kBody, kMuted, false);
  // Position w in the list belongs to weapon w + 3, so the ten items cover weapons 3 to 12.
  // Anything that looks up an item by weapon has to subtract 3 again.
  for (int w = 0; w < 10; ++w) m.progressionItems.push_back(BuildProgressItem(scene, *card, w + 3));
  auto* pop = success->AddComponent<SuccessPanelAnimations>();
  // Set after the title and the detail exist, because their addresses are taken here; any earlier
  // and the manager's references would still be empty.
  pop->transformsToAnimate = {stars, &m.successTitle->gameObject(), &m.successDetail->gameObject()};
  m.panelSuccess = success;
  success->SetActive(false);

  // Won, with the idle base's level end: medals and tags earned.
  GameObject* idleCard = nullptr;
  GameObject* successIdle = Modal(scene, "PanelSuccessIdle", canvas, {700.f, 640.f}, &idleCard, {0.f, 6.f});
  TextAt(scene, "Title", *idleCard, kTop, {0.f, -70.f}, {660.f, 64.f}, "LEVEL COMPLETE", kTitle, kGold);
  GameObject* scores = Placed(scene, "IdleScore", *idleCard, kCentre, {0.f, 80.f}, {520.f, 90.f});
  Icon(scene, "Medal", *scores, {0.f, 0.5f}, {50.f, 0.f}, 64.f, "Medal", kGold);
  m.medalScorePanelText = TextAt(scene, "Medals", *scores, {0.f, 0.5f}, {150.f, 0.f}, {120.f, 60.f}, "0", kHeading);
  Icon(scene, "Tag", *scores, {0.5f, 0.5f}, {60.f, 0.f}, 64.f, "GoldCoin", kGreen);
  m.tagScorePanelText = TextAt(scene, "Tags", *scores, {0.5f, 0.5f}, {160.f, 0.f}, {120.f, 60.f}, "0", kHeading);
  m.idleScoreBackground = scores;
  scores->SetActive(false);
  // The weapon progress, between the title and the scores.
  for (int w = 0; w < 10; ++w)
    m.progressionItemsIdle.push_back(BuildProgressItem(scene, *idleCard, w + 3, {0.f, 172.f}));
  m.panelSuccessIdle = successIdle;
  successIdle->SetActive(false);

  // Lost.
  GameObject* failCard = nullptr;
  GameObject* fail = Modal(scene, "PanelFail", canvas, {700.f, 620.f}, &failCard, {0.f, -8.f});
  // Icon returns the image it made, so the plate behind the skull can be turned into a circle on
  // the spot.
  Icon(scene, "Icon", *failCard, kTop, {0.f, -68.f}, 96.f, "Skull", kWhite, kRed)->shape = ImageShape::Circle;
  m.failTitle = TextAt(scene, "Title", *failCard, kTop, {0.f, -154.f}, {660.f, 64.f}, "LEVEL 1 FAILED", kTitle, kRed);
  TextAt(scene, "Detail", *failCard, kTop, {0.f, -204.f}, {660.f, 36.f}, "Upgrade your army and try again", kBody,
         kMuted, false);
  // A tip for the next try.
  GameObject* tip = Placed(scene, "Hint", *failCard, kCentre, {0.f, 42.f}, {600.f, 64.f});
  Panel(*tip, Color(1.f, 1.f, 1.f, 0.06f), 22.f);
  Icon(scene, "Icon", *tip, {0.f, 0.5f}, {40.f, 0.f}, 40.f, "Star", kGold);
  UIText* tipText = TextAt(scene, "Text", *tip, kCentre, {22.f, 0.f}, {520.f, 40.f}, "", kSmall, kWhite, false);
  auto* hints = tip->AddComponent<HintController>();
  // The controller sits on the tip itself and is given both the text to fill and the object that
  // frames it.
  hints->hintText = tipText;
  hints->hintParent = tip;
  GameObject* idleFail = Placed(scene, "IdleScoreFail", *failCard, kCentre, {0.f, 60.f}, {520.f, 90.f});
  m.idleScoreFailBackground = idleFail;
  idleFail->SetActive(false);
  m.panelFail = fail;
  fail->SetActive(false);

  // The claim: the multiplier bar, the advertisement claim and the plain one. Drawn over both cards.
  GameObject* claim = Filled(scene, "PanelDynamicClaim", canvas);
  GameObject* needle = nullptr;
  BuildMultiplierBar(scene, *claim, {0.f, -72.f}, &needle);
  m.dynamicBarIndicators = needle;
  UIButton* claimButton =
      Button(scene, "buttonDynamicClaim", *claim, kCentre, {0.f, -162.f}, {380.f, 88.f}, "", kGreen);
  claimButton->cornerRadius = 30.f;
  Icon(scene, "Video", claimButton->gameObject(), {0.f, 0.5f}, {52.f, 0.f}, 54.f, "Video", kWhite);
  // The button's own label is left empty; the coin and amount stand in for it, shifted 30 to the
  // right to make room for the video icon.
  m.claimButtonText = CoinAmount(scene, claimButton->gameObject(), "Amount", {30.f, 0.f}, kTitle * 0.8f);
  GameObject* flag = Placed(scene, "Flag", claimButton->gameObject(), kTopRight, {-10.f, -4.f}, {86.f, 44.f});
  Panel(*flag, kRed, 22.f, kWhite, 2.f);
  m.claimButtonFlagText = Text(*Filled(scene, "Text", *flag), "x3", kBody);
  OnTap(claimButton, &UIManager::DynamicClaimButton);
  m.buttonDynamicClaim = claimButton;
  UIButton* get =
      Button(scene, "buttonLevelEarnGet", *claim, kCentre, {0.f, -250.f}, {300.f, 56.f}, "", Color(0, 0, 0, 0.35f));
  TextAt(scene, "Label", get->gameObject(), {0.f, 0.5f}, {88.f, 0.f}, {140.f, 40.f}, "COLLECT", kBody, kMuted);
  m.levelEarnButtonText = CoinAmount(scene, get->gameObject(), "Amount", {70.f, 0.f}, kBody);
  OnTap(get, &UIManager::GetLevelEndEarn);
  m.buttonLevelEarnGet = get;
  // The plain claim starts hidden inside the panel, so activating the panel alone shows just the
  // advertisement claim.
  get->gameObject().SetActive(false);
  // The claim buttons show money, or the idle base's tags.
  auto* icons = claim->AddComponent<ControllerDynamicClaim>();
  (void)icons;
  m.panelDynamicClaim = claim;
  claim->SetActive(false);

  // Confetti over everything on a win (and a grey drizzle on a loss).
  GameObject* confetti = Filled(scene, "Confetti", canvas);
  confetti->AddComponent<ConfettiBurst>();
  confetti->SetActive(false);
  m.confettiObject = confetti;
}

// Puts second cards for upgrades 3 and 4 into a pop-up. Their slots join the list after the row's
// six, so each of these upgrades has two slots, and a refresh has to reach both or the cards would
// disagree.
void BuildGunUpgrade(Scene& scene, GameObject& canvas, UIManager& m, UpgradeController& up) {
  GameObject* card = nullptr;
  GameObject* panel = Modal(scene, "PanelGunUpgrade", canvas, {560.f, 470.f}, &card);
  TextAt(scene, "Title", *card, kTop, {0.f, -52.f}, {520.f, 56.f}, "POWER UP", kTitle, kGold);
  TextAt(scene, "Detail", *card, kTop, {0.f, -102.f}, {520.f, 32.f}, "Stronger guns for the next level", kBody, kMuted,
         false);
  up.slots.push_back(BuildUpgradeCard(scene, *card, "GunUpgradeButton3", 3, kCentre, {-90.f, -14.f}));
  up.slots.push_back(BuildUpgradeCard(scene, *card, "GunUpgradeButton4", 4, kCentre, {90.f, -14.f}));
  UIButton* close =
      Button(scene, "buttonCloseGunUpgrade", *card, kBottom, {0.f, 54.f}, {260.f, 66.f}, "CONTINUE", kBlue, kBody);
  OnTap(close, &UIManager::CloseGunUpgrade);
  m.panelGunUpgrade = panel;
  panel->SetActive(false);
}

// One panel covers both stages of the offer: the choice between taking and declining, then a
// single OK. The picture and description are placeholders to be set for the weapon on offer.
void BuildSpecialOffer(Scene& scene, GameObject& canvas, UIManager& m) {
  GameObject* card = nullptr;
  GameObject* panel = Modal(scene, "PanelSpecialOffer", canvas, {560.f, 480.f}, &card);
  TextAt(scene, "Title", *card, kTop, {0.f, -54.f}, {520.f, 56.f}, "NEW WEAPON!", kTitle, kGold);
  UIImage* pic = Icon(scene, "Picture", *card, kCentre, {0.f, 60.f}, 150.f, "Gun", kGold, Color(0.f, 0.f, 0.f, 0.35f));
  pic->cornerRadius = 30.f;
  m.specialOfferImage = pic;
  m.specialOfferDescText = TextAt(scene, "Desc", *card, kCentre, {0.f, -40.f}, {520.f, 36.f}, "", kBody, kWhite);
  UIButton* take = Button(scene, "buttonSpecialOffer", *card, kBottom, {0.f, 120.f}, {320.f, 76.f}, "", kGreen);
  take->cornerRadius = 28.f;
  Icon(scene, "Video", take->gameObject(), {0.f, 0.5f}, {48.f, 0.f}, 46.f, "Video", kWhite);
  TextAt(scene, "Label", take->gameObject(), kCentre, {24.f, 0.f}, {220.f, 50.f}, "EQUIP NOW", kHeading);
  OnTap(take, &UIManager::GetSpecialOfferCarFromLevelEnd);
  UIButton* no = Button(scene, "buttonSpecialNoThanks", *card, kBottom, {0.f, 44.f}, {240.f, 50.f}, "NO THANKS",
                        Color(0, 0, 0, 0.3f), kBody);
  no->labelColor = kMuted;
  OnTap(no, &UIManager::GetSpecialOfferNoThanks);
  // OK lies across both other buttons: it spans 46 to 122 above the card's bottom edge, while
  // EQUIP NOW spans 82 to 158 and NO THANKS 19 to 69. It therefore starts hidden and has to change
  // places with them.
  UIButton* ok = Button(scene, "buttonSpecialOk", *card, kBottom, {0.f, 84.f}, {240.f, 76.f}, "OK", kBlue);
  OnTap(ok, &UIManager::GetSpecialOfferOkButton);
  ok->gameObject().SetActive(false);
  m.buttonSpecialOffer = take;
  m.buttonSpecialNoThanks = no;
  m.buttonSpecialOk = ok;
  m.panelSpecialOffer = panel;
  panel->SetActive(false);
}

// Both switches come from one table, so sound and vibration get the same layout and wiring; the
// table's rows differ in names, height, setter and target fields.
void BuildSettings(Scene& scene, GameObject& canvas, UIManager& m) {
  GameObject* card = nullptr;
  GameObject* panel = Modal(scene, "PanelSettings", canvas, {520.f, 400.f}, &card);
  TextAt(scene, "Title", *card, kTop, {0.f, -52.f}, {480.f, 56.f}, "SETTINGS", kTitle);
  UIButton* close = RoundButton(scene, *card, "buttonSettingsClose", kTopRight, {-40.f, -40.f}, 60.f, "Close", kRed);
  OnTap(close, &UIManager::SettingsHandler, false);
  // The last three fields are pointers to members: the setter to call, and the UIManager fields
  // that receive the ON and OFF objects. A further switch needs a setter taking one bool and two
  // such fields.
  struct Row {
    const char* label;
    const char* icon;
    const char* on;
    const char* off;
    float y;
    void (UIManager::*set)(bool);
    Ref<GameObject> UIManager::*onRef;
    Ref<GameObject> UIManager::*offRef;
  };
  const Row rows[] = {{"SOUND", "Sound", "buttonSoundOn", "buttonSoundOff", 30.f, &UIManager::SoundValue,
                       &UIManager::buttonSoundOn, &UIManager::buttonSoundOff},
                      {"VIBRATION", "Vibration", "buttonVibrationOn", "buttonVibrationOff", -80.f,
                       &UIManager::VibrationValue, &UIManager::buttonVibrationOn, &UIManager::buttonVibrationOff}};
  for (const Row& r : rows) {
    GameObject* line = Placed(scene, r.label, *card, kCentre, {0.f, r.y}, {440.f, 84.f});
    Panel(*line, Color(0.f, 0.f, 0.f, 0.25f), 22.f);
    Icon(scene, "Icon", *line, {0.f, 0.5f}, {46.f, 0.f}, 50.f, r.icon, kWhite);
    UIText* label = TextAt(scene, "Label", *line, {0.f, 0.5f}, {170.f, 0.f}, {180.f, 50.f}, r.label, kHeading);
    label->align = TextAlign::Left;
    UIButton* on = Button(scene, r.on, *line, {1.f, 0.5f}, {-80.f, 0.f}, {130.f, 60.f}, "ON", kGreen, kBody);
    UIButton* off = Button(scene, r.off, *line, {1.f, 0.5f}, {-80.f, 0.f}, {130.f, 60.f}, "OFF",
                           Color::FromBytes(110, 116, 134), kBody);
    // Each button names the present state and a tap leaves it, so ON sends false and OFF sends
    // true. The two share one place, and one of them at a time should be visible.
    OnTap(on, r.set, false);
    OnTap(off, r.set, true);
    m.*(r.onRef) = &on->gameObject();
    m.*(r.offRef) = &off->gameObject();
  }
  // The rendering quality the machine got (or --quality asked for), filled in when the panel opens.
  m.qualityText = TextAt(scene, "QualityText", *card, {0.5f, 0.f}, {0.f, 34.f}, {440.f, 30.f}, "", kBody);
  m.panelSettings = panel;
  panel->SetActive(false);
}

// No presses are wired here: both buttons are handed to ChoicePanelController on the panel.
// Connecting them here as well would give each tap a second subscriber.
void BuildFailChoice(Scene& scene, GameObject& canvas, UIManager& m) {
  GameObject* card = nullptr;
  GameObject* panel = Modal(scene, "FailChoicePanel", canvas, {560.f, 360.f}, &card);
  TextAt(scene, "Title", *card, kTop, {0.f, -56.f}, {520.f, 56.f}, "WHAT NEXT?", kTitle);
  UIButton* retry = Button(scene, "buttonRetry", *card, kCentre, {-120.f, -40.f}, {220.f, 80.f}, "RETRY", kGreen);
  UIButton* town = Button(scene, "buttonBackTown", *card, kCentre, {120.f, -40.f}, {220.f, 80.f}, "TO BASE", kBlue);
  auto* choice = panel->AddComponent<ChoicePanelController>();
  choice->retryButton = retry;
  choice->backTownButton = town;
  m.failChoicePanel = panel;
  panel->SetActive(false);
}

}  // namespace

// Call it once per scene, since the controllers are reached through single instances. The returned
// reference is to a component on the canvas object and is no longer valid once that object is
// gone.
UIManager& BuildMainInterface(Scene& scene) {
  GameObject* canvasGo = scene.CreateObject("MainInterface");
  auto* canvas = canvasGo->AddComponent<UICanvas>();
  canvas->sortOrder = kCanvasSortOrder;
  canvas->fitInside = true;

  // The touch surface under everything: tap to start, then the run's steering.
  GameObject* touch = Filled(scene, "TouchPanel", *canvasGo);
  auto* surface = touch->AddComponent<UIDragSurface>();
  touch->AddComponent<TouchPanel>();

  // The components first (the widgets' buttons reach them through their single instances).
  auto* manager = canvasGo->AddComponent<UIManager>();
  auto* upgrades = canvasGo->AddComponent<UpgradeController>();
  // Set before the panels are built, so the manager already knows its canvas and touch surface
  // while the builders fill in the rest.
  manager->uiCanvas = canvas;
  manager->touchPanel = surface;

  // The in-game and start panels come first, so pop-ups and settings lie over them. BuildMainPanel
  // also has to precede BuildGunUpgrade to keep the row's slots at the front of the list.
  BuildGamePanel(scene, *canvasGo, *manager);
  BuildMainPanel(scene, *canvasGo, *manager, *upgrades);
  BuildLevelEnd(scene, *canvasGo, *manager);
  BuildTopBar(scene, *canvasGo, *manager);  // over the level-end panels: the reward counts up in view
  BuildSpecialOffer(scene, *canvasGo, *manager);
  BuildGunUpgrade(scene, *canvasGo, *manager, *upgrades);
  BuildFailChoice(scene, *canvasGo, *manager);
  BuildSettings(scene, *canvasGo, *manager);
  // Needs panelMain, which BuildMainPanel sets; moved above that call, it would dereference an
  // empty reference.
  BuildAirSupportPanels(scene, *canvasGo, *manager->panelMain);

  // The session flow hides the upgrade row on the first level and reads the level banner.
  if (GameManager* gm = scene.FindObjectOfType<GameManager>(true)) {
    // Copied after the builders have run, because these fields are empty until then. GameManager
    // must already be in the scene: if it is not found, this step is skipped and its references
    // are not filled in later.
    gm->upgradeContainer = manager->upgradeContainer;
    gm->buttonShop = manager->shopButton;
    gm->levelTextParent = manager->levelBanner;
  }
  return *manager;
}

void RegisterMainInterface() {
  // The lambda drops the UIManager reference that the builder returns; other code reaches the
  // manager through its single instance.
  AddGameScenePart("MainInterface", [](Scene& scene) { BuildMainInterface(scene); });
}

}  // namespace hc
