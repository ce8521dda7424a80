#pragma once
// Which of the menu's textures hold their pixels. The menu has far more artwork than it ever
// shows at once (nine pack pages, nine galleries of 24 previews), so the textures drawn only by
// one page or one gallery are grouped by it; the menu names the groups that can be seen soon and
// every texture of the other groups gives its pixels back until a wanted group needs it again.
// A texture also drawn by anything outside the groups (the background, buttons, decorations)
// always keeps its pixels.
#include <cstdint>
#include <vector>

#include "cocos2d.h"

class MenuTextureResidency {
public:
    MenuTextureResidency() = default;
    MenuTextureResidency(const MenuTextureResidency&) = delete;
    MenuTextureResidency& operator=(const MenuTextureResidency&) = delete;
    ~MenuTextureResidency();

    using GroupMask = uint32_t;
    static constexpr int kMaxGroups = 32;

    // Collects the textures drawn below `root` (the root itself included) as group `group`.
    void addGroup(int group, cocos2d::Node* root);
    // Textures drawn below `root` that belong to no group stay loaded: call it with the menu's
    // root after the groups are added.
    void pinTexturesOutsideGroups(cocos2d::Node* root);

    // Unloads the grouped textures of neither mask; reloads at once those of the groups shown
    // now, and has those of the groups about to be shown decoded on the engine's worker thread,
    // to arrive in later frames. Does nothing once the same masks have been applied in full.
    void apply(GroupMask shown, GroupMask soon);
    // Files read on the main thread because a group was shown before its pixels had arrived.
    unsigned int getSynchronousReads() const { return synchronousReads; }
    // The grouped textures (each once), for checks and measurements.
    std::vector<cocos2d::Texture2D*> groupedTextures() const;
    bool isPinned(const cocos2d::Texture2D* texture) const;

private:
    struct Entry {
        cocos2d::Texture2D* texture = nullptr;  // retained
        GroupMask groups = 0;
        bool pinned = false;
        bool unreadable = false;  // its file could not be read again: not retried every frame (logged once)
    };
    Entry& entryFor(cocos2d::Texture2D* texture);
    void collect(cocos2d::Node* node, GroupMask groups);
    void pinOutside(cocos2d::Node* node);

    std::vector<Entry> entries;
    std::vector<cocos2d::Node*> groupRoots;
    GroupMask appliedShown = 0;
    GroupMask appliedWanted = 0;
    bool settled = false;
    bool heapToRelease = false;
    unsigned int synchronousReads = 0;
};
