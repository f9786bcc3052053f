/*
 * Holds the run-wide physics values, first as built-in defaults and then with the project's JSON
 * file applied on top. Reset does both in that order. The layer matrix has one 32-bit row per
 * layer and stays symmetric because changes from code and from the file both go through
 * SetIgnoreLayerCollision.
 */
#include "Engine/Physics2D/PhysicsSettings2D.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/ProjectSettings.h"
#include "Engine/Core/SettingsFile.h"
#include <cmath>

namespace Engine {

// The first call constructs the object, which runs Reset and Load. Nothing reached from there may
// call Get() again, as the static is still being initialised.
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
    // All bits set means every pair of layers collides. Load only adds ignored pairs, so this fill
    // is what clears those of an earlier load.
    matrix_.fill(0xFFFFFFFFu);
    if (std::string file = AssetDatabase::Get().FindFile("settings/physics.json"); !file.empty()) Load(file);
}

void PhysicsSettings2D::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("Layer index out of range in a collision matrix change");
        return;
    }
    // Each change is written to both rows: ignoring 2 and 5 clears bit 5 of row 2 and bit 2 of row
    // 5, so LayersCollide gives the same answer in either order.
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
    SettingsFile f;
    if (!f.Open(file)) return false;
    if (f.Has("gravity")) {
        const Json& g = f.Field("gravity");
        auto finite = [](const Json& v) {
            return v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) < 1e6;
        };
        // Gravity is replaced as a whole or not at all; one bad component keeps the old vector.
        if (!g.is_array() || g.size() != 2 || !finite(g[0]) || !finite(g[1]))
            f.Problem("gravity", "must be two numbers [x, y]");
        else
            gravity = {g[0].get<float>(), g[1].get<float>()};
    }
    f.Integer("velocityIterations", velocityIterations, 1, 1000);
    f.Integer("positionIterations", positionIterations, 1, 1000);
    f.Bool("queriesHitTriggers", queriesHitTriggers);
    if (f.Has("ignoreLayerCollisions")) {
        const Json& pairs = f.Field("ignoreLayerCollisions");
        if (!pairs.is_array()) f.Problem("ignoreLayerCollisions", "must be a list of pairs of layer names");
        for (size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
            const Json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                f.Problem("ignoreLayerCollisions", "item " + std::to_string(i + 1) + " must be a pair of layer names");
                continue;
            }
            std::string an = pair[0].get<std::string>(), bn = pair[1].get<std::string>();
            int a = ProjectSettings::Get().NameToLayer(an), b = ProjectSettings::Get().NameToLayer(bn);
            // An unknown name costs only its own pair. If both are unknown, the warning names the
            // first.
            if (a < 0 || b < 0) {
                Log::Warning(f.Name() + ": unknown layer in ignoreLayerCollisions: " + (a < 0 ? an : bn));
                continue;
            }
            SetIgnoreLayerCollision(a, b, true);
        }
    }
    return f.Ok();
}

} // namespace Engine
