#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace hc {
namespace {

template <size_t Bytes>
class Sized : public Component {
 public:
  unsigned char payload[Bytes] = {};
};

TEST(ObjectHeap, PartsOfEverySizeAreAlignedAndFreedRoomIsReused) {
  Engine engine;
  Scene& scene = engine.scene();
  GameObject* holder = scene.CreateObject("holder");
  // Warm up: every size class below has a slab with room to spare.
  std::vector<Component*> parts;
  auto addAll = [&] {
    parts.push_back(holder->AddComponent<Sized<1>>());
    parts.push_back(holder->AddComponent<Sized<8>>());
    parts.push_back(holder->AddComponent<Sized<100>>());
    parts.push_back(holder->AddComponent<Sized<500>>());
    parts.push_back(holder->AddComponent<Sized<2000>>());  // past the largest class: the plain heap
  };
  addAll();
  for (Component* c : parts)
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u) << "parts are placed as the heap would place them";
  if (Object::heapSlabBytes() == 0) GTEST_SKIP() << "sanitizer build: objects come from the plain heap";

  // Objects made and freed over and over take no new slabs once their sizes have one.
  for (int i = 0; i < 3; ++i) scene.DestroyImmediate(scene.CreateObject("warm"));
  const size_t slabs = Object::heapSlabBytes();
  for (int round = 0; round < 200; ++round) {
    GameObject* go = scene.CreateObject("cycled");
    go->AddComponent<Sized<8>>();
    go->AddComponent<Sized<100>>();
    go->AddComponent<Sized<500>>();
    scene.DestroyImmediate(go);
  }
  EXPECT_EQ(Object::heapSlabBytes(), slabs);
  EXPECT_GT(Object::heapFreeBytes(), 0u);

  // An object's parts and its list of them all go back to the slabs, each rounded to its class.
  {
    auto room = [](size_t bytes) { return (bytes + 15) / 16 * 16; };
    GameObject* go = scene.CreateObject("counted");
    go->AddComponent<Sized<8>>();
    go->AddComponent<Sized<100>>();
    go->AddComponent<Sized<500>>();
    const size_t freeBefore = Object::heapFreeBytes();
    scene.DestroyImmediate(go);
    const size_t list = 4 * sizeof(std::unique_ptr<Component>);  // room for four, taken at the first
    EXPECT_EQ(Object::heapFreeBytes() - freeBefore, room(sizeof(GameObject)) + room(sizeof(Sized<8>)) +
                                                        room(sizeof(Sized<100>)) + room(sizeof(Sized<500>)) +
                                                        room(list));
  }

  // Parts of different sizes made one after the other lie together (a fresh object's parts are
  // read together), and freed room is handed out again to its size first.
  {
    void* a = Object::operator new(1000);
    void* b = Object::operator new(1020);
    void* c = Object::operator new(1000);
    const auto at = [](void* p) { return reinterpret_cast<uintptr_t>(p); };
    EXPECT_TRUE(at(b) == at(a) + 1008 || at(c) == at(b) + 1024) << "one slab holds consecutive parts";
    const uintptr_t freedB = at(b);
    const uintptr_t freedC = at(c);
    Object::operator delete(c, 1000);
    Object::operator delete(b, 1020);
    void* c2 = Object::operator new(1000);
    void* b2 = Object::operator new(1020);
    EXPECT_EQ(at(c2), freedC);
    EXPECT_EQ(at(b2), freedB);
    Object::operator delete(a, 1000);
    Object::operator delete(b2, 1020);
    Object::operator delete(c2, 1000);
  }

  // Many live objects of one size do not overlap.
  std::vector<GameObject*> many;
  for (int i = 0; i < 500; ++i) many.push_back(scene.CreateObject("many"));
  std::vector<uintptr_t> at;
  for (GameObject* go : many) at.push_back(reinterpret_cast<uintptr_t>(go));
  std::sort(at.begin(), at.end());
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], sizeof(GameObject));
  for (GameObject* go : many) EXPECT_EQ(go->name(), "many");
}

}  // namespace
}  // namespace hc
