#include "Engine/Render/NullRenderBackend.h"
#include "Engine/Render/Texture.h"

namespace Engine {

void NullRenderBackend::Upload(Texture& texture) {
    // A non-null token so the texture counts as uploaded.
    texture.SetBackendHandle(&texture, this);
    stats_.textureUploads++;
}

void NullRenderBackend::Release(Texture& texture) { texture.SetBackendHandle(nullptr, nullptr); }

} // namespace Engine
