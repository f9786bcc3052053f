#pragma once

namespace Engine {

class RenderBackend;
class Texture;

/// The backend drawing is sent to. None in unit tests (logic still runs); the window sets one.
class Graphics {
public:
    static RenderBackend* Backend() { return backend_; }
    /// Sets the backend and uploads every live texture to it (the old one releases its copies).
    static void SetBackend(RenderBackend* backend);
    /// Uploads one texture to the current backend if it has none yet (called when a texture loads).
    static void EnsureUploaded(Texture& texture);

private:
    static inline RenderBackend* backend_ = nullptr;
};

} // namespace Engine
