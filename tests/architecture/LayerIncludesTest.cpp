// Every include under src/ is checked against the layer tables of docs/architecture.md: a layer may
// include its own headers, those of the layers it names, and the libraries it names. The build
// already refuses an upward include (each layer has its own include root); this test also catches
// a platform library reached from above the engine, an include that only resolves relative to the
// including file, and tables that drift from the folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = KELO_SOURCE_DIR;

// One row of the layer table. The folder serves twice: its files are scanned for includes, and
// includes of this layer's headers are resolved against it.
struct Layer {
    std::string name;
    std::string folder;                // "src/engine"
    std::vector<std::string> prefixes; // "Engine/"
    std::set<std::string> mayInclude;  // layer and library names
};

struct Tables {
    std::vector<Layer> layers;
    std::map<std::string, std::vector<std::string>> libraryHeaders; // "SDL2" -> {"SDL.h", "SDL_*.h", "SDL2/"}
};

std::string Trim(std::string s) {
    // Takes unsigned char because isspace is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// Splits a table row at its bars: "| a | b |" gives "a" and "b".
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream ss(row);
    std::string cell;
    std::getline(ss, cell, '|'); // before the first bar
    while (std::getline(ss, cell, '|')) out.push_back(Trim(cell));
    // Blanks after the closing bar read as one more cell, empty once trimmed. It is dropped so
    // that the column counts in ReadTables hold.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// "`Flow/`, `Game/`" -> {"Flow/", "Game/"}; "engine, SDL2" -> {"engine", "SDL2"}
std::vector<std::string> List(const std::string& cell) {
    std::vector<std::string> out;
    std::stringstream ss(cell);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item = Trim(item);
        item.erase(std::remove(item.begin(), item.end(), '`'), item.end());
        // Drops the empty items that a doubled comma or an empty cell leaves.
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// Reads the document with one piece of state, the table it is in. A first cell of "Layer" or
// "Library" opens a table, and a line that does not start with a bar closes it, so rows of
// unrelated tables are passed over. A document that cannot be opened gives empty tables, which
// SetUp rejects.
Tables ReadTables(const fs::path& doc) {
    std::ifstream in(doc);
    Tables t;
    std::string line;
    enum { None, LayerRows, LibraryRows } mode = None;
    while (std::getline(in, line)) {
        if (line.rfind("|", 0) != 0) {
            mode = None;
            continue;
        }
        auto cells = Cells(line);
        // The dashed rule under a header is skipped, since with four columns it would pass for a
        // layer.
        if (cells.empty() || cells[0].rfind("---", 0) == 0) continue;
        if (cells[0] == "Layer") {
            mode = LayerRows;
            continue;
        }
        if (cells[0] == "Library") {
            mode = LibraryRows;
            continue;
        }
        if (mode == LayerRows && cells.size() == 4) {
            Layer l;
            l.name = cells[0];
            // A layer has one folder; at(0) throws when the cell names none.
            l.folder = List(cells[1]).at(0);
            l.prefixes = List(cells[2]);
            for (auto& m : List(cells[3])) l.mayInclude.insert(m);
            t.layers.push_back(l);
        } else if (mode == LibraryRows && cells.size() == 2) {
            t.libraryHeaders[cells[0]] = List(cells[1]);
        }
    }
    return t;
}

// A pattern has three forms: a trailing slash matches everything below that folder, a star stands
// for any run of characters, and the rest must match exactly. "SDL_*.h" splits into "SDL_" and
// ".h", so it accepts "SDL_image.h" but not "SDL.h".
bool MatchesHeader(const std::string& include, const std::string& pattern) {
    if (!pattern.empty() && pattern.back() == '/') return include.rfind(pattern, 0) == 0;
    if (auto star = pattern.find('*'); star != std::string::npos) {
        std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
        // The length test comes first: it keeps head and tail from sharing characters and the
        // subtraction below from wrapping around.
        return include.size() >= head.size() + tail.size() && include.rfind(head, 0) == 0 &&
               include.compare(include.size() - tail.size(), tail.size(), tail) == 0;
    }
    return include == pattern;
}

struct Include {
    fs::path file;
    int line;
    bool quoted;
    std::string target;
};

std::vector<Include> IncludesUnder(const fs::path& folder) {
    // Group 1 is the opening delimiter and tells quoted from angle includes; group 2 is the
    // target. The anchor leaves out an include behind a line comment, while one inside a block
    // comment still counts.
    static const std::regex re(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (auto& e : fs::recursive_directory_iterator(folder)) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            std::smatch m;
            if (std::regex_search(line, m, re)) out.push_back({e.path(), n, m[1] == "\"", m[2]});
        }
    }
    return out;
}

// Reads the real document before each test, so the small made-up tree below is judged by the
// project's own tables too.
class LayerIncludes : public ::testing::Test {
protected:
    void SetUp() override {
        tables = ReadTables(kRoot / "docs/architecture.md");
        ASSERT_GE(tables.layers.size(), 4u) << "the layer table of docs/architecture.md was not found";
        ASSERT_FALSE(tables.libraryHeaders.empty()) << "the library table of docs/architecture.md was not found";
    }

    // The problems of every include of every layer, one line each.
    std::vector<std::string> Problems(const fs::path& root) const {
        std::vector<std::string> problems;
        for (const auto& layer : tables.layers) {
            fs::path folder = root / layer.folder;
            // Checked first because the directory iterator throws on a missing folder.
            if (!fs::is_directory(folder)) {
                problems.push_back(layer.folder + ": the layer's folder does not exist");
                continue;
            }
            for (const auto& inc : IncludesUnder(folder)) {
                std::string where = fs::relative(inc.file, root).string() + ":" + std::to_string(inc.line) + ": ";
                // A quoted include must belong to a layer, be allowed and exist, tested in that
                // order, so it gives at most one problem.
                if (inc.quoted) {
                    const Layer* owner = nullptr;
                    for (const auto& l : tables.layers)
                        for (const auto& p : l.prefixes)
                            if (inc.target.rfind(p, 0) == 0) owner = &l;
                    if (!owner) {
                        problems.push_back(where + "\"" + inc.target + "\" names no layer's folder");
                    } else if (!layer.mayInclude.count(owner->name)) {
                        problems.push_back(where + layer.name + " may not include " + owner->name + " (\"" +
                                           inc.target + "\")");
                    } else if (!fs::exists(root / owner->folder / inc.target)) {
                        // Resolved from the owner's folder and not from the including file:
                        // "Engine/Core/Log.h" is looked for as src/engine/Engine/Core/Log.h.
                        problems.push_back(where + "\"" + inc.target + "\" is not in " + owner->folder);
                    }
                } else {
                    // An angle include that matches no listed library passes, as standard headers
                    // do; a new library is checked only once the table names it.
                    for (const auto& [library, headers] : tables.libraryHeaders)
                        for (const auto& h : headers)
                            if (MatchesHeader(inc.target, h) && !layer.mayInclude.count(library))
                                problems.push_back(where + layer.name + " may not include " + library + " (<" +
                                                   inc.target + ">)");
                }
            }
        }
        return problems;
    }

    Tables tables;
};

} // namespace

