/*
 * Parses a skeleton JSON document into SkeletonData. SkeletonJson::readSkeletonData parses the
 * text with rapidjson, then a private Reader walks the root section by section. It resolves bone,
 * slot and event names to indices through hash maps filled as those sections are read, so later
 * sections can refer only to names defined earlier. Unsupported features are logged and skipped;
 * malformed input and dangling references throw ReadError, which readSkeletonData turns into a
 * stored message and a null result. Region attachments are resolved against the atlas while
 * reading.
 */
#include "spine/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <strings.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "base/CCConsole.h"
#include "spine/Atlas.h"
#include "spine/AttachmentTimeline.h"
#include "spine/BoneTimeline.h"
#include "spine/ColorTimeline.h"
#include "spine/DrawOrderTimeline.h"
#include "spine/EventTimeline.h"

namespace spine {

namespace {

using Json = rapidjson::Value;

// Thrown inside the reader, turned into a null result with a message at the top.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keys are matched without regard to case, as the editor's own runtimes do.
const Json* member(const Json& object, const char* name)
{
    // Non-objects, such as a key given as a number, have no members, so every lookup on them falls
    // back.
    if (!object.IsObject()) {
        return nullptr;
    }
    for (const auto& entry : object.GetObject()) {
        // Members are scanned in order and the first case-insensitive match wins, so if both "X"
        // and "x" are present the earlier one is used.
        if (strcasecmp(entry.name.GetString(), name) == 0) {
            return &entry.value;
        }
    }
    return nullptr;
}

float number(const Json& object, const char* name, float fallback)
{
    const Json* value = member(object, name);
    // Any non-number value, including a numeric string, yields the fallback.
    return value != nullptr && value->IsNumber() ? static_cast<float>(value->GetDouble()) : fallback;
}

int integer(const Json& object, const char* name, int fallback)
{
    const Json* value = member(object, name);
    if (value == nullptr || !value->IsNumber()) {
        return fallback;
    }
    // Whole numbers that fit an int are taken as they are; others are clamped to the int range and
    // truncated, so 2.9 gives 2 and 1e12 gives INT_MAX.
    if (value->IsInt()) {
        return value->GetInt();
    }
    return static_cast<int>(std::clamp(value->GetDouble(), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::string text(const Json& object, const char* name, const std::string& fallback = "")
{
    const Json* value = member(object, name);
    // The length is passed so that strings with embedded zero characters are kept whole.
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : fallback;
}

bool boolean(const Json& object, const char* name, bool fallback)
{
    const Json* value = member(object, name);
    return value != nullptr && value->IsBool() ? value->GetBool() : fallback;
}

std::string requiredName(const Json& object, const char* what)
{
    const Json* value = member(object, "name");
    // A missing or non-string name aborts the whole read, and the message names the kind of
    // object.
    if (value == nullptr || !value->IsString()) {
        throw ReadError(std::string(what) + " without a name");
    }
    return value->GetString();
}

const Json& requireArray(const Json* value, const std::string& what)
{
    if (value == nullptr || !value->IsArray()) {
        throw ReadError(what + " must be an array");
    }
    return *value;
}

const Json& requireObject(const Json& value, const std::string& what)
{
    if (!value.IsObject()) {
        throw ReadError(what + " must be an object");
    }
    return value;
}

// "RRGGBBAA": two hex digits per component. A missing component reads as -1, which clamps to 0.
Color parseColor(const std::string& hex)
{
    float components[4];
    for (size_t i = 0; i < 4; ++i) {
        // Fewer than eight digits leave trailing components missing: "ff8000" gives r 1, g 128/255
        // (about 0.5), b 0 and alpha 0.
        if (hex.size() < i * 2 + 2) {
            components[i] = -1;
            continue;
        }
        const std::string pair = hex.substr(i * 2, 2);
        // strtol stops at the first non-hex character, so a pair such as "zz" reads as 0.
        components[i] = static_cast<float>(std::strtol(pair.c_str(), nullptr, 16)) / 255.0f;
    }
    return Color(components[0], components[1], components[2], components[3]).clamp();
}

Color colorOf(const Json& object, const char* name)
{
    const Json* value = member(object, name);
    return value != nullptr && value->IsString() ? parseColor(value->GetString()) : Color();
}

TransformMode transformModeOf(const std::string& name)
{
    if (strcasecmp(name.c_str(), "onlyTranslation") == 0) return TransformMode::OnlyTranslation;
    if (strcasecmp(name.c_str(), "noRotationOrReflection") == 0) return TransformMode::NoRotationOrReflection;
    if (strcasecmp(name.c_str(), "noScale") == 0) return TransformMode::NoScale;
    if (strcasecmp(name.c_str(), "noScaleOrReflection") == 0) return TransformMode::NoScaleOrReflection;
    // Any other name, including a misspelt one, falls back to normal without a message.
    return TransformMode::Normal;
}

BlendMode blendModeOf(const std::string& name)
{
    if (strcasecmp(name.c_str(), "additive") == 0) return BlendMode::Additive;
    if (strcasecmp(name.c_str(), "multiply") == 0) return BlendMode::Multiply;
    if (strcasecmp(name.c_str(), "screen") == 0) return BlendMode::Screen;
    return BlendMode::Normal;
}

void skipIfPresent(const Json& object, const char* name, const char* what)
{
    const Json* value = member(object, name);
    // Empty arrays and objects count as absent, so only sections with content produce a log line;
    // nothing is thrown here.
    if (value != nullptr && !(value->IsArray() && value->Empty()) && !(value->IsObject() && value->ObjectEmpty())) {
        cocos2d::log("Spine: skipping %s (not supported)", what);
    }
}

// The time of the last key in timelines this runtime does not play (constraints, deform). They
// still belong to the animation, so its duration must cover them. Such timelines are arrays of
// keys nested in objects by constraint, skin, slot and attachment name; a few levels suffice.
float lastKeyTimeIn(const Json& value, int levels = 4)
{
    if (value.IsArray()) {
        // Keys are taken to be in time order, so only the last element's time is read; an empty
        // array contributes 0.
        return value.Empty() ? 0.0f : number(value[value.Size() - 1], "time", 0);
    }
    float last = 0.0f;
    // Example: {"c": {"s": [{"time": 0}, {"time": 1.5}]}} returns 1.5. Arrays nested deeper than
    // the level budget are not reached and add 0.
    if (value.IsObject() && levels > 0) {
        for (const auto& entry : value.GetObject()) {
            last = std::max(last, lastKeyTimeIn(entry.value, levels - 1));
        }
    }
    return last;
}

// One pass over the document, building the skeleton data section by section. Names are looked
// up through hash maps so that large files stay linear.
class Reader {
public:
    Reader(Atlas* atlas, float scale) : _atlas(atlas), _scale(scale) {}

    std::unique_ptr<SkeletonData> read(const Json& root)
    {
        // The root must be an object; bones are required, and every other section is optional.
        requireObject(root, "the skeleton file");
        _data = std::make_unique<SkeletonData>();
        readHeader(root);
        // Sections are read in dependency order (bones before slots, slots before skins, events
        // before animations), because each lookup knows only names already read.
        readBones(requireArray(member(root, "bones"), "bones"));
        if (const Json* slots = member(root, "slots")) {
            readSlots(requireArray(slots, "slots"));
        }
        skipIfPresent(root, "ik", "ik constraints");
        skipIfPresent(root, "transform", "transform constraints");
        skipIfPresent(root, "path", "path constraints");
        if (const Json* skins = member(root, "skins")) {
            readSkins(requireArray(skins, "skins (an array in this format)"));
        }
        if (const Json* events = member(root, "events")) {
            // Events are an object keyed by event name, unlike the arrays used for bones, slots
            // and skins.
            readEvents(requireObject(*events, "events"));
        }
        if (const Json* animations = member(root, "animations")) {
            for (const auto& entry : requireObject(*animations, "animations").GetObject()) {
                // Each member of the animations object is one animation, named by its key.
                readAnimation(entry.name.GetString(), requireObject(entry.value, "an animation"));
            }
        }
        // Ownership passes to the caller; on a ReadError the partly built data is destroyed with
        // the reader instead.
        return std::move(_data);
    }

private:
    void readHeader(const Json& root)
    {
        const Json* header = member(root, "skeleton");
        if (header == nullptr) {
            return;
        }
        requireObject(*header, "skeleton");
        const std::string version = text(*header, "spine");
        // This exact version string is rejected outright; any other, including none, is accepted
        // and recorded.
        if (version == "3.8.75") {
            throw ReadError("files from editor version 3.8.75 are not supported");
        }
        _data->setVersion(version);
        _data->x = number(*header, "x", 0);
        _data->y = number(*header, "y", 0);
        _data->width = number(*header, "width", 0);
        _data->height = number(*header, "height", 0);
        _data->fps = number(*header, "fps", 30);
    }

    void readBones(const Json& bones)
    {
        for (const auto& json : bones.GetArray()) {
            requireObject(json, "a bone");
            auto bone = std::make_unique<BoneData>();
            // The index is the bone's position in the list, which Skeleton uses to pair each Bone
            // with its data.
            bone->index = static_cast<int>(_data->getBones().size());
            bone->name = requiredName(json, "a bone");
            const std::string parent = text(json, "parent");
            if (!parent.empty()) {
                // boneIndex knows only the bones read so far, so a parent listed after its child
                // fails with "parent bone not found"; this keeps parents before children.
                bone->parent = _data->getBones()[boneIndex(parent, "parent bone")].get();
            }
            // Lengths and positions are multiplied by the load scale; angles, scales and shears
            // are not.
            bone->length = number(json, "length", 0) * _scale;
            bone->x = number(json, "x", 0) * _scale;
            bone->y = number(json, "y", 0) * _scale;
            bone->rotation = number(json, "rotation", 0);
            bone->scaleX = number(json, "scaleX", 1);
            bone->scaleY = number(json, "scaleY", 1);
            bone->shearX = number(json, "shearX", 0);
            bone->shearY = number(json, "shearY", 0);
            bone->transformMode = transformModeOf(text(json, "transform", "normal"));
            // Bones marked with "skin" are active only while a skin that lists them is set.
            bone->skinRequired = boolean(json, "skin", false);
            // emplace keeps the first entry, so lookups of a duplicated name resolve to the first
            // bone.
            _boneIndices.emplace(bone->name, bone->index);
            _data->getBones().push_back(std::move(bone));
        }
        if (_data->getBones().empty()) {
            // Checked after the loop so that an empty bones array is rejected; Skeleton's root
            // bone is the first one.
            throw ReadError("a skeleton needs at least one bone");
        }
    }

    void readSlots(const Json& slots)
    {
        bool darkColorSeen = false;
        for (const auto& json : slots.GetArray()) {
            requireObject(json, "a slot");
            auto slot = std::make_unique<SlotData>();
            slot->index = static_cast<int>(_data->getSlots().size());
            slot->name = requiredName(json, "a slot");
            const std::string bone = text(json, "bone");
            slot->boneData = _data->getBones()[boneIndex(bone, "slot bone")].get();
            slot->color = colorOf(json, "color");
            slot->attachmentName = text(json, "attachment");
            slot->blendMode = blendModeOf(text(json, "blend", "normal"));
            // Any slot with a dark colour triggers a single log line after the loop, rather than
            // one per slot.
            darkColorSeen = darkColorSeen || member(json, "dark") != nullptr;
            _slotIndices.emplace(slot->name, slot->index);
            _data->getSlots().push_back(std::move(slot));
        }
        if (darkColorSeen) {
            cocos2d::log("Spine: skipping two-colour tint (not supported)");
        }
    }

    void readSkins(const Json& skins)
    {
        for (const auto& json : skins.GetArray()) {
            requireObject(json, "a skin");
            auto skin = std::make_unique<Skin>(requiredName(json, "a skin"));
            if (const Json* bones = member(json, "bones")) {
                for (const auto& name : requireArray(bones, "skin bones").GetArray()) {
                    // A non-string entry becomes an empty name and is looked up like any other.
                    const std::string boneName = name.IsString() ? name.GetString() : "";
                    skin->getBones().push_back(_data->getBones()[boneIndex(boneName, "skin bone")].get());
                }
            }
            if (const Json* attachments = member(json, "attachments")) {
                readSkinAttachments(*skin, requireObject(*attachments, "skin attachments"));
            }
            // A skin named "default" becomes the default skin; if several share that name, the
            // last one read is kept.
            if (skin->getName() == "default") {
                _data->setDefaultSkin(skin.get());
            }
            _data->getSkins().push_back(std::move(skin));
        }
    }

    void readSkinAttachments(Skin& skin, const Json& slots)
    {
        for (const auto& slotEntry : slots.GetObject()) {
            // Skin attachments are grouped by slot name, then keyed by attachment name.
            const int slot = slotIndex(slotEntry.name.GetString(), "skin slot");
            for (const auto& entry : requireObject(slotEntry.value, "a skin slot").GetObject()) {
                const Json& json = requireObject(entry.value, "an attachment");
                // The key is the name that slots and timelines use to find the attachment; a
                // "name" field only renames the attachment itself and its default atlas path.
                const std::string name = text(json, "name", entry.name.GetString());
                const std::string type = text(json, "type", "region");
                // Non-region types are skipped with a log line naming the type and the attachment,
                // and the read continues.
                if (strcasecmp(type.c_str(), "region") != 0) {
                    cocos2d::log("Spine: skipping %s attachment %s (not supported)", type.c_str(), name.c_str());
                    continue;
                }
                skin.setAttachment(slot, entry.name.GetString(), readRegion(json, name));
            }
        }
    }

    std::unique_ptr<RegionAttachment> readRegion(const Json& json, const std::string& name)
    {
        auto region = std::make_unique<RegionAttachment>(name);
        region->setPath(text(json, "path", name));
        region->x = number(json, "x", 0) * _scale;
        region->y = number(json, "y", 0) * _scale;
        region->rotation = number(json, "rotation", 0);
        region->scaleX = number(json, "scaleX", 1);
        region->scaleY = number(json, "scaleY", 1);
        // Width and height default to 32 and are then multiplied by the load scale.
        region->width = number(json, "width", 32) * _scale;
        region->height = number(json, "height", 32) * _scale;
        region->color = colorOf(json, "color");
        // Without an atlas, no region attachment can be resolved and the read aborts.
        AtlasRegion* atlasRegion = _atlas ? _atlas->findRegion(region->getPath()) : nullptr;
        if (atlasRegion == nullptr) {
            throw ReadError("region not found in the atlas: " + region->getPath());
        }
        // setRegion comes last because it computes the corner offsets from the fields set above.
        region->setRegion(atlasRegion);
        return region;
    }

    void readEvents(const Json& events)
    {
        for (const auto& entry : events.GetObject()) {
            const Json& json = requireObject(entry.value, "an event");
            auto event = std::make_unique<EventData>(entry.name.GetString());
            event->setIntValue(integer(json, "int", 0));
            event->setFloatValue(number(json, "float", 0));
            event->setStringValue(text(json, "string"));
            event->setAudioPath(text(json, "audio"));
            // Volume and balance are read only for events with audio; other events keep 1 and 0.
            if (!event->getAudioPath().empty()) {
                event->setVolume(number(json, "volume", 1));
                event->setBalance(number(json, "balance", 0));
            }
            // Events are indexed by position so that event keys can resolve them; a duplicated
            // name resolves to the first.
            _eventIndices.emplace(event->getName(), _data->getEvents().size());
            _data->getEvents().push_back(std::move(event));
        }
    }

    void readAnimation(const std::string& name, const Json& json)
    {
        std::vector<std::unique_ptr<Timeline>> timelines;
        if (const Json* bones = member(json, "bones")) {
            readBoneTimelines(requireObject(*bones, "bone timelines"), timelines);
        }
        if (const Json* slots = member(json, "slots")) {
            readSlotTimelines(requireObject(*slots, "slot timelines"), timelines);
        }
        // The duration is the latest key time over the played timelines and over the skipped
        // constraint and deform timelines.
        float duration = 0;
        static const std::pair<const char*, const char*> skipped[] = {
            {"ik", "ik constraint timelines"},
            {"transform", "transform constraint timelines"},
            {"path", "path constraint timelines"},
            {"deform", "deform timelines"},
        };
        for (const auto& [key, what] : skipped) {
            skipIfPresent(json, key, what);
            // Skipped timelines are still scanned for their last key, so the animation is no
            // shorter than its keys reach.
            if (const Json* timelinesNotPlayed = member(json, key)) {
                duration = std::max(duration, lastKeyTimeIn(*timelinesNotPlayed));
            }
        }
        if (const Json* events = member(json, "events")) {
            addTimeline(timelines, readEventTimeline(requireArray(events, "events")));
        }
        if (const Json* drawOrder = member(json, "drawOrder")) {
            addTimeline(timelines, readDrawOrderTimeline(requireArray(drawOrder, "drawOrder")));
        }
        for (const auto& timeline : timelines) {
            duration = std::max(duration, timeline->getDuration());
        }
        _data->getAnimations().push_back(std::make_unique<Animation>(name, std::move(timelines), duration));
    }

    static void addTimeline(std::vector<std::unique_ptr<Timeline>>& timelines, std::unique_ptr<Timeline> timeline)
    {
        // readKeys returns null for an empty key array, and such timelines are dropped.
        if (timeline != nullptr) {
            timelines.push_back(std::move(timeline));
        }
    }

    void readBoneTimelines(const Json& bones, std::vector<std::unique_ptr<Timeline>>& timelines)
    {
        static const std::pair<const char*, BoneTimeline::Property> kinds[] = {
            {"rotate", BoneTimeline::Property::Rotate},
            {"translate", BoneTimeline::Property::Translate},
            {"scale", BoneTimeline::Property::Scale},
            {"shear", BoneTimeline::Property::Shear},
        };
        for (const auto& boneEntry : bones.GetObject()) {
            const int bone = boneIndex(boneEntry.name.GetString(), "animated bone");
            for (const auto& entry : requireObject(boneEntry.value, "a bone's timelines").GetObject()) {
                // Timeline kinds are matched regardless of case; an unknown kind aborts the read
                // instead of being skipped.
                const auto kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& known) {
                    return strcasecmp(known.first, entry.name.GetString()) == 0;
                });
                if (kind == std::end(kinds)) {
                    throw ReadError(std::string("unknown bone timeline: ") + entry.name.GetString());
                }
                addTimeline(timelines, readBoneTimeline(kind->second, bone, requireArray(&entry.value, "a timeline")));
            }
        }
    }

    std::unique_ptr<Timeline> readBoneTimeline(BoneTimeline::Property property, int bone, const Json& keys)
    {
        // Missing scale components default to 1 so that an omitted axis keeps its size; the other
        // kinds default to 0.
        const float fallback = property == BoneTimeline::Property::Scale ? 1.0f : 0.0f;
        // Only translation is a distance, so only it takes the load scale.
        const float scale = property == BoneTimeline::Property::Translate ? _scale : 1.0f;
        const auto readKey = [&](BoneTimeline& timeline, int frame, const Json& key) {
            float values[2];
            if (property == BoneTimeline::Property::Rotate) {
                // A rotation key carries one angle, so only the first value is filled.
                values[0] = number(key, "angle", 0);
            } else {
                values[0] = number(key, "x", fallback) * scale;
                values[1] = number(key, "y", fallback) * scale;
            }
            setCurveFrame(timeline, frame, key, values);
        };
        return readKeys<BoneTimeline>(keys, "a key", readKey, property, bone);
    }

    void readSlotTimelines(const Json& slots, std::vector<std::unique_ptr<Timeline>>& timelines)
    {
        for (const auto& slotEntry : slots.GetObject()) {
            const int slot = slotIndex(slotEntry.name.GetString(), "animated slot");
            for (const auto& entry : requireObject(slotEntry.value, "a slot's timelines").GetObject()) {
                const char* kind = entry.name.GetString();
                const Json& keys = requireArray(&entry.value, "a timeline");
                // Attachment, color and twoColor timelines are recognised regardless of case;
                // anything else aborts the read.
                if (strcasecmp(kind, "attachment") == 0) {
                    addTimeline(timelines, readAttachmentTimeline(slot, keys));
                } else if (strcasecmp(kind, "color") == 0) {
                    addTimeline(timelines, readColorTimeline(slot, keys));
                } else if (strcasecmp(kind, "twoColor") == 0) {
                    // The dark colour is not drawn; the light colour and alpha tint as usual.
                    addTimeline(timelines, readColorTimeline(slot, keys, "light"));
                } else {
                    throw ReadError(std::string("unknown slot timeline: ") + kind);
                }
            }
        }
    }

    std::unique_ptr<Timeline> readAttachmentTimeline(int slot, const Json& keys)
    {
        const auto readKey = [](AttachmentTimeline& timeline, int frame, const Json& key) {
            const Json* name = member(key, "name");
            // An explicit null is needed to hide the attachment; a missing name is an error, not a
            // hide.
            if (name == nullptr || !(name->IsString() || name->IsNull())) {
                throw ReadError("an attachment key needs a name (a string, or null to hide)");
            }
            timeline.setFrame(frame, number(key, "time", 0),
                              name->IsNull() ? std::nullopt : std::optional<std::string>(name->GetString()));
        };
        return readKeys<AttachmentTimeline>(keys, "a key", readKey, slot);
    }

    std::unique_ptr<Timeline> readColorTimeline(int slot, const Json& keys, const char* colorKey = "color")
    {
        // colorKey lets twoColor timelines read their "light" member with the same code.
        const auto readKey = [colorKey](ColorTimeline& timeline, int frame, const Json& key) {
            const Color color = colorOf(key, colorKey);
            const float values[4] = {color.r, color.g, color.b, color.a};
            setCurveFrame(timeline, frame, key, values);
        };
        return readKeys<ColorTimeline>(keys, "a key", readKey, slot);
    }

    std::unique_ptr<Timeline> readEventTimeline(const Json& keys)
    {
        const auto readKey = [this](EventTimeline& timeline, int frame, const Json& key) {
            const std::string name = text(key, "name");
            const auto found = _eventIndices.find(name);
            // Event keys may name only events from the events section, which is read before
            // animations.
            if (found == _eventIndices.end()) {
                throw ReadError("event not found: " + name);
            }
            const EventData& data = *_data->getEvents()[found->second];
            auto event = std::make_unique<Event>(number(key, "time", 0), data);
            // Each key starts from the event's defaults and overrides only the values it lists.
            event->setIntValue(integer(key, "int", data.getIntValue()));
            event->setFloatValue(number(key, "float", data.getFloatValue()));
            event->setStringValue(text(key, "string", data.getStringValue()));
            if (!data.getAudioPath().empty()) {
                // For events with audio, volume and balance are read from the key, defaulting to 1
                // and 0.
                event->setVolume(number(key, "volume", 1));
                event->setBalance(number(key, "balance", 0));
            }
            timeline.setFrame(frame, std::move(event));
        };
        return readKeys<EventTimeline>(keys, "an event key", readKey);
    }

    std::unique_ptr<Timeline> readDrawOrderTimeline(const Json& keys)
    {
        const auto readKey = [this](DrawOrderTimeline& timeline, int frame, const Json& key) {
            const Json* offsets = member(key, "offsets");
            std::vector<int> order;
            // A key without offsets yields an empty order, which the timeline treats as the setup
            // order.
            if (offsets != nullptr) {
                order = drawOrderFromOffsets(requireArray(offsets, "draw order offsets"));
            }
            timeline.setFrame(frame, number(key, "time", 0), std::move(order));
        };
        return readKeys<DrawOrderTimeline>(keys, "a draw order key", readKey);
    }

    // A timeline with one frame per key, each read by readKey(timeline, frame, key); none for no
    // keys. The timeline is built from `arguments` and the frame count.
    template <typename Kind, typename ReadKey, typename... Arguments>
    static std::unique_ptr<Timeline> readKeys(const Json& keys, const char* what, ReadKey readKey,
                                              Arguments... arguments)
    {
        // An empty array makes no timeline at all, rather than one with zero frames.
        if (keys.Empty()) {
            return nullptr;
        }
        // The constructor gets the extra arguments first and the frame count last, for example
        // (property, bone, count) for bone timelines.
        auto timeline = std::make_unique<Kind>(arguments..., static_cast<int>(keys.Size()));
        int frame = 0;
        for (const auto& key : keys.GetArray()) {
            // Frames are numbered in array order, starting at 0.
            readKey(*timeline, frame++, requireObject(key, what));
        }
        return timeline;
    }

    static void setCurveFrame(CurveTimeline& timeline, int frame, const Json& key, const float* values)
    {
        timeline.setFrame(frame, number(key, "time", 0), values);
        readCurve(key, timeline, frame);
    }

    // The moved slots, listed in setup order, go `offset` places towards the front; the others
    // keep their relative order and fill the places left.
    std::vector<int> drawOrderFromOffsets(const Json& offsets)
    {
        // Example with four slots and one offset, slot 1 moved by 2: slot 0 goes to unchanged,
        // slot 1 lands at place 3, and slots 2 and 3 join unchanged. Filling the empty places from
        // the back gives [0, 2, 3, 1].
        const int slotCount = static_cast<int>(_data->getSlots().size());
        // -1 marks a place not yet taken; the loop at the end fills those places.
        std::vector<int> order(static_cast<size_t>(slotCount), -1);
        std::vector<int> unchanged;
        int original = 0;
        for (const auto& json : offsets.GetArray()) {
            requireObject(json, "a draw order offset");
            const int slot = slotIndex(text(json, "slot"), "draw order slot");
            // Offsets must name each slot at most once, in increasing setup order, because the
            // scan position only moves forward.
            if (slot < original) {
                throw ReadError("draw order offsets must list slots in setup order");
            }
            // Slots passed over keep their setup order and wait in unchanged.
            while (original != slot) {
                unchanged.push_back(original++);
            }
            // The sum is taken as a long, since the offset can be anywhere in the int range.
            const long target = static_cast<long>(original) + integer(json, "offset", 0);
            // A target beyond the slot list, or one already taken by an earlier moved slot, aborts
            // the read.
            if (target < 0 || target >= slotCount || order[static_cast<size_t>(target)] != -1) {
                throw ReadError("draw order offset moves a slot out of range or onto another");
            }
            order[static_cast<size_t>(target)] = original++;
        }
        while (original < slotCount) {
            unchanged.push_back(original++);
        }
        // Filling from the back with the last unchanged slot keeps the unmoved slots in setup
        // order; their count equals the number of empty places.
        for (int i = slotCount - 1; i >= 0; --i) {
            if (order[static_cast<size_t>(i)] == -1) {
                order[static_cast<size_t>(i)] = unchanged.back();
                unchanged.pop_back();
            }
        }
        return order;
    }

    // The curve of the segment after this key. A curve on the last key has no segment to shape
    // and is ignored.
    static void readCurve(const Json& key, CurveTimeline& timeline, int frame)
    {
        // For example, with three frames the curve on frame 2 is ignored, because no segment
        // follows it.
        if (frame + 1 >= timeline.getFrameCount()) {
            return;
        }
        const Json* curve = member(key, "curve");
        if (curve == nullptr) {
            return;
        }
        // "stepped" holds the value until the next key; other strings leave the segment unchanged.
        if (curve->IsString() && strcasecmp(curve->GetString(), "stepped") == 0) {
            timeline.setStepped(frame);
        } else if (curve->IsNumber()) {
            // A numeric curve is the first control value; c2, c3 and c4 default to 0, 1 and 1.
            timeline.setCurve(frame, static_cast<float>(curve->GetDouble()), number(key, "c2", 0), number(key, "c3", 1),
                              number(key, "c4", 1));
        }
    }

    int boneIndex(const std::string& name, const char* what) const { return indexOf(_boneIndices, name, what); }
    int slotIndex(const std::string& name, const char* what) const { return indexOf(_slotIndices, name, what); }

    static int indexOf(const std::unordered_map<std::string, int>& indices, const std::string& name, const char* what)
    {
        const auto found = indices.find(name);
        // The message names the context and the missing name, for example "slot bone not found:
        // arm".
        if (found == indices.end()) {
            throw ReadError(std::string(what) + " not found: " + name);
        }
        return found->second;
    }

    Atlas* _atlas;
    float _scale;
    std::unique_ptr<SkeletonData> _data;
    // Name-to-index maps, filled as bones, slots and events are read, so each reference is looked
    // up in constant time on average.
    std::unordered_map<std::string, int> _boneIndices;
    std::unordered_map<std::string, int> _slotIndices;
    std::unordered_map<std::string, size_t> _eventIndices;
};

}  // namespace

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json)
{
    // Cleared first, so getError reflects only this call.
    _error.clear();
    rapidjson::Document document;
    // Iterative parsing: deeply nested input must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    // A parse error gives the byte offset and rapidjson's English message.
    if (document.HasParseError()) {
        _error = std::string("invalid JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                 rapidjson::GetParseError_En(document.GetParseError());
    } else {
        try {
            // Only ReadError is caught here; any other exception, such as an allocation failure,
            // reaches the caller.
            return Reader(_atlas, _scale).read(document);
        } catch (const ReadError& error) {
            _error = error.what();
        }
    }
    // Both failure paths log the stored message and return null.
    cocos2d::log("Spine: cannot read skeleton: %s", _error.c_str());
    return nullptr;
}

}  // namespace spine
