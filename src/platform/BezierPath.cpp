/*
 * Keeps a chain of cubic segments as one flat point list, with the controls in step with the
 * anchors. Editing methods change points_ or a setting, re-place the controls where the Automatic
 * mode needs it, and finish in Changed, which raises version_ and may run the hook.
 * AutoSetAllControls treats the anchors with two neighbours first and the open ends last, because
 * an end control may aim at a control set in the first pass. GetPoint reads through WrapIndex,
 * which also gives a closed path its last segment.
 */
#include "platform/BezierPath.h"

#include <cmath>

namespace hc {

namespace {

// Gives the zero vector for a tiny, NaN or infinite length, so coincident anchors do not put NaN
// into the controls.
Vec3 SafeNormalize(const Vec3& v) {
  const float len = glm::length(v);
  return (len > 1e-9f && std::isfinite(len)) ? v / len : Vec3(0.f);
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vec3>& anchors, bool isClosed) {
  if (anchors.empty()) return;
  points_.push_back(anchors[0]);
  // The zero vectors hold the places of controls that AutoSetAllControls fills in. Three anchors
  // give 1 + 2 * 3 = 7 points, or 9 when closed.
  for (size_t j = 1; j < anchors.size(); ++j) {
    points_.push_back(Vec3(0.f));
    points_.push_back(Vec3(0.f));
    points_.push_back(anchors[j]);
  }
  if (isClosed && anchors.size() >= 2) {
    isClosed_ = true;
    points_.push_back(Vec3(0.f));
    points_.push_back(Vec3(0.f));
  }
  AutoSetAllControls();
}

BezierPath::BezierPath(const BezierPath& other)
    : points_(other.points_),
      isClosed_(other.isClosed_),
      controlMode_(other.controlMode_),
      autoControlLength_(other.autoControlLength_),
      globalNormalsAngle_(other.globalNormalsAngle_),
      version_(other.version_) {}

// This path's own hook stays installed and is not run; only version_ tells of the change.
BezierPath& BezierPath::operator=(const BezierPath& other) {
  if (this == &other) return *this;
  points_ = other.points_;
  isClosed_ = other.isClosed_;
  controlMode_ = other.controlMode_;
  autoControlLength_ = other.autoControlLength_;
  globalNormalsAngle_ = other.globalNormalsAngle_;
  ++version_;  // keeps counting from this path's own history, so owners see the change
  return *this;
}

BezierPath::BezierPath(BezierPath&& other) noexcept
    : points_(std::move(other.points_)),
      isClosed_(other.isClosed_),
      controlMode_(other.controlMode_),
      autoControlLength_(other.autoControlLength_),
      globalNormalsAngle_(other.globalNormalsAngle_),
      version_(other.version_) {}

BezierPath& BezierPath::operator=(BezierPath&& other) noexcept {
  if (this == &other) return *this;
  points_ = std::move(other.points_);
  isClosed_ = other.isClosed_;
  controlMode_ = other.controlMode_;
  autoControlLength_ = other.autoControlLength_;
  globalNormalsAngle_ = other.globalNormalsAngle_;
  ++version_;
  return *this;
}

int BezierPath::NumAnchorPoints() const {
  const int n = NumPoints();
  if (n == 0) return 0;
  // For three anchors: closed, 9 / 3 = 3; open, (7 - 1) / 3 + 1 = 3.
  return isClosed_ ? n / 3 : (n - 1) / 3 + 1;
}

int BezierPath::NumSegments() const {
  const int n = NumPoints();
  if (n < 4) return 0;
  return isClosed_ ? n / 3 : (n - 1) / 3;
}

int BezierPath::WrapIndex(int i) const {
  const int n = NumPoints();
  if (n == 0) return 0;
  // The added n turns a negative remainder positive: with 9 points, -1 becomes (-1 + 9) % 9 = 8,
  // the control before the first anchor.
  if (isClosed_) return ((i % n) + n) % n;
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

Vec3 BezierPath::GetPoint(int i) const {
  if (points_.empty()) return Vec3(0.f);
  return points_[static_cast<size_t>(WrapIndex(i))];
}

std::array<Vec3, 4> BezierPath::GetPointsInSegment(int segment) const {
  const int segments = NumSegments();
  if (segments == 0) {
    const Vec3 p = GetPoint(0);
    return {p, p, p, p};
  }
  const int s = segment < 0 ? 0 : (segment >= segments ? segments - 1 : segment);
  // In the last segment of a closed path the fourth index equals the point count and wraps to the
  // first anchor: with 9 points, segment 2 reads 6, 7, 8 and 0.
  return {GetPoint(s * 3), GetPoint(s * 3 + 1), GetPoint(s * 3 + 2), GetPoint(s * 3 + 3)};
}

bool BezierPath::IsUsable() const {
  if (NumAnchorPoints() < 2) return false;
  for (const Vec3& p : points_)
    if (!IsSane(p)) return false;
  return true;
}

bool BezierPath::SetPoint(int i, const Vec3& position, bool suppressModifiedHook) {
  if (i < 0 || i >= NumPoints()) return false;
  if (controlMode_ == ControlMode::Automatic) {
    if (!IsAnchorIndex(i)) return false;
    points_[static_cast<size_t>(i)] = position;
    AutoSetAllControls();
  } else {
    // Only this point moves; the controls beside a moved anchor stay where they were.
    points_[static_cast<size_t>(i)] = position;
  }
  Changed(suppressModifiedHook);
  return true;
}

void BezierPath::AddAnchor(const Vec3& anchor) {
  if (points_.empty()) {
    points_.push_back(anchor);
    Changed(false);
    return;
  }
  const bool wasClosed = isClosed_;
  // A closed path has at least two anchors and so six points, which leaves enough to take two off.
  if (wasClosed) points_.resize(points_.size() - 2);  // the closing controls go back on below
  const Vec3 last = points_.back();
  // Controls at one and two thirds make the new segment straight. They last in Free mode;
  // Automatic replaces them below.
  points_.push_back(last + (anchor - last) / 3.f);
  points_.push_back(last + (anchor - last) * (2.f / 3.f));
  points_.push_back(anchor);
  if (wasClosed) {
    const Vec3 first = points_.front();
    points_.push_back(anchor + (first - anchor) / 3.f);
    points_.push_back(anchor + (first - anchor) * (2.f / 3.f));
  }
  if (controlMode_ == ControlMode::Automatic) AutoSetAllControls();
  Changed(false);
}

void BezierPath::SetClosed(bool closed) {
  if (closed == isClosed_) return;
  if (closed) {
    if (NumAnchorPoints() < 2) return;  // a single point cannot close on itself
    const Vec3 last = points_.back(), first = points_.front();
    points_.push_back(last + (first - last) / 3.f);
    points_.push_back(last + (first - last) * (2.f / 3.f));
  } else {
    points_.resize(points_.size() - 2);
  }
  // Set before the controls are re-placed, because that step uses it to decide whether the end
  // anchors have two neighbours.
  isClosed_ = closed;
  if (controlMode_ == ControlMode::Automatic) AutoSetAllControls();
  Changed(false);
}

void BezierPath::SetControlMode(ControlMode mode) {
  if (mode == controlMode_) return;
  controlMode_ = mode;
  if (mode == ControlMode::Automatic) AutoSetAllControls();
  Changed(false);
}

void BezierPath::SetAutoControlLength(float length) {
  // NaN would pass through the clamp below, as both its comparisons are false.
  if (!std::isfinite(length)) return;
  length = length < 0.f ? 0.f : (length > 1.f ? 1.f : length);
  if (length == autoControlLength_) return;
  autoControlLength_ = length;
  if (controlMode_ == ControlMode::Automatic) AutoSetAllControls();
  Changed(false);
}

void BezierPath::SetGlobalNormalsAngle(float degrees) {
  if (!std::isfinite(degrees) || degrees == globalNormalsAngle_) return;
  // The controls do not depend on this angle, so they are left alone.
  globalNormalsAngle_ = degrees;
  Changed(false);
}

void BezierPath::NotifyModified() {
  if (modifiedHook_) modifiedHook_();
}

void BezierPath::Changed(bool suppressHook) {
  // Raised before the hook runs, so the hook already sees the new number.
  ++version_;
  if (!suppressHook) NotifyModified();
}

void BezierPath::AutoSetAllControls() {
  if (NumAnchorPoints() < 2) return;
  for (int a = 0; a < NumPoints(); a += 3) AutoSetAnchorControls(a);
  if (!isClosed_) AutoSetOpenEnds();
}

// An interior anchor's controls lie on the line that halves the angle between its neighbours, each
// as long as the control length times the distance to that neighbour.
void BezierPath::AutoSetAnchorControls(int a) {
  const int n = NumPoints();
  const Vec3 anchor = points_[static_cast<size_t>(a)];
  const bool hasPrev = isClosed_ || a > 0;
  const bool hasNext = isClosed_ || a + 3 < n;
  if (!hasPrev || !hasNext) return;  // the open ends are placed afterwards
  // On a closed path these indices wrap: for point 0 the previous anchor is the last one.
  const Vec3 toPrev = GetPoint(a - 3) - anchor;
  const Vec3 toNext = GetPoint(a + 3) - anchor;
  const float distPrev = glm::length(toPrev), distNext = glm::length(toNext);
  // Points along the bisecting line towards the previous side. With the previous anchor 2 units
  // along -x and the next 4 along +z, it becomes (-0.71, 0, -0.71); at control length 0.3 the
  // controls lie 0.6 and 1.2 units from the anchor.
  Vec3 dir = SafeNormalize(toPrev) - SafeNormalize(toNext);
  // Equal unit vectors cancel out, so the full vectors are used; if the distances match too, the
  // result is zero and both controls land on the anchor.
  if (glm::length(dir) < 1e-6f) dir = SafeNormalize(toPrev - toNext);  // a road doubling back on itself
  dir = SafeNormalize(dir);
  points_[static_cast<size_t>(WrapIndex(a - 1))] = anchor + dir * distPrev * autoControlLength_;
  points_[static_cast<size_t>(WrapIndex(a + 1))] = anchor - dir * distNext * autoControlLength_;
}

// The controls of the first and last anchor of an open path point at the neighbouring control.
void BezierPath::AutoSetOpenEnds() {
  const int n = NumPoints();
  const auto at = [this](int i) -> Vec3& { return points_[static_cast<size_t>(i)]; };
  // Two anchors leave no inner control to aim at, so both controls go on the straight line: for
  // ends at 0 and 10 and length 0.3, at 3 and 7.
  if (n == 4) {
    at(1) = at(0) + (at(3) - at(0)) * autoControlLength_;
    at(2) = at(3) + (at(0) - at(3)) * autoControlLength_;
    return;
  }
  // Direction comes from the neighbouring control, length from the distance to the neighbouring
  // anchor.
  at(1) = at(0) + SafeNormalize(at(2) - at(0)) * glm::length(at(3) - at(0)) * autoControlLength_;
  at(n - 2) =
      at(n - 1) + SafeNormalize(at(n - 3) - at(n - 1)) * glm::length(at(n - 4) - at(n - 1)) * autoControlLength_;
}

// The weights add up to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. t is not clamped here.
Vec3 BezierPath::Evaluate(const std::array<Vec3, 4>& s, float t) {
  const float u = 1.f - t;
  return u * u * u * s[0] + 3.f * u * u * t * s[1] + 3.f * u * t * t * s[2] + t * t * t * s[3];
}

// Change per unit of t, not a unit tangent; at t = 0 it is zero if the first control lies on its
// anchor.
Vec3 BezierPath::Derivative(const std::array<Vec3, 4>& s, float t) {
  const float u = 1.f - t;
  return 3.f * u * u * (s[1] - s[0]) + 6.f * u * t * (s[2] - s[1]) + 3.f * t * t * (s[3] - s[2]);
}

}  // namespace hc
