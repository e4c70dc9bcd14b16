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

// A kind that keeps a record beside each running entry.
struct Kept;
struct KeptRecord {
  const Kept* owner = nullptr;
  int value = 0;
};

}  // namespace

template <>
struct RunRecordOf<Kept> {
  using type = KeptRecord;
};

namespace {

struct Kept : Component {
  void OnEnable() override { listed_.SetRunning(true); }
  void OnDisable() override { listed_.SetRunning(false); }
  void FillRunRecord(KeptRecord& r) const { r = {this, value}; }
  void SetValue(int v) {
    value = v;
    if (KeptRecord* r = listed_.record()) FillRunRecord(*r);
  }
  int value = 0;
  Listed<Kept> listed_{this};
};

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
  // A fixed seed repeats the same sequence of edits on each run, so the step number in a failure
  // leads back to the same state.
  std::mt19937 rng(7);
  std::vector<GameObject*> objects;
  auto check = [&](int step) {
    EXPECT_EQ(Listed<Probe>::InScene(scene), scene.FindObjectsOfType<Probe>()) << "step " << step;
    EXPECT_EQ(Listed<Probe>::InScene(scene, true), scene.FindObjectsOfType<Probe>(true)) << "step " << step;
    std::vector<Probe*> running = scene.FindObjectsOfType<Probe>();
    // The search also answers disabled components on active objects, so these are taken out to get
    // the expected running list.
    std::erase_if(running, [](const Probe* p) { return !p->isActiveAndEnabled(); });
    EXPECT_EQ(Sorted(Listed<Probe>::Running(scene)), running) << "step " << step;
  };
  for (int step = 0; step < 600; ++step) {
    const int what = static_cast<int>(rng() % 8);
    GameObject* pick = objects.empty() ? nullptr : objects[rng() % objects.size()];
    // While there is nothing to pick, an object is created whatever was rolled, so the branches
    // below can use the pick without a null check.
    if (what <= 2 || !pick) {
      // A new object, sometimes under another, with one or two probes among other components.
      GameObject* go = scene.CreateObject("o", pick && what == 1 ? &pick->transform() : nullptr);
      go->AddComponent<Other>();
      // The two rolls are independent, so an object may also end up with no probe at all. That is
      // why the later branches test what GetComponent returns.
      if (rng() % 2) go->AddComponent<Probe>();
      if (rng() % 3 == 0) go->AddComponent<FancyProbe>();
      objects.push_back(go);
    } else if (what == 3) {
      pick->SetActive(!pick->activeSelf());
    } else if (what == 4) {
      if (Probe* p = pick->GetComponent<Probe>()) p->SetEnabled(!p->enabled());
    } else if (what == 5) {
      // The removal waits for a frame, so the check after this step also compares the answers
      // while it is still pending.
      if (Probe* p = pick->GetComponent<Probe>()) scene.Destroy(p);
    } else if (what == 6) {
      scene.Destroy(pick);
      // Children go with their parent, so the whole subtree leaves the pick list now; a later step
      // could otherwise pick an object that a frame has already destroyed. The parent links can
      // still be read here because the destroy is deferred.
      std::erase_if(objects,
                    [pick](GameObject* o) { return o == pick || o->transform().IsChildOf(pick->transform()); });
    } else {
      engine.Run(1);  // destroys take effect
    }
    check(step);
  }
  // Lets destroys that are still pending take effect before the last comparison.
  engine.Run(1);
  check(600);
  EXPECT_GT(Listed<Probe>::InScene(scene).size(), 10u) << "the run left probes to compare";
}

