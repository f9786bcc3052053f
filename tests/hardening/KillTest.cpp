#include "Engine/Core/Log.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Reflection/Json.h"
#include "Flow/GameState.h"
#include "Flow/LevelSO.h"
#include "Flow/PlayerPrefsGameDataSync.h"
#include "HardeningSupport.h"
#include "core/TestSupport.h"
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <poll.h>
#include <random>
#include <sys/inotify.h>
#include <thread>

using namespace Hardening;

namespace {

int Count(const char* env, int fallback) {
    const char* v = std::getenv(env);
    return v && *v ? std::atoi(v) : fallback;
}

/// Watches a folder for a file of a given name to appear.
class Watch {
public:
    explicit Watch(const fs::path& dir) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, dir.c_str(), IN_CREATE);
    }
    ~Watch() { ::close(fd_); }
    /// Whether `name` was created since the last call (waits up to ms).
    bool Created(const std::string& name, int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        alignas(inotify_event) char buf[4096];
        bool seen = false;
        ssize_t n;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* at = buf; at < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(at);
                if (e->len && name == e->name) seen = true;
                at += sizeof(inotify_event) + e->len;
            }
        }
        return seen;
    }

private:
    int fd_ = -1;
};

void BusyWaitMicros(int us) {
    auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(us);
    while (std::chrono::steady_clock::now() < end) {}
}

struct Figures {
    int runs = 0, kills = 0, midSave = 0, before = 0, after = 0, fromBackup = 0, lost = 0, mixed = 0, badBackups = 0,
        restartFailures = 0;
    std::string Text() const {
        return "runs " + std::to_string(runs) + ", kills " + std::to_string(kills) + ", kills mid-save " +
               std::to_string(midSave) + ", store held the record before the save " + std::to_string(before) +
               ", after it " + std::to_string(after) + ", read from the backup " + std::to_string(fromBackup) +
               ", progress lost " + std::to_string(lost) + ", mixed records " + std::to_string(mixed) +
               ", unreadable or wrong backups " + std::to_string(badBackups) + ", restarts that did not save " +
               std::to_string(restartFailures);
    }
};

} // namespace

// The real game, killed with SIGKILL around the save of its level exit: at a random instant of the
// run, the moment the store's temp file appears, a random few microseconds later, or when the backup's
// temp file appears. After every kill the store (or its backup) holds the record from before or after
// the save, and a restart finishes the level and saves normally.
TEST(KillDuringSaves, TheGameKilledAroundItsLevelExitSave) {
    ASSERT_TRUE(fs::exists(KeloBinary())) << KeloBinary();
    TestSupport::TempAssets tmp;
    const fs::path base = tmp.Path();
    const std::string seed =
        R"({"levelStates":{"keys":["Level01","Marker"],"values":[1,2]},"intermezzoStates":{"keys":[],"values":[]}})";
    auto prepare = [&](const fs::path& d) {
        fs::remove_all(d);
        fs::create_directories(d);
        Engine::Json store = {{"saved_state", seed}};
        std::ofstream(d / "prefs.json") << store.dump(2);
    };

    // A run that is not disturbed gives the record after the save, and how long a run takes.
    const fs::path ref = base / "reference";
    prepare(ref);
    auto t0 = std::chrono::steady_clock::now();
    {
        KeloRun run(ref, base / "reference.log");
        ASSERT_TRUE(run.Started());
        ASSERT_EQ(run.Wait(), 0) << ReadFile(base / "reference.log");
    }
    const int runMicros = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    const std::string after = StoredProgress(ref / "prefs.json").value_or("");
    ASSERT_FALSE(after.empty());
    ASSERT_NE(after, seed) << "the level exit must change the record, or the check below proves nothing";

    std::mt19937 rng(1);
    Figures f;
    const fs::path d = base / "data";
    const int total = Count("KELO_KILLS", 120);
    for (int i = 0; i < total; ++i) {
        prepare(d);
        Watch watch(d);
        int mode = static_cast<int>(rng() % 4);
        {
            KeloRun run(d, base / "run.log");
            ASSERT_TRUE(run.Started());
            if (mode == 0) {
                auto until = std::chrono::steady_clock::now() +
                             std::chrono::microseconds(std::uniform_int_distribution<int>(0, runMicros)(rng));
                while (std::chrono::steady_clock::now() < until && !run.Ended())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            } else {
                const std::string name = mode == 3 ? "prefs.json.bak.tmp" : "prefs.json.tmp";
                int delay = mode == 2 ? std::uniform_int_distribution<int>(0, 2000)(rng) : 0;
                while (!run.Ended() && !watch.Created(name, 1)) {}
                if (delay) BusyWaitMicros(delay);
            }
            run.Kill();
            ++f.runs;
            if (run.Wait() == -SIGKILL) ++f.kills;
        }
        if (TempFiles(d)) ++f.midSave;
        bool fromBackup = false;
        auto got = RecoveredProgress(d, &fromBackup);
        if (fromBackup) ++f.fromBackup;
        if (!got || got->empty()) {
            ++f.lost;
            ADD_FAILURE() << "kill " << i << " (mode " << mode << "): no readable progress";
        } else if (*got == seed) {
            ++f.before;
        } else if (*got == after) {
            ++f.after;
        } else {
            ++f.mixed;
            ADD_FAILURE() << "kill " << i << " (mode " << mode << "): " << *got;
        }
        // The backup is the fallback: when there is one it is whole and holds the record before the save.
        if (fs::exists(d / "prefs.json.bak") && StoredProgress(d / "prefs.json.bak").value_or("") != seed) {
            ++f.badBackups;
            ADD_FAILURE() << "kill " << i << " (mode " << mode << "): backup " << ReadFile(d / "prefs.json.bak");
        }
        // The restart: the level is played again and its save lands as usual.
        KeloRun again(d, base / "restart.log");
        int code = again.Wait();
        if (code != 0 || StoredProgress(d / "prefs.json").value_or("") != after || TempFiles(d)) {
            ++f.restartFailures;
            ADD_FAILURE() << "restart after kill " << i << " exited " << code << ": " << ReadFile(base / "restart.log");
        }
    }
    std::cout << "[ figures ] " << f.Text() << "\n";
    RecordProperty("figures", f.Text());
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.mixed, 0);
    EXPECT_EQ(f.badBackups, 0);
    EXPECT_EQ(f.restartFailures, 0);
    EXPECT_GT(f.midSave, 0) << "no kill landed inside a save: " << f.Text();
}

