// The idle animations of the nine pack pages: every page's picture moves by itself for the life
// of the menu. Each start method hands all the chains of its page to their nodes in one go; the
// vocabulary and the shared blocks are in IdleSteps.h and IdleBlocks.h.
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "2d/CCParticleSystemQuad.h"
#include "common/ActionHelpers.h"
#include "common/LayoutHelpers.h"
#include "common/RandomSource.h"
#include "menu/IdleBlocks.h"
#include "menu/IdleSteps.h"
#include "menu/MainMenuScene.h"

using namespace cocos2d;
using namespace idle;

namespace {

// How long a dust burst from a file without an end may emit before it is stopped, so that it
// always finishes and removes itself.
constexpr float kEndlessDustLimit = 0.5f;

// The nodes of one pack page, found by tag paths below its picture container ("11/0" is the
// container's child 11, then that node's child 0). A missing node is logged once, naming pack,
// row and tag, and comes back null; every step skips a null node.
class PageNodes {
public:
    // A null page leaves the container null; at() then returns null for every path without logging
    // again, so this one log covers the whole page.
    PageNodes(Node* page, int pack) : _pack(pack)
    {
        _container = page ? page->getChildByTag(MainMenuScene::kPictureAreaTag) : nullptr;
        if (!_container)
            log("MainMenuScene: pack %d has no picture container (tag %d)", pack, MainMenuScene::kPictureAreaTag);
    }

    Node* container() const { return _container; }

    // Walks the path one tag at a time from the container; an empty path yields the container
    // itself. Only the first missing tag is logged, because the next iteration returns null before
    // looking further.
    Node* at(std::initializer_list<int> path) const
    {
        Node* node = _container;
        std::string row;
        for (int tag : path) {
            // The row is extended before the null check so the log for a missing node names the
            // path up to and including the tag that failed, e.g. "13/10".
            row += (row.empty() ? "" : "/") + std::to_string(tag);
            if (!node) return nullptr;
            node = node->getChildByTag(tag);
            if (!node) log("MainMenuScene: pack %d row %s: no node tagged %d", _pack, row.c_str(), tag);
        }
        return node;
    }

