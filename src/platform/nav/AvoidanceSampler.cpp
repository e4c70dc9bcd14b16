#include "platform/nav/AvoidanceSampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hc::nav {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMovingEpsilon = 0.0001f;  // a relative speed below this (squared) touches nothing

}  // namespace

void AvoidanceSampler::AddCircle(const float* pos, float radius, const float* vel, const float* dvel) {
  if (count_ >= kMaxCircles) return;
  const int j = count_++;
  px_[j] = pos[0];
  py_[j] = pos[1];
  pz_[j] = pos[2];
  rad_[j] = radius;
  vx_[j] = vel[0];
  vz_[j] = vel[2];
  dvx_[j] = dvel[0];
  dvz_[j] = dvel[2];
}

void AvoidanceSampler::Score(int n, const float* pos, float radius, const float* vel, const float* dvel, float invVmax,
                             const dtObstacleAvoidanceParams& params) {
  // What each disc's sweep needs whatever the candidate: the offset to it and its reach.
  float sx[kMaxCircles], sz[kMaxCircles], sc[kMaxCircles];
  for (int j = 0; j < count_; ++j) {
    sx[j] = px_[j] - pos[0];
    sz[j] = pz_[j] - pos[2];
    const float reach = radius + rad_[j];
    sc[j] = (sx[j] * sx[j] + sz[j] * sz[j]) - reach * reach;
  }
  const float invHoriz = 1.f / params.horizTime;
  const float sides = static_cast<float>(count_);
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.f);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 two = _mm_set1_ps(2.f);
  const __m128 never = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const __m128 moving = _mm_set1_ps(kMovingEpsilon);
  for (int i = 0; i < n; i += 4) {
    const __m128 cx = _mm_load_ps(cx_ + i);
    const __m128 cz = _mm_load_ps(cz_ + i);
    // Straying from the desired and the current velocity.
    __m128 dx = _mm_sub_ps(_mm_set1_ps(dvel[0]), cx);
    __m128 dz = _mm_sub_ps(_mm_set1_ps(dvel[2]), cz);
    const __m128 vpen =
        _mm_mul_ps(_mm_set1_ps(params.weightDesVel),
                   _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz))), _mm_set1_ps(invVmax)));
    dx = _mm_sub_ps(_mm_set1_ps(vel[0]), cx);
    dz = _mm_sub_ps(_mm_set1_ps(vel[2]), cz);
    const __m128 vcpen =
        _mm_mul_ps(_mm_set1_ps(params.weightCurVel),
                   _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz))), _mm_set1_ps(invVmax)));
    // Against each disc: which side it passes on, and when it would touch (the relative velocity
    // is reciprocal: twice the candidate less both current velocities).
    const __m128 ax = _mm_sub_ps(_mm_mul_ps(cx, two), _mm_set1_ps(vel[0]));
    const __m128 az = _mm_sub_ps(_mm_mul_ps(cz, two), _mm_set1_ps(vel[2]));
    __m128 side = zero;
    __m128 tmin = _mm_set1_ps(params.horizTime);
    for (int j = 0; j < count_; ++j) {
      const __m128 vx = _mm_sub_ps(ax, _mm_set1_ps(vx_[j]));
      const __m128 vz = _mm_sub_ps(az, _mm_set1_ps(vz_[j]));
      const __m128 along = _mm_add_ps(
          _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(dpx_[j]), vx), _mm_mul_ps(_mm_set1_ps(dpz_[j]), vz)), half),
          half);
      const __m128 across =
          _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(npx_[j]), vx), _mm_mul_ps(_mm_set1_ps(npz_[j]), vz)), two);
      side = _mm_add_ps(side, _mm_min_ps(one, _mm_max_ps(zero, _mm_min_ps(along, across))));
      const __m128 a = _mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vz, vz));
      const __m128 b = _mm_add_ps(_mm_mul_ps(vx, _mm_set1_ps(sx[j])), _mm_mul_ps(vz, _mm_set1_ps(sz[j])));
      const __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, _mm_set1_ps(sc[j])));
      const __m128 hit = _mm_and_ps(_mm_cmpnlt_ps(a, moving), _mm_cmpnlt_ps(d, zero));
      const __m128 inv = _mm_div_ps(one, a);
      const __m128 rd = _mm_sqrt_ps(d);
      __m128 enter = _mm_mul_ps(_mm_sub_ps(b, rd), inv);
      const __m128 leave = _mm_mul_ps(_mm_add_ps(b, rd), inv);
      // Already overlapping: avoid more, the sooner the deeper.
      const __m128 inside = _mm_and_ps(_mm_cmplt_ps(enter, zero), _mm_cmpgt_ps(leave, zero));
      const __m128 flipped = _mm_mul_ps(_mm_sub_ps(zero, enter), half);
      enter = _mm_or_ps(_mm_and_ps(inside, flipped), _mm_andnot_ps(inside, enter));
      const __m128 ahead = _mm_and_ps(hit, _mm_cmpge_ps(enter, zero));
      tmin = _mm_min_ps(_mm_or_ps(_mm_and_ps(ahead, enter), _mm_andnot_ps(ahead, never)), tmin);
    }
    if (count_ > 0) side = _mm_div_ps(side, _mm_set1_ps(sides));
    const __m128 spen = _mm_mul_ps(_mm_set1_ps(params.weightSide), side);
    const __m128 tpen =
        _mm_mul_ps(_mm_set1_ps(params.weightToi),
                   _mm_div_ps(one, _mm_add_ps(_mm_set1_ps(0.1f), _mm_mul_ps(tmin, _mm_set1_ps(invHoriz)))));
    _mm_store_ps(vpen_ + i, vpen);
    _mm_store_ps(vcpen_ + i, vcpen);
    _mm_store_ps(tmin_ + i, tmin);
    _mm_store_ps(full_ + i, _mm_add_ps(_mm_add_ps(_mm_add_ps(vpen, vcpen), spen), tpen));
  }
