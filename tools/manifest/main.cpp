// kelo_manifest: gathers the metadata written beside every generated sprite and clip into the one
// content manifest (<generated>/content-manifest.json) that tools, tests and engineers read to know
// what exists.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool readJson(const std::string& path, nlohmann::json& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "kelo_manifest: missing %s\n", path.c_str());
        return false;
    }
    try {
        in >> out;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelo_manifest: %s: %s\n", path.c_str(), e.what());
        return false;
    }
    return true;
}

} // namespace

// kelo_manifest <generated dir> <meta dir> <out.json> --sprites paths... --sounds paths... --fonts files...
// Sprite and sound paths are asset paths without extension ("art/kelo/idle_0", "sound/ui/ui_click",
// "music/track4"); font arguments are file paths under the generated dir.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: kelo_manifest <generated dir> <meta dir> <out.json> --sprites ... --sounds ... --fonts ...\n");
        return 2;
    }
    const std::string gen = argv[1], meta = argv[2], outPath = argv[3];
    nlohmann::json manifest;
    manifest["version"] = 1;
    manifest["sprites"] = nlohmann::json::array();
    manifest["sounds"] = nlohmann::json::array();
    manifest["fonts"] = nlohmann::json::array();
    std::string section;
    bool ok = true;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            section = arg.substr(2);
            continue;
        }
        if (section == "sprites") {
            nlohmann::json sprite;
            if (!readJson(gen + "/" + arg + ".sprite.json", sprite)) {
                ok = false;
                continue;
            }
            nlohmann::json entry = {
                {"path", arg}, {"png", arg + ".png"}, {"png2x", arg + "@2x.png"}, {"meta", arg + ".sprite.json"}};
            entry.update(sprite);
            manifest["sprites"].push_back(entry);
        } else if (section == "sounds") {
            nlohmann::json clip;
            if (!readJson(meta + "/" + arg + ".json", clip)) {
                ok = false;
                continue;
            }
            nlohmann::json entry = {{"path", arg}, {"file", arg + ".wav"}};
            entry.update(clip);
            manifest["sounds"].push_back(entry);
        } else if (section == "fonts") {
            const std::string name = arg.substr(0, arg.rfind('.'));
            manifest["fonts"].push_back({{"path", name}, {"file", arg}});
        } else {
            std::fprintf(stderr, "kelo_manifest: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (!ok) return 1;
    const std::string temp = outPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << manifest.dump(1) << "\n";
        if (!out) return 1;
    }
    return std::rename(temp.c_str(), outPath.c_str()) == 0 ? 0 : 1;
}