    // Children tagged first..last of the node at `path`, skipping (and logging) missing ones.
    template <typename Action>
    void eachChild(std::initializer_list<int> path, int first, int last, Action action) const
    {
        // A missing parent is logged by at(); a missing child is logged with the parent's own tag
        // as the row, so for a nested path only its last tag shows.
        Node* parent = at(path);
        if (!parent) return;
        for (int tag = first; tag <= last; ++tag) {
            Node* child = parent->getChildByTag(tag);
            if (child) {
                // Callers use tag as a zero-based index (pack 2's squash table and its breathing
                // pair), so first and last must stay inside what they index.
                action(child, tag);
            } else {
                log("MainMenuScene: pack %d row %d: no child tagged %d", _pack, parent->getTag(), tag);
            }
        }
    }

private:
    Node* _container = nullptr;
    // Zero-based pack index, used only in log messages.
    int _pack;
};

// rotate to a, -a, a and back to 0 in s, s, s and s/2 seconds: a shake, a shiver or a wobble.
ActionInterval* shake(float angle, float stepTime)
{
    // shake(7, 0.25) lasts 3 × 0.25 + 0.125 = 0.875 s, and the last step returns the node to angle
    // 0.
    return sequence({rotateTo(angle, stepTime), rotateTo(-angle, stepTime), rotateTo(angle, stepTime),
                     rotateTo(0.0f, stepTime / 2.0f)});
}

// wait, rotate to a in 0.3, to -a in 0.6, back to 0 in 0.3, rest 4 s: seaweed and corals.
void swayForever(Node* node, float firstWait, float angle)
{
    // The first wait sits inside the loop, so it recurs every cycle: firstWait 1 gives 1 + 0.3 +
    // 0.6 + 0.3 + 4 = 6.2 s per sway.
    forever(node, {wait(firstWait), rotateTo(angle, 0.3f), rotateTo(-angle, 0.6f), rotateTo(0.0f, 0.3f), wait(4.0f)});
}

void delayedSpins(const PageNodes& nodes, int group, int lastChild)
{
    // Each child tagged 0..lastChild of row `group` gets spin through delayedStart; missing
    // children are logged and skipped.
    nodes.eachChild({group}, 0, lastChild, [](Node* child, int) { delayedStart(child, spin); });
}

void delayedJumps(const PageNodes& nodes, int group, int lastChild, float factor)
{
    // factor is captured by value twice, so the inner callback can run after this function has
    // returned.
    nodes.eachChild({group}, 0, lastChild,
                    [factor](Node* child, int) { delayedStart(child, [factor](Node* n) { randomJump(n, factor); }); });
}

// Bob between two heights taken from `reference`'s width, so the move keeps its shape whatever
// the node's own size: (0.5 w, high w) and (0.5 w, 0.5 w).
void bobByWidth(Node* node, float w, float high, float t, ActionInterval* (*ease)(ActionInterval*))
{
    // Both legs take t seconds and share x = 0.5 w; with w = 200 and high = 0.7 the node moves
    // between (100, 140) and (100, 100).
    forever(node, {ease(moveTo(Vec2(0.5f * w, high * w), t)), ease(moveTo(Vec2(0.5f * w, 0.5f * w), t))});
}

// The shadow's position is used unchanged in rocketNode's coordinates, so shadow is expected to be
// a child of rocketNode; pack 5 passes the launch pad and its shadow child.
void addDust(Node* rocketNode, Node* shadow)
{
    if (!rocketNode || !shadow) return;
    auto* dust = ParticleSystemQuad::create("dust.plist");
    if (!dust) {
        log("MainMenuScene: pack 4 could not make \"dust.plist\"");
        return;
    }
    dust->setPosition(shadow->getPosition() + Vec2(0.0f, 0.2f * heightOf(shadow)));
    // GROUPED makes emitted particles follow the emitter's node rather than stay in world space.
    dust->setPositionType(ParticleSystem::PositionType::GROUPED);
    // With auto-remove, a finished burst detaches itself, so repeated launches do not pile up
    // emitters on the pad.
    dust->setAutoRemoveOnFinish(true);
    rocketNode->addChild(dust, 5);
    // A negative duration is cocos2d's infinite duration; files with a finite duration end and
    // remove themselves without this stop.
    if (dust->getDuration() < 0.0f) once(dust, {wait(kEndlessDustLimit), call([dust]() { dust->stopSystem(); })});
}

void startOrbit(const PageNodes& nodes)
{
    // The sun is raised to z 10 so orbiting items at z 20 pass in front of it and items at z 0
    // pass behind it.
    Node* sun = nodes.at({13, 10});
    if (sun) sun->setLocalZOrder(10);
    Node* first = nodes.at({13, 0});
    Node* second = nodes.at({13, 1});
    if (!first || !second) return;
    // Both endpoints are read before the loop, because the loop moves item 1 to p0 and p1 would
    // otherwise be lost.
    const Vec2 p0 = first->getPosition();
    const Vec2 p1 = second->getPosition();
    // Arc heights scale with row 13's height: the outbound jump takes -0.8 of it, the return 0.5.
    const float h13 = heightOf(nodes.at({13}));
    const float period = 6.0f;
    for (int i = 0; i < 3; ++i) {
        Node* item = nodes.at({13, i});
        if (!item) continue;
        // Transparent and parked at p0 until its delayed start fades it in.
        item->setOpacity(0);
        item->setPosition(p0);
        // One lap is two 6 s jumps, 12 s in all: in front and near full size on the way to p1,
        // behind at scale 0.85 on the way back.
        auto orbit = [item, p0, p1, h13, period]() {
            forever(item, {call([item]() { item->setLocalZOrder(20); }),
                           together(jumpTo(p1, -0.8f * h13, period),
                                    sequence({scaleTo(1.0f, period / 2.0f), scaleTo(0.95f, period / 2.0f)})),
                           call([item]() { item->setLocalZOrder(0); }),
                           together(jumpTo(p0, 0.5f * h13, period), scaleTo(0.85f, period))});
        };
        // Starting item i after 4 i s (0, 4, 8) spaces the three items a third of a 12 s lap
        // apart; call(orbit) starts the lap as its own action, so the fade-in runs alongside it.
        once(item, {wait(4.0f * static_cast<float>(i)), call(orbit), fadeIn(0.3f)});
        // A spin independent of the lap: item i turns by -180 + 10 i every 2.5 s, so the three
        // turn at -180, -170 and -160 per step.
        forever(item, {turnBy(-180.0f + 10.0f * static_cast<float>(i), 2.5f)});
    }
}

// Shooting stars: each item flies from its start marker (hidden) to its end marker, one after
// the other, appearing as it leaves and vanishing as it arrives. The markers are read at each call.
struct ShootingStar {
    // Hidden each time flyIn runs; only its position is used.
    Node* startMarker;
    Node* endMarker;
    Node* item;
};

void flyIn(const std::vector<ShootingStar>& stars)
{
    for (size_t i = 0; i < stars.size(); ++i) {
        const ShootingStar& star = stars[i];
        // Null-item placeholders are skipped but their index still counts, so star i always leaves
        // 0.5 i s after the call.
        if (!star.item) continue;
        star.startMarker->setVisible(false);
        const Vec2 start = star.startMarker->getPosition();
        const Vec2 end = star.endMarker->getPosition();
        // Five stars leave at 0, 0.5, ..., 2.0 s and each flight takes 1.3 s, so the last lands
        // 3.3 s in, before pack 5 calls again at 5.5 s.
        const float delay = 0.5f * static_cast<float>(i);
        Node* item = star.item;
        // The reset runs at once, before the delay, so a star reused by the next call restarts
        // hidden at its start marker; on arrival its scale drops to 0 so it vanishes.
        once(item, {call([item, start]() {
                        item->setScale(0.0f);
                        item->setOpacity(0);
                        item->setPosition(start);
                    }),
                    wait(delay), sineIn(moveTo(end, 1.3f)), call([item]() { item->setScale(0.0f); })});
        // Runs alongside the flight: after the same delay the star jumps to scale 0.7 and fades in
        // over 0.4 s, so it appears as it leaves.
        once(item, {wait(delay), scaleTo(0.7f, 0.0f), fadeIn(0.4f)});
    }
}

std::vector<ShootingStar> findShootingStars(const PageNodes& nodes)
{
    std::vector<ShootingStar> stars;
    for (int i = 0; i < 5; ++i) {
        // Star i uses tags 100 + i, 200 + i and 300 + i under row 95, e.g. 102, 202 and 302 for i
        // = 2.
        ShootingStar star{nodes.at({95, 100 + i}), nodes.at({95, 200 + i}), nodes.at({95, 300 + i})};
        // Keep each item at its place in the cycle even when another one is missing.
        if (star.startMarker && star.endMarker && star.item) {
            stars.push_back(star);
        } else {
            stars.push_back({nullptr, nullptr, nullptr});
        }
    }
    return stars;
}

// The sea's bubble columns: each column sways, its first child rises from the column's foot.
void riseAndSway(const PageNodes& nodes, float dx, float rise)
{
    // Row 9's direct children are the columns, taken in their stored order, not by tag.
    Node* columns = nodes.at({9});
    if (!columns) return;
    for (Node* column : columns->getChildren()) {
        // A column without children is logged and skipped, since at(0) below would be out of
        // range.
        if (column->getChildren().empty()) {
            log("MainMenuScene: pack 6 row 9: column %d has no riser", column->getTag());
            continue;
        }
        // The riser is the column's first stored child, whatever its tag.
        Node* riser = column->getChildren().at(0);
        const Vec2 start = riser->getPosition();
        // The riser heads straight up by `rise` from where it stands; its start position and scale
        // are read once and passed to travelLoop.
        const Vec2 target(start.x, start.y + rise);
        const float scale = riser->getScale();
        // Each riser waits a random delay scaled by 4 s, then loops with a trip time of 8 s plus
        // half a random fraction, so columns do not rise in step.
        once(riser, {wait(4.0f * randomFraction()), call([riser, start, target, scale]() {
                         travelLoop(riser, start, target, scale, 8.0f + 0.5f * randomFraction(), false);
                     })});
        // The sway wait is drawn once per column when the call runs; every cycle the column then
        // moves dx right and back in 1.4 s after that fixed wait, ending where it began.
        once(column, {wait(0.0f), call([column, dx]() {
                          const float s = 0.8f * randomFraction();
                          forever(column, {wait(s), sineInOut(moveBy(Vec2(dx, 0.0f), 0.7f)),
                                           sineInOut(moveBy(Vec2(-dx, 0.0f), 0.7f))});
                      })});
    }
}

// The dinosaurs' chains are built from the shared action helpers, without tags.
constexpr int kSineOut = 2;
constexpr int kSineInOut = 3;
constexpr int kNoTag = -1;

void repeatChain(Node* node, std::initializer_list<FiniteTimeAction*> steps)
{
    // A null node is skipped; the steps are wrapped in a sequence and repeated forever with no
    // tag.
    if (node)
        node->runAction(
            createRepeatForeverAction(createSequenceAction(Vector<FiniteTimeAction*>(steps), kNoTag), kNoTag));
}

// showing true flashes a node into view, false blinks it out; either way the change holds 0.2 s
// after a period-long wait, so period 4 gives a 4.22 s cycle (4 + 0.01 + 0.2 + 0.01).
void blinkForever(Node* node, int zOrder, bool startHidden, float period, bool showing)
{
    if (!node) return;
    node->setLocalZOrder(zOrder);
    // Pack 9 pairs startHidden with showing true, so those nodes stay invisible between flashes.
    if (startHidden) node->setOpacity(0);
    ActionInterval* first = showing ? createFadeInAction(kNoTag, 0.01f) : createFadeOutAction(kNoTag, 0.01f);
    ActionInterval* second = showing ? createFadeOutAction(kNoTag, 0.01f) : createFadeInAction(kNoTag, 0.01f);
    repeatChain(node, {createDelayAction(kNoTag, period), first, createDelayAction(kNoTag, 0.2f), second});
}

}  // namespace

