#pragma once
// What the menu and the play scene share about the picture being played, and the saved record
// of finished pictures. Only the per-picture records are persistent; the rest starts afresh at
// each launch.

#include <cstdint>
#include <string>

struct PictureId {
    int32_t level = -1;
    int32_t pack = -1;

    PictureId() = default;
    PictureId(int32_t packNumber, int32_t levelNumber) : level(levelNumber), pack(packNumber) {}

    bool operator==(const PictureId& other) const { return level == other.level && pack == other.pack; }
    bool operator!=(const PictureId& other) const { return !(*this == other); }
};

class GameProgress {
public:
    static constexpr int32_t kPackCount = 9;
    static constexpr int32_t kPicturesPerPack = 12;
    // Carousel order of the packs: animals, dinosaurs, fairy tales, sea, professions, sweets,
    // space, christmas, halloween.
    static const int32_t packOrder[kPackCount];

    static GameProgress* getInstance();

    static void setProgress(int pack, int level, int value);
    static int getProgress(int pack, int level);
    static void setCurrentProgress(int value);

    static int getCurrentPack();
    static int getCurrentLevel();
    static void setCurrentPack(int pack);
    static void setCurrent(int pack, int level);
    static void setCurrentId(PictureId id);
    static PictureId getCurrentId();

    static void rememberLastFinished();
    static void setLastFinished(int pack, int level);
    static void setLastFinishedId(PictureId id);
    static PictureId getLastFinishedId();
    static int getLastFinishedLevel();

    static void requestNextPicture();
    static void setPending(int pack, int level);
    static void setPendingId(PictureId id);
    static PictureId getPendingId();

    static void setEnteredFromMenu(bool entered);
    static bool isEnteredFromMenu();

    // 2 when the picture is finished, else 0.
    static int getPictureState(int pack, int level);
    static int countAvailablePacks();

    // Next pack in pack-number order (8 is followed by 0).
    static int nextPackIndex(int pack);
    // The pack `step` places further on in the carousel order, going round the ring either way.
    static int stepPack(int pack, int step);
    static int previousPack(int pack);
    static int nextPack(int pack);

    // The settings key of a picture's record, e.g. "pack3level10".
    static std::string progressKey(int pack, int level);

    PictureId current;
    PictureId lastFinished;
    PictureId pending;
    bool enteredFromMenu = true;
    int32_t startPage = 6;

private:
    GameProgress() = default;
};
