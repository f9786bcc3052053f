/*
 * Turns the text of a score into settings, instruments, notes and program changes, all timed in
 * quarter-note beats. parseScore goes line by line: setting lines fill the Score directly, while a
 * channel line has its macros expanded and is then read by a SequenceReader, which appends to the
 * Score. Each channel's Cursor outlives those readers, so octave, length and position carry on
 * from one line to the next. An inst line has to come before its channel's first sequence, and a
 * macro before the line that uses it.
 */
#include "Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace KeloMusic {
namespace {

[[noreturn]] void fail(int line, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// Consumes the rest of the line. Each word splits at its first '=', so a value may hold another
// '=' or be empty; a repeated key keeps its last value.
std::map<std::string, std::string> keyValues(std::istringstream& words, int line) {
    std::map<std::string, std::string> out;
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) fail(line, "expected key=value, got '" + word + "'");
        out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

double num(const std::map<std::string, std::string>& kv, const std::string& key, double fallback, int line) {
    const auto it = kv.find(key);
    if (it == kv.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (...) {
        fail(line, "'" + key + "' needs a number");
    }
}

// State of one channel's note stream while reading its sequence text (a small MML dialect).
struct Cursor {
    int channel = 0;
    double beat = 0;
    int octave = 4;
    double defaultLength = 1; // beats
    int velocity = 96;
    // Share of a written length that sounds; the rest is a gap before the next note.
    double gate = 0.92;
    int transpose = 0;
};

// Reads one piece of sequence text. The score and cursor are held by reference, so they must
// outlive the reader, and its changes to them remain when it is gone.
class SequenceReader {
public:
    SequenceReader(Score& score, Cursor& cursor, int line) : score_(score), c_(cursor), line_(line) {}

    void read(const std::string& text) {
        text_ = text;
        pos_ = 0;
        readUntil('\0');
    }

private:
    Score& score_;
    Cursor& c_;
    int line_;
    std::string text_;
    std::size_t pos_ = 0;
    // Indices into score_.notes of the last note or chord, for '&' to lengthen. Indices survive a
    // reallocation of the vector, which pointers would not. Empty means there is nothing to tie
    // to.
    std::vector<std::size_t> lastChord_;

    bool more() const { return pos_ < text_.size(); }
    char peek() const { return more() ? text_[pos_] : '\0'; }

    // Fails if no digit is found, a lone sign included. Spaces aren't skipped, so a number must
    // follow its command directly: 'o5', not 'o 5'.
    int readInt(bool allowSign = false) {
        std::size_t start = pos_;
        if (allowSign && (peek() == '-' || peek() == '+')) ++pos_;
        while (more() && std::isdigit(static_cast<unsigned char>(peek()))) ++pos_;
        if (start == pos_ ||
            (allowSign && pos_ == start + 1 && !std::isdigit(static_cast<unsigned char>(text_[start]))))
            fail(line_, "number expected at '" + text_.substr(start, 12) + "'");
        return std::stoi(text_.substr(start, pos_ - start));
    }

    // Optional note length ("4", "8.", "16") in beats; the default length otherwise.
    double readLength() {
        double beats = c_.defaultLength;
        if (std::isdigit(static_cast<unsigned char>(peek()))) {
            const int n = readInt();
            if (n <= 0) fail(line_, "bad note length");
            beats = 4.0 / n;
        }
        // Each dot adds half of what the one before it added: '4..' is 1 + 0.5 + 0.25 = 1.75
        // beats. With no number, dots extend the default length.
        double add = beats / 2;
        while (peek() == '.') {
            ++pos_;
            beats += add;
            add /= 2;
        }
        return beats;
    }

    // Octaves start at c, so a and b lie above the c of the same number. Octave 4 gives c = 12 * 5
    // + 0 = 60; 'c+' is 61, and a transpose of -2 makes that 59. letter must be lower-case 'a' to
    // 'g', as it indexes the table.
    int readPitch(char letter, int octave) {
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7};
        int key = 12 * (octave + 1) + semis[letter - 'a'];
        while (peek() == '+' || peek() == '#' || peek() == '-') {
            key += peek() == '-' ? -1 : 1;
            ++pos_;
        }
        return key + c_.transpose;
    }

    void addNote(int key, double length, double start) {
        NoteEvent e;
        e.channel = c_.channel;
        e.beat = start;
        // Only the sounding length is gated; callers move the cursor by the full length, so the
        // gate never shifts later notes.
        e.length = length * c_.gate;
        // Clamped once octave, accidentals and transpose are all in, so a pitch out of range lands
        // on the nearest MIDI key.
        e.key = std::clamp(key, 0, 127);
        e.velocity = c_.velocity;
        score_.notes.push_back(e);
    }

    void readUntil(char closer) {
        while (more()) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_])));
            if (ch == closer) {
                ++pos_;
                return;
            }
            // Step past the command first, so that each branch below starts at its argument.
            ++pos_;
            if (std::isspace(static_cast<unsigned char>(ch)) || ch == '|') continue;
            if (ch >= 'a' && ch <= 'g') {
                const int key = readPitch(ch, c_.octave);
                const double len = readLength();
                lastChord_.clear();
                addNote(key, len, c_.beat);
                lastChord_.push_back(score_.notes.size() - 1);
                c_.beat += len;
            } else if (ch == 'n') {
                const int key = readInt() + c_.transpose;
                double len = c_.defaultLength;
                // The ':' keeps the digits of key and length apart: 'n60:8' is key 60 for half a
                // beat.
                if (peek() == ':') {
                    ++pos_;
                    len = readLength();
                }
                lastChord_.clear();
                addNote(key, len, c_.beat);
                lastChord_.push_back(score_.notes.size() - 1);
                c_.beat += len;
            } else if (ch == 'r') {
                c_.beat += readLength();
                lastChord_.clear();
            } else if (ch == '&') {
                // Tie: the previous note (or chord) sounds on through the next length.
                if (lastChord_.empty()) fail(line_, "'&' without a note before it");
                // The pitch after '&' is skipped without being compared, so '&c4' and '&4' do the
                // same.
                while (more() && std::isalpha(static_cast<unsigned char>(peek())) && std::tolower(peek()) != 'r' &&
                       std::tolower(peek()) != 'n')
                    ++pos_;
                while (peek() == '+' || peek() == '#' || peek() == '-') ++pos_;
                const double len = readLength();
                // The added length isn't gated, so the gap stays that of the first note: 'c4&c8'
                // at gate 0.92 sounds for 0.92 + 0.5 = 1.42 of its 1.5 beats. lastChord_ is kept,
                // so ties can be chained.
                for (std::size_t idx : lastChord_) score_.notes[idx].length += len;
                c_.beat += len;
            } else if (ch == '[') {
                std::vector<int> keys;
                // A copy, so '<' and '>' inside the chord have no effect after it.
                int octave = c_.octave;
                while (more() && peek() != ']') {
                    const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
                    if (k == '>')
                        ++octave;
                    else if (k == '<')
                        --octave;
                    else if (k >= 'a' && k <= 'g')
                        keys.push_back(readPitch(k, octave));
                    else if (!std::isspace(static_cast<unsigned char>(k)))
                        fail(line_, std::string("unexpected '") + k + "' in a chord");
                }
                if (!more()) fail(line_, "unclosed chord");
                ++pos_;
                const double len = readLength();
                lastChord_.clear();
                // All the notes share one start, so the cursor moves only after the loop. An empty
                // chord takes up its length like a rest.
                for (int key : keys) {
                    addNote(key, len, c_.beat);
                    lastChord_.push_back(score_.notes.size() - 1);
                }
                c_.beat += len;
            } else if (ch == '(') {
                const std::size_t bodyStart = pos_;
                int depth = 1;
                while (more() && depth > 0) {
                    if (text_[pos_] == '(')
                        ++depth;
                    else if (text_[pos_] == ')')
                        --depth;
                    ++pos_;
                }
                if (depth != 0) fail(line_, "unclosed '('");
                const std::string body = text_.substr(bodyStart, pos_ - bodyStart - 1);
                const int times = std::isdigit(static_cast<unsigned char>(peek())) ? readInt() : 2;
                for (int i = 0; i < times; ++i) {
                    // Every pass shares the cursor, so changes in the body carry over: '(c>)3'
                    // plays c an octave higher each time and leaves the octave three up. Nested
                    // repeats are still in body and are handled by inner.
                    SequenceReader inner(score_, c_, line_);
                    inner.read(body);
                }
                // Otherwise a following '&' would lengthen the note from before the repeat.
                lastChord_.clear();
            } else if (ch == 'o') {
                c_.octave = readInt();
            } else if (ch == '>') {
                ++c_.octave;
            } else if (ch == '<') {
                --c_.octave;
            } else if (ch == 'l') {
                const int n = readInt();
                c_.defaultLength = 4.0 / std::max(1, n);
                double add = c_.defaultLength / 2;
                while (peek() == '.') {
                    ++pos_;
                    c_.defaultLength += add;
                    add /= 2;
                }
            } else if (ch == 'v') {
                c_.velocity = std::clamp(readInt(), 1, 127);
            } else if (ch == 'q') {
                c_.gate = std::clamp(readInt(), 5, 100) / 100.0;
            } else if (ch == 'k') {
                // Replaces the transpose rather than adding to it, so 'k0' returns to the written
                // pitch.
                c_.transpose = readInt(true);
            } else if (ch == '@') {
                score_.programs.push_back({c_.channel, c_.beat, std::clamp(readInt(), 0, 127)});
            } else {
                fail(line_, std::string("unexpected '") + ch + "'");
            }
        }
        if (closer != '\0') fail(line_, "missing closing bracket");
    }
};

} // namespace

