/*
 * Checks the input devices through three ways in: direct device calls, SDL events given to
 * InputSystem, and JSON scripts delivered by ScriptedInput. They all end in the same static device
 * state, which is read back through Keyboard, Mouse, Touch, Gamepad and Pointer. BeginFrame takes
 * in queued platform events and ends one-frame states such as a fresh press or a lifted finger, so
 * scripts deliver their events after it. Live input can be recorded to a file, and replaying that
 * file must give the same samples frame by frame. The last tests cover how bad scripts are
 * refused.
 */
#include "Engine/Input/Gamepad.h"
#include "Engine/Input/InputActionAsset.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/Input/Mouse.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Input/Touch.h"
#include "Engine/Render/Screen.h"
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace Engine;

namespace {
class DevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Reset();
        // The pixel positions expected below follow from this size: a script point at x 0.25, y
        // 0.75 becomes (480, 270).
        Screen::SetSize(1920, 1080);
    }
    void TearDown() override { InputSystem::Reset(); }
};

SDL_Event Key(SDL_Keycode sym, bool down, bool repeat = false) {
    // Zeroing the event gives the fields not set below a defined value; the other builders do the
    // same.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    // Key code and scancode are both filled in, as in a real SDL key event, so the result does not
    // hang on which of them the handler reads.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// x and y are fractions of the window with y counted from the top, unlike the mouse builders,
// which take pixels. The default device is an ordinary one, not SDL_MOUSE_TOUCHID, which marks
// touches made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks a mouse made from
// touches.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// v is SDL's raw axis value, from -32768 to 32767, with y axes positive downwards.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = axis;
    e.caxis.value = v;
    return e;
}
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = b;
    return e;
}
} // namespace

TEST_F(DevicesTest, FingersKeepPlatformOrderAndShowTheirLiftForOneFrame) {
    Touch::OnDown(4, {100, 100});
    Touch::OnDown(9, {500, 500});
    ASSERT_EQ(Touch::Count(), 2);
    EXPECT_EQ(Touch::Get(0).fingerId, 4);
    EXPECT_EQ(Touch::Get(1).phase, TouchPhase::Began);
    // Without a move, the new frame turns Began into Stationary.
    InputSystem::BeginFrame();
    EXPECT_EQ(Touch::Get(0).phase, TouchPhase::Stationary);
    Touch::OnMove(9, {520, 490});
    Touch::OnUp(4, {100, 100});
    EXPECT_EQ(Touch::Get(1).phase, TouchPhase::Moved);
    // 520 - 500 = 20: the delta is measured from where the finger was before this move.
    EXPECT_FLOAT_EQ(Touch::Get(1).deltaPosition.x, 20.f);
    EXPECT_EQ(Touch::Get(0).phase, TouchPhase::Ended) << "a lifted finger is still listed this frame";
    // Finger 4 had its one frame as Ended and drops out, so finger 9 moves from index 1 to index
    // 0. Code that follows a finger must use fingerId, not the index.
    InputSystem::BeginFrame();
    ASSERT_EQ(Touch::Count(), 1);
    EXPECT_EQ(Touch::Get(0).fingerId, 9);

    // A tap within one frame is seen as pressed and released in that frame.
    Touch::OnDown(2, {10, 10});
    Touch::OnUp(2, {10, 10});
    // Finger 9 is still down and comes first, so the tap of finger 2 is at index 1.
    auto pointers = Pointer::All();
    ASSERT_EQ(pointers.size(), 2u) << "no mouse has been used, so only the fingers";
    EXPECT_TRUE(pointers[1].pressedThisFrame && pointers[1].releasedThisFrame);
    Mouse::OnMove({5, 5});
    // The mouse joins the list once it has been used, and it comes after the fingers.
    EXPECT_EQ(Pointer::All().back().id, Pointer::kMouseId);
}

