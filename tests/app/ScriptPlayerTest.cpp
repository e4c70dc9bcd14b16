/*
 * Follows scripted input from text to effect: JSON lines are parsed into steps, elements are found
 * by name if a finger could press them, and a player carries the steps out frame by frame. The
 * screen cases share one small scene with a router of 1000 by 500 pixels. Taps and drags reach the
 * widgets through that router, while keys go to the engine's input. Failure comes back as false
 * with an error text that names the script and line.
 */
#include <gtest/gtest.h>

#include "app/lib/ScriptPlayer.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UITapTargets.h"

namespace hc::app {
namespace {

TEST(ScriptParse, ReadsTapsDragsAndKeys) {
  Script s;
  std::string error;
  ASSERT_TRUE(ParseScript(R"({"at": 1.5, "tap": "Play"}
# a comment, then a blank line

{"at": 2, "drag": [0.5, 0.3, 0.8, 0.3], "for": 0.5}
{"at": 3, "key": "Space"}
{"at": 4, "tap": "Get", "wait": 10})",
                          "s.jsonl", s, error))
      << error;
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].name, "Play");
  EXPECT_EQ(s.steps[0].line, 1);
  EXPECT_EQ(s.steps[1].kind, ScriptStep::Kind::Drag);
  EXPECT_EQ(s.steps[1].line, 4);
  // The four numbers are x0, y0, x1, y1, so index 2 is where the drag ends across the screen.
  EXPECT_FLOAT_EQ(s.steps[1].drag[2], 0.8f);
  EXPECT_DOUBLE_EQ(s.steps[1].duration, 0.5);
  EXPECT_EQ(s.steps[2].key, Key::Space);
  EXPECT_DOUBLE_EQ(s.steps[3].wait, 10);
}