void MainMenuScene::showChildWithTag(Node* parent, int tag) { idle::showChildWithTag(parent, tag); }

void MainMenuScene::startPackAnimation(Node* page)
{
    if (!page) return;
    using Start = void (MainMenuScene::*)(Node*);
    // Entry n handles pack index n, i.e. page tags ending in n, so this order must match the pack
    // order.
    static constexpr std::array<Start, 9> starts{
        &MainMenuScene::startPack1Animation, &MainMenuScene::startPack2Animation, &MainMenuScene::startPack3Animation,
        &MainMenuScene::startPack4Animation, &MainMenuScene::startPack5Animation, &MainMenuScene::startPack6Animation,
        &MainMenuScene::startPack7Animation, &MainMenuScene::startPack8Animation, &MainMenuScene::startPack9Animation};
    // The page tag's last two digits pick the pack: tag 103 gives 3, which runs
    // startPack4Animation. Negative tags give a negative remainder and remainders 9..99 match no
    // entry; both are ignored.
    const int pack = page->getTag() % 100;
    if (pack >= 0 && pack < static_cast<int>(starts.size())) (this->*starts[static_cast<size_t>(pack)])(page);
}

// Animals.
void MainMenuScene::startPack1Animation(Node* page)
{
    // The number passed to PageNodes is the zero-based pack index, the same value as tag % 100,
    // and only shows in logs.
    const PageNodes nodes(page, 0);
    Node* monkey = nodes.at({10});
    // A 6 s wait plus 3.3 s of overshooting tilt: frame 1 shows for about 3.3 s of every 9.3 s.
    forever(monkey, {wait(6.0f), frame(monkey, 1), backOut(rotateTo(10.0f, 1.3f)), backOut(rotateTo(0.0f, 2.0f)),
                     frame(monkey, 0)});
    Node* cat = nodes.at({12});
    // The cat runs two loops side by side: a 0.4 s frame change every 5.4 s, and a 3 s hop 6% of
    // its own height.
    forever(cat, {wait(5.0f), frame(cat, 1), wait(0.4f), frame(cat, 0)});
    forever(cat, {sineInOut(jump(0.06f * heightOf(cat), 3.0f))});
    for (int i = 0; i < 2; ++i) {
        // sign mirrors the two row 11 children: child 0 rocks to +15 and -5 degrees, child 1 to
        // -15 and +5, each on a 5.9 s cycle.
        const float sign = i == 0 ? 1.0f : -1.0f;
        forever(nodes.at({11, i}),
                {wait(4.5f), sineIn(rotateTo(15.0f * sign, 0.3f)), sineOut(rotateTo(-5.0f * sign, 0.4f)),
                 sineIn(rotateTo(15.0f * sign, 0.3f)), sineOut(rotateTo(-5.0f * sign, 0.4f))});
    }
    forever(nodes.at({13, 0}), {wait(5.5f), sineIn(rotateTo(13.0f, 0.4f)), sineOut(rotateTo(-2.0f, 0.7f))});
    drift(nodes.at({33}), {{0.3f, -0.3f}, {0.0f, 0.2f}, {5.0f, 5.5f}});
    delayedSpins(nodes, 30, 5);
    delayedJumps(nodes, 22, 4, 0.3f);
}

