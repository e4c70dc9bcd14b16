/*
 * Every overridden hook passes its name to Note, which adds it to the component's own list and,
 * when given, to a log that several recorders can share to show their relative order.
 */
#pragma once
// A component that records the hooks it receives, for tests of the frame order and lifecycle.

#include <string>
#include <vector>

#include "platform/Component.h"

namespace hc::test {

class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* log = nullptr, std::string id = "") : log_(log), id_(std::move(id)) {}
  std::vector<std::string> hooks;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    hooks.emplace_back(hook);
    // With id "a", Awake is logged as "a.Awake"; hooks keeps the bare name.
    if (log_) log_->push_back(id_.empty() ? std::string(hook) : id_ + "." + hook);
  }
  // Not owned, may be null, and must outlive the recorder, since OnDestroy still writes to it.
  std::vector<std::string>* log_;
  std::string id_;
};

}  // namespace hc::test
