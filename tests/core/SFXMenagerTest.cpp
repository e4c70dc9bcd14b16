#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/SFXMenager.h"
#include "core/SessionTestSupport.h"
#include "core/SettingSwitches.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/ui/UIButton.h"

namespace hc::test {
namespace {

// Records clip names and ignores the float argument. loop starts as "none" so that an explicit
// PlayLoop with an empty name, which is how the loop is silenced, can be told from no call at all.
struct Audio : AudioOutput {
  void PlayOneShot(const std::string& clip, float) override { shots.push_back(clip); }
  void PlayLoop(const std::string& clip, float) override { loop = clip; }
  void SetMuted(bool m) override { muted = m; }
  std::vector<std::string> shots;
  std::string loop = "none";
  bool muted = false;
};

struct SoundScene {
  SoundScene() {
    // The record of warnings already given outlives a scene, so without this an earlier test could
    // use up the one that a later test counts.
    SettingSwitches::ResetWarnings();
    auto a = std::make_unique<Audio>();
    // The pointer is taken before the move hands ownership to the engine; it is valid as long as
    // the engine keeps this output.
    audio = a.get();
    engine.SetAudio(std::move(a));
    sfx = engine.scene().CreateObject("SFX")->AddComponent<SFXMenager>();
    engine.Step(1 / 60.f);
  }
  int Count(const std::string& clip) const {
    return static_cast<int>(std::count(audio->shots.begin(), audio->shots.end(), clip));
  }
  LogCapture log;
  Engine engine;
  Audio* audio = nullptr;
  SFXMenager* sfx = nullptr;
};

TEST(SFXMenager, TheFourEffectsPlayTheirClipsAndTwoInOneFrameOverlap) {
  SoundScene s;
  s.sfx->PlayCorrectSound();
  s.sfx->PlayWinnerSound();
  s.sfx->PlayFailSound();
  s.sfx->PlayCarCrashSound();
  EXPECT_EQ(s.audio->shots, (std::vector<std::string>{"correct", "winner", "fail", "carcrash"}));
  EXPECT_EQ(s.audio->loop, "loop") << "the background loop runs with sound on";
}

TEST(SFXMenager, SoundOffMutesEverythingAndOnBringsTheLoopBack) {
  SoundScene s;
  s.engine.prefs().SetInt("Sound", 0);
  s.engine.Step(1 / 60.f);
  EXPECT_TRUE(s.audio->muted);
  EXPECT_EQ(s.audio->loop, "");
  s.sfx->PlayWinnerSound();
  SFXMenager::Play(SoundCue::Gun);
  EXPECT_TRUE(s.audio->shots.empty());
  s.engine.prefs().SetInt("Sound", 1);
  s.engine.Step(1 / 60.f);
  EXPECT_FALSE(s.audio->muted);
  EXPECT_EQ(s.audio->loop, "loop");
}

TEST(SFXMenager, ACrowdsShotsAreRateLimitedPerCue) {
  SoundScene s;
  // No engine step runs inside this loop, so all 500 requests for a cue fall in one frame: the
  // first plays and 499 are counted as dropped.
  for (int i = 0; i < 500; ++i) {
    SFXMenager::Play(SoundCue::Gun);
    SFXMenager::Play(SoundCue::EnemyDeath);
  }
  EXPECT_EQ(s.Count("gun"), 1);
  EXPECT_EQ(s.Count("enemydeath"), 1) << "one cue's limit does not starve another";
  EXPECT_EQ(s.sfx->dropped(SoundCue::Gun), 499);
  // Over a second of frames with a shot asked for every frame, no more than one per gap plays.
  for (int f = 0; f < 60; ++f) {
    SFXMenager::Play(SoundCue::Gun);
    s.engine.Step(1 / 60.f);
  }
  // Takes off the one shot of the burst above. The upper bound allows one extra for a shot at the
  // very start: a gap of 0.08 s, for example, would allow 12 + 1 = 13.
  const int perSecond = s.Count("gun") - 1;
  EXPECT_LE(perSecond, static_cast<int>(1.f / SFXMenager::Settings(SoundCue::Gun).gap) + 1);
  EXPECT_GE(perSecond, 8) << "a fight still sounds like one";
}

TEST(SFXMenager, TheSessionsWinAndLossAndButtonTapsAreHeard) {
  SoundScene s;
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Complete, 1);
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Complete, 1);
  EXPECT_EQ(s.Count("winner"), 1) << "asked twice at the level's end, played once";
  SessionSignals::OnGameStateEvent.Raise(EventTypes::Fail, 1);
  EXPECT_EQ(s.Count("fail"), 1);
  auto* b = s.engine.scene().CreateObject("Button")->AddComponent<UIButton>("OK");
  // The button is given no reference to the sound component, so the click has to reach it by
  // itself.
  b->Click();
  EXPECT_EQ(s.Count("click"), 1);
}

TEST(SFXMenager, ASoundSettingOfTheWrongTypeKeepsSoundOnAndIsLoggedOnce) {
  SoundScene s;
  // A float 0 is not taken as "off", because the setting is expected as an integer. Two steps
  // follow, yet the complaint may appear once.
  s.engine.prefs().SetFloat("Sound", 0.f);
  s.engine.Step(1 / 60.f);
  s.sfx->PlayCorrectSound();
  s.engine.Step(1 / 60.f);
  EXPECT_EQ(s.Count("correct"), 1);
  EXPECT_FALSE(s.audio->muted);
  EXPECT_EQ(s.log.Count("preference \"Sound\""), 1);
}

TEST(SFXMenager, OnlyTheFirstInstanceCountsAndAShortListPlaysNothing) {
  SoundScene s;
  auto* second = s.engine.scene().CreateObject("SFX2")->AddComponent<SFXMenager>();
  EXPECT_EQ(SFXMenager::instance.Get(), s.sfx);
  // Two entries are too few to reach the winner clip, so the call has to end without a sound.
  s.sfx->SoundList.resize(2);
  s.sfx->PlayWinnerSound();
  EXPECT_TRUE(s.audio->shots.empty());
  (void)second;
}

}  // namespace
}  // namespace hc::test
