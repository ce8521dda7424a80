/*
 * Plans and runs the whole bundle build. It first reads the pack list and the OpenMoji source
 * description and prepares the OpenMoji package. It then builds a list of jobs, each holding a
 * name, a key computed up front on the calling thread, and a closure. JobRunner runs a list in
 * parallel: it skips jobs whose stamp under ".stamps" already holds their key, and stamps the key
 * after a successful run. Three lists run in order: the main jobs, the preview sheets and the
 * archive, each only when the earlier lists succeeded. Finally the elapsed time and the bundle's
 * size, without stamps and work files, go into BuildFigures.
 */
#include "BundleBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "AudioBuilder.h"
#include "BundleLayout.h"
#include "BundleOutput.h"
#include "Hashing.h"
#include "IntroArt.h"
#include "IntroSounds.h"
#include "MenuArt.h"
#include "OpenMojiPackage.h"
#include "PackList.h"
#include "ParentsArt.h"
#include "PictureJob.h"
#include "ResourceArchive.h"
#include "ShelfArt.h"
#include "UiArt.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

struct Job {
    // Names must be unique, since two jobs with one name would overwrite each other's stamp.
    std::string name;  // also the stamp's file name
    std::string key;
    std::function<bool(std::string&)> run;
};

class JobRunner {
public:
    JobRunner(const BundleOutput& out, int threads) : out_(out), threads_(threads) {}

    // Runs the jobs whose stamps are stale, `threads_` at a time.
    bool run(const std::vector<Job>& jobs, BuildFigures& figures)
    {
        // Each fetch of next hands a worker the next unclaimed index, so every job is taken
        // exactly once, whatever the thread count.
        std::atomic<size_t> next{0};
        std::atomic<bool> ok{true};
        std::mutex logMutex;
        auto worker = [&] {
            for (size_t i; (i = next++) < jobs.size();) {
                const Job& job = jobs[i];
                if (isCurrent(job)) {
                    // logMutex guards both the figures and standard error.
                    std::lock_guard<std::mutex> lock(logMutex);
                    ++figures.jobsSkipped;
                    continue;
                }
                std::string error;
                // The stamp is written only after success. A failed job keeps its old stamp, whose
                // key differs from the current one, so the job runs again on the next build.
                bool done = job.run(error) && writeStamp(job, error);
                std::lock_guard<std::mutex> lock(logMutex);
                if (!done) {
                    std::fprintf(stderr, "assetgen: %s: %s\n", job.name.c_str(), error.c_str());
                    // A failure does not stop the workers; the remaining jobs still run, and their
                    // errors are printed too.
                    ok = false;
                } else {
                    ++figures.jobsRun;
                }
            }
        };
        std::vector<std::thread> pool;
        // threads_ workers start even when there are fewer jobs; the extra ones find the counter
        // exhausted and return at once.
        for (int t = 0; t < threads_; ++t) pool.emplace_back(worker);
        for (auto& t : pool) t.join();
        return ok;
    }

private:
    std::string stampPath(const Job& job) const { return out_.path(".stamps/" + job.name); }
    bool isCurrent(const Job& job) const
    {
        bool ok = false;
        // A job is current only when the stamp was read successfully and its text equals the key.
        return readFile(stampPath(job), &ok) == job.key && ok;
    }
    bool writeStamp(const Job& job, std::string& error) const
    {
        return out_.writeBytes(".stamps/" + job.name, job.key, error);
    }

    const BundleOutput& out_;
    int threads_;
};

// Hashes the running executable, so rebuilding the tool changes every key that includes this hash
// and reruns those jobs.
std::string selfHash() { return StampHasher().addFile("/proc/self/exe").hex(); }

void measureBundle(const std::string& root, BuildFigures& figures)
{
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string rel = it->path().lexically_relative(root).string();
        // rfind with position 0 tests for a prefix; stamps and work files are not counted as part
        // of the bundle. Counts are added to figures without resetting them.
        if (rel.rfind(".stamps", 0) == 0 || rel.rfind(".work", 0) == 0) continue;
        if (it->is_regular_file(ec)) {
            figures.bundleBytes += static_cast<long long>(it->file_size(ec));
            ++figures.fileCount;
        }
    }
}

std::string creditsText(const OpenMojiSource& source)
{
    return "Credits\n\n"
           "Pictures, decorations, the intro animation and their line art are derived from OpenMoji " +
           source.version +
           " (https://openmoji.org), the open-source emoji and icon project,\n"
           "licensed under the Creative Commons Attribution-ShareAlike 4.0 International licence (CC BY-SA 4.0,\n"
           "https://creativecommons.org/licenses/by-sa/4.0/). The images derived from them (pictures, white covers,\n"
           "jigsaw pieces, previews and outlines) are shared under the same licence.\n\n"
           "The texts of the grown-up area are set in Inter by Rasmus Andersson, under the SIL Open Font\n"
           "Licence 1.1.\n\n"
           "Voices were spoken by eSpeak NG and encoded with LAME. Sound effects and music were synthesised\n"
           "by the game's own resource tool.\n";
}

// Language files are written by hand under resources/localization and shipped as they are.
std::vector<std::string> localizationFiles(const std::string& resourcesDir)
{
    std::vector<std::string> files;
    std::error_code ec;
    std::string root = resourcesDir + "/localization";
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(resourcesDir).string());
    // Sorting keeps the key's hash input and the write order independent of directory iteration
    // order. The paths stay relative to resourcesDir, so the bundle keeps the "localization/"
    // prefix.
    std::sort(files.begin(), files.end());
    return files;
}

