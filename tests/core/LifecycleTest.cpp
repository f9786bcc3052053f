#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {
std::vector<std::string> g_trace;

class Tracer : public Behaviour {
public:
    explicit Tracer(std::string tag = "t", int order = 0) : tag_(std::move(tag)) { SetExecutionOrder(order); }
    std::string TypeName() const override { return "Tracer"; }
    void OnCreate() override { g_trace.push_back(tag_ + ".create"); }
    void OnEnable() override { g_trace.push_back(tag_ + ".enable"); }
    void OnDisable() override { g_trace.push_back(tag_ + ".disable"); }
    void OnFirstFrame() override { g_trace.push_back(tag_ + ".first"); }
    void OnFrame() override { g_trace.push_back(tag_ + ".frame"); }
    void OnPhysicsStep() override { g_trace.push_back(tag_ + ".step"); }
    void OnLateFrame() override { g_trace.push_back(tag_ + ".late"); }
    void OnDestroy() override { g_trace.push_back(tag_ + ".destroy"); }
    std::string tag_;
};
} // namespace

TEST(Lifecycle, HooksRunInOrderWithinAFrame) {
    g_trace.clear();
    World w;
    auto* go = w.CreateObject("a");
    go->AddComponent<Tracer>("a");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.create", "a.enable"}));
    g_trace.clear();
    w.Tick(0.02f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.first", "a.step", "a.frame", "a.late"}));
}
