#pragma once
// Level authors' tool: lines a finish area up with the existing one beside it. The existing area is
// the sibling named "FinishSystem" (a child of the same parent, or another root object when this
// one has none). Its local placement is copied onto this object, then every child of it onto each
// of this object's children with the same name, letters compared without regard to case. Reports
// only through the engine log; changes nothing when there is no such sibling.
//
// No game code calls it. Developers run it on one object (SetFinishSystemTransform) or on every
// finish area of the open scene (AlignFinishSystems).

#include "platform/Component.h"

namespace hc {

class Scene;

class FinishSystemPositionSetter : public Component {
 public:
  static constexpr const char* kSiblingName = "FinishSystem";

  enum class Result {
    NoSibling,      // "Finish system couldn't be found"
    AllDuplicated,  // "All items duplicated"
    SomeNotCopied,  // "Some items couldn't be duplicated"
  };

  Result SetFinishSystemTransform();
};

// Developer action: runs SetFinishSystemTransform on every FinishSystemPositionSetter of the scene
// (inactive objects included), in creation order. Returns how many of them found every child.
int AlignFinishSystems(Scene& scene);

}  // namespace hc
