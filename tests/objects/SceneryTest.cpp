/*
 * Checks that a fish's sprite is flipped just while its body moves right, and that a background
 * shows a random sprite from its list, or none when the list is empty. The fish is spawned from a
 * template and tried with set velocities, then with its own wandering. Backgrounds are built from
 * a small JSON scene, so each test can supply its own list.
 */
#include "Engine/Reflection/Json.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Game/Scenery/Background.h"
#include "Game/Scenery/FishVisual.h"
#include "PropsFixture.h"
#include "ZelmLib/Motion/BumAround.h"
#include <set>

using namespace props_test;

namespace {

class SceneryTest : public PropsTest {
protected:
    // The argument is pasted into the document as it is, so it must be a complete JSON array. A
    // failed build is reported, and null is returned if no root object came out of it.
    Background* MakeBackground(const std::string& visualsJson) {
        Json doc = Json::parse(R"({"objects": [{"id": 1, "name": "Backdrop", "components": [
            {"type": "SpriteRenderer", "id": 2, "sprite": "art/level01/backdrop"},
            {"type": "Background", "id": 3, "visual": {"ref": 1}, "visuals": )" +
                               visualsJson + "}]}]}");
        std::vector<GameObject*> roots;
        EXPECT_TRUE(SceneLoader::Build(doc, "test", world, nullptr, roots));
        return roots.empty() ? nullptr : roots[0]->GetComponent<Background>();
    }
};

TEST_F(SceneryTest, FishIsMirroredExactlyWhileSwimmingRight) {
    GameObject* fish = Spawn("templates/Scenery/Fish", {0, 2, 0});
    ASSERT_NE(fish, nullptr);
    // Left enabled, the wandering could overwrite the velocities set below.
    fish->GetComponent<ZelmLib::Motion::BumAround>()->SetEnabled(false);
    auto* visual = fish->GetComponent<FishVisual>();
    Rigidbody2D* rb = visual->rb.Get();
    SpriteRenderer* sr = visual->sr.Get();
    ASSERT_NE(rb, nullptr);
    ASSERT_NE(sr, nullptr);
    struct Case {
        float vx;
        bool mirrored;
    };
    // Standing still counts as not swimming right, and the ±0.001 cases show that there is no dead
    // zone around zero.
    const Case cases[] = {{1, true}, {-1, false}, {0, false}, {0.001f, true}, {-0.001f, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        rb->SetVelocity({c.vx, 0});
        Step(1);
        EXPECT_EQ(sr->FlipX(), c.mirrored);
    }
}

TEST_F(SceneryTest, FishSwimsBothWaysOnItsOwnAndFacesItsWay) {
    GameObject* fish = Spawn("templates/Scenery/Fish", {0, 2, 0});
    auto* visual = fish->GetComponent<FishVisual>();
    int right = 0, left = 0;
    Step(1);
    for (int i = 0; i < 3000; ++i) {
        // The visual reads the velocity its body has when the step begins.
        float vx = visual->rb->Velocity().x;
        Step(1);
        ASSERT_EQ(visual->sr->FlipX(), vx > 0) << "step " << i;
        (vx > 0 ? right : left)++;
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, 0);
}

TEST_F(SceneryTest, BackgroundShowsOneOfItsSpritesOrNoneForAnEmptyList) {
    Background* empty = MakeBackground("[]");
    ASSERT_NE(empty, nullptr);
    // The JSON gives the renderer a sprite, so null here means that the empty list cleared it.
    EXPECT_EQ(empty->visual->GetSprite(), nullptr);

    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // A fixed seed before each build makes the pick repeatable; twelve seeds must bring up
        // both sprites.
        Random::SetSeed(seed);
        Background* bg = MakeBackground(R"(["art/level01/backdrop", "art/scenery/meadow_b"])");
        ASSERT_NE(bg, nullptr);
        Sprite* s = bg->visual->GetSprite();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s == bg->visuals[0].Get() || s == bg->visuals[1].Get());
        seen.insert(s == bg->visuals[0].Get() ? "a" : "b");
    }
    EXPECT_EQ(seen.size(), 2u) << "both variants come up";

    Background* one = MakeBackground(R"(["art/scenery/meadow_b"])");
    one->SetBackground(nullptr);
    EXPECT_EQ(one->visual->GetSprite(), nullptr);
    one->SetBackground(one->visuals[0].Get());
    EXPECT_EQ(one->visual->GetSprite(), one->visuals[0].Get());
}

} // namespace