// Halloween.
void MainMenuScene::startPack2Animation(Node* page)
{
    const PageNodes nodes(page, 1);
    // The picture's height is read once for both bat groups below.
    const float pictureHeight = heightOf(nodes.container());
    Node* bat = nodes.at({10, 10});
    // The bat bobs by its own width, not its parent's: an 80-wide bat moves between (40, 56) and
    // (40, 40) every 0.9 s, and its two wings flap on the same 0.4 + 0.5 s timing, so they stay in
    // step.
    const float batWidth = widthOf(bat);
    forever(bat, {sineIn(moveTo(Vec2(0.5f * batWidth, 0.7f * batWidth), 0.4f)),
                  sineOut(moveTo(Vec2(0.5f * batWidth, 0.5f * batWidth), 0.5f))});
    forever(nodes.at({10, 10, 0}), {sineIn(rotateTo(-10.0f, 0.4f)), sineIn(rotateTo(0.0f, 0.5f))});
    forever(nodes.at({10, 10, 1}), {sineIn(rotateTo(10.0f, 0.4f)), sineIn(rotateTo(0.0f, 0.5f))});

    Node* ghost = nodes.at({12, 0});
    // The ghost runs three loops at once: a fade to opacity 100 and back every 11 s, a 2 s squash,
    // and a bob measured on row 12's width.
    forever(ghost, {wait(5.0f), fadeTo(100, 2.0f), wait(3.0f), fadeIn(1.0f)});
    forever(ghost, {scaleTo(0.98f, 1.02f, 1.0f), scaleTo(1.02f, 0.98f, 1.0f)});
    bobByWidth(ghost, widthOf(nodes.at({12})), 0.7f, 2.0f, sineOut);

    // Mirrored pair: rocking for 1.4 s then resting 5.5 s, a 6.9 s cycle.
    forever(nodes.at({11, 0}), {sineIn(rotateTo(-15.0f, 0.4f)), sineOut(rotateTo(4.0f, 0.3f)),
                                sineIn(rotateTo(-15.0f, 0.4f)), sineOut(rotateTo(4.0f, 0.3f)), wait(5.5f)});
    forever(nodes.at({11, 1}), {sineIn(rotateTo(15.0f, 0.4f)), sineOut(rotateTo(-5.0f, 0.3f)),
                                sineIn(rotateTo(15.0f, 0.4f)), sineOut(rotateTo(-5.0f, 0.3f)), wait(5.5f)});
    Node* spider = nodes.at({89});
    // Scale and swing loops have 6 s and 10 s cycles, so their phases drift apart and line up
    // again only every 30 s.
    forever(spider, {scaleTo(1.05f, 3.0f), scaleTo(0.95f, 3.0f)});
    forever(spider, {sineInOut(rotateTo(30.0f, 5.0f)), sineInOut(rotateTo(-30.0f, 5.0f))});
    delayedSpins(nodes, 38, 5);

    // One EmergingGroup is configured and reused: row 51 keeps every value row 50 used except the
    // two changed after the first call, so those assignments must stay after it.
    EmergingGroup bats;
    bats.swayDelay = 2.0f;
    bats.swayFactor = 0.7f;
    bats.startSpread = 0.5f;
    bats.tripBase = 3.0f;
    bats.tripSpread = 0.5f;
    bats.travel = 0.25f;
    bats.scaleFactor = 1.5f;
    bats.fading = true;
    emergingGroup(nodes.at({50}), pictureHeight, bats);
    bats.rightFirst = true;
    bats.tripSpread = 2.0f;
    emergingGroup(nodes.at({51}), pictureHeight, bats);

    nodes.eachChild({40}, 0, 1, [](Node* child, int i) {
        // t = 4 - i: child 0 takes 4 s per leg, child 1 takes 3 s and starts large, so the pair
        // never breathe together.
        const float t = 4.0f - static_cast<float>(i);
        ActionInterval* small = sineInOut(scaleTo(0.98f, 0.98f, t));
        ActionInterval* large = sineInOut(scaleTo(1.05f, 1.04f, t));
        if (i == 0) {
            forever(child, {small, large});
        } else {
            forever(child, {large, small});
        }
    });
    idlePick(nodes.at({42}), 0.2f, 5, popFlash());

    struct Squash {
        float d, sx1, sy1, sx2, sy2;
    };
    // One entry per child tagged 0..6 of row 30: duration, then two (x, y) scales; e.g. child 1
    // goes to (0.95, 1.03) and then (1.05, 0.95), 0.38 s each.
    static constexpr Squash kSquash[] = {{0.40f, 1.05f, 0.95f, 0.95f, 1.05f}, {0.38f, 0.95f, 1.03f, 1.05f, 0.95f},
                                         {0.36f, 0.95f, 1.03f, 1.05f, 0.95f}, {0.34f, 1.05f, 0.95f, 0.95f, 1.04f},
                                         {0.32f, 1.05f, 0.95f, 0.95f, 1.04f}, {0.30f, 1.05f, 0.95f, 0.95f, 1.05f},
                                         {0.30f, 0.95f, 1.05f, 1.05f, 0.95f}};
    // The range 0..6 must match kSquash's seven entries, because the tag indexes the table
    // directly.
    nodes.eachChild({30}, 0, 6, [](Node* child, int i) {
        const Squash& s = kSquash[i];
        forever(child, {scaleTo(s.sx1, s.sy1, s.d), scaleTo(s.sx2, s.sy2, s.d)});
    });
}

