/*
 * Keeps the chosen enemy colour as JSON text in the preferences, checking each channel on reading.
 */
#include "shop/ColorSO.h"

#include <nlohmann/json.hpp>

#include "core/PrefConstants.h"
#include "enemies/EnemyLinks.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace hc {

Color ColorSO::DefaultColor() { return EnemyLinks::DefaultEnemyColor(); }

void ColorSO::Load() {
  // Set first, so that each early return below leaves the default.
  color = DefaultColor();
  const std::string text = Engine::Get().prefs().GetString(PrefConstants::selectedEnemyColor, "");
  if (text.empty()) return;
  // With exceptions off, text that is not JSON gives a discarded value, which fails the is_object
  // test below.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  const auto bad = [&text] {
    Log::Warning("Colours: preference \"" + PrefConstants::selectedEnemyColor + "\" holds \"" + text +
                 "\", not a colour; the enemies keep their own colour");
  };
  if (!root.is_object() || !root.contains("color") || !root["color"].is_object()) return bad();
  const nlohmann::json& c = root["color"];
  float v[4];
  const char* names[] = {"r", "g", "b", "a"};
  for (int k = 0; k < 4; ++k) {
    if (!c.contains(names[k]) || !c[names[k]].is_number()) return bad();
    v[k] = c[names[k]].get<float>();
    // The negated range refuses NaN as well; 1.2 is refused, not clamped.
    if (!(v[k] >= 0.f && v[k] <= 1.f)) return bad();
  }
  // Reached once all four channels pass, so a bad text cannot leave a half-read colour.
  color = Color(v[0], v[1], v[2], v[3]);
}

void ColorSO::Save() const {
  const nlohmann::json j{{"color", {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}}}};
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetString(PrefConstants::selectedEnemyColor, j.dump());
  prefs.Save();
}

}  // namespace hc
