/*
 * Builds action maps, actions and bindings from JSON text and re-reads the definitions when input
 * changes. LoadFile passes a file's text to FromJson, which parses it for FromJsonValue, where the
 * objects are built. The constructor enters each definition in a shared list and the destructor
 * takes it out, so EvaluateAll can reach them without being handed one. A failed load returns null
 * and fills the error text, while a binding that cannot be used is logged and left out.
 */
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/JsonErrorText.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

namespace {
std::vector<InputActionAsset*>& Live() {
    // Never destroyed: definitions held by the asset database leave it from static destructors at exit.
    static auto* live = new std::vector<InputActionAsset*>;
    return *live;
}
// State of EvaluateAll: g_evaluating is true while it runs, and a nested call sets g_again to ask
// for another pass.
bool g_evaluating = false;
bool g_again = false;

// Matching is exact in case, and a type it does not know becomes Value.
InputActionType ParseType(const std::string& t) {
    if (t == "Button") return InputActionType::Button;
    if (t == "PassThrough") return InputActionType::PassThrough;
    return InputActionType::Value;
}

/// "2DVector(mode=2)" → kind and mode.
bool ParseComposite(const std::string& path, InputAction::Binding& b) {
    std::string name = path.substr(0, path.find('('));
    if (name == "2DVector" || name == "Dpad") {
        b.kind = InputAction::Binding::Kind::Vector2D;
    } else if (name == "1DAxis" || name == "Axis") {
        b.kind = InputAction::Binding::Kind::Axis1D;
    } else {
        return false;
    }
    auto m = path.find("mode=");
    // The number starts five characters after the match: in "2DVector(mode=2)" the match is at 9,
    // atoi reads from 14 and stops at the bracket, giving 2, Analog. Mode 0 and unlisted numbers
    // give DigitalNormalized; with no "mode=" the binding keeps its default.
    if (m != std::string::npos) {
        int mode = std::atoi(path.c_str() + m + 5);
        b.mode = mode == 1   ? InputAction::Binding::Mode::Digital
                 : mode == 2 ? InputAction::Binding::Mode::Analog
                             : InputAction::Binding::Mode::DigitalNormalized;
    }
    return true;
}
} // namespace

InputActionAsset::InputActionAsset() { Live().push_back(this); }