TEST_F(DevicesTest, ScriptDrivesEveryDevice) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.LoadJson(Json::parse(R"({"events":[
        {"frame":0,"key":"Left Shift","down":true},
        {"frame":0,"pointer":"down","x":0.25,"y":0.75},
        {"frame":1,"pointer":"move","x":0.5,"y":0.5},
        {"frame":1,"pointer":"down","x":0.1,"y":0.1,"id":1},
        {"frame":2,"pointer":"up","x":0.5,"y":0.5},
        {"frame":2,"pointer":"down","x":1.0,"y":0.0,"device":"mouse"},
        {"frame":3,"gamepad":"lefty","value":-1.0},
        {"frame":3,"gamepad":"a","down":true},
        {"frame":3,"text":"Zoë"}]})"),
                                error))
        << error;
    // BeginFrame has to come first. If the script delivered before it, the new presses would be
    // aged at once and GetKeyDown would miss them.
    auto frame = [&](long long f) {
        InputSystem::BeginFrame();
        script.Deliver(f);
    };
    frame(0);
    // Key names match in any letter case: the script says "Left Shift".
    EXPECT_TRUE(Keyboard::GetKeyDown("left shift"));
    ASSERT_EQ(Touch::Count(), 1);
    // 0.25 * 1920 = 480 across, and (1 - 0.75) * 1080 = 270 up from the bottom.
    EXPECT_FLOAT_EQ(Touch::Get(0).position.x, 480.f);
    EXPECT_FLOAT_EQ(Touch::Get(0).position.y, 270.f) << "fractions from the top, pixels from the bottom";
    frame(1);
    // Pointer events without an id mean the same finger, so this is the touch from frame 0 moving;
    // the event with id 1 adds a second one.
    EXPECT_EQ(Touch::Get(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Touch::Count(), 2);
    EXPECT_FALSE(Mouse::Present()) << "touches are not a mouse";
    frame(2);
    EXPECT_EQ(Touch::Get(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Mouse::GetButtonDown(0));
    // x 1.0 and y 0.0 is the top right corner, so both coordinates reach the full screen size.
    EXPECT_FLOAT_EQ(Mouse::Position().x, 1920.f);
    EXPECT_FLOAT_EQ(Mouse::Position().y, 1080.f);
    frame(3);
    // No connect event is scripted; the first gamepad event is enough to make a pad present.
    EXPECT_TRUE(Gamepad::Connected());
    // The script uses the platform's sign, where -1 is up, and the stick reading flips it.
    EXPECT_FLOAT_EQ(Gamepad::LeftStick().y, 1.f) << "stick y is up";
    EXPECT_TRUE(Gamepad::GetButtonDown("a"));
    EXPECT_EQ(Keyboard::Text(), "Zoë");
    // The last events belong to frame 3, so the script is finished once that frame is delivered.
    EXPECT_TRUE(script.Finished(3));
    // Nothing is scripted for frame 4. The button has no release, so it stays held, but its press
    // and the typed text last one frame.
    frame(4);
    EXPECT_FALSE(Gamepad::GetButtonDown("a"));
    EXPECT_TRUE(Gamepad::GetButton("a"));
    EXPECT_EQ(Keyboard::Text(), "");

    EXPECT_FALSE(script.LoadJson(Json::parse(R"({"events":[{"frame":0,"pointer":"down","device":"pen"}]})"), error));
}

// A script naming something no device has would press nothing and let a replay drift silently:
// it is refused, naming the event's place, frame and name.
TEST_F(DevicesTest, ScriptNamingAnUnknownKeyButtonOrControlIsRefused) {
    // mentions is a piece of text the error must contain, so that it points at the actual mistake.
    struct Bad {
        const char* event;
        const char* mentions;
    };
    // Besides misspelt names, the rows cover a button given a value, an axis given a press, and
    // indexes outside the allowed range.
    const Bad bad[] = {
        {R"({"frame":12,"key":"Rigth","down":true})", "\"Rigth\""},
        {R"({"frame":12,"key":"","down":true})", "no key named"},
        {R"({"frame":12,"key":"LeftArrow","down":true})", "\"LeftArrow\""}, // a binding name, not a key
        {R"({"frame":12,"gamepad":"leftz","value":0.5})", "\"leftz\""},
        {R"({"frame":12,"gamepad":"+leftx","value":0.5})", "\"+leftx\""},
        {R"({"frame":12,"gamepad":"buttonsouth","down":true})", "\"buttonsouth\""},
        {R"({"frame":12,"gamepad":"a","value":1.0})", "it is a button"},
        {R"({"frame":12,"gamepad":"lefttrigger","down":true})", "it is an axis"},
        {R"({"frame":12,"gamepad":"a","down":true,"pad":-1})", "gamepad -1"},
        {R"({"frame":12,"pointer":"down","x":0.5,"y":0.5,"device":"mouse","button":3})", "mouse button 3"},
        {R"({"frame":12,"pointer":"down","x":0.5,"y":0.5,"id":-2})", "finger -2"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.event);
        ScriptedInput script;
        std::string error;
        // A valid event goes in front, so the bad one is number 1 counting from zero. This shows
        // that the message gives the event's real place.
        std::string text = std::string(R"({"events":[{"frame":3,"key":"Right","down":true},)") + b.event + "]}";
        EXPECT_FALSE(script.LoadJson(Json::parse(text), error));
        EXPECT_NE(error.find("input event 1"), std::string::npos) << error;
        EXPECT_NE(error.find("frame 12"), std::string::npos) << error;
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
        // The valid first event must not be kept either: a script loads whole or not at all.
        EXPECT_EQ(script.EventCount(), 0u);
    }

    // The names the platform gives real events pass, in any letter case.
    ScriptedInput script;
    std::string error;
    // down and value may be left out, as for "dpup". Mouse button 2 passes here while 3 is refused
    // above.
    EXPECT_TRUE(script.LoadJson(Json::parse(R"({"events":[
        {"frame":0,"key":"right"}, {"frame":0,"key":"Keypad Enter"}, {"frame":0,"key":"`"}, {"frame":0,"key":"F1"},
        {"frame":0,"key":"Escape"}, {"frame":0,"key":"Backspace"}, {"frame":0,"key":"z"},
        {"frame":1,"gamepad":"lefttrigger","value":1}, {"frame":1,"gamepad":"RIGHTY","value":-1},
        {"frame":1,"gamepad":"dpup"}, {"frame":1,"gamepad":"rightshoulder","down":false,"pad":1},
        {"frame":2,"pointer":"down","x":0,"y":0,"device":"mouse","button":2}, {"frame":2,"pointer":"down","x":0,"y":0,"id":4}]})"),
                                error))
        << error;
    // Seven keys, four gamepad events and two pointer events.
    EXPECT_EQ(script.EventCount(), 13u);
}