namespace {

// Progress n as the states of twelve levels, four states a level: every save holds a different record.
constexpr int kDigits = 12;

std::string LevelKey(int i) {
    std::string key = "K";
    key += std::to_string(i);
    return key;
}

std::string ProgressRecord(int n, std::vector<std::unique_ptr<LevelSO>>& levels) {
    GameState::Reset();
    for (int i = 0; i < kDigits; ++i) {
        GameState::SetLevelState(levels[static_cast<size_t>(i)].get(), static_cast<LevelSO::State>(n % 4));
        n /= 4;
    }
    return GameState::ToJson(false);
}

/// The n a record holds; -1 when it is not a whole record of this test.
int ProgressNumber(const std::string& record) {
    if (record.empty()) return 0;
    Engine::Json j = Engine::Json::parse(record, nullptr, false);
    if (j.is_discarded()) return -1;
    try {
        const auto& keys = j.at("levelStates").at("keys");
        const auto& values = j.at("levelStates").at("values");
        if (keys.size() != kDigits || values.size() != kDigits) return -1;
        int n = 0;
        for (int i = kDigits - 1; i >= 0; --i) {
            if (keys[static_cast<size_t>(i)] != LevelKey(i)) return -1;
            n = n * 4 + values[static_cast<size_t>(i)].get<int>();
        }
        return n;
    } catch (const std::exception&) {
        return -1;
    }
}

/// The child: opens the store, says what it loaded, then saves n+1, n+2, ... telling the parent
/// before ("B n") and after ("D n") each save. Stops after `limit` saves when limit > 0.
[[noreturn]] void SaveLoop(const fs::path& dir, int out, int limit) {
    Engine::Log::SetConsoleEnabled(false);
    std::vector<std::unique_ptr<LevelSO>> levels;
    for (int i = 0; i < kDigits; ++i) {
        levels.push_back(std::make_unique<LevelSO>());
        levels.back()->levelId = LevelKey(i);
    }
    Engine::PreferenceStore::ResetForTests();
    Engine::PreferenceStore::Open(dir.string());
    int n = ProgressNumber(Engine::PreferenceStore::GetString(PlayerPrefsGameDataSync::Key));
    auto say = [out](char what, int v) {
        std::string line(1, what);
        line += ' ';
        line += std::to_string(v);
        line += '\n';
        (void)!::write(out, line.data(), line.size());
    };
    say('L', n);
    PlayerPrefsGameDataSync sync;
    for (int saves = 0; limit <= 0 || saves < limit; ++saves) {
        ++n;
        std::string record = ProgressRecord(n, levels);
        say('B', n);
        say(sync.SaveSerializedProgress(record) ? 'D' : 'F', n);
    }
    ::_exit(0);
}

struct Child {
    pid_t pid = -1;
    int in = -1;
    std::string said;
    /// Reads what the child said so far (waits up to ms for more).
    void Read(int ms) {
        pollfd p{in, POLLIN, 0};
        char buf[4096];
        while (::poll(&p, 1, ms) > 0) {
            ssize_t n = ::read(in, buf, sizeof buf);
            if (n <= 0) break;
            said.append(buf, static_cast<size_t>(n));
            ms = 0;
        }
    }
    /// The last number the child said with this letter, or -1.
    int Last(char what) const {
        int v = -1;
        std::istringstream s(said);
        char c;
        int n;
        while (s >> c >> n)
            if (c == what) v = n;
        return v;
    }
};

Child StartSaveLoop(const fs::path& dir, int limit) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        SaveLoop(dir, fds[1], limit);
    }
    ::close(fds[1]);
    return {pid, fds[0], {}};
}

} // namespace

