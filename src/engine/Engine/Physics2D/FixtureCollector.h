#pragma once
// Engine-internal: included only by the physics sources, which see Box2D.
#include <box2d/box2d.h>
#include <vector>

namespace Engine {

/// Gathers every fixture a Box2D area query reports.
struct FixtureCollector : b2QueryCallback {
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : found(out) {}
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*>& found;
};

} // namespace Engine
