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

}  // namespace
}  // namespace hc
