/*
 * Renders small scenes into an offscreen surface and reads single pixels back to check sorting,
 * batching, draw modes, lines, text and the physics debug view. The fixture owns the world and the
 * backend; a test places renderers, and the sampling helper then draws a whole new frame and
 * returns one pixel's colour. The sprite asset test stands apart from the fixture: it writes an
 * image and its metadata to a temporary folder and loads them through the asset database. Screen
 * size, the current backend, the asset roots and the debug switch are shared by the whole process,
 * so they are put back after use.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SdlRenderBackend.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Render/Texture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

using namespace Engine;

namespace {
/// Draws through the real SDL software renderer into a 200x100 surface; 10 px per unit (ortho 5).
class Draw : public ::testing::Test {
protected:
    // The backend is installed before a test loads its sprites, so their textures upload at load
    // time and not in a measured frame. The camera keeps its default orthographic size, which
    // shows 20x10 units on the 200x100 surface.
    void SetUp() override {
        Time::Reset();
        Screen::SetSize(200, 100);
        backend.reset(SdlRenderBackend::CreateOffscreen(200, 100));
        ASSERT_NE(backend, nullptr);
        Graphics::SetBackend(backend.get());
        auto* cam = world.CreateObject("cam");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor({0, 0, 0, 1});
    }
    // The order matters. The world goes first, while its renderers still have a living backend;
    // then the raw pointer in Graphics is cleared before the backend it points to is destroyed.
    void TearDown() override {
        world.Clear();
        Graphics::SetBackend(nullptr);
        backend.reset();
        AssetDatabase::Get().Clear();
        Screen::SetSize(1280, 720);
    }
    SpriteRenderer* Square(const std::string& name, Vec3 pos, Color c, const std::string& layer, int order,
                           float size = 2) {
        // The builtin square is one unit wide, so the scale is the size in units: the default 2
        // reaches 1 unit to each side of pos, or 20 pixels across.
        auto* go = world.CreateObject(name);
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale({size, size, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(AssetDatabase::Get().Load<Sprite>("builtin/square"));
        r->SetColor(c);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    /// RGBA at a world point.
    SDL_Color At(Vec2 world) {
        // Every call draws a complete frame, so changes made to renderers since the last sample
        // show up, and the backend's statistics afterwards describe this frame.
        backend->BeginFrame();
        // The parameter hides the member called world, so the scene is reached through the world_
        // reference.
        world_.System<RenderSystem>().Render(*backend);
        SDL_Surface* s = backend->ReadPixels();
        // With the origin at the surface's centre, (0.2, 0) becomes pixel (102, 50), whose bytes
        // start at 50 * pitch + 408. The row step is the pitch because a surface may pad its rows.
        Vec2 p = camera->View(200, 100).ToPixels(world);
        auto* px = static_cast<uint8_t*>(s->pixels) + static_cast<int>(p.y) * s->pitch + static_cast<int>(p.x) * 4;
        SDL_Color c{px[0], px[1], px[2], px[3]};
        SDL_FreeSurface(s);
        return c;
    }
    World world;
    World& world_ = world;
    std::unique_ptr<SdlRenderBackend> backend;
    Camera* camera = nullptr;
};
} // namespace

TEST_F(Draw, FrontRendererCoversTheOverlapAndHiddenOnesDrawNothing) {
    // Red covers x from -1 to 1 and blue from -0.5 to 1.5, so x = 0.2 lies in both. Blue's order
    // of 50 does not lift it over red, because the layer is compared first.
    auto* red = Square("red", {0, 0, 0}, {1, 0, 0, 1}, "Foreground", 0);
    auto* blue = Square("blue", {0.5f, 0, 5}, {0, 0, 1, 1}, "Background", 50);
    SDL_Color c = At({0.2f, 0});
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);
    red->SetSortingLayerName("Background"); // same layer: order 0 < 50, blue is in front now
    c = At({0.2f, 0});
    EXPECT_EQ(c.b, 255);
    blue->SetEnabled(false);
    c = At({0.2f, 0});
    EXPECT_EQ(c.r, 255);
    // Half of 255 blended over black gives about 128; the tolerance of 2 leaves room for rounding.
    red->SetAlpha(0.5f);
    c = At({0.2f, 0});
    EXPECT_NEAR(c.r, 128, 2);
    c = At({3, 3});
    EXPECT_EQ(c.r, 0); // background colour outside
}

TEST_F(Draw, SpritesOfOneTextureBatchIntoOneCallAndNothingUploadsPerFrame) {
    // The squares run from x = -8 to 6.7 with sorting orders 0 to 49. They overlap, since the step
    // of 0.3 is less than their width of 0.5, yet one texture lets them share a call.
    for (int i = 0; i < 50; ++i) Square(std::to_string(i), {-8.f + i * 0.3f, 0, 0}, {1, 1, 1, 1}, "Props", i, 0.5f);
    At({0, 0});
    EXPECT_EQ(backend->Stats().drawCalls, 1);
    EXPECT_EQ(backend->Stats().items, 50);
    EXPECT_EQ(backend->Stats().textureUploads, 0);
    // Interleaving another texture between sort positions splits the batch.
    auto* c = world.CreateObject("circle")->AddComponent<SpriteRenderer>();
    c->SetSprite(AssetDatabase::Get().Load<Sprite>("builtin/circle"));
    c->SetSortingLayerName("Props");
    // The circle ties with square 25 and was created later, so the frame is squares 0 to 25, the
    // circle, then squares 26 to 49: three calls.
    c->SetSortingOrder(25);
    At({0, 0});
    EXPECT_EQ(backend->Stats().drawCalls, 3);
    EXPECT_EQ(backend->Stats().textureUploads, 0); // the circle was uploaded when it loaded
}

TEST_F(Draw, TiledAndSlicedFillTheirSizeAndFlipMirrors) {
    auto* tiled = Square("tiled", {0, 0, 0}, {0, 1, 0, 1}, "Props", 0, 1);
    tiled->SetDrawMode(SpriteRenderer::DrawMode::Tiled);
    // Centred on the origin, this spans x ±3.75 and y ±1.25. The samples at 3.6 fall inside the
    // half tile and 3.9 falls just outside.
    tiled->SetSize({7.5f, 2.5f}); // 7.5 tiles across: the last one cut in half
    EXPECT_EQ(At({3.6f, 1.0f}).g, 255);
    EXPECT_EQ(At({-3.6f, -1.0f}).g, 255);
    EXPECT_EQ(At({3.9f, 0}).g, 0);
    // The size carries over to the new mode, so the same edges are tested with another sprite.
    // Here some green is enough, where the plain square had to give the full 255.
    tiled->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    tiled->SetSprite(AssetDatabase::Get().Load<Sprite>("builtin/panel"));
    EXPECT_GT(At({3.6f, 1.0f}).g, 0);
    EXPECT_EQ(At({3.9f, 0}).g, 0);

    // A triangle pointing up: flipped on y its tip is at the bottom.
    auto* tri = world.CreateObject("tri")->AddComponent<SpriteRenderer>();
    tri->SetSprite(AssetDatabase::Get().Load<Sprite>("builtin/triangle"));
    tri->transform().SetPosition({6, 0, 0});
    // The triangle now spans x 4 to 8 and y -2 to 2, clear of the panel, which ends at 3.75. At x
    // = 7.2, 1.2 units from the axis, a point is covered near the base but not near the tip; that
    // tells the two orientations apart, while the points on the axis cannot.
    tri->transform().SetLocalScale({4, 4, 1});
    tri->SetSortingLayerName("Overlay");
    EXPECT_EQ(At({6, 1.5f}).r, 255);
    EXPECT_EQ(At({6, -1.5f}).r, 255);
    EXPECT_EQ(At({7.2f, -1.6f}).r, 255); // wide base at the bottom
    tri->SetFlipY(true);
    EXPECT_EQ(At({7.2f, -1.6f}).r, 0);
    EXPECT_EQ(At({7.2f, 1.6f}).r, 255);
}

TEST_F(Draw, LineAndWorldTextDraw) {
    auto* line = world.CreateObject("line")->AddComponent<LineRenderer>();
    // Two segments meet at a right angle in (-2, -4). A width of 0.4 reaches 0.2 to each side, so
    // the middle of each segment is lit and (-5, -3), a full unit away, stays dark.
    line->SetPositions({{-8, -4, 0}, {-2, -4, 0}, {-2, 0, 0}});
    line->SetWidth(0.4f);
    line->SetColor({1, 1, 0, 1});
    EXPECT_EQ(At({-5, -4}).r, 255);
    EXPECT_EQ(At({-2, -2}).g, 255);
    EXPECT_EQ(At({-5, -3}).r, 0);

    auto* text = world.CreateObject("label")->AddComponent<TextMesh>();
    text->transform().SetPosition({4, 2, 0});
    text->SetCharacterSize(2);
    text->SetText("OOOO");
    ASSERT_NE(text->Raster(), nullptr) << "font not found in the build's assets";
    backend->BeginFrame();
    world.System<RenderSystem>().Render(*backend);
    SDL_Surface* s = backend->ReadPixels();
    int lit = 0;
    // The label's position (4, 2) is pixel (140, 30). The counted block is the right half of the
    // surface above world y = 1, which the line does not enter, so the lit pixels come from the
    // text.
    for (int y = 0; y < 40; ++y)
        for (int x = 100; x < 200; ++x) lit += static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4] > 128;
    SDL_FreeSurface(s);
    EXPECT_GT(lit, 100);
}

TEST(SpriteAsset, PngWithMetadataAndMissingFileFallsBackToPlaceholder) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "kelo_sprite_test";
    fs::create_directories(root / "art/test");
    // An 8x4 image: the left half red, the right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = x < 4 ? 255 : 0, p[1] = 0, p[2] = x < 4 ? 0 : 255, p[3] = 255;
        }
    ASSERT_EQ(IMG_SavePNG(s, (root / "art/test/pair.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before the sprite is loaded.
    std::ofstream((root / "art/test/pair.sprite.json").string())
        << R"({"ppu": 4, "pivot": [0.5, 0], "border": [1, 1, 1, 1], "frames": [[0, 0, 4, 4], {"rect": [4, 0, 4, 4], "pivot": [0, 0]}]})";

    auto& db = AssetDatabase::Get();
    // Kept as copies, because the roots are replaced on the next line and must be restored at the
    // end.
    std::string src = db.SourceRoot(), gen = db.GeneratedRoot();
    db.SetRoots(src, root.string());
    auto* whole = db.Load<Sprite>("art/test/pair");
    ASSERT_NE(whole, nullptr);
    EXPECT_FALSE(whole->placeholder);
    // At 4 pixels per unit, 8x4 pixels make 2x1 units.
    EXPECT_EQ(whole->Size(), (Vec2{2, 1}));
    EXPECT_EQ(whole->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(whole->borderLeft, 1);
    // The number after # is a zero-based frame index: 1 picks the second entry, which starts at x
    // = 4 and whose own pivot replaces the sheet's.
    auto* second = db.Load<Sprite>("art/test/pair#1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->texture, whole->texture); // frames share one texture
    EXPECT_EQ(second->x, 4);
    EXPECT_EQ(second->pivot, (Vec2{0, 0}));
    EXPECT_EQ(db.Load<Sprite>("art/test/pair"), whole); // loaded once

    LogCapture log;
    // A missing file yields a usable placeholder, not null, together with one log entry that names
    // the file.
    auto* missing = db.Load<Sprite>("art/test/nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->placeholder);
    EXPECT_EQ(log.Count("art/test/nothing.png not found"), 1);
    db.SetRoots(src, gen);
    // Drops the sprites made from the temporary folder, so that a later test does not get them
    // from the cache.
    db.Clear();
    fs::remove_all(root);
}

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/PhysicsDebugDraw.h"

TEST_F(Draw, PhysicsDebugViewDrawsColliderOutlinesOnlyWhileSwitchedOn) {
    auto* box = world.CreateObject("box");
    box->transform().SetPosition({0, 0, 0});
    box->AddComponent<BoxCollider2D>(); // a 1×1 static box: its outline runs along x = ±0.5
    world.Tick(1.f / 60);
    SDL_Color off = At({0.5f, 0});
    EXPECT_EQ(off.r + off.g + off.b, 0) << "nothing but the background while the view is off";
    // The switch is global. It goes off again straight after the sample, so other tests draw
    // without outlines.
    PhysicsDebugDraw::SetEnabled(true);
    world.Tick(1.f / 60);
    SDL_Color on = At({0.5f, 0});
    PhysicsDebugDraw::SetEnabled(false);
    // Summing the channels keeps the check independent of the outline's colour.
    EXPECT_GT(on.r + on.g + on.b, 200) << "the outline is drawn over the scene";
}
