/*
 * Keeps the content folder in one function-local string, set by SetRoot() or filled in by the
 * first Root() call that finds it empty.
 */
#include "core/GameContent.h"

#include <cstdlib>

namespace hc::GameContent {
namespace {
std::string& RootSlot() {
  static std::string root;
  return root;
}
}  // namespace

// Trailing slashes go because Path() adds its own; a lone "/" is kept.
void SetRoot(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  RootSlot() = std::move(folder);
}

const std::string& Root() {
  std::string& root = RootSlot();
  if (root.empty()) {
    const char* source = std::getenv("HC_SOURCE_DIR");
    root = (source && *source) ? std::string(source) + "/data" : std::string("data");
  }
  return root;
}

std::string Path(const std::string& relative) { return Root() + "/" + relative; }

}  // namespace hc::GameContent
