#include "menu/MenuTextureResidency.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    // Unload first, so that the pixels given back make room for those read next.
    bool changed = false;
    for (Entry& entry : entries) {
        if (!entry.pinned && (entry.groups & wanted) == 0 && entry.texture->hasPixels()) {
            changed = entry.texture->unloadPixels() || changed;
        }
    }
    for (Entry& entry : entries) {
        if ((entry.pinned || (entry.groups & shown) != 0) && !entry.texture->hasPixels() && !entry.unreadable) {
            entry.unreadable = !entry.texture->reloadPixels();
            changed = true;
        }
    }
    // What is only about to be needed comes in one file per frame, so that no frame reads many.
    bool pending = false;
    for (Entry& entry : entries) {
        if ((entry.groups & soon) == 0 || entry.texture->hasPixels() || entry.unreadable) continue;
        if (changed) {
            pending = true;
            break;
        }
        entry.unreadable = !entry.texture->reloadPixels();
        changed = true;
    }
#if defined(__GLIBC__)
    // Freed pixels and the buffers the files were decoded into sit in the middle of the heap,
    // where the allocator would keep them for later; hand those pages back now.
    if (changed) malloc_trim(0);
#endif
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
