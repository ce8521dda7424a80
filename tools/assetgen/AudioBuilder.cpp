/*
 * Produces the bundle's sounds. Samples are synthesised, written as WAV files and handed to
 * external programs: lame encodes MP3, and espeak-ng speaks each picture's line. Intermediate WAVs
 * go under ".work/audio" in the output, and finished files go under their archivedPath names. The
 * job-key functions hash the tool hash, the versions the external programs report and the text
 * inputs, so a change in any of them makes the matching build function run again.
 */
#include "AudioBuilder.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "BundleLayout.h"
#include "Hashing.h"
#include "ProcessRunner.h"
#include "ResourceArchive.h"
#include "SoundSynth.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

const char* const kVoice = "en-us+f3";
const char* const kVoiceSpeed = "130";
const char* const kVoicePitch = "62";
const char* const kMusicFiles[] = {"background-game", "background-menu", "ep-fanfars"};

std::string toolVersion(const std::vector<std::string>& argv)
{
    // The cache is keyed by program name alone, so each program is asked for its version once per
    // process, and even a failed run's output is kept. The mutex lets callers on several threads
    // share the cache.
    static std::map<std::string, std::string> cache;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(argv[0]);
    if (it == cache.end()) it = cache.emplace(argv[0], runProcess(argv).output).first;
    return it->second;
}

}  // namespace

bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, const char* bitrate, std::string& error)
{
    std::error_code ec;
    // An error here is ignored; a missing folder then shows up as lame failing.
    fs::create_directories(fs::path(mp3Path).parent_path(), ec);
    ProcessResult r = runProcess({"lame", "--quiet", "--noreplaygain", "-b", bitrate, wavPath, mp3Path});
    if (r.exitCode != 0) {
        error = "lame failed for " + mp3Path + ": " + r.output;
        return false;
    }
    return true;
}

std::string soundsJobKey(const JobContext& context)
{
    StampHasher hasher;
    hasher.add(context.toolHash).add(toolVersion({"lame", "--version"}));
    // Only the music texts are hashed here; the effects have no input file.
    for (const char* name : kMusicFiles) hasher.addFile(context.resourcesDir + "/music/" + name + ".txt");
    return hasher.hex();
}

bool buildSounds(const JobContext& context, std::string& error)
{
    // The fireworks are played by their ".mp3" names; every other effect is a ".wav".
    const std::set<std::string> mp3Effects{"firework1", "firework2", "firework3"};
    for (const std::string& name : effectNames()) {
        const std::string wav = encodeWav(synthesiseEffect(name));
        if (!mp3Effects.count(name)) {
            if (!context.out.writeBytes(archivedPath("sounds/" + name + ".wav"), wav, error)) return false;
            continue;
        }
        // A fireworks effect is staged as a WAV in the work folder because lame reads files; only
        // the MP3 reaches the archived path.
        const std::string work = ".work/audio/" + name + ".wav";
        if (!context.out.writeBytes(work, wav, error) ||
            !encodeMp3(context.out.path(work), context.out.path(archivedPath("sounds/" + name + ".mp3")), "96", error))
            return false;
    }
    for (const char* name : kMusicFiles) {
        Samples samples;
        bool ok = false;
        std::string text = readFile(context.resourcesDir + "/music/" + name + ".txt", &ok);
        if (!ok || !synthesiseMelody(text, samples, error)) {
            // A missing file is reported as "missing", and a melody error keeps synthesiseMelody's
            // message; both are prefixed with the file's path.
            error = std::string("music/") + name + ".txt: " + (ok ? error : "missing");
            return false;
        }
        std::string wav = ".work/audio/" + std::string(name) + ".wav";
        if (!context.out.writeBytes(wav, encodeWav(samples), error) ||
            !encodeMp3(context.out.path(wav), context.out.path(archivedPath(std::string("sounds/") + name + ".mp3")),
                       "96", error))
            return false;
    }
    return true;
}

std::string voiceJobKey(const JobContext& context, const PictureEntry& picture)
{
    return StampHasher()
        .add(context.toolHash)
        .add(toolVersion({"espeak-ng", "--version"}))
        .add(toolVersion({"lame", "--version"}))
        .add(picture.spokenLine)
        .hex();
}

bool buildVoice(const JobContext& context, const PictureEntry& picture, std::string& error)
{
    std::string wav = context.out.path(".work/audio/voice-" + pictureKey(picture.pack, picture.picture) + ".wav");
    std::error_code ec;
    // espeak-ng writes the WAV itself, so its folder is created first.
    fs::create_directories(fs::path(wav).parent_path(), ec);
    // The line goes to espeak-ng as one argument: its text cannot become an option or a command.
    ProcessResult r = runProcess(
        {"espeak-ng", "-v", kVoice, "-s", kVoiceSpeed, "-p", kVoicePitch, "-w", wav, "--", picture.spokenLine});
    if (r.exitCode != 0) {
        error = "espeak-ng failed: " + r.output;
        return false;
    }
    // Voices use the lower bit rate "64"; the WAV stays in the work folder.
    return encodeMp3(wav, context.out.path(archivedPath(voiceFileName(picture.pack, picture.picture))), "64", error);
}

}  // namespace assetgen
