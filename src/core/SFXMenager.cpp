/*
 * Turns game events, button taps and direct requests into one-shot sounds. They all end in
 * PlayCue, which checks the sound setting and the cue's gap before it reaches the audio output.
 * The setting is polled every frame, so a change made elsewhere mutes or restarts the output
 * without a call to this class.
 */
#include "core/SFXMenager.h"

#include <limits>

#include "core/PrefConstants.h"
#include "core/SettingSwitches.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/ui/UIButton.h"

namespace hc {
namespace {
// Gaps keep a fight of thousands to a rattle: at most one shot every 70 ms, one enemy death every
// 60 ms. The level-end effects play once however many times they are asked for.
const SFXMenager::CueSettings kCueSettings[] = {
    {"correct", 0.8f, 0.15f},     {"fail", 0.9f, 1.0f},   {"winner", 1.0f, 1.5f},
    {"carcrash", 0.8f, 0.3f},     {"gun", 0.3f, 0.07f},   {"enemydeath", 0.45f, 0.06f},
    {"soldierlost", 0.5f, 0.08f}, {"click", 0.6f, 0.05f}, {"coin", 0.5f, 0.08f},
};
// Checks only the number of rows. Their order must follow SoundCue too, because a cue's value is
// its row index.
static_assert(std::size(kCueSettings) == static_cast<size_t>(SoundCue::Count));
}  // namespace

const SFXMenager::CueSettings& SFXMenager::Settings(SoundCue cue) { return kCueSettings[Index(cue)]; }

void SFXMenager::Play(SoundCue cue) {
  if (SFXMenager* s = instance.Get()) s->PlayCue(cue);
}

void SFXMenager::Awake() {
  if (!instance) instance = this;
  // Makes the first play of each cue pass its gap even right after startup; with 0, a "fail" asked
  // for at 0.4 s would be dropped.
  lastPlay_.fill(-std::numeric_limits<double>::infinity());
}

void SFXMenager::OnEnable() {
  stateToken_ = SessionSignals::OnGameStateEvent.Subscribe([this](EventTypes type, int) {
    if (type == EventTypes::Complete) PlayWinnerSound();
    if (type == EventTypes::Fail) PlayFailSound();
  });
  clickToken_ = UIButton::onAnyClick.Subscribe([this] { PlayCue(SoundCue::Click); });
  ApplySoundSetting(true);
}

void SFXMenager::OnDisable() {
  SessionSignals::OnGameStateEvent.Unsubscribe(stateToken_);
  UIButton::onAnyClick.Unsubscribe(clickToken_);
}

void SFXMenager::Update() { ApplySoundSetting(false); }

void SFXMenager::OnDestroy() {
  if (instance == this) {
    instance = nullptr;
    if (Engine::Exists()) Engine::Get().audio().PlayLoop("");
  }
}

void SFXMenager::ApplySoundSetting(bool force) {
  if (instance != this || !Engine::Exists()) return;
  const int on = SettingSwitches::IsOn(PrefConstants::Sound) ? 1 : 0;
  // soundOn_ starts at -1, which matches neither state, so the first call gets through even
  // without force.
  if (!force && on == soundOn_) return;
  soundOn_ = on;
  AudioOutput& audio = Engine::Get().audio();
  audio.SetMuted(!on);
  audio.PlayLoop(on ? "loop" : "", loopVolume);
}

void SFXMenager::PlayIndex(size_t index) {
  // Index 3 maps to Count, which PlayCue refuses. SoundList only decides whether an effect plays;
  // the clip comes from kCueSettings.
  static constexpr SoundCue kByIndex[] = {SoundCue::Correct, SoundCue::Fail, SoundCue::Winner, SoundCue::Count,
                                          SoundCue::CarCrash};
  // A list without the effect plays nothing.
  if (index >= SoundList.size() || SoundList[index].empty() || index >= std::size(kByIndex)) return;
  PlayCue(kByIndex[index]);
}

void SFXMenager::PlayCue(SoundCue cue) {
  if (cue == SoundCue::Count || !Engine::Exists() || !SettingSwitches::IsOn(PrefConstants::Sound)) return;
  const size_t i = Index(cue);
  const double now = Engine::Get().time().realtimeSinceStartup();
  // A dropped request leaves lastPlay_ alone, so a steady stream still sounds: shots at 0, 0.05
  // and 0.08 s play, drop and play.
  if (now - lastPlay_[i] < kCueSettings[i].gap) {
    ++dropped_[i];
    return;
  }
  lastPlay_[i] = now;
  ++played_[i];
  Engine::Get().audio().PlayOneShot(kCueSettings[i].clip, kCueSettings[i].volume);
}

}  // namespace hc
