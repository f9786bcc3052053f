#pragma once
#include "Engine/Core/Component.h"
#include <string>

namespace Engine {

class DrawBatcher;
struct CameraView;

/// Base of everything drawn in the world. Draw order: sorting layer, then order in layer, then depth
/// (larger z is farther and drawn first), then creation.
class Renderer : public Component {
public:
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name);
    /// Position of the sorting layer in the project's list (unknown names draw as the first layer).
    int SortingLayerIndex() const { return sortingLayerIndex_; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// Emits this renderer's triangles for a camera.
    virtual void Draw(DrawBatcher& batch, const CameraView& view) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Reads or writes the shared fields: "sortingLayer", "order".
    void ReflectRenderer(Archive& ar);

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayerIndex_ = 0;
    int sortingOrder_ = 0;
    bool registered_ = false;
};

} // namespace Engine
