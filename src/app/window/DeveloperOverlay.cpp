/*
 * Draws one ImGui window of live figures taken from the engine, the renderer's statistics and the
 * quality settings. It must run between ImGui's new frame and render calls.
 */
#include "app/window/DeveloperOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "core/DeviceQualityManager.h"
#include "platform/QualitySettings.h"

namespace hc::app {

void DrawDeveloperOverlay(bool* open, Engine& engine, const RenderStats& stats, const std::string& glRenderer,
                          bool flyCameraOn) {
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::Begin("Developer", open, ImGuiWindowFlags_AlwaysAutoResize);
  // The floor of 1 avoids dividing by zero before a frame rate is known, and caps the time shown
  // at 1000 ms.
  ImGui::Text("%.1f fps (%.2f ms)", ImGui::GetIO().Framerate, 1000.f / std::max(1.f, ImGui::GetIO().Framerate));
  ImGui::Text("draw calls %d, instances %d, triangles %d", stats.drawCalls, stats.instances, stats.triangles);
  ImGui::Text("objects %zu, game time %.1f s", engine.scene().objectCount(), engine.time().time());
  ImGui::Text("%s", glRenderer.c_str());
  ImGui::Text("quality %s%s", QualityLevelName(QualitySettings::Current().level),
              DeviceQualityManager::SteppedDown() ? " (lowered: slow frames)" : "");
  ImGui::Text("F2 fly camera%s, F11 fullscreen", flyCameraOn ? " (on: WASD QE, arrows)" : "");
  // ImGui needs End after every Begin, even when the window is collapsed.
  ImGui::End();
}

}  // namespace hc::app
