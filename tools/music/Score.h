#pragma once

#include <map>
#include <string>
#include <vector>

namespace KeloMusic {

struct NoteEvent {
    int channel = 0;
    double beat = 0;   // start, in quarter-note beats
    double length = 1; // sounding length in beats
    int key = 60;      // MIDI note
    int velocity = 96;
};

struct ProgramChange {
    int channel = 0;
    double beat = 0;
    int program = 0;
};

struct Instrument {
    int channel = 0;
    int program = 0;
    int bank = 0;
    int volume = 100; // CC7
    int pan = 64;     // CC10
    int reverb = 40;  // CC91
    int chorus = 0;   // CC93
};

struct Score {
    double tempo = 100; // quarter notes per minute
    int beatsPerBar = 4;
    int bars = 0; // loop length in bars (0: not set)
    bool loop = true;
    double tail = 3.0; // seconds rendered past the end (reverb, releases)
    double loudness = -18.0;
    double humanize = 0.0; // 0..1: small deterministic velocity/timing variation
    int seed = 1;
    double reverbRoom = 0.5, reverbDamp = 0.3, reverbWidth = 0.8, reverbLevel = 0.6;
    double gain = 0.4;
    std::map<int, Instrument> instruments;
    std::vector<NoteEvent> notes;
    std::vector<ProgramChange> programs;

    double loopBeats() const { return static_cast<double>(bars * beatsPerBar); }
    double secondsPerBeat() const { return 60.0 / tempo; }
};

// Parses the score text; throws std::runtime_error with a line number on errors. A channel whose
// music runs past the loop length is an error, and so is one that stops short of it (rests fill it).
Score parseScore(const std::string& text);

} // namespace KeloMusic
