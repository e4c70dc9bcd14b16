/*
 * Copies the local placement of a sibling finish area, and of its children matched by name, onto
 * this object and its children. SetFinishSystemTransform searches the list from Siblings and
 * returns before changing anything when no sibling fits. AlignFinishSystems repeats this across a
 * scene and counts the complete matches.
 */
#include "finish/FinishSystemPositionSetter.h"

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Scene.h"

namespace hc {
namespace {

// Upper case as the invariant culture has it for the names authors type (ASCII letters; other
// bytes, such as those of UTF-8 sequences, stay as they are).
std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The list includes `self`, so the caller has to leave it out. Pointers are copied out, not the
// transforms.
std::vector<Transform*> Siblings(GameObject& self) {
  if (Transform* parent = self.transform().parent()) return {parent->children().begin(), parent->children().end()};
  std::vector<Transform*> roots;
  for (GameObject* go : self.scene().RootObjects()) roots.push_back(&go->transform());
  return roots;
}

void CopyLocal(const Transform& from, Transform& to) {
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
}

}  // namespace

FinishSystemPositionSetter::Result FinishSystemPositionSetter::SetFinishSystemTransform() {
  Transform* sibling = nullptr;
  for (Transform* t : Siblings(gameObject()))
    if (t != &transform() && t->gameObject().name() == kSiblingName) {
      sibling = t;
      break;
    }
  if (!sibling) {
    Log::Info("Finish system couldn't be found");
    return Result::NoSibling;
  }
  // Both objects have the same parent, or none, so equal local values put them in the same place.
  CopyLocal(*sibling, transform());
  // Own names are upper-cased once, not once per sibling child.
  const std::vector<Transform*> own(transform().children().begin(), transform().children().end());
  std::vector<std::string> ownNames;
  ownNames.reserve(own.size());
  for (const Transform* c : own) ownNames.push_back(Upper(c->gameObject().name()));

  bool all = true;
  for (const Transform* source : sibling->children()) {
    const std::string name = Upper(source->gameObject().name());
    bool matched = false;
    // No break after a match: two own children named "Plate" and "plate" both receive the
    // placement. If two source children share a name, the later one overwrites the earlier.
    for (size_t i = 0; i < own.size(); ++i)
      if (ownNames[i] == name) {
        CopyLocal(*source, *own[i]);
        matched = true;
      }
    if (!matched) {
      Log::Info(source->gameObject().name() + " cannot be copied");
      // A missing counterpart does not stop the copying, so the remaining children are still
      // placed. Own children that the sibling lacks stay where they are and do not affect the
      // result.
      all = false;
    }
  }
  Log::Info(all ? "All items duplicated" : "Some items couldn't be duplicated");
  return all ? Result::AllDuplicated : Result::SomeNotCopied;
}

int AlignFinishSystems(Scene& scene) {
  int aligned = 0;
  for (FinishSystemPositionSetter* setter : scene.FindObjectsOfType<FinishSystemPositionSetter>(true))
    aligned += setter->SetFinishSystemTransform() == FinishSystemPositionSetter::Result::AllDuplicated;
  return aligned;
}

}  // namespace hc
