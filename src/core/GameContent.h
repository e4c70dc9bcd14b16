#pragma once
// Where the shipped game content lives (level records, remote settings defaults). The folder is
// chosen once by the app; tests and tools fall back to $HC_SOURCE_DIR/data, then to ./data.

#include <string>

namespace hc::GameContent {

void SetRoot(std::string folder);
const std::string& Root();
// Root() + "/" + relative.
std::string Path(const std::string& relative);

}  // namespace hc::GameContent