TEST_F(DevicesTest, PlatformEventsMapToDevicesWithoutEmulation) {
    InputSystem::QueueEvent(Key(SDLK_AC_BACK, true));
    InputSystem::QueueEvent(Key(SDLK_KP_ENTER, true));
    EXPECT_FALSE(Keyboard::GetKey("Escape")) << "queued events wait for the frame";
    InputSystem::BeginFrame();
    EXPECT_TRUE(Keyboard::GetKeyDown("Escape")) << "the back button is Escape";
    EXPECT_TRUE(Keyboard::GetKeyDown("Keypad Enter"));
    // A new frame clears the first press, so a press seen after the repeat could come only from
    // the repeat.
    InputSystem::BeginFrame();
    // HandleEvent acts at once, unlike QueueEvent, so no BeginFrame is needed before checking.
    InputSystem::HandleEvent(Key(SDLK_KP_ENTER, true, true));
    EXPECT_FALSE(Keyboard::GetKeyDown("Keypad Enter")) << "key repeat is not a press";

    // The platform's mouse made from touches, and touches made from the mouse, are ignored.
    InputSystem::HandleEvent(MouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
    InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_FALSE(Mouse::Present());
    EXPECT_EQ(Touch::Count(), 0);

    InputSystem::HandleEvent(Finger(SDL_FINGERDOWN, 123456789, 0.5f, 0.25f));
    ASSERT_EQ(Touch::Count(), 1);
    EXPECT_EQ(Touch::Get(0).fingerId, 0) << "platform finger ids become small numbers";
    // SDL counts y from the top: (1 - 0.25) * 1080 = 810.
    EXPECT_FLOAT_EQ(Touch::Get(0).position.y, 810.f);

    // The negative end is one step longer than the positive one. Dividing by 32767 alone would
    // give about -1.00003, but the stick must read exactly -1.
    InputSystem::HandleEvent(PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    InputSystem::HandleEvent(PadButton(5, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    EXPECT_FLOAT_EQ(Gamepad::LeftStick().x, -1.f);
    EXPECT_TRUE(Gamepad::GetButton("dpup"));
}

TEST_F(DevicesTest, RecordedSessionReplaysToTheSameResult) {
    std::string error;
    auto controls = InputActionAsset::FromJson(R"({"maps":[{"name":"Gameplay","actions":[
        {"name":"Movement","type":"PassThrough"}],"bindings":[
        {"path":"2DVector","action":"Movement","isComposite":true},
        {"name":"up","path":"<Keyboard>/upArrow","action":"Movement","isPartOfComposite":true},
        {"name":"right","path":"<Keyboard>/rightArrow","action":"Movement","isPartOfComposite":true},
        {"name":"right","path":"<Gamepad>/leftStick/right","action":"Movement","isPartOfComposite":true},
        {"name":"left","path":"<Gamepad>/dpad/left","action":"Movement","isPartOfComposite":true}]}]})",
                                               error);
    ASSERT_TRUE(controls) << error;
    controls->Enable();
    std::ostringstream trace;
    // The frame number goes into the trace, so a replay that gives the right values one frame late
    // still fails.
    controls->FindAction("Movement")->performed.AddListener([&](const InputActionContext& c) {
        trace << "[" << InputSystem::Frame() << ": " << c.value.x << "," << c.value.y << "]";
    });
    // Takes down the device state as one line of text, mixing held states, one-frame presses and
    // positions. It must run after the frame's input has arrived.
    auto sample = [&] {
        std::ostringstream s;
        s << InputSystem::Frame() << " keys " << Keyboard::GetKey("Up") << Keyboard::GetKeyDown("Right") << " text "
          << Keyboard::Text() << " mouse " << Mouse::Position().x << "," << Mouse::Position().y << ","
          << Mouse::GetButton(0) << " touches";
        for (auto& t : Touch::All())
            s << " " << t.fingerId << "@" << t.position.x << "," << t.position.y << ":" << static_cast<int>(t.phase);
        s << " pad " << Gamepad::LeftStick().x << " " << Gamepad::GetButton("dpleft") << "\n";
        return s.str();
    };

    // Live play: platform events arrive between frames.
    std::vector<std::vector<SDL_Event>> live(12);
    // The index is the frame number, and entries left empty are quiet frames. The two mouse moves
    // test that a recording keeps the last position of a frame.
    live[1] = {Key(SDLK_UP, true), MouseMove(100, 200), MouseMove(300, 400)};
    live[2] = {Key(SDLK_RIGHT, true), Finger(SDL_FINGERDOWN, 77, 0.2f, 0.3f)};
    live[3] = {Finger(SDL_FINGERMOTION, 77, 0.4f, 0.3f), MouseButton(true, 640, 360)};
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "ok");
    // The release is 10 pixels right of the press, so the recording must keep the position of
    // button events too.
    live[4] = {Key(SDLK_UP, false), text, MouseButton(false, 650, 360)};
    // Right is bound to both the key and the stick. They overlap in this frame, and the next one
    // releases the key while the stick stays tilted.
    live[5] = {Finger(SDL_FINGERUP, 77, 0.4f, 0.3f), PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 30000)};
    live[6] = {Key(SDLK_RIGHT, false)};
    live[7] = {PadButton(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)};
    live[9] = {PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 0), PadButton(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false)};

    // The process id keeps test runs at the same time from writing to one file.
    auto file = std::filesystem::temp_directory_path() / ("kelo_rec_" + std::to_string(::getpid()) + ".json");
    InputSystem::Recorder().Start(file.string());
    std::string livePlay;
    for (auto& events : live) {
        // Events are queued before BeginFrame, so they belong to the frame that is about to begin.
        for (auto& e : events) InputSystem::QueueEvent(e);
        InputSystem::BeginFrame();
        livePlay += sample();
    }
    ASSERT_TRUE(InputSystem::Recorder().Stop(error)) << error;
    std::string liveTrace = trace.str();
    // Up is held since frame 1 and Right joins in frame 2, giving the normalised diagonal. This
    // also proves that the listener ran; two empty traces would compare as equal below.
    EXPECT_NE(liveTrace.find("[2: 0.707107,0.707107]"), std::string::npos) << liveTrace;

    // Puts devices and the frame count back to the start so that the replay's frame numbers can
    // match. The action stays enabled, and its listener now writes the replay's trace.
    InputSystem::Reset();
    trace.str("");
    ScriptedInput script;
    ASSERT_TRUE(script.LoadFile(file.string(), error)) << error;
    // The live frames hold 16 events.
    EXPECT_EQ(script.EventCount(), 15u) << "two mouse moves of one frame are kept as one";
    std::string replay;
    for (long long f = 0; f < static_cast<long long>(live.size()); ++f) {
        InputSystem::BeginFrame();
        script.Deliver(f);
        replay += sample();
    }
    EXPECT_EQ(replay, livePlay);
    EXPECT_EQ(trace.str(), liveTrace);
    std::filesystem::remove(file);
}

