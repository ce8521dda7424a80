/*
 * Synthesises mono float samples from sine tones and filtered noise and packs them into 16-bit WAV
 * bytes. Effects are lambdas in a name-keyed table that call addTone and addNoise. Each of these
 * grows the buffer to fit its span and adds onto what is already there, so overlapping calls mix.
 * synthesiseEffect runs one effect into an empty buffer and normalises its peak to 0.8.
 * synthesiseMelody parses tempo and track lines, turns note names into frequencies with
 * noteFrequency, plays them through playNote and normalises the result to 0.7.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Deterministic noise, the same on every run.
class Noise {
public:
    float next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        // Bits 8 to 23 of the state, 0 to 65535, map to values from -1 up to just under 1.
        return static_cast<float>((state_ >> 8) & 0xffff) / 32768.0f - 1.0f;
    }

private:
    uint32_t state_ = 12345;
};

// Truncates toward zero: 0.5 s gives 22050 samples.
size_t samplesFor(double seconds) { return static_cast<size_t>(seconds * kSampleRate); }

// A tone whose frequency glides from f0 to f1, with an attack and an exponential decay.
void addTone(Samples& s, double start, double length, double f0, double f1, double gain, double decay,
             double harmonics = 0.0)
{
    size_t begin = samplesFor(start), n = samplesFor(length);
    // Grows the buffer with silence when the tone runs past its end; existing samples are added
    // to, not replaced.
    if (s.size() < begin + n) s.resize(begin + n, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate, u = double(i) / n;
        // The glide is linear in frequency across the tone, and the phase accumulates so the pitch
        // changes without jumps.
        double f = f0 + (f1 - f0) * u;
        phase += 2 * kPi * f / kSampleRate;
        // Three factors: a 4 ms linear attack, the exponential decay, and a 10 ms linear fade at
        // the end so the tone stops at zero. With decay 80, the click is down to exp(-4), about
        // 0.018, by 0.05 s.
        double env = std::min(1.0, t / 0.004) * std::exp(-decay * t) * std::min(1.0, (n - i) / (0.01 * kSampleRate));
        // harmonics weights the second and third partials at a half and a quarter of its value.
        double v = std::sin(phase) + harmonics * std::sin(2 * phase) * 0.5 + harmonics * std::sin(3 * phase) * 0.25;
        s[begin + i] += static_cast<float>(gain * env * v);
    }
}

// Filtered noise with an envelope: swishes, rattles and whooshes.
void addNoise(Samples& s, double start, double length, double gain, double smoothFrom, double smoothTo,
              const std::function<double(double)>& envelope)
{
    // Each call makes a fresh generator, so every burst uses the same noise sequence.
    Noise noise;
    size_t begin = samplesFor(start), n = samplesFor(length);
    if (s.size() < begin + n) s.resize(begin + n, 0.0f);
    double low = 0, band = 0;
    for (size_t i = 0; i < n; ++i) {
        double u = double(i) / n;
        double k = smoothFrom + (smoothTo - smoothFrom) * u;
        // Two one-pole smoothers run in series, and low minus band keeps the part between them. A
        // k near 1 follows the noise closely, while a k near 0 keeps only slow changes. k glides
        // from smoothFrom to smoothTo over the burst, and the output is scaled by 4.
        low += k * (noise.next() - low);
        band += k * (low - band);
        s[begin + i] += static_cast<float>(gain * envelope(u) * (low - band) * 4.0);
    }
}

double noteFrequency(const std::string& note, bool& ok)
{
    // Semitones from A in the same octave.
    static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
    ok = false;
    // The note needs at least a letter and an octave digit; ok stays false on every early return.
    if (note.size() < 2 || !steps.count(note[0])) return 0;
    int semis = steps.at(note[0]);
    size_t i = 1;
    if (note[i] == '#')
        semis++, i++;
    else if (note[i] == 'b')
        semis--, i++;
    // Exactly one octave digit, 0 to 9, must come last, otherwise ok is false.
    if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0;
    int octave = note[i] - '0';
    ok = i + 1 == note.size();
    // Semitones are counted from A4 at 440 Hz. C5 is -9 + 12 = 3, giving 440 * 2^(3/12), about
    // 523.25; F#4 is -3, about 369.99.
    return 440.0 * std::pow(2.0, (semis + 12 * (octave - 4)) / 12.0);
}

void playNote(Samples& s, const std::string& instrument, double start, double length, double f, double gain)
{
    // bell rings 0.6 s past the note and pluck stops after at most 0.5 s. bass and any other name
    // are cut to 95% and 92% of the note, so repeated notes separate.
    if (instrument == "bell")
        addTone(s, start, length + 0.6, f, f, gain, 3.0, 0.6);
    else if (instrument == "bass")
        addTone(s, start, length * 0.95, f, f, gain, 1.5, 0.3);
    else if (instrument == "pluck")
        addTone(s, start, std::min(length, 0.5), f, f, gain, 7.0, 0.8);
    else
        addTone(s, start, length * 0.92, f, f, gain, 0.8, 0.35);
}

void normalise(Samples& s, float peak)
{
    float maxAbs = 0;
    for (float v : s) maxAbs = std::max(maxAbs, std::abs(v));
    // A silent or empty buffer is left as is, avoiding a division by zero.
    if (maxAbs <= 0) return;
    // Scales every sample so the loudest reaches peak: a maximum of 2.0 with peak 0.8 multiplies
    // everything by 0.4.
    for (float& v : s) v *= peak / maxAbs;
}

// A bang that fades into crackles; `smooth` darkens the bang, `crackle` sets how long it sparkles.
void firework(Samples& s, double smooth, double crackle)
{
    // The bang is 0.6 s of noise whose smoothing glides from smooth to 0.6 while it fades by
    // exp(-6u).
    addNoise(s, 0, 0.6, 1.0, smooth, 0.6, [](double u) { return std::exp(-6 * u); });
    // Six 40 ms crackles start at 0.2 s, spaced crackle/6 apart: crackle 0.6 puts them at 0.2, 0.3
    // and on up to 0.7 s.
    for (int i = 0; i < 6; ++i)
        addNoise(s, 0.2 + crackle * i / 6.0, 0.04, 0.4, 0.02, 0.02, [](double u) { return 1 - u; });
}

using EffectMaker = std::function<void(Samples&)>;

const std::map<std::string, EffectMaker>& effects()
{
    // Built once on first use; std::map keeps the names sorted, which is the order effectNames
    // returns.
    static const std::map<std::string, EffectMaker> table{
        {"click", [](Samples& s) { addTone(s, 0, 0.05, 1800, 1200, 0.8, 80, 0.5); }},
        {"brush",
         [](Samples& s) { addNoise(s, 0, 0.35, 1.0, 0.35, 0.15, [](double u) { return std::sin(kPi * u); }); }},
        {"show-char",
         [](Samples& s) {
             const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
             // Four notes 80 ms apart, each ringing 0.45 s, so they overlap.
             for (int i = 0; i < 4; ++i) addTone(s, 0.08 * i, 0.45, notes[i], notes[i], 0.5, 6, 0.4);
         }},
        {"game-right",
         [](Samples& s) {
             const double chord[] = {523.25, 659.25, 783.99};
             for (int i = 0; i < 3; ++i) addTone(s, 0.06 * i, 0.5, chord[i], chord[i], 0.4, 4, 0.3);
             addTone(s, 0.25, 0.7, 1046.5, 1046.5, 0.5, 3, 0.4);
         }},
        {"puzzles-shake1",
         [](Samples& s) { addNoise(s, 0, 0.12, 0.9, 0.5, 0.3, [](double u) { return std::exp(-5 * u); }); }},
        {"puzzles-shake2",
         [](Samples& s) { addNoise(s, 0, 0.12, 0.9, 0.25, 0.15, [](double u) { return std::exp(-5 * u); }); }},
        {"puzzles-shuffle",
         [](Samples& s) { addNoise(s, 0, 0.5, 1.0, 0.05, 0.5, [](double u) { return std::sin(kPi * u); }); }},
        {"brush-correct", [](Samples& s) { addTone(s, 0, 0.12, 600, 1300, 0.7, 20, 0.2); }},
        {"puzzles-get", [](Samples& s) { addTone(s, 0, 0.09, 420, 840, 0.7, 25, 0.2); }},
        {"puzzles-correct",
         [](Samples& s) {
             addTone(s, 0, 0.04, 1500, 900, 0.6, 90, 0.4);
             addTone(s, 0.03, 0.4, 1318.5, 1318.5, 0.5, 7, 0.5);
             addTone(s, 0.1, 0.4, 1975.5, 1975.5, 0.35, 7, 0.5);
         }},
        {"puzzles-put", [](Samples& s) { addTone(s, 0, 0.15, 160, 90, 0.9, 30, 0.6); }},
        {"puzzles-end", [](Samples& s) { addTone(s, 0, 0.12, 900, 300, 0.7, 20, 0.3); }},
        {"gallery-scroll-short",
         [](Samples& s) { addNoise(s, 0, 0.25, 0.8, 0.08, 0.4, [](double u) { return std::sin(kPi * u); }); }},
        {"gallery-scroll",
         [](Samples& s) {
             addNoise(s, 0, 0.5, 0.9, 0.05, 0.45, [](double u) { return std::sin(kPi * u) * (1 - 0.5 * u); });
             addTone(s, 0.05, 0.3, 500, 900, 0.25, 8, 0.2);
         }},
        {"menu-to-gallery",
         [](Samples& s) {
             addNoise(s, 0, 0.7, 0.7, 0.04, 0.5, [](double u) { return std::sin(kPi * u); });
             const double rise[] = {523.25, 659.25, 783.99, 1046.5};
             for (int i = 0; i < 4; ++i) addTone(s, 0.6 + 0.07 * i, 0.35, rise[i], rise[i], 0.35, 7, 0.4);
         }},
        {"menu-to-menu",
         [](Samples& s) {
             // The mirror of menu-to-gallery: the smoothing falls instead of rising, and the notes
             // descend.
             addNoise(s, 0, 0.6, 0.7, 0.5, 0.04, [](double u) { return std::sin(kPi * u); });
             const double fall[] = {1046.5, 783.99, 659.25, 523.25};
             for (int i = 0; i < 4; ++i) addTone(s, 0.5 + 0.07 * i, 0.35, fall[i], fall[i], 0.35, 7, 0.4);
         }},
        {"parental-right",
         [](Samples& s) {
             const double chord[] = {659.25, 783.99, 1046.5};
             for (int i = 0; i < 3; ++i) addTone(s, 0.09 * i, 0.5, chord[i], chord[i], 0.45, 5, 0.3);
         }},
        {"game-object-appear", [](Samples& s) { addTone(s, 0, 0.18, 400, 900, 0.7, 15, 0.3); }},
        {"menu-scroll",
         [](Samples& s) { addNoise(s, 0, 0.3, 0.8, 0.1, 0.3, [](double u) { return std::sin(kPi * u); }); }},
        {"popup-koru-up", [](Samples& s) { addTone(s, 0, 0.3, 300, 700, 0.6, 8, 0.4); }},
        {"popup-koru-down", [](Samples& s) { addTone(s, 0, 0.3, 700, 300, 0.6, 8, 0.4); }},
        {"popup-koru-smeh",
         [](Samples& s) {
             // Five 70 ms chirps 90 ms apart, starting alternately at 900 and 960 Hz and gliding
             // down to 780.
             for (int i = 0; i < 5; ++i) addTone(s, 0.09 * i, 0.07, 900 + 60 * (i % 2), 780, 0.5, 30, 0.3);
         }},
        {"popup-yeahhh",
         [](Samples& s) {
             addNoise(s, 0, 0.8, 0.5, 0.3, 0.1, [](double u) { return std::sin(kPi * u); });
             const double chord[] = {523.25, 659.25, 783.99, 1046.5};
             // Each note glides 2% sharp over its length.
             for (int i = 0; i < 4; ++i) addTone(s, 0.05 * i, 0.7, chord[i], chord[i] * 1.02, 0.35, 3, 0.3);
         }},
        {"firework1", [](Samples& s) { firework(s, 0.05, 0.6); }},
        {"firework2", [](Samples& s) { firework(s, 0.15, 0.45); }},
        {"firework3", [](Samples& s) { firework(s, 0.3, 0.3); }},
        {"parental-wrong",
         [](Samples& s) {
             addTone(s, 0, 0.2, 330, 300, 0.6, 6, 0.6);
             addTone(s, 0.22, 0.35, 262, 220, 0.6, 5, 0.6);
         }},
    };
    return table;
}

}  // namespace

std::string encodeWav(const Samples& samples)
{
    // Little-endian byte writers, as the RIFF header requires.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    // A 44-byte header whose RIFF size counts the 36 header bytes after it plus the data. It
    // declares PCM format 1, one channel, a byte rate of rate*2 and a block align of 2 for 16-bit
    // mono. One second of samples gives 88200 data bytes and a RIFF size of 88236.
    std::string out = "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(kSampleRate) +
                      u32(kSampleRate * 2) + u16(2) + u16(16) + "data" + u32(dataBytes);
    for (float v : samples) {
        // Clamping before scaling makes out-of-range samples saturate; -1 maps to -32767.
        auto q = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        out += u16(static_cast<uint16_t>(q));
    }
    return out;
}

const std::vector<std::string>& effectNames()
{
    // Filled once from effects(), so the names come out sorted.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& e : effects()) n.push_back(e.first);
        return n;
    }();
    return names;
}

Samples synthesiseEffect(const std::string& name)
{
    auto it = effects().find(name);
    // An unknown name gives an empty buffer rather than an error.
    if (it == effects().end()) return {};
    Samples s;
    it->second(s);
    normalise(s, 0.8f);
    return s;
}

bool synthesiseMelody(const std::string& text, Samples& out, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    // Until a tempo line appears, a beat lasts 0.5 s; a tempo line affects only the tracks after
    // it.
    double beat = 0.5;
    out.clear();
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        std::istringstream words(line);
        std::string first;
        // Blank lines and lines starting with # are skipped.
        if (!(words >> first) || first[0] == '#') continue;
        if (first == "tempo") {
            double bpm = 0;
            if (!(words >> bpm) || bpm <= 0)
                return error = "melody line " + std::to_string(lineNo) + ": bad tempo", false;
            beat = 60.0 / bpm;
            continue;
        }
        std::string instrument, colon;
        double gain = 0;
        if (first != "track" || !(words >> instrument >> gain >> colon) || colon != ":")
            return error = "melody line " + std::to_string(lineNo) + ": expected 'track <instrument> <gain> :'", false;
        // Each track starts at time 0, so tracks play together and mix in out.
        double time = 0;
        for (std::string token; words >> token;) {
            size_t sep = token.find(':');
            // A token without a colon lasts one beat; an unreadable count parses as 0 and is
            // rejected below.
            double beats = sep == std::string::npos ? 1.0 : std::atof(token.c_str() + sep + 1);
            std::string note = token.substr(0, sep);
            // R is a rest: it passes with f 0 and advances time without playing.
            bool ok = note == "R";
            double f = ok ? 0 : noteFrequency(note, ok);
            if (!ok || beats <= 0)
                return error = "melody line " + std::to_string(lineNo) + ": bad note " + token, false;
            if (f > 0) playNote(out, instrument, time, beats * beat, f, gain);
            time += beats * beat;
        }
        // Pads with silence so that trailing rests still lengthen the melody.
        if (out.size() < samplesFor(time)) out.resize(samplesFor(time), 0.0f);
    }
    // Text with no tracks, or only tracks of zero length, leaves out empty and fails.
    if (out.empty()) return error = "melody has no notes", false;
    normalise(out, 0.7f);
    return true;
}

}  // namespace assetgen
