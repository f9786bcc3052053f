/*
 * Checks how the game finds its asset folder: by searching near an executable's folder, or from an
 * explicit --assets path, including the command line that carries it. The layout cases create real
 * folders under a Scratch root, so the lookup runs against the file system. In these cases a
 * folder is accepted when it holds the regular file settings/project.json. The last test reads
 * settings files into the shared ProjectSettings object and ends by loading the build's own, found
 * through the same lookup.
 */
#include "Engine/Assets/AssetLocation.h"
#include "Engine/App/App.h"
#include "Engine/Core/ProjectSettings.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

/// A scratch folder in which each case lays out a build folder or an installed prefix.
class Scratch {
public:
    Scratch() {
        std::random_device rd;
        // Two random draws go into the name, so test processes running at the same time are
        // unlikely to share a folder.
        root_ = fs::temp_directory_path() / ("kelo-location-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_);
    }
    ~Scratch() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        fs::remove_all(root_, ec);
    }
    std::string Dir(const std::string& rel) const {
        fs::create_directories(root_ / rel);
        return (root_ / rel).string();
    }
    std::string File(const std::string& rel, const std::string& text = "{}") const {
        // An ofstream does not create missing folders, so the parents are made first. The stream
        // is a temporary that closes at the end of its statement, so the text is written before
        // the path is returned.
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
        return (root_ / rel).string();
    }
    // Creates nothing, which lets a case name a path that must not exist.
    std::string Path(const std::string& rel) const { return (root_ / rel).string(); }

private:
    fs::path root_;
};

} // namespace

TEST(AssetLocation, FindsTheBuildFolderFirstThenTheInstalledLayout) {
    struct Case {
        const char* name;
        std::vector<const char*> files; // laid out under the scratch folder
        const char* exeDir;
        const char* expect; // "" = not found
    };
    // In the "must be a file" row, File() creates the parents of x, so project.json itself becomes
    // a folder.
    const std::vector<Case> cases = {
        {"build folder", {"build/assets/settings/project.json"}, "build", "build/assets"},
        {"installed prefix", {"P/share/kelo/assets/settings/project.json"}, "P/bin", "P/share/kelo/assets"},
        {"both: the folder beside the binary wins",
         {"P/bin/assets/settings/project.json", "P/share/kelo/assets/settings/project.json"},
         "P/bin",
         "P/bin/assets"},
        {"an assets folder without settings is passed over",
         {"P/bin/assets/scenes/Level01.json", "P/share/kelo/assets/settings/project.json"},
         "P/bin",
         "P/share/kelo/assets"},
        {"settings/project.json must be a file", {"build/assets/settings/project.json/x"}, "build", ""},
        {"nothing there", {"build/kelo"}, "build", ""},
        {"source-style folder above is not looked for", {"assets/settings/project.json"}, "build", ""},
    };
    for (const Case& c : cases) {
        // A fresh root per row: the first row's build/assets would otherwise be found by the later
        // rows that expect nothing beside "build".
        Scratch s;
        for (const char* f : c.files) s.File(f);
        // Dir() also creates the executable's folder, which some rows do not lay out; "P/bin" in
        // the installed prefix row exists only through this call.
        const std::string found = AssetLocation::FindNear(s.Dir(c.exeDir));
        // An empty expectation is compared directly, since Path("") would give the scratch root
        // and not an empty string.
        if (std::string(c.expect).empty()) {
            EXPECT_EQ(found, "") << c.name;
        } else {
            // Normalised: no "bin/.." in what the game logs and hands to the asset database.
            EXPECT_EQ(found, s.Path(c.expect)) << c.name;
        }
    }
    EXPECT_EQ(AssetLocation::FindNear(""), "") << "an unknown executable folder finds nothing";
}