// Fairy tales.
void MainMenuScene::startPack3Animation(Node* page)
{
    const PageNodes nodes(page, 2);
    Node* princess = nodes.at({10, 0});
    // Positions are in units of row 10's width w: the princess steps between (w, 0.5 w) and (0.5
    // w, 0.5 w) in 0.5 s, each after a 3 s rest.
    const float castleWidth = widthOf(nodes.at({10}));
    forever(princess, {wait(3.0f), sineInOut(moveTo(Vec2(castleWidth, 0.5f * castleWidth), 0.5f)), wait(3.0f),
                       sineInOut(moveTo(Vec2(0.5f * castleWidth, 0.5f * castleWidth), 0.5f))});
    // Same 3 + 0.5 + 3 + 0.5 s timing as the step loop, so she leans -10 degrees exactly while
    // stepped out.
    forever(princess, {wait(3.0f), sineInOut(rotateTo(-10.0f, 0.5f)), wait(3.0f), sineInOut(rotateTo(0.0f, 0.5f))});
    Node* star = nodes.at({12});
    // Two quick blinks every 6.6 s: a 6 s wait and three 0.2 s waits.
    forever(star, {wait(6.0f), frame(star, 1), wait(0.2f), frame(star, 0), wait(0.2f), frame(star, 1), wait(0.2f),
                   frame(star, 0)});
    // Node 11/10 bobs by row 11's width with 1 s legs while its two children under 10 flutter ±5
    // degrees every 0.16 s.
    bobByWidth(nodes.at({11, 10}), widthOf(nodes.at({11})), 0.7f, 1.0f, sineOut);
    forever(nodes.at({11, 10, 10, 0}), {rotateTo(-5.0f, 0.08f), rotateTo(0.0f, 0.08f)});
    forever(nodes.at({11, 10, 10, 1}), {rotateTo(5.0f, 0.08f), rotateTo(0.0f, 0.08f)});
    delayedSpins(nodes, 43, 4);
    nodes.eachChild({55}, 0, 2, [](Node* frog, int) {
        delayedStart(frog, [](Node* n) {
            // Each frog draws its own period and direction once: t is 3 s plus a random fraction,
            // and the jump of 30% of its height becomes -h when randomCoinIsEven() is true.
            const float t = 3.0f + randomFraction();
            float h = 0.3f * heightOf(n);
            if (randomCoinIsEven()) h = -h;
            // The three squash steps of t/3 add up to t, so the squash stays aligned with the
            // jump; the second step repeats the first target, holding it.
            forever(n, {together(sineInOut(jump(h, t)),
                                 sequence({scaleTo(0.95f, 1.02f, t / 3.0f), scaleTo(0.95f, 1.02f, t / 3.0f),
                                           scaleTo(1.0f, 1.0f, t / 3.0f)}))});
        });
    });
    drift(nodes.at({23}), {{0.1f, -0.2f}, {-0.1f, 0.2f}, {5.0f, 5.5f}});
}

// Sweets.
void MainMenuScene::startPack4Animation(Node* page)
{
    const PageNodes nodes(page, 3);
    // Opposite shakes of 0.875 s after 4 s and 5 s waits give cycles of 4.875 s and 5.875 s, so
    // the two drift out of step.
    forever(nodes.at({13, 0}), {wait(4.0f), shake(7.0f, 0.25f)});
    forever(nodes.at({14, 0}), {wait(5.0f), shake(-7.0f, 0.25f)});
    nodes.eachChild({12}, 0, 1, [](Node* lollipop, int) {
        // Three full turns in 9 s one way, then three back; the ease applies to all three turns
        // together, not to each.
        forever(lollipop, {sineInOut(times(3, turnBy(360.0f, 3.0f))), sineInOut(times(3, turnBy(-360.0f, 3.0f)))});
    });
    Node* mouse = nodes.at({11, 0});
    Node* bee = nodes.at({10, 0});
    // Both peek paths are measured on row 11's width, the bee's too: with width 200 the mouse goes
    // to (100, 100) then (36, 40) and the bee to (100, 100) then (16, 0).
    const float cakeWidth = widthOf(nodes.at({11}));
    const Vec2 v1(0.5f * cakeWidth, 0.5f * cakeWidth), v2(0.18f * cakeWidth, 0.2f * cakeWidth);
    const Vec2 v3(0.5f * cakeWidth, 0.5f * cakeWidth), v4(0.08f * cakeWidth, 0.0f);
    // peek is started from the bee's loop, so a missing bee also stops the mouse; each peek is
    // done within 1.65 s, before the 2 s wait ends and the next 4.5 s wait begins.
    auto peek = [mouse, bee, v1, v2, v3, v4]() {
        once(mouse, {wait(0.75f), sineOut(moveTo(v1, 0.4f)), sineIn(moveTo(v2, 0.5f))});
        once(bee, {wait(0.6f), sineOut(moveTo(v3, 0.4f)), sineIn(moveTo(v4, 0.5f))});
    };
    forever(bee, {wait(4.5f), call(peek), wait(2.0f)});
    drift(nodes.at({40}), {{0.2f, -0.2f, -0.2f}, {0.0f, 0.2f, 0.0f}, {4.0f, 3.5f, 4.3f}});
    idlePick(nodes.at({51}), 0.2f, 5, hop([]() { return randomPick(12) == 0; }));
    idlePick(nodes.at({31}), 0.5f, 3, wiggle());
}