#else
  for (int i = 0; i < n; ++i) {
    const float cx = cx_[i], cz = cz_[i];
    float dx = dvel[0] - cx, dz = dvel[2] - cz;
    const float vpen = params.weightDesVel * (std::sqrt(dx * dx + dz * dz) * invVmax);
    dx = vel[0] - cx;
    dz = vel[2] - cz;
    const float vcpen = params.weightCurVel * (std::sqrt(dx * dx + dz * dz) * invVmax);
    const float ax = cx * 2.f - vel[0], az = cz * 2.f - vel[2];
    float side = 0.f;
    float tmin = params.horizTime;
    for (int j = 0; j < count_; ++j) {
      const float vx = ax - vx_[j], vz = az - vz_[j];
      const float along = (dpx_[j] * vx + dpz_[j] * vz) * 0.5f + 0.5f;
      const float across = (npx_[j] * vx + npz_[j] * vz) * 2.f;
      const float m = along < across ? along : across;
      side += m < 0.f ? 0.f : (m > 1.f ? 1.f : m);
      const float a = vx * vx + vz * vz;
      if (a < kMovingEpsilon) continue;
      const float b = vx * sx[j] + vz * sz[j];
      const float d = b * b - a * sc[j];
      if (d < 0.f) continue;
      const float inv = 1.f / a;
      const float rd = std::sqrt(d);
      float enter = (b - rd) * inv;
      const float leave = (b + rd) * inv;
      if (enter < 0.f && leave > 0.f) enter = -enter * 0.5f;
      if (enter >= 0.f && enter < tmin) tmin = enter;
    }
    if (count_ > 0) side /= sides;
    vpen_[i] = vpen;
    vcpen_[i] = vcpen;
    tmin_[i] = tmin;
    full_[i] = vpen + vcpen + params.weightSide * side + params.weightToi * (1.f / (0.1f + tmin * invHoriz));
  }
#endif
}

