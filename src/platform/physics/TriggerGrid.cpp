#include "platform/physics/TriggerGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hc::physics {
namespace {
constexpr int kMaxCells = 64;  // an item over more cells goes to its bucket's list of large items
// Below this many item pairs between two buckets every pair is tested, no cells.
constexpr size_t kAllPairsLimit = 512;

// floor(v * inv) as an int (boxes are finite and within the world, so the cell fits).
int CellOf(float v, float inv) {
  const float x = std::clamp(v * inv, -1e9f, 1e9f);
  const int i = static_cast<int>(x);
  return i - (x < static_cast<float>(i) ? 1 : 0);
}

bool BoxesOverlap(const GridItem& a, const GridItem& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

// The bucket pair already holds a trigger and colliding layers; what is left are the body rules.
inline void Consider(const std::vector<GridItem>& items, uint32_t i, uint32_t j,
                     std::vector<std::pair<uint32_t, uint32_t>>& out) {
  const GridItem& a = items[i];
  const GridItem& b = items[j];
  if (a.bodyKey == 0 && b.bodyKey == 0) return;          // a contact needs a body
  if (a.bodyKey != 0 && a.bodyKey == b.bodyKey) return;  // parts of one body
  if (!BoxesOverlap(a, b)) return;
  out.emplace_back(i, j);
}
}  // namespace

void TriggerGrid::ReserveCells(size_t items) {
  // Most items cover one to four cells; the tables are twice their nodes, rounded up.
  if (nodes_.capacity() < 2 * items) nodes_.reserve(2 * items);
  if (heads_.capacity() < 8 * items + 8192) heads_.reserve(8 * items + 8192);  // and 64 for each small bucket
}

void TriggerGrid::Build(Bucket& b, const std::vector<GridItem>& items) {
  b.built = true;
  b.big.clear();
  const size_t first = nodes_.size();
  for (uint32_t i : b.items) {
    const GridItem& it = items[i];
    if (it.big) {
      b.big.push_back(i);
      continue;
    }
    for (int x = it.c0[0]; x <= it.c1[0]; ++x)
      for (int y = it.c0[1]; y <= it.c1[1]; ++y)
        for (int z = it.c0[2]; z <= it.c1[2]; ++z) nodes_.push_back({{x, y, z}, i, -1});
  }
  b.nodeCount = static_cast<uint32_t>(nodes_.size() - first);
  size_t tableSize = 64;
  while (tableSize < b.nodeCount * size_t{2}) tableSize <<= 1;
  b.headBegin = static_cast<uint32_t>(heads_.size());
  heads_.resize(heads_.size() + tableSize, -1);
  b.tableMask = static_cast<uint32_t>(tableSize - 1);
  int32_t* heads = heads_.data() + b.headBegin;
  for (size_t k = first; k < nodes_.size(); ++k) {
    Node& node = nodes_[k];
    const uint32_t h = Hash(node.c[0], node.c[1], node.c[2]) & b.tableMask;
    node.next = heads[h];
    heads[h] = static_cast<int32_t>(k);
  }
}

void TriggerGrid::AllPairs(const Bucket& p, const Bucket& q, bool same, const std::vector<GridItem>& items,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) {
  for (size_t x = 0; x < p.items.size(); ++x)
    for (size_t y = same ? x + 1 : 0; y < q.items.size(); ++y) Consider(items, p.items[x], q.items[y], out);
}

void TriggerGrid::Query(const Bucket& query, const Bucket& built, bool same, const std::vector<GridItem>& items,
                        std::vector<std::pair<uint32_t, uint32_t>>& out) const {
  // Within one bucket a pair is taken from its lower item only.
  for (uint32_t i : query.items) {
    const GridItem& a = items[i];
    if (a.big) {
      for (uint32_t j : built.items)
        if (!same || j > i) Consider(items, i, j, out);
      continue;
    }
    for (uint32_t j : built.big)
      if (!same || j > i) Consider(items, i, j, out);
    if (built.nodeCount == 0) continue;
    const int32_t* heads = heads_.data() + built.headBegin;
    for (int x = a.c0[0]; x <= a.c1[0]; ++x)
      for (int y = a.c0[1]; y <= a.c1[1]; ++y)
        for (int z = a.c0[2]; z <= a.c1[2]; ++z)
          for (int32_t n = heads[Hash(x, y, z) & built.tableMask]; n >= 0; n = nodes_[static_cast<size_t>(n)].next) {
            const Node& node = nodes_[static_cast<size_t>(n)];
            if (node.c[0] != x || node.c[1] != y || node.c[2] != z) continue;
            if (same && node.item <= i) continue;
            const GridItem& b = items[node.item];
            // A pair sharing several cells is taken in the cell of its overlap's low corner.
            if (std::max(a.c0[0], b.c0[0]) != x || std::max(a.c0[1], b.c0[1]) != y || std::max(a.c0[2], b.c0[2]) != z)
              continue;
            Consider(items, i, node.item, out);
          }
  }
}

void TriggerGrid::FindPairs(std::vector<GridItem>& items, const std::array<uint32_t, 32>& layerMasks,
                            std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  nodes_.clear();
  heads_.clear();
  ReserveCells(items.capacity());
  for (uint64_t u = used_; u; u &= u - 1) {
    Bucket& b = buckets_[static_cast<size_t>(std::countr_zero(u))];
    b.items.clear();
    b.built = false;
  }
  const float inv = 1.f / cellSize_;
  uint64_t present = 0;
  for (uint32_t i = 0; i < items.size(); ++i) {
    GridItem& it = items[i];
    if (!it.inWorld) continue;
    const uint32_t bucket = (it.layer & 31u) * 2u + (it.trigger ? 1u : 0u);
    if (!(present & (uint64_t(1) << bucket))) {
      present |= uint64_t(1) << bucket;
      // Room for every item the caller has room for: a bucket growing past its peak in the middle
      // of a fight (the bullets of its finish) would otherwise allocate then.
      std::vector<uint32_t>& list = buckets_[bucket].items;
      if (list.capacity() < items.capacity()) list.reserve(items.capacity());
    }
    buckets_[bucket].items.push_back(i);
    long cells = 1;
    for (int a = 0; a < 3; ++a) {
      it.c0[a] = CellOf(it.min[a], inv);
      it.c1[a] = CellOf(it.max[a], inv);
      cells *= static_cast<long>(it.c1[a]) - it.c0[a] + 1;
    }
    it.big = cells > kMaxCells;
  }
  used_ = present;

  // Every unordered pair of present buckets once: p <= q. Pairs within a bucket and small pairs are
  // done at once; for the others the smaller bucket goes into cells and the larger one looks it up.
  // A bucket that looks up several others (soldiers and bullets each meet the level's triggers and
  // the enemies) looks them up in one grid of all of them, so each of its items looks once.
  std::array<uint64_t, 64> partners{};  // by looking-up bucket: the buckets it looks up
  uint64_t lookers = 0;
  for (uint64_t ps = present; ps; ps &= ps - 1) {
    const uint32_t p = static_cast<uint32_t>(std::countr_zero(ps));
    const uint32_t layerP = p >> 1;
    const bool trigP = p & 1u;
    for (uint64_t qs = present & (~uint64_t(0) << p); qs; qs &= qs - 1) {
      const uint32_t q = static_cast<uint32_t>(std::countr_zero(qs));
      const uint32_t layerQ = q >> 1;
      const bool trigQ = q & 1u;
      if (!trigP && !trigQ) continue;
      if (!((layerMasks[layerP] >> layerQ) & 1u)) continue;
      Bucket& bp = buckets_[p];
      Bucket& bq = buckets_[q];
      const bool same = p == q;
      const size_t np = bp.items.size(), nq = bq.items.size();
      if ((same ? np * (np - 1) / 2 : np * nq) <= kAllPairsLimit) {
        AllPairs(bp, bq, same, items, out);
        continue;
      }
      if (same) {
        if (!bp.built) Build(bp, items);
        Query(bp, bp, true, items, out);
        continue;
      }
      const uint32_t looker = np <= nq ? q : p;
      partners[looker] |= uint64_t(1) << (np <= nq ? p : q);
      lookers |= uint64_t(1) << looker;
    }
  }

  size_t mergedUsed = 0;
  for (uint64_t ls = lookers; ls; ls &= ls - 1) {
    const uint32_t looker = static_cast<uint32_t>(std::countr_zero(ls));
    const uint64_t mask = partners[looker];
    if (std::has_single_bit(mask)) {
      Bucket& built = buckets_[static_cast<size_t>(std::countr_zero(mask))];
      if (!built.built) Build(built, items);
      Query(buckets_[looker], built, false, items, out);
      continue;
    }
    // One grid for each set of buckets looked up together, shared by the buckets that look up the
    // same set.
    size_t m = 0;
    while (m < mergedUsed && merged_[m].mask != mask) ++m;
    if (m == mergedUsed) {
      if (merged_.size() == mergedUsed) merged_.emplace_back();
      Merged& g = merged_[mergedUsed++];
      g.mask = mask;
      g.bucket.items.clear();
      if (g.bucket.items.capacity() < items.capacity()) g.bucket.items.reserve(items.capacity());
      for (uint64_t bs = mask; bs; bs &= bs - 1) {
        const Bucket& part = buckets_[static_cast<size_t>(std::countr_zero(bs))];
        g.bucket.items.insert(g.bucket.items.end(), part.items.begin(), part.items.end());
      }
      Build(g.bucket, items);
    }
    Query(buckets_[looker], merged_[m].bucket, false, items, out);
  }
}

}  // namespace hc::physics
