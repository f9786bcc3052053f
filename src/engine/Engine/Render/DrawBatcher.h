#pragma once
#include "Engine/Core/Color.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Render/RenderBackend.h"
#include <vector>

namespace Engine {

class Texture;

/// Collects triangles and sends runs that share a texture to the backend as one call.
class DrawBatcher {
public:
    void Begin(RenderBackend* backend) { backend_ = backend; }
    /// Corners in view pixels: top-left, top-right, bottom-right, bottom-left; uv likewise.
    void Quad(Texture* texture, const Vec2 p[4], const Vec2 uv[4], Color color);
    /// A grid of (cols+1)*(rows+1) vertices, row-major, as triangles.
    void Grid(Texture* texture, const std::vector<RenderVertex>& vertices, int cols, int rows);
    void Flush();

    static RenderVertex Vertex(Vec2 p, Vec2 uv, Color c);

private:
    void Use(Texture* texture);
    RenderBackend* backend_ = nullptr;
    Texture* texture_ = nullptr;
    bool any_ = false;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace Engine
