#include "level/LevelData.h"

#include <charconv>
#include <cstdlib>

#include "platform/GameObject.h"

namespace hc {

void TransformSaveData::SetTransform(GameObject& gameObject) const {
  Transform& t = gameObject.transform();
  t.SetPosition(spawnPoint);
  t.SetRotation(spawnRotation);
  t.SetLocalScale(spawnScale);
}

const char* DoorTypeName(DoorType type) {
  switch (type) {
    case DoorType::Add:
      return "Add";
    case DoorType::Subtract:
      return "Subtract";
    case DoorType::Multiply:
      return "Multiply";
    case DoorType::Divide:
      return "Divide";
  }
  return "Add";
}

std::string ShortestNumberText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

// The type is used directly as an index into kOperators, so it must be one of the four
// enumerators.
SingleDoor::SingleDoor(DoorType type, float value)
    : doorType(type), doorValue(value), operatorString(kOperators[static_cast<size_t>(type)]) {}

SingleDoor SingleDoor::FromName(const std::string& panelName) {
  SingleDoor door;
  const size_t cut = panelName.find('_');
  const std::string kind = panelName.substr(0, cut);
  static constexpr DoorType kTypes[] = {DoorType::Add, DoorType::Subtract, DoorType::Multiply, DoorType::Divide};
  for (DoorType t : kTypes)
    if (kind == DoorTypeName(t)) {
      door.doorType = t;
      door.operatorString = kOperators[static_cast<size_t>(t)];
    }
  if (cut != std::string::npos) {
    // "Multiply_2_left" has underscores at 8 and 10, so one character, "2", is taken. Without a
    // second underscore the length is huge and substr stops at the end of the name.
    const std::string number = panelName.substr(cut + 1, panelName.find('_', cut + 1) - cut - 1);
    float v = 0.f;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    // The whole part must be a number: "2x" leaves the operand at 0.
    if (ec == std::errc() && ptr == number.data() + number.size()) door.doorValue = v;
  }
  return door;
}

SingleDoor::SingleDoor(const Transform& panel) : SingleDoor(FromName(panel.gameObject().name())) {}

std::string SingleDoor::ToDoorName() const {
  return std::string(DoorTypeName(doorType)) + "_" + ShortestNumberText(doorValue);
}
// Uses the stored glyph, not doorType, so a panel with an unknown operation shows just its number.
std::string SingleDoor::ToDoorText() const { return operatorString + ShortestNumberText(doorValue); }

Door::Door(const Transform& gate) {
  for (const Transform* child : gate.children()) singleDoors.emplace_back(*child);
}

RotaterData::RotaterData(const Transform& t) : pos(t.localPosition()), rot(t.localRotation()), scale(t.localScale()) {}

GameSystemData::GameSystemData(const Transform& trigger)
    : triggerPos(trigger.position()), triggerRot(trigger.rotation()), triggerScale(trigger.localScale()) {}

}  // namespace hc
