#include "platform/nav/NearestNeighbours.h"

#include <emmintrin.h>

#include <algorithm>
#include <limits>

namespace hc::nav {
namespace {

constexpr int K = kNearestKept;
// Up to this many candidates under the bound are placed by rank, more are inserted one by one.
constexpr int kRanked = 16;

// Inserts a neighbour into a list kept sorted by distance, at most K long; a neighbour as far as
// the farthest kept one goes after it.
inline int AddNeighbour(int idx, float dist, int* ids, float* dists, int n) {
  if (n > 0 && dist >= dists[n - 1]) {
    if (n >= K) return n;
    ids[n] = idx;
    dists[n] = dist;
    return n + 1;
  }
  // The ones not nearer move one place back, from the end (a full list drops its last).
  int i = std::min(n, K - 1);
  for (; i > 0 && !(dist > dists[i - 1]); --i) {
    ids[i] = ids[i - 1];
    dists[i] = dists[i - 1];
  }
  ids[i] = idx;
  dists[i] = dist;
  return std::min(n + 1, K);
}

}  // namespace

int InsertNearest(const int* candidateIds, const float* candidateDists, int count, int* ids, float* dists) {
  count = std::min(count, kNearestCandidates);
  int n = 0;
  for (int j = 0; j < count; ++j) {
    const float d2 = candidateDists[j];
    if (n < K || !(d2 >= dists[K - 1])) n = AddNeighbour(candidateIds[j], d2, ids, dists, n);
  }
  return n;
}

int SelectNearest(const int* candidateIds, const float* candidateDists, int count, int* ids, float* dists) {
  count = std::min(count, kNearestCandidates);
  // With few candidates every one is inserted anyway.
  if (count < 2 * 4) return InsertNearest(candidateIds, candidateDists, count, ids, dists);

  // A bound on the sixth distance: the candidates fall into four lanes (every fourth one), each
  // keeping its two nearest. The four lanes' nearest and the two nearest of the lanes' second
  // nearest are six different candidates, all as near as the larger of the two maxima below, so
  // the sixth nearest of all is too.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  __m128 first = _mm_set1_ps(kInf);
  __m128 second = first;
  for (int i = 0; i < kNearestCandidates; i += 4) {
    const __m128 v = _mm_loadu_ps(candidateDists + i);  // +inf after the last
    second = _mm_min_ps(second, _mm_max_ps(first, v));
    first = _mm_min_ps(first, v);
  }
  alignas(16) float f[4];
  alignas(16) float s[4];
  _mm_store_ps(f, first);
  _mm_store_ps(s, second);
  const float firstMax = std::max(std::max(f[0], f[1]), std::max(f[2], f[3]));
  const float lo01 = std::min(s[0], s[1]), hi01 = std::max(s[0], s[1]);
  const float lo23 = std::min(s[2], s[3]), hi23 = std::max(s[2], s[3]);
  const float bound = std::max(firstMax, std::min(std::max(lo01, lo23), std::min(hi01, hi23)));

  // The candidates under the bound, in the order they were looked at (without a branch: whether
  // one is under it is a coin toss). Seven or eight of 32 in a packed crowd.
  alignas(16) int keptIds[kNearestCandidates];
  alignas(16) float keptDists[kNearestCandidates + kRanked];
  int kept = 0;
  for (int j = 0; j < kNearestCandidates; ++j) {
    keptIds[kept] = candidateIds[j];
    keptDists[kept] = candidateDists[j];
    kept += !(candidateDists[j] > bound);
  }
  if (kept > kRanked) return InsertNearest(candidateIds, candidateDists, count, ids, dists);

  // Six different distances under the bound make the list whatever the order of insertion: the
  // six nearest, nearest first. Each one's place is the number of nearer ones (compared four at a
  // time).
  for (int j = kept; j < kRanked; ++j) keptDists[j] = kInf;
  __m128i ranks[kRanked / 4];
  __m128 others[kRanked / 4];
  for (int v = 0; v < kRanked / 4; ++v) {
    others[v] = _mm_load_ps(keptDists + 4 * v);
    ranks[v] = _mm_setzero_si128();
  }
  if (kept <= 8) {
    for (int j = 0; j < kept; ++j) {
      const __m128 d = _mm_set1_ps(keptDists[j]);
      for (int v = 0; v < 2; ++v) ranks[v] = _mm_sub_epi32(ranks[v], _mm_castps_si128(_mm_cmplt_ps(d, others[v])));
    }
  } else {
    for (int j = 0; j < kept; ++j) {
      const __m128 d = _mm_set1_ps(keptDists[j]);
      for (int v = 0; v < 4; ++v) ranks[v] = _mm_sub_epi32(ranks[v], _mm_castps_si128(_mm_cmplt_ps(d, others[v])));
    }
  }
  alignas(16) int rank[kRanked];
  for (int v = 0; v < kRanked / 4; ++v) _mm_store_si128(reinterpret_cast<__m128i*>(rank + 4 * v), ranks[v]);
  int placedIds[K + 1];
  float placedDists[K + 1];
  std::fill(placedDists, placedDists + K, std::numeric_limits<float>::quiet_NaN());
  int placed = 0;
  for (int j = 0; j < kept; ++j) {
    const int at = std::min(rank[j], K);  // beyond the sixth: the spare place
    placedIds[at] = keptIds[j];
    placedDists[at] = keptDists[j];
    placed += at < K;
  }
  // Where two are equally near they share a place and leave the next one empty (NaN), or there
  // are seven in the first six places: which one goes first then depends on every insertion
  // before, so all are inserted.
  bool increasing = true;
  for (int i = 1; i < K; ++i) increasing &= placedDists[i - 1] < placedDists[i];
  if (!increasing || placed != K) return InsertNearest(candidateIds, candidateDists, count, ids, dists);
  std::copy(placedIds, placedIds + K, ids);
  std::copy(placedDists, placedDists + K, dists);
  return K;
}

}  // namespace hc::nav
