/*
 * Implements the render backend on an SDL_Renderer, either borrowed from a window or created here
 * over a surface in memory. Uploading stores an SDL texture in the engine's Texture with this
 * backend as its owner; drawing takes that handle, and the owner decides what Release may destroy.
 * SDL textures belong to their renderer, so they are released before the renderer is destroyed or
 * replaced. Screenshots come from captured_ when a frame was kept, otherwise from a fresh read.
 */
#include "Engine/Render/SdlRenderBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Texture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstddef>

namespace Engine {

// DrawGeometry passes RenderVertex arrays to SDL by reinterpreting the pointer, so a change to the
// struct's layout has to stop the build here.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord), "RenderVertex must match SDL_Vertex");

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend* SdlRenderBackend::CreateOffscreen(int width, int height) {
    // Sides below 1 are raised to 1, so a request for 0x0 asks SDL for a 1x1 surface.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, width > 0 ? width : 1, height > 0 ? height : 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Render: cannot create the off-screen target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("Render: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto* b = new SdlRenderBackend(r);
    // These two fields hand the surface and the renderer to the backend, whose destructor then
    // frees them; a window's renderer leaves owned_ false and is not destroyed.
    b->target_ = s;
    b->owned_ = true;
    return b;
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures made by this renderer die with it; forget them first.
    for (Texture* t : Texture::All())
        if (t->Owner() == this) Release(*t);
    if (captured_) SDL_FreeSurface(captured_);
    // The renderer goes before target_, because the software renderer draws into that surface.
    if (owned_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

void SdlRenderBackend::ResizeOffscreen(int width, int height) {
    // A window's renderer, an unchanged size and a side of zero or less all leave the target and
    // its textures as they are.
    if (!owned_ || !target_ || (target_->w == width && target_->h == height) || width <= 0 || height <= 0) return;
    for (Texture* t : Texture::All())
        if (t->Owner() == this) Release(*t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The old SDL textures went with the old renderer, so textures are uploaded again from their
    // own pixels; Upload skips those that have none.
    for (Texture* t : Texture::All()) Upload(*t);
}

int SdlRenderBackend::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderBackend::BeginFrame() {
    RenderBackend::BeginFrame();
    // A clip rectangle left from the previous frame would otherwise cut this one.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderBackend::Clear(Color c, const PixelRect& rect) {
    // Maps 0..1 to 0..255, clamped and rounded: 0.5 becomes 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.f + 0.5f); };
    // Blending is off for the fill so that the colour replaces the old pixels, alpha included; a
    // translucent clear would otherwise let them show through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, b(c.r), b(c.g), b(c.b), b(c.a));
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::DrawGeometry(Texture* texture, const RenderVertex* v, int n, const int* idx, int m) {
    SDL_Texture* t = texture ? static_cast<SDL_Texture*>(texture->BackendHandle()) : nullptr;
    if (texture && !t) return; // upload failed: already logged
    SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(v), n, idx, m);
}

void SdlRenderBackend::SetClip(const PixelRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderBackend::Upload(Texture& texture) {
    // Repeated calls for a texture already held here cost nothing. A failed upload does not set
    // the owner, so a later call tries again.
    if (texture.Owner() == this) return;
    if (!texture.Pixels()) return;
    // A surface over the texture's own bytes (no copy), so SDL picks the renderer's best format.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.Pixels()), texture.Width(),
                                                        texture.Height(), 32, texture.Pitch(), SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
    // The surface only borrows the pixels, so freeing it leaves the texture's bytes alone.
    if (s) SDL_FreeSurface(s);
    if (!t) {
        Log::Warning(std::string("Render: texture upload failed: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texture.SetBackendHandle(t, this);
    stats_.textureUploads++;
}

void SdlRenderBackend::Release(Texture& texture) {
    if (texture.Owner() != this) return;
    if (auto* t = static_cast<SDL_Texture*>(texture.BackendHandle())) SDL_DestroyTexture(t);
    texture.SetBackendHandle(nullptr, nullptr);
}

SDL_Surface* SdlRenderBackend::ReadPixels() const {
    // The conversion makes a new surface even when the format already matches, so the caller can
    // free the result without touching target_.
    if (target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
    int w = Width(), h = Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

void SdlRenderBackend::CaptureFrame() {
    if (target_) return; // the off-screen surface keeps its pixels anyway
    if (captured_) SDL_FreeSurface(captured_);
    captured_ = ReadPixels();
}

bool SdlRenderBackend::SavePng(const std::string& path) {
    SDL_Surface* s = captured_ ? captured_ : ReadPixels();
    if (!s) {
        Log::Error("Screenshot: cannot read the frame's pixels");
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    // A captured frame stays with the backend for later saves; only a surface read just now is
    // freed here.
    if (s != captured_) SDL_FreeSurface(s);
    return ok;
}

} // namespace Engine
