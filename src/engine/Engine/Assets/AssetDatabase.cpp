/*
 * Turns an asset path into one shared object, loaded on the first request and returned by the same
 * pointer afterwards. LoadUntyped tries the assets already held, then a loader registered for the
 * requested type, then a JSON file whose "type" member picks the class to create. Data files are
 * looked up through FindFile, which refuses paths that leave the roots. Add takes ownership of the
 * result and records its path, while a data asset that fails is remembered with its error. Roots
 * and loaders must be set before the loads that depend on them.
 */
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Assets/AssetLocation.h"
#include "Engine/Assets/DataAsset.h"
#include "Engine/Assets/ReadWholeFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Reflection/Archive.h"
#include "Engine/Reflection/FieldCheck.h"
#include "Engine/Reflection/Json.h"
#include "Engine/Reflection/JsonErrorText.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace Engine {

namespace fs = std::filesystem;

AssetDatabase& AssetDatabase::Get() {
    static AssetDatabase db = [] {
        // Until the game sets them, both roots are the asset folder beside the executable.
        AssetDatabase d;
        d.sourceRoot_ = d.generatedRoot_ = AssetLocation::FindNear(AssetLocation::ExecutableDir());
        return d;
    }();
    return db;
}

// Affects later lookups only: assets already loaded stay, and so do remembered failures.
void AssetDatabase::SetRoots(std::string sourceRoot, std::string generatedRoot) {
    sourceRoot_ = std::move(sourceRoot);
    generatedRoot_ = std::move(generatedRoot);
}

std::optional<std::string> AssetDatabase::InsideAssets(const std::string& rel) {
    fs::path p(rel);
    if (p.empty() || p.has_root_path()) return std::nullopt;
    // Works on the text alone, so the file need not exist: "a/b/../../../c" becomes "../c" and is
    // refused.
    fs::path norm = p.lexically_normal();
    // "a/../b" stays inside; anything whose normal form climbs out, or is the folder itself, does not.
    if (norm.empty() || norm == "." || *norm.begin() == "..") return std::nullopt;
    return norm.generic_string();
}

