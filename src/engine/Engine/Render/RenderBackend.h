#pragma once
#include "Engine/Core/Color.h"
#include <cstdint>
#include <string>

namespace Engine {

class Texture;

/// One vertex in view pixels (origin top-left, y down), laid out like SDL_Vertex so a batch goes to
/// SDL_RenderGeometry without copying.
struct RenderVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Counters of the last frame, for tests and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int textureUploads = 0; // uploads since the frame began: a level frame must show 0
    int items = 0;          // renderers drawn
};

/// Where drawing goes. The engine builds batches; a backend only draws them.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Size of the target in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void BeginFrame() { stats_ = {}; }
    virtual void Clear(Color color, const PixelRect& rect) = 0;
    /// Triangles with one texture (null: untextured).
    virtual void DrawGeometry(Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                              int indexCount) = 0;
    virtual void SetClip(const PixelRect* rect) {}
    virtual void EndFrame() {}
    /// Copy of a texture for the backend. Called once per texture.
    virtual void Upload(Texture& texture) = 0;
    virtual void Release(Texture& texture) = 0;
    /// Writes what was drawn last as PNG.
    virtual bool SavePng(const std::string& path) { return false; }

    RenderStats& Stats() { return stats_; }
    const RenderStats& Stats() const { return stats_; }

protected:
    RenderStats stats_;
};

} // namespace Engine
