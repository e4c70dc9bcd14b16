/*
 * Builds the idle base out of primitive pieces in code and registers the builders with the engine.
 * RegisterIdle hands over the area and medal templates, a part for the game scene and a scene of
 * its own for the base. BuildIdleArea calls the smaller builders in turn and links their
 * components by reference, so a part has to exist before the one that points at it. The controller
 * object, with the settings and the fade, is made apart from the base and reused while it lives.
 * Entry from a won run goes through EntryHook, while the idle scene creates and starts the base
 * directly.
 */
#include "idle/IdleTemplates.h"

#include <cmath>
#include <functional>
#include <string>

#include "army/ArmyLinks.h"
#include "core/GameManager.h"
#include "core/GameMeshes.h"
#include "core/GameScene.h"
#include "core/ManagerLocator.h"
#include "core/RemoteConfigManager.h"
#include "core/UIEventSystem.h"
#include "idle/BushAreaController.h"
#include "idle/BushController.h"
#include "idle/ControllerIdleTutorial.h"
#include "idle/ControllerMedalTransition.h"
#include "idle/IdleAreaController.h"
#include "idle/IdleBuildingSite.h"
#include "idle/IdleCameraController.h"
#include "idle/IdleEconomySite.h"
#include "idle/IdleMapController.h"
#include "idle/IdlePanel.h"
#include "idle/IdlePlayerController.h"
#include "idle/IdlePlayerTriggerController.h"
#include "idle/IdleRemotes.h"
#include "idle/IdleUIController.h"
#include "idle/JoystickMovement.h"
#include "idle/LevelEndIdleMoneySlot.h"
#include "idle/MedalPile.h"
#include "idle/PhaseOfferPanel.h"
#include "idle/PlayerAnimationController.h"
#include "idle/PlayerMapController.h"
#include "idle/SlotCurrency.h"
#include "platform/BoxCollider.h"
#include "platform/CapsuleCollider.h"
#include "platform/NavMeshSurface.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIJoystick.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIText.h"
#include "services/ControllerAds.h"

