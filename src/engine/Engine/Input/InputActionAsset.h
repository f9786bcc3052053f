#pragma once
#include "Engine/Input/InputActionMap.h"
#include "Engine/Reflection/JsonFwd.h"
#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// An input-action definition read from its JSON text: maps of actions, each bound to controls or to
/// composites ("2DVector" with its up/down/left/right parts, "1DAxis" with negative/positive).
/// Every construction is an independent copy with its own enabled state and listeners; destroying
/// it disposes of it.
///
/// Actions follow the devices at once: any change of a key, button, stick or touch re-reads the
/// enabled actions and notifies their listeners before the change's caller goes on.
class InputActionAsset {
public:
    /// Null with a reason when the text is not such a definition. Unknown controls are logged and
    /// read as zero; the rest of the definition still loads.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& text, std::string& error);
    static std::unique_ptr<InputActionAsset> FromJsonValue(const Json& j, std::string& error);
    /// Reads a definition file from the asset roots ("input/PlayerControls.json").
    static std::unique_ptr<InputActionAsset> LoadFile(const std::string& relativePath, std::string& error);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
    InputActionMap* FindActionMap(const std::string& name) const;
    /// "Map/Action", or an action name searched in every map.
    InputAction* FindAction(const std::string& name) const;
    bool Contains(const InputAction* action) const;
    std::vector<InputAction*> AllActions() const;
    /// Every map at once.
    void Enable();
    void Disable();

    /// Re-reads every enabled action of every live definition (devices call this on each change).
    static void EvaluateAll();

private:
    InputActionAsset();
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

} // namespace Engine
