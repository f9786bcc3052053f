/*
 * Drives a real window with synthetic SDL events and checks how they are split between the window
 * and the input devices. Events pushed onto SDL's queue are drained by Window::PollEvents; key and
 * mouse input then stays pending until InputSystem::BeginFrame, while focus and quit events act
 * during the poll itself. Each simulated frame therefore polls first and begins the input frame
 * second. Window, screen and input state is static, so the fixture resets it around every test.
 */
#include "Engine/App/AppConfig.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Render/Screen.h"
#include "Engine/Window/Window.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A real window on SDL's display-less video driver, pumped as the game's frame pumps it.
class WindowPump : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video subsystem starts, so it has to be set before the
        // window opens.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        AppConfig config;
        config.windowWidth = 320;
        config.windowHeight = 180;
        ASSERT_TRUE(Window::Open(config));
        InputSystem::Reset();
        // Drops whatever opening the window queued, such as focus or size events, so a test polls
        // only what it pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        InputSystem::Reset();
        Window::Close();
        // The screen size and full-screen flag outlive the window; the 320x180 size or a toggled
        // flag would otherwise leak into later tests.
        Screen::SetSize(1280, 720);
        Screen::SetFullScreenFlag(false);
    }
    static void PushKey(SDL_Keycode sym, SDL_Scancode code, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        // SDL copies the event into its queue, so a local is enough.
        SDL_PushEvent(&e);
    }
    static void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }
};
} // namespace

TEST_F(WindowPump, InputEventsReachTheDevicesOnceAtTheFrameStartUnderOneName) {
    EXPECT_EQ(Screen::Width(), 320) << "the window owns the screen size";
    PushKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, true);
    PushKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT, true);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 160;
    click.button.y = 45;
    SDL_PushEvent(&click);
    ASSERT_TRUE(Window::PollEvents());
    EXPECT_FALSE(Keyboard::AnyKeyHeld()) << "pumped events wait for the input frame";
    EXPECT_FALSE(Mouse::Present());

    InputSystem::BeginFrame();
    EXPECT_TRUE(Keyboard::GetKeyDown("Escape")) << "the back button is Escape";
    EXPECT_FALSE(Keyboard::GetKey("AC Back")) << "and has no second name";
    EXPECT_TRUE(Keyboard::GetKeyDown("Right"));
    EXPECT_TRUE(Mouse::GetButtonDown(0));
    // SDL counts y from the top: 180 - 45 = 135.
    EXPECT_FLOAT_EQ(Mouse::Position().y, 135.f) << "a quarter down the window, pixels from the bottom";

    PushKey(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, false);
    ASSERT_TRUE(Window::PollEvents());
    InputSystem::BeginFrame();
    EXPECT_TRUE(Keyboard::GetKeyUp("Escape"));
    EXPECT_FALSE(Keyboard::GetKeyDown("Right")) << "a press is seen in one frame only";
    // No release was pushed for Right, so it stays held after its press edge has passed.
    EXPECT_TRUE(Keyboard::GetKey("Right"));
    EXPECT_EQ(Screen::Width(), 320) << "input does not set the screen size";
}

TEST_F(WindowPump, TheWindowKeepsItsOwnEvents) {
    // The fullscreen shortcut is the window's: the game never sees the press.
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, true, KMOD_LALT);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(Window::PollEvents());
    InputSystem::BeginFrame();
    EXPECT_FALSE(Keyboard::GetKey("Return"));
    EXPECT_TRUE(Window::Paused()) << "an unfocused window pauses the game";
    EXPECT_TRUE(Screen::FullScreen());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(Window::PollEvents());
    // No BeginFrame is needed here, because the poll alone lifts the pause.
    EXPECT_FALSE(Window::Paused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(Window::PollEvents()) << "closing the window ends the game";
}
