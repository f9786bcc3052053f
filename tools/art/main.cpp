// kelo_spritemeta: writes the metadata beside a rendered sprite. The pivot and the slicing border
// live on the SVG's root element (kelo:pivot="x,y" as fractions, kelo:border="l,b,r,t" in pixels),
// so each sprite has exactly one source file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Written to the metadata as "ppu"; one SVG pixel is therefore 0.01 world units.
constexpr int PixelsPerUnit = 100;

// The name must follow white space, so "width" does not match inside "stroke-width". It goes into
// the pattern unescaped, so it must hold no regex characters. When nothing is found, value keeps
// its old content.
bool attribute(const std::string& element, const std::string& name, std::string& value) {
    const std::regex re("[\\s]" + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch m;
    if (!std::regex_search(element, m, re)) return false;
    value = m[1];
    return true;
}

// An empty or non-numeric item makes stod throw, which turns into false. On failure out may be
// partly filled, so callers must not use it.
bool numbers(const std::string& text, std::size_t count, std::vector<double>& out) {
    out.clear();
    std::string item;
    std::stringstream ss(text);
    while (std::getline(ss, item, ',')) {
        try {
            std::size_t used = 0;
            out.push_back(std::stod(item, &used));
        } catch (...) {
            return false;
        }
    }
    return out.size() == count;
}

// "240" or "240px"; anything else (mm, %, missing) would make the rendered size depend on a DPI.
bool pixelSize(const std::string& text, double& out) {
    std::string t = text;
    // "240px" becomes "240". "240mm" keeps its unit, so stod uses 3 of 5 characters and the check
    // below rejects it.
    if (t.size() > 2 && t.substr(t.size() - 2) == "px") t.resize(t.size() - 2);
    try {
        std::size_t used = 0;
        out = std::stod(t, &used);
        return used == t.size() && out > 0;
    } catch (...) {
        return false;
    }
}

} // namespace

// Exit code 2 means wrong usage and 1 means a bad input or output file.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelo_spritemeta <sprite.svg> <out.sprite.json>\n");
        return 2;
    }
    const std::string in = argv[1], outPath = argv[2];
    std::ifstream file(in);
    if (!file) {
        std::fprintf(stderr, "%s: cannot open\n", in.c_str());
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    const std::string svg = text.str();
    const auto open = svg.find("<svg");
    // A missing "<svg" is passed on as npos, so one test below covers both a missing element and
    // an unclosed one.
    const auto close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) {
        std::fprintf(stderr, "%s: no <svg> element\n", in.c_str());
        return 1;
    }
    const std::string root = svg.substr(open, close - open);
    std::string value;
    double width = 0, height = 0;
    if (!attribute(root, "width", value) || !pixelSize(value, width) || !attribute(root, "height", value) ||
        !pixelSize(value, height) || width != std::floor(width) || height != std::floor(height)) {
        std::fprintf(stderr, "%s: the root needs whole-pixel width and height (1 px = 1/%d world unit)\n", in.c_str(),
                     PixelsPerUnit);
        return 1;
    }
    // An absent pivot means the centre. An empty border means none was given, and its key is then
    // left out of the output.
    std::vector<double> pivot = {0.5, 0.5}, border;
    if (attribute(root, "kelo:pivot", value) && !numbers(value, 2, pivot)) {
        std::fprintf(stderr, "%s: kelo:pivot must be \"x,y\"\n", in.c_str());
        return 1;
    }
    if (attribute(root, "kelo:border", value) && !numbers(value, 4, border)) {
        std::fprintf(stderr, "%s: kelo:border must be \"left,bottom,right,top\"\n", in.c_str());
        return 1;
    }
    // The order is left, bottom, right, top, so 0 and 2 share the width, 1 and 3 the height. On a
    // 240 pixel wide sprite 120 + 120 is refused, while 119 + 120 leaves one column.
    if (!border.empty() && (border[0] + border[2] >= width || border[1] + border[3] >= height)) {
        std::fprintf(stderr, "%s: the border leaves no middle to stretch\n", in.c_str());
        return 1;
    }
    std::ofstream out(outPath, std::ios::trunc);
    char line[256];
    // With the defaults the whole file reads {"ppu":100,"pivot":[0.5,0.5]}.
    std::snprintf(line, sizeof line, "{\"ppu\":%d,\"pivot\":[%.4g,%.4g]", PixelsPerUnit, pivot[0], pivot[1]);
    out << line;
    if (!border.empty()) {
        std::snprintf(line, sizeof line, ",\"border\":[%g,%g,%g,%g]", border[0], border[1], border[2], border[3]);
        out << line;
    }
    out << "}\n";
    // A failed open leaves the stream in an error state that later writes do not clear, so this
    // test reports it too.
    return out ? 0 : 1;
}