namespace hc {
namespace {

const Color kGold = Color::FromBytes(255, 200, 56);
const Color kPath = Color::FromBytes(214, 190, 140);
const Color kBush = Color::FromBytes(62, 142, 58);

// Creates a named child with a coloured mesh. The scale goes to the mesh and not to the transform,
// so children hung under a piece keep plain units: the inner marking is 8.6 wide inside a marking
// 10 wide, not 86.
GameObject* Piece(GameObject& parent, const std::string& name, const char* mesh, const Color& color, const Vec3& at,
                  const Vec3& scale) {
  GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  go->AddComponent<MeshRenderer>(mesh, Material::Get("Idle" + name, color))->SetMeshScale(scale);
  return go;
}

// The base's layout, in the root's space: the bridge comes in from -z, the ground runs 0 ... 200.
struct Place {
  Vec3 at;
  float zoneSide;  // +1: the zone lies towards +x (the path), -1 towards -x
};
// The ground box is 1 thick and centred at y -0.5 and at half its length, so its top is at y 0 and
// it runs from z 0 to 210.
constexpr float kGroundHalfX = 100.f, kGroundLength = 210.f;
// The orthographic camera looks down at 50 degrees from close by, so the run's distance haze stays
// off the base.
constexpr float kCameraHeight = 34.f, kCameraZ = -28.5f;
// The medal crossing: the bridge's far end, the trigger halfway over (the stickmen burst there
// before the medals land at 2.5 s), and the island's edge by the pile.
constexpr float kBridgeStartZ = -56.f, kMedalTriggerZ = -20.f, kBridgeEndZ = 8.f;
// Indexed by building type, so the order must match the enum and kBuildingColors. Even types stand
// left of the middle path and odd ones right, each with its zone turned towards the path: type 0
// at x -48 with side +1 gets its zone at x -28.
const Place kPlaces[kIdleBuildingTypeCount] = {
    {{-48.f, 0.f, 40.f}, 1.f},  {{48.f, 0.f, 40.f}, -1.f},  {{-48.f, 0.f, 92.f}, 1.f},  {{48.f, 0.f, 92.f}, -1.f},
    {{-48.f, 0.f, 144.f}, 1.f}, {{48.f, 0.f, 144.f}, -1.f}, {{-36.f, 0.f, 190.f}, 1.f}, {{36.f, 0.f, 190.f}, -1.f},
};
const Color kBuildingColors[kIdleBuildingTypeCount] = {
    Color::FromBytes(200, 72, 60),  Color::FromBytes(62, 130, 220),  Color::FromBytes(236, 184, 50),
    Color::FromBytes(70, 170, 110), Color::FromBytes(120, 130, 150), Color::FromBytes(150, 80, 200),
    Color::FromBytes(90, 90, 100),  Color::FromBytes(220, 220, 230)};

// Lays out the ground, the bridge and the scenery. Only the ground and the bridge deck get
// walkable surfaces and are handed to the map; the rest is plain mesh without colliders, so moving
// a tree or a fence changes nothing in the walkable area.
void BuildGround(GameObject& root, IdleMapController& map) {
  GameObject* ground = Piece(root, "Ground", MeshNames::kBox, Color::FromBytes(118, 186, 92),
                             Vec3(0.f, -0.5f, kGroundLength * 0.5f), Vec3(kGroundHalfX * 2.f, 1.f, kGroundLength));
  map.groundRenderers.push_back(Ref<MeshRenderer>(ground->GetComponent<MeshRenderer>()));
  auto* surface = ground->AddComponent<NavMeshSurface>();
  // The box is given in the ground object's own space, so a zero centre with the mesh's size makes
  // the surface match what is drawn. Change both sizes together.
  surface->AddBox(Vec3(0.f), Vec3(kGroundHalfX * 2.f, 1.f, kGroundLength));
  map.walkable.push_back(Ref<NavMeshSurface>(surface));
  // The bridge from the run's finish, with rails.
  GameObject* bridge = Piece(root, "Bridge", MeshNames::kBox, Color::FromBytes(150, 108, 70), Vec3(0.f, -0.4f, -30.f),
                             Vec3(18.f, 0.8f, 62.f));
  // The deck is 62 long around z -30, from -61 to 1, and so overlaps the ground's edge at z 0 by
  // one unit, leaving no gap between the two surfaces. Its top, -0.4 + 0.4, is level with the
  // ground at y 0.
  map.bridgeRenderer = bridge->GetComponent<MeshRenderer>();
  auto* deck = bridge->AddComponent<NavMeshSurface>();
  deck->AddBox(Vec3(0.f), Vec3(18.f, 0.8f, 62.f));
  map.walkable.push_back(Ref<NavMeshSurface>(deck));
  // The rails stand at x 9.5 on either side, just outside the deck's edge at 9. Seven posts per
  // side run from z -58 to -1 in steps of 9.5.
  for (int side = -1; side <= 1; side += 2) {
    Piece(root, "BridgeRail", MeshNames::kBox, Color::FromBytes(110, 76, 50), Vec3(side * 9.5f, 1.2f, -30.f),
          Vec3(0.8f, 1.6f, 62.f));
    for (int i = 0; i < 7; ++i)
      Piece(root, "BridgePost", MeshNames::kBox, Color::FromBytes(96, 66, 44),
            Vec3(side * 9.5f, 1.5f, -58.f + i * 9.5f), Vec3(1.4f, 3.f, 1.4f));
  }
  Piece(root, "Water", MeshNames::kPlane, Color::FromBytes(70, 150, 210), Vec3(0.f, -2.f, -40.f),
        Vec3(400.f, 1.f, 80.f));
  // Paths: one up the middle, three across.
  Piece(root, "PathMain", MeshNames::kBox, kPath, Vec3(0.f, 0.02f, 102.f), Vec3(16.f, 0.04f, 204.f));
  // The cross paths lie between the rows of buildings. Their tops are at y 0.05 against 0.04 for
  // the main path, so the crossings do not flicker between two surfaces at one height.
  for (float z : {66.f, 118.f, 168.f})
    Piece(root, "PathCross", MeshNames::kBox, kPath, Vec3(0.f, 0.03f, z), Vec3(150.f, 0.04f, 10.f));
  // Props: trees along the edges, rocks, a fence by the water.
  for (int i = 0; i < 22; ++i) {
    // Trees run from z 8 to 207.5, inside the ground's length. The offsets come from the index and
    // not from a random source, so the base looks the same each time: x varies between 88 and 92,
    // and the crown's green between 120 and 159.
    const float z = 8.f + i * 9.5f;
    for (int side = -1; side <= 1; side += 2) {
      const float x = side * (92.f - static_cast<float>((i * 7) % 5));
      GameObject* tree = root.scene().CreateObject("Tree", &root.transform());
      tree->transform().SetLocalPosition(Vec3(x, 0.f, z));
      Piece(*tree, "TreeTrunk", MeshNames::kCylinder, Color::FromBytes(120, 84, 52), Vec3(0.f, 3.f, 0.f),
            Vec3(1.6f, 3.f, 1.6f));
      Piece(*tree, "TreeCrown", MeshNames::kSphere, Color::FromBytes(50, 120 + (i * 13) % 40, 56), Vec3(0.f, 9.f, 0.f),
            Vec3(9.f, 8.f, 9.f));
    }
  }
  for (int i = 0; i < 10; ++i)
    Piece(root, "Rock", MeshNames::kSphere, Color::FromBytes(140, 140, 136),
          Vec3(-80.f + i * 17.f, 0.6f, 204.f - (i % 3) * 2.f), Vec3(4.f + i % 3, 2.2f, 3.5f));
  // Fence pieces within 12 of the middle are left out to keep the bridge open. That drops the ones
  // at x -7 and 4; with pieces 9 wide the gap runs from -13.5 to 10.5, wider than the deck's -9 to
  // 9.
  for (int i = 0; i < 18; ++i)
    if (std::abs(-95.f + i * 11.f) > 12.f)
      Piece(root, "Fence", MeshNames::kBox, Color::FromBytes(236, 228, 210), Vec3(-95.f + i * 11.f, 1.2f, 1.f),
            Vec3(9.f, 0.6f, 0.5f));
}

// The model is a child of the building site, so it can be hidden while the site with its
// foundation and zone stays active. The type indexes the colour table without a check and must be
// a valid building type.
GameObject* BuildBuildingModel(GameObject& parent, int type) {
  GameObject* model = parent.scene().CreateObject("Model", &parent.transform());
  const Color c = kBuildingColors[type];
  Piece(*model, "Walls", MeshNames::kBox, c, Vec3(0.f, 6.f, 0.f), Vec3(20.f, 12.f, 16.f));
  Piece(*model, "Roof", MeshNames::kCone, Color::FromBytes(120, 60, 50), Vec3(0.f, 16.f, 0.f), Vec3(26.f, 8.f, 22.f));
  // The door faces -z, the side the camera looks from, and sits at -8.1 so that it stands out from
  // the wall's face at -8.
  Piece(*model, "Door", MeshNames::kBox, Color::FromBytes(70, 50, 40), Vec3(0.f, 3.f, -8.1f), Vec3(5.f, 6.f, 0.3f));
  GameObject* sign = parent.scene().CreateObject("Sign", &model->transform());
  sign->transform().SetLocalPosition(Vec3(0.f, 22.f, 0.f));
  sign->AddComponent<WorldLabel>(IdleBuildingName(static_cast<IdleBuildingType>(type)), 20.f);
  return model;
}

// Builds one payment zone at a place given in the site's space and links the visible parts to its
// slot component, which gets them as references. The slot is returned so that the building can
// keep it.
LevelEndIdleMoneySlot* BuildZone(GameObject& parent, const Vec3& at) {
  Scene& scene = parent.scene();
  GameObject* zoneGo = scene.CreateObject("PaymentZone", &parent.transform());
  zoneGo->transform().SetLocalPosition(at);
  zoneGo->SetTag(IdlePlayerTriggerController::areaSlotString);
  // The trigger spans y 0 to 8, which takes in the avatar's capsule from 0 to 7. It is 11 wide
  // against 10 for the marking, so contact begins slightly before the avatar's centre line could
  // reach the painted edge.
  zoneGo->AddComponent<BoxCollider>(Vec3(0.f, 4.f, 0.f), Vec3(11.f, 8.f, 11.f), true);
  auto* zone = zoneGo->AddComponent<LevelEndIdleMoneySlot>();
  GameObject* marking = Piece(*zoneGo, "Marking", MeshNames::kBox, Color::FromBytes(250, 250, 250, 230),
                              Vec3(0.f, 0.08f, 0.f), Vec3(10.f, 0.06f, 10.f));
  Piece(*marking, "MarkingInner", MeshNames::kBox, Color::FromBytes(60, 150, 70), Vec3(0.f, 0.02f, 0.f),
        Vec3(8.6f, 0.07f, 8.6f));
  zone->slotSpriteBase = marking;
  GameObject* bar = scene.CreateObject("FillBar", &zoneGo->transform());
  bar->transform().SetLocalPosition(Vec3(0.f, 0.2f, -3.2f));
  // Here the scale is on the transform on purpose: the pieces of the bar are laid out in a unit
  // square and stretched to 8 by 1.2, so a fill width of 1 means the full bar.
  bar->transform().SetLocalScale(Vec3(8.f, 1.f, 1.2f));
  Piece(*bar, "FillBack", MeshNames::kBox, Color::FromBytes(30, 40, 50), Vec3(0.f), Vec3(1.f, 0.1f, 1.f));
  GameObject* fill = Piece(*bar, "Fill", MeshNames::kBox, kGold, Vec3(-0.5f, 0.05f, 0.f), Vec3(1.f, 0.12f, 0.9f));
  // An empty bar is a sliver and not a zero scale: 0.001 of the unit width, or 0.008 once the
  // bar's own scale of 8 is applied. The mesh keeps its full size, so only this transform needs to
  // change as the bar fills.
  fill->transform().SetLocalScale(Vec3(0.001f, 1.f, 1.f));
  zone->fillImage = fill;
  GameObject* counter = scene.CreateObject("Counter", &zoneGo->transform());
  counter->transform().SetLocalPosition(Vec3(0.f, 1.f, 1.f));
  auto* label = counter->AddComponent<WorldLabel>("0/50", 24.f, kGold);
  zone->progressionText = label;
  GameObject* lock =
      Piece(*zoneGo, "Lock", MeshNames::kBox, Color::FromBytes(80, 80, 90), Vec3(0.f, 2.f, 0.f), Vec3(3.f, 3.f, 1.f));
  lock->SetActive(false);
  zone->lockImage = lock;
  auto* burst = zoneGo->AddComponent<ParticleEffect>("Confetti", 1.f, false);
  zone->onOpenParticle = burst;
  return zone;
}

// Builds the nine bushes that cover a building's place, and the trigger around them. The id is the
// building type, which ties the plot to the site with the same buildingID.
BushAreaController* BuildBushPlot(GameObject& root, int id, const Vec3& at) {
  Scene& scene = root.scene();
  GameObject* plot = scene.CreateObject("BushArea" + std::to_string(id), &root.transform());
  plot->transform().SetLocalPosition(at);
  // Bushes are built before the controller wakes (the plot is inactive until the base opens).
  auto* area = plot->AddComponent<BushAreaController>();
  area->actualBuildingID = id;
  for (int i = 0; i < 9; ++i) {
    // A grid of three by three, with i % 3 as the column and i / 3 as the row. The shift depends
    // on the column alone and puts the columns at x -11.5, 1.5 and 10; bush 5, for example, is in
    // column 2 and row 1, at x 10 and z 0.
    const float x = -10.f + (i % 3) * 10.f + ((i * 5) % 3 - 1) * 1.5f;
    const float z = -8.f + (i / 3) * 8.f;
    GameObject* bush = Piece(*plot, "Bush", MeshNames::kSphere, kBush, Vec3(x, 2.5f, z),
                             Vec3(9.f + (i % 2) * 2.f, 6.f + (i % 3), 8.f));
    auto* b = bush->AddComponent<BushController>();
    b->bushRenderer = bush->GetComponent<MeshRenderer>();
    area->bushes.push_back(Ref<BushController>(b));
  }
  // The trigger is a child with its own tag, so a touch is reported for this object and not for
  // the plot or a single bush. One box of 30 by 26 serves all nine.
  GameObject* trigger = scene.CreateObject("BushTrigger", &plot->transform());
  trigger->SetTag(BushAreaController::kTriggerTag);
  trigger->AddComponent<BoxCollider>(Vec3(0.f, 4.f, 0.f), Vec3(30.f, 8.f, 26.f), true);
  area->triggers.push_back(Ref<GameObject>(trigger));
  return area;
}

// Builds the avatar and joins its components. The stick is only passed on to the movement
// component, so the interface has to be built before the avatar.
void BuildAvatar(GameObject& root, IdleMapController& map, UIJoystick* stick) {
  Scene& scene = root.scene();
  GameObject* avatar = scene.CreateObject("IdlePlayer", &root.transform());
  avatar->transform().SetLocalPosition(Vec3(0.f, 3.5f, 22.f));
  auto* rb = avatar->AddComponent<Rigidbody>();
  // A kinematic body is moved by code and ignores forces, yet still takes part in trigger events.
  // Without a body on the avatar, zones and plots, which have none of their own, would have
  // nothing to report.
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  avatar->AddComponent<CapsuleCollider>(1.4f, 7.f, CapsuleCollider::kY, Vec3(0.f, 0.f, 0.f), false);
  GameObject* model = scene.CreateObject("Model", &avatar->transform());
  // The avatar's origin is the middle of a capsule 7 high, at y 3.5. Lowering the model by the
  // same 3.5 puts its feet on the ground; the three numbers belong together.
  model->transform().SetLocalPosition(Vec3(0.f, -3.5f, 0.f));
  model->transform().SetLocalScale(Vec3(4.5f));
  auto* anim = model->AddComponent<Animator>();
  PlayerAnimationController::ApplyPoseRules(*anim);
  model->AddComponent<MeshRenderer>(GameMeshes::kStickFigure,
                                    Material::Get("IdleAvatar", Color::FromBytes(40, 110, 230)));
  auto* animation = avatar->AddComponent<PlayerAnimationController>();
  animation->animator = anim;
  GameObject* container = scene.CreateObject("Stack", &avatar->transform());
  container->transform().SetLocalPosition(Vec3(0.f, 0.2f, -2.2f));
  GameObject* axe = Piece(*avatar, "Axe", MeshNames::kBox, Color::FromBytes(150, 150, 160), Vec3(1.6f, 0.5f, 1.5f),
                          Vec3(0.4f, 3.f, 1.4f));
  axe->SetActive(false);
  GameObject* bar = scene.CreateObject("ChopBar", &avatar->transform());
  bar->transform().SetLocalPosition(Vec3(0.f, 7.5f, 0.f));
  bar->transform().SetLocalScale(Vec3(7.f, 1.f, 1.f));
  Piece(*bar, "ChopBack", MeshNames::kBox, Color::FromBytes(30, 30, 40), Vec3(0.f), Vec3(1.f, 0.8f, 0.3f));
  GameObject* fill = Piece(*bar, "ChopFill", MeshNames::kBox, Color::FromBytes(90, 220, 90), Vec3(0.f, 0.f, -0.1f),
                           Vec3(1.f, 0.6f, 0.3f));
  bar->SetActive(false);
  auto* player = avatar->AddComponent<IdlePlayerController>();
  player->animationController = animation;
  player->currencyContainer = container;
  player->axe = axe;
  player->progressBar = bar;
  player->progressBarFill = fill;
  avatar->AddComponent<IdlePlayerTriggerController>();
  // Movement and player point at each other, so both components must exist before the links are
  // set; the player's side is filled in last.
  auto* move = avatar->AddComponent<JoystickMovement>();
  move->player = player;
  move->map = &map;
  move->variableJoystick = stick;
  player->joystick = move;
}

// Both anchors are the same point, so the widget keeps its fixed size whatever the parent's size.
// The offset runs from that point to the widget's centre: the play button, 200 by 84 at {-130, 70}
// from the bottom right corner, leaves 30 to the right and 28 below.
GameObject* UiWidget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size) {
  GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  auto* r = go->AddComponent<RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->pivot = {0.5f, 0.5f};
  r->offset = offset;
  r->size = size;
  return go;
}

UIText* Label(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, const std::string& text,
              float fontSize, Color color = Colors::kWhite) {
  auto* t = UiWidget(parent, name, anchor, offset, size)->AddComponent<UIText>(text, fontSize, color);
  t->outline = true;
  return t;
}

UIButton* Button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
                 const std::string& text, const Color& color, float fontSize) {
  auto* b = UiWidget(parent, name, anchor, offset, size)->AddComponent<UIButton>(text, color);
  b->fontSize = fontSize;
  return b;
}