InputActionAsset::~InputActionAsset() { std::erase(Live(), this); }

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text, std::string& error) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        error = "input actions: " + JsonErrorText(e);
        return nullptr;
    }
    return FromJsonValue(j, error);
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFile(const std::string& rel, std::string& error) {
    std::string file = AssetDatabase::Get().FindFile(rel);
    std::string text;
    if (file.empty() || !ReadWholeFile(file, text)) {
        error = rel + ": file not found";
        return nullptr;
    }
    auto a = FromJson(text, error);
    if (!a) error = rel + ": " + error;
    return a;
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJsonValue(const Json& j, std::string& error) {
    if (!j.is_object() || !j.contains("maps") || !j["maps"].is_array()) {
        error = "input actions need a \"maps\" list";
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it. The definition is listed as live
    // from here on, but its maps start disabled, and a failed load destroys it and so takes it off
    // the list.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = j.value("name", std::string());
    // An exception while reading the maps drops the whole definition, maps already built included.
    try {
        for (auto& mj : j["maps"]) {
            auto map = std::make_unique<InputActionMap>(asset.get(), mj.value("name", std::string()),
                                                        mj.value("id", std::string()));
            for (auto& aj : mj.value("actions", Json::array())) {
                map->AddAction(std::make_unique<InputAction>(
                    map.get(), aj.value("name", std::string()), aj.value("id", std::string()),
                    ParseType(aj.value("type", std::string("Value"))), aj.value("expectedControlType", std::string())));
            }
            // A composite entry is followed by its parts.
            InputAction* compositeAction = nullptr;
            InputAction::Binding composite;
            bool inComposite = false;
            // Hands the gathered composite to its action and clears the state for the next one.
            // The reset also gives the moved-from binding a known value before it is reused.
            auto flush = [&] {
                if (inComposite && compositeAction) compositeAction->AddBinding(std::move(composite));
                inComposite = false;
                composite = {};
                compositeAction = nullptr;
            };
            for (auto& bj : mj.value("bindings", Json::array())) {
                std::string path = bj.value("path", std::string());
                std::string actionName = bj.value("action", std::string());
                bool isComposite = bj.value("isComposite", false);
                bool isPart = bj.value("isPartOfComposite", false);
                std::string where = "input actions '" + asset->name_ + "', map '" + map->Name() + "': ";
                if (isPart) {
                    // Parts after a rejected composite land here too, because inComposite is false
                    // by then.
                    if (!inComposite) {
                        Log::Warning(where + "composite part '" + bj.value("name", std::string()) +
                                     "' has no composite before it");
                        continue;
                    }
                    InputControlPath::Reader reader;
                    bool isVector = false;
                    std::string err;
                    if (!InputControlPath::Resolve(path, reader, isVector, err)) {
                        Log::Warning(where + err);
                        continue;
                    }
                    std::string part = bj.value("name", std::string());
                    std::transform(part.begin(), part.end(), part.begin(), ::tolower);
                    // Part names are stored in lower case, and a repeated name adds another
                    // reader: entries "Up" and "up" give parts["up"] two of them.
                    composite.parts[part].push_back(std::move(reader));
                    continue;
                }
                // A binding that is not a part ends the composite before it. This must come before
                // the checks below, whose continue would otherwise leave the old composite open to
                // the parts that follow.
                flush();
                InputAction* action = map->FindAction(actionName);
                if (!action) {
                    Log::Warning(where + "binding '" + path + "' names no action '" + actionName + "'");
                    continue;
                }
                InputAction::Binding b;
                b.name = bj.value("name", std::string());
                if (isComposite) {
                    if (!ParseComposite(path, b)) {
                        Log::Warning(where + "unknown composite '" + path + "'");
                        continue;
                    }
                    composite = std::move(b);
                    compositeAction = action;
                    inComposite = true;
                    continue;
                }
                std::string err;
                if (!InputControlPath::Resolve(path, b.control, b.controlIsVector, err)) {
                    Log::Warning(where + err);
                    continue;
                }
                action->AddBinding(std::move(b));
            }
            // The last composite has no later binding to close it.
            flush();
            asset->maps_.push_back(std::move(map));
        }
    } catch (const std::exception& e) {
        error = "input actions: " + JsonErrorText(e);
        return nullptr;
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(const std::string& name) const {
    for (auto& m : maps_)
        if (m->Name() == name || m->Id() == name) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& name) const {
    // Only the first slash splits: "Player/Move" looks for "Move" in the map "Player". If that map
    // is unknown the result is null, with no search of the other maps.
    auto slash = name.find('/');
    if (slash != std::string::npos) {
        auto* m = FindActionMap(name.substr(0, slash));
        return m ? m->FindAction(name.substr(slash + 1)) : nullptr;
    }
    // Maps are searched in load order, so the first one wins when two share an action name.
    for (auto& m : maps_)
        if (auto* a = m->FindAction(name)) return a;
    return nullptr;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    for (auto& m : maps_)
        for (auto& a : m->Actions())
            if (a.get() == action) return true;
    return false;
}

std::vector<InputAction*> InputActionAsset::AllActions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (auto& a : m->Actions()) out.push_back(a.get());
    return out;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}
void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

void InputActionAsset::EvaluateAll() {
    // A listener may press keys (tests), enable maps or dispose of definitions: never re-enter,
    // run again instead, and only visit definitions that are still alive.
    if (g_evaluating) {
        g_again = true;
        return;
    }
    g_evaluating = true;
    // Caps the passes at eight: the count falls after each repeat request and the loop ends at 0,
    // so listeners that keep changing input cannot keep it looping forever.
    int guard = 8;
    do {
        g_again = false;
        // A copy, because a listener may create or destroy definitions and so change the list
        // during the loop.
        auto snapshot = Live();
        for (auto* a : snapshot) {
            if (std::find(Live().begin(), Live().end(), a) == Live().end()) continue;
            for (size_t i = 0; i < a->maps_.size(); ++i) a->maps_[i]->Evaluate();
        }
    } while (g_again && --guard > 0);
    g_evaluating = false;
}

} // namespace Engine
