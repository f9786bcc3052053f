/*
 * Checks that rendered text is cached as textures, shared between users and dropped at the right
 * time. A lookup by font, pixel size, text and style either returns the cached texture or makes a
 * new one, and the statistics tell the two apart. The first tests use a rasterizer of their own
 * with fresh counters; the last two use the shared one, which keeps its contents between tests and
 * is therefore cleared first. World text and UI text both go through the shared one.
 */
#include "Engine/Render/TextRasterizer.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/Graphics.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SdlRenderBackend.h"
#include "Engine/Render/TextMesh.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIRenderer.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Engine;

namespace {

class TextRasterizing : public ::testing::Test {
protected:
    // The font is fetched anew for each test because TearDown clears the asset database, which
    // frees it. Without a font file no text could be made, so the test stops here with a clear
    // message.
    void SetUp() override {
        font_ = Font::Default();
        ASSERT_NE(font_, nullptr);
        ASSERT_FALSE(font_->File().empty()) << "font not found in the build's assets";
    }
    void TearDown() override { AssetDatabase::Get().Clear(); }
    Font* font_ = nullptr;
};

/// The brightest pixel's colour (the glyphs' own colour, where coverage is full).
SDL_Color Brightest(const Texture& t) {
    // Glyph edges are partly transparent, so the pixel with the highest alpha shows the text
    // colour best. Ties keep the first such pixel, and a fully transparent texture gives zeros.
    SDL_Color best{0, 0, 0, 0};
    for (int i = 0; i < t.Width() * t.Height(); ++i) {
        const uint8_t* p = t.Pixels() + i * 4;
        if (p[3] > best.a) best = {p[0], p[1], p[2], p[3]};
    }
    return best;
}

} // namespace

TEST_F(TextRasterizing, TheSameKeyIsMadeOnceAndEveryPartOfTheKeyCounts) {
    TextRasterizer r;
    auto first = r.Rasterize(font_, 32, "Kelo");
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->Width(), first->Height());
    auto again = r.Rasterize(font_, 32, "Kelo");
    EXPECT_EQ(again, first) << "a cache hit gives the same texture";
    EXPECT_EQ(r.GetStats().rasterised, 1);
    EXPECT_EQ(r.GetStats().hits, 1);

    TextStyle red;
    red.color = {1, 0, 0, 1};
    TextStyle wrapped;
    wrapped.wrapWidth = 40;
    // Each case differs from the first request in one part of the key, so a part left out of the
    // comparison would wrongly return the first texture.
    struct Case {
        const char* what;
        int pixels;
        const char* text;
        TextStyle style;
    } cases[] = {
        {"another size", 48, "Kelo", {}},
        {"another text", 32, "Kelo!", {}},
        {"another colour", 32, "Kelo", red},
        {"another wrap width", 32, "Kelo", wrapped},
    };
    // Starts at 1 for the text made above. Each case then adds one new texture and, when asked
    // again, one hit, so four cases end with 5 hits.
    int made = 1;
    for (const auto& c : cases) {
        auto t = r.Rasterize(font_, c.pixels, c.text, c.style);
        ASSERT_NE(t, nullptr) << c.what;
        EXPECT_NE(t, first) << c.what;
        EXPECT_EQ(r.GetStats().rasterised, ++made) << c.what;
        EXPECT_EQ(r.Rasterize(font_, c.pixels, c.text, c.style), t) << c.what << ", asked again";
    }
    EXPECT_EQ(r.GetStats().hits, 1 + static_cast<int>(std::size(cases)));
    // These lookups add hits of their own, so they come after the hit count has been checked.
    EXPECT_GT(r.Rasterize(font_, 48, "Kelo")->Height(), first->Height());

    SDL_Color white = Brightest(*first), inRed = Brightest(*r.Rasterize(font_, 32, "Kelo", red));
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.g, 255);
    EXPECT_EQ(white.a, 255);
    EXPECT_EQ(inRed.r, 255);
    EXPECT_EQ(inRed.g, 0);
    EXPECT_EQ(inRed.a, 255);
}

TEST_F(TextRasterizing, OnlyTexturesNoOneHoldsAreDroppedBeyondTheCapacity) {
    // With room for two textures, "held" and "one" fit. Then "two" pushes out "one", "three"
    // pushes out "two" and "four" pushes out "three": three evictions. "held" is the oldest but is
    // passed over, because this test still owns a reference to it.
    TextRasterizer r(2);
    auto held = r.Rasterize(font_, 20, "held");
    for (const char* t : {"one", "two", "three", "four"}) r.Rasterize(font_, 20, t);
    EXPECT_EQ(r.CachedCount(), 2u);
    EXPECT_EQ(r.GetStats().evicted, 3);
    // Remembered so that the next two checks can prove that nothing was made again.
    int made = r.GetStats().rasterised;
    EXPECT_EQ(r.Rasterize(font_, 20, "held"), held) << "a texture in use stays cached";
    EXPECT_EQ(r.Rasterize(font_, 20, "four"), r.Rasterize(font_, 20, "four")) << "the newest stays too";
    EXPECT_EQ(r.GetStats().rasterised, made);
    r.Rasterize(font_, 20, "one");
    EXPECT_EQ(r.GetStats().rasterised, made + 1) << "a dropped text is made again";
    EXPECT_EQ(held->Width() > 0, true) << "the holder's texture outlives its eviction";
}