// The stand's panel, bottom middle, clear of the play button: a title and two rows, each with its
// description, level and one of the money button, the rewarded button or "MAX".
void BuildStandPanel(GameObject& canvas) {
  // The view sits on the canvas and not on the panel it controls, so hiding the panel does not
  // switch the view off as well.
  auto* view = canvas.AddComponent<IdlePanel>();
  GameObject* panel = UiWidget(canvas, "StandPanel", {0.5f, 0.f}, {0.f, 150.f}, {640.f, 260.f});
  panel->AddComponent<UIPanel>(Color::FromBytes(22, 26, 42, 235))->cornerRadius = 24.f;
  view->panel = panel;
  view->title = Label(*panel, "StandTitle", {0.5f, 1.f}, {0.f, -32.f}, {560.f, 44.f}, "", 32.f, kGold);
  // The click handlers keep a reference that they look up on each click, so a click that arrives
  // after the view is gone does nothing. The row number is copied into each handler and does not
  // follow the loop.
  Ref<IdlePanel> ref(view);
  for (int i = 0; i < IdlePanel::kRows; ++i) {
    IdlePanel::Row& row = view->rows[static_cast<size_t>(i)];
    const std::string n = std::to_string(i);
    // Rows are 80 high and 92 apart. Row 0 is centred 108 below the panel's top and row 1 at 200,
    // which ends at 240 and leaves 20 of the panel's 260 free; another row would need a taller
    // panel.
    GameObject* r =
        UiWidget(*panel, "StandRow" + n, {0.5f, 1.f}, {0.f, -108.f - 92.f * static_cast<float>(i)}, {600.f, 80.f});
    r->AddComponent<UIPanel>(Color::FromBytes(40, 48, 76, 230))->cornerRadius = 16.f;
    row.root = r;
    row.description = Label(*r, "StandText" + n, {0.f, 0.5f}, {150.f, 0.f}, {270.f, 40.f}, "", 26.f);
    GameObject* badge = UiWidget(*r, "StandLevel" + n, {0.5f, 0.5f}, {40.f, 0.f}, {120.f, 48.f});
    badge->AddComponent<UIPanel>(Color::FromBytes(12, 16, 30, 200))->cornerRadius = 24.f;
    row.level = Label(*badge, "StandLevelText" + n, {0.5f, 0.5f}, {0.f, 0.f}, {116.f, 40.f}, "", 24.f);
    // The two buttons and the "MAX" badge share this place and size, so they cover one another
    // until the view leaves a single one visible.
    const Vec2 at{-90.f, 0.f}, size{160.f, 62.f};
    UIButton* buy = Button(*r, "StandBuy" + n, {1.f, 0.5f}, at, size, "0", Color::FromBytes(72, 196, 96), 30.f);
    buy->onClick.Subscribe([ref, i] {
      if (IdlePanel* p = ref.Get()) p->OnClickUpgrade(i);
    });
    row.upgradeButton = buy;
    UIButton* ad = Button(*r, "StandAd" + n, {1.f, 0.5f}, at, size, "FREE", Color::FromBytes(150, 96, 226), 30.f);
    ad->onClick.Subscribe([ref, i] {
      if (IdlePanel* p = ref.Get()) p->OnClickRewarded(i);
    });
    row.rwButton = ad;
    GameObject* max = UiWidget(*r, "StandMax" + n, {1.f, 0.5f}, at, size);
    max->AddComponent<UIPanel>(Color::FromBytes(90, 96, 120, 230))->cornerRadius = 12.f;
    Label(*max, "StandMaxText" + n, {0.5f, 0.5f}, {0.f, 0.f}, size, "MAX", 30.f, kGold);
    row.maxButton = max;
  }
  panel->SetActive(false);
}

