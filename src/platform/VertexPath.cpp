/*
 * Turns a Bézier path into evenly spaced vertices and answers position, direction, normal,
 * rotation and closest-place queries from them. The constructor measures the curve, places points
 * and tangents, then derives normals and bounding spheres from those arrays, so the sampling has
 * to come first. Points, tangents and normals share one index, and at least one vertex exists
 * after construction. Distance queries become time queries, which PlaceAtTime turns into a segment
 * index and a fraction to blend by. The closest-place search runs the other way, from a point back
 * to a time.
 */
#include "platform/VertexPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hc {

namespace {

// Dense steps per spacing while measuring the curve; the vertices are then placed on the curve
// itself, so this only bounds the error of the even spacing.
constexpr double kStepsPerSpacing = 4.0;
// Caps the work on one huge segment; past the cap its measuring steps simply grow longer.
constexpr int kMaxStepsPerSegment = 1 << 16;
constexpr int kChunkSegments = 32;

// A NaN length fails the first comparison, so it takes the fallback just as a zero vector does.
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return (len > 1e-9f && std::isfinite(len)) ? v / len : fallback;
}

Vec3 TangentAt(const std::array<Vec3, 4>& seg, float t, const Vec3& fallback) {
  const Vec3 d = BezierPath::Derivative(seg, t);
  if (glm::length(d) > 1e-6f) return glm::normalize(d);
  // A control sitting on its anchor: look at the curve just around t instead.
  const float a = std::max(0.f, t - 1e-3f), b = std::min(1.f, t + 1e-3f);
  // At t = 0 or 1 the window is one-sided because its ends were clamped to the segment. If even
  // this chord vanishes, the caller's fallback direction is used.
  return SafeNormalize(BezierPath::Evaluate(seg, b) - BezierPath::Evaluate(seg, a), fallback);
}

// Number of measuring steps of a segment, from the length of its control polygon.
int StepsFor(const std::array<Vec3, 4>& seg, double spacing) {
  // The control polygon is never shorter than the curve, so the step count errs on the fine side.
  // For example, a net of 10 at spacing 0.1 gives 400 steps.
  const double net = glm::length(seg[1] - seg[0]) + glm::length(seg[2] - seg[1]) + glm::length(seg[3] - seg[2]);
  const double steps = std::ceil(net / spacing * kStepsPerSpacing);
  // A segment of zero length still gets one step, which keeps the divisions by the step count
  // valid.
  return static_cast<int>(std::clamp(steps, 1.0, static_cast<double>(kMaxStepsPerSegment)));
}

}  // namespace

VertexPath::VertexPath() : points_{Vec3(0.f)}, tangents_{kForward}, normals_{kUp} {}

