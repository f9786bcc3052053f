#pragma once
#include "Engine/Input/InputAction.h"
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class InputActionAsset;

/// A named set of actions enabled and disabled together.
class InputActionMap {
public:
    InputActionMap(InputActionAsset* asset, std::string name, std::string id)
        : asset_(asset), name_(std::move(name)), id_(std::move(id)) {}
    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset* Asset() const { return asset_; }

    /// Enabling reads the devices at once, so a control already held counts (buttons excepted).
    void Enable();
    /// Disabling cancels every action that is not at rest.
    void Disable();
    bool Enabled() const { return enabled_; }

    InputAction* FindAction(const std::string& name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    InputAction* AddAction(std::unique_ptr<InputAction> a) {
        actions_.push_back(std::move(a));
        return actions_.back().get();
    }
    void Evaluate();

private:
    InputActionAsset* asset_;
    std::string name_, id_;
    bool enabled_ = false;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

} // namespace Engine
