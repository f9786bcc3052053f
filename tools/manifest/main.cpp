// kelo_manifest: gathers the metadata written beside every generated sprite and clip into the one
// content manifest the engine and the content checks read.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool readJson(const std::string& path, nlohmann::json& out)
{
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

// kelo_manifest <generated dir> <out.json> [--animations file] --sprites ids... --audio ids... --fonts files...
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelo_manifest <generated dir> <out.json> [--animations F] --sprites ... --audio ... --fonts ...\n");
        return 2;
    }
    const std::string gen = argv[1], outPath = argv[2];
    nlohmann::json manifest;
    manifest["version"] = 1;
    manifest["sprites"] = nlohmann::json::array();
    manifest["audio"] = nlohmann::json::array();
    manifest["fonts"] = nlohmann::json::array();
    std::string section;
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--animations" && i + 1 < argc) {
            nlohmann::json anims;
            if (readJson(argv[++i], anims))
                manifest["animations"] = anims;
            else
                ok = false;
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            section = arg.substr(2);
            continue;
        }
        if (section == "sprites") {
            nlohmann::json meta;
            if (!readJson(gen + "/sprites/" + arg + ".json", meta)) {
                ok = false;
                continue;
            }
            nlohmann::json entry = {{"id", arg}, {"png", "sprites/" + arg + ".png"}, {"png2x", "sprites/" + arg + "@2x.png"}};
            entry.update(meta);
            manifest["sprites"].push_back(entry);
        } else if (section == "audio") {
            nlohmann::json meta;
            if (!readJson(gen + "/audio/" + arg + ".json", meta)) {
                ok = false;
                continue;
            }
            nlohmann::json entry = {{"id", arg}, {"wav", "audio/" + arg + ".wav"}};
            entry.update(meta);
            manifest["audio"].push_back(entry);
        } else if (section == "fonts") {
            const std::string name = arg.substr(0, arg.rfind('.'));
            manifest["fonts"].push_back({{"id", name}, {"file", "fonts/" + arg}});
        } else {
            std::fprintf(stderr, "kelo_manifest: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (!ok)
        return 1;
    const std::string temp = outPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << manifest.dump(1) << "\n";
        if (!out)
            return 1;
    }
    return std::rename(temp.c_str(), outPath.c_str()) == 0 ? 0 : 1;
}