std::string AssetDatabase::FindFile(const std::string& relPath) const {
    std::optional<std::string> inside = InsideAssets(relPath);
    if (!inside) {
        // Shared by every caller, hence the lock. The set holds paths as they were given, so two
        // spellings of one bad path warn once each.
        static std::mutex mutex;
        static std::set<std::string> warned;
        std::lock_guard<std::mutex> lock(mutex);
        if (warned.insert(relPath).second)
            Log::Warning("asset path '" + relPath + "' leaves the asset folder and is not loaded");
        return {};
    }
    const std::string& rel = *inside;
    std::error_code ec;
    if (!generatedRoot_.empty()) {
        fs::path p = fs::path(generatedRoot_) / rel;
        // With an error code the check returns false for a missing file instead of throwing, and a
        // folder of that name does not count.
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    fs::path p = fs::path(sourceRoot_) / rel;
    if (fs::is_regular_file(p, ec)) return p.string();
    return {};
}

void AssetDatabase::RegisterLoader(std::type_index type, Loader loader) { loaders_[type] = std::move(loader); }

Object* AssetDatabase::Add(const std::string& path, std::unique_ptr<Object> asset) {
    // Taken before the move below empties the smart pointer; the caller gets a pointer it does not
    // own.
    Object* raw = asset.get();
    if (auto* da = dynamic_cast<DataAsset*>(raw)) da->SetAssetPath(path);
    // Data assets arrive here already named by LoadDataAsset, so this serves objects from loaders
    // or code that left the name empty.
    if (raw->Name().empty()) {
        auto slash = path.rfind('/');
        raw->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    // The reverse map, keyed by address, is what PathOf searches.
    paths_[raw] = path;
    assets_[path] = std::move(asset);
    return raw;
}

std::string AssetDatabase::PathOf(const Object* asset) const {
    auto it = paths_.find(asset);
    return it == paths_.end() ? std::string() : it->second;
}

void AssetDatabase::Clear() {
    assets_.clear();
    paths_.clear();
    // Forgetting failures lets those paths be tried again; loaders and roots are kept.
    failed_.clear();
}

std::optional<Json> AssetDatabase::ParseJsonText(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line number for the people who edit these files.
        size_t line = 1;
        for (size_t i = 0; i < text.size() && i < e.byte; ++i)
            if (text[i] == '\n') ++line;
        Log::Error(file + ":" + std::to_string(line) + ": " + JsonErrorText(e));
    } catch (const std::exception& e) {
        // Not only syntax: a number too large for a double is refused while parsing, too.
        Log::Error(file + ": " + JsonErrorText(e));
    }
    return std::nullopt;
}

std::optional<Json> AssetDatabase::ReadJson(const std::string& rel) const {
    std::string full = FindFile(rel);
    if (full.empty()) {
        Log::Error(rel + ": file not found");
        return std::nullopt;
    }
    std::string text;
    if (!ReadWholeFile(full, text)) {
        Log::Error(rel + ": cannot be read");
        return std::nullopt;
    }
    return ParseJsonText(text, rel);
}

namespace {
/// Data assets may reference other assets but no scene objects.
class NoSceneRefs : public ReferenceResolver {
public:
    // The error text is the result that counts here; the null only says that nothing was resolved.
    Object* Resolve(const Json&, std::string& error) override {
        error = "data assets cannot reference scene objects";
        return nullptr;
    }
    Json Encode(Object*) override { return nullptr; }
};
} // namespace

// Creates and names the object but does not read its fields. The parsed document goes back through
// j, so LoadUntyped can read them after registering the object, without parsing twice.
std::unique_ptr<Object> AssetDatabase::LoadDataAsset(const std::string& path, std::type_index type, std::string& error,
                                                     std::optional<Json>& j) {
    std::string file = path + ".json";
    // Checked before ReadJson so that a missing asset gets its own message and is left to the
    // caller to report.
    if (FindFile(file).empty()) {
        error = "asset '" + path + "' not found";
        return nullptr;
    }
    j = ReadJson(file);
    if (!j) {
        // ReadJson has already logged the exact reason, so this is not logged again.
        error = "asset '" + path + "' could not be read";
        return nullptr;
    }
    // Tested left to right: the member is looked up only once the document is known to be an
    // object that has it.
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
        error = file + ": a data asset needs a \"type\"";
        Log::Error(error);
        return nullptr;
    }
    std::string typeName = (*j)["type"].get<std::string>();
    auto obj = TypeRegistry::CreateAsset(typeName);
    if (!obj) {
        error = file + ": unknown asset type '" + typeName + "'";
        Log::Error(error);
        return nullptr;
    }
    auto slash = path.rfind('/');
    auto name = j->find("name");
    // A missing or non-string name falls back to the last path part: "data/Levels/Level01" gives
    // "Level01".
    obj->SetName(name != j->end() && name->is_string() ? name->get<std::string>()
                                                       : (slash == std::string::npos ? path : path.substr(slash + 1)));
    (void)type;
    return obj;
}

Object* AssetDatabase::LoadUntyped(const std::string& path, std::type_index type, std::string& error) {
    // The key is the path alone. An asset held as another type is still returned, and the cast in
    // Load turns it into null.
    auto it = assets_.find(path);
    if (it != assets_.end()) return it->second.get();
    // Media types have their own loaders; everything else is a JSON data asset.
    auto lit = loaders_.find(type);
    // The type must match exactly. A loader's failure is not remembered, so the next request runs
    // it again.
    if (lit != loaders_.end()) {
        auto obj = lit->second(path, error);
        if (!obj) return nullptr;
        return Add(path, std::move(obj));
    }
    // A data asset that failed is remembered, so every further reference fails without rereading it.
    if (auto f = failed_.find(path); f != failed_.end()) {
        error = f->second;
        return nullptr;
    }
    std::optional<Json> j;
    auto obj = LoadDataAsset(path, type, error, j);
    if (!obj) {
        failed_[path] = error;
        return nullptr;
    }
    Object* raw = Add(path, std::move(obj));
    // Fields are read after the asset is registered, so assets that refer to each other resolve.
    if (auto* da = dynamic_cast<DataAsset*>(raw)) {
        FieldCheck::Report(FieldCheck::InDataAsset(*j, path + ".json"));
        NoSceneRefs refs;
        // The archive is given pointers to the document and the resolver, so both must outlive the
        // Reflect call.
        Archive ar(Archive::Mode::Read, &*j, &refs, path + ".json");
        da->Reflect(ar);
        // Runs after this asset's own fields are read; in a circle of references, another asset
        // may still be waiting for its own.
        da->OnLoaded();
    }
    return raw;
}

namespace detail {
Object* LoadAssetUntyped(const std::string& path, std::type_index type, std::string& error) {
    return AssetDatabase::Get().LoadUntyped(path, type, error);
}
std::string AssetPathOf(const Object* asset) { return AssetDatabase::Get().PathOf(asset); }
} // namespace detail

} // namespace Engine
