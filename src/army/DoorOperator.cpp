/*
 * Turns a gate panel's operation into its label text and into a signed change of the head-count.
 * Everything is computed from the arguments and no state is kept. The operation runs in float,
 * while truncation and subtraction run in double, which holds each int exactly.
 */
#include "army/DoorOperator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hc {
namespace {

// Clamps as well as truncates, so a huge finite result becomes an int limit.
double Trunc(double v) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  return std::clamp(std::trunc(v), kMin, kMax);
}

}  // namespace

std::string DoorOperator::GetDoorText(DoorType doorType, float value) {
  const int index = static_cast<int>(doorType);
  if (index < 0 || index >= static_cast<int>(operators.size())) return "";
  return std::string(operators[static_cast<size_t>(index)]) + ShortestNumberText(value);
}

bool DoorOperator::IsInvalid(DoorType doorType, float operateValue) {
  if (!std::isfinite(operateValue)) return true;
  return doorType == DoorType::Divide && operateValue == 0.f;
}

// Works on whole soldiers: 7 divided by 2 is 3.5, which truncates to 3, and 3 - 7 gives -4.
int DoorOperator::GetResultDiff(DoorType doorType, float oldValue, float operateValue) {
  if (!std::isfinite(oldValue)) return 0;
  const double before = Trunc(oldValue);
  float after = 0;
  switch (doorType) {
    case DoorType::Add:
      after = oldValue + operateValue;
      break;
    case DoorType::Subtract:
      after = oldValue - operateValue;
      break;
    case DoorType::Multiply:
      after = oldValue * operateValue;
      break;
    case DoorType::Divide:
      if (operateValue == 0.f) return 0;
      after = oldValue / operateValue;
      break;
    default:
      return static_cast<int>(-before);
  }
  // Finite operands can still overflow float when multiplied, so the result is checked as well.
  if (!std::isfinite(after)) return 0;
  const double diff = Trunc(after) - before;
  // Two values in int range can differ by nearly twice that range, hence a second clamp before the
  // cast.
  return static_cast<int>(std::clamp(diff, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace hc
