#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/CCRef.h"
#include "base/CCValue.h"
#include "math/CCMath.h"

NS_CC_BEGIN

class SpriteFrame;
class Texture2D;

// Named sprite frames, mostly read from sprite-sheet plists (formats 0 to 3: plain, frame
// strings, rotated frames, and the aliased layout). The first definition of a name wins.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Reads a sheet; its texture is metadata.textureFileName next to the plist, or the plist's
    // name with .png. A missing or broken plist or texture logs and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // Null (with a log line) for an unknown name; aliases of format 3 sheets are looked up too.
    SpriteFrame* getSpriteFrameByName(const std::string& name);

    void removeSpriteFrames();
    // Drops frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);

    SpriteFrameCache();
    ~SpriteFrameCache() override;

private:
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture, const std::string& plist);
    SpriteFrame* frameFromDictionary(const ValueMap& frameDict, int format, Texture2D* texture, const std::string& name,
                                     const std::string& plist);
    void addAliases(const ValueMap& frameDict, const std::string& frameName);
    ValueMap readSheet(const std::string& plist, int* format) const;

    std::unordered_map<std::string, SpriteFrame*> _spriteFrames;
    std::unordered_map<std::string, std::string> _aliases;
    std::unordered_map<std::string, std::unordered_set<std::string>> _framesOfFile;
    std::unordered_set<std::string> _loadedFileNames;
};

NS_CC_END
