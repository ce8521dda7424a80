/*
 * Synthesises every sound effect of the intro from a short melody text and writes it under
 * "intro/", then renders the background music from a resource file. buildIntroSounds walks
 * kIntroSounds in table order and synthesises each tune into Samples. A name ending in ".mp3" is
 * first written as a scratch WAV in ".work/audio/" and then encoded to MP3; any other name is
 * written directly as a WAV with ".wav" appended. The job key covers the tool hash and the music
 * source file; the effect tunes get no hash of their own. The first failure stops the build and
 * leaves its message in error.
 */
#include "IntroSounds.h"

#include "AudioBuilder.h"
#include "Hashing.h"
#include "SoundSynth.h"

namespace assetgen {
namespace {

// One effect. With "intro/" in front, its name is both its output path and its format choice. A
// base name may appear twice, as "appear.mp3" and "appear", and these give two separate files:
// "intro/appear.mp3" and "intro/appear.wav".
struct IntroSound {
    const char* name;  // with ".mp3", or without extension for a WAV
    const char* tune;  // a melody in the music files' notation
};

// Short cheerful figures: rising for things that appear, falling for things that go, bouncing for
// jumps, bright bells for magic.
const IntroSound kIntroSounds[] = {
    {"appear.mp3", "tempo 480\ntrack bell 0.5 : C5:1 G5:1 C6:2"},
    {"koru_logo.mp3", "tempo 300\ntrack bell 0.45 : C5:1 E5:1 G5:1 C6:3\ntrack bass 0.35 : C3:6"},
    {"koruzud.mp3", "tempo 400\ntrack pluck 0.5 : G4:1 C5:1 E5:1 G5:1 E5:1 C6:1 G5:1 C6:3"},
    {"end.mp3", "tempo 240\ntrack bell 0.4 : G5:1 C6:3"},
    {"swoosh.mp3", "tempo 1200\ntrack pluck 0.35 : C7:1 A6:1 F6:1 D6:1 B5:1 G5:1 E5:1 C5:1"},
    {"confetti.mp3",
     "tempo 900\ntrack bell 0.3 : E6:1 C7:1 G6:1 E7:1 D6:1 B6:1 F6:1 C7:2\ntrack pluck 0.3 : C6:2 A6:2 G6:2 C7:3"},
    {"phone_left.mp3", "tempo 600\ntrack lead 0.35 : E5:1 C5:2"},
    {"phone_right.mp3", "tempo 600\ntrack lead 0.35 : C5:1 E5:2"},
    {"item_swoosh.mp3", "tempo 1400\ntrack pluck 0.35 : G6:1 E6:1 C6:1 A5:1 F5:1 D5:1 B4:1 G4:1 E4:1 C4:2"},
    {"cast.mp3", "tempo 900\ntrack bell 0.4 : C6:1 E6:1 G6:1 C7:1 G6:1 C7:1 E7:3"},
    {"hat.mp3", "tempo 360\ntrack pluck 0.5 : G3:1 C4:2"},
    {"cube1.mp3", "tempo 720\ntrack pluck 0.5 : C4:1 G4:1 C5:2"},
    {"cube2.mp3", "tempo 720\ntrack pluck 0.5 : D4:1 A4:1 D5:2"},
    {"jump1.mp3", "tempo 800\ntrack lead 0.35 : C4:1 E4:1 G4:1 C5:2"},
    {"jump2.mp3", "tempo 800\ntrack lead 0.35 : D4:1 F#4:1 A4:1 D5:2"},
    {"airplane.mp3", "tempo 480\ntrack lead 0.25 : A3:1 B3:1 A3:1 B3:1 A3:1 B3:1 A3:1 B3:1\ntrack bass 0.3 : A2:8"},
    {"car.mp3", "tempo 360\ntrack lead 0.4 : E4:1 R:0.5 E4:1 R:0.5 G4:2"},
    {"ending.mp3", "tempo 300\ntrack bell 0.4 : G5:1 E5:1 C5:1 G5:3"},
    {"hole.mp3", "tempo 600\ntrack pluck 0.45 : C5:1 A4:1 F4:1 C4:3"},
    {"insert.mp3", "tempo 600\ntrack pluck 0.45 : E5:1 C5:2"},
    {"parachute.mp3", "tempo 240\ntrack bell 0.35 : C6:1 B5:1 A5:1 G5:2"},
    {"card_end.mp3", "tempo 480\ntrack pluck 0.4 : G4:1 C5:2"},
    {"card_flip.mp3", "tempo 960\ntrack pluck 0.4 : E5:1 A5:1"},
    {"tap.mp3", "tempo 600\ntrack pluck 0.45 : A5:1"},
    {"push.mp3", "tempo 600\ntrack pluck 0.45 : C4:1 F4:2"},
    {"colors.mp3", "tempo 720\ntrack bell 0.4 : C5:1 D5:1 E5:1 F5:1 G5:1 A5:1 B5:1 C6:3"},
    {"put.mp3", "tempo 600\ntrack pluck 0.45 : G4:1 C4:2"},
    {"get.mp3", "tempo 600\ntrack pluck 0.45 : C4:1 G4:2"},
    {"speakers.mp3", "tempo 480\ntrack lead 0.35 : C4:1 C5:1 C4:1 C5:2"},
    {"wrong.mp3", "tempo 360\ntrack lead 0.35 : E4:1 C4:3"},
    {"appear", "tempo 600\ntrack bell 0.45 : E5:1 B5:2"},
    {"koru_logo", "tempo 360\ntrack bell 0.45 : C5:1 G5:1 C6:3"},
    {"koruzud", "tempo 480\ntrack pluck 0.45 : C5:1 E5:1 G5:1 C6:2"},
    {"end", "tempo 300\ntrack bell 0.4 : C6:1 G5:3"},
    {"swoosh", "tempo 1200\ntrack pluck 0.35 : C6:1 A5:1 F5:1 D5:1 B4:1 G4:2"},
    {"hat", "tempo 400\ntrack pluck 0.5 : A3:1 D4:2"},
    {"hat_pop", "tempo 720\ntrack pluck 0.5 : C5:1 C6:2"},
    {"hat_swoosh", "tempo 1200\ntrack pluck 0.35 : G4:1 B4:1 D5:1 G5:1 B5:1 D6:2"},
    {"staffs", "tempo 720\ntrack bell 0.4 : G5:1 D6:1 G6:2"},
};

// The leading '/' joins the path onto resourcesDir; the error message at the end of
// buildIntroSounds skips that character.
const char* const kMusicSource = "/music/intro-bg.txt";
// Relative to context.out, like every other output name here.
const char* const kMusicFile = "intro/bg.mp3";

// Needs more than four characters, so a bare ".mp3" does not count as an MP3 name; the "intro/"
// prefix always satisfies this.
bool endsWithMp3(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0; }

bool writeMp3(const JobContext& context, const std::string& name, const Samples& samples, std::string& error)
{
    // The scratch name keeps only the part after the last '/', so "intro/bg.mp3" becomes
    // ".work/audio/intro-bg.mp3.wav". If there is no '/', rfind gives npos, npos + 1 wraps to 0,
    // and the whole name is used.
    const std::string wav = ".work/audio/intro-" + name.substr(name.rfind('/') + 1) + ".wav";
    // Short-circuit: the encoder runs only once the scratch WAV is on disk. It reads and writes
    // real paths resolved through context.out.path, and the "96" is passed through to encodeMp3
    // unchanged.
    return context.out.writeBytes(wav, encodeWav(samples), error) &&
           encodeMp3(context.out.path(wav), context.out.path(name), "96", error);
}

}  // namespace

// The key changes when the tool or the music text changes.
std::string introSoundsJobKey(const JobContext& context)
{
    StampHasher hasher;
    hasher.add(context.toolHash).addFile(context.resourcesDir + kMusicSource);
    return hasher.hex();
}

bool buildIntroSounds(const JobContext& context, std::string& error)
{
    // The table order is the build order. A failure partway through leaves the files written
    // before it in place.
    for (const IntroSound& sound : kIntroSounds) {
        Samples samples;
        if (!synthesiseMelody(sound.tune, samples, error)) {
            // The synth's own message gets the effect name in front, e.g. "intro sound cube1.mp3:
            // …".
            error = std::string("intro sound ") + sound.name + ": " + error;
            return false;
        }
        const std::string name = std::string("intro/") + sound.name;
        // A WAV effect skips the scratch step: "intro/hat" goes straight to "intro/hat.wav".
        const bool ok = endsWithMp3(name) ? writeMp3(context, name, samples, error)
                                          : context.out.writeBytes(name + ".wav", encodeWav(samples), error);
        // writeBytes and encodeMp3 have already filled in error, so it is passed on as it is.
        if (!ok) return false;
    }
    bool read = false;
    Samples music;
    // readFile reports through `read` whether it found the file; an empty tune alone would not
    // show that the file is missing.
    const std::string tune = readFile(context.resourcesDir + kMusicSource, &read);
    if (!read || !synthesiseMelody(tune, music, error)) {
        // Produces "music/intro-bg.txt: missing" when the file could not be read, and otherwise
        // the synthesiser's message.
        error = std::string(kMusicSource + 1) + ": " + (read ? error : "missing");
        return false;
    }
    // The music takes the same scratch-WAV route as the MP3 effects, through
    // ".work/audio/intro-bg.mp3.wav".
    return writeMp3(context, kMusicFile, music, error);
}

}  // namespace assetgen