TEST_F(DevicesTest, ScriptNumbersOutOfRangeAreRefusedWithTheEventNamed) {
    // The message has to match as a whole. A bad frame is quoted itself; for other fields the
    // accepted frame is given in brackets after the event's number.
    struct Case {
        const char* event;
        const char* expected;
    } cases[] = {
        {R"({"frame":1e300,"key":"Left"})", "input event 1: frame 1e+300 is out of range"},
        {R"({"frame":-1e300,"key":"Left"})", "input event 1: frame -1e+300 is out of range"},
        {R"({"frame":18446744073709551615,"key":"Left"})", "input event 1: frame 18446744073709551615 is out of range"},
        {R"({"frame":2.5,"key":"Left"})", "input event 1: frame must be a whole number"},
        {R"({"frame":"3","key":"Left"})", "input event 1: frame must be a whole number"},
        {R"({"frame":3,"gamepad":"a","pad":1e20})", "input event 1 (frame 3): gamepad 1e+20 is out of range"},
        {R"({"frame":3,"pointer":"down","id":-1e10})",
         "input event 1 (frame 3): finger id -10000000000.0 is out of range"},
        {R"({"frame":3,"pointer":"down","device":"mouse","button":4e9})",
         "input event 1 (frame 3): mouse button 4000000000.0 is out of range"},
    };
    for (auto& c : cases) {
        ScriptedInput script;
        std::string error;
        // The valid event in front makes the bad one number 1, and it must be dropped along with
        // it.
        std::string text = std::string(R"({"events":[{"frame":0,"key":"Right"},)") + c.event + "]}";
        EXPECT_FALSE(script.LoadJson(Json::parse(text), error)) << c.event;
        EXPECT_EQ(error, c.expected) << c.event;
        EXPECT_EQ(script.EventCount(), 0u);
    }
    ScriptedInput script;
    std::string error;
    // Large whole numbers pass (the first is 2 to the power 53), and 4.0 counts as whole. The
    // events need not be in frame order: the later frame comes first here.
    EXPECT_TRUE(script.LoadJson(
        Json::parse(R"({"events":[{"frame":9007199254740992,"key":"Left"},{"frame":4.0,"key":"Right"}]})"), error))
        << error;
}

TEST_F(DevicesTest, InputFileErrorsSayWhatIsWrongInPlainWords) {
    auto dir = std::filesystem::temp_directory_path() / ("kelo-input-" + std::to_string(::getpid()));
    // Creates the parent too; "folder" is there to be opened as if it were an input file.
    std::filesystem::create_directories(dir / "folder");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(dir / "broken.json") << R"({"events":[{"frame":1,)";
    // 1e400 is correct JSON but larger than a double can hold (about 1.8e308), so reading the
    // number fails, not the range check on frames.
    std::ofstream(dir / "huge.json") << R"({"events":[{"frame":1e400,"key":"Left"}]})";
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"folder", "is a directory"},
        {"broken.json", "parse error"},
        {"huge.json", "number overflow"},
    };
    for (auto& c : cases) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.LoadFile((dir / c.file).string(), error)) << c.file;
        // A fragment is enough here, since the rest of the message may hold the path or the
        // parser's position.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}
