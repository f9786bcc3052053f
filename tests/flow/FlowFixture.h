#pragma once
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Flow/GameConfigSO.h"
#include "Flow/GameController.h"
#include "Flow/GameDataSync.h"
#include "Flow/GameState.h"
#include "Flow/IntermezzoSO.h"
#include "Flow/LevelSO.h"
#include "core/TestSupport.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

namespace FlowTest {

/// Reads a whole file (empty when missing).
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A storage strategy that records what it was given, for counting saves.
class RecordingSync : public GameDataSync {
public:
    struct Record {
        std::vector<std::string> saves;
        std::string stored;
        bool accept = true;
        int clears = 0;
    };
    explicit RecordingSync(std::shared_ptr<Record> r) : r_(std::move(r)) {}
    bool SaveSerializedProgress(const std::string& text) override {
        r_->saves.push_back(text);
        if (r_->accept) r_->stored = text;
        return r_->accept;
    }
    void LoadSerializedProgress(std::function<void(const std::string&)> cb) override { cb(r_->stored); }
    void ClearSavedProgress() override { ++r_->clears; }

private:
    std::shared_ptr<Record> r_;
};

/// A fresh run of the game flow: empty progress, an empty preference store in a temporary folder,
/// a world of its own and a small walkthrough L1, L2, L3 with the bonus level B.
class FlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetConsoleEnabled(false);
        prefsDir_ = assets_.Path("prefs");
        Engine::PreferenceStore::ResetForTests();
        Engine::PreferenceStore::Open(prefsDir_);
        GameState::Reset();
        GameController::ResetForTests();
        GameDataSync::SetImplementationFactory({});
        // The save badge template the controller instantiates after a save.
        assets_.Write("resources/SaveIndicator.json", R"({"objects":[{"id":1,"name":"SaveIndicator"}]})");
        for (const char* id : {"L1", "L2", "L3", "B"}) levels_.push_back(MakeLevel(id, std::string(id) == "L1"));
        config_.walkthrough.resize(3);
        for (int i = 0; i < 3; ++i) config_.walkthrough[i].levelDef.Set(levels_[i].get());
        config_.bonusLevel.Set(levels_[3].get());
    }
    void TearDown() override {
        GameDataSync::SetImplementationFactory({});
        world_.Clear();
        Engine::PreferenceStore::ResetForTests();
        Engine::Log::SetConsoleEnabled(true);
    }
    static std::unique_ptr<LevelSO> MakeLevel(const std::string& id, bool accessible = false) {
        auto l = std::make_unique<LevelSO>();
        l->levelId = id;
        l->SetName(id);
        l->accessibleInitialGameState = accessible;
        return l;
    }
    std::shared_ptr<RecordingSync::Record> UseRecordingSync() {
        auto r = std::make_shared<RecordingSync::Record>();
        GameDataSync::SetImplementationFactory([r] { return std::make_unique<RecordingSync>(r); });
        return r;
    }
    int SaveBadges() const {
        int n = 0;
        for (auto* go : world_.RootObjects())
            if (go->Name() == "SaveIndicator") ++n;
        return n;
    }
    LevelSO* L(int i) { return levels_[static_cast<size_t>(i)].get(); }

    TestSupport::TempAssets assets_;
    std::string prefsDir_;
    Engine::World world_;
    std::vector<std::unique_ptr<LevelSO>> levels_;
    GameConfigSO config_;
};

} // namespace FlowTest
