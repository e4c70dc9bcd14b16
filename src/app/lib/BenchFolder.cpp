/*
 * Chooses the run's data folder on construction and deletes it on destruction only if it was
 * created here; a folder that was passed in is left alone.
 */
#include "app/lib/BenchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace hc::app {

namespace fs = std::filesystem;

BenchFolder::BenchFolder(const std::string& given) {
  if (!given.empty()) {
    path_ = given;
    return;
  }
  std::error_code ec;
  std::string templ = (fs::temp_directory_path(ec) / "headcount-bench-XXXXXX").string();
  if (ec) templ = "/tmp/headcount-bench-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) {
    path_ = buf.data();
    owned_ = true;
  }
}

BenchFolder::~BenchFolder() {
  if (!owned_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace hc::app
