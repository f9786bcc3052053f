/*
 * Keeps one framework object alive across scene loads and runs the portal's start-up from it.
 * OnCreate claims the instance, makes the services and, outside WebGL, starts the jingle. On WebGL
 * the REST client and the jingle wait for ApplicationStart, which brings the page's configuration
 * text. The REST factory is static state shared by all instances, so it must be installed before
 * either path runs for a client to be made there.
 */
#include "Orbelin/Core/Pimlo.h"
#include "Engine/App/App.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Reflection/TypeRegistry.h"
#include "Engine/Scenes/SceneManager.h"
#include "Orbelin/Animations/Jingle.h"
#include "Orbelin/Tools/BoolText.h"
#include "Orbelin/Tools/Trace.h"

KELO_REGISTER_TYPE_AS(Orbelin::Core::Pimlo, "Pimlo")
    .Op("ApplicationStart", &Orbelin::Core::Pimlo::ApplicationStart)
    .Op("SoundMute", &Orbelin::Core::Pimlo::SoundMute)
    .Op("ContestFormClosed", &Orbelin::Core::Pimlo::ContestFormClosed)
    .Op("PlayJingle", &Orbelin::Core::Pimlo::PlayJingle)
    .Op("LoadNextScene", &Orbelin::Core::Pimlo::LoadNextScene);

namespace Orbelin::Core {

using Tools::Trace;

void Pimlo::OnCreate() {
    // A duplicate leaves here, so it makes no services and does not start the jingle again.
    if (!IsSingleton()) return;
    // The instance is already claimed at this point. Without a configuration Instance() still
    // returns this object, but OnCreate leaves startup and container null, which is why
    // ShowContestForm checks the container too.
    if (!applicationConfig) {
        Trace::LogError("Application config is missing!", true);
        return;
    }
    Trace::Verbose = applicationConfig->verbose;
    Trace::Log("Pimlo instance init");
    InitServices();
    if (!Engine::Platform::WebGL()) PlayJingle();
}

void Pimlo::OnDestroy() {
    // Only the holder clears the handle; the end of a duplicate must not release the surviving
    // instance.
    if (instance_.Get() == this) instance_.Reset();
}

bool Pimlo::IsSingleton() {
    if (!instance_) {
        gameObject().world().DontDestroyOnLoad(&gameObject());
        instance_.Reset(this);
        return true;
    }
    // The comparison keeps a repeated call on the live instance from destroying its own object;
    // that call still returns false.
    if (instance_.Get() != this) gameObject().world().Destroy(&gameObject());
    Trace::Log("Pimlo instance already exists");
    return false;
}

void Pimlo::InitServices() {
    // The null checks let this method run again without replacing objects that others may already
    // point to, such as the one returned by Container().
    if (!startup) startup = std::make_unique<Startup>();
    if (!container) container = std::make_unique<IntegrativeContainer>();
    // A portal named on the command line switches the services on for this run.
    const std::string& portal = Engine::App::Config().portal;
    if (applicationConfig && !portal.empty()) {
        // This writes to the configuration object itself, so later readers of Config() see the
        // change. Both sub-domains get the same host, so the override holds whichever target
        // server is selected.
        applicationConfig->networkServises = ApplicationConfig::NetworkServices::Enabled;
        applicationConfig->productionSubDomain = portal;
        applicationConfig->testSubDomain = portal;
        applicationConfig->serviceDomain.clear();
    }
    // The flag stops a repeated call from making a second client after a success; after a failure
    // the next call tries again. The factory gets a null webConfig here because no page has
    // supplied one.
    if (!restApiCreated_ && applicationConfig &&
        applicationConfig->networkServises == ApplicationConfig::NetworkServices::Enabled &&
        !Engine::Platform::WebGL()) {
        if (RestFactory())
            restApiCreated_ = RestFactory()(*this, *applicationConfig, nullptr);
        else
            Trace::LogWarning("Network services are enabled, but this build carries no portal client.");
    }
}

void Pimlo::PlayJingle() {
    // Index 0 is the first scene in build order; a call made from a later scene does nothing.
    if (Engine::SceneManager::ActiveSceneIndex() != 0) return;
    auto* jingle = gameObject().world().FindObjectOfType<Animations::Jingle>();
    if (!applicationConfig || !jingle) return;
    bool inEditor = Trace::RunningInEditor;
    // In the editor both settings must agree: playback Enabled with playInEditor false stays
    // silent there but plays in a normal run.
    if (applicationConfig->playback == ApplicationConfig::JinglePlayback::Enabled &&
        (!inEditor || applicationConfig->playInEditor))
        jingle->Play();
}

void Pimlo::LoadNextScene() {
    int next = Engine::SceneManager::ActiveSceneIndex() + 1;
    Trace::Log(Engine::Format("LoadNextScene: build index {0}", next));
    Engine::SceneManager::LoadScene(next);
}

void Pimlo::ShowContestForm(int score) {
    Pimlo* p = Instance();
    if (!p || !p->container) {
        Engine::Log::Warning("Pimlo.ShowContestForm: the framework is not running; no contest form is shown.");
        return;
    }
    p->container->ShowContestForm(score);
}

void Pimlo::ApplicationStart(const std::string& config) {
    // The factory is called even if a client exists, since it stands left of the ||. The old flag
    // is then mixed in, so a failed call after an earlier success leaves HasRestClient() true.
    if (applicationConfig && RestFactory())
        restApiCreated_ = RestFactory()(*this, *applicationConfig, &config) || restApiCreated_;
    // The text carries the portal's token: it is never written to the log.
    Trace::Log("ApplicationStart received.");
    // Runs whether or not a client was made, so the jingle does not depend on the network
    // services.
    PlayJingle();
}

void Pimlo::SoundMute(const std::string& value) {
    auto parsed = Tools::BoolText::Parse(value);
    if (!parsed) {
        Engine::Log::Warning("SoundMute: the value is not true or false; it is ignored.");
        return;
    }
    // The value says whether to mute, so it is inverted: "true" gives volume 0 and "false" gives
    // 1. The log line below shows this volume, not the value received.
    float volume = *parsed ? 0.f : 1.f;
    Engine::AudioEngine::Get().SetMasterVolume(volume);
    Trace::Log(Engine::Format("SoundMute( {0} )", static_cast<int>(volume)));
}

void Pimlo::ContestFormClosed(const std::string& value) {
    if (container) container->ContestFormClosed(value);
}

} // namespace Orbelin::Core
