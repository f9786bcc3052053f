#pragma once
#include "Engine/Core/Object.h"
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Engine {

class RenderBackend;

/// Pixels of an image (RGBA, kept on the CPU side) and the backend's copy of them.
/// The backend copy is made once: when the texture loads with a backend open, or when a backend opens.
class Texture final : public Object {
public:
    /// Takes ownership of the surface (converted to RGBA32).
    explicit Texture(SDL_Surface* surface);
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    SDL_Surface* Surface() const { return surface_; }
    /// Replaces the pixels (text meshes re-rasterised after a change); re-uploads if uploaded.
    void SetSurface(SDL_Surface* surface);

    /// Backend handle (an SDL_Texture for the SDL backend), null until uploaded.
    void* BackendHandle() const { return handle_; }
    void SetBackendHandle(void* h, RenderBackend* owner) {
        handle_ = h;
        owner_ = owner;
    }
    RenderBackend* Owner() const { return owner_; }

    /// Every live texture (a backend that opens uploads them all).
    static const std::vector<Texture*>& All();

    /// A texture from RGBA bytes (tests, generated shapes). Row-major, top row first.
    static std::unique_ptr<Texture> FromPixels(int w, int h, const std::vector<uint32_t>& rgba);
    /// Loads a PNG; null and error set when it cannot be read.
    static std::unique_ptr<Texture> LoadFile(const std::string& file, std::string& error);

private:
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    void* handle_ = nullptr;
    RenderBackend* owner_ = nullptr;
};

} // namespace Engine
