#pragma once
// Every live component of a kind, kept by the kind itself, for code that visits all of them often
// (the renderer's meshes, effects, trails, labels and canvases each frame; the main camera) without
// a search of every component of the scene: a fight holds some 200,000, and a search tests the
// object of each. A kind holds a `Listed<Kind> listed_{this};` member; its components join the list
// when made and leave when they go. Leaving leaves a hole; the next look or the next join closes
// the holes once they are an eighth of the list. Main thread only, like the scene.
//
// A kind whose users only want the running ones (enabled, on an active object) also keeps those
// apart: its OnEnable and OnDisable call SetRunning, and Running() then visits them alone. A fight
// holds 120,000 mesh renderers, most of them parts of pooled bullets waiting in their pools, and
// 9,000 of them draw. The running list is kept from its first look on, so a headless run, which
// never looks, keeps none.
//
// A kind whose visitor reads the same few things of every running component each frame may keep a
// record of them beside its running entry (the mesh renderers' draw records): it specialises
// `RunRecordOf<Kind>` before the kind, fills the record in `void FillRunRecord(Record&) const`
// and refills it through `record()` whenever what it holds changes. The records sit in one dense
// array in the running list's order and move with their components.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace hc {

class Scene;

// No record beside the running entries (every kind but those that specialise it).
struct NoRunRecord {};
template <typename T>
struct RunRecordOf {
  using type = NoRunRecord;
};

template <typename T>
class Listed {
 public:
  using Record = typename RunRecordOf<T>::type;
  static constexpr bool kHasRecord = !std::is_same_v<Record, NoRunRecord>;
  // Joining closes the holes too: kinds read only through Running() never look at the whole list,
  // and a long run of the program would otherwise keep a hole for every component ever made.
  explicit Listed(T* owner) {
    Compact();
    index_ = Entries().size();
    Entries().push_back({owner, this});
  }
  ~Listed() {
    if (running_ && RunsKept()) Leave();
    Entries()[index_] = {nullptr, nullptr};
    ++Holes();
  }
  Listed(const Listed&) = delete;
  Listed& operator=(const Listed&) = delete;

  // The kind's components in `scene`, in creation order: what scene.FindObjectsOfType<T>() finds
  // (components of inactive objects only with includeInactive; disabled ones too).
  static std::vector<T*> InScene(const Scene& scene, bool includeInactive = false) {
    Compact();
    std::vector<T*> out;
    for (const Entry& e : Entries())
      if (Found(e.item, scene, includeInactive)) out.push_back(e.item);
    // Components join a scene as they are made, so this holds already; the answer must not rest
    // on it all the same.
    auto earlier = [](const T* a, const T* b) { return a->creationOrder() < b->creationOrder(); };
    if (!std::is_sorted(out.begin(), out.end(), earlier)) std::stable_sort(out.begin(), out.end(), earlier);
    return out;
  }
  // The first in creation order of the kind's components in `scene` on active objects that `pred`
  // accepts, or null; what a search of the scene for the first such component finds.
  template <typename Pred>
  static T* First(const Scene& scene, Pred&& pred) {
    T* first = nullptr;
    for (const Entry& e : Entries()) {
      T* t = e.item;
      if (Found(t, scene, false) && (!first || t->creationOrder() < first->creationOrder()) && pred(*t)) first = t;
    }
    return first;
  }
  // Live components of the kind in every scene, made or not yet attached (tests).
  static size_t LiveCount() { return Entries().size() - Holes(); }
  // Places the list keeps, holes included (tests).
  static size_t SlotCount() { return Entries().size(); }

