/*
 * Gathers quads and grids into one pending batch of vertices and indices and submits it when the
 * texture changes or Flush is called. Both go through Use first, which may flush, and then add
 * indices relative to the vertices already pending. The last batch stays pending until the caller
 * flushes.
 */
#include "Engine/Render/DrawBatcher.h"
#include "Engine/Core/Mathf.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Texture.h"

namespace Engine {

RenderVertex DrawBatcher::Vertex(Vec2 p, Vec2 uv, Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    return {p.x, p.y, b(c.r), b(c.g), b(c.b), b(c.a), uv.x, uv.y};
}

void DrawBatcher::Use(Texture* texture) {
    // any_ tells an empty batch from one that draws with a null texture.
    if (any_ && texture != texture_) Flush();
    texture_ = texture;
    any_ = true;
}

void DrawBatcher::Quad(Texture* texture, const Vec2 p[4], const Vec2 uv[4], Color color) {
    // Leaving before Use means an invisible quad does not split the current batch.
    if (color.a <= 0) return;
    Use(texture);
    // Read after Use, since a flush there empties vertices_ and restarts numbering at 0.
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex(p[i], uv[i], color));
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void DrawBatcher::Grid(Texture* texture, const std::vector<RenderVertex>& vertices, int cols, int rows) {
    Use(texture);
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // A row holds cols + 1 vertices: with cols 2 and base 0, the first cell uses 0, 1, 4
            // and 3.
            int i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 2, i3 = i0 + cols + 1;
            for (int i : {i0, i1, i2, i0, i2, i3}) indices_.push_back(i);
        }
}

void DrawBatcher::Flush() {
    if (backend_ && !indices_.empty()) {
        // Textures are uploaded when they load; this only catches ones made after the backend opened.
        if (texture_) Graphics::EnsureUploaded(*texture_);
        backend_->DrawGeometry(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
        backend_->Stats().drawCalls++;
        backend_->Stats().vertices += static_cast<int>(vertices_.size());
    }
    // The batch is reset even without a backend, so its geometry is then dropped.
    vertices_.clear();
    indices_.clear();
    any_ = false;
    texture_ = nullptr;
}

} // namespace Engine
