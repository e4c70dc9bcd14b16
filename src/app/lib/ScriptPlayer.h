#pragma once
// Scripted input for tests and for people who report bugs: a JSON-lines file of timed inputs,
// played into the window or the headless run through the same interface events a player makes.
//
//   {"at": 1.5, "tap": "UpgradeButton0"}            press the named on-screen element
//   {"at": 2, "drag": [0.5, 0.3, 0.8, 0.3], "for": 0.5}   drag between screen fractions (x right, y up)
//   {"at": 3, "key": "Space"}                       press and release a key
//   {"at": 4, "tap": "buttonLevelEarnGet", "wait": 10}   tap as soon as the element is on screen,
//                                                   at most 10 s after the line came due
//
// "at" counts game seconds from the start of the run. Lines play in file order: a line waits for
// the one before it, so after a "wait" the later lines follow on. Blank lines and lines starting
// with "#" are skipped. A malformed line, or a tap on a name that is not on screen (when its wait
// runs out), is an error naming the file and line; the run then stops with exit code 2.

#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace hc {
class Input;
class Scene;
class UIEventRouter;
}  // namespace hc

namespace hc::app {

struct ScriptStep {
  enum class Kind { Tap, Drag, Key };
  int line = 0;
  double at = 0;
  Kind kind = Kind::Tap;
  std::string name;  // tap: element name; key: key name
  Key key = Key::Unknown;
  Vec4 drag{0.f};       // x0, y0, x1, y1 in screen fractions
  double duration = 0;  // drag
  double wait = 0;      // tap: seconds the element may take to appear
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;
};

// A key by its name ("Space", "Return", "A", "Num1", "F3", "Left" ...).
std::optional<Key> KeyFromName(const std::string& name);

// Reads a script from text; false with `error` ("FILE:LINE: problem") on the first bad line.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error);
bool LoadScript(const std::string& path, Script& out, std::string& error);

class ScriptPlayer {
 public:
  explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

  // Plays the inputs due by the end of this frame; call before the engine steps it. False once a
  // line failed (see error()).
  bool Update(Scene& scene, UIEventRouter& router, Input& input, float deltaTime);
  bool finished() const { return next_ >= script_.steps.size() && !dragging_ && !keyHeld_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  double time() const { return time_; }
  const Script& script() const { return script_; }

 private:
  bool Start(const ScriptStep& step, Scene& scene, UIEventRouter& router, Input& input);
  Vec2 Screen(UIEventRouter& router, float fx, float fy) const;

  Script script_;
  size_t next_ = 0;
  double time_ = 0;
  double lineStart_ = -1;  // when the current line became due (its wait counts from there)
  bool dragging_ = false;
  double dragElapsed_ = 0;
  ScriptStep drag_;
  bool keyHeld_ = false;
  Key heldKey_ = Key::Unknown;
  uint32_t seenLoads_ = 0;
  std::string error_;
};

}  // namespace hc::app