void AvoidanceSampler::SampleAdaptive(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
                                      float* nvel, const dtObstacleAvoidanceParams& params) {
  // Each disc's direction from the agent, and the side to pass it on: the side its desired
  // velocity, relative to ours, turns away from.
  for (int j = 0; j < count_; ++j) {
    const float ox = px_[j] - pos[0], oy = py_[j] - pos[1], oz = pz_[j] - pos[2];
    const float inv = 1.f / std::sqrt(ox * ox + oy * oy + oz * oz);
    dpx_[j] = ox * inv;
    dpz_[j] = oz * inv;
    const float rx = dvx_[j] - dvel[0], rz = dvz_[j] - dvel[2];
    const float area = rx * dpz_[j] - dpx_[j] * rz;
    if (area < 0.01f) {
      npx_[j] = -dpz_[j];
      npz_[j] = dpx_[j];
    } else {
      npx_[j] = dpz_[j];
      npz_[j] = -dpx_[j];
    }
  }
  const float invVmax = vmax > 0 ? 1.f / vmax : FLT_MAX;

  // The pattern: the centre, then rings of spokes (the outer ring at full spread, each next one
  // nearer and turned by half a spoke), fanned out from the desired direction.
  float pat[(DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1) * 2];
  int npat = 0;
  const int nd = std::clamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
  const int nr = std::clamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
  const int depth = static_cast<int>(params.adaptiveDepth);
  const float da = (1.f / static_cast<float>(nd)) * kPi * 2;
  const float ca = std::cos(da);
  const float sa = std::sin(da);
  float dir[4] = {dvel[0], dvel[2], 0.f, 0.f};  // x, z, then the same turned by half a spoke
  if (const float len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1]); len != 0) {
    const float inv = 1.f / len;
    dir[0] *= inv;
    dir[1] *= inv;
  }
  const float hc = std::cos(da * 0.5f);
  const float hs = std::sin(da * 0.5f);
  dir[2] = dir[0] * hc - dir[1] * hs;
  dir[3] = dir[0] * hs + dir[1] * hc;
  pat[0] = pat[1] = 0.f;
  npat = 1;
  for (int j = 0; j < nr; ++j) {
    const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
    pat[npat * 2 + 0] = dir[(j % 2) * 2] * r;
    pat[npat * 2 + 1] = dir[(j % 2) * 2 + 1] * r;
    const float* right = pat + npat * 2;
    const float* left = right;
    ++npat;
    for (int i = 1; i < nd - 1; i += 2) {
      pat[npat * 2 + 0] = right[0] * ca + right[1] * sa;
      pat[npat * 2 + 1] = -right[0] * sa + right[1] * ca;
      pat[npat * 2 + 2] = left[0] * ca - left[1] * sa;
      pat[npat * 2 + 3] = left[0] * sa + left[1] * ca;
      right = pat + npat * 2;
      left = right + 2;
      npat += 2;
    }
    if ((nd & 1) == 0) {
      // The spoke opposite the first. (Detour writes it one place further on, past the end of
      // the ring, and leaves this place unset; the crowds' patterns have odd counts.)
      pat[npat * 2 + 0] = left[0] * ca - left[1] * sa;
      pat[npat * 2 + 1] = left[0] * sa + left[1] * ca;
      ++npat;
    }
  }

  // Rounds of sampling, each around the last round's best at half the spread.
  float cr = vmax * (1.f - params.velBias);
  float resX = dvel[0] * params.velBias;
  float resZ = dvel[2] * params.velBias;
  const float limit = (vmax + 0.001f) * (vmax + 0.001f);
  const int padded = (npat + 3) / 4 * 4;
  for (int k = 0; k < depth; ++k) {
    for (int i = 0; i < npat; ++i) {
      cx_[i] = resX + pat[i * 2 + 0] * cr;
      cz_[i] = resZ + pat[i * 2 + 1] * cr;
    }
    for (int i = npat; i < padded; ++i) cx_[i] = cz_[i] = 0.f;
    Score(padded, pos, radius, vel, dvel, invVmax, params);
    float minPenalty = FLT_MAX;
    float bestX = 0.f, bestZ = 0.f;
    for (int i = 0; i < npat; ++i) {
      if (cx_[i] * cx_[i] + cz_[i] * cz_[i] > limit) continue;
      // Detour's early outs: a candidate whose speed penalties alone, or whose earliest touch,
      // already cost more than the best so far keeps the best.
      float penalty = full_[i];
      const float rest = minPenalty - vpen_[i] - vcpen_[i];
      const float bailAt = (params.weightToi / rest - 0.1f) * params.horizTime;
      if (bailAt - params.horizTime > -FLT_EPSILON || tmin_[i] < bailAt) penalty = minPenalty;
      if (penalty < minPenalty) {
        minPenalty = penalty;
        bestX = cx_[i];
        bestZ = cz_[i];
      }
    }
    resX = bestX;
    resZ = bestZ;
    cr *= 0.5f;
  }
  nvel[0] = resX;
  nvel[1] = 0.f;
  nvel[2] = resZ;
}

}  // namespace hc::nav