TEST(AssetLocation, ThisBinaryFindsTheBuildsAssetFolderFromItsOwnLocation) {
    // Test binaries sit in the build folder beside the game; nothing compiled in tells them where.
    const std::string exeDir = AssetLocation::ExecutableDir();
    ASSERT_FALSE(exeDir.empty());
    const fs::path buildAssets = KELO_GENERATED_ASSETS_DIR;
    // Compares the folders themselves and not their spelling, so a symbolic link or a different
    // form of the path still matches.
    EXPECT_TRUE(fs::equivalent(exeDir, buildAssets.parent_path())) << exeDir;
    const std::string found = AssetLocation::FindNear(exeDir);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::equivalent(found, buildAssets)) << found;
    // The build links the JSON sources in beside the rendered media: one folder has both kinds.
    EXPECT_TRUE(fs::is_regular_file(fs::path(found) / "scenes/Level01.json"));
    EXPECT_TRUE(fs::is_directory(fs::path(found) / "fonts"));

    std::string error;
    EXPECT_EQ(AssetLocation::Resolve("", error), found) << "without --assets the folder beside the binary";
    EXPECT_EQ(error, "");
}

TEST(AssetLocation, AssetsFlagOverridesTheFolderBesideTheBinaryAndRejectsWhatIsNotAnAssetFolder) {
    Scratch s;
    const std::string good = s.Dir("mine/assets");
    s.File("mine/assets/settings/project.json");
    const std::string noSettings = s.Dir("empty");
    const std::string aFile = s.File("plain.txt", "hello");
    const std::string missing = s.Path("nowhere");

    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string errorHas;
    };
    const std::vector<Case> cases = {
        {{"--assets", good}, true, ""},
        {{"--headless", "--assets", good + "/", "--frames", "3"}, true, ""},
        {{"--assets", noSettings}, false, "no settings/project.json"},
        {{"--assets", aFile}, false, "is not a folder"},
        {{"--assets", missing}, false, "does not exist"},
        {{"--assets"}, false, "--assets needs a value"},
        {{"--assets", "--headless"}, false, "--assets needs a value"},
    };
    for (const Case& c : cases) {
        // Config and error start empty for each row, so a path stored by an earlier row cannot
        // satisfy the check on assetsDir.
        AppConfig config;
        std::string error;
        std::string line;
        for (auto& a : c.args) line += a + " ";
        EXPECT_EQ(App::ParseArguments(c.args, config, error), c.ok) << line << error;
        if (c.ok) {
            EXPECT_EQ(error, "") << line;
            EXPECT_FALSE(config.assetsDir.empty()) << line;
        } else {
            EXPECT_NE(error.find(c.errorHas), std::string::npos) << line << "-> " << error;
            if (c.errorHas != "--assets needs a value") {
                // rfind with position 0 matches only at the start of the message. The
                // missing-value message starts "--assets needs", without the colon, so it is left
                // out of this check.
                EXPECT_EQ(error.rfind("--assets: ", 0), 0u) << "the message names the flag: " << error;
            }
        }
    }
    EXPECT_NE(App::Usage().find("--assets DIR"), std::string::npos);

    // The override wins even though the build's folder is beside this binary, and comes back absolute.
    std::string error;
    EXPECT_EQ(AssetLocation::Resolve(good + "/", error), good);
    EXPECT_EQ(error, "");
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. The check in between is an EXPECT, which
    // carries on after a failure, so the old folder is restored before anything else uses a
    // relative path.
    fs::current_path(s.Path("mine"));
    EXPECT_EQ(AssetLocation::Resolve("assets", error), good) << "a relative --assets is taken from the current folder";
    fs::current_path(before);
    EXPECT_EQ(AssetLocation::Resolve(noSettings, error), "");
    EXPECT_NE(error.find("no settings/project.json"), std::string::npos) << error;
}

TEST(ProjectSettings, RunInBackgroundComesFromTheSettingsFile) {
    Scratch s;
    auto& settings = ProjectSettings::Get();
    ASSERT_TRUE(settings.Load(s.File("on.json", R"({"runInBackground": true, "fixedDeltaTime": 0.02})")));
    EXPECT_TRUE(settings.RunInBackground());
    // Loads into the same object that just read true, so this also shows that a missing key resets
    // the value and does not keep the previous one.
    ASSERT_TRUE(settings.Load(s.File("off.json", R"({"fixedDeltaTime": 0.02})")));
    EXPECT_FALSE(settings.RunInBackground()) << "absent means the window pauses the game";
    EXPECT_TRUE(settings.Load(AssetLocation::FindNear(AssetLocation::ExecutableDir()) + "/settings/project.json"));
}
