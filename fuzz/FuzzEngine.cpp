/*
 * Gives the fuzz targets a headless cocos2d Director and one private temporary folder. The folder
 * is made by mkdtemp on the first call to scratchFolder and held in a function-local static, whose
 * destructor deletes it at normal exit. startHeadlessEngine points FileUtils' writable path and
 * only search path at that folder, then starts an empty scene. After that, targets write each
 * input with writeScratchFile, run frames with stepFrames and empty the folder with
 * clearScratchFolder.
 */
#include "FuzzEngine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cocos2d.h"
#include "platform/HeadlessGLView.h"

namespace fuzzing {

namespace {

std::string makeScratchFolder()
{
    // mkdtemp overwrites the six trailing X's in place, so the pattern has to be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/kz-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        std::abort();
    }
    return std::string(made) + "/";
}

// Removed again when the fuzzer exits normally.
struct ScratchFolder {
    std::string path = makeScratchFolder();
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

ScratchFolder& scratch()
{
    // The static is built on the first call, so the folder exists before any path is formed from
    // it, and it is destroyed at exit.
    static ScratchFolder folder;
    return folder;
}

}  // namespace

void startHeadlessEngine()
{
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    auto* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath(scratchFolder());
    files->setSearchPaths({scratchFolder()});
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->setOpenGLView(cocos2d::HeadlessGLView::create(cocos2d::Size(480, 320)));
    director->runWithScene(cocos2d::Scene::create());
    // One frame lets the Director take up the scene it was just given before any target adds nodes
    // to the running scene.
    stepFrames(1);
}

const std::string& scratchFolder() { return scratch().path; }

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = scratchFolder() + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void clearScratchFolder()
{
    std::error_code ignored;
    // With the error_code overload, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    // Drops FileUtils' cached path lookups, so a file deleted here is not found through a stale
    // entry when the next input is read.
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
}

void stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
}

}  // namespace fuzzing
