/*
 * Turns a JSON-lines script into timed taps, drags and key presses and feeds them to the game one
 * line at a time. LoadScript reads the text and ParseScript checks every line before anything
 * plays, so a malformed script stops before its first input. Update is then called once a frame
 * before the engine steps: it first ends a held key or advances a running drag, then starts the
 * lines that are due through Start. Drags go both to Input and to the UI router, taps to the
 * router, keys to Input. Once error_ is set, playback stays stopped.
 */
#include "app/lib/ScriptPlayer.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UITapTargets.h"

namespace hc::app {
namespace {

constexpr int kScriptPointer = 77;  // the pointer id of scripted drags

// Indexed by the numeric value of Key, so the order must follow the enum: "A" at index 1 becomes
// static_cast<Key>(1).
const char* const kKeyNames[] = {"Unknown",   "A",         "B",          "C",           "D",
                                 "E",         "F",         "G",          "H",           "I",
                                 "J",         "K",         "L",          "M",           "N",
                                 "O",         "P",         "Q",          "R",           "S",
                                 "T",         "U",         "V",          "W",           "X",
                                 "Y",         "Z",         "Num0",       "Num1",        "Num2",
                                 "Num3",      "Num4",      "Num5",       "Num6",        "Num7",
                                 "Num8",      "Num9",      "Up",         "Down",        "Left",
                                 "Right",     "Space",     "Return",     "Escape",      "Tab",
                                 "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
                                 "LeftAlt",   "F1",        "F2",         "F3",          "F4",
                                 "F5",        "F6",        "F7",         "F8",          "F9",
                                 "F10",       "F11",       "F12",        "Period"};
// Catches a key added without a name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

}  // namespace

// The match is exact and case-sensitive. The search starts at 1, so "Unknown" is refused like any
// other bad name.
std::optional<Key> KeyFromName(const std::string& name) {
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

// Stops at the first bad line; `out` then still holds the steps read before it. A text with no
// steps is valid and gives an empty script.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error) {
  out = Script{};
  out.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = file + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  auto number = [](const nlohmann::json& v, double& into) {
    if (!v.is_number()) return false;
    into = v.get<double>();
    return std::isfinite(into);
  };
  while (std::getline(in, raw)) {
    // Skipped lines count too, so the number in an error matches the line in the file.
    ++lineNo;
    const size_t first = raw.find_first_not_of(" \t\r");
    if (first == std::string::npos || raw[first] == '#') continue;
    // With exceptions turned off, bad JSON comes back as a discarded value and is reported like
    // any other bad line.
    const nlohmann::json j = nlohmann::json::parse(raw, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    ScriptStep step;
    step.line = lineNo;
    // contains comes first because j is const, and reading a missing key of a const object is
    // undefined.
    if (!j.contains("at") || !number(j["at"], step.at) || step.at < 0)
      return fail("\"at\" must be a number of seconds, 0 or more");
    // A misspelt field is an error; ignored, a typo such as "wiat" would silently leave the
    // default in place.
    for (const auto& [key, value] : j.items()) {
      static const char* const known[] = {"at", "tap", "drag", "for", "key", "wait"};
      if (std::find(std::begin(known), std::end(known), key) == std::end(known))
        return fail("unknown field \"" + key + "\"");
      (void)value;
    }
    const int kinds = static_cast<int>(j.contains("tap")) + static_cast<int>(j.contains("drag")) +
                      static_cast<int>(j.contains("key"));
    if (kinds != 1) return fail("needs exactly one of \"tap\", \"drag\" or \"key\"");
    if (j.contains("tap")) {
      step.kind = ScriptStep::Kind::Tap;
      if (!j["tap"].is_string() || j["tap"].get<std::string>().empty())
        return fail("\"tap\" must name an on-screen element");
      step.name = j["tap"].get<std::string>();
      if (j.contains("wait") && (!number(j["wait"], step.wait) || step.wait < 0))
        return fail("\"wait\" must be a number of seconds, 0 or more");
      step.duration = step.wait;
    } else if (j.contains("drag")) {
      step.kind = ScriptStep::Kind::Drag;
      const nlohmann::json& d = j["drag"];
      if (!d.is_array() || d.size() != 4) return fail("\"drag\" must be [x0, y0, x1, y1] in screen fractions");
      for (int k = 0; k < 4; ++k) {
        double v = 0;
        if (!number(d[k], v) || v < 0 || v > 1) return fail("\"drag\" values must be screen fractions from 0 to 1");
        step.drag[k] = static_cast<float>(v);
      }
      // Without "for" the duration stays 0, and the drag jumps to its end on the frame after the
      // press.
      if (j.contains("for") && (!number(j["for"], step.duration) || step.duration < 0))
        return fail("\"for\" must be a number of seconds, 0 or more");
    } else {
      step.kind = ScriptStep::Kind::Key;
      if (!j["key"].is_string()) return fail("\"key\" must be a key name such as \"Space\"");
      step.name = j["key"].get<std::string>();
      const auto key = KeyFromName(step.name);
      if (!key) return fail("unknown key \"" + step.name + "\"");
      step.key = *key;
    }
    if (step.kind != ScriptStep::Kind::Drag && j.contains("for")) return fail("\"for\" belongs to a drag");
    if (step.kind != ScriptStep::Kind::Tap && j.contains("wait")) return fail("\"wait\" belongs to a tap");
    out.steps.push_back(step);
  }
  return true;
}

// Binary mode leaves a carriage return at the end of lines with Windows endings; ParseScript
// counts it as blank space.
bool LoadScript(const std::string& path, Script& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the script";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), path, out, error);
}

// Fractions are scaled by the router's size at each call, so a drag follows a screen size that
// changes midway.
Vec2 ScriptPlayer::Screen(UIEventRouter& router, float fx, float fy) const {
  const Vec2 size = router.screenSize();
  return {fx * size.x, fy * size.y};
}

// True once the step has begun. False means either "try again next frame" or, with error_ set, a
// failed script; Update tells them apart with failed().
bool ScriptPlayer::Start(const ScriptStep& step, Scene& scene, UIEventRouter& router, Input& input) {
  switch (step.kind) {
    case ScriptStep::Kind::Tap:
      if (TapElement(router, scene, step.name)) return true;
      // The small tolerance absorbs rounding in the summed frame times. A tap due at 4 with a wait
      // of 10 is retried until time_ reaches 14; with no wait, the first miss fails.
      if (time_ + 1e-9 < lineStart_ + step.wait) return false;  // not on screen yet: try next frame
      {
        std::string onScreen;
        for (const UITapTarget& t : TappableElements(scene, router.screenSize()))
          onScreen += (onScreen.empty() ? "" : ", ") + t.name;
        error_ = script_.file + ":" + std::to_string(step.line) + ": \"" + step.name +
                 "\" is not on screen (on screen: " + (onScreen.empty() ? "nothing" : onScreen) + ")";
      }
      return false;
    case ScriptStep::Kind::Drag:
      drag_ = step;
      dragging_ = true;
      dragElapsed_ = 0;
      // A finger on the screen: the widgets under it and the pointer the game reads itself (the
      // editor's try-out steers from that).
      input.PointerDown(Screen(router, step.drag[0], step.drag[1]));
      router.PointerDown(Screen(router, step.drag[0], step.drag[1]), kScriptPointer);
      return true;
    case ScriptStep::Kind::Key:
      input.SetKey(step.key, true);
      keyHeld_ = true;
      heldKey_ = step.key;
      return true;
  }
  return true;
}

bool ScriptPlayer::Update(Scene& scene, UIEventRouter& router, Input& input, float deltaTime) {
  if (failed()) return false;
  time_ += deltaTime;
  if (keyHeld_) {  // a key is held for one frame
    input.SetKey(heldKey_, false);
    keyHeld_ = false;
  }
  if (dragging_) {
    dragElapsed_ += deltaTime;
    // Halfway through a 0.5 s drag from x 0.5 to 0.8, k is 0.5 and the pointer is at 0.65. The cap
    // at 1 makes a long last frame end on the target.
    const float k = drag_.duration > 0 ? static_cast<float>(std::min(1.0, dragElapsed_ / drag_.duration)) : 1.f;
    const Vec2 p = Screen(router, drag_.drag[0] + (drag_.drag[2] - drag_.drag[0]) * k,
                          drag_.drag[1] + (drag_.drag[3] - drag_.drag[1]) * k);
    input.PointerMove(p);
    router.PointerMove(p, kScriptPointer);
    if (k >= 1.f) {
      input.PointerUp(p);
      router.PointerUp(p, kScriptPointer);
      dragging_ = false;
    }
    return true;  // the next line waits for the drag to end
  }
  // A scene that has just been loaded gets its first frame before anyone can touch it, as on a
  // screen, where it is drawn only after that frame.
  if (scene.sceneLoadCount() != seenLoads_ || scene.loadPending()) {
    // time_ has already advanced, so lines that come due during a load are delayed, not dropped.
    seenLoads_ = scene.sceneLoadCount();
    return true;
  }
  // Several due taps can play in one frame, but a drag or key ends the loop because it needs later
  // frames to finish.
  while (next_ < script_.steps.size() && !dragging_ && !keyHeld_) {
    const ScriptStep& step = script_.steps[next_];
    if (time_ + 1e-9 < step.at) break;
    // Set once, when the line's turn comes: a tap with "at" 4 held up until 6 by a drag counts its
    // wait from 6.
    if (lineStart_ < 0) lineStart_ = time_;
    // next_ stays put on a retry, which keeps later lines from overtaking a waiting tap.
    if (!Start(step, scene, router, input)) return !failed();
    ++next_;
    lineStart_ = -1;
  }
  return true;
}

}  // namespace hc::app
