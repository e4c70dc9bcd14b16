/*
 * Pulls samples straight from a mixer and judges them by number: RMS level tells sound from
 * silence, and absolute values must not exceed 1. Mixing moves playback on, so the steps inside a
 * mixer test depend on their order. The last test feeds literal text to the machine probe and the
 * quality parser.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/QualitySettings.h"
#include "platform/Synth.h"

namespace hc {
namespace {

std::vector<float> Render(synth::Mixer& m, double seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * m.rate()));
  // Mixes in blocks of 512 with a shorter last one: 8820 samples make 17 full blocks and one of
  // 116.
  for (size_t i = 0; i < out.size(); i += 512)
    m.Mix(out.data() + i, static_cast<int>(std::min<size_t>(512, out.size() - i)));
  return out;
}

TEST(Synth, EveryGameClipIsAudibleAndWithinRange) {
  const auto clips = synth::BuildGameClips(44100);
  for (const char* name :
       {"correct", "fail", "winner", "carcrash", "gun", "enemydeath", "soldierlost", "click", "coin", "loop"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(clips.count(name));
    const auto& c = clips.at(name);
    EXPECT_GT(synth::Rms(c.data(), c.size()), 0.01);
    EXPECT_LT(c.size(), 44100u * 10);
  }
}

TEST(Synth, MixerPlaysMutesPausesAndLoops) {
  synth::Mixer m;
  EXPECT_TRUE(m.PlayOneShot("Winner", 1.f)) << "names match without regard to case";
  auto out = Render(m, 0.5);
  EXPECT_GT(synth::Rms(out.data(), out.size()), 0.05);
  for (float v : out) ASSERT_LE(std::abs(v), 1.f);

  m.SetMuted(true);
  m.PlayOneShot("gun", 1.f);
  out = Render(m, 0.2);
  EXPECT_EQ(synth::Rms(out.data(), out.size()), 0.0);
  m.SetMuted(false);

  m.PlayLoop("loop", 0.5f);
  m.SetPaused(true);
  out = Render(m, 0.2);
  EXPECT_EQ(synth::Rms(out.data(), out.size()), 0.0);
  m.SetPaused(false);
  // Clips are held under 441000 samples at 44100 Hz, so the final second checked below must come
  // from a repeat.
  out = Render(m, 10.0);  // longer than the loop: it keeps going
  EXPECT_GT(synth::Rms(out.data() + out.size() - 44100, 44100), 0.005);
  m.PlayLoop("", 0.f);
  // Discarded, giving what still sounds two seconds to end before exact zeros are demanded.
  Render(m, 2.0);
  out = Render(m, 0.5);
  EXPECT_EQ(synth::Rms(out.data(), out.size()), 0.0);
}

TEST(Synth, ABurstOfPlaysKeepsAFixedNumberOfVoicesAndAnUnknownClipIsRefused) {
  synth::Mixer m;
  // Nothing is mixed between plays, so no voice is rendered to its end before the count.
  for (int i = 0; i < 1000; ++i) m.PlayOneShot("gun", 1.f);
  EXPECT_EQ(m.voices(), synth::Mixer::kMaxVoices);
  auto out = Render(m, 0.1);
  for (float v : out) ASSERT_LE(std::abs(v), 1.f) << "the limiter keeps a burst in range";
  EXPECT_FALSE(m.PlayOneShot("trumpet", 1.f));
}

TEST(MachineProbe, ReadsMemoryAndTheFastestClockFromTheSystemFiles) {
  // 16318412 / 1024 is about 15935.9, and the fraction is dropped.
  EXPECT_EQ(MachineProbe::MemoryMBFromMeminfo("MemFree: 100 kB\nMemTotal:       16318412 kB\n"), 15935);
  EXPECT_EQ(MachineProbe::MemoryMBFromMeminfo("garbage"), 0);
  EXPECT_EQ(MachineProbe::ProcessorMHzFromCpuinfo("cpu MHz\t\t: 1800.000\ncpu MHz\t\t: 3400.125\n"), 3400);
  EXPECT_EQ(MachineProbe::ProcessorMHzFromCpuinfo(""), 0);
  QualityLevel l = QualityLevel::High;
  EXPECT_TRUE(ParseQualityLevel("LOW", l));
  EXPECT_EQ(l, QualityLevel::Low);
  EXPECT_FALSE(ParseQualityLevel("ultra", l));
}

}  // namespace
}  // namespace hc
