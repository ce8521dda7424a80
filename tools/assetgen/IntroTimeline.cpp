/*
 * Builds the intro's Spine skeleton JSON in two stages. introTimeline calls the add* storyboard
 * functions, which fill per-bone and per-slot key lists and add a list of sound events.
 * introSkeletonJson then writes the setup tables kBones and kSlots, a default skin built from the
 * regions the caller passes in, and that timeline as JSON text. Nothing sorts keys, so each track
 * must receive its keys in ascending time; helpers such as popIn, squash and swallow append to
 * tracks already started, so the order of calls inside a function decides the order of keys.
 * Tracks are held in std::map and are therefore written sorted by name.
 */
#include "IntroTimeline.h"

#include <cstdio>
#include <sstream>

namespace assetgen {
namespace {

// The easings of the storyboard, as 3.8 Bezier handles.
enum class Ease { Linear, Stepped, Out, In, InOut, Drive };

// Translate and scale use x and y. Rotate uses x as the angle, and its y is never written. As
// Spine timelines, translate and rotate values are added to the bone's setup pose and scale values
// multiply it. The ease describes the motion from this key to the next.
struct Key {
    double time, x, y;
    Ease ease;
};
// rgba is eight hex digits, written into the JSON as it is.
struct ColorKey {
    double time;
    std::string rgba;
    Ease ease;
};
// An empty list is left out of the output entirely.
struct BoneTrack {
    std::vector<Key> translate, rotate, scale;
};
// An attachment key with an empty name is written as null, which hides the slot from that time on.
struct SlotTrack {
    std::vector<ColorKey> color;
    std::vector<std::pair<double, std::string>> attachment;  // empty name: none
};

// An empty parent marks the root. A rotation of 0 and a scaleX of 1 are defaults and are not
// written.
struct BoneSetup {
    const char* name;
    const char* parent;
    double x, y, rotation, scaleX;
};
// The attachment names a region: it is looked up in the regions map and used as the skin key. Two
// slots may share one region, as l_u1 and l_u2 share "l_u".
struct SlotSetup {
    const char* name;
    const char* bone;
    const char* attachment;
};

// The "end" event fires 0.1 s before the last key.
const double kEndEvent = 5.90;
// Used as the time of the logo's final scale key, which is the latest key anywhere, so it sets the
// animation's duration.
const double kLength = 6.00;
// A scale of 0, held by a Stepped key at time 0, keeps a bone invisible until its first real key.
const double kHidden = 0.0;

// Setup pose: the rest positions the animation comes back to.
const BoneSetup kBones[] = {
    {"root", "", 0, 0, 0, 1},
    {"hat", "root", 0, -400, 0, 1},
    {"wand", "root", 230, -60, 160, 1},
    {"sparkle", "root", 0, -170, 0, 1},
    {"plane", "root", -520, 200, 0, 1},
    {"cube_red_x", "root", 340, 0, 0, 1},
    {"cube_red_y", "cube_red_x", 0, -338, 0, 1},
    {"cube_blue_x", "root", 340, 0, 0, 1},
    {"cube_blue_y", "cube_blue_x", 0, -213, 0, 1},
    {"car_x", "root", -500, 0, 0, 1},
    {"car_y", "car_x", 0, -400, 0, 1},
    {"chute", "root", -380, -40, 0, 1},
    {"chute_sway", "chute", 0, 80, 0, 1},
    {"logo", "root", 0, 110, 0, 1},
    {"logo_disc", "logo", 0, 0, 0, 1},
    {"logo_spiral", "logo", 0, 0, 0, 1},
    {"logo_sprout", "logo", 0, 142, 0, 1},
    {"confetti_l", "root", -330, 180, 0, 1},
    {"confetti_r", "root", 330, 180, 0, -1},
    {"wordmark", "root", 0, -250, 0, 1},
    {"l_K", "wordmark", -339, 0, 0, 1},
    {"l_o", "wordmark", -232, 0, 0, 1},
    {"l_r", "wordmark", -136, 0, 0, 1},
    {"l_u1", "wordmark", -44, 0, 0, 1},
    {"l_Z", "wordmark", 118, 0, 0, 1},
    {"l_u2", "wordmark", 231, 0, 0, 1},
    {"l_d", "wordmark", 337, 0, 0, 1},
};

// Draw order, back to front: the toys sit behind the hat so they rise out of it.
const SlotSetup kSlots[] = {
    {"logo_sprout", "logo_sprout", "logo_sprout"},
    {"logo_disc", "logo_disc", "logo_disc"},
    {"logo_spiral", "logo_spiral", "logo_spiral"},
    {"cube_red", "cube_red_y", "cube_red"},
    {"cube_blue", "cube_blue_y", "cube_blue"},
    {"car", "car_y", "car"},
    {"chute", "chute_sway", "chute"},
    {"plane", "plane", "plane"},
    {"hat", "hat", "hat"},
    {"wand", "wand", "wand"},
    {"sparkle", "sparkle", "sparkle"},
    {"confetti_l", "confetti_l", "confetti"},
    {"confetti_r", "confetti_r", "confetti"},
    {"l_K", "l_K", "l_K"},
    {"l_o", "l_o", "l_o"},
    {"l_r", "l_r", "l_r"},
    {"l_u1", "l_u1", "l_u"},
    {"l_Z", "l_Z", "l_Z"},
    {"l_u2", "l_u2", "l_u"},
    {"l_d", "l_d", "l_d"},
};

// One colour per letter, in addWordmark's letter order. Each is six hex digits, and addWordmark
// appends "ff" for alpha.
const char* const kLetterTints[] = {"d22f27", "e27022", "f1b31c", "5c9e31", "1e50a0", "61b2e4", "8967aa"};

// The maps' operator[] creates a track on first use, so helpers simply ask for tracks by name.
struct Timeline {
    std::map<std::string, BoneTrack> bones;
    std::map<std::string, SlotTrack> slots;
    std::vector<std::pair<double, std::string>> sounds;
};

// Hidden until `appear`, then popped to full size.
void popIn(BoneTrack& track, double appear, double grown, double from = 0.2)
{
    // The Stepped key holds 0 until `appear`; the track then jumps to `from` and eases out to full
    // size. For example, popIn(y, 0.92, 1.04, 0.6) leaves the bone hidden until 0.92, shows it at
    // 0.6 scale, and reaches full size at 1.04.
    track.scale.push_back({0, kHidden, kHidden, Ease::Stepped});
    track.scale.push_back({appear, from, from, Ease::Out});
    track.scale.push_back({grown, 1, 1, Ease::Linear});
}

// A landing: squashed, then back to shape in 0.10 s.
void squash(BoneTrack& track, double time)
{
    // The bone is widened by 15 % and flattened by 15 %.
    track.scale.push_back({time, 1.15, 0.85, Ease::Out});
    track.scale.push_back({time + 0.10, 1, 1, Ease::Linear});
}

// Flies into the hat's mouth, shrinking and turning, and disappears there.
void swallow(Timeline& t, const std::string& slot, BoneTrack& moving, BoneTrack& turning, BoneTrack& shrinking,
             double start, double toX, double toY, double fromAngle, double turn)
{
    // Each swallow takes 0.22 s. The moving, turning and shrinking tracks may all be one bone, as
    // for the plane, or split across a bone and its child, as for the car and the cubes.
    const double arrive = start + 0.22;
    moving.translate.push_back({start, 0, 0, Ease::In});
    moving.translate.push_back({arrive, toX, toY, Ease::Linear});
    // Rotation runs from fromAngle to fromAngle + turn, so fromAngle must match the angle the
    // earlier keys leave the bone at; for the plane this is 180.
    turning.rotate.push_back({start, fromAngle, 0, Ease::In});
    turning.rotate.push_back({arrive, fromAngle + turn, 0, Ease::Linear});
    shrinking.scale.push_back({start, 1, 1, Ease::In});
    shrinking.scale.push_back({arrive, 0.2, 0.2, Ease::Linear});
    // Keyed by slot name, not bone name. Clearing the attachment at arrival hides the toy.
    t.slots[slot].attachment.push_back({arrive, ""});
}

void addHatAndWand(Timeline& t)
{
    BoneTrack& hat = t.bones["hat"];
    // The hat stays hidden, grows from 0.10 and overshoots to 1.15 at 0.28, then settles. It
    // squashes and stretches between 0.85 and 1.10.
    hat.scale = {{0, kHidden, kHidden, Ease::Stepped}, {0.10, 0, 0, Ease::Out},   {0.28, 1.15, 1.15, Ease::InOut},
                 {0.40, 1, 1, Ease::Linear},           {0.85, 1, 1, Ease::InOut}, {0.90, 1.15, 0.85, Ease::InOut},
                 {0.98, 0.9, 1.12, Ease::InOut},       {1.10, 1, 1, Ease::Linear}};
    // A short squash at each launch. These keys fall between 1.10 and 3.20, so appending them here
    // keeps the track in time order.
    for (double launch : {1.55, 2.00}) {
        hat.scale.push_back({launch, 1, 1, Ease::InOut});
        hat.scale.push_back({launch + 0.05, 1.08, 0.92, Ease::InOut});
        hat.scale.push_back({launch + 0.15, 1, 1, Ease::Linear});
    }
    // A last squash and stretch, then the hat shrinks to nothing by 4.25 while tipping by −25°.
    for (const Key& k : std::vector<Key>{{3.20, 1, 1, Ease::InOut},
                                         {3.45, 0.9, 1.15, Ease::InOut},
                                         {3.62, 1, 1, Ease::InOut},
                                         {3.70, 1.2, 0.8, Ease::Linear},
                                         {3.80, 1.2, 0.8, Ease::InOut},
                                         {3.85, 0.85, 1.2, Ease::In},
                                         {4.00, 1, 1, Ease::In},
                                         {4.25, 0, 0, Ease::Linear}})
        hat.scale.push_back(k);
    hat.rotate = {{4.00, 0, 0, Ease::In}, {4.25, -25, 0, Ease::Linear}};

    BoneTrack& wand = t.bones["wand"];
    // The wand slides in from an offset of (330, 360) to its setup place, turning from +60° past
    // its setup rotation back to the setup rotation. It then flicks by 25° between 0.62 and 0.80.
    wand.translate = {{0.40, 330, 360, Ease::Out}, {0.62, 0, 0, Ease::Linear}};
    wand.rotate = {
        {0.40, 60, 0, Ease::Out}, {0.62, 0, 0, Ease::In}, {0.70, 25, 0, Ease::Out}, {0.80, 0, 0, Ease::Linear}};
    // Hidden until 0.40, full size by 0.62, gone again by 0.95.
    wand.scale = {{0, kHidden, kHidden, Ease::Stepped},
                  {0.40, 0, 0, Ease::Out},
                  {0.62, 1, 1, Ease::Linear},
                  {0.80, 1, 1, Ease::In},
                  {0.95, 0, 0, Ease::Linear}};

    BoneTrack& sparkle = t.bones["sparkle"];
    // The first flash grows to 1.3 by 1.00, and the Stepped key holds that until it drops to 0 at
    // 1.02. The 0-to-0 key then keeps it hidden until a second pulse between 5.40 and 5.85.
    sparkle.scale = {{0, kHidden, kHidden, Ease::Stepped},
                     {0.70, 0.3, 0.3, Ease::Linear},
                     {1.00, 1.3, 1.3, Ease::Stepped},
                     {1.02, 0, 0, Ease::Stepped},
                     {5.40, 0, 0, Ease::InOut},
                     {5.62, 0.8, 0.8, Ease::InOut},
                     {5.85, 0, 0, Ease::Linear}};
    // The Stepped key holds the setup place until 5.40, where the sparkle jumps to offset (200,
    // 470) for the second pulse and stays there.
    sparkle.translate = {{0, 0, 0, Ease::Stepped}, {5.40, 200, 470, Ease::Linear}};
    // It fades out over the first flash, stays transparent through the Stepped hold, and is opaque
    // again from 5.40.
    t.slots["sparkle"].color = {
        {0.70, "ffffffff", Ease::Linear}, {1.00, "ffffff00", Ease::Stepped}, {5.40, "ffffffff", Ease::Linear}};
}

// A cube jumps from the hat's mouth in an arc and lands; x moves evenly, y rises and falls.
void addCube(Timeline& t, const std::string& name, double setupY, double start, double land)
{
    // The x bone moves evenly while its child y bone carries the eased vertical arc, the turn and
    // the scale, so the two motions ease independently.
    BoneTrack& x = t.bones[name + "_x"];
    BoneTrack& y = t.bones[name + "_y"];
    // For the red cube, the flight runs from 0.92 to 1.30, giving an apex at 0.92 + 0.38 × 0.47 ≈
    // 1.099.
    const double apex = start + (land - start) * 0.47;
    // The setup x is 340, so an offset of −340 starts the cube at root x = 0.
    x.translate = {{start, -340, 0, Ease::Linear}, {land, 0, 0, Ease::Linear}};
    // Subtracting setupY turns absolute targets into offsets. For red, with setupY = −338, the
    // start offset is −180 + 338 = 158, which puts the cube at y = −180. The apex sits at y = −40,
    // and the landing at the setup place.
    y.translate = {{start, 0, -180 - setupY, Ease::Out}, {apex, 0, -40 - setupY, Ease::In}, {land, 0, 0, Ease::Linear}};
    y.rotate = {{start, 0, 0, Ease::Linear}, {land, -90, 0, Ease::Linear}};
    // Pops in from 0.6 scale over 0.12 s.
    popIn(y, start, start + 0.12, 0.6);
    squash(y, land);
}

void addToys(Timeline& t)
{
    // setupY must equal the y given for "<name>_y" in kBones, or the arc's start and apex shift.
    addCube(t, "cube_red", -338, 0.92, 1.30);
    addCube(t, "cube_blue", -213, 1.10, 1.60);

    BoneTrack& carX = t.bones["car_x"];
    BoneTrack& carY = t.bones["car_y"];
    // The car's setup x is −500, so an offset of 500 starts it at x = 0. The Drive ease shapes the
    // second stretch.
    carX.translate = {{1.60, 500, 0, Ease::Linear}, {1.85, 240, 0, Ease::Drive}, {2.20, 0, 0, Ease::Linear}};
    // The setup y is −400, so an offset of 220 puts the start at (0, −180), the same point from
    // which the cubes and the plane start. The car hops up and lands on its setup y at 1.85.
    carY.translate = {{1.60, 0, 220, Ease::Out}, {1.72, 0, 340, Ease::In}, {1.85, 0, 0, Ease::Linear}};
    carY.rotate = {{1.60, -8, 0, Ease::Linear}, {2.20, 0, 0, Ease::Linear}};
    popIn(carY, 1.60, 1.72, 0.6);

    BoneTrack& plane = t.bones["plane"];
    // The first key, (520, −380) from setup (−520, 200), is again (0, −180).
    plane.translate = {{2.05, 520, -380, Ease::Linear},
                       {2.30, 780, 0, Ease::Linear},
                       {2.45, 640, 160, Ease::Linear},
                       {2.70, 220, 130, Ease::Linear},
                       {2.95, 0, 0, Ease::Linear}};
    // The plane turns to 180° by 2.95; its swallow below starts from that angle.
    plane.rotate = {{2.05, 0, 0, Ease::Linear},
                    {2.30, 0, 0, Ease::Linear},
                    {2.45, 90, 0, Ease::Linear},
                    {2.70, 135, 0, Ease::Linear},
                    {2.95, 180, 0, Ease::Linear}};
    popIn(plane, 2.05, 2.30, 0.5);

    BoneTrack& chute = t.bones["chute"];
    BoneTrack& sway = t.bones["chute_sway"];
    // The Stepped key holds the start offset, and popIn with from = 0 grows the parachute from
    // nothing between 2.58 and 2.70.
    chute.translate = {{2.58, 280, 360, Ease::Stepped}, {2.70, 280, 360, Ease::Linear}, {3.20, 0, 0, Ease::Linear}};
    popIn(chute, 2.58, 2.70, 0);
    // The child bone rocks ±8° while the parachute descends.
    sway.rotate = {
        {2.70, 8, 0, Ease::InOut}, {2.90, -8, 0, Ease::InOut}, {3.10, 8, 0, Ease::InOut}, {3.20, 0, 0, Ease::Linear}};

    // Back into the hat, one after the other.
    swallow(t, "plane", plane, plane, plane, 3.20, 520, -380, 180, 120);
    // Every swallow target is the offset that brings its bone back to (0, −180): here, (−380, −40)
    // + (380, −140). The starts are staggered by 0.05 s.
    swallow(t, "chute", chute, chute, chute, 3.25, 380, -140, 0, 105);
    swallow(t, "car", carX, carY, carY, 3.30, 500, 0, 0, 100);
    // swallow moved only car_x. This lifts car_y by 220 so that the car also reaches y = −180.
    carY.translate.push_back({3.30, 0, 0, Ease::In});
    carY.translate.push_back({3.52, 0, 220, Ease::Linear});
    // The cubes' y bones are still turned −90° from their landing, so the turn starts from there.
    swallow(t, "cube_blue", t.bones["cube_blue_x"], t.bones["cube_blue_y"], t.bones["cube_blue_y"], 3.35, -340, 0, -90,
            105);
    // 33 = 213 − 180, taking the blue cube back up to y = −180.
    t.bones["cube_blue_y"].translate.push_back({3.35, 0, 0, Ease::In});
    t.bones["cube_blue_y"].translate.push_back({3.57, 0, 33, Ease::Linear});
    swallow(t, "cube_red", t.bones["cube_red_x"], t.bones["cube_red_y"], t.bones["cube_red_y"], 3.40, -340, 0, -90,
            110);
    t.bones["cube_red_y"].translate.push_back({3.40, 0, 0, Ease::In});
    // 158 = 338 − 180 for the red cube.
    t.bones["cube_red_y"].translate.push_back({3.62, 0, 158, Ease::Linear});
}

void addLogo(Timeline& t)
{
    BoneTrack& logo = t.bones["logo"];
    // The setup y is 110, so an offset of −290 makes the logo rise from y = −180.
    logo.translate = {{3.80, 0, -290, Ease::Out}, {4.30, 0, 0, Ease::Linear}};
    // The logo overshoots to 1.12, settles by 4.30, and gives a small pulse that peaks at 5.70 and
    // ends exactly at kLength.
    logo.scale = {{0, kHidden, kHidden, Ease::Stepped}, {3.80, 0.2, 0.2, Ease::Out}, {4.15, 1.12, 1.12, Ease::InOut},
                  {4.30, 1, 1, Ease::Linear},           {5.40, 1, 1, Ease::InOut},   {5.70, 1.04, 1.04, Ease::InOut},
                  {kLength, 1, 1, Ease::Linear}};
    // The spiral unwinds one full turn and slows down: 140° in 0.12 s, then 120° in 0.13 s, then
    // 100° in 0.25 s.
    t.bones["logo_spiral"].rotate = {{3.80, -360, 0, Ease::Linear},
                                     {3.92, -220, 0, Ease::Linear},
                                     {4.05, -100, 0, Ease::Linear},
                                     {4.30, 0, 0, Ease::Linear}};
    t.bones["logo_sprout"].scale = {{0, kHidden, kHidden, Ease::Stepped},
                                    {4.00, 0, 0, Ease::Out},
                                    {4.22, 1.2, 1.2, Ease::InOut},
                                    {4.32, 1, 1, Ease::Linear}};
    // Both sides get the same keys. confetti_r's setup scaleX of −1 is multiplied by these scales,
    // so it stays mirrored.
    for (const char* side : {"confetti_l", "confetti_r"}) {
        BoneTrack& confetti = t.bones[side];
        confetti.scale = {
            {0, kHidden, kHidden, Ease::Stepped}, {4.05, 0, 0, Ease::Out}, {4.25, 1.1, 1.1, Ease::Linear}};
        // The confetti drifts 120 units down while it fades out, from 4.25 to 4.90.
        confetti.translate = {{4.25, 0, 0, Ease::Linear}, {4.90, 0, -120, Ease::Linear}};
        t.slots[side].color = {{4.25, "ffffffff", Ease::Linear}, {4.90, "ffffff00", Ease::Linear}};
    }
}

// The letters drop in one after the other, then take their colours with a little hop.
void addWordmark(Timeline& t)
{
    // The order must match kLetterTints, and the loop count below must match both arrays.
    const char* letters[] = {"l_K", "l_o", "l_r", "l_u1", "l_Z", "l_u2", "l_d"};
    for (int i = 0; i < 7; ++i) {
        BoneTrack& bone = t.bones[letters[i]];
        SlotTrack& slot = t.slots[letters[i]];
        // For i = 2 ("l_r"): the drop starts at 4.45, the letter lands at 4.63, and the tint
        // begins at 5.08.
        const double drop = 4.35 + 0.05 * i, land = drop + 0.18, tint = 5.00 + 0.04 * i;
        const std::string colour = std::string(kLetterTints[i]) + "ff";
        // The Stepped key holds the letter 140 above its rest until its drop. It falls to rest,
        // and hops 18 up and back during its tint.
        bone.translate = {{0, 0, 140, Ease::Stepped},        {drop, 0, 140, Ease::In},
                          {land, 0, 0, Ease::Linear},        {tint, 0, 0, Ease::InOut},
                          {tint + 0.06, 0, 18, Ease::InOut}, {tint + 0.12, 0, 0, Ease::Linear}};
        // Squashes at the moment of landing and recovers in 0.07 s.
        bone.scale = {{land, 1.15, 0.85, Ease::Out}, {land + 0.07, 1, 1, Ease::Linear}};
        // Transparent white until the drop, fading to opaque white in 0.08 s, held there, then
        // shifting to the letter's colour over 0.12 s.
        slot.color = {{0, "ffffff00", Ease::Stepped},
                      {drop, "ffffff00", Ease::Linear},
                      {drop + 0.08, "ffffffff", Ease::Stepped},
                      {tint, "ffffffff", Ease::Linear},
                      {tint + 0.12, colour, Ease::Linear}};
    }
}

// The four add* functions touch disjoint bones and slots, so their order here does not affect any
// track.
Timeline introTimeline()
{
    Timeline t;
    addHatAndWand(t);
    addToys(t);
    addLogo(t);
    addWordmark(t);
    // Names with ".mp3" play the MP3 effects; the others the WAV ones of the same name.
    t.sounds = {{0.10, "appear"},       {0.40, "swoosh"},        {0.70, "cast.mp3"},        {0.92, "cube1.mp3"},
                {1.10, "cube2.mp3"},    {1.30, "jump1.mp3"},     {1.55, "jump2.mp3"},       {1.60, "car.mp3"},
                {2.05, "airplane.mp3"}, {2.58, "parachute.mp3"}, {3.20, "item_swoosh.mp3"}, {3.70, "hat"},
                {3.85, "koru_logo"},    {4.05, "confetti.mp3"},  {4.40, "koruzud"},         {5.00, "colors.mp3"}};
    return t;
}

// ---- JSON text ----------------------------------------------------------------------------

std::string num(double v)
{
    // %.6g writes up to six significant digits, so 5.9 becomes "5.9" and 1434 becomes "1434".
    // Adding 0.0 turns −0.0 into +0.0, so "-0" is never written.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v + 0.0);
    return buffer;
}

// Nothing is escaped; the names passed here contain no quotes.
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Linear writes nothing because it is the Spine default. Stepped is named. The others write a
// cubic Bezier's two handle points in 3.8's curve/c2/c3/c4 fields.
std::string curve(Ease ease)
{
    switch (ease) {
    case Ease::Linear: return "";
    case Ease::Stepped: return ", \"curve\": \"stepped\"";
    case Ease::Out: return ", \"curve\": 0.2, \"c2\": 0.8, \"c3\": 0.3, \"c4\": 1";
    case Ease::In: return ", \"curve\": 0.6, \"c2\": 0, \"c3\": 0.9, \"c4\": 0.4";
    case Ease::InOut: return ", \"curve\": 0.4, \"c2\": 0, \"c3\": 0.6, \"c4\": 1";
    case Ease::Drive: return ", \"curve\": 0.2, \"c2\": 0.7, \"c3\": 0.4, \"c4\": 1";
    }
    // Reached only for a value outside the enum.
    return "";
}

template <typename T, typename Write>
std::string list(const std::vector<T>& items, Write write)
{
    std::string out = "[";
    // Items are joined with ", ". An empty vector gives "[]".
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + write(items[i]);
    return out + "]";
}

// Only non-empty timelines are written, always in the order rotate, translate, scale.
std::string boneTimelines(const BoneTrack& track)
{
    std::vector<std::string> parts;
    auto pair = [](const Key& k) {
        return "{\"time\": " + num(k.time) + ", \"x\": " + num(k.x) + ", \"y\": " + num(k.y) + curve(k.ease) + "}";
    };
    auto angle = [](const Key& k) {
        return "{\"time\": " + num(k.time) + ", \"angle\": " + num(k.x) + curve(k.ease) + "}";
    };
    if (!track.rotate.empty()) parts.push_back("\"rotate\": " + list(track.rotate, angle));
    if (!track.translate.empty()) parts.push_back("\"translate\": " + list(track.translate, pair));
    if (!track.scale.empty()) parts.push_back("\"scale\": " + list(track.scale, pair));
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return "{" + out + "}";
}

// A track with neither colours nor attachments comes out as "{}".
std::string slotTimelines(const SlotTrack& track)
{
    std::string out;
    if (!track.color.empty())
        out += "\"color\": " + list(track.color, [](const ColorKey& k) {
                   return "{\"time\": " + num(k.time) + ", \"color\": " + quoted(k.rgba) + curve(k.ease) + "}";
               });
    if (!track.attachment.empty()) {
        if (!out.empty()) out += ", ";
        out += "\"attachment\": " + list(track.attachment, [](const std::pair<double, std::string>& k) {
                   return "{\"time\": " + num(k.first) +
                          ", \"name\": " + (k.second.empty() ? "null" : quoted(k.second)) + "}";
               });
    }
    return "{" + out + "}";
}

}  // namespace

// The region names match the attachment names in kSlots. "confetti" is one region shared by both
// confetti slots.
const std::vector<IntroArtwork>& introArtwork()
{
    static const std::vector<IntroArtwork> artwork = {
        {"logo_sprout", "1F331", 160}, {"logo_disc", "1F7E2", 380}, {"logo_spiral", "1F300", 266},
        {"cube_red", "1F7E5", 180},    {"cube_blue", "1F7E6", 180}, {"car", "1F697", 260},
        {"chute", "1FA82", 200},       {"plane", "2708", 220},      {"hat", "1F3A9", 300},
        {"wand", "1FA84", 240},        {"sparkle", "2728", 220},    {"confetti", "1F38A", 260},
    };
    return artwork;
}

const std::vector<IntroLetter>& introLetters()
{
    // Six entries cover seven letters, because "l_u" serves both u slots.
    static const std::vector<IntroLetter> letters = {{"l_K", "K"}, {"l_o", "o"}, {"l_r", "r"},
                                                     {"l_u", "u"}, {"l_Z", "Z"}, {"l_d", "d"}};
    return letters;
}

// Only these four regions are changed; all other fields keep the values the caller set.
void placeIntroRegion(IntroRegion& region)
{
    if (region.name == "logo_sprout") region.x = 6, region.y = 63;
    if (region.name == "car") region.y = 74;
    if (region.name == "chute") region.y = -80;
    if (region.name == "hat") region.rotation = 180, region.y = 125;
}

// The regions are keyed by attachment name.
std::string introSkeletonJson(const std::map<std::string, IntroRegion>& regions)
{
    const Timeline timeline = introTimeline();
    std::ostringstream json;
    // The box is centred on the origin: −717 = −1434 / 2 and −538 = −1076 / 2.
    json << "{\n\"skeleton\": {\"hash\": \"koruzud-intro\", \"spine\": \"3.8.99\", \"x\": -717, \"y\": -538, "
            "\"width\": 1434, \"height\": 1076, \"fps\": 30, \"images\": \"./\"},\n\"bones\": [\n";
    bool first = true;
    for (const BoneSetup& b : kBones) {
        json << (first ? "" : ",\n") << "  {\"name\": " << quoted(b.name);
        // Only the root has an empty parent, so it alone is written without one.
        if (*b.parent) json << ", \"parent\": " << quoted(b.parent);
        json << ", \"x\": " << num(b.x) << ", \"y\": " << num(b.y);
        if (b.rotation != 0) json << ", \"rotation\": " << num(b.rotation);
        if (b.scaleX != 1) json << ", \"scaleX\": " << num(b.scaleX);
        json << "}";
        first = false;
    }
    json << "\n],\n\"slots\": [\n";
    first = true;
    for (const SlotSetup& s : kSlots) {
        json << (first ? "" : ",\n") << "  {\"name\": " << quoted(s.name) << ", \"bone\": " << quoted(s.bone)
             << ", \"attachment\": " << quoted(s.attachment) << "}";
        first = false;
    }
    json << "\n],\n\"skins\": [{\"name\": \"default\", \"attachments\": {\n";
    first = true;
    // Skin entries follow slot order. A slot whose region is missing from `regions` gets no entry,
    // and a shared region is written under each of its slots.
    for (const SlotSetup& s : kSlots) {
        const auto found = regions.find(s.attachment);
        if (found == regions.end()) continue;
        const IntroRegion& r = found->second;
        json << (first ? "" : ",\n") << "  " << quoted(s.name) << ": {" << quoted(s.attachment)
             << ": {\"x\": " << num(r.x) << ", \"y\": " << num(r.y) << ", \"rotation\": " << num(r.rotation)
             << ", \"width\": " << num(r.width) << ", \"height\": " << num(r.height) << "}}";
        first = false;
    }
    // Declares the two event types used below and opens the single animation "intro".
    json << "\n}}],\n\"events\": {\"sound\": {}, \"end\": {}},\n\"animations\": {\"intro\": {\n\"slots\": {\n";
    first = true;
    for (const auto& [name, track] : timeline.slots) {
        json << (first ? "" : ",\n") << "  " << quoted(name) << ": " << slotTimelines(track);
        first = false;
    }
    json << "\n},\n\"bones\": {\n";
    first = true;
    for (const auto& [name, track] : timeline.bones) {
        json << (first ? "" : ",\n") << "  " << quoted(name) << ": " << boneTimelines(track);
        first = false;
    }
    json << "\n},\n\"events\": [\n";
    // Each sound event carries the effect name in its string field. Every line ends with a comma
    // because the "end" event always follows.
    for (const auto& [time, sound] : timeline.sounds)
        json << "  {\"time\": " << num(time) << ", \"name\": \"sound\", \"string\": " << quoted(sound) << "},\n";
    json << "  {\"time\": " << num(kEndEvent) << ", \"name\": \"end\"}\n]\n}}\n}\n";
    return json.str();
}

}  // namespace assetgen
