/*
 * Evaluate turns the bindings into one value through Compute, compares it with the stored value
 * and, by action type, notifies listeners through Notify. The stored value, phase and pressed flag
 * are updated before listeners run, so a listener that reads the action sees the new state.
 * OnDisabled returns the action to rest, and the next Evaluate after enabling counts as a first
 * one.
 */
#include "Engine/Input/InputAction.h"
#include "Engine/Core/Log.h"
#include "Engine/Input/InputActionMap.h"

namespace Engine {

InputAction::InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType)
    : map_(map), name_(std::move(name)), id_(std::move(id)), type_(type),
      expectedControlType_(std::move(expectedControlType)) {}

bool InputAction::Enabled() const { return map_ && map_->Enabled(); }

namespace {
// The largest reading wins. Starting from 0 means negative readings count as 0, and so does a part
// with no controls.
float PartValue(const std::vector<InputControlPath::Reader>& controls, bool digital) {
    float best = 0;
    for (auto& c : controls) {
        float v = c().x;
        if (digital) v = v >= InputAction::kPressPoint ? 1.f : 0.f;
        if (v > best) best = v;
    }
    return best;
}
} // namespace

Vec2 InputAction::Compute() const {
    // Several bindings: the most actuated one wins; between equals (within rounding) the first.
    Vec2 best;
    // Below any squared length, so the first binding is taken even when it reads zero.
    float bestMag = -1;
    for (auto& b : bindings_) {
        Vec2 v;
        switch (b.kind) {
        case Binding::Kind::Control: v = b.control ? b.control() : Vec2{}; break;
        case Binding::Kind::Vector2D: {
            bool digital = b.mode != Binding::Mode::Analog;
            auto part = [&](const char* n) {
                auto it = b.parts.find(n);
                return it == b.parts.end() ? 0.f : PartValue(it->second, digital);
            };
            v = {part("right") - part("left"), part("up") - part("down")};
            // Keeps diagonals from being longer than straight directions: right and up give (1,
            // 1), which becomes about (0.71, 0.71).
            if (b.mode == Binding::Mode::DigitalNormalized) v = v.Normalized();
            break;
        }
        case Binding::Kind::Axis1D: {
            auto part = [&](const char* n) {
                auto it = b.parts.find(n);
                return it == b.parts.end() ? 0.f : PartValue(it->second, false);
            };
            v = {part("positive") - part("negative"), 0};
            break;
        }
        }
        float mag = v.SqrLength();
        // Compares squared lengths; the margin keeps rounding noise from handing the win to a
        // later binding.
        if (mag > bestMag + 1e-5f) {
            bestMag = mag;
            best = v;
        }
    }
    return best;
}

void InputAction::Notify(Callback& which, InputActionPhase phase) {
    phase_ = phase;
    InputActionContext ctx{this, phase, value_};
    // A failing listener must not leave the input layer half-way through a change.
    try {
        which.Invoke(ctx);
    } catch (const std::exception& e) {
        Log::Error("Exception in input action '" + name_ + "' listener: " + e.what());
    } catch (...) {
        Log::Error("Exception in input action '" + name_ + "' listener");
    }
}

void InputAction::Evaluate() {
    if (!Enabled()) return;
    Vec2 v = Compute();
    bool first = !evaluatedSinceEnable_;
    evaluatedSinceEnable_ = true;
    if (phase_ == InputActionPhase::Disabled) phase_ = InputActionPhase::Waiting;
    // A button already held when the map is enabled is not a press.
    if (first && type_ == InputActionType::Button) {
        // Stores the value silently. If the button still reads 1 next time, the equality test
        // below returns early, and its release cancels nothing because pressed_ is false.
        value_ = v;
        pressed_ = false;
        return;
    }
    if (v == value_) return;
    Vec2 old = value_;
    value_ = v;
    bool wasZero = old.SqrLength() == 0, isZero = v.SqrLength() == 0;
    switch (type_) {
    case InputActionType::PassThrough: Notify(performed, InputActionPhase::Performed); break;
    case InputActionType::Value:
        // A value action already off zero when enabled does start here, since OnDisabled left the
        // old value at zero.
        if (wasZero) {
            Notify(started, InputActionPhase::Started);
            Notify(performed, InputActionPhase::Performed);
        } else if (isZero) {
            Notify(canceled, InputActionPhase::Canceled);
            phase_ = InputActionPhase::Waiting;
        } else {
            Notify(performed, InputActionPhase::Performed);
        }
        break;
    case InputActionType::Button: {
        // Tests the new value against kPressPoint, so a trigger going from 0.6 to 0.8 while
        // pressed notifies nothing.
        bool now = IsPressed();
        if (now && !pressed_) {
            pressed_ = true;
            Notify(started, InputActionPhase::Started);
            Notify(performed, InputActionPhase::Performed);
        } else if (!now && pressed_) {
            pressed_ = false;
            Notify(canceled, InputActionPhase::Canceled);
            phase_ = InputActionPhase::Waiting;
        }
        break;
    }
    }
}

void InputAction::OnDisabled() {
    bool atRest = value_.SqrLength() == 0;
    // Only an action that had started is cancelled: a button by its pressed flag, the other types
    // by a non-zero value.
    bool notify = type_ == InputActionType::Button ? pressed_ : !atRest;
    value_ = {};
    pressed_ = false;
    evaluatedSinceEnable_ = false;
    if (notify) Notify(canceled, InputActionPhase::Canceled);
    // Set last because Notify has just written Canceled to the phase.
    phase_ = InputActionPhase::Disabled;
}

} // namespace Engine
