#pragma once
#include "Engine/Core/Component.h"
#include "Orbelin/Core/ApplicationConfig.h"
#include "Orbelin/Core/IntegrativeContainer.h"
#include "Orbelin/Core/Startup.h"
#include <functional>
#include <memory>
#include <string>

namespace Orbelin::Core {

/// The portal framework: lives on the framework object of the first scene, survives every scene
/// load, plays the channel jingle and (when enabled) starts the REST client.
class Pimlo : public Engine::Behaviour {
public:
    static constexpr const char* version = "5.3.0";

    void Reflect(Engine::Archive& ar) override { ar("applicationConfig", applicationConfig); }
    void OnCreate() override;
    void OnDestroy() override;

    static Pimlo* Instance() { return instance_.Get(); }
    static ApplicationConfig* Config() { return instance_ ? instance_->applicationConfig.Get() : nullptr; }

    bool IsSingleton();
    void InitServices();
    void PlayJingle();
    void LoadNextScene();
    /// Without a framework instance or container only a warning is written.
    static void ShowContestForm(int score);

    // Entry points of the hosting web page.
    void ApplicationStart(const std::string& config);
    void SoundMute(const std::string& value);
    void ContestFormClosed(const std::string& value);

    /// Creates the REST client (the portal client installs it). Returns whether one was made.
    using RestClientFactory =
        std::function<bool(Pimlo& pimlo, const ApplicationConfig& config, const std::string* webConfig)>;
    static void SetRestClientFactory(RestClientFactory factory) { RestFactory() = std::move(factory); }
    bool HasRestClient() const { return restApiCreated_; }
    const IntegrativeContainer* Container() const { return container.get(); }

    Engine::AssetRef<ApplicationConfig> applicationConfig;
    std::unique_ptr<Startup> startup;
    std::unique_ptr<IntegrativeContainer> container;

private:
    static RestClientFactory& RestFactory() {
        static RestClientFactory f;
        return f;
    }
    static inline Engine::Handle<Pimlo> instance_;
    bool restApiCreated_ = false;
};

} // namespace Orbelin::Core