TEST_F(LayerIncludes, EveryIncludeOfTheSourceTreeKeepsToTheLayerTable) {
    auto problems = Problems(kRoot);
    std::string all;
    // Joined into one message, so a failing run shows every problem at once.
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

TEST_F(LayerIncludes, EveryFolderUnderASourceLayerIsOwnedByIt) {
    // A new top-level game folder must be added to the table, or its includes name no layer.
    for (const auto& layer : tables.layers) {
        for (auto& e : fs::directory_iterator(kRoot / layer.folder)) {
            if (!e.is_directory()) continue;
            // Folder names get the slash that prefixes carry in the table, so "Flow" is looked up
            // as "Flow/".
            std::string prefix = e.path().filename().string() + "/";
            EXPECT_NE(std::find(layer.prefixes.begin(), layer.prefixes.end(), prefix), layer.prefixes.end())
                << layer.folder << "/" << prefix << " is not listed for layer " << layer.name;
        }
    }
}

// The check itself, on a small tree that breaks each rule once.
TEST_F(LayerIncludes, ATreeThatBreaksTheRulesIsReportedLineByLine) {
    // The process id keeps parallel runs apart.
    fs::path tmp = fs::temp_directory_path() / ("kelo-arch-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((tmp / rel).parent_path());
        std::ofstream(tmp / rel) << text;
    };
    // The engine's SDL include is the allowed case and must give no line. Each layer in the table
    // needs a folder in this tree, or Problems reports it missing, so a new layer row needs a file
    // here as well.
    write("src/engine/Engine/Core/Log.h", "#pragma once\n#include <SDL.h>\n");
    write("src/toolkit/ZelmLib/Utils/A.cpp",
          "#include \"Engine/Core/Log.h\"\n#include \"Flow/PlayerApp.h\"\n#include <box2d/box2d.h>\n");
    write("src/portal/Orbelin/Core/B.cpp", "#include \"Engine/Core/Missing.h\"\n#include \"B.h\"\n");
    // Only A.cpp was written, so this allowed include of A.h fails for its missing file.
    write("src/game/Flow/PlayerApp.h", "#pragma once\n#include \"ZelmLib/Utils/A.h\"\n");
    auto problems = Problems(tmp);
    fs::remove_all(tmp);

    std::vector<std::string> expected = {
        "src/toolkit/ZelmLib/Utils/A.cpp:2: toolkit may not include game (\"Flow/PlayerApp.h\")",
        "src/toolkit/ZelmLib/Utils/A.cpp:3: toolkit may not include Box2D (<box2d/box2d.h>)",
        "src/portal/Orbelin/Core/B.cpp:1: \"Engine/Core/Missing.h\" is not in src/engine",
        "src/portal/Orbelin/Core/B.cpp:2: \"B.h\" names no layer's folder",
        "src/game/Flow/PlayerApp.h:2: \"ZelmLib/Utils/A.h\" is not in src/toolkit",
    };
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(problems.begin(), problems.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problems, expected);
}
