/*
 * Runs the options overlay and its login form against a portal server started by the test itself.
 * SetUp starts the server, points the configuration at its port and only then starts the
 * framework, whose services come up from that configuration. Build assembles the object tree and
 * sets the references by hand. The tests act through onClick, SetText and simulated keys, then
 * read the state, the selection and the log. Login answers arrive through the fixture's PollUntil,
 * whereas keys and destruction need a tick of the world.
 */
#include "Orbelin/Options/Options.h"
#include "Engine/Input/Keyboard.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Orbelin/Data/SecureStore.h"
#include "PortalFixture.h"
#include "PortalServer.h"

using Orbelin::Network::RestAPI;
using Orbelin::Options::Options;
using Orbelin::Options::User;

namespace {

constexpr const char* kUser = "menu-user";
// Distinctive text, so finding it in the captured log means that the password itself was written
// there.
constexpr const char* kPassword = "menu-pw-SENTINEL-3141";

/// The options overlay built from its parts the way its layout would, against kelo-portal.
class OptionsTest : public PortalFixture {
protected:
    void SetUp() override {
        PortalFixture::SetUp();
        // Deleted before the services start and again in TearDown, so a token stored by one test
        // cannot influence another.
        Orbelin::Data::SecureStore::Delete(Orbelin::Options::Services::keyUserSwitchToken);
        KeloPortal::PortalServer::Options o;
        o.certFile = TestCertificates::Get().goodCert;
        o.keyFile = TestCertificates::Get().goodKey;
        // The UUID and the switch token key are the same values that PortalFixture::SetUp puts
        // into config_; change them together.
        o.appUuids = {kUuid};
        o.switchTokenKey = 4711;
        server_ = std::make_unique<KeloPortal::PortalServer>(o);
        ASSERT_TRUE(server_->Start());
        server_->Store().AddUser(kUser, kPassword);
        PointAt(server_->Port());
        Start();
        world_.CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    void TearDown() override {
        Engine::Keyboard::Reset();
        Orbelin::Data::SecureStore::Delete(Orbelin::Options::Services::keyUserSwitchToken);
        // Requests are cancelled before the world is cleared, so no answer can call into destroyed
        // components. The server goes last, once nothing uses it any more.
        Engine::Http::CancelAll();
        world_.Clear();
        server_.reset();
        PortalFixture::TearDown();
    }
    Engine::GameObject* Node(const char* name, Engine::GameObject* parent) {
        auto* go = world_.CreateObject(name, parent ? &parent->transform() : nullptr);
        go->AddComponent<Engine::RectTransform>();
        return go;
    }
    Engine::Button* ButtonOf(const char* name, Engine::GameObject* parent) {
        auto* go = Node(name, parent);
        auto* b = go->AddComponent<Engine::Button>();
        b->SetTargetGraphic(go->AddComponent<Engine::Image>());
        return b;
    }
    // Builds an input field with its two text children and also hands the placeholder back through
    // the reference parameter. Build needs it because User holds the placeholders separately and
    // colours them red when a field is empty.
    Engine::InputField* Field(const char* name, Engine::GameObject* parent, Engine::Text*& placeholder) {
        auto* go = Node(name, parent);
        auto* text = Node("Text", go)->AddComponent<Engine::Text>();
        placeholder = Node("Placeholder", go)->AddComponent<Engine::Text>();
        placeholder->SetColor({0.6f, 0.6f, 0.6f, 1});
        go->SetActive(true);
        auto* f = go->AddComponent<Engine::InputField>();
        f->SetTextComponent(text);
        f->SetPlaceholder(placeholder);
        return f;
    }
    // Creates Options > Canvas with Menu, Sound and User below it, and Form and Signed below User.
    // The Field calls must come before the placeholder references are set, since they fill
    // hintUser and hintPassword. User is completed first because Options refers to it.
    Options* Build() {
        auto* root = world_.CreateObject("Options");
        auto* canvasNode = Node("Canvas", root);
        auto* menu = Node("Menu", canvasNode);
        auto* sound = Node("Sound", canvasNode);
        auto* userNode = Node("User", canvasNode);
        auto* form = Node("Form", userNode);
        auto* signedIn = Node("Signed", userNode);
        Engine::Text *hintUser = nullptr, *hintPassword = nullptr;
        auto* u = userNode->AddComponent<User>();
        u->inputUser.Reset(Field("UserName", form, hintUser));
        u->inputPassword.Reset(Field("Password", form, hintPassword));
        u->placeholderUser.Reset(hintUser);
        u->placeholderPassword.Reset(hintPassword);
        u->buttonLogin.Reset(ButtonOf("Login", form));
        u->buttonLogout.Reset(ButtonOf("Logout", signedIn));
        u->textUser.Reset(Node("Name", signedIn)->AddComponent<Engine::Text>());
        u->panelForm.Reset(form->GetComponent<Engine::RectTransform>());
        u->panelSigned.Reset(signedIn->GetComponent<Engine::RectTransform>());
        u->OnCreate(); // its references are in place now, as after loading a layout
        auto* opt = root->AddComponent<Options>();
        opt->buttonOpener.Reset(ButtonOf("Opener", canvasNode));
        opt->buttonUser.Reset(ButtonOf("UserEntry", menu));
        opt->buttonSound.Reset(ButtonOf("SoundEntry", menu));
        opt->panelMenu.Reset(menu->GetComponent<Engine::RectTransform>());
        opt->panelSound.Reset(sound->GetComponent<Engine::RectTransform>());
        opt->user.Reset(u);
        opt->OnCreate();
        return opt;
    }
    // The tick comes first so that it sees the keys set before the call; BeginFrame then moves the
    // keyboard on to the next frame.
    void Frame() {
        world_.Tick(1.f / 60.f);
        Engine::Keyboard::BeginFrame();
    }
    // One full key stroke: a frame with the key down, then a frame with it up, so that a following
    // Tab counts as a new press. Shift goes down before tab so the same frame sees both.
    void Tab(bool shift = false) {
        if (shift) Engine::Keyboard::SetKey("left shift", true);
        Engine::Keyboard::SetKey("tab", true);
        Frame();
        Engine::Keyboard::SetKey("tab", false);
        if (shift) Engine::Keyboard::SetKey("left shift", false);
        Frame();
    }
    Engine::Selectable* Selected() { return Engine::EventSystem::Current()->CurrentSelected(); }

    std::unique_ptr<KeloPortal::PortalServer> server_;
};

// Walks Closed, Menu, User, Menu, Sound, Menu, Closed. The opener's effect depends on the state:
// it opens the menu from Closed, returns to it from a panel and closes it from Menu, hence the two
// clicks in a row near the end.
TEST_F(OptionsTest, TheOpenerAndTheEntriesMoveBetweenTheStates) {
    Engine::LogCapture log;
    Options* o = Build();
    EXPECT_TRUE(log.Contains("Options ready")) << log.Dump();
    EXPECT_EQ(o->CurrentState(), Options::State::Closed);
    EXPECT_FALSE(o->panelMenu->gameObject().ActiveSelf());
    o->buttonOpener->onClick.Invoke();
    EXPECT_EQ(o->CurrentState(), Options::State::Menu);
    EXPECT_TRUE(o->panelMenu->gameObject().ActiveSelf());
    o->buttonUser->onClick.Invoke();
    EXPECT_EQ(o->CurrentState(), Options::State::User);
    EXPECT_TRUE(o->user->gameObject().ActiveSelf());
    EXPECT_FALSE(o->panelMenu->gameObject().ActiveSelf());
    EXPECT_EQ(Selected(), o->user->inputUser.Get()) << "the user panel selects the name field";
    EXPECT_TRUE(o->user->inputUser->IsFocused()) << "typing starts in the name field";
    o->buttonOpener->onClick.Invoke();
    EXPECT_EQ(o->CurrentState(), Options::State::Menu);
    o->buttonSound->onClick.Invoke();
    EXPECT_EQ(o->CurrentState(), Options::State::Sound);
    EXPECT_TRUE(o->panelSound->gameObject().ActiveSelf());
    o->buttonOpener->onClick.Invoke();
    o->buttonOpener->onClick.Invoke();
    EXPECT_EQ(o->CurrentState(), Options::State::Closed);
    // Field does not set any masking, so it has to come from the menu's own code.
    EXPECT_TRUE(o->user->inputPassword->Masked());
}

// The walk goes from name to password to Login to the opener, then back with shift. The opener
// stays reachable because it sits on the canvas, outside the panels that are hidden.
TEST_F(OptionsTest, TabAndShiftTabWalkTheFormAndAFieldStartsTyping) {
    Options* o = Build();
    o->ShowUser();
    User* u = o->user.Get();
    ASSERT_EQ(Selected(), u->inputUser.Get());
    Tab();
    EXPECT_EQ(Selected(), u->inputPassword.Get());
    EXPECT_TRUE(u->inputPassword->IsFocused()) << "reached by Tab, the field takes typing";
    Tab();
    EXPECT_EQ(Selected(), u->buttonLogin.Get());
    Tab();
    EXPECT_EQ(Selected(), o->buttonOpener.Get()); // round again
    Tab(true);
    EXPECT_EQ(Selected(), u->buttonLogin.Get());
    Tab(true);
    EXPECT_EQ(Selected(), u->inputPassword.Get());
}

TEST_F(OptionsTest, TheFormLogsInAndShowsTheUser) {
    Engine::LogCapture log;
    Options* o = Build();
    o->ShowUser();
    User* u = o->user.Get();
    // Empty fields: red hints, nothing sent.
    u->buttonLogin->onClick.Invoke();
    EXPECT_EQ(u->placeholderUser->Color().r, User::kRed.r);
    EXPECT_EQ(u->placeholderPassword->Color().r, User::kRed.r);
    EXPECT_EQ(Engine::Http::InFlight(), 0);
    EXPECT_TRUE(u->buttonLogin->Interactable());

    u->inputUser->SetText(kUser);
    u->inputPassword->SetText("not it");
    u->buttonLogin->onClick.Invoke();
    EXPECT_FALSE(u->buttonLogin->Interactable()) << "the form waits for the answer";
    EXPECT_FALSE(u->inputUser->Interactable());
    // Only the network is polled here, without a tick, so the form has to react in the completion
    // itself.
    PollUntil([&] { return log.ContainsPart("User signed: "); });
    EXPECT_TRUE(log.Contains("User signed: False"));
    EXPECT_TRUE(u->buttonLogin->Interactable());
    EXPECT_EQ(u->inputUser->TextComponent()->Color().r, User::kRed.r);
    EXPECT_EQ(Selected(), u->buttonLogin.Get());
    EXPECT_FALSE(log.ContainsPart("not it"));

    // Without clearing, the "User signed: " line of the failed attempt would satisfy the next wait
    // at once, before the second answer arrived.
    log.Clear();
    // Only the password is entered again: the name must have survived the failed login, or this
    // attempt could not succeed.
    u->inputPassword->SetText(kPassword);
    u->buttonLogin->onClick.Invoke();
    PollUntil([&] { return log.ContainsPart("User signed: "); });
    EXPECT_TRUE(log.Contains("User signed: True")) << log.Dump();
    EXPECT_TRUE(u->panelSigned->gameObject().ActiveSelf());
    EXPECT_FALSE(u->panelForm->gameObject().ActiveSelf());
    EXPECT_EQ(u->textUser->GetText(), kUser);
    EXPECT_EQ(u->inputUser->GetText(), "");
    EXPECT_EQ(u->inputPassword->GetText(), "") << "the password is cleared after the login";
    EXPECT_FALSE(u->buttonLogout->gameObject().ActiveSelf()) << "logging out is for the web build";
    EXPECT_FALSE(log.ContainsPart(kPassword));
}

TEST_F(OptionsTest, OneMenuSurvivesAndASecondDestroysItself) {
    Options* first = Build();
    EXPECT_EQ(Options::Instance(), first);
    // A handle instead of a raw pointer, because the component is destroyed during the tick; the
    // handle then tests false, where a pointer would dangle.
    Engine::Handle<Options> second(Build());
    world_.Tick(1.f / 60.f); // destruction takes effect at the end of the frame
    EXPECT_EQ(Options::Instance(), first);
    EXPECT_FALSE(second) << "a second menu stays";
}

} // namespace
