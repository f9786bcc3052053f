// Every seed and every kept regression input of the fuzz targets, replayed through the targets' own
// bodies without the fuzzer: a fault once found stays found in the normal test run.
#include "fuzz/ActionMapTarget.h"
#include "fuzz/DataAssetTarget.h"
#include "fuzz/InputSessionTarget.h"
#include "fuzz/PreferenceStoreTarget.h"
#include "fuzz/ProgressRecordTarget.h"
#include "fuzz/SceneTarget.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The name does three jobs: it picks the folder under tests/fuzz/corpus and
// tests/fuzz/regressions, labels the parameter in output, and ends the test's name. It must
// therefore be unique and use only characters gtest accepts there.
struct Target {
    const char* name;
    int (*body)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"scene", KeloFuzz::SceneInput},
    {"data_asset", KeloFuzz::DataAssetInput},
    {"prefs", KeloFuzz::PreferenceStoreInput},
    {"progress", KeloFuzz::ProgressRecordInput},
    {"input_session", KeloFuzz::InputSessionInput},
    {"action_map", KeloFuzz::ActionMapInput},
};

std::vector<fs::path> Inputs(const std::string& kind, const std::string& target) {
    std::vector<fs::path> out;
    fs::path dir = fs::path(KELO_SOURCE_DIR) / "tests/fuzz" / kind / target;
    std::error_code ec;
    // With the error code, a folder that doesn't exist gives an empty list instead of throwing, so
    // a target needs no regressions folder.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    // Directory order is unspecified, and the bodies keep static folders and global engine state
    // between calls, so sorting makes each run replay in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

// gtest finds this by argument-dependent lookup; without it, a failing parameter would be shown as
// raw bytes.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EverySeedAndRegressionInputRunsClean) {
    const Target& t = GetParam();
    auto corpus = Inputs("corpus", t.name);
    // A target without seeds would replay nothing and pass for nothing.
    ASSERT_GE(corpus.size(), 3u) << "tests/fuzz/corpus/" << t.name << " has too few seeds";
    auto inputs = corpus;
    auto regressions = Inputs("regressions", t.name);
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    for (auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The bodies report a broken invariant by throwing. Catching it per input names the file
        // at fault and lets the remaining inputs still run.
        try {
            EXPECT_EQ(t.body(bytes.data(), bytes.size()), 0) << path;
        } catch (const std::exception& e) {
            ADD_FAILURE() << path << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

} // namespace
