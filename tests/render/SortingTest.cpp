/*
 * Checks the order in which the render system hands out renderers, without drawing anything. Each
 * test fills a world with sprite renderers through one helper, asks for the sorted list and
 * compares object names. The list is requested again after each change, which shows that no frame
 * has to pass before a new layer or a hidden renderer counts.
 */
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/SpriteRenderer.h"
#include <gtest/gtest.h>

using namespace Engine;

namespace {
SpriteRenderer* Make(World& w, const std::string& name, const std::string& layer, int order, float z) {
    auto* go = w.CreateObject(name);
    go->transform().SetPosition({0, 0, z});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}
// Turns the pointers into names, so that a failed comparison prints a readable order.
std::vector<std::string> Names(const std::vector<Renderer*>& rs) {
    std::vector<std::string> out;
    for (auto* r : rs) out.push_back(r->gameObject().Name());
    return out;
}
} // namespace

// Layer first (project order, not name order), then order in layer, then farther z first, then creation.
TEST(Sorting, LayerThenOrderThenDepthBackToFront) {
    Time::Reset();
    World w;
    // Objects are created out of drawing order on purpose. An order of -5 does not pull this one
    // behind the lower layers, and 100 does not lift the background over the player.
    Make(w, "overlay", "Overlay", -5, 0);
    Make(w, "player+1", "Player", 1, 0);
    Make(w, "player0_near", "Player", 0, -1);
    Make(w, "player0_far", "Player", 0, 3);
    Make(w, "background", "Background", 100, 0);
    // An unknown layer name is accepted and sorts before Background, where Default stands.
    Make(w, "unknownLayer", "NoSuchLayer", 0, 0);
    // Equal to player0_far in layer, order and depth, so creation order decides.
    Make(w, "player0_far_second", "Player", 0, 3);
    auto order = Names(w.System<RenderSystem>().SortedRenderers());
    EXPECT_EQ(order, (std::vector<std::string>{"unknownLayer", "background", "player0_far", "player0_far_second",
                                               "player0_near", "player+1", "overlay"}));
}

TEST(Sorting, ChangesAndHiddenRenderersTakeEffectAtOnce) {
    Time::Reset();
    World w;
    auto* a = Make(w, "a", "Leaves", 0, 0);
    auto* b = Make(w, "b", "Leaves", 1, 0);
    auto* c = Make(w, "c", "Leaves", 2, 0);
    auto& rs = w.System<RenderSystem>();
    // A portal lifts a passing leaf to another layer and back.
    a->SetSortingLayerName("Weather");
    EXPECT_EQ(Names(rs.SortedRenderers()), (std::vector<std::string>{"b", "c", "a"}));
    a->SetSortingLayerName("Leaves");
    b->SetEnabled(false);
    c->gameObject().SetActive(false);
    EXPECT_EQ(Names(rs.SortedRenderers()), (std::vector<std::string>{"a"}));
    b->SetEnabled(true);
    w.Destroy(&c->gameObject());
    // Completes the destruction, so c is gone before the next sort.
    w.EndFrame();
    EXPECT_EQ(Names(rs.SortedRenderers()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->SortingLayerIndex(), 4); // Default, Background, Midground, Props, Leaves
}
