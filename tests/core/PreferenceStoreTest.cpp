#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include "TestSupport.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace Engine;

namespace {
std::string ReadFile(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

TEST(PreferenceStore, EveryChangeIsWrittenAtOnceWithTheLastCopyKept) {
    TestSupport::TempAssets dir;
    PreferenceStore::Open(dir.Path("data"));
    EXPECT_EQ(PreferenceStore::GetString("saved_state"), "");
    EXPECT_FALSE(PreferenceStore::HasKey("saved_state"));
    PreferenceStore::SetString("saved_state", "{\"a\":1}");
    PreferenceStore::SetString("user", "kid \"one\"\n");
    Json onDisk = Json::parse(ReadFile(dir.Path("data/prefs.json")));
    EXPECT_EQ(onDisk["saved_state"], "{\"a\":1}");
    EXPECT_EQ(onDisk["user"], "kid \"one\"\n");
    Json backup = Json::parse(ReadFile(dir.Path("data/prefs.json.bak")));
    EXPECT_FALSE(backup.contains("user")) << "the backup is the copy before the last change";
    EXPECT_FALSE(std::filesystem::exists(dir.Path("data/prefs.json.tmp")));

    PreferenceStore::DeleteKey("user");
    EXPECT_FALSE(PreferenceStore::HasKey("user"));
    PreferenceStore::ResetForTests();
    PreferenceStore::Open(dir.Path("data"));
    EXPECT_EQ(PreferenceStore::GetString("saved_state"), "{\"a\":1}") << "survives a restart";
    EXPECT_FALSE(PreferenceStore::HasKey("user"));
    PreferenceStore::DeleteAll();
    EXPECT_EQ(Json::parse(ReadFile(dir.Path("data/prefs.json"))), Json::object());
    PreferenceStore::ResetForTests();
}

TEST(PreferenceStore, ACorruptFileFallsBackToTheBackup) {
    TestSupport::TempAssets dir;
    PreferenceStore::Open(dir.Path("data"));
    PreferenceStore::SetString("saved_state", "one");
    PreferenceStore::SetString("saved_state", "two");
    PreferenceStore::ResetForTests();
    // A crash mid-write elsewhere, or a bad disk: the main file is garbage.
    std::ofstream(dir.Path("data/prefs.json"), std::ios::trunc) << "{\"saved_state\": \"tw";
    {
        LogCapture log;
        PreferenceStore::Open(dir.Path("data"));
        EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "backup")) << log.Dump();
    }
    EXPECT_EQ(PreferenceStore::GetString("saved_state"), "one");
    PreferenceStore::SetString("saved_state", "three");
    Json backup = Json::parse(ReadFile(dir.Path("data/prefs.json.bak")));
    EXPECT_EQ(backup["saved_state"], "one") << "a corrupt file never replaces the good backup";
    EXPECT_TRUE(std::filesystem::exists(dir.Path("data/prefs.json.corrupt")));
    PreferenceStore::ResetForTests();

    // Both unreadable (or values that are not strings): start empty, never stop the game.
    std::ofstream(dir.Path("data/prefs.json"), std::ios::trunc) << "[1,2]";
    std::ofstream(dir.Path("data/prefs.json.bak"), std::ios::trunc) << "{\"a\": 5}";
    PreferenceStore::Open(dir.Path("data"));
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    PreferenceStore::SetString("a", "fresh");
    EXPECT_EQ(Json::parse(ReadFile(dir.Path("data/prefs.json")))["a"], "fresh");
    PreferenceStore::ResetForTests();
}
