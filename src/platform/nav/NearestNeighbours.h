#pragma once
// Picking a crowd agent's nearest neighbours out of the candidates its grid search looked at.
//
// The crowd keeps the six nearest of the first 32 agents in range, nearest first, and has always
// built the list by inserting the candidates one by one in the order they were looked at: a
// candidate as near as the farthest one kept goes after it (or is dropped from a full list), any
// other goes before the kept ones that are as near as itself. InsertNearest does exactly that.
// SelectNearest gives the same list faster: in a packed crowd every agent looks at 32 candidates,
// and inserting each one was the most expensive step of a frame (a mispredicted branch or two per
// candidate). It first bounds the sixth distance from above with a few vector minima, so that only
// the seven or eight candidates under the bound are inserted; where two candidates under the
// bound are equally near, the order of insertion matters, and it inserts all of them instead.

namespace hc::nav {

inline constexpr int kNearestKept = 6;
// A search looks at no more candidates than this.
inline constexpr int kNearestCandidates = 32;

// Keeps the kNearestKept nearest of the first `count` candidates (at most kNearestCandidates;
// agent ids and squared distances) in `ids` and `dists`, nearest first, one at a time in order.
// Returns how many it kept.
int InsertNearest(const int* candidateIds, const float* candidateDists, int count, int* ids, float* dists);
// The same list as InsertNearest, to the last bit and in every tie. Both lists hold
// kNearestCandidates entries whatever the count; the distances are finite up to the count and
// +inf after it (the ids there may be anything).
int SelectNearest(const int* candidateIds, const float* candidateDists, int count, int* ids, float* dists);

}  // namespace hc::nav
