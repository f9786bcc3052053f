#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Json.h"
#include "TestSupport.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <vector>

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

namespace {
namespace fs = std::filesystem;

/// The store's files in the folder, by name, with their bytes (a folder reads as "<dir>").
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = e.is_directory() ? "<dir>" : ReadFile(e.path().string());
    return out;
}

struct FaultGuard {
    ~FaultGuard() {
        PreferenceStore::SetFaultForTests({});
        PreferenceStore::ResetForTests();
    }
};
} // namespace

// A prefs.json that cannot be read keeps its bytes: it is renamed aside, never copied (a copy of a
// file that cannot be read fails) and never written over.
TEST(PreferenceStore, AnUnreadableStoreIsMovedAsideWhole) {
    struct Case {
        const char* name;
        std::function<void(const std::string& prefs)> breakIt;
        bool injectReadFault;
    };
    const Case cases[] = {
        {"read fails", [](const std::string&) {}, true},
        {"prefs.json is a folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directories(p + "/inside");
         },
         false},
        {"prefs.json is a link to itself",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_symlink("prefs.json", p);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultGuard guard;
        TestSupport::TempAssets dir;
        std::string folder = dir.Path("data"), prefs = folder + "/prefs.json";
        PreferenceStore::Open(folder);
        PreferenceStore::SetString("saved_state", "old");
        PreferenceStore::SetString("saved_state", "newest");
        PreferenceStore::ResetForTests();
        c.breakIt(prefs);
        std::string before = fs::is_regular_file(fs::symlink_status(prefs)) ? ReadFile(prefs) : "";
        if (c.injectReadFault)
            PreferenceStore::SetFaultForTests([&](PreferenceStore::FileOp op, const std::string& path) {
                return op == PreferenceStore::FileOp::Read && path == prefs;
            });
        LogCapture log;
        PreferenceStore::Open(folder);
        EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, "using the backup copy")) << log.Dump();
        EXPECT_EQ(PreferenceStore::GetString("saved_state"), "old");
        ASSERT_TRUE(fs::exists(fs::symlink_status(prefs + ".corrupt"))) << log.Dump();
        // The run ends before its next save: the next one still finds the backup's values.
        PreferenceStore::ResetForTests();
        PreferenceStore::Open(folder);
        EXPECT_EQ(PreferenceStore::GetString("saved_state"), "old");
        if (c.injectReadFault) {
            EXPECT_EQ(ReadFile(prefs + ".corrupt"), before) << "the same bytes, moved";
        }
        EXPECT_TRUE(PreferenceStore::SetString("saved_state", "after"));
        EXPECT_EQ(Json::parse(ReadFile(prefs))["saved_state"], "after");
        if (c.injectReadFault) {
            EXPECT_EQ(ReadFile(prefs + ".corrupt"), before) << "the save left it alone";
        }
    }
}

// When even the rename fails, the unreadable file stays as it is and nothing is saved over it until
// it can be moved aside.
TEST(PreferenceStore, AStoreThatCannotBeMovedAsideIsNeverOverwritten) {
    FaultGuard guard;
    TestSupport::TempAssets dir;
    std::string folder = dir.Path("data"), prefs = folder + "/prefs.json";
    PreferenceStore::Open(folder);
    PreferenceStore::SetString("saved_state", "kept");
    PreferenceStore::ResetForTests();
    std::string before = ReadFile(prefs);
    bool faulty = true;
    PreferenceStore::SetFaultForTests([&](PreferenceStore::FileOp op, const std::string& path) {
        return faulty && path == prefs && op != PreferenceStore::FileOp::Write;
    });
    LogCapture log;
    PreferenceStore::Open(folder);
    EXPECT_FALSE(PreferenceStore::SetString("saved_state", "would destroy it"));
    EXPECT_FALSE(PreferenceStore::SetString("saved_state", "again"));
    EXPECT_EQ(ReadFile(prefs), before);
    EXPECT_EQ(log.Count("not written over"), 1) << "one warning, not one per save: " << log.Dump();
    auto files = Files(folder);
    EXPECT_EQ(files.count("prefs.json.tmp") + files.count("prefs.json.bak.tmp"), 0u) << "no partial files";

    faulty = false; // the disk recovers: the next save moves the old file aside first
    EXPECT_TRUE(PreferenceStore::SetString("saved_state", "later"));
    EXPECT_EQ(ReadFile(prefs + ".corrupt"), before);
    EXPECT_EQ(Json::parse(ReadFile(prefs))["saved_state"], "later");
}

