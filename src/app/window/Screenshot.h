#pragma once
// Reads the current framebuffer and writes it as a PNG.

#include <string>

namespace hc::app {

// False (with a reason) when the pixels cannot be read or the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string* error);

}  // namespace hc::app