// Saves as fast as the store allows, killed at random instants: nearly every kill lands inside a
// save, and the record on disk is always the one from just before that save or just after it.
TEST(KillDuringSaves, ASaveLoopKilledAtRandomInstants) {
    TestSupport::TempAssets tmp;
    const fs::path d = tmp.Path("data");
    fs::create_directories(d);
    std::mt19937 rng(1);
    Figures f;
    int expected = 0; // what the next run must load
    const int total = Count("KELO_LOOP_KILLS", 300);
    for (int i = 0; i < total; ++i) {
        Watch watch(d);
        Child c = StartSaveLoop(d, 0);
        ASSERT_GT(c.pid, 0);
        while (c.Last('L') < 0 && c.said.size() < 64) c.Read(1000);
        ASSERT_EQ(c.Last('L'), expected) << "kill " << i << ": the restart loaded something else";
        int mode = static_cast<int>(rng() % 4);
        if (mode == 0) {
            BusyWaitMicros(std::uniform_int_distribution<int>(0, 20000)(rng));
        } else {
            // Right after a temp file appears, or a few microseconds later (inside the backup or the
            // renames). A name that never appears ends the wait after a second.
            int st = 0;
            for (int waits = 0; waits < 10 && !watch.Created(mode == 3 ? "prefs.json.bak.tmp" : "prefs.json.tmp", 100);
                 ++waits)
                ASSERT_EQ(::waitpid(c.pid, &st, WNOHANG), 0) << "the save loop ended by itself";
            if (mode == 2) BusyWaitMicros(std::uniform_int_distribution<int>(0, 300)(rng));
        }
        ::kill(c.pid, SIGKILL);
        int st = 0;
        ::waitpid(c.pid, &st, 0);
        ++f.runs;
        if (WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) ++f.kills;
        c.Read(0);
        ::close(c.in);
        int begun = c.Last('B'), done = c.Last('D');
        ASSERT_EQ(c.Last('F'), -1) << "a save failed on a healthy disk";
        if (begun > done) ++f.midSave;
        bool fromBackup = false;
        auto got = RecoveredProgress(d, &fromBackup);
        if (fromBackup) ++f.fromBackup;
        // Before the very first save there is no store at all: that is the empty progress, 0.
        bool noStore = !fs::exists(d / "prefs.json") && !fs::exists(d / "prefs.json.bak");
        int n = got ? ProgressNumber(*got) : noStore ? 0 : -1;
        int beforeSave = done >= 0 ? done : c.Last('L');
        int afterSave = begun >= 0 ? begun : beforeSave;
        if (n == beforeSave) {
            ++f.before;
        } else if (n == afterSave) {
            ++f.after;
        } else if (n <= 0) {
            ++f.lost;
            ADD_FAILURE() << "kill " << i << ": no readable progress, expected " << beforeSave << " or " << afterSave;
        } else {
            ++f.mixed;
            ADD_FAILURE() << "kill " << i << ": the store holds " << n << ", expected " << beforeSave << " or "
                          << afterSave;
        }
        if (fs::exists(d / "prefs.json.bak")) {
            auto b = StoredProgress(d / "prefs.json.bak");
            int bn = b ? ProgressNumber(*b) : -1;
            if (bn < 0 || bn > n) {
                ++f.badBackups;
                ADD_FAILURE() << "kill " << i << ": the backup holds " << bn << " beside " << n;
            }
        }
        expected = n < 0 ? 0 : n;
    }
    // A last restart saves once and ends normally.
    Child last = StartSaveLoop(d, 1);
    int st = 0;
    ::waitpid(last.pid, &st, 0);
    last.Read(0);
    ::close(last.in);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(last.Last('L'), expected);
    EXPECT_EQ(last.Last('D'), expected + 1);
    EXPECT_EQ(ProgressNumber(StoredProgress(d / "prefs.json").value_or("x")), expected + 1);
    EXPECT_EQ(TempFiles(d), 0);

    std::cout << "[ figures ] " << f.Text() << "\n";
    RecordProperty("figures", f.Text());
    EXPECT_EQ(f.lost, 0);
    EXPECT_EQ(f.mixed, 0);
    EXPECT_EQ(f.badBackups, 0);
    EXPECT_GT(f.midSave, total / 2) << f.Text();
}