// Each corrupt store found gets its own kept copy; none overwrites an earlier one.
TEST(PreferenceStore, EveryKeptCopyIsNumbered) {
    TestSupport::TempAssets dir;
    std::string folder = dir.Path("data"), prefs = folder + "/prefs.json";
    const std::vector<std::string> broken = {"{\"a\": ", "[1]", "{\"b\": 3}"};
    for (const auto& text : broken) {
        PreferenceStore::ResetForTests();
        fs::create_directories(folder);
        std::ofstream(prefs, std::ios::trunc) << text;
        PreferenceStore::Open(folder);
        EXPECT_TRUE(PreferenceStore::SetString("k", "v"));
    }
    PreferenceStore::ResetForTests();
    EXPECT_EQ(ReadFile(prefs + ".corrupt"), broken[0]);
    EXPECT_EQ(ReadFile(prefs + ".corrupt-2"), broken[1]);
    EXPECT_EQ(ReadFile(prefs + ".corrupt-3"), broken[2]);
}

// The backup is a new file renamed into place, never rewritten where it lies: a kill during the
// write leaves the old backup whole. A failed write leaves both copies as they were.
TEST(PreferenceStore, TheBackupIsReplacedByRename) {
    FaultGuard guard;
    TestSupport::TempAssets dir;
    std::string folder = dir.Path("data"), prefs = folder + "/prefs.json";
    PreferenceStore::Open(folder);
    PreferenceStore::SetString("n", "1");
    PreferenceStore::SetString("n", "2");
    PreferenceStore::SetString("n", "3");
    struct stat before {};
    ASSERT_EQ(::stat((prefs + ".bak").c_str(), &before), 0);
    PreferenceStore::SetString("n", "4");
    struct stat after {};
    ASSERT_EQ(::stat((prefs + ".bak").c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the backup was written in place";
    EXPECT_EQ(Json::parse(ReadFile(prefs + ".bak"))["n"], "3");

    // A disk that fills up while the backup is written: nothing changes, nothing partial stays.
    auto filesBefore = Files(folder);
    PreferenceStore::SetFaultForTests([&](PreferenceStore::FileOp op, const std::string& path) {
        return op == PreferenceStore::FileOp::Write && path == prefs + ".bak.tmp";
    });
    EXPECT_FALSE(PreferenceStore::SetString("n", "5"));
    EXPECT_EQ(Files(folder), filesBefore);
    PreferenceStore::SetFaultForTests({});
    EXPECT_TRUE(PreferenceStore::SetString("n", "6"));
    EXPECT_EQ(Json::parse(ReadFile(prefs))["n"], "6");
    EXPECT_EQ(Json::parse(ReadFile(prefs + ".bak"))["n"], "4") << "the last copy that reached disk";
}

// A store that cannot be written says so once at start-up, keeps every value in memory, leaves no
// partial file, and writes again as soon as the fault clears.
TEST(PreferenceStore, AFolderThatCannotBeWrittenWarnsOnceAndRecovers) {
    FaultGuard guard;
    TestSupport::TempAssets dir;
    std::string folder = dir.Path("data");
    PreferenceStore::Open(folder);
    PreferenceStore::SetString("saved_state", "on disk");
    PreferenceStore::ResetForTests();
    auto filesBefore = Files(folder);
    bool full = true;
    PreferenceStore::SetFaultForTests(
        [&](PreferenceStore::FileOp op, const std::string&) { return full && op == PreferenceStore::FileOp::Write; });
    LogCapture log;
    PreferenceStore::Open(folder);
    EXPECT_EQ(log.Count("cannot be written"), 1) << log.Dump();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(PreferenceStore::SetString("saved_state", "in memory " + std::to_string(i)));
    EXPECT_FALSE(PreferenceStore::DeleteKey("saved_state"));
    EXPECT_FALSE(PreferenceStore::SetString("saved_state", "in memory"));
    EXPECT_EQ(PreferenceStore::GetString("saved_state"), "in memory");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(Files(folder), filesBefore) << "no partial or probe file is left";

    full = false;
    EXPECT_TRUE(PreferenceStore::Save());
    EXPECT_TRUE(log.ContainsPart(LogLevel::Info, "written again")) << log.Dump();
    EXPECT_EQ(Json::parse(ReadFile(folder + "/prefs.json"))["saved_state"], "in memory");
}
