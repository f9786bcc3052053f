#include "Engine/Render/Texture.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/RenderBackend.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
std::vector<Texture*>& Registry() {
    // Never destroyed: textures held by the asset database are freed by static destructors at
    // exit, in an order that may come after this registry's own.
    static auto* all = new std::vector<Texture*>;
    return *all;
}
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}
} // namespace

const std::vector<Texture*>& Texture::All() { return Registry(); }

Texture::Texture(SDL_Surface* surface) {
    surface_ = ToRgba(surface);
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
    Registry().push_back(this);
    Graphics::EnsureUploaded(*this);
}

Texture::~Texture() {
    if (owner_) owner_->Release(*this);
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::SetSurface(SDL_Surface* surface) {
    RenderBackend* owner = owner_;
    if (owner_) owner_->Release(*this);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = ToRgba(surface);
    width_ = surface_ ? surface_->w : 0;
    height_ = surface_ ? surface_->h : 0;
    if (owner) owner->Upload(*this);
}

std::unique_ptr<Texture> Texture::FromPixels(int w, int h, const std::vector<uint32_t>& rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // RGBA32 is byte order R,G,B,A; the input words are 0xRRGGBBAA.
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            uint32_t p = rgba[static_cast<size_t>(y * w + x)];
            row[x * 4 + 0] = static_cast<uint8_t>(p >> 24);
            row[x * 4 + 1] = static_cast<uint8_t>(p >> 16);
            row[x * 4 + 2] = static_cast<uint8_t>(p >> 8);
            row[x * 4 + 3] = static_cast<uint8_t>(p);
        }
    }
    return std::make_unique<Texture>(s);
}

std::unique_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        error = file + ": " + IMG_GetError();
        return nullptr;
    }
    return std::make_unique<Texture>(s);
}

} // namespace Engine