// The phase-pass panel in the middle of the screen.
void BuildPhasePanel(GameObject& canvas) {
  // As with the stand's view, the component is on the canvas and the panel below it is what gets
  // hidden, and the button looks its target up again on each click.
  auto* offer = canvas.AddComponent<PhaseOfferPanel>();
  GameObject* panel = UiWidget(canvas, "PhaseOfferPanel", {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 300.f});
  panel->AddComponent<UIPanel>(Color::FromBytes(22, 26, 42, 240))->cornerRadius = 24.f;
  offer->passPhaseText = Label(*panel, "PhasePassText", {0.5f, 1.f}, {0.f, -60.f}, {560.f, 50.f}, "", 32.f, kGold);
  offer->promoteText = Label(*panel, "PhasePromoteText", {0.5f, 0.5f}, {0.f, 10.f}, {560.f, 50.f}, "", 28.f);
  Ref<PhaseOfferPanel> ref(offer);
  Button(*panel, "PhaseContinue", {0.5f, 0.f}, {0.f, 56.f}, {240.f, 68.f}, "CONTINUE", Color::FromBytes(72, 196, 96),
         32.f)
      ->onClick.Subscribe([ref] {
        if (PhaseOfferPanel* p = ref.Get()) p->OnClickContinue();
      });
  offer->panel = panel;
  panel->SetActive(false);
}

