/*
 * Makes saving fail in several ways and expects play to go on, one warning to be given and saving
 * to resume once the fault is gone. The fixture cases do this in process: each sets up a fault,
 * then hands Check the folder and a function that lifts it. Faults come from a hook in the store,
 * from a file or folder in the wrong place, or from a small mounted disk. The last test runs the
 * game binary twice per fault, before and after lifting it, and judges it by its log and the files
 * on disk.
 */
#include "Engine/Platform/PreferenceStore.h"
#include "HardeningSupport.h"
#include "flow/FlowFixture.h"
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>

using FlowTest::FlowFixture;
using State = LevelSO::State;
using namespace Hardening;

namespace {

/// A small tmpfs of its own (the process needs the right to mount; without it the case is skipped).
class Tmpfs {
public:
    explicit Tmpfs(const fs::path& dir) : dir_(dir) {
        fs::create_directories(dir_);
        // Only a successful mount is undone by the destructor. On failure, errno is turned into
        // text at once, before another call can change it, so the test can give it as the skip
        // reason.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~Tmpfs() {
        // MNT_DETACH takes the mount out of the tree even if something still holds a file open
        // there, where a plain unmount would fail as busy.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    bool SetReadOnly(bool ro) {
        // A remount changes the flags of the existing mount and keeps its files, so data stored
        // before the switch is still there to compare afterwards.
        return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (ro ? MS_RDONLY : 0), "size=64k") == 0;
    }
    /// Fills the disk to the last byte.
    void Fill() {
        std::ofstream out(dir_ / "filler", std::ios::binary);
        std::string block(512, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
        out.close();
        // A partial last block may still fit: write byte by byte until nothing does.
        std::ofstream more(dir_ / "filler2", std::ios::binary);
        while (more.put('x')) more.flush();
    }
    void Unfill() {
        fs::remove(dir_ / "filler");
        fs::remove(dir_ / "filler2");
    }

private:
    fs::path dir_;
    bool mounted_ = false;
    std::string why_;
};

/// Every file under dir, with its bytes; a folder reads as "<dir>".
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A missing path or a plain file gives an empty map, so a data folder that is really a file
    // compares as empty before and after.
    if (!fs::is_directory(dir, ec)) return out;
    // Only the top level is read; what lies inside a subfolder is not compared.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        // Leaves out both files written by Fill, which belong to the test and not to the store.
        if (e.path().filename().string().rfind("filler", 0) == 0) continue;
        out[e.path().filename().string()] = e.is_directory() ? "<dir>" : ReadFile(e.path());
    }
    return out;
}

class DiskFaults : public FlowFixture {
protected:
    void TearDown() override {
        // The hook set by a test may refer to locals of its body, which are gone by now, so it is
        // removed before the base class tears down.
        Engine::PreferenceStore::SetFaultForTests({});
        FlowFixture::TearDown();
    }
    /// The fault holds while the player finishes three levels, then clears before a fourth exit.
    /// refreshesBackup: the fault strikes only at the last rename, after the backup was replaced by
    /// the last good copy (a whole file, never a partial one).
    void Check(const std::string& folder, const std::function<void()>& clear, bool faultFromStart = true,
               bool refreshesBackup = false) {
        auto before = Snapshot(folder);
        int warnings = 0;
        {
            Engine::LogCapture log;
            // Reopening makes the store meet the fault from its first access. A test that breaks
            // the folder under a store already open passes false.
            if (faultFromStart) {
                Engine::PreferenceStore::ResetForTests();
                Engine::PreferenceStore::Open(folder);
            }
            EXPECT_TRUE(GameController::LevelFinished(L(0), false, L(1)));
            EXPECT_TRUE(GameController::LevelFinished(L(1), true, L(2)));
            EXPECT_TRUE(GameController::LevelFinished(L(0), true, L(1)));
            // Both levels are added up, so three failed saves must produce one message in total,
            // whether warning or error. The capture ends with this block, before the fault is
            // lifted.
            warnings = log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error);
            EXPECT_EQ(warnings, 1) << "warned once: " << log.Dump();
        }
        EXPECT_EQ(SaveBadges(), 0) << "no save reached disk, so no badge";
        EXPECT_EQ(L(0)->GetState(), State::Completed) << "the progress is kept in memory";
        EXPECT_EQ(L(1)->GetState(), State::Completed);
        EXPECT_EQ(L(2)->GetState(), State::Accessible);
        auto after = Snapshot(folder);
        if (refreshesBackup) {
            // The backup may rightly differ from the earlier one, so it only has to hold readable
            // progress. It is then dropped from both maps to leave the other files under exact
            // comparison.
            EXPECT_TRUE(StoredProgress(fs::path(folder) / "prefs.json.bak").has_value());
            after.erase("prefs.json.bak");
            before.erase("prefs.json.bak");
        }
        // Names are compared as well as bytes, so a leftover temporary file fails here as an extra
        // entry.
        EXPECT_EQ(after, before) << "nothing partial left, nothing kept changed";

