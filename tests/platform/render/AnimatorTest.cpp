#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/render/Animator.h"

namespace hc {
namespace {

TEST(AnimatorParameters, EachNameKeepsItsOwnValueAndTrigger) {
  // More names than a figure usually sets, of every length, so the list grows while values are
  // held; a name that is a prefix of another is a different parameter.
  Engine engine;
  auto* a = engine.scene().CreateObject("fig")->AddComponent<Animator>();
  const int count = 40;
  for (int i = 0; i < count; ++i) a->SetFloat("p" + std::string(static_cast<size_t>(i), 'x'), static_cast<float>(i));
  a->SetInteger("isRun", 3);
  a->SetBool("isRu", true);
  a->SetTrigger("Throw");
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(a->GetFloat("p" + std::string(static_cast<size_t>(i), 'x')), static_cast<float>(i)) << i;
  EXPECT_EQ(a->GetInteger("isRun"), 3);
  EXPECT_TRUE(a->GetBool("isRu"));
  EXPECT_FALSE(a->GetBool("isR")) << "never set";
  EXPECT_EQ(a->GetFloat(""), 0.f);
  EXPECT_TRUE(a->IsTriggerSet("Throw"));
  EXPECT_FALSE(a->IsTriggerSet("isRun")) << "a value is not a trigger";
  EXPECT_EQ(a->GetFloat("Throw"), 0.f) << "a trigger has no value";
  a->ResetTrigger("Throw");
  a->ResetTrigger("never set");
  EXPECT_FALSE(a->IsTriggerSet("Throw"));
  EXPECT_FALSE(a->IsTriggerSet("never set"));

  // Two figures setting the same names keep their own values.
  auto* b = engine.scene().CreateObject("fig2")->AddComponent<Animator>();
  b->SetInteger("isRun", 7);
  EXPECT_EQ(a->GetInteger("isRun"), 3);
  EXPECT_EQ(b->GetInteger("isRun"), 7);
  EXPECT_FALSE(b->GetBool("isRu"));
}

TEST(AnimatorRules, FiguresShareTheirRulesUntilOneChangesItsOwn) {
  Engine engine;
  Scene& scene = engine.scene();
  auto* a = scene.CreateObject("a")->AddComponent<Animator>();
  auto* b = scene.CreateObject("b")->AddComponent<Animator>();
  EXPECT_EQ(a->poseRules.data(), b->poseRules.data()) << "the default rules are one list";
  EXPECT_EQ(a->upperBodyRules.data(), b->upperBodyRules.data());
  EXPECT_EQ(a->poseRules.size(), Animator::DefaultPoseRules().size());
  a->SetBool("isRun", true);
  b->SetBool("isRun", true);
  engine.Step(1 / 60.f);
  ASSERT_EQ(a->pose(), AnimPose::Running);

  // One figure's new first rule changes its pose only; the other keeps the shared list.
  const size_t before = b->poseRules.size();
  a->poseRules.insert(a->poseRules.begin(), PoseRule{"isRun", AnimPose::Dancing});
  engine.Step(1 / 60.f);
  EXPECT_EQ(a->pose(), AnimPose::Dancing);
  EXPECT_EQ(b->pose(), AnimPose::Running);
  EXPECT_EQ(b->poseRules.size(), before);
  EXPECT_EQ(a->poseRules.size(), before + 1);
  EXPECT_EQ(a->poseRules[0].parameter, "isRun");
  EXPECT_EQ(a->poseRules[1].parameter, b->poseRules[0].parameter) << "the rest follows in order";

  // A list given to several figures is one list; a rule added at the end reaches only its holder.
  SharedList<PoseRule> dance{{"isRun", AnimPose::Dancing}};
  b->poseRules = dance;
  a->poseRules = dance;
  EXPECT_EQ(a->poseRules.data(), b->poseRules.data());
  EXPECT_EQ(dance.holders(), 3);
  b->poseRules.push_back(PoseRule{"isFall", AnimPose::Falling});
  b->SetBool("isRun", false);
  b->SetBool("isFall", true);
  engine.Step(1 / 60.f);
  EXPECT_EQ(b->pose(), AnimPose::Falling);
  EXPECT_EQ(a->poseRules.size(), 1u);
  EXPECT_EQ(dance.holders(), 2);

  // An empty list picks the idle pose.
  a->poseRules = SharedList<PoseRule>();
  engine.Step(1 / 60.f);
  EXPECT_EQ(a->pose(), AnimPose::Idle);
  EXPECT_TRUE(a->poseRules.empty());
}

}  // namespace
}  // namespace hc