// Space.
void MainMenuScene::startPack5Animation(Node* page)
{
    const PageNodes nodes(page, 4);
    Node* saucer = nodes.at({10, 10});
    forever(saucer, {wait(6.0f), frame(saucer, 1), wait(0.5f), frame(saucer, 0)});
    for (int i = 0; i < 2; ++i) {
        // Mirrored pair at 10/20 and 10/21: each tilts to ±10 degrees twice, 8 s per cycle.
        const float a = i == 0 ? -10.0f : 10.0f;
        forever(nodes.at({10, 20 + i}), {wait(4.0f), sineOut(rotateTo(a, 1.0f)), backOut(rotateTo(0.0f, 1.0f)),
                                         sineOut(rotateTo(a, 1.0f)), backOut(rotateTo(0.0f, 1.0f))});
    }
    // startOrbit also raises the sun, node 13/10, to z 10.
    startOrbit(nodes);
    Node* sun = nodes.at({13, 10});
    // The sun pulses to 0.9 over 1.4 s and back over 2.2 s while turning once every 80 s.
    forever(sun, {scaleTo(0.9f, 1.4f), scaleTo(1.0f, 2.2f)});
    forever(sun, {turnBy(-360.0f, 80.0f)});
    Node* satelliteArea = nodes.at({12});
    // Satellite 12/10 moves between row 12's centre and (0.66 w, 0.12 h), using both of row 12's
    // sizes, 2.5 s each way.
    const float w12 = widthOf(satelliteArea), h12 = heightOf(satelliteArea);
    foreverSineWhole(nodes.at({12, 10}),
                     {moveTo(Vec2(0.5f * w12, 0.5f * h12), 2.5f), moveTo(Vec2(0.66f * w12, 0.12f * h12), 2.5f)});
    Node* launchPad = nodes.at({11});
    Node* rocket = nodes.at({11, 0});
    Node* shadow = nodes.at({11, 1});
    const float padWidth = widthOf(launchPad);
    // Dust goes on the pad, not the rocket, so it stays on the ground as the rocket climbs; it
    // fires at lift-off and again on landing.
    auto dust = [launchPad, shadow]() { addDust(launchPad, shadow); };
    // With pad width 100 the rocket climbs to (50, 130) in 1 s and lands back at (50, 50) in 2 s,
    // a 6.5 s cycle.
    forever(rocket, {wait(3.5f), call(dust), sineOut(moveTo(Vec2(0.5f * padWidth, 1.3f * padWidth), 1.0f)),
                     sineIn(moveTo(Vec2(0.5f * padWidth, 0.5f * padWidth), 2.0f)), call(dust)});
    // Same 3.5 + 1 + 2 s timing as the rocket, so the shadow shrinks to 0.6 exactly while the
    // rocket is up.
    forever(shadow, {wait(3.5f), sineOut(scaleTo(0.6f, 1.0f)), sineIn(scaleTo(1.0f, 2.0f))});
    delayedSpins(nodes, 35, 5);
    // The markers are looked up once; the lambda holds its own copy of the list and replays it
    // every 5.5 s.
    const std::vector<ShootingStar> stars = findShootingStars(nodes);
    forever(nodes.at({95}), {call([stars]() { flyIn(stars); }), wait(5.5f)});
    delayedStart(nodes.at({99}), [](Node* n) { randomJump(n, 0.3f); });
    delayedStart(nodes.at({98}), [](Node* n) { randomJump(n, -0.2f); });
}

