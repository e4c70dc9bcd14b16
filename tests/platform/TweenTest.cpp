/*
 * Checks the tween system end to end: tweens are started through the Tween calls, an Engine is
 * stepped in fixed 1/16 s frames, and the tests read back transforms, captured values, callback
 * logs and handle states. The ease tests need no engine and call EvaluateEase directly. The others
 * share one pattern: build objects, start tweens, advance an exact number of frames, then compare
 * with values worked out by hand. Because the clock moves only when a test steps it, results do
 * not depend on real time. Later tests cover sequences, changes made from inside callbacks, pool
 * reuse and handles that outlive their engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"

namespace hc {
namespace {

constexpr float kStep = 1.f / 16.f;  // exact in binary, so durations end on a frame

// GoogleTest builds a new fixture for each test, so every TEST_F gets its own Engine with no
// tweens, objects or elapsed time left over from another test.
class TweenTest : public ::testing::Test {
 protected:
  // The object has no parent, so the local position set here is also its world position. Tests
  // rely on this when they compare position() with the value passed in.
  GameObject* Make(const char* name, const Vec3& position = Vec3(0.f)) {
    GameObject* go = engine.scene().CreateObject(name);
    go->transform().SetLocalPosition(position);
    return go;
  }
  // Each Step is one whole frame, which runs the tween pass and then frees objects queued for
  // destruction. State is therefore only observed between frames, unless a callback looks at it
  // during one.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  // Rounds to the nearest frame instead of truncating, so a quotient that lands just under a whole
  // number does not lose a frame. Seconds(0.9375f) is 15 frames. A time that is not a multiple of
  // 1/16 s is silently moved to the closest one.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }

  Engine engine;
};

// The tolerance is absolute and applies to each axis separately, so it does not grow with the size
// of the coordinates.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A component with a field that value tweens write into.
class Dial : public Component {
 public:
  float value = 0.f;
  int writes = 0;
  void Set(float v) {
    value = v;
    ++writes;
  }
};

// ---- eases ----

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
  // The cast from index to Ease needs the enumerators to run from 0 to kEaseCount - 1 without
  // gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_FLOAT_EQ(EvaluateEase(e, 0.f), 0.f);
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1.f), 1.f);
    EXPECT_FLOAT_EQ(EvaluateEase(e, -0.5f), 0.f) << "time is clamped";
    EXPECT_FLOAT_EQ(EvaluateEase(e, 1.5f), 1.f) << "time is clamped";
    // Between the ends a curve only has to be finite, because some curves rightly leave the 0 to 1
    // range. Back dips below 0 or rises above 1, for example.
    for (float t = 0.01f; t < 1.f; t += 0.01f) EXPECT_TRUE(std::isfinite(EvaluateEase(e, t))) << t;
  }
}

// The expected values follow from the usual formulas. InExpo at 0.5 is 2^(10 * (0.5 - 1)) = 2^-5 =
// 0.03125. InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack is 1 minus
// that. Flash is not monotonic: it has reached 1 at 0.5 but is back at 0.875 at 0.75.
TEST(TweenEase, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},   {Ease::InSine, 0.5f, 0.2928932f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::Flash, 0.5f, 1.f},          {Ease::Flash, 0.25f, 0.625f},       {Ease::Flash, 0.75f, 0.875f},
      {Ease::InFlash, 0.25f, 0.4375f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " " << c.t;
  // Tweens that set no ease get this curve, so changing the default alters the mid-flight values
  // that other tests expect, such as the 0.64 in NestedSequencesAndMisuse.
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST(TweenEase, InOutCurvesPassTheMiddleAndInMirrorsOut) {
  const Ease inOut[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,   Ease::InOutQuint,
                        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,  Ease::InOutElastic, Ease::InOutBounce};
  // The two halves of an in-out curve must meet at (0.5, 0.5), otherwise the motion would jump
  // half way through.
  for (Ease e : inOut) EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);

  const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                                         {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
                                         {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
                                         {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
                                         {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  // An Out curve is its In curve turned by 180 degrees: in(t) = 1 - out(1 - t). For Quad at t =
  // 0.3 that is 0.09 = 1 - 0.91.
  for (auto [in, out] : pairs)
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
      EXPECT_NEAR(EvaluateEase(in, t), 1.f - EvaluateEase(out, 1.f - t), 2e-5f) << EaseName(in) << " " << t;
}

TEST(TweenEase, BackAndElasticOvershootAndTheParameterTunesIt) {
  float maxBack = 0.f, maxElastic = 0.f;
  // The peak is found by sampling in steps of 0.01, so it may be missed by a little. The tolerance
  // of the OutBack check below leaves room for that.
  for (float t = 0.f; t <= 1.f; t += 0.01f) {
    maxBack = std::max(maxBack, EvaluateEase(Ease::OutBack, t));
    maxElastic = std::max(maxElastic, EvaluateEase(Ease::OutElastic, t));
  }
  EXPECT_NEAR(maxBack, 1.1f, 0.01f) << "overshoot 1.70158 goes about 10% past the end";
  EXPECT_GT(maxElastic, 1.2f);
  // The optional third argument replaces the default overshoot. With the usual back formula, 3
  // gives 1 + 0.25 * (3 - 4 * 0.5) = 1.25 at half time, against about 1.088 for the default.
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3.f), EvaluateEase(Ease::OutBack, 0.5f));
}

// ---- single tweens ----

TEST_F(TweenTest, ReachesTheTargetAtTheDurationAndNotBefore) {
  // One row per kind of transform tween: how to start it, how to read the property it drives, and
  // where it must end. Plain function pointers are enough because the lambdas capture nothing.
  struct Case {
    const char* name;
    TweenHandle (*start)(Transform&);
    Vec3 (*read)(const Transform&);
    Vec3 expected;
  };
  const Case cases[] = {
      {"Move", [](Transform& t) { return Tween::Move(t, Vec3(4, 2, 0), 1.f); },
       [](const Transform& t) { return t.position(); }, Vec3(4, 2, 0)},
      {"LocalMove", [](Transform& t) { return Tween::LocalMove(t, Vec3(-1, 0, 3), 1.f); },
       [](const Transform& t) { return t.localPosition(); }, Vec3(-1, 0, 3)},
      {"MoveY keeps x and z", [](Transform& t) { return Tween::MoveY(t, 5.f, 1.f); },
       [](const Transform& t) { return t.position(); }, Vec3(1, 5, 1)},
      {"Scale", [](Transform& t) { return Tween::Scale(t, 2.f, 1.f); },
       [](const Transform& t) { return t.localScale(); }, Vec3(2.f)},
      {"ScaleX", [](Transform& t) { return Tween::ScaleX(t, 3.f, 1.f); },
       [](const Transform& t) { return t.localScale(); }, Vec3(3, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start (1, 1, 1) differs from the targets on the driven axes, and it lets the MoveY row
    // prove that x and z stay at 1.
    GameObject* go = Make("mover", Vec3(1, 1, 1));
    bool completed = false;
    c.start(go->transform()).OnComplete([&] { completed = true; });
    // 15 frames are 0.9375 s of the 1 s duration. Under the default OutQuad, 1/16 squared = 1/256
    // of the way is still left, about 0.013 units for the Move row, which is well above the 1e-4
    // threshold.
    Frames(15);
    EXPECT_FALSE(completed);
    EXPECT_GT(glm::length(c.read(go->transform()) - c.expected), 1e-4f) << "not there before the end";
    Frames(1);
    EXPECT_TRUE(completed);
    // Tighter than the default tolerance, because the last update must land on the target itself
    // and not on an interpolated value close to it.
    ExpectVec(c.read(go->transform()), c.expected, 1e-6f);
    engine.scene().DestroyImmediate(go);
  }
}

// The tween works in world space while the transform stores local values. With the parent at x =
// 10 and scale 2, world (0, 0, 5) becomes local ((0 - 10) / 2, 0, 5 / 2) = (-5, 0, 2.5).
TEST_F(TweenTest, WorldMoveOfAChildLandsOnTheWorldPoint) {
  GameObject* parent = Make("parent", Vec3(10, 0, 0));
  parent->transform().SetLocalScale(Vec3(2.f));
  GameObject* child = engine.scene().CreateObject("child", &parent->transform());
  Tween::Move(child->transform(), Vec3(0, 0, 5), 0.5f);
  Seconds(0.5f);
  ExpectVec(child->transform().position(), Vec3(0, 0, 5));
  ExpectVec(child->transform().localPosition(), Vec3(-5, 0, 2.5f));
}

TEST_F(TweenTest, StartsFromTheValueAtItsFirstUpdateAfterTheDelay) {
  GameObject* go = Make("a");
  // The start value must be read when the delay ends, not when the tween is made. A start captured
  // here would be x = 0 and give 5 at half time instead of the 8 expected below.
  Tween::Move(go->transform(), Vec3(10, 0, 0), 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(4);
  ExpectVec(go->transform().position(), Vec3(0.f));  // waiting, writes nothing
  go->transform().SetPosition(Vec3(6, 0, 0));        // moved by something else meanwhile
  Frames(4);                                         // delay over: first update reads x = 6
  Frames(8);
  ExpectVec(go->transform().position(), Vec3(8, 0, 0));  // half way from 6 to 10
  Frames(8);
  ExpectVec(go->transform().position(), Vec3(10, 0, 0));
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float seconds;
    float expected;
    bool active;
  };
  // A linear 1 s tween of x from 0 to 2.
  const Case cases[] = {
      {"restart mid second loop", 3, LoopType::Restart, 1.5f, 1.f, true},
      {"restart just into second loop", 3, LoopType::Restart, 1.25f, 0.5f, true},
      {"restart end", 3, LoopType::Restart, 3.f, 2.f, false},
      {"yoyo on the way back", 2, LoopType::Yoyo, 1.25f, 1.5f, true},
      {"yoyo even count ends at start", 2, LoopType::Yoyo, 2.f, 0.f, false},
      {"yoyo odd count ends at end", 3, LoopType::Yoyo, 3.f, 2.f, false},
      {"incremental", 3, LoopType::Incremental, 2.5f, 5.f, true},
      {"incremental end", 3, LoopType::Incremental, 3.f, 6.f, false},
      {"endless restart", -1, LoopType::Restart, 10.25f, 0.5f, true},
      {"endless yoyo", -1, LoopType::Yoyo, 11.25f, 1.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make("looper");
    int steps = 0;
    TweenHandle h =
        Tween::MoveX(go->transform(), 2.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] {
          ++steps;
        });
    Seconds(c.seconds);
    EXPECT_NEAR(go->transform().position().x, c.expected, 1e-4f);
    EXPECT_EQ(h.IsActive(), c.active);
    // With 1 s loops, the whole seconds elapsed equal the number of finished loops. The last loop
    // counts too: a three-loop tween run for 3 s reports 3 steps.
    EXPECT_EQ(steps, static_cast<int>(c.seconds));
    // The endless rows would otherwise stay active with a callback that refers to steps, which
    // goes out of scope at the end of this iteration. For rows that have already ended, the handle
    // is stale and this does nothing.
    h.Kill();
    engine.scene().DestroyImmediate(go);
  }
}

// With SetRelative the target is added to the start value. Position goes from (2, 0, 0) to (3, 0,
// -1), and scale ends at 2 + 0.5 = 2.5 instead of shrinking to 0.5.
TEST_F(TweenTest, RelativeTargetsAreOffsetsFromTheStart) {
  GameObject* go = Make("a", Vec3(2, 0, 0));
  go->transform().SetLocalScale(Vec3(2.f));
  Tween::LocalMove(go->transform(), Vec3(1, 0, -1), 0.5f).SetRelative();
  Tween::Scale(go->transform(), 0.5f, 0.5f).SetRelative();
  Seconds(0.5f);
  ExpectVec(go->transform().localPosition(), Vec3(3, 0, -1));
  ExpectVec(go->transform().localScale(), Vec3(2.5f));
}

// By default the rotation takes the shorter arc: from 350 to 10 degrees it turns 20 degrees
// forward and passes 0 at half time, where the long way would pass 180. FastBeyond360 keeps whole
// turns, so the relative 540 is at 270 half way and ends at 540 - 360 = 180.
TEST_F(TweenTest, EulerRotationsTakeTheShortWayUnlessAskedToSpin) {
  GameObject* a = Make("short");
  a->transform().SetLocalEulerAngles(Vec3(0, 350, 0));
  Tween::LocalRotate(a->transform(), Vec3(0, 10, 0), 1.f).SetEase(Ease::Linear);
  GameObject* b = Make("spin");
  Tween::LocalRotate(b->transform(), Vec3(0, 720, 0), 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  GameObject* c = Make("relative spin");
  Tween::LocalRotate(c->transform(), Vec3(0, 540, 0), 1.f, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear);
  Seconds(0.5f);
  // Orientations are compared by the angle between them, since Euler angles that differ by full
  // turns describe the same rotation.
  EXPECT_NEAR(QuatAngle(a->transform().localRotation(), QuatFromEuler(0, 0, 0)), 0.f, 0.1f);
  EXPECT_NEAR(QuatAngle(b->transform().localRotation(), QuatFromEuler(0, 0, 0)), 0.f, 0.1f) << "360 at half time";
  EXPECT_NEAR(QuatAngle(c->transform().localRotation(), QuatFromEuler(0, 270, 0)), 0.f, 0.1f);
  Seconds(0.5f);
  EXPECT_NEAR(QuatAngle(a->transform().localRotation(), QuatFromEuler(0, 10, 0)), 0.f, 0.1f);
  EXPECT_NEAR(QuatAngle(b->transform().localRotation(), QuatFromEuler(0, 0, 0)), 0.f, 0.1f);
  EXPECT_NEAR(QuatAngle(c->transform().localRotation(), QuatFromEuler(0, 180, 0)), 0.f, 0.1f);
}

TEST_F(TweenTest, QuaternionAndLookAtRotations) {
  GameObject* go = Make("a");
  const Quat target = QuatFromEuler(0, 90, 0);
  Tween::Rotate(go->transform(), target, 1.f).SetEase(Ease::Linear);
  Seconds(0.5f);
  EXPECT_NEAR(QuatAngle(go->transform().rotation(), QuatFromEuler(0, 45, 0)), 0.f, 0.1f);
  Seconds(0.5f);
  EXPECT_NEAR(QuatAngle(go->transform().rotation(), target), 0.f, 1e-3f);

  // The object sits at the origin, so looking at (0, 0, -10) means its forward vector must end as
  // (0, 0, -1). It starts this turn from the 90 degree yaw left by the tween above.
  Tween::LookAt(go->transform(), Vec3(0, 0, -10), 0.5f);
  Seconds(0.5f);
  ExpectVec(go->transform().forward(), Vec3(0, 0, -1), 1e-3f);
}

// Value tweens read their start through the getter and write through the setter, so anything the
// lambdas capture must live as long as the tween. Here all of them end after 5 + 11 = 16 frames,
// while the locals are still in scope.
TEST_F(TweenTest, ValueTweensThroughGettersAndSetters) {
  GameObject* go = Make("a");
  Dial* dial = go->AddComponent<Dial>();
  int count = 0;
  Vec3 v(1.f);
  Color color = Colors::kBlack;
  Color faded = Colors::kRed;
  // The trailing dial is the tween's target. It ties the tween to the component's lifetime and
  // lets calls by target find it; the getter and setter alone would not.
  Tween::Float([dial] { return dial->value; }, [dial](float x) { dial->Set(x); }, 20.f, 1.f, dial)
      .SetEase(Ease::Linear);
  Tween::Int([&] { return count; }, [&](int x) { count = x; }, 10, 1.f).SetEase(Ease::Linear);
  Tween::Vector([&] { return v; }, [&](const Vec3& x) { v = x; }, Vec3(3.f), 1.f).SetEase(Ease::Linear);
  Tween::ToColor([&] { return color; }, [&](const Color& c) { color = c; }, Colors::kWhite.WithAlpha(0.f), 1.f)
      .SetEase(Ease::Linear);
  Tween::Fade([&] { return faded; }, [&](const Color& c) { faded = c; }, 0.f, 1.f).SetEase(Ease::Linear);
  Frames(5);  // 0.3125 s
  // At 0.3125 of a linear tween the dial is at 20 * 0.3125 = 6.25, the vector at 1 + 2 * 0.3125 =
  // 1.625, and an alpha going from 1 to 0 at 0.6875.
  EXPECT_FLOAT_EQ(dial->value, 6.25f);
  EXPECT_EQ(count, 3) << "3.125 rounds to 3";
  ExpectVec(v, Vec3(1.625f));
  EXPECT_NEAR(color.r, 0.3125f, 1e-5f);
  EXPECT_NEAR(color.a, 0.6875f, 1e-5f);
  EXPECT_NEAR(faded.a, 0.6875f, 1e-5f);
  EXPECT_EQ(faded.r, 1.f) << "a fade leaves the colour alone";
  Frames(11);
  EXPECT_FLOAT_EQ(dial->value, 20.f);
  EXPECT_EQ(count, 10);
  ExpectVec(v, Vec3(3.f));
  EXPECT_EQ(color, Colors::kWhite.WithAlpha(0.f));
  EXPECT_EQ(faded, Colors::kRed.WithAlpha(0.f));
}

TEST_F(TweenTest, PunchesSwingOutAndReturnExactlyToTheStart) {
  struct Case {
    const char* name;
    int vibrato;
    float elasticity;
  };
  const Case cases[] = {{"one swing", 1, 0.1f}, {"ten swings", 10, 1.f}, {"stiff", 5, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make("label", Vec3(1, 2, 3));
    go->transform().SetLocalScale(Vec3(1.f));
    go->transform().SetLocalEulerAngles(Vec3(0, 30, 0));
    const Vec3 position = go->transform().localPosition();
    const Quat rotation = go->transform().localRotation();
    // The three punches run at once on one object without disturbing each other, because each
    // writes a different property.
    Tween::PunchScale(go->transform(), Vec3(0.25f), 0.5f, c.vibrato, c.elasticity);
    Tween::PunchPosition(go->transform(), Vec3(0, 1, 0), 0.5f, c.vibrato, c.elasticity);
    Tween::PunchRotation(go->transform(), Vec3(0, 0, 20), 0.5f, c.vibrato, c.elasticity);
    float maxScale = 0.f, minY = 10.f, maxAngle = 0.f;
    // The punch lasts 0.5 s, or 8 frames. These 7 frames sample the swing, and the step after the
    // loop is the one that must bring everything back.
    for (int i = 0; i < 7; ++i) {
      engine.Step(kStep);
      maxScale = std::max(maxScale, go->transform().localScale().x);
      minY = std::min(minY, go->transform().localPosition().y);
      maxAngle = std::max(maxAngle, QuatAngle(go->transform().localRotation(), rotation));
    }
    EXPECT_GT(maxScale, 1.1f);
    // The swing may never exceed the punch itself: start scale 1 plus 0.25.
    EXPECT_LE(maxScale, 1.25f + 1e-5f);
    EXPECT_GT(maxAngle, 5.f);
    if (c.vibrato == 10) {
      EXPECT_LT(minY, 2.f) << "elastic punches swing back past the start";
    }
    if (c.elasticity == 0.f) {
      EXPECT_GE(minY, 2.f - 1e-5f) << "no back-swing without elasticity";
    }
    engine.Step(kStep);
    // Exact equality is intended. A punch must restore the stored start, as a small error left
    // behind by each punch would add up on an object that is punched repeatedly.
    EXPECT_EQ(go->transform().localScale(), Vec3(1.f));
    EXPECT_EQ(go->transform().localPosition(), position);
    // The transform re-normalises what it is given, so allow an ulp or two.
    EXPECT_NEAR(glm::dot(go->transform().localRotation(), rotation), 1.f, 1e-6f);
    // q and -q are the same rotation but differ by a length of 2, so this also checks that the
    // sign of the quaternion came back.
    EXPECT_NEAR(glm::length(go->transform().localRotation() - rotation), 0.f, 1e-6f);
    engine.scene().DestroyImmediate(go);
  }
}

TEST_F(TweenTest, ShakeJittersAndReturnsToTheStart) {
  GameObject* go = Make("medal", Vec3(0, 1.5f, 0));
  const Quat rotation = go->transform().localRotation();
  Tween::ShakeRotation(go->transform(), 0.5f, 20.f, 10, 90.f, true);
  Tween::ShakePosition(go->transform(), 0.5f, 0.3f);
  float maxAngle = 0.f, maxOffset = 0.f;
  for (int i = 0; i < 7; ++i) {
    engine.Step(kStep);
    maxAngle = std::max(maxAngle, QuatAngle(go->transform().localRotation(), rotation));
    maxOffset = std::max(maxOffset, glm::length(go->transform().localPosition() - Vec3(0, 1.5f, 0)));
  }
  EXPECT_GT(maxAngle, 2.f);
  EXPECT_GT(maxOffset, 0.02f);
  // Each axis may move by up to the strength of 0.3, so the longest possible offset is the
  // diagonal 0.3 * sqrt(3), about 0.52.
  EXPECT_LE(maxOffset, 0.3f * std::sqrt(3.f) + 1e-4f);
  engine.Step(kStep);
  EXPECT_NEAR(glm::length(go->transform().localRotation() - rotation), 0.f, 1e-6f);
  EXPECT_EQ(go->transform().localPosition(), Vec3(0, 1.5f, 0));
}

// With a single hop the top of the arc falls at half time, so the object is half way along x and
// one unit up. At the end the height must be gone.
TEST_F(TweenTest, JumpHopsAndLands) {
  GameObject* go = Make("coin");
  Tween::LocalJump(go->transform(), Vec3(2, 0, 0), 1.f, 1, 1.f).SetEase(Ease::Linear);
  Seconds(0.5f);
  ExpectVec(go->transform().localPosition(), Vec3(1, 1, 0));
  Seconds(0.5f);
  ExpectVec(go->transform().localPosition(), Vec3(2, 0, 0), 1e-6f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  GameObject* go = Make("ui");
  engine.time().SetTimeScale(0.f);
  // SetUpdate(true) makes this tween run on unscaled time, so it finishes in 8 frames while the y
  // tween below stands still at time scale 0.
  Tween::LocalMoveX(go->transform(), 1.f, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
  Tween::LocalMoveY(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear);
  Frames(8);
  ExpectVec(go->transform().localPosition(), Vec3(1, 0, 0));
  engine.time().SetTimeScale(0.5f);
  // 8 frames at time scale 0.5 give the y tween 0.25 s of its 0.5 s, so it is half way.
  Frames(8);
  EXPECT_NEAR(go->transform().localPosition().y, 0.5f, 1e-5f);
}

// The delay ends on frame 2, which fires start and a first update at time 0. Frames 3 to 5 add
// three more updates, and the last of them also fires step, complete and kill in that order. Frame
// 6 adds nothing.
TEST_F(TweenTest, CallbacksRunInOrder) {
  GameObject* go = Make("a");
  std::vector<std::string> log;
  Tween::MoveX(go->transform(), 1.f, 3 * kStep)
      .SetDelay(2 * kStep)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Frames(1);
  EXPECT_TRUE(log.empty()) << "nothing during the delay";
  Frames(5);
  EXPECT_EQ(log,
            (std::vector<std::string>{"start", "update", "update", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  GameObject* go = Make("a");
  std::vector<std::string> log;
  TweenHandle plain = Tween::MoveX(go->transform(), 4.f, 1.f)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { log.push_back("x complete"); })
                          .OnKill([&] { log.push_back("x kill"); });
  // The 5 s delay is longer than the test, so this tween is still waiting when it is killed.
  // Kill(true) must then skip the delay, write the end value and run complete before kill.
  TweenHandle completed = Tween::MoveY(go->transform(), 4.f, 1.f)
                              .SetDelay(5.f)
                              .OnComplete([&] { log.push_back("y complete"); })
                              .OnKill([&] { log.push_back("y kill"); });
  Frames(8);
  plain.Kill();
  completed.Kill(true);  // still in its delay: jumps straight to the end
  EXPECT_EQ(log, (std::vector<std::string>{"x kill", "y complete", "y kill"}));
  EXPECT_FALSE(plain.IsActive());
  EXPECT_FALSE(completed.IsActive());
  Frames(16);
  // x stays at 2, half of the way to 4, because a plain kill leaves the property where it was.
  ExpectVec(go->transform().position(), Vec3(2, 4, 0));

  // An endless tween completes at the end of the loop it is in.
  TweenHandle endless = Tween::MoveZ(go->transform(), 1.f, 1.f).SetLoops(-1, LoopType::Yoyo);
  Seconds(1.5f);
  endless.Complete();
  EXPECT_NEAR(go->transform().position().z, 0.f, 1e-6f) << "the second (backward) loop ends at the start";
}

// Transform tweens have the GameObject as their target, while the dial tween has the component, so
// killing by object leaves the dial's tween running. The five tweens go down by 2, 1, 1 and 1, and
// the two lookups with unknown ids remove nothing.
TEST_F(TweenTest, KillByTargetAndById) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Dial* dial = a->AddComponent<Dial>();
  Tween::MoveX(a->transform(), 1.f, 1.f);
  Tween::Scale(a->transform(), 2.f, 1.f);
  Tween::Float([dial] { return dial->value; }, [dial](float v) { dial->Set(v); }, 1.f, 1.f, dial);
  Tween::MoveX(b->transform(), 1.f, 1.f).SetId("faderSequence");
  Tween::MoveY(b->transform(), 1.f, 1.f).SetId(7);
  Frames(1);
  EXPECT_TRUE(engine.tweens().IsTweening(a));
  // The true asks for completion, so x and scale jump to their end values although only one frame
  // has passed.
  EXPECT_EQ(Tween::Kill(a->transform(), true), 2) << "only the tweens whose target is the object";
  ExpectVec(a->transform().position(), Vec3(1, 0, 0));
  EXPECT_EQ(a->transform().localScale(), Vec3(2.f));
  EXPECT_FALSE(engine.tweens().IsTweening(a));
  EXPECT_TRUE(engine.tweens().IsTweening(dial));
  EXPECT_EQ(Tween::Kill(dial), 1);
  EXPECT_EQ(Tween::KillById("faderSequence"), 1);
  EXPECT_EQ(Tween::KillById("other"), 0);
  EXPECT_EQ(Tween::KillById(8), 0);
  EXPECT_EQ(engine.tweens().ActiveCount(), 1);
  EXPECT_EQ(Tween::KillById(7), 1);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

// The target calls only look through the tweens of objects that have some; that bookkeeping must
// follow a tween moved to another target, a tween that ended, and a new tween on the same object.
TEST_F(TweenTest, TargetCallsFollowRetargetedEndedAndNewTweens) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Dial* dial = a->AddComponent<Dial>();
  auto moved = Tween::Float([dial] { return dial->value; }, [dial](float v) { dial->Set(v); }, 1.f, 1.f, dial);
  // Only the target changes. The getter and setter still work on the dial, but calls by target
  // must now find the tween under b.
  moved.SetTarget(b);
  EXPECT_FALSE(engine.tweens().IsTweening(dial)) << "no longer the dial's";
  EXPECT_EQ(Tween::Kill(dial), 0);
  EXPECT_TRUE(engine.tweens().IsTweening(b));
  EXPECT_EQ(engine.tweens().PauseTarget(b), 1);
  EXPECT_EQ(engine.tweens().PlayTarget(b), 1);
  EXPECT_EQ(Tween::Kill(b), 1);

  Tween::MoveX(a->transform(), 1.f, 0.1f);
  Frames(30);  // ends and is swept
  EXPECT_FALSE(engine.tweens().IsTweening(a));
  Tween::MoveX(a->transform(), 2.f, 1.f);
  Frames(1);
  EXPECT_TRUE(engine.tweens().IsTweening(a)) << "a new tween on an object whose last one ended";
  EXPECT_EQ(Tween::Kill(a->transform()), 1);

  // Killed in creation order, also after a tween left the target and came back.
  std::vector<int> order;
  std::vector<TweenHandle> handles;
  for (int k = 0; k < 3; ++k)
    handles.push_back(Tween::Float([dial] { return dial->value; }, [dial](float v) { dial->Set(v); }, 1.f, 1.f, dial)
                          .OnKill([&order, k] { order.push_back(k); }));
  // Leaving and returning would put this tween at the end of a list kept in arrival order, giving
  // 1, 2, 0. The expected 0, 1, 2 shows that creation order decides.
  handles[0].SetTarget(b);
  handles[0].SetTarget(dial);
  EXPECT_EQ(Tween::Kill(dial), 3);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

  // A tween killed on its own leaves its target's list at once; the sweep that frees it later
  // leaves the others in place, whichever end of the list it stood at.
  for (int gone : {0, 1, 2}) {
    std::vector<TweenHandle> three;
    for (int k = 0; k < 3; ++k) three.push_back(Tween::MoveX(a->transform(), 5.f, 1.f));
    three[static_cast<size_t>(gone)].Kill();
    EXPECT_TRUE(engine.tweens().IsTweening(a));
    Frames(1);
    EXPECT_EQ(engine.tweens().PauseTarget(a), 2) << "killed: tween " << gone;
    // A paused tween is still active, so the two paused just above are killed and counted here.
    EXPECT_EQ(Tween::Kill(a->transform()), 2) << "killed: tween " << gone;
    EXPECT_FALSE(engine.tweens().IsTweening(a));
  }
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
  GameObject* go = Make("enemy");
  Dial* dial = go->AddComponent<Dial>();
  int completes = 0, kills = 0;
  TweenHandle move = Tween::Move(go->transform(), Vec3(5, 0, 0), 1.f).OnComplete([&] { ++completes; });
  TweenHandle value =
      Tween::Float([dial] { return dial->value; }, [dial](float v) { dial->Set(v); }, 1.f, 1.f, dial).OnKill([&] {
        ++kills;
      });
  // The sequence itself has no target. When the object dies the nested scale tween stops writing,
  // but the timeline runs on to its 2 s end and completes. The 45 frames stepped in total are
  // about 2.8 s, enough to get there.
  SequenceHandle seq =
      Tween::Sequence().Append(Tween::Scale(go->transform(), 2.f, 2.f)).OnComplete([&] { ++completes; });
  Frames(4);
  EXPECT_TRUE(move.IsActive());
  engine.scene().Destroy(go);  // freed at the end of this frame, after the tween pass
  Frames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  Frames(40);  // would write into freed memory (ASan) if the Ref were not checked
  EXPECT_EQ(completes, 1) << "only the sequence, which has no target, completes";
  // Losing the target ends a tween without running its kill callback, unlike an explicit Kill.
  // Cleanup placed in OnKill does not run in this case.
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(seq.IsActive());
  move.Kill(true);  // stale handles are safe
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, PauseAndPlay) {
  GameObject* go = Make("a");
  TweenHandle h = Tween::MoveX(go->transform(), 1.f, 1.f).SetEase(Ease::Linear);
  Frames(4);
  h.Pause();
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  Frames(8);
  EXPECT_NEAR(go->transform().position().x, 0.25f, 1e-5f);
  h.Play();
  Frames(4);
  EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-5f);
  EXPECT_EQ(engine.tweens().PauseTarget(go), 1);
  Frames(4);
  EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-5f);
  EXPECT_EQ(engine.tweens().PlayTarget(go), 1);
  // Elapsed counts only the time spent playing: 4 + 4 frames are 0.5 s, and the 12 paused frames
  // add nothing.
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.5f);
}

TEST_F(TweenTest, DelayedCall) {
  int calls = 0;
  Tween::DelayedCall(0.25f, [&] { ++calls; });
  // 0.25 s is 4 frames, so 3 frames must not fire the call. The extra frames at the end show that
  // it does not repeat.
  Frames(3);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(10);
  EXPECT_EQ(calls, 1);
}

// ---- sequences ----

TEST_F(TweenTest, SequenceTimeline) {
  GameObject* go = Make("a");
  std::vector<std::string> log;
  // Builds a callback that logs its label with the current frame number. Engine time times 16 is
  // the frame count, and the added 0.5 rounds it, so "A@16" means one second. The label is copied
  // because the callback outlives this call.
  auto note = [&](std::string what) {
    return [&log, what, this] { log.push_back(what + "@" + std::to_string(int(engine.time().time() * 16 + 0.5))); };
  };
  // Join starts its tween together with the move before it, at 0, and Append places the next item
  // at the current end. The timeline is: move 0 to 1, interval to 1.5, callback at 1.5, second
  // move 1.5 to 2.5. The callback inserted at 0.25 fires by its time, not by the order of the
  // calls, and leaves the length at 2.5.
  SequenceHandle seq = Tween::Sequence()
                           .Append(Tween::MoveX(go->transform(), 2.f, 1.f).SetEase(Ease::Linear).OnComplete(note("A")))
                           .Join(Tween::Scale(go->transform(), 3.f, 0.5f).OnComplete(note("B")))
                           .AppendInterval(0.5f)
                           .AppendCallback(note("cb"))
                           .Append(Tween::MoveX(go->transform(), 4.f, 1.f).SetEase(Ease::Linear).OnStart(note("C")))
                           .InsertCallback(0.25f, note("ins"))
                           .OnComplete(note("seq"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
  Seconds(1.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"ins@4", "B@8", "A@16"}));
  ExpectVec(go->transform().position(), Vec3(2, 0, 0));
  Seconds(0.5f);  // t = 1.75: the second move started at 1.5 from x = 2
  EXPECT_NEAR(go->transform().position().x, 2.5f, 1e-5f);
  Seconds(0.75f);
  // cb and C share the time 1.5, where items run in the order they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"ins@4", "B@8", "A@16", "cb@24", "C@24", "seq@40"}));
  EXPECT_NEAR(go->transform().position().x, 4.f, 1e-6f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceInsertAndPrependInterval) {
  GameObject* go = Make("a");
  // The move is placed at 0.5 to 1.0, then PrependInterval shifts what is already there by 0.25.
  // It runs from 0.75 to 1.25, which is also the new length.
  SequenceHandle seq = Tween::Sequence()
                           .Insert(0.5f, Tween::MoveX(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
                           .PrependInterval(0.25f);
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  Seconds(0.75f);
  EXPECT_EQ(go->transform().position().x, 0.f);
  Seconds(0.25f);
  EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-5f);
  Seconds(0.25f);
  EXPECT_NEAR(go->transform().position().x, 1.f, 1e-6f);
}

TEST_F(TweenTest, BigFramesPlayEverySequenceStepInOrder) {
  GameObject* go = Make("a");
  std::vector<float> seen;
  // Both moves take 1/64 s each, so the timeline needs only half a frame. Each callback must still
  // see the value left by the move just before it. Jumping straight to the final state would log 3
  // twice.
  Tween::Sequence()
      .Append(Tween::MoveX(go->transform(), 1.f, kStep / 4))
      .AppendCallback([&] { seen.push_back(go->transform().position().x); })
      .Append(Tween::MoveX(go->transform(), 3.f, kStep / 4))
      .AppendCallback([&] { seen.push_back(go->transform().position().x); });
  Frames(1);  // the whole sequence fits in one frame
  EXPECT_EQ(seen, (std::vector<float>{1.f, 3.f}));
}

TEST_F(TweenTest, SequenceLoops) {
  GameObject* go = Make("a");
  int callbacks = 0, steps = 0;
  Tween::Sequence()
      .Append(Tween::MoveX(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::MoveY(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(3, LoopType::Restart)
      .OnStepComplete([&] { ++steps; });
  Seconds(1.25f);  // second loop: back at the start values, x half way again
  ExpectVec(go->transform().position(), Vec3(0.5f, 0, 0));
  EXPECT_EQ(callbacks, 1);
  Seconds(1.75f);
  ExpectVec(go->transform().position(), Vec3(1, 1, 0));
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(steps, 3);

  GameObject* b = Make("b");
  SequenceHandle yoyo = Tween::Sequence()
                            .Append(Tween::MoveX(b->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
                            .Append(Tween::MoveY(b->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
                            .SetLoops(-1, LoopType::Yoyo);
  // The sequence lasts 1 s, so 1.25 s means the backward pass stands at 0.75 on the timeline.
  // There the y move is half done and the x move complete.
  Seconds(1.25f);  // playing backwards: y undone, x still 1
  ExpectVec(b->transform().position(), Vec3(1, 0.5f, 0));
  Seconds(0.5f);  // t = 1.75: x half way back
  ExpectVec(b->transform().position(), Vec3(0.5f, 0, 0));
  Seconds(0.5f);  // t = 2.25: forwards again
  ExpectVec(b->transform().position(), Vec3(0.5f, 0, 0));
  EXPECT_TRUE(yoyo.IsActive());
  yoyo.Kill();
}

TEST_F(TweenTest, NestedSequencesAndMisuse) {
  GameObject* go = Make("a");
  std::vector<std::string> warnings;
  // The observer is global and refers to a local vector, so it must be cleared before this test
  // returns. The call at the end does that.
  Log::SetObserver([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  SequenceHandle inner = Tween::Sequence()
                             .Append(Tween::MoveX(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear))
                             .SetLoops(2, LoopType::Yoyo);
  // A nested sequence counts with all of its loops: 0.5 + 2 * 0.5 + 0.5 = 2 s.
  SequenceHandle outer = Tween::Sequence().AppendInterval(0.5f).Append(inner).Append(
      Tween::MoveY(go->transform(), 1.f, 0.5f).SetEase(Ease::Linear));
  EXPECT_FLOAT_EQ(outer.Duration(), 2.f);
  TweenHandle running = Tween::MoveZ(go->transform(), 1.f, 5.f);
  // One frame is enough for outer to count as started and for the z tween to count as running,
  // which is what makes the calls below misuse.
  Frames(1);
  outer.Append(running);              // started: refused
  inner.AppendInterval(1);            // nested: refused
  Tween::Sequence().Append(running);  // running tween: refused
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_FLOAT_EQ(outer.Duration(), 2.f);
  Seconds(0.9375f);  // t = 1.0: inner at the end of its first loop
  EXPECT_NEAR(go->transform().position().x, 1.f, 1e-5f);
  Seconds(0.5f);  // t = 1.5: inner back at the start
  EXPECT_NEAR(go->transform().position().x, 0.f, 1e-5f);
  inner.Kill();  // nested: only the outer sequence controls it
  Seconds(0.5f);
  // 1 + 15 + 8 + 8 = 32 frames have passed, or 2 s. The z tween is 2 / 5 = 0.4 through, and
  // OutQuad gives 1 - 0.6 * 0.6 = 0.64, so the refused calls did not disturb it.
  ExpectVec(go->transform().position(), Vec3(0, 1, 0.64f));  // z: OutQuad(0.4)
  Log::SetObserver(nullptr);
}

// ---- safety of the pass ----

TEST_F(TweenTest, TweensAddedDuringThePassStartNextFrame) {
  // If the tween added from the callback were also advanced in the pass that created it, it would
  // be finished after the second frame. The expected y of 0.5 shows it has had one frame only.
  GameObject* go = Make("a");
  TweenHandle second;
  Tween::MoveX(go->transform(), 1.f, kStep).OnComplete([&] {
    second = Tween::MoveY(go->transform(), 1.f, 2 * kStep).SetEase(Ease::Linear);
  });
  Frames(1);
  ExpectVec(go->transform().position(), Vec3(1, 0, 0));
  EXPECT_TRUE(second.IsActive());
  Frames(1);
  EXPECT_NEAR(go->transform().position().y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, KillingFromCallbacksIsSafe) {
  GameObject* go = Make("a");
  TweenHandle victim = Tween::MoveY(go->transform(), 1.f, 1.f);
  int selfKilledUpdates = 0;
  // Declared before it is assigned so that the callback can capture it by reference and see the
  // final handle.
  TweenHandle self;
  self = Tween::MoveX(go->transform(), 1.f, 1.f).OnUpdate([&] {
    ++selfKilledUpdates;
    // Completing renders the end value, which calls this update callback again before Kill
    // returns. The second call finds the tween already ending, so the recursion stops at two
    // updates.
    self.Kill(true);  // completes itself from inside its own update
    victim.Kill();
  });
  SequenceHandle seq = Tween::Sequence();
  bool afterKill = false;
  seq.Append(Tween::Scale(go->transform(), 2.f, kStep))
      .AppendCallback([&] { seq.Kill(); })
      .AppendCallback([&] { afterKill = true; })
      .AppendInterval(1.f);
  // KillAll runs in the middle of the pass and includes the tween whose callback is calling it.
  // The scale of 2 expected below shows that the sequence made before it has already had its turn.
  TweenHandle last = Tween::MoveZ(go->transform(), 1.f, 1.f).OnStart([this] { engine.tweens().KillAll(); });
  Frames(3);
  EXPECT_EQ(selfKilledUpdates, 2) << "the completing render updates once more";
  EXPECT_EQ(go->transform().position().x, 1.f);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_FALSE(last.IsActive());
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(afterKill) << "a killed sequence runs nothing more";
  EXPECT_EQ(go->transform().localScale(), Vec3(2.f));
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, PoolIsReusedInSteadyState) {
  GameObject* go = Make("a");
  for (int i = 0; i < 600; ++i) Tween::MoveX(go->transform(), 1.f, 0.1f);
  // A 0.1 s tween is past its end after two frames, and by the third all 600 slots are free again.
  // The size measured next is therefore the peak, which later rounds must reuse without growing.
  Frames(3);
  const size_t pool = engine.tweens().PoolSize();
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 600; ++i) Tween::MoveX(go->transform(), 1.f, 0.1f);
    Frames(3);
  }
  EXPECT_EQ(engine.tweens().PoolSize(), pool);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

// Tweens made ahead (behind a loading screen) serve the peak without the pool growing then, and
// live ones keep running across the reservation.
TEST_F(TweenTest, TweensMadeAheadServeThePeak) {
  GameObject* go = Make("a");
  TweenHandle live = Tween::MoveX(go->transform(), 1.f, 1.f);
  engine.tweens().Reserve(1000);
  const size_t pool = engine.tweens().PoolSize();
  // The tween already running keeps its slot, so room for 1000 more means at least 1001.
  EXPECT_GE(pool, 1001u);
  for (int i = 0; i < 1000; ++i) Tween::MoveY(go->transform(), 1.f, 0.1f);
  EXPECT_EQ(engine.tweens().PoolSize(), pool);
  EXPECT_EQ(engine.tweens().ActiveCount(), 1001);
  EXPECT_TRUE(live.IsActive());
  engine.tweens().Reserve(10);  // already there: nothing more is made
  EXPECT_EQ(engine.tweens().PoolSize(), pool);
  // 70 frames are over 4 s, enough for the 0.1 s tweens and the 1 s one. Only the live tween
  // drives x, so its final value shows it kept running after the reservation.
  Frames(70);
  EXPECT_FLOAT_EQ(go->transform().position().x, 1.f);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

// A plain TEST and not the fixture, because the fixture's engine would stay alive throughout and
// there would never be a moment without one.
TEST(TweenHandles, StaleAcrossEngines) {
  TweenHandle old;
  {
    Engine engine;
    GameObject* go = engine.scene().CreateObject("a");
    old = Tween::MoveX(go->transform(), 1.f, 10.f);
    EXPECT_TRUE(old.IsActive());
  }
  EXPECT_FALSE(old.IsActive());
  old.Kill(true);  // no engine: a no-op
  // Without an engine, starting a sequence yields a handle that is not active.
  EXPECT_FALSE(Tween::Sequence().IsActive());
  Engine engine;
  GameObject* go = engine.scene().CreateObject("b");
  // This is the first tween of the new engine, as old was in its own. A handle that compared only
  // a position in the pool could confuse the two.
  TweenHandle fresh = Tween::MoveX(go->transform(), 1.f, 10.f);
  EXPECT_FALSE(old.IsActive()) << "a handle from an earlier engine never matches a new tween";
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace hc
