/*
 * Builds the economy's objects under the base's root and connects them to IdleEconomyController.
 * BuildIdleEconomy creates the controller, the site component, the grid's items, two trigger
 * zones, two assembly areas and the stands, and hooks the controller's callbacks to the site. When
 * the site starts, it hands over the avatar as carrier, reports the building levels and draws the
 * area markers. After that the zones set the controller's flags as the avatar comes and goes,
 * while the callbacks show grid items and send out raised figures.
 */
#include "idle/IdleEconomySite.h"

#include <string>

#include "airsupport/AirSupportRemotes.h"
#include "core/GameMeshes.h"
#include "core/PrefConstants.h"
#include "core/RemoteConfigManager.h"
#include "idle/IdleBuildingSite.h"
#include "idle/IdleEconomyController.h"
#include "idle/IdleMapController.h"
#include "idle/IdlePlayerController.h"
#include "idle/NPCController.h"
#include "idle/RaisedWalker.h"
#include "idle/SlotCurrency.h"
#include "platform/BoxCollider.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldLabel.h"

namespace hc {
namespace {

const Color kGridGold = Color::FromBytes(255, 200, 56);

// Adds one coloured mesh as a child of `parent`, at a position in the parent's space. The scale
// goes to the renderer's mesh and not to the transform, so a figure made here can be moved and
// turned without touching its size.
GameObject* Part(GameObject& parent, const std::string& name, const char* mesh, const Color& color, const Vec3& at,
                 const Vec3& scale) {
  GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  go->AddComponent<MeshRenderer>(mesh, Material::Get("Idle" + name, color))->SetMeshScale(scale);
  return go;
}

// Where the economy lies in the base's root space, beside the buildings of the map.
const Vec3 kGridAt(60.f, 0.f, 186.f);      // beside the statue
const Vec3 kBankZoneAt(68.f, 0.f, 92.f);   // the bank's far side
const Vec3 kStickmenAt(-82.f, 0.f, 28.f);  // beside the barrack
const Vec3 kBossesAt(64.f, 0.f, 156.f);    // beside the boss generator
// Where the raised come out, in their area's space: the barrack's west wall, the boss generator's
// east wall.
const Vec3 kStickmenFrom(20.f, 0.f, 12.f);
// Added to kBossesAt this gives (62, 0, 144) in the root's space.
const Vec3 kBossesFrom(-2.f, 0.f, -12.f);

// Makes a trigger with a coloured mark on the ground and a label. The trigger is 12 wide against
// 11 for the mark, so it reacts slightly outside the painted edge. The caller has to set `economy`
// on the returned zone; until then Set does nothing.
IdleEconomyZone* Zone(GameObject& root, const std::string& name, const Vec3& at, int kind, const Color& color,
                      const char* label) {
  GameObject* go = root.scene().CreateObject(name, &root.transform());
  go->transform().SetLocalPosition(at);
  go->AddComponent<BoxCollider>(Vec3(0.f, 4.f, 0.f), Vec3(12.f, 8.f, 12.f), true);
  Part(*go, name + "Mark", MeshNames::kBox, color, Vec3(0.f, 0.06f, 0.f), Vec3(11.f, 0.06f, 11.f));
  GameObject* sign = root.scene().CreateObject(name + "Label", &go->transform());
  sign->transform().SetLocalPosition(Vec3(0.f, 3.f, -7.f));  // in front, clear of what stands behind
  sign->AddComponent<WorldLabel>(label, 16.f);
  auto* z = go->AddComponent<IdleEconomyZone>();
  z->kind = kind;
  return z;
}

// The stands: beside their building's payment zone, towards the next cross path.
struct StandRecipe {
  // Also the prefix of the seller's and the label's object names.
  const char* name;
  const char* title;
  int building;  // IdleBuildingType number; the building's id is the same number
  Vec3 at;
  Color color;
};
// The building number chooses the goods in StandData: 0, 3 and 4 have their own cases, and the
// blacksmith's 6 takes the default branch. A new stand with another number would sell the
// blacksmith's upgrades unless it gets a case.
const StandRecipe kStands[] = {
    {"AssemblyAreaNPC", "ARMY", 0, Vec3(-28.f, 0.f, 53.f), Color::FromBytes(200, 72, 60)},
    {"BankNPC", "BANK", 3, Vec3(28.f, 0.f, 78.f), Color::FromBytes(70, 170, 110)},
    {"BlacksmithNPC", "BLACKSMITH", 6, Vec3(-16.f, 0.f, 177.f), Color::FromBytes(90, 90, 100)},
    {"HangarNPC", "HANGAR", 4, Vec3(-28.f, 0.f, 157.f), Color::FromBytes(120, 130, 150)},
};

// Fills one upgrade entry. `level` is not a level reached but the number that forms the stored
// key, so each upgrade needs its own: the stands use 0 and 2 for the army, 1 for the bank, 3 and 4
// for the blacksmith and 5 for the hangar. Two entries with the same number would share one stored
// level.
NPCUpgrade StandUpgrade(int building, int level, const char* remoteName, const std::string& defaults,
                        const char* description, const char* eventName, int maxUpgrade, int increase) {
  NPCUpgrade u;
  u.upgradeId = building;
  u.upgradeString = PrefConstants::UpgradeLevel(level);
  u.priceRemoteName = remoteName;
  u.defaultPrices = defaults;
  u.description = description;
  u.eventName = eventName;
  u.maxUpgrade = maxUpgrade;
  u.fixedIncreasePerUpgrade = increase;
  return u;
}

// What each stand sells: the army's upgrades at the main menu's prices, so both places agree.
NPCUpgradeData StandData(const StandRecipe& r) {
  const RemoteConfigManager& remote = RemoteConfigManager::Current();
  NPCUpgradeData d;
  d.name = r.name;
  d.title = r.title;
  d.bindedBuildingType = r.building;
  switch (r.building) {
    case 0:
      d.npcUpgrades = {StandUpgrade(0, 0, "Manpower_Upgrade_Prices", remote.manPowerCostArray, "Start soldiers",
                                    "idle_npc_manpower_upgrade", 20, 1000),
                       StandUpgrade(0, 2, "Boss_Upgrade_Prices", remote.bossCostArray, "Boss soldiers",
                                    "idle_npc_boss_upgrade", 20, 1000)};
      break;
    case 3:
      d.npcUpgrades = {StandUpgrade(3, 1, "Earn_Upgrade_Prices", remote.earnCostArray, "Income per level",
                                    "idle_npc_income_upgrade", 20, 1000)};
      // The bank's stand is the one that departs from the default panel.
      d.panelId = 1;
      break;
    case 4: {
      // Air support at the start screen's prices, never past its price list; nothing to sell
      // while air support is off.
      AirSupportRemotes air;
      air.Read(Engine::Get().remoteSettings());
      // Leaves the upgrade list empty, while the stand keeps its name, title and building.
      if (!air.isAirSupportActive || air.airSupportUpgradePrices.empty()) break;
      std::string prices;
      // Joins the prices with a star between them: 100, 200 and 300 become "100*200*300".
      for (int p : air.airSupportUpgradePrices) prices += (prices.empty() ? "" : "*") + std::to_string(p);
      // The list's length is the highest upgrade, so a list of three prices allows three
      // purchases.
      d.npcUpgrades = {StandUpgrade(4, 5, "", prices, "Air support", "idle_npc_airsupport_upgrade",
                                    static_cast<int>(air.airSupportUpgradePrices.size()), 0)};
      break;
    }
    default:
      d.npcUpgrades = {StandUpgrade(r.building, 3, "Gun_FireRate_Prices", remote.gunFireRatePrices, "Fire rate",
                                    "idle_npc_firerate_upgrade", 10, 2000),
                       StandUpgrade(r.building, 4, "Gun_Damage_Prices", remote.gunDamagePrices, "Damage",
                                    "idle_npc_damage_upgrade", 10, 2000)};
      break;
  }
  return d;
}

// Builds a stand from two nested objects. The outer one carries the trigger and the NPCController;
// the inner one holds all that is seen. This lets the controller hide or show the seller through
// currentNPC while the trigger and the controller itself stay active.
void BuildStand(GameObject& root, const StandRecipe& r) {
  Scene& scene = root.scene();
  GameObject* go = scene.CreateObject(r.name, &root.transform());
  go->transform().SetLocalPosition(r.at);
  auto* trigger = go->AddComponent<BoxCollider>(Vec3(0.f, 4.f, 0.f), Vec3(10.f, 8.f, 10.f), true);
  // The seller behind its counter under an awning, on the stand's patch; shown once the building
  // stands.
  GameObject* npc = scene.CreateObject(std::string(r.name) + "Seller", &go->transform());
  Part(*npc, "StandPatch", MeshNames::kCylinder, Color::FromBytes(250, 240, 200), Vec3(0.f, 0.05f, 0.f),
       Vec3(10.f, 0.05f, 10.f));
  Part(*npc, "StandCounter", MeshNames::kBox, r.color, Vec3(0.f, 1.5f, 4.f), Vec3(9.f, 3.f, 2.f));
  // The step of 2 skips the middle, giving one pole at x -4.2 and one at 4.2.
  for (int side = -1; side <= 1; side += 2)
    Part(*npc, "StandPole", MeshNames::kBox, Color::FromBytes(110, 76, 50), Vec3(side * 4.2f, 4.5f, 5.4f),
         Vec3(0.5f, 9.f, 0.5f));
  Part(*npc, "StandAwning", MeshNames::kBox, Color::FromBytes(250, 250, 250), Vec3(0.f, 9.2f, 4.8f),
       Vec3(10.f, 0.6f, 4.f));
  Part(*npc, "StandAwningStripe", MeshNames::kBox, r.color, Vec3(0.f, 9.3f, 3.f), Vec3(10.2f, 0.6f, 1.f));
  GameObject* seller = Part(*npc, "StandSeller", GameMeshes::kStickFigure, Color::FromBytes(240, 170, 40),
                            Vec3(0.f, 0.f, 6.f), Vec3(4.5f));
  seller->transform().SetLocalEulerAngles(Vec3(0.f, 180.f, 0.f));
  GameObject* sign = scene.CreateObject(std::string(r.name) + "Label", &npc->transform());
  sign->transform().SetLocalPosition(Vec3(0.f, 11.f, 4.f));
  sign->AddComponent<WorldLabel>(r.title, 18.f);
  auto* stand = go->AddComponent<NPCController>();
  stand->upgradeData = StandData(r);
  stand->npcCollider = trigger;
  stand->currentNPC = npc;
}

}  // namespace

// Picks one of the controller's two flags by `kind` and writes it: 0 means the grid, and any other
// number the bank. The controller reads the flags in its Update, so collecting or dropping goes on
// for as long as the flag stays set.
void IdleEconomyZone::Set(bool inside) {
  IdleEconomyController* e = economy.Get();
  if (!e) return;
  (kind == 0 ? e->avatarAtGenerator : e->avatarAtBank) = inside;
}

// Only an object with an IdlePlayerController counts; other colliders passing through leave the
// flag alone.
void IdleEconomyZone::OnTriggerEnter(Collider& other) {
  if (other.gameObject().GetComponent<IdlePlayerController>()) Set(true);
}

void IdleEconomyZone::OnTriggerExit(Collider& other) {
  if (other.gameObject().GetComponent<IdlePlayerController>()) Set(false);
}

// A zone switched off with the avatar inside may get no exit event, so the flag is cleared here.
// Otherwise the controller would go on trading with an avatar that has left.
void IdleEconomyZone::OnDisable() { Set(false); }

void IdleEconomySite::Start() {
  IdleEconomyController* e = economy.Get();
  if (!e) return;
  // Taken once and kept as a plain pointer. If there is no player yet, the carrier is null and the
  // controller skips the exchange.
  e->carrier = IdlePlayerController::Instance.Get();
  // The start-up report of every building, then each level-up.
  if (IdleMapController* map = IdleMapController::Instance.Get())
    for (const auto& b : map->upgraderBuildings)
      if (const IdleBuildingSite* s = b.Get())
        e->OnBuildingUpgraded(static_cast<int>(s->type), s->buildingID, s->level, true);
  // The handler holds a Ref and checks it, so a level-up after the controller is gone does
  // nothing.
  Ref<IdleEconomyController> ref(e);
  levelToken_ = IdleBuildingSite::OnBuildingLevelUp.Subscribe([ref](IdleBuildingSite& s) {
    if (IdleEconomyController* c = ref.Get())
      c->OnBuildingUpgraded(static_cast<int>(s.type), s.buildingID, s.level, false);
  });
  ShowAreas();
  started_ = true;
}

void IdleEconomySite::OnDisable() { IdleBuildingSite::OnBuildingLevelUp.Unsubscribe(levelToken_); }

// Draws a disc on each assembly place, in one of two colours by the slot's colourA. Slot positions
// are in the root's space and the discs are children of the area object, so the area's origin is
// subtracted: with the origin at x -82, a slot at x -79 lands at local x 3.
void IdleEconomySite::ShowAreas() {
  IdleEconomyController* e = economy.Get();
  if (!e) return;
  auto markers = [&](GameObject* area, const ControllerAssemblyArea& a, const Color& c1, const Color& c2) {
    if (!area) return;
    auto mark = [&](const AssemblySlot& s) {
      Part(*area, "AssemblyMark", MeshNames::kCylinder, s.colourA ? c1 : c2, s.position - a.origin,
           Vec3(3.f, 0.04f, 3.f));
    };
    if (a.hasFirstSlot) {
      mark(a.firstSlot);
      // The first slot has its figure from the beginning; the fillable ones get theirs through
      // Sent.
      GameObject* free = Part(*area, "FreeStickman", GameMeshes::kStickFigure, Color::FromBytes(40, 110, 230),
                              a.firstSlot.position - a.origin, Vec3(3.f));
      free->transform().SetLocalEulerAngles(Vec3(0.f, 180.f, 0.f));
    }
    for (const AssemblySlot& s : a.fillableSlots) mark(s);
  };
  markers(stickmanArea.Get(), e->assembly.stickmen, Color::FromBytes(250, 250, 250), Color::FromBytes(120, 200, 250));
  markers(bossArea.Get(), e->assembly.bosses, Color::FromBytes(250, 220, 120), Color::FromBytes(240, 150, 80));
}

// Called through the breeder's onSent. `slot` is an index into the area's fillable slots, without
// the first slot, and a number outside that list is ignored.
void IdleEconomySite::Sent(bool isBoss, int slot) {
  IdleEconomyController* e = economy.Get();
  GameObject* area = (isBoss ? bossArea : stickmanArea).Get();
  if (!e || !area) return;
  const ControllerAssemblyArea& a = isBoss ? e->assembly.bosses : e->assembly.stickmen;
  if (slot < 0 || slot >= static_cast<int>(a.fillableSlots.size())) return;
  const AssemblySlot& s = a.fillableSlots[static_cast<size_t>(slot)];
  // Out of the building's door and on to its place.
  GameObject* man = Part(*area, isBoss ? "RaisedBoss" : "RaisedStickman", GameMeshes::kStickFigure,
                         isBoss ? Color::FromBytes(200, 60, 60) : Color::FromBytes(40, 110, 230),
                         isBoss ? kBossesFrom : kStickmenFrom, Vec3(isBoss ? 4.5f : 3.f));
  auto* walker = man->AddComponent<RaisedWalker>();
  // Both the start and the target are in the area's space, because the figure is a child of the
  // area object.
  walker->target = s.position - a.origin;
  walker->animator = man->AddComponent<Animator>();
}

// Sets up the whole economy; call it once per base root. The two components share one object,
// which is why the callbacks can hold the site as a plain pointer.
void BuildIdleEconomy(GameObject& root) {
  Scene& scene = root.scene();
  GameObject* go = scene.CreateObject("IdleEconomy", &root.transform());
  auto* economy = go->AddComponent<IdleEconomyController>();
  auto* site = go->AddComponent<IdleEconomySite>();
  site->economy = economy;
  // Reads the stored level instead of asking the building. IdleBuildingSite stores a new level
  // before it raises OnBuildingLevelUp, so the number is up to date when that event reaches the
  // breeder.
  economy->breeder.buildingLevel = [](int type) {
    return Engine::Get().prefs().GetInt(PrefConstants::IdleBuildingLevel(type), 0);
  };
  // Index n of the generator's places is entry n of gridItems; an index beyond the built items
  // changes nothing on screen.
  economy->generator.onPlaceChanged = [site](int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(site->gridItems.size()))
      if (GameObject* g = site->gridItems[static_cast<size_t>(index)].Get()) g->SetActive(shown);
  };
  economy->breeder.onSent = [site](bool isBoss, int slot) { site->Sent(isBoss, slot); };
  // These origins must equal the local positions given to the two area objects below, since
  // markers and walkers subtract the origin from slot positions. Use the same constants in both
  // places.
  economy->assembly.stickmen.origin = kStickmenAt;
  economy->assembly.bosses.origin = kBossesAt;
  // The grid: 3 x 3 items per layer, three layers.
  CurrencyGenerator& g = economy->generator;
  // Three by three places in three layers make 27 items.
  g.gridWidth = 3;
  g.gridHeight = 3;
  g.maxUpLimit = 3;
  g.neededUpgradeForNextFloor = 1;
  GameObject* grid = scene.CreateObject("CurrencyGrid", &root.transform());
  grid->transform().SetLocalPosition(kGridAt);
  // A stone plinth, and gold bars stacked on it layer by layer.
  Part(*grid, "GridPlinth", MeshNames::kBox, Color::FromBytes(150, 146, 140), Vec3(0.f, 0.2f, 0.f),
       Vec3(10.5f, 0.4f, 10.5f));
  // The nesting fixes the order of gridItems: a whole layer first, then the next, each one row by
  // row. Place 5 of layer 1 therefore has index 9 + 5 = 14.
  for (int layer = 0; layer < g.maxUpLimit; ++layer)
    for (int i = 0; i < g.gridWidth * g.gridHeight; ++i) {
      // Column i % 3 and row i / 3 are centred by taking off 1, so i = 5 gives x 3.2 and z 0. The
      // 3 is written out here, so a different gridWidth or gridHeight needs this formula changed
      // too. The lowest bars are centred at 0.9 and are 1 high, which rests them on the plinth's
      // top at 0.4; each further layer is 1.1 higher.
      GameObject* item = Part(*grid, "GridItem", MeshNames::kBox, kGridGold,
                              Vec3((i % 3 - 1) * 3.2f, 0.9f + layer * 1.1f, (i / 3 - 1) * 3.2f), Vec3(2.8f, 1.f, 2.8f));
      // Hidden until onPlaceChanged reports the place as filled.
      item->SetActive(false);
      site->gridItems.push_back(Ref<GameObject>(item));
    }
  // The zone's centre lies 9 in front of the grid's, at z 177, so the avatar collects while
  // standing before the plinth.
  Zone(root, "GridCollectZone", kGridAt + Vec3(0.f, 0.f, -9.f), 0, Color::FromBytes(250, 230, 150), "COLLECT")
      ->economy = economy;
  Zone(root, "BankDropZone", kBankZoneAt, 1, Color::FromBytes(120, 220, 140), "BANK")->economy = economy;
  GameObject* men = scene.CreateObject("StickmanAssembly", &root.transform());
  men->transform().SetLocalPosition(kStickmenAt);
  // ShowAreas and Sent both need these parents and leave out an area that has none.
  site->stickmanArea = men;
  GameObject* bosses = scene.CreateObject("BossAssembly", &root.transform());
  bosses->transform().SetLocalPosition(kBossesAt);
  site->bossArea = bosses;
  for (const StandRecipe& r : kStands) BuildStand(root, r);
}

}  // namespace hc