// Builds the canvas with everything on it, returns the joystick for the avatar and gives the
// interface component back through `out`. Children are added from back to front, so the order of
// the blocks matters.
UIJoystick* BuildInterface(GameObject& root, IdleUIController*& out) {
  Scene& scene = root.scene();
  GameObject* canvasGo = scene.CreateObject("IdleInterface", &root.transform());
  auto* canvas = canvasGo->AddComponent<UICanvas>();
  canvas->sortOrder = 20;
  canvas->fitInside = true;
  auto* ui = canvasGo->AddComponent<IdleUIController>();
  out = ui;
  // The joystick's touch area under everything else.
  GameObject* stickGo = scene.CreateObject("IdleJoystick", &canvasGo->transform());
  // Stretched over the whole canvas, so the floating stick can appear wherever a finger lands. As
  // the first child it lies below the buttons, which therefore get their presses before it does.
  stickGo->AddComponent<RectTransform>()->Stretch(0.f);
  auto* stick = stickGo->AddComponent<UIJoystick>();
  stick->mode = JoystickMode::Floating;
  stick->radius = 80.f;
  stick->hideWhenIdle = true;
  // Counters, top left: money and carried medals.
  GameObject* money = UiWidget(*canvasGo, "IdleMoney", {0.f, 1.f}, {130.f, -44.f}, {220.f, 60.f});
  money->AddComponent<UIPanel>(Color::FromBytes(12, 16, 30, 170))->cornerRadius = 30.f;
  ui->tagCurrencyText = Label(*money, "IdleMoneyText", {0.5f, 0.5f}, {18.f, 0.f}, {170.f, 50.f}, "0", 30.f, kGold);
  auto* coin = UiWidget(*money, "IdleMoneyIcon", {0.f, 0.5f}, {32.f, 0.f}, {38.f, 38.f})->AddComponent<UIImage>();
  coin->color = kGold;
  coin->shape = ImageShape::Circle;
  GameObject* medals = UiWidget(*canvasGo, "IdleMedals", {0.f, 1.f}, {130.f, -112.f}, {220.f, 60.f});
  medals->AddComponent<UIPanel>(Color::FromBytes(12, 16, 30, 170))->cornerRadius = 30.f;
  ui->medalCurrencyText = Label(*medals, "IdleMedalsText", {0.5f, 0.5f}, {18.f, 0.f}, {170.f, 50.f}, "0", 30.f);
  auto* medalIcon =
      UiWidget(*medals, "IdleMedalsIcon", {0.f, 0.5f}, {32.f, 0.f}, {34.f, 34.f})->AddComponent<UIImage>();
  medalIcon->color = Color::FromBytes(255, 170, 40);
  ui->phaseText = Label(*canvasGo, "IdlePhase", {0.5f, 1.f}, {0.f, -40.f}, {300.f, 50.f}, "Phase 1", 30.f);
  // Play: back to the run.
  GameObject* play = UiWidget(*canvasGo, "IdlePlayButton", {1.f, 0.f}, {-130.f, 70.f}, {200.f, 84.f});
  auto* playButton = play->AddComponent<UIButton>("PLAY", Color::FromBytes(72, 196, 96));
  playButton->fontSize = 36.f;
  Ref<IdleUIController> uiRef(ui);
  playButton->onClick.Subscribe([uiRef] {
    if (IdleUIController* u = uiRef.Get()) u->OnClickPlay();
  });
  // The one-time info panel.
  GameObject* info = UiWidget(*canvasGo, "IdleInfoPanel", {0.5f, 0.5f}, {0.f, 0.f}, {560.f, 300.f});
  info->AddComponent<UIPanel>(Color::FromBytes(22, 26, 42, 240))->cornerRadius = 24.f;
  Label(*info, "IdleInfoTitle", {0.5f, 1.f}, {0.f, -46.f}, {500.f, 50.f}, "YOUR BASE", 40.f, kGold);
  Label(*info, "IdleInfoBody", {0.5f, 0.5f}, {0.f, 10.f}, {500.f, 110.f},
        "Walk with the stick or WASD.\nChop bushes, carry medals\nand pay them into buildings.", 24.f);
  GameObject* got = UiWidget(*info, "IdleInfoGotIt", {0.5f, 0.f}, {0.f, 50.f}, {200.f, 64.f});
  auto* gotButton = got->AddComponent<UIButton>("GOT IT", Color::FromBytes(62, 140, 238));
  gotButton->onClick.Subscribe([uiRef] {
    if (IdleUIController* u = uiRef.Get()) u->OnClickGotIt();
  });
  info->SetActive(false);
  ui->infoPanel = info;
  // These two panels come last and so lie over the counters and the joystick area when shown.
  BuildStandPanel(*canvasGo);
  BuildPhasePanel(*canvasGo);
  return stick;
}

