/*
 * Tests the assets that the content build produced, so it needs that build, and for the last test
 * the synthesizer program, to have run first. References go through CheckReference, which opens
 * the real picture, clip or font and returns an empty string when it is good, so most expectations
 * compare with "". The manifest is parsed once per process and shared by the tests here and by the
 * checks they call. Coverage runs both ways: sources and a hand-written list must turn up in the
 * manifest, and manifest entries must load. Further tests feed the checks deliberately bad input,
 * to show that they can fail at all.
 */
#include "content/ContentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;
using ContentCheck::CheckReference;
using ContentCheck::Manifest;

namespace {

// Collects the "path" values of one manifest section. An entry without a path adds an empty
// string, and duplicates collapse because the result is a set.
std::set<std::string> ManifestPaths(const char* section) {
    std::set<std::string> out;
    // The manifest is a const object, and nlohmann's const operator[] must not be given an absent
    // key, so the section is looked up first. An absent section gives an empty set.
    if (Manifest().contains(section))
        for (const auto& e : Manifest()[section]) out.insert(e.value("path", ""));
    return out;
}

// Asset paths of the committed sources under assets/<root> with one of the extensions.
std::set<std::string> SourcePaths(const std::string& root, const std::vector<std::string>& extensions) {
    // Paths come out in the manifest's form: relative to the assets folder rather than to root,
    // without extension and with forward slashes. For example, assets/art/kelo/idle_0.svg becomes
    // "art/kelo/idle_0", which can be compared directly with ManifestPaths.
    std::set<std::string> out;
    const fs::path base = fs::path(KELO_SOURCE_ASSETS_DIR);
    // recursive_directory_iterator throws on a folder that does not exist, so a missing root
    // counts as having no sources.
    if (!fs::exists(base / root)) return out;
    for (const auto& f : fs::recursive_directory_iterator(base / root)) {
        const std::string ext = f.path().extension().string();
        if (f.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            out.insert(fs::relative(f.path(), base).replace_extension().generic_string());
    }
    return out;
}

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string rather than an error, so callers have to rule that out themselves.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Works in two directions: first from the source files to the manifest, then from the manifest to
// the generated files. An entry without a source is not reported, provided that it loads.
TEST(ContentManifest, ListsEverySourceAndEveryEntryLoads) {
    // A missing or unreadable manifest arrives as an empty object. Stopping here gives one message
    // with the folder in it, instead of a failure for each source, and keeps the loop below from
    // indexing an absent "sprites" section.
    ASSERT_TRUE(Manifest().contains("sprites")) << "no content-manifest.json in " << ContentCheck::GeneratedDir();
    const auto sprites = ManifestPaths("sprites");
    for (const auto& p : SourcePaths("art", {".svg"}))
        EXPECT_TRUE(sprites.count(p)) << p << " has a source but no generated sprite";
    // Effects and music have separate source folders but share the "sounds" section, so both roots
    // are compared with the same set.
    const auto sounds = ManifestPaths("sounds");
    for (const auto& root : {"sound", "music"})
        for (const auto& p : SourcePaths(root, {".synth", ".say", ".score"}))
            EXPECT_TRUE(sounds.count(p)) << p << " has a source but no generated clip";

    // Problems are gathered into one string, so a single failure shows all the bad entries
    // together.
    std::string errors;
    for (const char* section : {"sprites", "sounds", "fonts"})
        for (const auto& e : Manifest()[section]) {
            // An entry without a path is caught too: the empty string matches none of the known
            // prefixes, and CheckReference reports it.
            const std::string err = CheckReference(e.value("path", ""));
            if (!err.empty()) errors += err + "\n";
        }
    EXPECT_EQ(errors, "");
}

// What the first scenes and data assets refer to. A missing recipe or drawing shows up here by name.
TEST(ContentManifest, FirstContentSetIsComplete) {
    // The loop flag is compared with the manifest only for sound/ and music/ paths. Sprites and
    // fonts carry false as a filler.
    struct Required {
        std::string path;
        bool loop;
    };
    std::vector<Required> required;
    // Builds full paths from a group and bare names: "kelo" with "idle_0" becomes
    // "art/kelo/idle_0".
    auto sprites = [&](const std::string& group, std::initializer_list<const char*> names) {
        for (const char* n : names) required.push_back({"art/" + group + "/" + n, false});
    };
    // Animation frames are spelled out one by one because nothing expands a range. A new frame is
    // required only once its name is added here.
    sprites("kelo", {"idle_0", "idle_1", "walk_0", "walk_1", "walk_2", "walk_3", "rise_0", "rise_1", "fall_0", "land_0",
                     "hover_0", "leave_0", "blower", "plume"});
    sprites("leaves", {"maple_red", "oak_orange", "birch_yellow", "beech_brown", "golden", "frost"});
    sprites("particles", {"puff", "ember", "snowflake", "raindrop", "confetti", "star", "shard"});
    sprites("pit",
            {"body", "mouth_closed", "mouth_open", "mouth_completed", "compost", "sign_bubble", "arrow_b", "arrow_c"});
    sprites("hud", {"back_button", "badge_a", "badge_b", "badge_c", "glow_b", "glow_c", "input_hint", "pad_arrow"});
    sprites("misc", {"save_badge", "save_icon", "white", "white_edge"});
    sprites("level01", {"backdrop", "ground", "hill", "tree", "bush", "flower", "butterfly_0", "butterfly_1", "cloud",
                        "garland", "fence"});
    sprites("level02", {"backdrop", "hill", "lantern", "firefly", "candle_cup"});
    for (const char* s : {"vo/vo_welcome_02_a", "vo/vo_welcome_02_b", "vo/vo_welcome_02_c"})
        required.push_back({std::string("sound/") + s, false});
    // True means that the manifest must mark this clip as a loop, which in turn makes CheckSound
    // test its seam.
    required.push_back({"sound/ambience/amb_dusk", true});
    sprites("level03", {"backdrop", "branch", "trunk", "canopy"});
    sprites("level04", {"backdrop", "hill", "puddle"});
    for (const char* s : {"vo/vo_welcome_04_a", "vo/vo_welcome_04_b", "vo/vo_welcome_04_c"})
        required.push_back({std::string("sound/") + s, false});
    required.push_back({"sound/ambience/amb_rain", true});
    sprites("level05", {"backdrop", "water", "island", "reeds", "campfire_stones"});
    sprites("startup", {"ident_star", "ident_arc", "ident_sparkle"});
    sprites("fire", {"candle_stick", "flame_0", "flame_1", "flame_2", "ember", "wildfire_0", "wildfire_1", "wildfire_2",
                     "cloud_idle", "cloud_flash", "bolt_0", "bolt_1"});
    sprites("weather", {"fog_puff"});
    for (const char* s : {"fire/candle_blow_out", "fire/thunder_a", "fire/thunder_b"})
        required.push_back({std::string("sound/") + s, false});
    required.push_back({"sound/fire/candle_burn_loop", true});
    sprites("portal", {"ring_left", "ring_right", "swirl_0", "swirl_1", "swirl_2", "swirl_3"});
    sprites("pipe", {"key", "base"});
    sprites("mechanics", {"seesaw_plank", "seesaw_pivot", "roller_log", "pinwheel_blades", "pinwheel_stick", "drum"});
    sprites("scenery", {"fish_0", "fish_1", "meadow_b", "pond"});
    sprites("toys", {"bottle", "chimes_bar", "chimes_frame", "trumpet", "bubble_ring", "bubble"});
    sprites("hanging", {"ornament", "bell", "liana_segment", "hook", "post", "beam"});
    sprites("decobomb", {"ball_red", "ball_blue", "broken_ball", "string", "flash"});
    sprites("icicle", {"icicle", "iciclebomb_0", "iciclebomb_1", "iciclebomb_2", "broken", "flash"});
    sprites("map", {"arrow_forward_0",
                    "arrow_forward_1",
                    "arrow_ready_0",
                    "arrow_ready_1",
                    "bonus_bubble",
                    "ground_autumn",
                    "ground_winter",
                    "hills_autumn",
                    "hills_winter",
                    "path",
                    "signpost_hills",
                    "signpost_winter",
                    "sky",
                    "station",
                    "station_bonus",
                    "station_last",
                    "status_accessible",
                    "status_completed",
                    "status_finished",
                    "status_pending",
                    "tree_autumn",
                    "tree_winter",
                    "trophy",
                    "vertex"});
    sprites("home", {"backdrop", "sun", "logo", "button_play", "button_continue", "button_again", "button_yes",
                     "button_no", "dialog_panel", "hint_panel", "login_icon"});
    sprites("story", {"leave_button", "text_panel", "wind_swirl", "storm_backdrop", "treetop", "winter_backdrop",
                      "night_backdrop", "compost_heap", "zzz", "snowflake_big"});
    for (const char* s :
         {"home/logo_push", "home/logo_pop", "vo/vo_intro", "vo/vo_interm01", "vo/vo_interm02", "vo/vo_outro"})
        required.push_back({std::string("sound/") + s, false});
    for (const char* s :
         {"ambience/amb_forest", "ambience/amb_pond", "ambience/amb_winter", "ambience/amb_winter_night"})
        required.push_back({std::string("sound/") + s, true});
    // False is a requirement as well, not a default: a one-shot clip that the manifest marks as
    // looping fails below.
    for (const char* s : {"ui/ui_click",
                          "ui/ui_click_windy",
                          "ui/dashboard_leaf_tick",
                          "kelo/player_grounded",
                          "kelo/player_stomp",
                          "progress/collection_min_finished",
                          "progress/collection_completed",
                          "progress/pit_compost_flush",
                          "progress/level_finished_leaving",
                          "map/entry_status_change",
                          "map/new_level_introduced",
                          "map/selector_released",
                          "map/selector_movement",
                          "map/selector_movement_sprint",
                          "map/selector_leaving",
                          "leaves/leaf_burn_a",
                          "leaves/leaf_burn_b",
                          "leaves/leaf_burn_c",
                          "leaves/leaf_respawn_a",
                          "leaves/leaf_respawn_b",
                          "leaves/leaf_respawn_c",
                          "pit/pit_collect_a",
                          "pit/pit_collect_b",
                          "pit/pit_collect_c",
                          "pit/pit_collect_d",
                          "startup/jingle",
                          "vo/vo_welcome_01_a",
                          "vo/vo_welcome_01_b",
                          "vo/vo_welcome_03_a",
                          "vo/vo_welcome_03_b",
                          "vo/vo_welcome_03_c",
                          "vo/vo_welcome_05_a",
                          "vo/vo_welcome_05_b",
                          "vo/vo_welcome_05_c",
                          "mechanics/seesaw_creak_a",
                          "mechanics/seesaw_creak_b",
                          "mechanics/seesaw_creak_c",
                          "mechanics/drum_hit_a",
                          "mechanics/drum_hit_b",
                          "mechanics/drum_hit_c",
                          "bombs/decobomb_release",
                          "bombs/decobomb_crash",
                          "bombs/icicle_tinkle",
                          "bombs/iciclebomb_release",
                          "bombs/iciclebomb_impact"})
        required.push_back({std::string("sound/") + s, false});
    for (const char* s : {"kelo/blower_loop_a", "kelo/blower_loop_b", "kelo/blower_loop_c", "ambience/amb_meadow",
                          "mechanics/roller_loop", "mechanics/pinwheel_loop"})
        required.push_back({std::string("sound/") + s, true});
    required.push_back({"sound/portal/portal_whoosh", false});
    // These tones are listed as loops, so each has to wrap without a click or a jump in level,
    // just like the ambiences.
    for (const char* s :
         {"pipe/pipe_tone_1", "pipe/pipe_tone_2", "pipe/pipe_tone_3", "pipe/pipe_tone_4", "pipe/pipe_tone_5"})
        required.push_back({std::string("sound/") + s, true});
    for (const char* s : {"toys/chimes_tone", "toys/trumpet_tone", "toys/bubble_release_a", "toys/bubble_release_b",
                          "toys/bubble_release_c", "toys/bubble_pop"})
        required.push_back({std::string("sound/") + s, false});
    // The trumpet has two separate clips: "trumpet_tone" is required above as a one-shot, and
    // "trumpet_tone_loop" here as a loop.
    for (const char* s : {"toys/bottle_tone", "toys/trumpet_tone_loop"})
        required.push_back({std::string("sound/") + s, true});
    // Music is held to the same sample rate, peak and seam rules as the effects, but CheckSound
    // demands mono only under "sound/", so these may be stereo.
    for (const char* m : {"track4", "track9", "track10", "track11", "track13", "track14", "level_select2",
                          "devcatko_se_sirkami", "koleda6"})
        required.push_back({std::string("music/") + m, true});
    required.push_back({"fonts/Comfortaa-Regular", false});
    required.push_back({"fonts/Comfortaa-Bold", false});

    for (const auto& r : required) {
        EXPECT_EQ(CheckReference(r.path), "") << r.path;
        // Fonts are judged by their file alone: the manifest lookup and the loop comparison below
        // are skipped for them.
        if (r.path.rfind("fonts/", 0) == 0) continue;
        const auto entry = ContentCheck::ManifestEntry(r.path);
        // ManifestEntry returns null for an unlisted path, and calling value() on null would
        // throw, so the test ends here at the first such path.
        ASSERT_TRUE(entry.is_object()) << r.path << " is not in the manifest";
        if (r.path.rfind("sound/", 0) == 0 || r.path.rfind("music/", 0) == 0) {
            // CheckSound runs the seam check only when the manifest says "loop". Without this
            // comparison, a loop that lost its flag would pass as a one-shot with its seam
            // untested. An absent flag reads as false, so "sound/ambience/amb_dusk" without one
            // fails here.
            EXPECT_EQ(entry.value("loop", false), r.loop) << r.path << (r.loop ? " must loop" : " must not loop");
        }
    }
    EXPECT_TRUE(fs::exists(ContentCheck::GeneratedDir() + "/fonts/OFL.txt")) << "the font's licence must ship with it";
}

// The animator graphs the first scenes use, with the frames drawn for each state.
TEST(ContentManifest, AnimatorStatesHaveFrames) {
    // Adds the "art/kelo/" prefix, since CheckAnimatorStates hands frames straight to CheckSprite,
    // which expects the full path.
    auto kelo = [](std::initializer_list<const char*> names) {
        std::vector<std::string> out;
        for (const char* n : names) out.push_back(std::string("art/kelo/") + n);
        return out;
    };
    // The states are typed in here and no animator asset is read, so a changed graph has to be
    // copied into these tables by hand. State names serve only to label the messages, such as
    // "KeloLevel.Walk: ...".
    EXPECT_EQ(ContentCheck::CheckAnimatorStates("KeloLevel", {{"Idle", kelo({"idle_0", "idle_1"})},
                                                              {"Walk", kelo({"walk_0", "walk_1", "walk_2", "walk_3"})},
                                                              {"Rise", kelo({"rise_0", "rise_1"})},
                                                              {"Fall", kelo({"fall_0"})},
                                                              {"Hover", kelo({"hover_0"})},
                                                              {"Land", kelo({"land_0"})}}),
              "");
    // States and animators may share frames: "fall_0" and "land_0" are separate states above but
    // play together in "Drop" here.
    EXPECT_EQ(ContentCheck::CheckAnimatorStates("KeloMap", {{"Idle", kelo({"idle_0", "idle_1"})},
                                                            {"Drop", kelo({"fall_0", "land_0"})},
                                                            {"Walk", kelo({"walk_0", "walk_1", "walk_2", "walk_3"})},
                                                            {"Leave", kelo({"leave_0", "rise_0"})}}),
              "");
    EXPECT_EQ(
        ContentCheck::CheckAnimatorStates(
            "Jingle", {{"Jingle", {"art/startup/ident_star", "art/startup/ident_arc", "art/startup/ident_sparkle"}}}),
        "");
    EXPECT_EQ(ContentCheck::CheckAnimatorStates(
                  "CandleFlame", {{"Burning", {"art/fire/flame_0", "art/fire/flame_1", "art/fire/flame_2"}},
                                  {"Out", {"art/fire/ember"}}}),
              "");
    EXPECT_EQ(ContentCheck::CheckAnimatorStates(
                  "Thunderstorm", {{"Idle", {"art/fire/cloud_idle"}},
                                   {"Strike", {"art/fire/cloud_flash", "art/fire/bolt_0", "art/fire/bolt_1"}}}),
              "");
    // And it must complain about a state without frames or with a missing one.
    const std::string bad =
        ContentCheck::CheckAnimatorStates("Broken", {{"Empty", {}}, {"Missing", {"art/kelo/nope"}}});
    // Both complaints must be in the one result, which shows that the check carries on after a
    // state without frames instead of returning at the first problem.
    EXPECT_NE(bad.find("Broken.Empty"), std::string::npos);
    EXPECT_NE(bad.find("Broken.Missing"), std::string::npos);
    // An animator without states would otherwise run through the loop with nothing to report, so
    // the check treats an empty list as an error of its own.
    EXPECT_NE(ContentCheck::CheckAnimatorStates("None", {}), "");
}

// Clips of one kind play at one level: the player should never reach for the volume between them.
TEST(ContentManifest, ClipsOfOneKindHaveSimilarLoudness) {
    // Groups (path, loudness) pairs by the manifest's "kind". A key is created only when a clip is
    // pushed, so no group is empty and the median index below is valid.
    std::map<std::string, std::vector<std::pair<std::string, double>>> byKind;
    // Absent values decide the outcome: without "duration" a clip counts as 0 seconds and is left
    // out, while without "loudness" it counts as -200 and stands out against normal clips of its
    // kind.
    for (const auto& e : Manifest().value("sounds", nlohmann::json::array()))
        if (e.value("duration", 0.0) >= 0.5) // short ticks are meant to be felt, not metered
            byKind[e.value("kind", "")].push_back({e.value("path", ""), e.value("loudness", -200.0)});
    for (const auto& [kind, clips] : byKind) {
        std::vector<double> values;
        for (const auto& c : clips) values.push_back(c.second);
        std::sort(values.begin(), values.end());
        // With an even count this takes the upper of the two middle values: -20, -18, -15, -14
        // gives index 2, so -15. The clip at -20 is then 5 away and fails, while the one at -18
        // passes. A kind with a single clip is compared with itself and passes.
        const double median = values[values.size() / 2];
        for (const auto& [path, loudness] : clips) EXPECT_NEAR(loudness, median, 4.0) << path << " (" << kind << ")";
    }
}

// The seam check must tell a click from a clean wrap, or every loop test above could pass blindly.
TEST(ContentCheckSeam, TellsAClickFromACleanWrap) {
    // Makes a mono sine at half amplitude whose gain moves in a straight line from 1 towards
    // gainEnd. The cycle count decides whether the wave meets its own start, and the gain whether
    // the level does, so each fault can be produced alone.
    auto sine = [](double cycles, std::size_t frames, float gainEnd) {
        ContentCheck::Clip c;
        c.channels = 1;
        c.sampleRate = 44100;
        for (std::size_t i = 0; i < frames; ++i) {
            // Dividing by frames, not frames - 1, puts t = 1 on the frame after the last one. With
            // whole cycles that frame would equal frame 0, so the wrap is an ordinary step of the
            // wave.
            const double t = static_cast<double>(i) / static_cast<double>(frames);
            const float g = 1.0f + (gainEnd - 1.0f) * static_cast<float>(t);
            c.samples.push_back(0.5f * g * static_cast<float>(std::sin(2 * std::numbers::pi * cycles * t)));
        }
        return c;
    };
    // Neighbouring samples differ by at most about 0.016 here, and the step across the seam is
    // about the same, well inside the limit of twice that plus 0.002.
    EXPECT_EQ(ContentCheck::CheckSeam(sine(220.0, 44100, 1.0f), "whole cycles"), "");
    // The wave ends a quarter cycle past a whole one, near its crest of 0.5, and then drops to 0.
    // That step is far above the limit of about 0.033.
    EXPECT_NE(ContentCheck::CheckSeam(sine(220.25, 44100, 1.0f), "quarter cycle short"), "");
    // Whole cycles keep the seam step small, so only the level test can catch this one. The
    // windows are 11025 frames: gain falls from 1 to about 0.76 in the first and from about 0.29
    // to 0.05 in the last, roughly 14 dB apart against the 9 allowed.
    EXPECT_NE(ContentCheck::CheckSeam(sine(220.0, 44100, 0.05f), "fades out"), "");
    // 100 frames give a window of 25, below the minimum of 64, so the clip is refused before any
    // samples are compared.
    EXPECT_NE(ContentCheck::CheckSeam(sine(220.0, 100, 1.0f), "too short"), "");
}

// One bad path for each kind of check, then an unknown prefix. Only the presence of a message is
// tested, not its wording.
TEST(ContentCheckReference, NamesWhatIsWrong) {
    EXPECT_NE(CheckReference("art/nowhere/nothing"), "");
    EXPECT_NE(CheckReference("sound/nowhere/nothing"), "");
    EXPECT_NE(CheckReference("fonts/Nothing"), "");
    EXPECT_NE(CheckReference("sprites/kelo/idle_0"), ""); // not one of our roots
    // In a mixed list the good sprite must not be mentioned, so that the result names only what
    // needs attention.
    EXPECT_EQ(
        ContentCheck::CheckReferences({"art/misc/white", "art/nowhere/a", "sound/nowhere/b"}).find("art/misc/white"),
        std::string::npos);
}

// Content is part of the build: the same recipe must give the same bytes on every run and machine.
TEST(ContentTools, SynthesizerIsDeterministic) {
    // The synthesizer is expected beside the generated assets folder, one level up.
    const std::string tool = ContentCheck::GeneratedDir() + "/../kelo_synth";
    ASSERT_TRUE(fs::exists(tool));
    const std::string recipe = std::string(KELO_SOURCE_ASSETS_DIR) + "/sound/leaves/leaf_burn_a.synth";
    // The process id in the folder name keeps test processes that run at the same time from
    // overwriting each other's output.
    const fs::path tmp = fs::temp_directory_path() / ("kelo_synth_test_" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    // Two separate runs of the program, written to different files, so nothing kept in memory can
    // make the results agree.
    for (const char* n : {"a", "b"}) {
        const std::string cmd =
            tool + " render " + recipe + " " + (tmp / n).string() + ".wav " + (tmp / n).string() + ".json";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const std::string a = ReadBytes((tmp / "a.wav").string());
    // ReadBytes gives an empty string for a missing file, and two empty strings would compare
    // equal. The size check rules out such a hollow match.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, ReadBytes((tmp / "b.wav").string()));
    // Also ties the build's own output to the current recipe and tool: a generated clip made from
    // a different recipe would differ here even though the two fresh renders agree.
    EXPECT_EQ(a, ReadBytes(ContentCheck::GeneratedDir() + "/sound/leaves/leaf_burn_a.wav"));
    // The comparisons above use EXPECT, which does not leave the test, so the folder is removed
    // even when the bytes differ.
    fs::remove_all(tmp);
}