TEST(ScriptParse, ABadLineIsNamedWithItsProblem) {
  // Each pair is a script and a fragment its error must contain. The first script has a good line
  // before the bad one, which shows that the count carries on past valid steps.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"at\": 1, \"tap\": \"A\"}\nnot json", "s.jsonl:2: not a JSON object"},
      {"[1, 2]", "s.jsonl:1: not a JSON object"},
      {"{\"tap\": \"A\"}", "s.jsonl:1: \"at\" must be a number"},
      {"{\"at\": -1, \"tap\": \"A\"}", "\"at\" must be a number"},
      {"{\"at\": \"soon\", \"tap\": \"A\"}", "\"at\" must be a number"},
      {"{\"at\": 1}", "needs exactly one of"},
      {"{\"at\": 1, \"tap\": \"A\", \"key\": \"Space\"}", "needs exactly one of"},
      {"{\"at\": 1, \"tap\": \"\"}", "\"tap\" must name"},
      {"{\"at\": 1, \"tap\": 5}", "\"tap\" must name"},
      {"{\"at\": 1, \"drag\": [0, 0, 1]}", "\"drag\" must be [x0, y0, x1, y1]"},
      {"{\"at\": 1, \"drag\": [0, 0, 1, 2]}", "screen fractions from 0 to 1"},
      {"{\"at\": 1, \"drag\": [0, 0, 1, 1], \"for\": -2}", "\"for\" must be"},
      {"{\"at\": 1, \"key\": \"Spacebar\"}", "unknown key \"Spacebar\""},
      {"{\"at\": 1, \"tap\": \"A\", \"for\": 1}", "\"for\" belongs to a drag"},
      {"{\"at\": 1, \"key\": \"A\", \"wait\": 1}", "\"wait\" belongs to a tap"},
      {"{\"at\": 1, \"tap\": \"A\", \"speed\": 1}", "unknown field \"speed\""},
      {"{\"at\": 1, \"tapp\": \"A\"}", "unknown field \"tapp\""},
  };
  for (const auto& [text, expected] : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(ParseScript(text, "s.jsonl", s, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
  }
  Script s;
  std::string error;
  EXPECT_FALSE(LoadScript("/nonexistent/inputs.jsonl", s, error));
  EXPECT_NE(error.find("/nonexistent/inputs.jsonl"), std::string::npos);
}

// A screen with two buttons (one under a covering panel) and a drag surface.
struct TapScreen {
  TapScreen() : router(engine.scene(), {1000.f, 500.f}) {
    Scene& scene = engine.scene();
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<UICanvas>();
    // Anchors a 100 by 60 element at a fraction of the canvas: 0.25 across a width of 1000 is x =
    // 250.
    auto make = [&](const char* name, Vec2 at) {
      GameObject* go = scene.CreateObject(name, &canvas->transform());
      go->AddComponent<RectTransform>()->Place(at, {0.f, 0.f}, {100.f, 60.f});
      return go;
    };
    // Created first so that it lies beneath everything made after it. It fills the screen, and
    // placed last it would cover the buttons.
    GameObject* surface = scene.CreateObject("Surface", &canvas->transform());
    surface->AddComponent<RectTransform>()->Stretch();
    drag = surface->AddComponent<UIDragSurface>();
    ok = make("Ok", {0.25f, 0.5f})->AddComponent<UIButton>("OK");
    hidden = make("Hidden", {0.75f, 0.5f})->AddComponent<UIButton>("NO");
    GameObject* cover = make("Cover", {0.75f, 0.5f});
    // Sits on the same spot as Hidden and is made later, so it takes the pointer before the button
    // can.
    cover->AddComponent<UIPanel>()->raycastTarget = true;
    engine.Step(1 / 60.f);
  }
  // Must stay declared above the router: members are built in this order, and the router's
  // constructor takes the engine's scene.
  Engine engine;
  UIEventRouter router;
  UIDragSurface* drag = nullptr;
  UIButton* ok = nullptr;
  UIButton* hidden = nullptr;
};

TEST(TapTargets, ListOnlyWhatAFingerCouldPress) {
  TapScreen t;
  std::vector<std::string> names;
  for (const UITapTarget& target : TappableElements(t.engine.scene(), t.router.screenSize()))
    names.push_back(target.name);
  // The exact list also fixes the order, which is that of creation. The panel blocks presses but
  // is not a target itself.
  EXPECT_EQ(names, (std::vector<std::string>{"Surface", "Ok"})) << "a covered button is not listed";
  t.ok->interactable = false;
  EXPECT_FALSE(TapElement(t.router, t.engine.scene(), "Ok")) << "nor a greyed one";
  t.ok->interactable = true;
  EXPECT_TRUE(TapElement(t.router, t.engine.scene(), "Ok"));
  EXPECT_EQ(t.ok->clickCount(), 1);
  // The refusal must also leave the button unpressed, so the click count is checked as well as the
  // return value.
  EXPECT_FALSE(TapElement(t.router, t.engine.scene(), "Hidden"));
  EXPECT_EQ(t.hidden->clickCount(), 0);
}

TEST(ScriptPlayer, PlaysOnTimeWaitsForElementsAndDragsThroughTheRouter) {
  TapScreen t;
  Script s;
  std::string error;
  ASSERT_TRUE(ParseScript(R"({"at": 0.5, "tap": "Ok"}
{"at": 0.6, "drag": [0.1, 0.1, 0.9, 0.1], "for": 0.25}
{"at": 0.6, "tap": "Late", "wait": 2}
{"at": 0.6, "key": "Space"})",
                          "s.jsonl", s, error));
  ScriptPlayer player(std::move(s));
  std::vector<Vec2> moves;
  t.drag->onDrag.Subscribe([&](const PointerEvent& e) { moves.push_back(e.position); });
  Input& input = t.engine.input();
  // The player goes first, so the engine step of the same frame already sees the input it has set.
  auto frame = [&] {
    EXPECT_TRUE(player.Update(t.engine.scene(), t.router, input, 1 / 60.f)) << player.error();
    t.engine.Step(1 / 60.f);
  };
  // Times in a script count from its start, not from the step before. The tap at 0.5 s is
  // therefore due around frame 30: not within these 20 frames, but within the 32 reached next.
  for (int i = 0; i < 20; ++i) frame();  // 0.33 s
  EXPECT_EQ(t.ok->clickCount(), 0);
  for (int i = 0; i < 12; ++i) frame();  // 0.53 s
  EXPECT_EQ(t.ok->clickCount(), 1);
  // 62 frames make 1.03 s, past the drag's end at 0.6 + 0.25 = 0.85 s. The player is by then
  // waiting for "Late", which it may do until about 2.6 s.
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_FALSE(moves.empty());
  // The last move lands exactly on the end point, in pixels: 0.9 of 1000 and 0.1 of 500.
  EXPECT_NEAR(moves.back().x, 900.f, 1e-3f);
  EXPECT_NEAR(moves.back().y, 50.f, 1e-3f);
  // "Late" appears a second later and is pressed then; the key follows.
  GameObject* late = t.engine.scene().CreateObject("Late", &t.ok->transform().parent()->gameObject().transform());
  late->AddComponent<RectTransform>()->Place({0.5f, 0.9f}, {0.f, 0.f}, {80.f, 40.f});
  auto* lateButton = late->AddComponent<UIButton>("LATE");
  // One frame serves both remaining steps. The key was due at 0.6 s as well, but steps run in
  // order, so it was held back behind the tap.
  frame();
  EXPECT_EQ(lateButton->clickCount(), 1);
  EXPECT_TRUE(input.GetKey(Key::Space)) << "the key came due with it and is held for one frame";
  EXPECT_FALSE(player.finished());
  // Updates the player without stepping the engine: the key is released at the start of the next
  // update, and the script counts as finished only after that.
  EXPECT_TRUE(player.Update(t.engine.scene(), t.router, input, 1 / 60.f));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_TRUE(player.finished());
}

TEST(ScriptPlayer, AnElementThatNeverComesFailsWhenItsWaitRunsOut) {
  TapScreen t;
  Script s;
  std::string error;
  // Hidden exists the whole time but is covered, and to the player that is the same as being
  // absent.
  ASSERT_TRUE(ParseScript("{\"at\": 0, \"tap\": \"Hidden\", \"wait\": 0.5}", "s.jsonl", s, error));
  ScriptPlayer player(std::move(s));
  bool ok = true;
  int frames = 0;
  // The cap of 120 frames, two seconds, makes a player that never gives up fail the test instead
  // of hanging it.
  while (ok && frames < 120) {
    ok = player.Update(t.engine.scene(), t.router, t.engine.input(), 1 / 60.f);
    t.engine.Step(1 / 60.f);
    ++frames;
  }
  EXPECT_FALSE(ok);
  // A wait of 0.5 s is 30 frames; the few extra allow for rounding in the summed frame times.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
  EXPECT_NE(player.error().find("s.jsonl:1: \"Hidden\" is not on screen (on screen: Surface, Ok)"), std::string::npos)
      << player.error();
}

}  // namespace
}  // namespace hc::app