// Whatever the hook did before, then the base's entry.
struct EntryHook {
  std::function<void()> before;
  void operator()() const {
    // Calling an empty std::function throws, and the link may have had no handler before. The
    // controller is looked up at the time of the call, because the hook can outlive the one that
    // existed when it was installed.
    if (before) before();
    if (IdleAreaController* a = IdleAreaController::Instance.Get()) a->BeginEntry();
  }
};

}  // namespace

// Fills the template's root with the whole base. The root stays inactive from start to end, so the
// components can be linked in any order that has both ends in existence, and whoever creates the
// base has to activate it.
void BuildIdleArea(GameObject& root) {
  // Nothing of the base wakes before it is entered.
  root.SetActive(false);
  Scene& scene = root.scene();
  root.SetName("IdleArea");
  auto* map = root.AddComponent<IdleMapController>();
  root.AddComponent<PlayerMapController>();
  auto* tutorial = root.AddComponent<ControllerIdleTutorial>();
  // Filled in type order, so the index of a plot is its building type; the tutorial's list below
  // relies on that.
  std::vector<Ref<BushAreaController>> plots;
  BuildGround(root, *map);
  for (int type = 0; type < kIdleBuildingTypeCount; ++type) {
    const Place& p = kPlaces[type];
    GameObject* site = scene.CreateObject(
        std::string("Building") + IdleBuildingName(static_cast<IdleBuildingType>(type)), &root.transform());
    site->transform().SetLocalPosition(p.at);
    Piece(*site, "Foundation", MeshNames::kBox, Color::FromBytes(170, 150, 120), Vec3(0.f, 0.05f, 0.f),
          Vec3(28.f, 0.1f, 22.f));
    auto* building = site->AddComponent<IdleBuildingSite>();
    building->type = static_cast<IdleBuildingType>(type);
    building->buildingID = type;
    GameObject* model = BuildBuildingModel(*site, type);
    model->SetActive(false);
    building->model = model;
    // The zone lies 20 from the building's middle, beyond the foundation's edge at 14. With a half
    // width of 5.5 the trigger begins at 14.5, so it does not reach over the foundation.
    building->zone = BuildZone(*site, Vec3(p.zoneSide * 20.f, 0.f, 0.f));
    map->upgraderBuildings.push_back(Ref<IdleBuildingSite>(building));
    site->SetActive(false);  // until its bushes are chopped
    // The plot stands at the site's place but hangs on the root. As a child of the site it would
    // be inactive along with it, and the bushes that have to be chopped first could not be
    // reached.
    plots.push_back(Ref<BushAreaController>(BuildBushPlot(root, type, p.at)));
  }
  // The barrack first, the blacksmith second.
  tutorial->bushAreas = {plots[0], plots[6]};
  // The remaining plots follow in type order, which gives 0, 6, 1, 2, 3, 4, 5, 7, with each plot
  // in the list once.
  for (int id = 0; id < kIdleBuildingTypeCount; ++id)
    if (id != 0 && id != 6) tutorial->bushAreas.push_back(plots[static_cast<size_t>(id)]);
  GameObject* pile = scene.CreateObject("MedalPile", &root.transform());
  pile->transform().SetLocalPosition(Vec3(0.f, 0.f, 10.f));
  pile->SetTag(MedalPile::kTag);
  pile->AddComponent<BoxCollider>(Vec3(0.f, 4.f, 0.f), Vec3(9.f, 8.f, 7.f), true);
  auto* medalPile = pile->AddComponent<MedalPile>();
  Piece(*pile, "PileMat", MeshNames::kCylinder, Color::FromBytes(250, 236, 180), Vec3(0.f, 0.05f, 0.f),
        Vec3(9.f, 0.05f, 9.f));
  // Three heaps side by side, filled in turn (the avatar takes from the last one filled).
  for (int i = 0; i < MedalPile::kShownMax; ++i) {
    // i % 3 picks the heap and i / 3 the layer, each layer 0.6 higher. Medal 4 is in the middle
    // heap's second layer, at x 0, y 0.9 and z 0.8. The list keeps this order, so showing the
    // first n medals fills the heaps evenly from the bottom.
    GameObject* m = Piece(*pile, "PileMedal", MeshNames::kCylinder, kGold,
                          Vec3(-2.6f + (i % 3) * 2.6f, 0.3f + (i / 3) * 0.6f, (i % 3 == 1) ? 0.8f : -0.4f),
                          Vec3(2.2f, 0.35f, 2.2f));
    medalPile->shown.push_back(Ref<GameObject>(m));
  }
  IdleUIController* ui = nullptr;
  // The interface comes first because the avatar's movement needs the stick it returns.
  UIJoystick* stick = BuildInterface(root, ui);
  BuildAvatar(root, *map, stick);
  BuildIdleEconomy(root);
  GameObject* camGo = scene.CreateObject("IdleCamera", &root.transform());
  camGo->SetTag("MainCamera");
  // 22 is the avatar's starting z, so the camera starts at -6.5, exactly the follow distance
  // behind it. If the avatar's start moves, this number has to move too, or the view begins off
  // its mark.
  camGo->transform().SetLocalPosition(Vec3(0.f, kCameraHeight, 22.f + kCameraZ));
  camGo->transform().SetLocalEulerAngles(Vec3(50.f, 0.f, 0.f));
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 60.f;
  // The view's lower edge starts below the ground (the camera is close and the view tall): the
  // near plane lies behind the camera so the water reaches the screen's bottom.
  cam->nearClipPlane = -80.f;
  cam->farClipPlane = 600.f;
  cam->backgroundColor = Color::FromBytes(120, 196, 236);
  auto* follow = camGo->AddComponent<IdleCameraController>();
  follow->idleCamera = cam;
  follow->zDistance = kCameraZ;
  // Water all round the base, under the island's ground.
  auto* look = root.AddComponent<RenderSettings>();
  look->look.groundColor = Color::FromBytes(64, 148, 206);
  look->look.groundHeight = -1.2f;
  look->look.horizonColor = Color::FromBytes(200, 232, 246);
  // The avatar is found by its object name among the root's children, so it must be built by now
  // and keep the name "IdlePlayer". If it is not found, the camera is left without a target.
  if (Transform* avatar = root.transform().Find("IdlePlayer")) follow->characterT = &avatar->gameObject();
  // The crossing after a won run: from the bridge's far end to the island, bursting at the
  // trigger halfway, the medals landing on the pile.
  GameObject* crossingGo = scene.CreateObject("MedalTransition", &root.transform());
  auto* crossing = crossingGo->AddComponent<ControllerMedalTransition>();
  GameObject* anchor = scene.CreateObject("IdleCharacterSpawnPoint", &crossingGo->transform());
  anchor->transform().SetLocalPosition(Vec3(0.f, 0.f, kBridgeStartZ));
  crossing->idleCharacterSpawnPoint = anchor;
  // The crossing covers 64 units, from z -56 to 8, and meets the trigger after 36 of them. The
  // trigger has to stay between the two ends to be passed on the way.
  crossing->crossing.targetZ = kBridgeEndZ;
  crossing->crossing.medalTriggerZ = kMedalTriggerZ;
  crossing->pile = medalPile;
  crossing->camera = follow;
  // The root is inactive at this point, so the search has to include inactive objects; `true` asks
  // for that.
  if (IdlePlayerController* p = root.GetComponentInChildren<IdlePlayerController>(true))
    crossing->joystick = p->joystick;
}