// Two passes are needed because the even step depends on the total length, which is known only
// once the whole curve has been measured.
VertexPath::VertexPath(const BezierPath& path, float spacing) {
  isClosed_ = path.isClosed();
  if (!path.IsUsable()) {
    const Vec3 first = path.NumPoints() > 0 && IsSane(path.GetPoint(0)) ? path.GetPoint(0) : Vec3(0.f);
    points_ = {first};
    tangents_ = {kForward};
    normals_ = {kUp};
    return;
  }
  // An unusable spacing is replaced by the default rather than raised to the minimum, so 0 gives
  // 0.1 and not 0.001.
  if (!std::isfinite(spacing) || spacing < 1e-3f) spacing = kDefaultSpacing;
  const int segments = path.NumSegments();

  // The polygon's length bounds the curve's: widen the spacing before sampling a huge path.
  double polygon = 0;
  for (int s = 0; s < segments; ++s) {
    const auto seg = path.GetPointsInSegment(s);
    polygon += glm::length(seg[1] - seg[0]) + glm::length(seg[2] - seg[1]) + glm::length(seg[3] - seg[2]);
  }
  double measureSpacing = std::max<double>(spacing, polygon / kMaxVertices);

  // Pass 1: the curve's length.
  double total = 0;
  for (int s = 0; s < segments; ++s) {
    const auto seg = path.GetPointsInSegment(s);
    const int steps = StepsFor(seg, measureSpacing);
    Vec3 prev = seg[0];
    for (int j = 1; j <= steps; ++j) {
      const Vec3 p = BezierPath::Evaluate(seg, static_cast<float>(j) / static_cast<float>(steps));
      total += glm::length(p - prev);
      prev = p;
    }
  }
  const double wanted = std::ceil(total / spacing);
  // This counts gaps, not vertices, hence the cap one below kMaxVertices. Rounding up keeps the
  // step within the requested spacing unless the cap applies: length 1.05 at 0.1 gives 11 gaps of
  // about 0.095. A curve of zero length still gets one gap and so two vertices.
  const int count = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMaxVertices - 1)));
  const double step = total / count;

  // Pass 2: walk the same steps again and put a vertex on the curve every `step`.
  points_.reserve(static_cast<size_t>(count) + 1);
  tangents_.reserve(static_cast<size_t>(count) + 1);
  {
    const auto first = path.GetPointsInSegment(0);
    points_.push_back(first[0]);
    tangents_.push_back(TangentAt(first, 0.f, kForward));
  }
  double travelled = 0;
  int k = 1;
  for (int s = 0; s < segments; ++s) {
    const auto seg = path.GetPointsInSegment(s);
    // The step count must match the first pass exactly, or the distance travelled would no longer
    // add up to the measured total.
    const int steps = StepsFor(seg, measureSpacing);
    Vec3 prev = seg[0];
    float prevT = 0.f;
    for (int j = 1; j <= steps; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(steps);
      const Vec3 p = BezierPath::Evaluate(seg, t);
      const double d = glm::length(p - prev);
      // One measuring step can hold several vertices, hence a loop. The target is step * k rather
      // than a running sum, so rounding does not accumulate, and k stops short of count because
      // the end vertex is added separately.
      while (k < count && travelled + d >= step * k) {
        // With step 0.1, k = 3, 0.28 travelled and d = 0.04, the target 0.3 lies halfway through
        // this measuring step, so f is 0.5.
        const double f = d > 0 ? (step * k - travelled) / d : 0.0;
        const float tt = prevT + (t - prevT) * static_cast<float>(f);
        points_.push_back(BezierPath::Evaluate(seg, tt));
        tangents_.push_back(TangentAt(seg, tt, tangents_.back()));
        ++k;
      }
      travelled += d;
      prev = p;
      prevT = t;
    }
  }
  const auto last = path.GetPointsInSegment(segments - 1);
  while (static_cast<int>(points_.size()) <= count) {  // the end itself (and any rounding shortfall)
    points_.push_back(last[3]);
    tangents_.push_back(TangentAt(last, 1.f, tangents_.back()));
  }

  length_ = static_cast<float>(total);
  spacing_ = static_cast<float>(step);
  valid_ = true;
  BuildNormals(path.globalNormalsAngle());
  BuildChunks();
}

// Rotation-minimising frames (double reflection): the normal turns with the road as little as
// possible, then every normal is turned by the path's global angle about its tangent.
void VertexPath::BuildNormals(float globalAngle) {
  const size_t n = points_.size();
  normals_.assign(n, Vec3(0.f));
  // The first normal is square to both kUp and the starting tangent, so it points sideways from
  // the road rather than up.
  Vec3 side = glm::cross(kUp, tangents_[0]);
  if (glm::length(side) < 1e-6f) side = glm::cross(kForward, tangents_[0]);  // a road starting straight up
  normals_[0] = SafeNormalize(side, kRight);
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3 v1 = points_[i + 1] - points_[i];
    const float c1 = glm::dot(v1, v1);
    Vec3 r = normals_[i];
    Vec3 t = tangents_[i];
    // Reflects the frame across the plane midway between the two vertices. Coincident vertices
    // have no such plane, and dividing by c1 would blow up, so the frame is carried over as it is.
    if (c1 > 1e-12f) {
      r -= (2.f / c1) * glm::dot(v1, r) * v1;
      t -= (2.f / c1) * glm::dot(v1, t) * v1;
    }
    // The second reflection takes the reflected tangent onto the next vertex's real tangent and
    // carries the normal with it.
    const Vec3 v2 = tangents_[i + 1] - t;
    const float c2 = glm::dot(v2, v2);
    if (c2 > 1e-12f) r -= (2.f / c2) * glm::dot(v2, r) * v2;
    // Keep it exactly square to the tangent so rounding does not pile up along a long road.
    const Vec3& tn = tangents_[i + 1];
    normals_[i + 1] = SafeNormalize(r - glm::dot(r, tn) * tn, normals_[i]);
  }
  if (isClosed_ && n > 2) {
    // Spread the twist left over at the seam along the loop so the normals meet.
    const float twist = SignedAngle(normals_[n - 1], normals_[0], tangents_[n - 1]);
    for (size_t i = 1; i < n; ++i) {
      // Vertex 0 stays put and the last one takes the full twist: with 5 vertices and 40 degrees
      // left over, the turns are 10, 20, 30 and 40.
      const float share = twist * static_cast<float>(i) / static_cast<float>(n - 1);
      normals_[i] = AngleAxis(share, tangents_[i]) * normals_[i];
    }
  }
  if (globalAngle != 0.f)
    for (size_t i = 0; i < n; ++i) normals_[i] = AngleAxis(globalAngle, tangents_[i]) * normals_[i];
}

