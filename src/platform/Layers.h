#pragma once
// Layers: every object sits on one of 32 layers (GameObject::layer). A LayerMask is a set of layers
// for queries (overlaps, ray casts); the physics layer collision matrix decides which layers can
// touch at all. Layer names are a small table the game fills at start-up; layer 0 is "Default".

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hc {

inline constexpr int kLayerCount = 32;

struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  // The mask of one layer; an out-of-range layer gives an empty mask.
  static constexpr LayerMask Of(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? LayerMask(1u << layer) : LayerMask();
  }
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m |= Of(l);
    return m;
  }

  constexpr bool Contains(int layer) const { return (value & Of(layer).value) != 0; }
  constexpr bool empty() const { return value == 0; }

  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr LayerMask& operator|=(LayerMask o) {
    value |= o.value;
    return *this;
  }
  constexpr bool operator==(const LayerMask&) const = default;
};

// The layer name table. The game names its layers once at start-up (see its own layer list).
class Layers {
 public:
  // Names a layer; an out-of-range layer is ignored.
  static void SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) Names()[static_cast<size_t>(layer)] = std::move(name);
  }
  // The layer's name, or "" when it has none (or is out of range).
  static const std::string& Name(int layer) {
    static const std::string kNone;
    return (layer >= 0 && layer < kLayerCount) ? Names()[static_cast<size_t>(layer)] : kNone;
  }
  // The layer with that name, or -1.
  static int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
      if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
  }
  // The mask of every named layer; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) m |= LayerMask::Of(NameToLayer(n));
    return m;
  }

 private:
  static std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
      std::array<std::string, kLayerCount> n;
      n[0] = "Default";
      return n;
    }();
    return names;
  }
};

}  // namespace hc
