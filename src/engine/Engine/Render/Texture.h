#pragma once
#include "Engine/Core/Object.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class RenderBackend;

/// Pixels of an image, kept on the CPU side, and the backend's copy of them. The pixels are RGBA
/// bytes (R, G, B, A per pixel), rows top first with no padding.
/// The backend copy is made once: when the texture loads with a backend open, or when a backend opens.
class Texture final : public Object {
public:
    /// rgba holds width × height × 4 bytes; a shorter buffer makes an empty texture.
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Null for an empty texture.
    const uint8_t* Pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
    /// Bytes from one row to the next.
    int Pitch() const { return width_ * 4; }

    /// Backend handle (an SDL_Texture for the SDL backend), null until uploaded.
    void* BackendHandle() const { return handle_; }
    void SetBackendHandle(void* h, RenderBackend* owner) {
        handle_ = h;
        owner_ = owner;
    }
    RenderBackend* Owner() const { return owner_; }

    /// Every live texture (a backend that opens uploads them all).
    static const std::vector<Texture*>& All();

    /// A texture from RGBA words 0xRRGGBBAA (tests, generated shapes). Row-major, top row first.
    static std::unique_ptr<Texture> FromPixels(int w, int h, const std::vector<uint32_t>& rgba);
    /// Loads a PNG; null and error set when it cannot be read.
    static std::unique_ptr<Texture> LoadFile(const std::string& file, std::string& error);

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    void* handle_ = nullptr;
    RenderBackend* owner_ = nullptr;
};

} // namespace Engine
