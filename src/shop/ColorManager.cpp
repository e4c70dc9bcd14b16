/*
 * Keeps the troop and enemy colour lists and stores both as one JSON text in the preferences.
 * Loading starts from the authored lists and lays the stored slots over them, so a damaged entry
 * costs that slot and not the whole list. The readers return false for anything they could not
 * use, and LoadDataFromFile then writes the repaired lists back.
 */
#include "shop/ColorManager.h"

#include <nlohmann/json.hpp>

#include "core/PrefConstants.h"
#include "core/TextParse.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"

namespace hc {
namespace {

using nlohmann::json;

// Ids are positions counted from 0. The first colour starts selected, so a new player has one in
// use, and the rest start locked.
std::vector<ColorItem> List(std::initializer_list<Color> colors) {
  std::vector<ColorItem> out;
  int id = 0;
  for (const Color& c : colors) {
    ColorItem item;
    item.id = id;
    item.colorStatus = id == 0 ? ColorStatus::Selected : ColorStatus::Locked;
    item.materialColor = c;
    out.push_back(item);
    ++id;
  }
  return out;
}

json ToJsonColor(const Color& c) { return json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

json ToJsonList(const std::vector<ColorItem>& list) {
  json a = json::array();
  for (const ColorItem& item : list)
    a.push_back({{"id", item.id},
                 {"colorStatus", static_cast<int>(item.colorStatus)},
                 {"materialColor", ToJsonColor(item.materialColor)}});
  return a;
}

// The result is always false, which lets a reader log the reason and fail in a single return
// statement.
bool Problem(const std::string& what) {
  Log::Warning("Colours: preference \"" + PrefConstants::colorListItemFile + "\": " + what);
  return false;
}

// One slot from its stored object; false (the slot left as authored) when it does not read.
bool ReadSlot(const json& j, ColorItem& slot, const std::string& where) {
  if (!j.is_object()) return Problem(where + " is not an object; the authored colour is kept");
  // Values are gathered in a copy and assigned to `slot` at the end, so a bad channel after three
  // good ones does not leave a half-read colour.
  ColorItem read = slot;
  const auto id = j.find("id");
  const auto status = j.find("colorStatus");
  const auto color = j.find("materialColor");
  if (id == j.end() || !id->is_number_integer() || status == j.end() || !status->is_number_integer() ||
      color == j.end() || !color->is_object())
    return Problem(where + " lacks a whole \"id\", \"colorStatus\" or \"materialColor\"; the authored colour is kept");
  const int s = status->get<int>();
  // Checked before the cast below; 0 to 2 are the values ColorStatus names.
  if (s < 0 || s > 2)
    return Problem(where + " has the state " + std::to_string(s) + ", which names none; the authored colour is kept");
  float* channels[] = {&read.materialColor.r, &read.materialColor.g, &read.materialColor.b, &read.materialColor.a};
  const char* names[] = {"r", "g", "b", "a"};
  for (int k = 0; k < 4; ++k) {
    const auto v = color->find(names[k]);
    if (v == color->end() || !v->is_number())
      return Problem(where + "'s colour has no number \"" + names[k] + "\"; the authored colour is kept");
    const float f = v->get<float>();
    // Put as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(f >= 0.f && f <= 1.f))
      return Problem(where + "'s colour \"" + names[k] + "\" is out of 0..1; the authored colour is kept");
    *channels[k] = f;
  }
  // The stored id must be present but is not used: an entry at position 3 that says 7 still
  // becomes slot 3.
  read.id = slot.id;  // the slot is its place in the list
  read.colorStatus = static_cast<ColorStatus>(s);
  slot = read;
  return true;
}

bool ReadList(const json& root, const char* name, std::vector<ColorItem>& list) {
  const auto it = root.find(name);
  if (it == root.end() || !it->is_array())
    return Problem(std::string("\"") + name + "\" is missing or not a list; the authored list is kept");
  bool ok = true;
  // With 6 stored entries against 8 authored, slots 0 to 5 are read and 6 and 7 stay authored;
  // with 10, the last two are dropped. Either way the result is false, so the caller stores a list
  // of the right length.
  if (it->size() != list.size())
    ok = Problem(std::string("\"") + name + "\" holds " + std::to_string(it->size()) + " colours, not " +
                 std::to_string(list.size()) + "; the slots it has are read, the others stay as authored");
  // ReadSlot stands before `&& ok` on purpose: the other way round, one bad slot would stop the
  // later ones from being read.
  for (size_t i = 0; i < list.size() && i < it->size(); ++i)
    ok = ReadSlot((*it)[i], list[i], std::string(name) + "[" + std::to_string(i) + "]") && ok;
  return ok;
}

}  // namespace

// Both authored lists hold eight colours. Keep the lengths equal when adding one, as a ColorButton
// redraws only if its slot exists in both.
std::vector<ColorItem> ColorManager::AuthoredTroopColors() {
  return List({Color::FromBytes(46, 134, 222), Color::FromBytes(48, 186, 96), Color::FromBytes(250, 204, 40),
               Color::FromBytes(156, 88, 230), Color::FromBytes(255, 128, 190), Color::FromBytes(30, 200, 200),
               Color::FromBytes(250, 140, 30), Color::FromBytes(240, 240, 240)});
}

std::vector<ColorItem> ColorManager::AuthoredEnemyColors() {
  return List({Color::FromBytes(214, 48, 49), Color::FromBytes(60, 60, 70), Color::FromBytes(120, 70, 30),
               Color::FromBytes(90, 40, 150), Color::FromBytes(110, 140, 40), Color::FromBytes(230, 100, 20),
               Color::FromBytes(150, 20, 70), Color::FromBytes(20, 90, 110)});
}

void ColorManager::Awake() {
  // The newest one serves (a reloaded scene builds its own before the old one is gone).
  Instance = this;
  LoadDataFromFile();
}

void ColorManager::OnDestroy() {
  // A newer manager that has already registered itself stays in place.
  if (Instance.Get() == this) Instance = nullptr;
}

std::string ColorManager::ToJson(const std::vector<ColorItem>& troops, const std::vector<ColorItem>& enemies) {
  return json{{"troopColorList", ToJsonList(troops)}, {"enemyColorList", ToJsonList(enemies)}}.dump();
}

bool ColorManager::FromJson(const std::string& text, std::vector<ColorItem>& troops, std::vector<ColorItem>& enemies) {
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // catches.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object())
    return Problem("the text is not a JSON object; the authored lists are kept");
  // The result is held back so that the enemy list is read even when the troop list failed.
  bool ok = ReadList(root, "troopColorList", troops);
  // Which slot is in use is "SelectedColorIDFor..."; a slot still marked selected beside it is
  // demoted by the next refresh of the buttons.
  return ReadList(root, "enemyColorList", enemies) && ok;
}

void ColorManager::LoadDataFromFile() {
  const std::string text = Engine::Get().prefs().GetString(PrefConstants::colorListItemFile, "");
  // Nothing stored yet, or just blanks: the lists stay as they are and nothing is written.
  if (TextParse::Trim(text).empty()) return;
  std::vector<ColorItem> troops = AuthoredTroopColors(), enemies = AuthoredEnemyColors();
  // Unreadable parts take the authored values; what read is kept, and the mended text is stored.
  const bool ok = FromJson(text, troops, enemies);
  troopColorList = std::move(troops);
  enemyColorList = std::move(enemies);
  // Must follow the two moves, since SaveToFile writes the members. A text that read without a
  // problem is not written again.
  if (!ok) SaveToFile();
}

void ColorManager::SaveToFile() const {
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetString(PrefConstants::colorListItemFile, ToJson(troopColorList, enemyColorList));
  prefs.Save();
}

}  // namespace hc
