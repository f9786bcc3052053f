/*
 * Keeps textures matched to the current backend; a switch releases the old backend's copies before
 * the new one uploads every live texture.
 */
#include "Engine/Render/Graphics.h"
#include "Engine/Render/RenderBackend.h"
#include "Engine/Render/Texture.h"

namespace Engine {

void Graphics::SetBackend(RenderBackend* backend) {
    if (backend_ == backend) return;
    // backend_ must still be the old one here.
    for (Texture* t : Texture::All())
        if (t->Owner() && t->Owner() == backend_) backend_->Release(*t);
    backend_ = backend;
    if (backend_)
        for (Texture* t : Texture::All()) backend_->Upload(*t);
}

void Graphics::EnsureUploaded(Texture& texture) {
    if (backend_ && texture.Owner() != backend_) backend_->Upload(texture);
}

} // namespace Engine