// Builds one loose medal. The tag is the one the avatar's relay collects by, and the kinematic
// body without gravity leaves all movement to code.
void BuildIdleMedal(GameObject& root) {
  root.SetTag(IdlePlayerTriggerController::slotCurrencyString);
  auto* rb = root.AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  rb->SetUseGravity(false);
  auto* col = root.AddComponent<SphereCollider>(1.4f, Vec3(0.f), true);
  // The trigger starts switched off, so a new medal cannot be collected until something enables
  // its collider. The item gets a reference to the collider for that.
  col->SetEnabled(false);
  root.AddComponent<MeshRenderer>(MeshNames::kCylinder, Material::Get("IdleMedal", kGold))
      ->SetMeshScale(Vec3(2.f, 0.35f, 2.f));
  auto* item = root.AddComponent<SlotCurrency>();
  item->rb = rb;
  item->col = col;
}

// Gives the one controller, building it on the first call. Later calls return the living instance
// unchanged, so both scenes can ask for it without making a second set of settings or a second
// fade.
IdleAreaController& EnsureIdleAreaController(Scene& scene) {
  if (IdleAreaController* c = IdleAreaController::Instance.Get()) return *c;
  GameObject* go = scene.CreateObject("IdleAreaController");
  auto* remotes = go->AddComponent<IdleRemotes>();
  auto* area = go->AddComponent<IdleAreaController>();
  area->idleRemotes = remotes;
  // The entry fade's full-screen black, above every interface.
  auto* canvas = go->AddComponent<UICanvas>();
  canvas->sortOrder = 900;
  GameObject* fade = scene.CreateObject("IdleFade", &go->transform());
  fade->AddComponent<RectTransform>()->Stretch(0.f);
  auto* image = fade->AddComponent<UIImage>();
  // The fade begins fully transparent and takes no touches, so even while active it does not block
  // the buttons under it.
  image->color = Color(0.f, 0.f, 0.f, 0.f);
  image->raycastTarget = false;
  fade->SetActive(false);
  area->transitionImage = image;
  return *area;
}

