#pragma once
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Net/Http.h"
#include "Orbelin/Core/ApplicationConfig.h"
#include "Orbelin/Core/Pimlo.h"
#include "Orbelin/Network/RestAPI.h"
#include "Orbelin/Tools/Trace.h"
#include "ScriptServer.h"
#include "TestCertificates.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

/// The framework object with the portal client started against a given host, the way the first
/// scene starts it, and the frame's network poll run by hand.
class PortalFixture : public ::testing::Test {
protected:
    static constexpr const char* kUuid = "0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98";

    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        Orbelin::Network::RestAPI::Reset();
        saved_ = Engine::Http::Settings();
        Engine::Http::Settings().caFile = TestCertificates::Get().caFile;
        Engine::Http::Settings().connectTimeoutMs = 2000;
        Engine::Http::Settings().timeoutMs = 3000;
        config_.networkServises = Orbelin::Core::ApplicationConfig::NetworkServices::Enabled;
        config_.UUID = kUuid;
        config_.switchTokenKey = 4711;
        config_.serverMobileAndEditor = Orbelin::Core::ApplicationConfig::TargetServer::Production;
        config_.productionSubDomain = "127.0.0.1:1";
        config_.testSubDomain = "127.0.0.1:1";
        config_.serviceDomain = "";
    }
    void TearDown() override {
        Engine::Http::CancelAll();
        world_.Clear();
        Orbelin::Network::RestAPI::Reset();
        Engine::Http::Settings() = saved_;
        Orbelin::Tools::Trace::Verbose = false;
        Engine::Log::SetConsoleEnabled(true);
    }
    /// Starts the framework; the services come up as the configuration says.
    Orbelin::Core::Pimlo* Start() {
        auto* go = world_.CreateObject("Pimlo");
        auto* pimlo = go->AddComponent<Orbelin::Core::Pimlo>(); // no configuration yet: nothing starts
        pimlo->applicationConfig.Set(&config_);
        Orbelin::Tools::Trace::Verbose = config_.verbose;
        pimlo->InitServices();
        return pimlo;
    }
    void PointAt(const ScriptServer& server) { PointAt(server.Port()); }
    void PointAt(int port) {
        config_.productionSubDomain = "127.0.0.1:" + std::to_string(port);
        config_.testSubDomain = config_.productionSubDomain;
    }
    static void PollUntil(const std::function<bool()>& done, int limitMs = 5000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done() && std::chrono::steady_clock::now() < end) {
            Engine::Http::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Every response the hub raises from now on.
    template <class Hub> std::shared_ptr<std::vector<typename Hub::Response>> Listen() {
        auto heard = std::make_shared<std::vector<typename Hub::Response>>();
        Hub::AddEventListener(static_cast<typename Hub::Type>(0), this, "listen",
                              [heard](const typename Hub::Response& r) { heard->push_back(r); });
        return heard;
    }
    /// Polls until the hub has raised once (or the limit passes) and returns what it raised.
    template <class Hub, class Heard> typename Hub::Response One(const Heard& heard) {
        PollUntil([&] { return !heard->empty(); });
        EXPECT_EQ(heard->size(), 1u);
        return heard->empty() ? typename Hub::Response{} : heard->front();
    }

    Engine::World world_;
    Orbelin::Core::ApplicationConfig config_;
    Engine::HttpSettings saved_;
};

/// An answer envelope around one result record.
inline std::string Envelope(const std::string& item) {
    return R"({"version":3,"headers":[],"bodies":[{"data":[)" + item + "]}]}";
}
