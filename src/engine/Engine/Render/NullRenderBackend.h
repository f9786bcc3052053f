#pragma once
#include "Engine/Render/RenderBackend.h"
#include <vector>

namespace Engine {

/// Draws nothing; counts what it was given. Used by tests and by runs that need no pixels.
class NullRenderBackend final : public RenderBackend {
public:
    NullRenderBackend(int w = 1280, int h = 720) : w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    void Clear(Color, const PixelRect&) override {}
    void DrawGeometry(Texture* texture, const RenderVertex*, int, const int*, int) override {
        textures.push_back(texture);
    }
    void Upload(Texture& texture) override;
    void Release(Texture& texture) override;
    void BeginFrame() override {
        RenderBackend::BeginFrame();
        textures.clear();
    }
    /// The texture of each draw call of the frame, in order.
    std::vector<Texture*> textures;

private:
    int w_, h_;
};

} // namespace Engine
