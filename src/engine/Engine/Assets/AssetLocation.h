#pragma once
#include <string>

namespace Engine {

/// Where the game's asset folder is. One folder holds both kinds of assets: the JSON sources
/// (scenes, templates, data, settings, input, render, resources) and the media the build renders
/// (art, sound, music, fonts, content-manifest.json). It is looked for beside the executable, first
/// match wins (docs/install.md):
///   <exe dir>/assets                 a build folder (the build links the JSON folders in)
///   <exe dir>/../share/kelo/assets   an installed game (<prefix>/bin/kelo)
/// A folder counts only if it has settings/project.json.
class AssetLocation {
public:
    /// The folder holding the running executable, or empty if the system does not say.
    static std::string ExecutableDir();
    /// The asset folder for an executable in exeDir (absolute and normalised), or empty if none.
    static std::string FindNear(const std::string& exeDir);
    /// Why dir cannot be the asset folder, or empty if it can.
    static std::string Problem(const std::string& dir);
    /// The folder to use: overrideDir (from --assets) when given, else the one beside the executable.
    /// Empty, with error set, if there is none.
    static std::string Resolve(const std::string& overrideDir, std::string& error);
};

} // namespace Engine
