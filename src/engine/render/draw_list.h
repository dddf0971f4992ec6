// One frame, ready for the renderer: triangles in window pixels (y down), with premultiplied colours.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/picture.h"

namespace engine {

struct DrawList {
  struct Vertex {
    Vec2 position;
    Pixel color;
    Vec2 uv;
  };

  struct Command {
    enum class Kind : uint8_t {
      Triangles,
      PushLayer,  ///< What follows goes to a fresh, transparent layer.
      PopMasked,  ///< Cuts the layer below the top one to the top one's shape, and draws it down.
    };
    Kind kind = Kind::Triangles;
    Rect clip;
    int texture = 0;
    int firstIndex = 0;
    int indexCount = 0;
  };

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }

  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<Command> commands;
};

}  // namespace engine
