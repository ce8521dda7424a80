#include "menu/MenuTextureResidency.h"

#include <algorithm>

#include "base/HeapRelease.h"

using namespace cocos2d;

namespace {

Texture2D* textureOf(Node* node)
{
    auto* sprite = dynamic_cast<Sprite*>(node);
    return sprite ? sprite->getTexture() : nullptr;
}

}  // namespace

MenuTextureResidency::~MenuTextureResidency()
{
    // Textures left unloaded stay usable: whoever draws one next has it read again.
    for (Entry& entry : entries) entry.texture->release();
}

MenuTextureResidency::Entry& MenuTextureResidency::entryFor(Texture2D* texture)
{
    auto found = std::find_if(entries.begin(), entries.end(),
                              [texture](const Entry& entry) { return entry.texture == texture; });
    if (found != entries.end()) return *found;
    texture->retain();
    entries.push_back(Entry{texture, 0, false, false});
    return entries.back();
}

void MenuTextureResidency::collect(Node* node, GroupMask groups)
{
    if (Texture2D* texture = textureOf(node)) entryFor(texture).groups |= groups;
    for (Node* child : node->getChildren()) collect(child, groups);
}

void MenuTextureResidency::addGroup(int group, Node* root)
{
    if (!root || group < 0 || group >= kMaxGroups) return;
    groupRoots.push_back(root);
    collect(root, GroupMask{1} << group);
    settled = false;
}

void MenuTextureResidency::pinOutside(Node* node)
{
    if (std::find(groupRoots.begin(), groupRoots.end(), node) != groupRoots.end()) return;
    if (Texture2D* texture = textureOf(node)) {
        // Only a grouped texture could ever be unloaded; the others need no entry.
        for (Entry& entry : entries) {
            if (entry.texture == texture) entry.pinned = true;
        }
    }
    for (Node* child : node->getChildren()) pinOutside(child);
}

void MenuTextureResidency::pinTexturesOutsideGroups(Node* root)
{
    if (root) pinOutside(root);
}

void MenuTextureResidency::apply(GroupMask shown, GroupMask soon)
{
    const GroupMask wanted = shown | soon;
    if (settled && shown == appliedShown && wanted == appliedWanted) return;
    // Unload first, so that the pixels given back make room for those read next. Unloading also
    // drops a decode still on its way.
    bool changed = false;
    for (Entry& entry : entries) {
        if (!entry.pinned && (entry.groups & wanted) == 0 &&
            (entry.texture->hasPixels() || entry.texture->isReloadPending())) {
            changed = entry.texture->unloadPixels() || changed;
        }
    }
    // What is on the screen now must be there before this frame draws, even if its decode has
    // not come back yet.
    for (Entry& entry : entries) {
        if ((entry.pinned || (entry.groups & shown) != 0) && !entry.texture->hasPixels() && !entry.unreadable) {
            entry.unreadable = !entry.texture->reloadPixels();
            ++synchronousReads;
            changed = true;
        }
    }
    // What is only about to be needed is decoded off the main thread and arrives in later frames.
    bool pending = false;
    for (Entry& entry : entries) {
        if ((entry.groups & soon) == 0 || entry.texture->hasPixels() || entry.unreadable) continue;
        if (entry.texture->reloadPixelsAsync()) {
            pending = true;
        } else {
            entry.unreadable = true;  // its file could not be read (logged once, when it was tried)
        }
    }
    // Freed pixels and the buffers the files were decoded into sit in the middle of the heap,
    // where the allocator would keep them for later; hand those pages back once what was asked
    // for has arrived (each decode buffer is freed as its pixels go up), once for the lot.
    heapToRelease = heapToRelease || changed;
    if (heapToRelease && !pending) {
        releaseFreeHeapMemory();
        heapToRelease = false;
    }
    appliedShown = shown;
    appliedWanted = wanted;
    settled = !pending;
}

std::vector<Texture2D*> MenuTextureResidency::groupedTextures() const
{
    std::vector<Texture2D*> textures;
    for (const Entry& entry : entries) textures.push_back(entry.texture);
    return textures;
}

bool MenuTextureResidency::isPinned(const Texture2D* texture) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [texture](const Entry& entry) { return entry.texture == texture && entry.pinned; });
}
