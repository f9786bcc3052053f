#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/JsonErrorText.h"
#include <fstream>
#include <sstream>

namespace Engine {

PhysicsSettings2D& PhysicsSettings2D::Get() {
    static PhysicsSettings2D s;
    return s;
}

PhysicsSettings2D::PhysicsSettings2D() { Reset(); }

void PhysicsSettings2D::Reset() {
    gravity = {0, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = true;
    matrix_.fill(0xFFFFFFFFu);
    if (std::string file = AssetDatabase::Get().FindFile("settings/physics.json"); !file.empty()) Load(file);
}

void PhysicsSettings2D::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("Layer index out of range in a collision matrix change");
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            matrix_[static_cast<size_t>(x)] &= ~(1u << y);
        else
            matrix_[static_cast<size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
}

bool PhysicsSettings2D::Load(const std::string& file) {
    std::string text;
    if (!ReadWholeFile(file, text)) {
        Log::Warning("Physics settings not found: " + file);
        return false;
    }
    try {
        Json j = Json::parse(text);
        if (j.contains("gravity")) gravity = {j["gravity"].at(0).get<float>(), j["gravity"].at(1).get<float>()};
        velocityIterations = j.value("velocityIterations", velocityIterations);
        positionIterations = j.value("positionIterations", positionIterations);
        queriesHitTriggers = j.value("queriesHitTriggers", queriesHitTriggers);
        if (j.contains("ignoreLayerCollisions")) {
            for (auto& pair : j["ignoreLayerCollisions"]) {
                std::string an = pair.at(0).get<std::string>(), bn = pair.at(1).get<std::string>();
                int a = ProjectSettings::Get().NameToLayer(an), b = ProjectSettings::Get().NameToLayer(bn);
                if (a < 0 || b < 0) {
                    Log::Warning(file + ": unknown layer in ignoreLayerCollisions: " + (a < 0 ? an : bn));
                    continue;
                }
                SetIgnoreLayerCollision(a, b, true);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(file + ": " + JsonErrorText(e));
        return false;
    }
    return true;
}

} // namespace Engine