// Christmas.
void MainMenuScene::startPack6Animation(Node* page)
{
    const PageNodes nodes(page, 5);
    // shake(7, 0.3) lasts 1.05 s, so these three loops repeat every 5.05, 6.05 and 6.55 s.
    forever(nodes.at({10}), {wait(4.0f), shake(7.0f, 0.3f)});
    forever(nodes.at({11}), {wait(5.0f), shake(-7.0f, 0.3f)});
    forever(nodes.at({13}), {wait(5.5f), shake(-7.0f, 0.3f)});
    Node* broom = nodes.at({12, 10, 1});
    // The sweep is started from the parent 12/10's loop and lasts 2.4 s, as long as the trailing
    // wait, so one sweep ends as the next 4.5 s wait begins; a missing 12/10 leaves the broom
    // still.
    forever(nodes.at({12, 10}), {wait(4.5f), call([broom]() {
                                     once(broom, {sineIn(rotateTo(0.0f, 0.6f)), sineOut(rotateTo(20.0f, 0.6f)),
                                                  sineIn(rotateTo(0.0f, 0.6f)), sineOut(rotateTo(20.0f, 0.6f))});
                                 }),
                                 wait(2.4f)});
    Node* reindeer = nodes.at({99});
    if (reindeer) {
        // Rest and leap are read once: a 100 × 50 reindeer at (300, 200) leaps to (310, 208) in 1
        // s and settles back in 2 s.
        const Vec2 rest = reindeer->getPosition();
        const Vec2 leap(rest.x + 0.1f * widthOf(reindeer), rest.y + 0.16f * heightOf(reindeer));
        forever(reindeer, {wait(4.0f), sineOut(moveTo(leap, 1.0f)), backOut(moveTo(rest, 2.0f))});
    }
    idlePick(nodes.at({19}), 2.3f, 3, wiggle());
    idlePick(nodes.at({22}), 1.8f, 2, hop(randomCoinIsEven));
    const float pictureHeight = heightOf(nodes.container());
    // Settings accumulate across the three calls: row 31 keeps row 30's tripSpread and travel, and
    // row 32 keeps all of row 31's plus swayDelay 2 and swayFactor 0.7, so reordering these lines
    // changes the rows.
    EmergingGroup flakes;
    flakes.rightFirst = true;
    flakes.startSpread = 0.8f;
    flakes.tripBase = 2.5f;
    flakes.tripSpread = 0.5f;
    flakes.travel = -0.3f;
    emergingGroup(nodes.at({30}), pictureHeight, flakes);
    flakes.swayDelay = 1.0f;
    flakes.rightFirst = false;
    flakes.startSpread = 0.5f;
    flakes.tripBase = 2.0f;
    emergingGroup(nodes.at({31}), pictureHeight, flakes);
    flakes.swayDelay = 2.0f;
    flakes.swayFactor = 0.7f;
    emergingGroup(nodes.at({32}), pictureHeight, flakes);
}

// Sea.
void MainMenuScene::startPack7Animation(Node* page)
{
    const PageNodes nodes(page, 6);
    // Sizes come from the node tagged -10: with a 500-high water node, risers climb 300, columns
    // sway 15 and swimmers dip 21 (0.07 × 300).
    const float waterHeight = heightOf(nodes.at({-10}));
    const float rise = 0.6f * waterHeight;
    riseAndSway(nodes, 0.03f * waterHeight, rise);
    Node* puffer = nodes.at({8, 5});
    Node* puffed = nodes.at({8, 4});
    // Swaps the two puffer pictures by visibility; each is checked for null on its own.
    auto setPuffed = [puffer, puffed](bool on) {
        if (puffer) puffer->setVisible(!on);
        if (puffed) puffed->setVisible(on);
    };
    // Driven from row 8's loop: every 6.2 s the puffed picture shows for 0.2 s, so a missing row 8
    // stops the puff even if both pictures exist.
    forever(nodes.at({8}), {wait(6.0f), call([setPuffed]() { setPuffed(true); }), wait(0.2f),
                            call([setPuffed]() { setPuffed(false); })});
    swayForever(nodes.at({8, 3}), 1.0f, 5.0f);
    swayForever(nodes.at({8, 1}), 1.0f, -5.0f);
    // Rows 2..5 each bob below their own start position and back, 3 s per cycle; a missing row is
    // logged and skipped.
    for (int tag = 2; tag <= 5; ++tag) {
        Node* swimmer = nodes.at({tag});
        if (!swimmer) continue;
        const Vec2 rest = swimmer->getPosition();
        forever(swimmer, {sineInOut(moveTo(Vec2(rest.x, rest.y - 0.07f * rise), 1.5f)), sineInOut(moveTo(rest, 1.5f))});
    }
    swayForever(nodes.at({6, 1}), 1.0f, -10.0f);
    swayForever(nodes.at({6, 4}), 1.0f, 10.0f);
    swayForever(nodes.at({6, 2}), 2.0f, 5.0f);
    swayForever(nodes.at({7, 2}), 1.0f, -10.0f);
    swayForever(nodes.at({7, 3}), 1.0f, 10.0f);
    swayForever(nodes.at({7, 4}), 1.0f, 10.0f);
    swayForever(nodes.at({7, 5}), 1.0f, -10.0f);
}

// Professions.
void MainMenuScene::startPack8Animation(Node* page)
{
    const PageNodes nodes(page, 7);
    // Each shake(±7, 0.3) lasts 1.05 s: row 1 repeats every 6.05 s and row 2 shakes without pause.
    forever(nodes.at({1}), {wait(1.0f), shake(7.0f, 0.3f), wait(4.0f)});
    forever(nodes.at({2}), {shake(-7.0f, 0.3f)});
    forever(nodes.at({3}), {wait(3.0f), shake(-7.0f, 0.3f)});
    // Rows 4 and 5 shake, shrink to 0.8 over 1.4 s and regrow over 2.2 s, a 4.65 s cycle; row 6
    // adds a 5 s wait.
    forever(nodes.at({4}), {shake(-7.0f, 0.3f), scaleTo(0.8f, 1.4f), scaleTo(1.0f, 2.2f)});
    forever(nodes.at({5}), {shake(-7.0f, 0.3f), scaleTo(0.8f, 1.4f), scaleTo(1.0f, 2.2f)});
    forever(nodes.at({6}), {wait(5.0f), shake(-7.0f, 0.3f), scaleTo(0.8f, 1.4f), scaleTo(1.0f, 2.2f)});
    forever(nodes.at({7}), {wait(5.0f), shake(-7.0f, 0.3f)});
    for (int tag : {8, 9}) {
        Node* worker = nodes.at({tag});
        // Workers 8 and 9 differ only in the opening wait, so their cycles are 10.2 s and 12.2 s
        // and drift apart.
        forever(worker, {wait(tag == 8 ? 2.0f : 4.0f), frame(worker, 1), wait(0.2f), frame(worker, 2), wait(2.0f),
                         sineInOut(rotateTo(10.0f, 1.0f)), sineInOut(rotateTo(-10.0f, 2.0f)),
                         sineInOut(rotateTo(0.0f, 1.0f)), wait(2.0f)});
    }
    Node* singer = nodes.at({10});
    // The singer alternates frames 1 and 2 after each 6 s wait, a 6.6 s cycle.
    forever(singer, {wait(6.0f), frame(singer, 1), wait(0.2f), frame(singer, 2), wait(0.2f), frame(singer, 1),
                     wait(0.2f), frame(singer, 2)});
}

