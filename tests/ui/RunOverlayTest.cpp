/*
 * Plays the run overlay through whole sessions: the tap that starts a run, the won and lost cards,
 * the reload behind their buttons, the head count, saved progress and the idle base. Taps go
 * through a UIEventRouter as a player's would, and the tests read back phase, texts and
 * visibility. A level has to be loaded and stepped once before a tap counts, and a card appears
 * only after kLevelEndDelay. Level indices start at 0 but labels at 1, so activeLevel 4 reads
 * "LEVEL 5".
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "army/ArmyLinks.h"
#include "army/ArmyTemplates.h"
#include "army/CharacterParent.h"
#include "core/SessionTestSupport.h"
#include "finish/FinishTemplates.h"
#include "level/PathFollower.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIDragSurface.h"
#include "platform/ui/UIEventRouter.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIText.h"
#include "ui/RunOverlay.h"

namespace hc {
namespace {

using test::FakeArmy;
using test::Session;

const Vec2 kScreen{1280.f, 720.f};
const Vec2 kCentre = kScreen * 0.5f;

struct OverlaySession : Session {
  explicit OverlaySession(EngineOptions options = {})
      : Session("{}", std::move(options)), router(engine.scene(), kScreen) {
    // Registered in the constructor so that the templates are in place before a test calls Load or
    // Start.
    RegisterFinishTemplates();
    RegisterRunOverlay();
  }
  // Searched for on each call because a reload brings a new session: ask again afterwards instead
  // of keeping the old reference. The result is dereferenced unchecked, so a level must be loaded
  // first.
  RunOverlay& overlay() { return *engine.scene().FindObjectOfType<RunOverlay>(true); }
  // A press and release at one point (a tap; a button's click).
  void Tap(const Vec2& at) {
    router.PointerDown(at);
    router.PointerUp(at);
  }
  // The centre of a widget's rectangle on screen; fails the test when it is not laid out.
  Vec2 CentreOf(const UIElement* element) {
    for (const UILayoutItem& item : LayoutUI(engine.scene(), kScreen))
      if (item.element == element) return item.rect.center();
    // ADD_FAILURE does not leave the function, so a value must still be returned; (-1, -1) lies
    // off the screen.
    ADD_FAILURE() << "widget not on screen";
    return Vec2(-1.f);
  }
  // Frames until the pending reload has run and the new session's first frame is over.
  void FinishReload() {
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
  }
  // Built after the Session base, whose scene it uses, and destroyed before it.
  UIEventRouter router;
};

// An empty Ref counts as not shown, so EXPECT_FALSE on this also passes when the object does not
// exist. activeInHierarchy takes inactive parents into account.
bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

TEST(RunOverlay, TheStartScreenTapStartsTheRunOnceAndTheBannerGoes) {
  OverlaySession s;
  s.Load(2);
  auto* army = s.Add<FakeArmy>("Army");
  s.router.PointerDown(kCentre);  // before the session's first frame the level is not built yet
  s.router.PointerUp(kCentre);
  EXPECT_FALSE(s.game().isPlaying);
  // The first frame builds the level. The same tap that was ignored above starts the run after it.
  s.engine.Step(1 / 60.f);

  RunOverlay& o = s.overlay();
  EXPECT_EQ(o.phase(), RunOverlay::Phase::StartScreen);
  EXPECT_EQ(o.levelText->text, "LEVEL 3");
  EXPECT_TRUE(Shown(o.tapHint));
  EXPECT_TRUE(Shown(o.levelBanner));
  EXPECT_EQ(s.router.HitTest(kCentre), o.touchSurface.Get()) << "the whole screen takes the tap";

  s.Tap(kCentre);
  EXPECT_TRUE(s.game().isPlaying);
  EXPECT_EQ(army->starts, 1);
  EXPECT_EQ(o.phase(), RunOverlay::Phase::Running);
  EXPECT_FALSE(Shown(o.tapHint));
  s.Tap(kCentre);  // later touches steer; they never start the run again
  s.engine.Step(1 / 60.f);
  // Still 1 after the second tap: a repeated start would show up in the fake army's counter.
  EXPECT_EQ(army->starts, 1);
  EXPECT_EQ(s.game().levelTextParent.Get(), o.levelBanner.Get()) << "the overlay's banner is the session's";
  EXPECT_TRUE(Shown(o.levelBanner));
  s.engine.RunSeconds(2.1);
  EXPECT_FALSE(Shown(o.levelBanner)) << "the session hides the banner two seconds into the run";
}

TEST(RunOverlay, TheWonCardComesTwoSecondsLaterAndItsButtonPlaysTheNextLevel) {
  OverlaySession s;
  s.Load(4);
  s.Add<FakeArmy>("Army");
  s.engine.Step(1 / 60.f);
  s.Tap(kCentre);
  s.engine.RunSeconds(1.0);
  // Winning level index 4 stores 5, the next index, straight away and not when the card or its
  // button appears.
  s.level().LevelSuccess();
  EXPECT_EQ(s.engine.prefs().GetInt("LevelCounter"), 5);

  RunOverlay& o = s.overlay();
  // Stops 0.1 s short of the delay, when the phase is already Ended but no card shows. The next
  // 0.2 s carry it 0.1 s past.
  s.engine.RunSeconds(RunOverlay::kLevelEndDelay - 0.1);
  EXPECT_EQ(o.phase(), RunOverlay::Phase::Ended);
  EXPECT_FALSE(Shown(o.wonCard));
  s.engine.RunSeconds(0.2);
  ASSERT_TRUE(Shown(o.wonCard));
  EXPECT_FALSE(Shown(o.lostCard));
  EXPECT_EQ(o.wonTitle->text, "LEVEL 5 COMPLETE") << "the level just won, not the next one";
  EXPECT_EQ(o.wonDetail->text, "7 soldiers made it");
  EXPECT_NE(s.router.HitTest(Vec2(40.f, 40.f)), o.touchSurface.Get()) << "the card keeps touches off the road";

  s.engine.RunSeconds(1.0);  // the card's items have popped in
  // Taken before both taps, so loads + 1 below proves that the double tap caused a single reload.
  const uint32_t loads = s.engine.scene().sceneLoadCount();
  // Worked out once, so the second tap lands on the same spot whatever the first one did to the
  // layout.
  const Vec2 button = s.CentreOf(o.nextButton.Get());
  s.Tap(button);
  s.Tap(button);  // a second tap before the reload changes nothing
  EXPECT_TRUE(o.isReloading());
  s.FinishReload();
  EXPECT_EQ(s.engine.scene().sceneLoadCount(), loads + 1);
  EXPECT_EQ(s.game().activeLevel, 5);
  EXPECT_EQ(s.overlay().levelText->text, "LEVEL 6");
  EXPECT_EQ(s.overlay().phase(), RunOverlay::Phase::StartScreen);
}

TEST(RunOverlay, TheLostCardsButtonPlaysTheSameLevelAgain) {
  OverlaySession s;
  s.Load(4);
  s.Add<FakeArmy>("Army");
  s.engine.Step(1 / 60.f);
  s.Tap(kCentre);
  // The first result stands: after this, LevelSuccess must neither bring up the won card nor move
  // on to the next level.
  s.level().LevelFail();
  s.level().LevelSuccess();  // the last enemy falling in the same frame changes nothing

  RunOverlay& o = s.overlay();
  s.engine.RunSeconds(RunOverlay::kLevelEndDelay + 0.1);
  ASSERT_TRUE(Shown(o.lostCard));
  EXPECT_FALSE(Shown(o.wonCard));
  EXPECT_EQ(o.lostTitle->text, "LEVEL 5 FAILED");
  EXPECT_EQ(o.retryButton->label, "TRY AGAIN");
  s.Tap(s.CentreOf(o.retryButton.Get()));
  s.FinishReload();
  // Still index 4, where a win would have led to 5.
  EXPECT_EQ(s.game().activeLevel, 4);
  EXPECT_EQ(s.overlay().levelText->text, "LEVEL 5");
}

TEST(RunOverlay, TheHeadCountFollowsTheCrowd) {
  // These links are static and outlive a session, so they are cleared at both ends to keep this
  // test apart from others.
  ArmyLinks::Reset();
  OverlaySession s;
  RegisterArmyTemplates();
  // Has to be set before the crowd is built, as it decides the starting size: level 6 gives the 6
  // soldiers expected below.
  s.engine.prefs().SetInt("upgrade0_level", 6);
  s.Load(0);
  // Uses PathFollower::instance without a check, so it must come after Load.
  BuildCrowd(s.engine.scene(), PathFollower::instance->transform());
  s.engine.Run(3);
  RunOverlay& o = s.overlay();
  ASSERT_TRUE(CharacterParent::instance);
  EXPECT_TRUE(Shown(o.headCount));
  EXPECT_EQ(o.headCountText->text, "6");
  CharacterParent::instance->CharacterSpawn(3, false);
  // The label follows in later frames rather than inside CharacterSpawn: 6 + 3 = 9 once these two
  // have run.
  s.engine.Run(2);
  EXPECT_EQ(o.headCountText->text, std::to_string(CharacterParent::instance->characterCount));
  EXPECT_EQ(o.headCountText->text, "9");
  ArmyLinks::Reset();
}

TEST(RunOverlay, AWonLevelSurvivesQuittingBeforeTheButton) {
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // remove_all after it clears what an earlier process with the same id may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("hc_overlay_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  EngineOptions options;
  options.dataDir = dir.string();
  {
    // The inner scope ends this session before the second one opens the same folder.
    OverlaySession s(options);
    s.Start(7);
    s.Tap(kCentre);
    s.level().LevelSuccess();
    EXPECT_FALSE(s.engine.prefs().HasUnsavedChanges()) << "the win is on disk at once";
    // What a killed game would find: the file as it is now.
    Preferences onDisk;
    // Opened separately while the session is still alive, so it sees what was written to the file
    // and not values held in the session's memory.
    ASSERT_TRUE(onDisk.Open((dir / "prefs.sqlite").string()));
    // The default of -1 tells a missing key from a stored level.
    EXPECT_EQ(onDisk.GetInt("LevelCounter", -1), 8);
  }
  {
    OverlaySession s(options);
    // No level is passed, so the session has to take 8 from the saved counter.
    s.Start();
    EXPECT_EQ(s.game().activeLevel, 8);
    EXPECT_EQ(s.overlay().levelText->text, "LEVEL 9");
  }
  std::filesystem::remove_all(dir);
}

TEST(RunOverlay, StaysAwayWhileTheIdleBaseIsOpen) {
  OverlaySession s;
  s.Start(3);
  GameObject* idle = s.engine.scene().CreateObject("IdleArea");
  s.game().idleAreaPrefab = idle;
  // The overlay notices the open base during a frame, so a step is needed here and again after the
  // base is closed.
  s.engine.Step(1 / 60.f);
  // No widget at all takes the pointer, not even the full-screen touch surface, so the tap below
  // cannot start the run.
  EXPECT_EQ(s.router.HitTest(kCentre), nullptr);
  s.Tap(kCentre);
  EXPECT_FALSE(s.game().isPlaying);
  idle->SetActive(false);  // back from the base
  s.engine.Step(1 / 60.f);
  EXPECT_EQ(s.router.HitTest(kCentre), s.overlay().touchSurface.Get());
}

TEST(RunOverlay, Labels) {
  // Takes the number to display, not the zero-based index, and adds nothing to it.
  EXPECT_EQ(RunOverlay::LevelLabel(12), "LEVEL 12");
  EXPECT_EQ(RunOverlay::ArrivedLabel(1), "1 soldier made it");
  // Only exactly 1 is singular; 0 takes the plural.
  EXPECT_EQ(RunOverlay::ArrivedLabel(0), "0 soldiers made it");
  EXPECT_EQ(RunOverlay::ArrivedLabel(25), "25 soldiers made it");
}

}  // namespace
}  // namespace hc