  // Called by the kind's OnEnable (true) and OnDisable (false).
  void SetRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    if (!RunsKept()) return;
    if (running)
      Join();
    else
      Leave();
  }
  // The running components in `scene`: what InScene(scene) holds of those enabled on active
  // objects, for kinds that call SetRunning, in no particular order (the same from run to run).
  // The answer stays valid until the next call.
  static const std::vector<T*>& Running(const Scene& scene) {
    KeepRuns();
    static auto* out = new std::vector<T*>();
    out->clear();
    for (const RunEntry& e : Runs())
      if (e.item->inScene() && &e.item->gameObject().scene() == &scene) out->push_back(e.item);
    return *out;
  }

  // The running components of every scene with their records, in the order Running() visits
  // them; kept from this look on, like Running(). Valid until a component joins or leaves.
  struct RunEntry {
    T* item;
    Listed* slot;
    [[no_unique_address]] Record record;
  };
  static const std::vector<RunEntry>& RunningEntries() {
    KeepRuns();
    return Runs();
  }
  // Puts the running entries in the order of `key(entry)` (an integer: a walk over them then reads
  // memory in that order); each keeps its record. The lists it uses keep their room.
  template <typename Key>
  static void SortRunning(Key&& key) {
    std::vector<RunEntry>& runs = Runs();
    static auto* order = new std::vector<std::pair<uint64_t, uint32_t>>();
    static auto* sorted = new std::vector<RunEntry>();
    order->resize(runs.size());
    for (uint32_t i = 0; i < runs.size(); ++i) (*order)[i] = {static_cast<uint64_t>(key(runs[i])), i};
    std::sort(order->begin(), order->end());
    sorted->resize(runs.size());
    for (uint32_t i = 0; i < runs.size(); ++i) {
      RunEntry& e = (*sorted)[i] = runs[(*order)[i].second];
      e.slot->runIndex_ = i;
    }
    runs.swap(*sorted);
  }
  // This component's record while it runs and the records are kept, else null.
  Record* record() {
    if (!running_ || !RunsKept()) return nullptr;
    return &Runs()[runIndex_].record;
  }

 private:
  struct Entry {
    T* item;
    Listed* slot;
  };
  // What a search of `scene` finds: a live entry on an object of that scene, not removed, and on an
  // active object unless inactive ones are asked for.
  static bool Found(const T* t, const Scene& scene, bool includeInactive) {
    return t && t->inScene() && &t->gameObject().scene() == &scene &&
           (includeInactive || t->gameObject().activeInHierarchy());
  }
  // Never destroyed: a component in a static may go after the list.
  static std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
  }
  static size_t& Holes() {
    static size_t holes = 0;
    return holes;
  }
  static void Compact() {
    std::vector<Entry>& entries = Entries();
    if (Holes() == 0 || Holes() * 8 < entries.size()) return;
    size_t w = 0;
    for (const Entry& e : entries)
      if (e.item) {
        e.slot->index_ = w;
        entries[w++] = e;
      }
    entries.resize(w);
    Holes() = 0;
  }

  static void KeepRuns() {
    if (RunsKept()) return;
    // The first look: the list is kept from now on (a run without a renderer never asks).
    RunsKept() = true;
    for (const Entry& e : Entries())
      if (e.item && e.slot->running_) e.slot->Join();
  }
  // The running ones, each knowing its place: joining appends, leaving moves the last one into
  // the place left.
  static std::vector<RunEntry>& Runs() {
    static auto* runs = new std::vector<RunEntry>();
    return *runs;
  }
  static bool& RunsKept() {
    static bool kept = false;
    return kept;
  }
  void Join() {
    runIndex_ = static_cast<uint32_t>(Runs().size());
    RunEntry& e = Runs().emplace_back(RunEntry{Entries()[index_].item, this, {}});
    if constexpr (kHasRecord) e.item->FillRunRecord(e.record);
  }
  void Leave() {
    std::vector<RunEntry>& runs = Runs();
    if (runIndex_ + 1 != runs.size()) {
      runs[runIndex_] = runs.back();
      runs[runIndex_].slot->runIndex_ = runIndex_;
    }
    runs.pop_back();
  }

  size_t index_ = 0;
  bool running_ = false;
  uint32_t runIndex_ = 0;  // its place in Runs() while running
};

}  // namespace hc