void VertexPath::BuildChunks() {
  const int segments = NumPoints() - 1;
  for (int first = 0; first < segments; first += kChunkSegments) {
    const int last = std::min(segments, first + kChunkSegments);
    Vec3 lo = points_[static_cast<size_t>(first)], hi = lo;
    // The end vertex is included because it closes the last segment, so neighbouring chunks share
    // a vertex: 100 segments give 0–32, 32–64, 64–96 and 96–100.
    for (int i = first; i <= last; ++i) {
      lo = glm::min(lo, points_[static_cast<size_t>(i)]);
      hi = glm::max(hi, points_[static_cast<size_t>(i)]);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.f;
    for (int i = first; i <= last; ++i)
      radius = std::max(radius, glm::length(points_[static_cast<size_t>(i)] - centre));
    // The slight padding keeps rounding from leaving a vertex outside its sphere, which could make
    // the closest-point search skip the right chunk.
    chunks_.push_back({centre, radius * 1.0001f + 1e-4f, first, last});
  }
}

size_t VertexPath::Clamp(int i) const {
  const int n = NumPoints();
  return static_cast<size_t>(i < 0 ? 0 : (i >= n ? n - 1 : i));
}

float VertexPath::GetDistance(int i) const {
  const int n = NumPoints();
  if (n < 2) return 0.f;
  return length_ * static_cast<float>(Clamp(i)) / static_cast<float>(n - 1);
}

float VertexPath::ApplyEndInstruction(float t, EndOfPathInstruction end) {
  if (std::isnan(t)) return 0.f;
  // Infinities are settled here because the floor and fmod arithmetic below would turn them into
  // NaN.
  if (std::isinf(t)) return (t > 0 && end != EndOfPathInstruction::Loop) ? 1.f : 0.f;
  switch (end) {
    case EndOfPathInstruction::Loop: {
      // Flooring wraps negative times too, so -0.25 becomes 0.75. A time of exactly 1 becomes 0,
      // so a loop reads its end as its start.
      const double r = static_cast<double>(t) - std::floor(static_cast<double>(t));
      return static_cast<float>(std::clamp(r, 0.0, 1.0));
    }
    case EndOfPathInstruction::Reverse: {
      // The pattern repeats every 2 and mirrors around 0: 1.25 gives 0.75, 2.25 gives 0.25 and
      // -0.25 gives 0.25.
      const double m = std::fmod(std::fabs(static_cast<double>(t)), 2.0);
      return static_cast<float>(m > 1.0 ? 2.0 - m : m);
    }
    case EndOfPathInstruction::Stop:
    default:
      return t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
  }
}

VertexPath::Place VertexPath::PlaceAtTime(float t, EndOfPathInstruction end) const {
  const int n = NumPoints();
  if (n < 2) return {0, 0.f};
  const float x = ApplyEndInstruction(t, end) * static_cast<float>(n - 1);
  int i = static_cast<int>(std::floor(x));
  // The end is expressed as the last segment at fraction 1, so callers can read index + 1 whenever
  // there are two or more vertices. With 5 vertices, time 0.6 gives index 2 and fraction 0.4.
  if (i >= n - 1) return {n - 2, 1.f};
  if (i < 0) i = 0;
  return {i, std::clamp(x - static_cast<float>(i), 0.f, 1.f)};
}

Vec3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
  if (NumPoints() < 2) return points_[0];
  const Place p = PlaceAtTime(t, end);
  const size_t i = static_cast<size_t>(p.index);
  return glm::mix(points_[i], points_[i + 1], p.frac);
}

Vec3 VertexPath::GetPointAtDistance(float d, EndOfPathInstruction end) const {
  // The time is left unclamped so that the end instruction still sees how far the distance
  // overshoots.
  return GetPointAtTime(DistanceToTime(d), end);
}

