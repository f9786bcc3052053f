/*
 * Holds image pixels as RGBA bytes and lists the live textures in one registry. Pixels from an
 * image file, from packed words or from a caller all end in the same constructor, which checks the
 * size, registers the object and asks Graphics for the upload.
 */
#include "Engine/Render/Texture.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/RenderBackend.h"
#include "Engine/Render/SdlPixels.h"
#include <SDL_image.h>
#include <algorithm>

namespace Engine {

namespace {
std::vector<Texture*>& Registry() {
    // Never destroyed: textures held by the asset database are freed by static destructors at
    // exit, in an order that may come after this registry's own.
    static auto* all = new std::vector<Texture*>;
    return *all;
}
} // namespace

const std::vector<Texture*>& Texture::All() { return Registry(); }

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
    // Widened to size_t before multiplying, so large sizes do not overflow int. A zero or negative
    // side gives 0, which leaves the texture empty.
    size_t bytes = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    if (bytes > 0 && rgba.size() >= bytes) {
        // A longer buffer is cut to the exact size.
        rgba.resize(bytes);
        pixels_ = std::move(rgba);
        width_ = width;
        height_ = height;
    }
    Registry().push_back(this);
    // Comes last, when the pixels and size to upload are in place.
    Graphics::EnsureUploaded(*this);
}

Texture::~Texture() {
    // The backend releases its copy first, while the handle and the registry entry still exist.
    if (owner_) owner_->Release(*this);
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

std::unique_ptr<Texture> Texture::FromPixels(int w, int h, const std::vector<uint32_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
        uint32_t p = rgba[i];
        // The bytes are taken by shifts, so the result does not depend on the machine's byte
        // order: 0xFF800040 becomes 255, 128, 0, 64.
        bytes[i * 4 + 0] = static_cast<uint8_t>(p >> 24);
        bytes[i * 4 + 1] = static_cast<uint8_t>(p >> 16);
        bytes[i * 4 + 2] = static_cast<uint8_t>(p >> 8);
        bytes[i * 4 + 3] = static_cast<uint8_t>(p);
    }
    return std::make_unique<Texture>(w, h, std::move(bytes));
}

std::unique_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        error = file + ": " + IMG_GetError();
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> bytes = SdlPixels::TakeRgba(s, w, h);
    if (bytes.empty()) {
        error = file + ": " + SDL_GetError();
        return nullptr;
    }
    return std::make_unique<Texture>(w, h, std::move(bytes));
}

} // namespace Engine
