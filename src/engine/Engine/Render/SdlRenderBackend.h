#pragma once
#include "Engine/Render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

/// Draws through an SDL_Renderer with SDL_RenderGeometry: a window's accelerated renderer, or a
/// software renderer over an off-screen surface (headless screenshots need no display).
class SdlRenderBackend final : public RenderBackend {
public:
    /// Uses a renderer it does not own (the window's); target is its output size.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    /// An off-screen target of this size with a software renderer.
    static SdlRenderBackend* CreateOffscreen(int width, int height);
    ~SdlRenderBackend() override;

    int Width() const override;
    int Height() const override;
    void BeginFrame() override;
    void Clear(Color color, const PixelRect& rect) override;
    void DrawGeometry(Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void SetClip(const PixelRect* rect) override;
    void Upload(Texture& texture) override;
    void Release(Texture& texture) override;
    /// Keeps a copy of the frame for SavePng (the window's back buffer is gone after present).
    void CaptureFrame();
    bool SavePng(const std::string& path) override;
    /// Current pixels as an RGBA surface (caller frees); null on failure.
    SDL_Surface* ReadPixels() const;
    SDL_Renderer* Native() const { return renderer_; }
    /// Off-screen size change (the window's renderer follows its window).
    void ResizeOffscreen(int width, int height);

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr; // off-screen only
    SDL_Surface* captured_ = nullptr;
    bool owned_ = false;
};

} // namespace Engine
