/*
 * Turns sound files, or samples made in code, into 16-bit interleaved clips and registers the file
 * route with the asset database. A load by path goes through the registered lambda, which picks
 * the file, to LoadFile, which decodes it all into memory at once. Both factories keep
 * data_.size() equal to frames_ times channels_. Destruction goes back through the audio engine,
 * so that sources drop the clip while its samples still exist.
 */
#include "Engine/Audio/AudioClip.h"
#include "Engine/Assets/AssetDatabase.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Reflection/TypeRegistry.h"
#include <filesystem>
#include <sndfile.h>

namespace Engine {

KELO_REGISTER_TYPE(AudioClip);

namespace {
// Clips are media: the asset database asks us for them by path without extension.
const bool g_loaderRegistered = [] {
    // Runs during static initialisation, because this lambda's result initialises a
    // namespace-scope constant, so no explicit setup call is needed.
    AssetDatabase::Get().RegisterLoader(typeid(AudioClip),
                                        [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
                                            auto& db = AssetDatabase::Get();
                                            std::string file;
                                            // The .wav file wins when both exist. The empty suffix
                                            // comes last, so a path that already has its extension
                                            // is found too.
                                            for (const char* ext : {".wav", ".ogg", ""}) {
                                                file = db.FindFile(path + ext);
                                                if (!file.empty()) break;
                                            }
                                            if (file.empty()) {
                                                error = "no sound file for '" + path + "' (.wav or .ogg)";
                                                return nullptr;
                                            }
                                            auto clip = AudioClip::LoadFile(file, error);
                                            if (!clip) return nullptr;
                                            return clip;
                                        });
    return true;
}();
} // namespace

AudioClip::~AudioClip() {
    // Voices playing this clip must stop before its samples go.
    if (AudioEngine* e = AudioEngine::Instance()) e->OnClipDestroyed(*this);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        // A failed open leaves no handle, so libsndfile is asked for its error text with null.
        error = file + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(f);
        error = file + ": only mono and stereo sounds are supported";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->channels_ = info.channels;
    clip->frequency_ = info.samplerate;
    std::vector<int16_t> data(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t got = sf_readf_short(f, data.data(), info.frames);
    sf_close(f);
    // Decoding may yield fewer frames than the header announced, so the size and frame count
    // follow what was read; a negative count becomes an empty clip.
    if (got < 0) got = 0;
    data.resize(static_cast<size_t>(got) * info.channels);
    clip->data_ = std::move(data);
    clip->frames_ = got;
    clip->SetName(std::filesystem::path(file).stem().string());
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels, int frequency,
                                                  std::string name) {
    auto clip = std::make_unique<AudioClip>();
    clip->channels_ = channels < 1 ? 1 : channels;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->frames_ = static_cast<int64_t>(samples.size()) / clip->channels_;
    // Drops a trailing partial frame: 5 stereo samples give 2 frames, and the vector shrinks to 4.
    samples.resize(static_cast<size_t>(clip->frames_) * clip->channels_);
    clip->data_ = std::move(samples);
    clip->SetName(std::move(name));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Silence(float seconds, int frequency, std::string name) {
    // Adding a half rounds to the nearest frame: 0.75 s at 11025 Hz is 8268.75 frames and becomes
    // 8269.
    size_t frames = static_cast<size_t>(seconds * frequency + 0.5f);
    return FromSamples(std::vector<int16_t>(frames, 0), 1, frequency, std::move(name));
}

} // namespace Engine
