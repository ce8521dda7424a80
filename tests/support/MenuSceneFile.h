#pragma once
// A small stand-in for the menu's scene file and its images, written into a folder for tests
// that need a menu whose layout they know, or one that lacks some of its nodes.
//
//     kz_test::TempFolder folder;
//     kz_test::MenuSceneFile::Options options;
//     options.missingTags = {104, 302};                      // leave these top-level nodes out
//     kz_test::MenuSceneFile::write(folder.path(), options);
//     FileUtils::getInstance()->setSearchPaths({folder.path(), bundle});
//     kz_test::MenuSceneFile::addPreviewFrames();             // after the Director started
//
// Layout (design points of a 1334 x 750 screen): pages 600 x 500 with a 400 x 300 picture area
// in their middle; grids 880 x 640 with slots of 200 x 200 on a 220-point pitch, slot 0 in the
// top-left corner; decoration items whose markers 1, 2 and 3 lie left, at and right of the rest.

#include <set>
#include <string>

namespace kz_test {

class MenuSceneFile {
public:
    struct Options {
        // Top-level tags (100 + p, 200 + p, 300 + p) to leave out of the file.
        std::set<int> missingTags;
        // Leave slot 11 out of every grid.
        bool withoutLastSlots = false;
    };

    static constexpr float kPageWidth = 600.0f;
    static constexpr float kPageHeight = 500.0f;
    static constexpr float kAreaWidth = 400.0f;
    static constexpr float kAreaHeight = 300.0f;
    static constexpr float kGridWidth = 880.0f;
    static constexpr float kGridHeight = 640.0f;
    static constexpr float kSlotSize = 200.0f;
    static constexpr float kSlotPitch = 220.0f;

    // Writes "Main-Menu.ccbi" and the menu's images into `folder` (ending in '/'); false when a
    // file could not be written.
    static bool write(const std::string& folder, const Options& options);
    static bool write(const std::string& folder) { return write(folder, Options()); }
    // Copies the click and the play scene's music into `folder` under the names of the menu's
    // sounds that the search paths cannot find, so every sound the menu starts is heard (and
    // logged). Call after the search paths are set.
    static void addMissingSounds(const std::string& folder);
    // Puts the 216 preview frames into the sprite-frame cache: white previews white, full
    // previews orange, so a screenshot tells them apart.
    static void addPreviewFrames();
};

}  // namespace kz_test