// Dinosaurs.
void MainMenuScene::startPack9Animation(Node* page)
{
    const PageNodes nodes(page, 8);
    Node* container = nodes.container();
    // A missing container was logged when nodes was built; nothing below can run without it.
    if (!container) return;
    // Seven offsets added to a 2 s base leg, so a child takes between 2.3 and 4.1 s per leg.
    std::vector<float> offsets{0.3f, 0.8f, 1.2f, 1.7f, 2.1f, 0.5f, 1.1f};
    size_t swingCount = 0, floatCount = 0;
    bool wrapLogged = false;
    // A page may hold more swinging or floating children than there are offsets: they wrap.
    auto offsetAt = [&offsets, &wrapLogged](size_t& counter) {
        // Each kind keeps its own counter; the eighth child of a kind (counter 7) wraps to
        // offsets[0], and only the first wrap of either kind is logged.
        if (counter >= offsets.size() && !wrapLogged) {
            log("MainMenuScene: pack 8 has more than %zu swinging or floating children; offsets repeat",
                offsets.size());
            wrapLogged = true;
        }
        // Reads, then increments the caller's counter, so swinging and floating children advance
        // separately.
        return offsets[counter++ % offsets.size()];
    };
    for (Node* child : container->getChildren()) {
        // Only direct children tagged 2 swing and tagged 1 float; other tags are left alone here.
        if (child->getTag() == 2) {
            // Shuffled before every swinging child's pick, so swing times are random draws that
            // can repeat; floating children read the list in whatever order the latest shuffle
            // left.
            randomShuffle(offsets);
            const float t = 2.0f + offsetAt(swingCount);
            repeatChain(child, {createRotateAction(kSineInOut, kNoTag, t, 100.0f),
                                createRotateAction(kSineInOut, kNoTag, t, -100.0f)});
        } else if (child->getTag() == 1) {
            const float t = 2.0f + offsetAt(floatCount);
            const Vec2 rest = child->getPosition();
            // The rest position is read once, so the float goes between getScreenHeight(0.01f)
            // above and getScreenHeight(-0.01f) from it, t s per leg.
            repeatChain(child, {createMoveXYAction(kSineInOut, kNoTag, t, rest.x, rest.y + getScreenHeight(0.01f)),
                                createMoveXYAction(kSineInOut, kNoTag, t, rest.x, rest.y + getScreenHeight(-0.01f))});
        }
    }
    // Periods are drawn once per start as 3 s plus randomPick(3): node 3/0 starts hidden and
    // flashes in, node 4/1 starts visible and blinks out.
    blinkForever(nodes.at({3, 0}), 9, true, 3.0f + static_cast<float>(randomPick(3)), true);
    blinkForever(nodes.at({4, 1}), 10, false, 3.0f + static_cast<float>(randomPick(3)), false);
    Node* longNeck = nodes.at({4});
    // The nod wait is drawn once; the nod itself is five 0.5 s rotations, 2.5 s after the wait.
    const float nodWait = 3.0f + static_cast<float>(randomPick(3));
    repeatChain(longNeck,
                {createDelayAction(kNoTag, nodWait), createRotateAction(kSineOut, kNoTag, 0.5f, 7.0f),
                 createRotateAction(kSineOut, kNoTag, 0.5f, -2.0f), createRotateAction(kSineOut, kNoTag, 0.5f, 7.0f),
                 createRotateAction(kSineOut, kNoTag, 0.5f, -2.0f), createRotateAction(kSineOut, kNoTag, 0.5f, 0.0f)});
    blinkForever(nodes.at({5, 0}), 9, true, 3.0f + static_cast<float>(randomPick(2)), true);
    Node* flier = nodes.at({5});
    // Without row 5 the bob and wings are skipped; the 5/0 blink above has already handled its own
    // null.
    if (!flier) return;
    const Vec2 rest = flier->getPosition();
    repeatChain(flier, {createMoveXYAction(kSineInOut, kNoTag, 1.0f, rest.x, rest.y + getScreenHeight(0.015f)),
                        createMoveXYAction(kSineInOut, kNoTag, 1.0f, rest.x, rest.y + getScreenHeight(-0.015f))});
    // Only the flier's direct children tagged 2 flap: squashed to (0.95, 0.55) and restored over
    // 0.5 s each, a 1 s beat matching one leg of the bob.
    for (Node* wing : flier->getChildren()) {
        if (wing->getTag() != 2) continue;
        repeatChain(wing, {applyEase(ScaleTo::create(0.5f, 0.95f, 0.55f), kSineInOut),
                           applyEase(ScaleTo::create(0.5f, 1.0f), kSineInOut)});
    }
}