// Only registers builders; nothing is created until a template or a scene is asked for. It has to
// run before the first of those requests.
void RegisterIdle() {
  Templates::Register(IdleAreaController::kAreaTemplate, BuildIdleArea);
  Templates::Register(IdlePlayerController::kMedalTemplate, BuildIdleMedal);
  AddGameScenePart("IdleBase", [](Scene& scene) {
    IdleAreaController& area = EnsureIdleAreaController(scene);
    // This part builds no base, so the link starts out empty; the idle scene below, in contrast,
    // creates one at once.
    area.area = nullptr;
    if (ManagerLocator* locator = ManagerLocator::Instance.Get()) locator->idleAreaController = &area;
    // The crowd's walk into the base after a won run starts the entry (wrapped once: the links
    // outlive scene loads).
    ArmyLinks& links = ArmyLinks::Get();
    // target returns null unless the function already holds an EntryHook. Without the test each
    // load of the game scene would wrap the hook once more, and after three loads a single call
    // would begin the entry three times.
    if (!links.activateTransitionImage.target<EntryHook>())
      links.activateTransitionImage = EntryHook{links.activateTransitionImage};
  });
  Scene::RegisterScene(kIdleSceneName, [](Scene& scene) {
    scene.CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    scene.CreateObject("EventSystem")->AddComponent<UIEventSystem>();
    // The same services as in the game scene (rewarded advertisements for the stands, analytics).
    BuildServicesScene(scene);
    // The controller must exist before the area is created, and the area before it is started.
    // Here that happens during scene set-up, without the crowd's walk or the entry hook.
    IdleAreaController& area = EnsureIdleAreaController(scene);
    area.CreateIdleArea();
    area.SetStartIdleArea();
  });
}

}  // namespace hc