Vec3 VertexPath::GetDirectionAtTime(float t, EndOfPathInstruction end) const {
  if (NumPoints() < 2) return tangents_[0];
  const Place p = PlaceAtTime(t, end);
  const size_t i = static_cast<size_t>(p.index);
  // Blending unit vectors shortens them, and opposite ones can cancel out, in which case the
  // earlier vertex's tangent stands in.
  return SafeNormalize(glm::mix(tangents_[i], tangents_[i + 1], p.frac), tangents_[i]);
}

Vec3 VertexPath::GetDirectionAtDistance(float d, EndOfPathInstruction end) const {
  return GetDirectionAtTime(DistanceToTime(d), end);
}

Vec3 VertexPath::GetNormalAtTime(float t, EndOfPathInstruction end) const {
  if (NumPoints() < 2) return normals_[0];
  const Place p = PlaceAtTime(t, end);
  const size_t i = static_cast<size_t>(p.index);
  return SafeNormalize(glm::mix(normals_[i], normals_[i + 1], p.frac), normals_[i]);
}

Vec3 VertexPath::GetNormalAtDistance(float d, EndOfPathInstruction end) const {
  return GetNormalAtTime(DistanceToTime(d), end);
}

Quat VertexPath::GetRotationAtTime(float t, EndOfPathInstruction end) const {
  return LookRotation(GetDirectionAtTime(t, end), GetNormalAtTime(t, end));
}

Quat VertexPath::GetRotationAtDistance(float d, EndOfPathInstruction end) const {
  return GetRotationAtTime(DistanceToTime(d), end);
}

float VertexPath::GetClosestTimeOnPath(const Vec3& p) const {
  const int n = NumPoints();
  if (n < 2 || !IsSane(p, std::numeric_limits<float>::max())) return 0.f;
  float best = std::numeric_limits<float>::infinity();
  int bestIndex = 0;
  float bestFrac = 0.f;
  const auto scan = [&](const Chunk& c) {
    for (int i = c.first; i < c.last; ++i) {
      const Vec3& a = points_[static_cast<size_t>(i)];
      const Vec3 e = points_[static_cast<size_t>(i) + 1] - a;
      const float l2 = glm::dot(e, e);
      // Projects the point onto the segment and holds it between the ends; a segment of zero
      // length is measured from its start vertex.
      const float s = l2 > 0.f ? std::clamp(glm::dot(p - a, e) / l2, 0.f, 1.f) : 0.f;
      const Vec3 q = a + e * s;
      const float d2 = glm::dot(p - q, p - q);
      // Equal distances go to the earlier place along the road, whatever order chunks are seen in.
      if (d2 < best || (d2 == best && i < bestIndex)) {
        best = d2;
        bestIndex = i;
        bestFrac = s;
      }
    }
  };
  // A lower bound on the distance from the point to anything in the chunk, and zero when the point
  // is inside the sphere.
  const auto gap = [&](const Chunk& c) { return std::max(0.f, glm::length(p - c.centre) - c.radius); };
  // Start with the chunk that may come nearest, so the others can mostly be skipped.
  size_t seed = 0;
  float seedGap = std::numeric_limits<float>::infinity();
  for (size_t k = 0; k < chunks_.size(); ++k)
    if (const float g = gap(chunks_[k]); g < seedGap) seedGap = g, seed = k;
  scan(chunks_[seed]);
  for (size_t k = 0; k < chunks_.size(); ++k) {
    if (k == seed) continue;
    const float g = gap(chunks_[k]);
    // Squared to compare with best: a gap of 3 cannot beat a best of 4. Equality is still scanned,
    // so an equally near but earlier place can win the tie.
    if (g * g > best) continue;
    scan(chunks_[k]);
  }
  return (static_cast<float>(bestIndex) + bestFrac) / static_cast<float>(n - 1);
}

float VertexPath::GetClosestDistanceAlongPath(const Vec3& p) const { return GetClosestTimeOnPath(p) * length_; }

Vec3 VertexPath::GetClosestPointOnPath(const Vec3& p) const {
  // Stop is required here, since Loop would turn a closest time of 1 into the start of the path.
  return GetPointAtTime(GetClosestTimeOnPath(p), EndOfPathInstruction::Stop);
}

}  // namespace hc
