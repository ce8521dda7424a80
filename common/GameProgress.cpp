/*
 * Keeps three in-memory pictures (the current one, the last finished and the pending) in one
 * instance that is never freed, reached through static calls. Per-picture progress is stored in
 * UserDefault under keys built from pack and level. Pack navigation walks packOrder as a ring,
 * which is not the numeric order; nextPackIndex is the one exception and wraps numerically.
 */
#include "common/GameProgress.h"

#include "base/CCUserDefault.h"
#include "common/StringUtils.h"

// The order in which nextPack and previousPack visit packs, holding pack numbers and not
// positions.
const int32_t GameProgress::packOrder[GameProgress::kPackCount] = {0, 8, 2, 6, 7, 3, 4, 5, 1};

GameProgress* GameProgress::getInstance()
{
    // Lives for the whole process: scenes hold on to its values until exit.
    static GameProgress* instance = new GameProgress();
    return instance;
}

// The word level separates the two numbers, so pack 1 level 11 and pack 11 level 1 get different
// keys.
std::string GameProgress::progressKey(int pack, int level)
{
    return "pack" + longToString(pack) + "level" + longToString(level);
}

void GameProgress::setProgress(int pack, int level, int value)
{
    cocos2d::UserDefault::getInstance()->setIntegerForKey(progressKey(pack, level).c_str(), value);
}

int GameProgress::getProgress(int pack, int level)
{
    // A picture that was never stored reads as 0.
    return cocos2d::UserDefault::getInstance()->getIntegerForKey(progressKey(pack, level).c_str(), 0);
}

void GameProgress::setCurrentProgress(int value)
{
    const PictureId current = getInstance()->current;
    setProgress(current.pack, current.level, value);
}

int GameProgress::getCurrentPack() { return getInstance()->current.pack; }
int GameProgress::getCurrentLevel() { return getInstance()->current.level; }
void GameProgress::setCurrentPack(int pack) { getInstance()->current.pack = pack; }
void GameProgress::setCurrent(int pack, int level) { getInstance()->current = PictureId(pack, level); }
void GameProgress::setCurrentId(PictureId id) { getInstance()->current = id; }
PictureId GameProgress::getCurrentId() { return getInstance()->current; }

void GameProgress::rememberLastFinished() { getInstance()->lastFinished = getInstance()->current; }
void GameProgress::setLastFinished(int pack, int level) { getInstance()->lastFinished = PictureId(pack, level); }
void GameProgress::setLastFinishedId(PictureId id) { getInstance()->lastFinished = id; }
PictureId GameProgress::getLastFinishedId() { return getInstance()->lastFinished; }
int GameProgress::getLastFinishedLevel() { return getInstance()->lastFinished.level; }

void GameProgress::requestNextPicture()
{
    GameProgress* progress = getInstance();
    const PictureId current = progress->current;
    // The pack of -1 marks the end of the pack, while the level is kept.
    if (current.level == kPicturesPerPack - 1) {
        // No request: the menu sees the pack's last picture finished and moves to the next pack.
        progress->pending = PictureId(-1, current.level);
    } else {
        progress->pending = PictureId(current.pack, current.level + 1);
    }
}

void GameProgress::setPending(int pack, int level) { getInstance()->pending = PictureId(pack, level); }
void GameProgress::setPendingId(PictureId id) { getInstance()->pending = id; }
PictureId GameProgress::getPendingId() { return getInstance()->pending; }

void GameProgress::setEnteredFromMenu(bool entered) { getInstance()->enteredFromMenu = entered; }
bool GameProgress::isEnteredFromMenu() { return getInstance()->enteredFromMenu; }

// Any nonzero stored value counts as state 2 and zero as state 0, so no other state is returned
// here.
int GameProgress::getPictureState(int pack, int level) { return getProgress(pack, level) != 0 ? 2 : 0; }

int GameProgress::countAvailablePacks() { return kPackCount; }

// Wraps by number: pack 8 gives 0, whereas nextPack(8) gives 2.
int GameProgress::nextPackIndex(int pack) { return (pack + 1) % kPackCount; }

int GameProgress::stepPack(int pack, int step)
{
    int position = -1;
    for (int i = 0; i < kPackCount; ++i) {
        if (packOrder[i] == pack) {
            position = i;
            break;
        }
    }
    // A pack outside the ring stands just before its start when stepping forward and just after
    // its end when stepping back, so one step either way lands on the first or the last pack.
    if (position < 0) position = step > 0 ? -1 : kPackCount;
    // The remainder of a negative sum is negative and smaller than kPackCount in size, so one
    // addition on the next line corrects it. For example, stepPack(0, -1) gives position 0,
    // wrapped -1, index 8, and so pack 1.
    const int wrapped = (position + step) % kPackCount;
    // For example, stepPack(8, +1) finds position 1, moves to position 2 and returns packOrder[2],
    // which is 2.
    return packOrder[wrapped < 0 ? wrapped + kPackCount : wrapped];
}

int GameProgress::previousPack(int pack) { return stepPack(pack, -1); }
int GameProgress::nextPack(int pack) { return stepPack(pack, +1); }
