#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/Listed.h"

namespace hc {
namespace {

struct Probe : Component {
  void OnEnable() override { listed_.SetRunning(true); }
  void OnDisable() override { listed_.SetRunning(false); }
  Listed<Probe> listed_{this};
};
struct FancyProbe : Probe {};  // a kind's subclasses are in its list, as a search finds them too
struct Other : Component {};

// The running list in creation order, as searches answer.
std::vector<Probe*> Sorted(std::vector<Probe*> probes) {
  std::sort(probes.begin(), probes.end(),
            [](const Probe* a, const Probe* b) { return a->creationOrder() < b->creationOrder(); });
  return probes;
}

// Whatever happens to the components, the list answers what a search of the scene answers, and
// its running list the enabled ones of those.
TEST(Listed, AnswersWhatASearchOfTheSceneFinds) {
  Engine engine;
  Scene& scene = engine.scene();
  std::mt19937 rng(7);
  std::vector<GameObject*> objects;
  auto check = [&](int step) {
    EXPECT_EQ(Listed<Probe>::InScene(scene), scene.FindObjectsOfType<Probe>()) << "step " << step;
    EXPECT_EQ(Listed<Probe>::InScene(scene, true), scene.FindObjectsOfType<Probe>(true)) << "step " << step;
    std::vector<Probe*> running = scene.FindObjectsOfType<Probe>();
    std::erase_if(running, [](const Probe* p) { return !p->isActiveAndEnabled(); });
    EXPECT_EQ(Sorted(Listed<Probe>::Running(scene)), running) << "step " << step;
  };
  for (int step = 0; step < 600; ++step) {
    const int what = static_cast<int>(rng() % 8);
    GameObject* pick = objects.empty() ? nullptr : objects[rng() % objects.size()];
    if (what <= 2 || !pick) {
      // A new object, sometimes under another, with one or two probes among other components.
      GameObject* go = scene.CreateObject("o", pick && what == 1 ? &pick->transform() : nullptr);
      go->AddComponent<Other>();
      if (rng() % 2) go->AddComponent<Probe>();
      if (rng() % 3 == 0) go->AddComponent<FancyProbe>();
      objects.push_back(go);
    } else if (what == 3) {
      pick->SetActive(!pick->activeSelf());
    } else if (what == 4) {
      if (Probe* p = pick->GetComponent<Probe>()) p->SetEnabled(!p->enabled());
    } else if (what == 5) {
      if (Probe* p = pick->GetComponent<Probe>()) scene.Destroy(p);
    } else if (what == 6) {
      scene.Destroy(pick);
      std::erase_if(objects,
                    [pick](GameObject* o) { return o == pick || o->transform().IsChildOf(pick->transform()); });
    } else {
      engine.Run(1);  // destroys take effect
    }
    check(step);
  }
  engine.Run(1);
  check(600);
  EXPECT_GT(Listed<Probe>::InScene(scene).size(), 10u) << "the run left probes to compare";
}

TEST(Listed, FirstIsTheEarliestAcceptedOnAnActiveObject) {
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<Probe*> probes;
  for (int i = 0; i < 5; ++i) probes.push_back(scene.CreateObject("p")->AddComponent<Probe>());
  auto notFirst = [&](const Probe& p) { return &p != probes[0]; };
  EXPECT_EQ(Listed<Probe>::First(scene, [](const Probe&) { return true; }), probes[0]);
  EXPECT_EQ(Listed<Probe>::First(scene, notFirst), probes[1]);
  probes[1]->gameObject().SetActive(false);
  EXPECT_EQ(Listed<Probe>::First(scene, notFirst), probes[2]) << "inactive objects are passed by";
  EXPECT_EQ(Listed<Probe>::First(scene, [](const Probe&) { return false; }), nullptr);
}

TEST(Listed, HolesLeftByManyDestroysAreClosedAndTheOrderKept) {
  Engine engine;
  Scene& scene = engine.scene();
  const size_t before = Listed<Probe>::LiveCount();
  std::vector<Probe*> probes;
  for (int i = 0; i < 200; ++i) probes.push_back(scene.CreateObject("p")->AddComponent<Probe>());
  EXPECT_EQ(Sorted(Listed<Probe>::Running(scene)), probes);
  for (int i = 0; i < 200; ++i)
    if (i % 10 != 0) scene.DestroyImmediate(&probes[static_cast<size_t>(i)]->gameObject());
  EXPECT_EQ(Listed<Probe>::LiveCount(), before + 20);
  std::vector<Probe*> kept;
  for (int i = 0; i < 200; i += 10) kept.push_back(probes[static_cast<size_t>(i)]);
  EXPECT_EQ(Listed<Probe>::InScene(scene), kept);
  EXPECT_EQ(Sorted(Listed<Probe>::Running(scene)), kept) << "running ones that went leave the running list";
  Probe* late = scene.CreateObject("late")->AddComponent<Probe>();
  kept.push_back(late);
  EXPECT_EQ(Listed<Probe>::InScene(scene), kept) << "one made after the holes were closed comes last";
  scene.DestroyImmediate(&kept.front()->gameObject());
  kept.erase(kept.begin());
  EXPECT_EQ(Listed<Probe>::InScene(scene), kept);
}

// A kind read only through Running() (the renderer's meshes) never asks for the whole list; a long
// run of the program made and destroyed components level after level and the list kept a hole for
// each of them.
TEST(Listed, AKindReadOnlyWhileRunningStaysTheSizeOfWhatLives) {
  struct Mesh : Probe {};
  Engine engine;
  Scene& scene = engine.scene();
  const size_t before = Listed<Probe>::LiveCount();
  for (int round = 0; round < 50; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 400; ++i) made.push_back(&scene.CreateObject("m")->AddComponent<Mesh>()->gameObject());
    EXPECT_EQ(Listed<Probe>::Running(scene).size(), 400u) << "round " << round;
    for (GameObject* go : made) scene.DestroyImmediate(go);
  }
  EXPECT_EQ(Listed<Probe>::LiveCount(), before);
  EXPECT_LE(Listed<Probe>::SlotCount(), (before + 400) * 8 / 7 + 1);
}

TEST(Listed, AComponentNotOnAnObjectIsNotAnswered) {
  Engine engine;
  Probe* mine = engine.scene().CreateObject("mine")->AddComponent<Probe>();
  const auto loose = std::make_unique<Probe>();  // made, never added to an object
  EXPECT_EQ(Listed<Probe>::InScene(engine.scene()), std::vector<Probe*>{mine});
  EXPECT_EQ(Listed<Probe>::First(engine.scene(), [&](const Probe& p) { return &p != mine; }), nullptr);
}

}  // namespace
}  // namespace hc
