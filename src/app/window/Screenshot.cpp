/*
 * Saves the back buffer as a PNG, so it must run with the GL context current, after drawing and
 * before the buffer swap.
 */
#include "app/window/Screenshot.h"

#include <GL/glew.h>

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace hc::app {

bool WriteScreenshot(const std::string& path, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "empty framebuffer";
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  // Packs rows tightly. The default alignment of 4 would pad a 5-pixel row from 15 bytes to 16 and
  // overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "could not read the framebuffer";
    return false;
  }
  // OpenGL returns the bottom row first, while PNG starts at the top.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
    if (error) *error = "could not write " + path;
    return false;
  }
  return true;
}

}  // namespace hc::app