Job localizationJob(const BundleOutput& out, const std::string& resourcesDir, const std::string& tool)
{
    std::vector<std::string> files = localizationFiles(resourcesDir);
    StampHasher hasher;
    hasher.add(tool);
    // Each file's path and its contents are hashed, so renaming, adding or removing a file changes
    // the key.
    for (const auto& f : files) hasher.add(f).addFile(resourcesDir + "/" + f);
    // out is captured by reference and the file list by value; out must outlive the job, which
    // buildBundle ensures by keeping it until all runs end.
    return {"localization", hasher.hex(), [&out, resourcesDir, files](std::string& e) {
                for (const auto& f : files)
                    if (!out.writeBytes(f, readFile(resourcesDir + "/" + f), e)) return false;
                return true;
            }};
}

}  // namespace

bool buildBundle(const BuildOptions& options, BuildFigures& figures)
{
    auto started = std::chrono::steady_clock::now();
    BundleOutput out(options.outputDir);
    std::string error;

    std::vector<PackEntry> packs;
    OpenMojiSource source;
    if (!parsePackList(readFile(options.resourcesDir + "/packs.txt"), packs, error) ||
        !readOpenMojiSource(options.resourcesDir + "/openmoji.txt", source, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return false;
    }
    OpenMojiPackage openmoji(source, options.cacheDir);
    if (!openmoji.prepare(error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return false;
    }

    const std::string tool = selfHash();
    JobContext context{options.resourcesDir, out, openmoji, packs, tool};
    std::vector<Job> jobs;
    // These closures capture context and picture by reference. packs and context must therefore
    // stay alive and unchanged until the runner returns, which they do as locals of this function.
    for (const PackEntry& pack : packs)
        for (const PictureEntry& picture : pack.pictures) {
            jobs.push_back({"picture-" + pictureKey(picture.pack, picture.picture), pictureJobKey(context, picture),
                            [&context, &picture](std::string& e) { return runPictureJob(context, picture, e); }});
            jobs.push_back({"voice-" + pictureKey(picture.pack, picture.picture), voiceJobKey(context, picture),
                            [&context, &picture](std::string& e) { return buildVoice(context, picture, e); }});
        }
    jobs.push_back({"ui", uiJobKey(context), [&context](std::string& e) { return buildUiArt(context, e); }});
    jobs.push_back(
        {"parents", parentsJobKey(context), [&context](std::string& e) { return buildParentsArt(context, e); }});
    for (int p = 0; p < kPackCount; ++p)
        jobs.push_back({"menu-page-" + std::to_string(p + 1), menuPageJobKey(context, p),
                        [&context, p](std::string& e) { return buildMenuPageSheet(context, p, e); }});
    jobs.push_back({"menu-common", menuCommonJobKey(context),
                    [&context](std::string& e) { return buildMenuCommonSheet(context, e); }});
    jobs.push_back(
        {"menu-texts", menuTextsJobKey(context), [&context](std::string& e) { return buildMenuTexts(context, e); }});
    jobs.push_back(
        {"menu-scene", menuSceneJobKey(context), [&context](std::string& e) { return buildMenuScene(context, e); }});
    jobs.push_back({"sounds", soundsJobKey(context), [&context](std::string& e) { return buildSounds(context, e); }});
    jobs.push_back(
        {"shelf", shelfArtJobKey(context), [&context](std::string& e) { return buildShelfArt(context, e); }});
    // The key holds the tool hash and the OpenMoji version, the only inputs of creditsText.
    jobs.push_back({"credits", StampHasher().add(tool).add(source.version).hex(),
                    [&out, &source](std::string& e) { return out.writeBytes("credits.txt", creditsText(source), e); }});

    jobs.push_back(localizationJob(out, options.resourcesDir, tool));
    jobs.push_back(
        {"intro-art", introArtJobKey(context), [&context](std::string& e) { return buildIntroArt(context, e); }});
    jobs.push_back({"intro-sounds", introSoundsJobKey(context),
                    [&context](std::string& e) { return buildIntroSounds(context, e); }});

    // hardware_concurrency may return 0 when unknown, so the max ensures at least one worker; 8
    // reported cores give 8 threads.
    int threads = options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    JobRunner runner(out, threads);
    bool ok = runner.run(jobs, figures);

    // Previews are packed from what the picture jobs left in the work folder.
    std::vector<Job> previewJobs;
    for (const PackEntry& pack : packs) {
        // The pack's index comes from its first picture, and the name counts from one: pack 0
        // gives "previews-1".
        int p = pack.pictures.front().pack;
        previewJobs.push_back({"previews-" + std::to_string(p + 1), previewJobKey(context, pack),
                               [&context, &pack](std::string& e) { return buildPreviewSheet(context, pack, e); }});
    }
    // Skipped jobs count as successes, so previews run unless a job actually failed in the first
    // list.
    ok = ok && runner.run(previewJobs, figures);
    // The archive packs what the sound and voice jobs staged.
    ok = ok && runner.run({{"archive", archiveJobKey(out, tool),
                            [&out](std::string& e) { return buildResourceArchive(out, e); }}},
                          figures);

    // The time is taken before walking the bundle, so the size measurement is not included in it.
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    measureBundle(options.outputDir, figures);
    return ok;
}

}  // namespace assetgen
