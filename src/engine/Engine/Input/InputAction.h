#pragma once
#include "Engine/Core/Event.h"
#include "Engine/Core/Vec2.h"
#include "Engine/Input/InputControlPath.h"
#include <map>
#include <string>
#include <vector>

namespace Engine {

class InputAction;
class InputActionMap;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

/// What a started/performed/cancelled listener is told.
struct InputActionContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    Vec2 value;
    Vec2 ReadVector2() const { return value; }
    float ReadFloat() const { return value.x; }
    bool ReadButton() const { return value.Length() >= 0.5f; }
};

/// A named input whose value comes from its bindings (single controls or composites).
///
/// Notifications, exactly one per change of value:
/// - pass-through: performed on every change, the change back to zero included;
/// - value: started and performed when it leaves zero, performed while it changes, cancelled at zero;
/// - button: started and performed when pressed past 0.5, cancelled when released.
/// Disabling an action that is not at rest cancels it (its value returns to zero).
class InputAction {
public:
    using Callback = Event<const InputActionContext&>;
    Callback started, performed, canceled;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionType Type() const { return type_; }
    const std::string& ExpectedControlType() const { return expectedControlType_; }
    InputActionMap* Map() const { return map_; }
    bool Enabled() const;
    InputActionPhase Phase() const { return phase_; }

    Vec2 ReadVector2() const { return value_; }
    float ReadFloat() const { return value_.x; }
    bool IsPressed() const { return value_.Length() >= kPressPoint; }
    int BindingCount() const { return static_cast<int>(bindings_.size()); }

    static constexpr float kPressPoint = 0.5f;

    // Built by the action asset.
    InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                std::string expectedControlType);
    struct Binding {
        enum class Kind { Control, Vector2D, Axis1D } kind = Kind::Control;
        enum class Mode { DigitalNormalized, Digital, Analog } mode = Mode::DigitalNormalized;
        std::string name;
        InputControlPath::Reader control; // single control
        bool controlIsVector = false;
        std::map<std::string, std::vector<InputControlPath::Reader>> parts; // composites: part → controls
    };
    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    /// Re-reads the bindings and notifies a change. Called whenever a device changes.
    void Evaluate();
    /// The map was disabled: a non-zero value is cancelled back to zero.
    void OnDisabled();

private:
    Vec2 Compute() const;
    void Notify(Callback& which, InputActionPhase phase);

    InputActionMap* map_;
    std::string name_, id_;
    InputActionType type_;
    std::string expectedControlType_;
    std::vector<Binding> bindings_;
    Vec2 value_;
    bool pressed_ = false;
    bool evaluatedSinceEnable_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
};

} // namespace Engine
