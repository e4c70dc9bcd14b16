#include "platform/physics/TriggerGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hc::physics {
namespace {
constexpr int kMaxCells = 64;  // an item over more cells goes to its bucket's list of large items

int CellOf(float v, float inv) { return static_cast<int>(std::floor(v * inv)); }

bool BoxesOverlap(const GridItem& a, const GridItem& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}
}  // namespace

void TriggerGrid::FindPairs(std::vector<GridItem>& items, const std::array<uint32_t, 32>& layerMasks,
                            std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  nodes_.clear();
  for (auto& l : bigLists_) l.clear();
  for (auto& l : all_) l.clear();
  const float inv = 1.f / cellSize_;
  uint32_t present = 0;

  // Bucket every item into the cells its box covers.
  for (uint32_t i = 0; i < items.size(); ++i) {
    GridItem& it = items[i];
    const uint32_t bucket = it.layer * 2u + (it.trigger ? 1u : 0u);
    present |= 1u << it.layer;
    all_[bucket].push_back(i);
    long cells = 1;
    for (int a = 0; a < 3; ++a) {
      it.c0[a] = CellOf(it.min[a], inv);
      it.c1[a] = CellOf(it.max[a], inv);
      cells *= static_cast<long>(it.c1[a]) - it.c0[a] + 1;
    }
    it.big = cells > kMaxCells;
    if (it.big) {
      bigLists_[bucket].push_back(i);
      continue;
    }
    for (int x = it.c0[0]; x <= it.c1[0]; ++x)
      for (int y = it.c0[1]; y <= it.c1[1]; ++y)
        for (int z = it.c0[2]; z <= it.c1[2]; ++z) nodes_.push_back({{x, y, z}, bucket, i, -1});
  }
  size_t tableSize = 1024;
  while (tableSize < nodes_.size() * 2) tableSize <<= 1;
  heads_.assign(tableSize, -1);
  const uint32_t tableMask = static_cast<uint32_t>(tableSize - 1);
  for (int32_t n = 0; n < static_cast<int32_t>(nodes_.size()); ++n) {
    Node& node = nodes_[static_cast<size_t>(n)];
    const uint32_t h = Hash(node.c[0], node.c[1], node.c[2], node.bucket) & tableMask;
    node.next = heads_[h];
    heads_[h] = n;
  }

  auto consider = [&](uint32_t i, uint32_t j) {
    const GridItem& a = items[i];
    const GridItem& b = items[j];
    if (i == j) return;
    if (b.trigger && b.layer == a.layer && b.serial < a.serial) return;  // the other trigger reports it
    if (a.bodyKey == 0 && b.bodyKey == 0) return;                        // a contact needs a body
    if (a.bodyKey != 0 && a.bodyKey == b.bodyKey) return;                // parts of one body
    if (!BoxesOverlap(a, b)) return;
    out.emplace_back(i, j);
  };

  // Only triggers ask. Solid buckets of every layer it collides with; trigger buckets only of
  // layers at or above its own, so that a trigger-trigger pair is found from one side.
  for (uint32_t i = 0; i < items.size(); ++i) {
    const GridItem& a = items[i];
    if (!a.trigger) continue;
    uint32_t layers = layerMasks[a.layer] & present;
    while (layers) {
      const uint32_t layer = static_cast<uint32_t>(std::countr_zero(layers));
      layers &= layers - 1;
      for (uint32_t trig = 0; trig < 2; ++trig) {
        if (trig && layer < a.layer) continue;
        const uint32_t bucket = layer * 2 + trig;
        if (all_[bucket].empty()) continue;
        if (a.big) {
          for (uint32_t j : all_[bucket]) consider(i, j);
          continue;
        }
        for (uint32_t j : bigLists_[bucket]) consider(i, j);
        for (int x = a.c0[0]; x <= a.c1[0]; ++x)
          for (int y = a.c0[1]; y <= a.c1[1]; ++y)
            for (int z = a.c0[2]; z <= a.c1[2]; ++z) {
              for (int32_t n = heads_[Hash(x, y, z, bucket) & tableMask]; n >= 0;
                   n = nodes_[static_cast<size_t>(n)].next) {
                const Node& node = nodes_[static_cast<size_t>(n)];
                if (node.bucket != bucket || node.c[0] != x || node.c[1] != y || node.c[2] != z) continue;
                const GridItem& b = items[node.item];
                // A pair sharing several cells is taken in the cell of its overlap's low corner.
                if (std::max(a.c0[0], b.c0[0]) != x || std::max(a.c0[1], b.c0[1]) != y ||
                    std::max(a.c0[2], b.c0[2]) != z)
                  continue;
                consider(i, node.item);
              }
            }
      }
    }
  }
}

}  // namespace hc::physics