Score parseScore(const std::string& text) {
    Score score;
    std::map<std::string, std::string> macros;
    std::map<int, Cursor> cursors;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const auto hash = raw.find('#');
        std::string line = hash == std::string::npos ? raw : raw.substr(0, hash);
        std::istringstream words(line);
        std::string head;
        if (!(words >> head)) continue;
        if (head == "tempo") {
            words >> score.tempo;
        } else if (head == "meter") {
            words >> score.beatsPerBar;
        } else if (head == "bars") {
            words >> score.bars;
        } else if (head == "loop") {
            std::string v;
            words >> v;
            // Any word but 'yes' turns looping off; with no loop line it stays on.
            score.loop = v == "yes";
        } else if (head == "tail") {
            words >> score.tail;
        } else if (head == "loudness") {
            words >> score.loudness;
        } else if (head == "humanize") {
            words >> score.humanize;
        } else if (head == "seed") {
            words >> score.seed;
        } else if (head == "gain") {
            words >> score.gain;
        } else if (head == "reverb") {
            const auto kv = keyValues(words, lineNo);
            score.reverbRoom = num(kv, "room", score.reverbRoom, lineNo);
            score.reverbDamp = num(kv, "damp", score.reverbDamp, lineNo);
            score.reverbWidth = num(kv, "width", score.reverbWidth, lineNo);
            score.reverbLevel = num(kv, "level", score.reverbLevel, lineNo);
        } else if (head == "inst") {
            int channel = -1;
            words >> channel;
            if (channel < 0 || channel > 15) fail(lineNo, "channel 0..15 expected");
            const auto kv = keyValues(words, lineNo);
            // Starting afresh means a second inst line for a channel replaces the first in full.
            Instrument inst;
            inst.channel = channel;
            inst.program = static_cast<int>(num(kv, "program", 0, lineNo));
            // Channel 9, counted from 0, is the General MIDI percussion channel, hence its own
            // default bank.
            inst.bank = static_cast<int>(num(kv, "bank", channel == 9 ? 128 : 0, lineNo));
            inst.volume = static_cast<int>(num(kv, "volume", 100, lineNo));
            inst.pan = static_cast<int>(num(kv, "pan", 64, lineNo));
            inst.reverb = static_cast<int>(num(kv, "reverb", 40, lineNo));
            inst.chorus = static_cast<int>(num(kv, "chorus", 0, lineNo));
            score.instruments[channel] = inst;
        } else if (head == "define") {
            std::string name, eq;
            words >> name >> eq;
            if (eq != "=") fail(lineNo, "define NAME = sequence");
            std::string rest;
            std::getline(words, rest);
            // Stored unexpanded: a $NAME inside is looked up when a channel line uses this macro,
            // so it may be defined later than this one.
            macros[name] = rest;
        } else if (std::isdigit(static_cast<unsigned char>(head[0]))) {
            // "<channel>:" followed by sequence text.
            const auto colon = line.find(':');
            if (colon == std::string::npos) fail(lineNo, "expected '<channel>: sequence'");
            const int channel = std::stoi(line.substr(0, colon));
            if (!score.instruments.count(channel))
                fail(lineNo, "channel " + std::to_string(channel) + " has no 'inst' line");
            std::string seq = line.substr(colon + 1);
            // Expand $NAME macros (nested up to a few levels).
            for (int depth = 0; depth < 8 && seq.find('$') != std::string::npos; ++depth) {
                // Each pass expands one level. The limit stops a macro that names itself; a '$'
                // left after 8 passes is rejected by the reader.
                std::string out;
                for (std::size_t i = 0; i < seq.size(); ++i) {
                    if (seq[i] != '$') {
                        out += seq[i];
                        continue;
                    }
                    std::size_t j = i + 1;
                    while (j < seq.size() && (std::isalnum(static_cast<unsigned char>(seq[j])) || seq[j] == '_')) ++j;
                    const std::string name = seq.substr(i + 1, j - i - 1);
                    if (!macros.count(name)) fail(lineNo, "unknown macro $" + name);
                    // The spaces separate the macro from its neighbours, so it can't supply a
                    // length to the note before it: if X is 4, 'c$X' fails at the 4.
                    out += " " + macros[name] + " ";
                    i = j - 1;
                }
                seq = out;
            }
            Cursor& cursor = cursors[channel];
            cursor.channel = channel;
            // A new reader for each line means that a tie, chord or repeat can't span two lines.
            SequenceReader reader(score, cursor, lineNo);
            reader.read(seq);
        } else {
            fail(lineNo, "unknown line '" + head + "'");
        }
    }
    if (score.loop) {
        // Checked after the last line, so 'bars' and 'meter' may appear anywhere in the text.
        if (score.bars <= 0) throw std::runtime_error("a looping score needs 'bars N'");
        // Only channels with sequence text have a cursor, so a silent instrument isn't checked.
        // With 8 bars of 4 beats, each cursor must end at 32; the tolerance absorbs rounding from
        // lengths such as 'l12', a third of a beat.
        for (const auto& [channel, cursor] : cursors)
            if (std::fabs(cursor.beat - score.loopBeats()) > 1e-6)
                throw std::runtime_error("channel " + std::to_string(channel) + " lasts " +
                                         std::to_string(cursor.beat) + " beats, the loop is " +
                                         std::to_string(score.loopBeats()));
    }
    return score;
}

} // namespace KeloMusic
