#pragma once
// The level editor's scene ("Editor", opened with `headcount --editor`): the road and items being
// edited, an orbiting camera, and the editor's panels (road pieces, the palette, the selected item's
// record fields, the level number with save, load and try). Every button has a stable name, so
// scripts (--script) drive the editor as a designer would.

namespace hc {

inline constexpr const char* kEditorSceneName = "Editor";

// Registers the editor's scene and the try-out's way back in the game scene.
void RegisterEditor();

}  // namespace hc