        clear();
        EXPECT_TRUE(GameController::LevelFinished(L(2), false, L(3)));
        EXPECT_EQ(SaveBadges(), 1) << "the first save after the fault clears shows the badge";
        std::string stored = StoredProgress(fs::path(folder) / "prefs.json").value_or("");
        // Only the fourth exit could be written, yet the file must equal the full state in memory,
        // including the three exits whose saves failed.
        EXPECT_EQ(stored, GameState::ToJson(GameController::PrettyPrintProgress()))
            << "the whole progress of the run reached disk";
        EXPECT_EQ(TempFiles(folder), 0);
    }
};

} // namespace

TEST_F(DiskFaults, AWriteFailureEverywhere) {
    // A disk that refuses writes (read-only or failing): every write fails partway.
    std::string folder = prefsDir_;
    // Stored while writing still works. Finding it again at the end shows that neither the failed
    // saves nor the reopening lost an older value.
    Engine::PreferenceStore::SetString("user", "kid");
    bool failing = true;
    Engine::PreferenceStore::SetFaultForTests([&](Engine::PreferenceStore::FileOp op, const std::string&) {
        return failing && op == Engine::PreferenceStore::FileOp::Write;
    });
    // The hook captured the flag by reference, so flipping it lifts the fault without touching the
    // hook.
    Check(folder, [&] { failing = false; });
    EXPECT_EQ(Engine::PreferenceStore::GetString("user"), "kid");
}

TEST_F(DiskFaults, ADataFolderThatIsAFile) {
    assets_.Write("data-file", "not a folder");
    std::string folder = assets_.Path("data-file");
    // Lifting the fault leaves nothing at this path, so the next save can only succeed if the
    // store creates the folder itself.
    Check(folder, [&] { fs::remove(folder); });
}

TEST_F(DiskFaults, PrefsJsonReplacedByAFolderDuringTheRun) {
    Engine::PreferenceStore::SetString("user", "kid");
    fs::path prefs = fs::path(prefsDir_) / "prefs.json";
    fs::remove(prefs);
    // A file cannot be renamed over a folder, so the final step of a save fails while writing the
    // other files still works. That is why Check is told that the backup may be refreshed.
    fs::create_directories(prefs / "something");
    auto clear = [&] { fs::remove_all(prefs); };
    Check(prefsDir_, clear, false, true);
}

TEST_F(DiskFaults, AFullDisk) {
    Tmpfs disk(assets_.Path("tmpfs"));
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    std::string folder = assets_.Path("tmpfs/data");
    Engine::PreferenceStore::ResetForTests();
    Engine::PreferenceStore::Open(folder);
    ASSERT_TRUE(Engine::PreferenceStore::SetString("user", "kid"));
    // Filled only after the store has opened its folder and accepted a value, so there is earlier
    // data that the failed saves must leave unchanged.
    disk.Fill();
    Check(folder, [&] { disk.Unfill(); });
}