// The records beside the running entries belong to their components whatever joined and left
// (leaving moves the last entry into the place left) and however the entries were sorted, from the
// first look on (which fills the records of those already running) and through every change their
// components make.
TEST(Listed, RecordsStayWithTheirComponents) {
  Engine engine;
  Scene& scene = engine.scene();
  std::mt19937 rng(11);
  std::vector<GameObject*> objects;
  int looks = 0;
  auto check = [&](int step) {
    if (step < 40) return;  // the first look comes after some components already run
    ++looks;
    std::vector<Kept*> running = scene.FindObjectsOfType<Kept>();
    std::erase_if(running, [](const Kept* k) { return !k->isActiveAndEnabled(); });
    std::vector<Kept*> listed;
    for (const auto& e : Listed<Kept>::RunningEntries()) {
      ASSERT_EQ(e.record.owner, e.item) << "step " << step;
      EXPECT_EQ(e.record.value, e.item->value) << "step " << step;
      listed.push_back(e.item);
    }
    auto earlier = [](const Kept* a, const Kept* b) { return a->creationOrder() < b->creationOrder(); };
    std::sort(listed.begin(), listed.end(), earlier);
    EXPECT_EQ(listed, running) << "step " << step;
  };
  for (int step = 0; step < 600; ++step) {
    const int what = static_cast<int>(rng() % 8);
    GameObject* pick = objects.empty() ? nullptr : objects[rng() % objects.size()];
    Kept* kept = pick ? pick->GetComponent<Kept>() : nullptr;
    if (what <= 2 || !pick) {
      GameObject* go = scene.CreateObject("o", pick && what == 1 ? &pick->transform() : nullptr);
      go->AddComponent<Other>();
      go->AddComponent<Kept>()->SetValue(step);
      objects.push_back(go);
    } else if (what == 3) {
      pick->SetActive(!pick->activeSelf());
    } else if (what == 4) {
      if (kept) kept->SetEnabled(!kept->enabled());
    } else if (what == 5) {
      if (kept) kept->SetValue(-step);
    } else if (what == 6) {
      if (rng() % 2) {
        if (kept) scene.Destroy(kept);
      } else {
        scene.Destroy(pick);
        std::erase_if(objects,
                      [pick](GameObject* o) { return o == pick || o->transform().IsChildOf(pick->transform()); });
      }
    } else if (step % 3 == 0) {
      // Put in the order of their values: every record stays with its component, and the
      // components still find their own.
      Listed<Kept>::SortRunning([](const auto& e) { return static_cast<int64_t>(e.item->value) + (1ll << 40); });
      const auto& runs = Listed<Kept>::RunningEntries();
      for (size_t i = 1; i < runs.size(); ++i) ASSERT_LE(runs[i - 1].item->value, runs[i].item->value) << step;
    } else {
      engine.Run(1);  // destroys take effect
    }
    check(step);
  }
  EXPECT_GT(looks, 500);
  EXPECT_GT(Listed<Kept>::RunningEntries().size(), 10u) << "the run left records to compare";
}

TEST(Listed, FirstIsTheEarliestAcceptedOnAnActiveObject) {
  Engine engine;
  Scene& scene = engine.scene();
  std::vector<Probe*> probes;
  for (int i = 0; i < 5; ++i) probes.push_back(scene.CreateObject("p")->AddComponent<Probe>());
  auto notFirst = [&](const Probe& p) { return &p != probes[0]; };
  EXPECT_EQ(Listed<Probe>::First(scene, [](const Probe&) { return true; }), probes[0]);
  EXPECT_EQ(Listed<Probe>::First(scene, notFirst), probes[1]);
  // Probe 0 is refused by the filter and probe 1 is now inactive, so the answer moves on to probe
  // 2.
  probes[1]->gameObject().SetActive(false);
  EXPECT_EQ(Listed<Probe>::First(scene, notFirst), probes[2]) << "inactive objects are passed by";
  EXPECT_EQ(Listed<Probe>::First(scene, [](const Probe&) { return false; }), nullptr);
}

TEST(Listed, HolesLeftByManyDestroysAreClosedAndTheOrderKept) {
  Engine engine;
  Scene& scene = engine.scene();
  // The count is not tied to a scene, so the test looks at the difference from here.
  const size_t before = Listed<Probe>::LiveCount();
  std::vector<Probe*> probes;
  for (int i = 0; i < 200; ++i) probes.push_back(scene.CreateObject("p")->AddComponent<Probe>());
  EXPECT_EQ(Sorted(Listed<Probe>::Running(scene)), probes);
  // Keeps numbers 0, 10, 20 and so on up to 190: 20 of 200 stay, with nine gone after each.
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
  // Removing the first entry after the holes were closed shows that the remaining ones are still
  // found at their new places.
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
  // The filter refuses the only probe on an object, so a result other than null would have to be
  // the loose one.
  EXPECT_EQ(Listed<Probe>::First(engine.scene(), [&](const Probe& p) { return &p != mine; }), nullptr);
}

}  // namespace
}  // namespace hc
