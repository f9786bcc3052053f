#pragma once

namespace Engine {

class World;
class RenderBackend;

/// Draws the world's screen-space canvases over the world: images (sprite or plain colour) and
/// texts, in hierarchy order, canvases by sorting order, with the caret of a text field being edited.
/// World-space canvases are not drawn yet.
class UIRenderer {
public:
    static void Draw(World& world, RenderBackend& backend);
};

} // namespace Engine