TEST_F(TextRasterizing, MeasuresWithoutDrawingAndRefusesAFontItCannotUse) {
    TextRasterizer r;
    auto shortText = r.Measure(font_, 32, "Ke");
    auto longText = r.Measure(font_, 32, "Kelo");
    ASSERT_TRUE(shortText && longText);
    EXPECT_LT(shortText->width, longText->width);
    // The height belongs to the line, not to its letters, so it does not change with the text.
    EXPECT_EQ(shortText->height, longText->height);
    EXPECT_EQ(r.CachedCount(), 0u);

    Font missing("");
    EXPECT_EQ(r.Rasterize(&missing, 32, "Kelo"), nullptr);
    // Failure shows as null from Rasterize and as an empty optional from Measure.
    EXPECT_FALSE(r.Measure(&missing, 32, "Kelo").has_value());
    EXPECT_EQ(r.Rasterize(font_, 32, ""), nullptr);

    LogCapture log;
    Font broken("/nonexistent/kelo.ttf");
    EXPECT_EQ(r.Rasterize(&broken, 32, "Kelo"), nullptr);
    // A second size is a different key and fails again, but the warning is counted per font, so
    // there is still just one.
    EXPECT_EQ(r.Rasterize(&broken, 40, "Kelo"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1) << "an unusable font is reported once";
}

TEST_F(TextRasterizing, UITextAndWorldTextShareOneCache) {
    Screen::SetSize(200, 100);
    std::unique_ptr<SdlRenderBackend> backend(SdlRenderBackend::CreateOffscreen(200, 100));
    ASSERT_NE(backend, nullptr);
    Graphics::SetBackend(backend.get());
    // The shared cache may hold texts from earlier tests; emptying it and its counters makes the
    // exact numbers below valid.
    TextRasterizer::Shared().Clear();
    TextRasterizer::Shared().ResetStats();
    {
        // The inner scope ends the world's life before the backend is taken away below.
        World world;
        auto* label = world.CreateObject("label")->AddComponent<TextMesh>();
        label->SetFontSize(40);
        label->SetText("Leaves");
        // Asking for the raster makes the texture now, so that the UI has something to find.
        ASSERT_NE(label->Raster(), nullptr);

        auto* canvasGo = world.CreateObject("Canvas");
        auto* canvas = canvasGo->AddComponent<Canvas>();
        // The same size as the screen, so the scale is 1 and font size 40 means 40 pixels. Any
        // other scale would ask for another pixel size and miss the cache.
        canvas->SetReferenceResolution({200, 100}); // one canvas unit per pixel
        canvasGo->AddComponent<RectTransform>();
        auto* textGo = world.CreateObject("Text", &canvasGo->transform());
        auto* rect = textGo->AddComponent<RectTransform>();
        // Anchored to opposite corners, the rectangle stretches with its parent.
        rect->SetAnchors({0, 0}, {1, 1});
        auto* text = textGo->AddComponent<Text>();
        // The wrap width is part of the key, so the UI text must not wrap if it is to match the
        // unwrapped world text.
        text->SetWrap(false);
        text->SetFontSize(40);
        text->SetText("Leaves");
        ASSERT_EQ(canvas->ScaleFactor(), 1.f);

        backend->BeginFrame();
        // Just the UI is drawn, not the world's renderers, so the label cannot add to the lit
        // pixels counted below.
        UIRenderer::Draw(world, *backend);
        EXPECT_EQ(TextRasterizer::Shared().GetStats().rasterised, 1) << "the UI found the world's text";
        EXPECT_GE(TextRasterizer::Shared().GetStats().hits, 1);
        EXPECT_EQ(label->Raster(), TextRasterizer::Shared().Rasterize(font_, 40, "Leaves").get());

        // The UI text was drawn: white glyphs over the black target in the screen's middle.
        SDL_Surface* s = backend->ReadPixels();
        ASSERT_NE(s, nullptr);
        int lit = 0;
        for (int y = 30; y < 70; ++y)
            for (int x = 0; x < 200; ++x) lit += static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4] > 128;
        SDL_FreeSurface(s);
        EXPECT_GT(lit, 100);

        text->SetFontSize(41);
        UIRenderer::Draw(world, *backend);
        EXPECT_EQ(TextRasterizer::Shared().GetStats().rasterised, 2) << "a new size is a new text";
        world.Clear();
    }
    // The pointer is cleared before the backend it refers to is destroyed.
    Graphics::SetBackend(nullptr);
    backend.reset();
    Screen::SetSize(1280, 720);
}

TEST_F(TextRasterizing, AFontGoingAwayTakesItsTextsWithIt) {
    TextRasterizer& shared = TextRasterizer::Shared();
    shared.Clear();
    ASSERT_NE(shared.Rasterize(font_, 24, "gone"), nullptr);
    ASSERT_NE(shared.Rasterize(font_, 24, "soon"), nullptr);
    EXPECT_EQ(shared.CachedCount(), 2u);
    // font_ dangles from here on, so nothing below uses it. The texts have to go as well, since
    // they were made for a font that no longer exists.
    AssetDatabase::Get().Clear(); // frees the font
    EXPECT_EQ(shared.CachedCount(), 0u);
}