TEST_F(DiskFaults, AReadOnlyDataFolder) {
    Tmpfs disk(assets_.Path("tmpfs"));
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Why();
    std::string folder = assets_.Path("tmpfs/data");
    Engine::PreferenceStore::ResetForTests();
    Engine::PreferenceStore::Open(folder);
    ASSERT_TRUE(Engine::PreferenceStore::SetString("user", "kid"));
    ASSERT_TRUE(disk.SetReadOnly(true));
    // ASSERT needs a function returning void and leaves only that function, so a failure here ends
    // the lambda while Check carries on.
    Check(folder, [&] { ASSERT_TRUE(disk.SetReadOnly(false)); });
}

// The game itself on a data folder it cannot write: it plays the level to the end, says so once,
// and the next run with a writable folder saves as usual.
TEST(DiskFaultsInTheGame, ItPlaysOnAndSavesWhenTheFaultClears) {
    ASSERT_TRUE(fs::exists(KeloBinary())) << KeloBinary();
    TestSupport::TempAssets tmp;
    struct Row {
        const char* name;
        std::function<bool(const fs::path& d)> breakIt; // false: cannot be set up here
        std::function<void(const fs::path& d)> clear;
    };
    // Shared by the rows' lambdas, which capture it by reference. Being declared after tmp, it is
    // destroyed first, so the mount goes before the folder it sits in.
    std::unique_ptr<Tmpfs> disk;
    const Row rows[] = {
        {"data folder is a file",
         [](const fs::path& d) {
             std::ofstream(d) << "x";
             return true;
         },
         [](const fs::path& d) { fs::remove(d); }},
        {"read-only data folder",
         [&](const fs::path& d) {
             disk = std::make_unique<Tmpfs>(d);
             return disk->Mounted() && disk->SetReadOnly(true);
         },
         [&](const fs::path&) { disk->SetReadOnly(false); }},
        {"full disk",
         [&](const fs::path& d) {
             disk = std::make_unique<Tmpfs>(d);
             if (!disk->Mounted()) return false;
             disk->Fill();
             return true;
         },
         [&](const fs::path&) { disk->Unfill(); }},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own path, data1, data2 and data3, so nothing left by one fault can
        // affect the next.
        fs::path d = tmp.Path("data" + std::to_string(++n));
        if (!row.breakIt(d)) {
            std::cout << "[ skipped ] " << row.name << ": cannot mount a tmpfs here\n";
            // Moves on instead of skipping the whole test, since the row that needs no mount can
            // run anywhere.
            continue;
        }
        auto before = Snapshot(d);
        fs::path log = tmp.Path("run.log");
        {
            KeloRun run(d, log);
            EXPECT_EQ(run.Wait(), 0) << ReadFile(log);
        }
        std::string text = ReadFile(log);
        EXPECT_NE(text.find("GameController.LevelFinished(Level01"), std::string::npos) << text;
        size_t warnings = 0;
        // Stepping one past each hit keeps the search from finding it again: a hit at 10 resumes
        // at 11.
        for (size_t at = 0; (at = text.find("Preferences:", at)) != std::string::npos; ++at) ++warnings;
        EXPECT_EQ(warnings, 1u) << text;
        EXPECT_EQ(Snapshot(d), before) << "nothing partial left";
        row.clear(d);
        {
            KeloRun run(d, log);
            EXPECT_EQ(run.Wait(), 0) << ReadFile(log);
        }
        EXPECT_NE(StoredProgress(d / "prefs.json").value_or("").find("Level01"), std::string::npos) << ReadFile(log);
        EXPECT_EQ(TempFiles(d), 0);
        // Unmounts before the next row; for the row that used no disk the pointer is empty and
        // this does nothing.
        disk.reset();
    }
}
