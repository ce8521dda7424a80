/*
 * Describes each pack's menu page as a node tree in card pixels (origin bottom-left, 1000 by 720),
 * together with the list of sheet frames that tree draws. The small helpers emoji, shape,
 * mirrored, tinted and cut build PageArt values. PageBuilder turns each one into a sprite node and
 * gives it a frame name; identical drawings share one name. One function per pack places its
 * sprites in absolute card coordinates, even when nested, and passes the card to finish.
 * buildPageSpec picks that function by pack number, and menuDecorationCodes returns the five
 * gallery decoration codes for a pack.
 */
#include "MenuPages.h"

#include <cmath>
#include <map>

#include "MenuLayout.h"

namespace assetgen {
namespace {

// Rounds to the nearest even integer, so every frame has even hd sizes and halves exactly for the
// sd set; e.g. even(115) gives lround(57.5) = 58, then 116.
int even(double v) { return static_cast<int>(std::lround(v / 2.0)) * 2; }

// An OpenMoji artwork drawn square, its side rounded to even.
PageArt emoji(const std::string& code, int size)
{
    PageArt art;
    art.code = code;
    art.width = art.height = even(size);
    return art;
}

// Takes the art by value and returns the changed copy, so calls nest, as in mirrored(emoji(...)).
PageArt mirrored(PageArt art)
{
    art.mirror = true;
    return art;
}

// Unless given, the amount is 0.6; an amount of 0 leaves the artwork's colours as they are.
PageArt tinted(PageArt art, Rgb colour, double amount = 0.6)
{
    art.tint = colour;
    art.tintAmount = amount;
    return art;
}

// The left, middle or right part of a square artwork.
PageArt cut(PageArt art, double from, double to)
{
    // Keeps the height and narrows the width to the slice's share of it.
    art.cutFrom = from;
    art.cutTo = to;
    // For a 180 artwork cut from 1/3 to 2/3, the width is even(60.0) = 60, so the frame is 60 by
    // 180.
    art.width = even(art.height * (to - from));
    return art;
}

// A drawn shape, not an artwork; colour defaults to a value-initialised Rgb when left out.
PageArt shape(const std::string& name, int width, int height, Rgb colour = {})
{
    PageArt art;
    art.shape = name;
    art.width = even(width);
    art.height = even(height);
    art.colour = colour;
    return art;
}

// Builds one page's tree in card pixels; frames with the same drawing share one sheet frame.
class PageBuilder {
public:
    // The pack number is kept so that frameFor can prefix frame names with pack + 1.
    explicit PageBuilder(int pack) { spec_.pack = pack; }

    // A sprite centred at (x, y); the anchor moves the pivot, not the picture.
    PageNode sprite(int tag, const PageArt& art, double x, double y, double anchorX = 0.5, double anchorY = 0.5)
    {
        // node.x/y is the pivot, so it is shifted from the requested centre by the anchor's
        // offset. With anchorY 0.05, height 100 and y 125, node.y = 125 - 0.45 * 100 = 80, and the
        // picture stays centred at 125.
        PageNode node;
        node.tag = tag;
        node.frame = frameFor(art);
        node.width = art.width;
        node.height = art.height;
        node.anchorX = anchorX;
        node.anchorY = anchorY;
        node.x = x + (anchorX - 0.5) * art.width;
        node.y = y + (anchorY - 0.5) * art.height;
        return node;
    }

    // An invisible box that groups children and gives them a measurable parent.
    PageNode box(int tag, int width, int height, double x, double y)
    {
        // A box is a real sprite with a "box" shape frame. Equal sizes give equal keys, so
        // same-sized boxes share one frame.
        return sprite(tag, shape("box", width, height), x, y);
    }

    // A node whose children are alternative pictures of one thing; `shown` is visible at first.
    PageNode frames(int tag, const std::vector<std::pair<int, PageArt>>& alternatives, int shown, double x, double y)
    {
        // alternatives must not be empty, because the holder takes its size from the first entry.
        const PageArt& first = alternatives.front().second;
        PageNode holder = box(tag, first.width, first.height, x, y);
        for (const auto& [frameTag, art] : alternatives) {
            PageNode picture = sprite(frameTag, art, x, y);
            // Exactly the alternative whose tag equals `shown` starts visible. If no tag matches,
            // all of them start hidden.
            picture.visible = frameTag == shown;
            holder.children.push_back(picture);
        }
        return holder;
    }

    // Moves the collected spec out, so a builder serves one page; calling finish again would
    // return an emptied frame list.
    PageSpec finish(PageNode card)
    {
        spec_.card = std::move(card);
        return std::move(spec_);
    }

private:
    std::string frameFor(const PageArt& art)
    {
        // The key joins every PageArt field, so two arts differing in any field get separate
        // frames. Art that is identical, even across different nodes or rows, reuses the first
        // name.
        std::string key = art.code + "|" + art.shape + "|" + std::to_string(art.width) + "x" +
                          std::to_string(art.height) + "|" + (art.mirror ? "m" : "") + std::to_string(art.rotate) +
                          "|" + art.tint.hex() + std::to_string(art.tintAmount) + "|" + std::to_string(art.cutFrom) +
                          "-" + std::to_string(art.cutTo) + "|" + std::to_string(art.squash) + "|" + art.overlay + "|" +
                          art.thread + "|" + art.colour.hex();
        auto it = names_.find(key);
        if (it != names_.end()) return it->second;
        // Boxes are named by their size; other frames by the count of keys so far plus one. Boxes
        // also count, so numbers skip. In animals, the card becomes menu-p1-1.png, the clouds' row
        // box takes the second key, and the first cloud becomes menu-p1-3.png.
        std::string name = "menu-p" + std::to_string(spec_.pack + 1) + "-" +
                           (art.shape == "box" ? "box-" + std::to_string(art.width) + "x" + std::to_string(art.height)
                                               : std::to_string(names_.size() + 1)) +
                           ".png";
        // The frame is recorded only the first time its key appears, so spec_.frames lists each
        // drawing once, in first-use order.
        names_[key] = name;
        spec_.frames.push_back({name, art});
        return name;
    }

    PageSpec spec_;
    std::map<std::string, std::string> names_;
};

// The card's centre, (500, 360); a "card" sprite placed here covers the whole card.
const double kCx = kCardWidth / 2.0, kCy = kCardHeight / 2.0;

// A group of small copies of one artwork, tagged 0.. in the order given.
PageNode row(PageBuilder& b, int tag, const std::vector<PageArt>& arts,
             const std::vector<std::pair<double, double>>& at, double anchorY = 0.5)
{
    // The holder box spans the points' bounding box plus 20 pixels and is centred on it. For the
    // clouds at (330,630) and (720,650), that is 410 by 40 centred at (525,640).
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& [x, y] : at) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    PageNode group = b.box(tag, even(maxX - minX + 20), even(maxY - minY + 20), (minX + maxX) / 2, (minY + maxY) / 2);
    // Arts are reused in turn by index modulo their count, so arts must not be empty. The sprite
    // for point i gets tag i.
    for (size_t i = 0; i < at.size(); ++i)
        group.children.push_back(
            b.sprite(static_cast<int>(i), arts[i % arts.size()], at[i].first, at[i].second, 0.5, anchorY));
    return group;
}

PageSpec animals(PageBuilder& b)
{
    // Every page starts with the full-card sprite tagged -10, and everything else is added as its
    // children.
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(row(b, 33, {emoji("2601", 180), emoji("2601", 140)}, {{330, 630}, {720, 650}}));
    card.children.push_back(b.frames(10, {{0, emoji("1F435", 300)}, {1, emoji("1F648", 300)}}, 0, 185, 330));
    card.children.push_back(b.frames(12, {{0, emoji("1F63A", 260)}, {1, emoji("1F638", 260)}}, 0, 820, 300));
    // Anchored at 0.3 of its height, the dog's pivot sits at 330 - 0.2 * 160 = 298, below the
    // picture's centre.
    PageNode dog = b.box(13, 160, 160, 500, 330);
    dog.children.push_back(b.sprite(0, emoji("1F436", 160), 500, 330, 0.5, 0.3));
    card.children.push_back(dog);
    // Both chicks pivot near their bottom edge (anchor 0.05), at the same height, one of them
    // mirrored.
    PageNode chicks = b.box(11, 240, 110, 470, 125);
    chicks.children.push_back(b.sprite(0, emoji("1F425", 100), 420, 125, 0.5, 0.05));
    chicks.children.push_back(b.sprite(1, mirrored(emoji("1F425", 100)), 525, 125, 0.5, 0.05));
    card.children.push_back(chicks);
    card.children.push_back(
        row(b, 30, {emoji("1F3F5", 60)}, {{70, 45}, {180, 40}, {290, 50}, {640, 45}, {750, 40}, {920, 48}}));
    card.children.push_back(row(b, 22, {emoji("1F98B", 70), emoji("1F41D", 70)},
                                {{330, 520}, {620, 560}, {930, 510}, {110, 560}, {700, 430}}));
    return b.finish(card);
}

PageSpec halloween(PageBuilder& b)
{
    // Every artwork later in this function is a child of this card, so it draws over the card.
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(
        row(b, 38, {emoji("2B50", 40)}, {{90, 520}, {300, 690}, {430, 610}, {580, 680}, {700, 640}, {960, 680}}));
    PageNode things = b.box(40, 760, 420, 560, 300);
    things.children.push_back(b.sprite(0, emoji("1F3DA", 400), 500, 290, 0.5, 0.04));
    things.children.push_back(b.sprite(1, emoji("1F52E", 140), 830, 190, 0.5, 0.05));
    card.children.push_back(things);
    // Little bats leave the chimney: they start there, hidden until their first trip.
    for (int group = 0; group < 2; ++group) {
        // Group 0 sits at (430,425) and group 1 at (515,410). Within a group, bats are 15 pixels
        // apart, and the outer two sit 5 lower.
        double gx = 430 + 85 * group, gy = 425 - 15 * group;  // the chimney and the broken roof
        PageNode bats = b.box(50 + group, 80, 60, gx, gy);
        for (int i = 0; i < 3; ++i) {
            PageNode bat = b.sprite(i, emoji("1F987", 40), gx - 15 + 15 * i, gy - 5 + 5 * (i % 2));
            // Opacity 0 rather than visible = false keeps the bats hidden while leaving them
            // present.
            bat.opacity = 0;
            bats.children.push_back(bat);
        }
        card.children.push_back(bats);
    }
    // Each of the five items holds a tinted sparkle and a glowing star at the same spot, both at
    // opacity 0.
    PageNode sparkles = b.box(42, 260, 220, 830, 230);
    const std::pair<double, double> around[] = {{755, 290}, {905, 290}, {830, 330}, {735, 190}, {925, 190}};
    for (int i = 0; i < 5; ++i) {
        PageNode item = b.box(i, 50, 50, around[i].first, around[i].second);
        PageNode pop = b.sprite(0, tinted(emoji("2728", 50), {150, 90, 230}), around[i].first, around[i].second);
        PageNode flash = b.sprite(1, emoji("1F31F", 50), around[i].first, around[i].second);
        pop.opacity = flash.opacity = 0;
        item.children.push_back(pop);
        item.children.push_back(flash);
        sparkles.children.push_back(item);
    }
    card.children.push_back(sparkles);
    PageNode owls = b.box(11, 240, 120, 160, 210);
    owls.children.push_back(b.sprite(0, emoji("1F989", 110), 105, 215, 0.5, 0.05));
    owls.children.push_back(b.sprite(1, mirrored(emoji("1F989", 110)), 220, 215, 0.5, 0.05));
    card.children.push_back(owls);
    PageNode ghost = b.box(12, 200, 200, 290, 440);
    ghost.children.push_back(b.sprite(0, emoji("1F47B", 200), 290, 440));
    card.children.push_back(ghost);
    // The bat: a body strip whose wings pivot at the shoulders; the body rests at (w/2, w/2) of its holder.
    const double batX = 810, batY = 560;
    PageNode batHolder = b.box(10, 60, 60, batX, batY);
    // The middle third of the bat is the body, 60 by 180. The left wing is pivoted on its right
    // edge: 750 + 0.5 * 60 = 780, the body's left edge. The right wing mirrors this at 840.
    PageNode body = b.sprite(10, cut(emoji("1F987", 180), 1.0 / 3, 2.0 / 3), batX, batY);
    body.children.push_back(b.sprite(0, cut(emoji("1F987", 180), 0, 1.0 / 3), batX - 60, batY, 1.0, 0.55));
    body.children.push_back(b.sprite(1, cut(emoji("1F987", 180), 2.0 / 3, 1), batX + 60, batY, 0.0, 0.55));
    batHolder.children.push_back(body);
    card.children.push_back(batHolder);
    // The height is set to 260 after emoji made the 100 square, leaving room for the thread drawn
    // from the top edge.
    PageArt spider = emoji("1F577", 100);
    spider.height = 260;
    spider.thread = "top";
    // Anchor 1.0 on the top puts the pivot at 590 + 0.5 * 260 = 720, the card's top edge.
    card.children.push_back(b.sprite(89, spider, 600, kCardHeight - 130, 0.5, 1.0));
    std::vector<std::pair<double, double>> garland;
    // Seven pumpkins, from x = 80 to 710 in steps of 105. With anchor 0.85, each pivots at 75 +
    // 0.35 * 70 = 99.5.
    for (int i = 0; i < 7; ++i) garland.push_back({80 + 105 * i, 75});
    card.children.push_back(row(b, 30, {emoji("1F383", 70)}, garland, 0.85));
    return b.finish(card);
}

PageSpec fairyTales(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    // A tint amount of 0.35 turns the clouds pink only lightly.
    Rgb pink{255, 200, 230};
    card.children.push_back(row(b, 23, {tinted(emoji("2601", 180), pink, 0.35), tinted(emoji("2601", 140), pink, 0.35)},
                                {{270, 640}, {780, 655}}));
    // The princess hides behind the castle's middle and leans out to its right edge.
    PageNode castle = b.box(10, 360, 360, 520, 320);
    // The princess is added before the castle of the same size and centre, so the castle draws
    // over her.
    castle.children.push_back(b.sprite(0, emoji("1F478", 160), 520, 320));
    castle.children.push_back(b.sprite(-1, emoji("1F3F0", 360), 520, 320));
    card.children.push_back(castle);
    card.children.push_back(b.frames(12, {{0, emoji("2B50", 80)}, {1, emoji("1F31F", 80)}}, 0, 520, 540));
    const double angelX = 170, angelY = 560;
    PageNode angelHolder = b.box(11, 140, 140, angelX, angelY);
    // Children draw over their parent, so the wings come first and the cherub's picture after them.
    PageNode angel = b.box(10, 140, 140, angelX, angelY);
    PageNode wings = b.box(10, 140, 140, angelX, angelY);
    // Wing pivots sit toward the body: the left wing's is at 120 + 0.4 * 90 = 156, the mirrored
    // right wing's at 220 - 0.4 * 90 = 184.
    wings.children.push_back(b.sprite(0, emoji("1FABD", 90), angelX - 50, angelY + 15, 0.9, 0.3));
    wings.children.push_back(b.sprite(1, mirrored(emoji("1FABD", 90)), angelX + 50, angelY + 15, 0.1, 0.3));
    angel.children.push_back(wings);
    angel.children.push_back(b.sprite(-1, emoji("1F47C", 140), angelX, angelY));
    angelHolder.children.push_back(angel);
    card.children.push_back(angelHolder);
    card.children.push_back(
        row(b, 43, {emoji("2728", 50)}, {{300, 630}, {80, 450}, {270, 470}, {420, 610}, {640, 610}}));
    card.children.push_back(row(b, 55, {emoji("1F438", 100)}, {{120, 130}, {800, 110}, {915, 160}}));
    return b.finish(card);
}

PageSpec sweets(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(row(b, 40,
                                {tinted(emoji("1F388", 100), {255, 215, 60}, 0.95), emoji("1F388", 100),
                                 tinted(emoji("1F388", 100), {80, 150, 255}, 0.95)},
                                {{130, 600}, {320, 650}, {880, 620}}));
    // The mouse rests behind the cake and peeks out above it; both places are fractions of the
    // holder's width, so the holder is as wide as the peek needs.
    const double cakeLeft = 330, cakeBottom = 150, holderW = 600;
    // The holder is 600 by 300 and centred at (630,300), so its bottom-left corner is (330,150).
    // The mouse lands at 330 + 0.18 * 600 = 438, 150 + 0.2 * 600 = 270.
    PageNode cakeHolder = b.box(11, static_cast<int>(holderW), 300, cakeLeft + holderW / 2, cakeBottom + 150);
    PageNode mouse = b.sprite(0, emoji("1F42D", 130), cakeLeft + 0.18 * holderW, cakeBottom + 0.2 * holderW);
    // The cake is added after the mouse, so it draws over the mouse.
    PageNode cake = b.sprite(-1, emoji("1F382", 300), cakeLeft + 180, cakeBottom + 132);
    cakeHolder.children.push_back(mouse);
    cakeHolder.children.push_back(cake);
    const double potLeft = 112, potBottom = 210;
    PageNode potHolder = b.box(10, 200, 200, potLeft + 100, potBottom + 100);
    // The bee's offset uses holderW, the cake holder's width (0.08 * 600 = 48), so it lands at x =
    // 160, the same x as the pot.
    PageNode bee = b.sprite(0, emoji("1F41D", 90), potLeft + 0.08 * holderW, potBottom);
    PageNode pot = b.sprite(-1, emoji("1F36F", 180), potLeft + 48, potBottom + 40);
    potHolder.children.push_back(bee);
    potHolder.children.push_back(pot);
    // Children are added in this order so that the cake holder draws over the pot and the
    // lollipops.
    card.children.push_back(row(b, 12, {emoji("1F36D", 120)}, {{90, 470}, {250, 520}}));
    card.children.push_back(potHolder);
    card.children.push_back(cakeHolder);
    PageNode pudding = b.box(13, 140, 140, 340, 110);
    pudding.children.push_back(b.sprite(0, emoji("1F36E", 140), 340, 110, 0.5, 0.1));
    card.children.push_back(pudding);
    PageNode jelly = b.box(14, 140, 140, 640, 110);
    jelly.children.push_back(b.sprite(0, emoji("E0C7", 140), 640, 110, 0.5, 0.1));
    card.children.push_back(jelly);
    card.children.push_back(row(b, 31, {emoji("1F366", 110), emoji("1F368", 110), emoji("1F9C1", 110)},
                                {{770, 230}, {865, 250}, {955, 225}}, 0.05));
    card.children.push_back(row(b, 51, {emoji("1F36C", 60)}, {{60, 40}, {200, 38}, {490, 40}, {790, 38}, {940, 40}}));
    return b.finish(card);
}

PageSpec space(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(
        row(b, 35, {emoji("2B50", 30)}, {{60, 690}, {200, 470}, {380, 690}, {610, 700}, {700, 530}, {960, 440}}));
    // The sun's face is added last, so it draws over the three small planets.
    PageNode sun = b.box(13, 460, 240, 520, 360);
    PageNode sunFace = b.sprite(10, emoji("1F31E", 220), 520, 360);
    sun.children.push_back(b.sprite(0, emoji("1F30D", 80), 330, 360));
    sun.children.push_back(b.sprite(1, emoji("1FA90", 80), 710, 360));
    sun.children.push_back(b.sprite(2, emoji("1F31B", 80), 520, 480));
    sun.children.push_back(sunFace);
    card.children.push_back(sun);
    PageNode saucer = b.box(10, 260, 180, 210, 580);
    // Both alternatives show the same saucer; the shown one (tag 0) keeps its colours, the other
    // is tinted yellow.
    PageArt lightsOn = tinted(emoji("1F6F8", 220), {255, 230, 90}, 0.45);
    saucer.children.push_back(b.frames(10, {{0, emoji("1F6F8", 220)}, {1, lightsOn}}, 0, 210, 580));
    saucer.children.push_back(b.sprite(20, emoji("1F47D", 70), 170, 625, 0.5, 0.1));
    saucer.children.push_back(b.sprite(21, mirrored(emoji("1F47D", 70)), 250, 625, 0.5, 0.1));
    card.children.push_back(saucer);
    // The satellite rests where the end of its glide puts it: (0.66, 0.12) of its holder.
    const double satLeft = 690, satBottom = 410;
    PageNode satHolder = b.box(12, 300, 300, satLeft + 150, satBottom + 150);
    // The satellite is placed at (690 + 198, 410 + 36) = (888, 446).
    satHolder.children.push_back(b.sprite(10, emoji("1F6F0", 140), satLeft + 0.66 * 300, satBottom + 0.12 * 300));
    card.children.push_back(satHolder);
    // The rocket stands at the middle of its holder, its flattened shadow under it.
    PageNode launch = b.box(11, 200, 200, 110, 265);
    PageArt rocket = emoji("1F680", 200);
    // Negative, so the rocket turns 45 degrees counter-clockwise on screen.
    rocket.rotate = -45;
    PageArt shadow = emoji("1F311", 120);
    // The shadow is flattened to a quarter of its height, and its frame height is set to 30.
    shadow.squash = 0.25;
    shadow.height = 30;
    // The shadow is added first so the rocket draws over it.
    launch.children.push_back(b.sprite(1, shadow, 110, 170));
    launch.children.push_back(b.sprite(0, rocket, 110, 265));
    card.children.push_back(launch);
    // The box covers the whole card, so its children keep card positions.
    PageNode shooting = b.box(95, kCardWidth, kCardHeight, kCx, kCy);
    for (int i = 0; i < 5; ++i) {
        // Each star has an invisible start and end marker. For i = 0 these are (700,700) and
        // (330,470); each next star starts 60 further right and 25 lower.
        PageNode from = b.box(100 + i, 10, 10, 700 + 60 * i, 700 - 25 * i);
        PageNode to = b.box(200 + i, 10, 10, 330 + 60 * i, 470 - 25 * i);
        from.visible = to.visible = false;
        // The star starts on its start marker, at opacity 0; a box's pivot is its centre, so
        // from.x/from.y are the requested point.
        PageNode star = b.sprite(300 + i, emoji("1F320", 60), from.x, from.y);
        star.opacity = 0;
        shooting.children.push_back(from);
        shooting.children.push_back(to);
        shooting.children.push_back(star);
    }
    card.children.push_back(shooting);
    card.children.push_back(b.sprite(99, emoji("1F9D1-200D-1F680", 140), 880, 270));
    card.children.push_back(b.sprite(98, emoji("1F916", 100), 700, 160));
    return b.finish(card);
}

PageSpec christmas(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(b.sprite(-1, emoji("1F384", 340), 500, 300));
    PageNode snowman = b.box(12, 260, 260, 150, 240);
    PageNode man = b.sprite(10, emoji("26C4", 260), 150, 240);
    // With anchor (0.25, 0.75), the broom's pivot is at (255 - 37.5, 235 + 37.5) = (217.5, 272.5).
    man.children.push_back(b.sprite(1, emoji("1F9F9", 150), 255, 235, 0.25, 0.75));
    snowman.children.push_back(man);
    card.children.push_back(snowman);
    // The three gifts pivot near their bottoms. The two tinted copies differ in colour and size,
    // so each gets its own frame.
    card.children.push_back(b.sprite(10, emoji("1F381", 130), 380, 85, 0.5, 0.05));
    card.children.push_back(b.sprite(11, tinted(emoji("1F381", 150), {70, 130, 255}), 560, 95, 0.5, 0.05));
    card.children.push_back(b.sprite(13, tinted(emoji("1F381", 120), {60, 190, 90}), 690, 80, 0.5, 0.05));
    card.children.push_back(b.sprite(99, mirrored(emoji("1F98C", 240)), 850, 240));
    card.children.push_back(row(b, 19, {emoji("1F514", 80)}, {{330, 650}, {680, 660}, {850, 640}}, 0.95));
    card.children.push_back(row(b, 22, {emoji("1F427", 80), mirrored(emoji("1F427", 80))}, {{255, 60}, {945, 60}}));
    // All three rows use this identical flake, so they share one sheet frame.
    PageArt flake = tinted(emoji("2744", 40), {255, 255, 255}, 0.7);
    card.children.push_back(row(b, 30, {flake}, {{120, 690}, {420, 700}}));
    card.children.push_back(row(b, 31, {flake}, {{600, 690}, {880, 700}}));
    card.children.push_back(row(b, 32, {flake}, {{260, 640}, {760, 650}}));
    return b.finish(card);
}

PageSpec sea(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    // Water covers y 120 to 720 and sand covers 0 to 140, so the two overlap by 20.
    card.children.push_back(b.sprite(-10, shape("water", kCardWidth, 600), kCx, 420));
    card.children.push_back(b.sprite(0, shape("sand", kCardWidth, 140), kCx, 70));
    card.children.push_back(b.sprite(1, emoji("1F41A", 80), 880, 60));
    // Each bubble column holds its riser as its first child.
    PageNode columns = b.box(9, 700, 80, 450, 110);
    const double columnX[] = {150, 450, 760};
    for (int i = 0; i < 3; ++i) {
        // The columns step down 5 pixels each: (150,110), (450,105) and (760,100).
        PageNode column = b.box(i, 60, 60, columnX[i], 110 - 5 * i);
        column.children.push_back(b.sprite(0, emoji("1FAE7", 60), columnX[i], 110 - 5 * i));
        columns.children.push_back(column);
    }
    card.children.push_back(columns);
    PageNode reef = b.box(8, 400, 240, 500, 200);
    reef.children.push_back(b.sprite(1, emoji("1FAB8", 120), 400, 165, 0.5, 0.05));
    reef.children.push_back(b.sprite(3, mirrored(emoji("1FAB8", 120)), 600, 165, 0.5, 0.05));
    // The puffed fish is a larger copy at the same centre as the normal one (tag 5), and it starts
    // hidden.
    PageNode puffed = b.sprite(4, emoji("1F421", 176), 500, 260);
    puffed.visible = false;
    reef.children.push_back(puffed);
    reef.children.push_back(b.sprite(5, emoji("1F421", 140), 500, 260));
    card.children.push_back(reef);
    card.children.push_back(b.sprite(2, emoji("1F40B", 260), 720, 540));
    card.children.push_back(b.sprite(3, emoji("1F42C", 180), 290, 560));
    card.children.push_back(b.sprite(4, emoji("1F420", 100), 170, 360));
    card.children.push_back(b.sprite(5, emoji("1FABC", 120), 880, 360));
    PageArt weed = tinted(emoji("1F33F", 100), {40, 170, 130}, 0.5);
    PageNode left = b.box(6, 160, 110, 110, 200);
    // Odd tags sit 10 lower, so weed 1 is at y 190 and weeds 2 and 4 at 200.
    const std::pair<int, double> leftWeeds[] = {{1, 60}, {2, 110}, {4, 160}};
    for (const auto& [tag, x] : leftWeeds)
        left.children.push_back(b.sprite(tag, weed, x, 200 - (tag % 2) * 10, 0.5, 0.05));
    card.children.push_back(left);
    PageNode right = b.box(7, 200, 110, 895, 200);
    for (int tag = 2; tag <= 5; ++tag)
        right.children.push_back(b.sprite(tag, weed, 820 + 50 * (tag - 2), 200 + (tag % 2) * 12, 0.5, 0.05));
    card.children.push_back(right);
    return b.finish(card);
}

PageSpec professions(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(b.sprite(1, emoji("1F692", 240), 180, 440, 0.5, 0.1));
    card.children.push_back(b.sprite(2, emoji("1F693", 200), 480, 430, 0.5, 0.1));
    card.children.push_back(b.sprite(3, emoji("1F691", 220), 780, 440, 0.5, 0.1));
    card.children.push_back(b.sprite(7, emoji("1F69C", 180), 890, 200));
    // The people rest on frame 2; frame 1 adds what they do (a squirt, a heartbeat, a song).
    auto person = [&b](int tag, const std::string& code, const std::string& extra, double x, double y) {
        // The acting frame carries the extra artwork as an overlay in its top-right corner. Both
        // frames are 200, so the holder is 200 square.
        PageArt acting = emoji(code, 200);
        acting.overlay = extra;
        return b.frames(tag, {{1, acting}, {2, emoji(code, 200)}}, 2, x, y);
    };
    card.children.push_back(person(8, "1F9D1-200D-1F692", "1F4A6", 150, 180));
    card.children.push_back(person(9, "1F9D1-200D-2695-FE0F", "2764", 410, 170));
    card.children.push_back(person(10, "1F9D1-200D-1F3A4", "1F3B6", 660, 180));
    card.children.push_back(b.sprite(4, emoji("1F3A8", 100), 290, 60));
    card.children.push_back(b.sprite(5, emoji("1F373", 100), 540, 60));
    card.children.push_back(b.sprite(6, emoji("1F6E0", 100), 790, 60));
    return b.finish(card);
}

PageSpec dinosaurs(PageBuilder& b)
{
    PageNode card = b.sprite(-10, shape("card", kCardWidth, kCardHeight), kCx, kCy);
    card.children.push_back(b.sprite(0, emoji("1F30B", 240), 540, 560));
    card.children.push_back(b.sprite(1, emoji("2601", 160), 800, 640));
    card.children.push_back(b.sprite(1, emoji("1F9A3", 200), 470, 300));
    Rgb lidGreen{120, 180, 90};
    PageNode rex = b.sprite(3, emoji("1F996", 300), 180, 270);
    // The lid is a child of the rex and starts at opacity 0, so it shows only once made opaque.
    PageNode rexLid = b.sprite(0, shape("lid", 28, 20, lidGreen), 250, 340);
    rexLid.opacity = 0;
    rex.children.push_back(rexLid);
    card.children.push_back(rex);
    PageNode longNeck = b.sprite(4, mirrored(emoji("1F995", 380)), 800, 300, 0.5, 0.05);
    // The lid is added before the eye at the same spot and size, so the eye draws over it.
    longNeck.children.push_back(b.sprite(-1, shape("lid", 24, 18, {200, 150, 90}), 676, 418));
    PageNode eye = b.sprite(1, shape("eye", 24, 18), 676, 418);
    longNeck.children.push_back(eye);
    card.children.push_back(longNeck);
    card.children.push_back(b.sprite(0, emoji("1FAB9", 200), 520, 110));
    const std::pair<double, Rgb> eggs[] = {{470, {150, 230, 190}}, {520, {255, 200, 160}}, {570, {210, 180, 250}}};
    // Each egg's tint differs, so the three eggs give three frames, even though all three share
    // tag 2.
    for (const auto& [x, tint] : eggs)
        card.children.push_back(b.sprite(2, tinted(emoji("1F95A", 70), tint, 0.45), x, 150));
    card.children.push_back(b.sprite(1, emoji("1F40A", 200), 830, 70));
    PageNode lizard = b.box(5, 160, 160, 330, 600);
    // The two wing copies share tag 2 and pivot near their inner edges, like the angel's wings.
    lizard.children.push_back(b.sprite(2, emoji("1FABD", 90), 300, 630, 0.9, 0.2));
    lizard.children.push_back(b.sprite(2, mirrored(emoji("1FABD", 90)), 360, 630, 0.1, 0.2));
    lizard.children.push_back(b.sprite(-1, emoji("1F98E", 160), 330, 600));
    // The lizard looks left: its eye sits on the head, at the left end of the picture.
    PageNode lizardLid = b.sprite(0, shape("lid", 16, 12, lidGreen), 274, 603);
    lizardLid.opacity = 0;
    lizard.children.push_back(lizardLid);
    card.children.push_back(lizard);
    return b.finish(card);
}

}  // namespace

PageSpec buildPageSpec(int pack)
{
    // A fresh builder per call makes frame names restart for each pack.
    PageBuilder b(pack);
    switch (pack) {
    case 0: return animals(b);
    case 1: return halloween(b);
    case 2: return fairyTales(b);
    case 3: return sweets(b);
    case 4: return space(b);
    case 5: return christmas(b);
    case 6: return sea(b);
    case 7: return professions(b);
    // Every pack number not in 0 to 7, including negative ones, gets the dinosaur page.
    default: return dinosaurs(b);
    }
}

const std::vector<std::string>& menuDecorationCodes(int pack)
{
    // A single static table holds five codes for each pack. Indexing by pack is unchecked, so pack
    // must lie in 0 to kPackCount - 1.
    static const std::vector<std::string> codes[kPackCount] = {
        {"1F43E", "1F9F6", "1F955", "1F33B", "1F34E"}, {"1F578", "1F319", "1F344", "1F3A9", "1F341"},
        {"1FA9E", "1F48E", "1F339", "1F308", "1F9A2"}, {"1F9C7", "1F353", "1F352", "1F37F", "1F95E"},
        {"2B50", "1F4AB", "1F31D", "E20B", "1FAA8"},   {"2B50", "1F380", "1F9E4", "1F332", "1F330"},
        {"1F99E", "1F991", "2693", "26F5", "1F41F"},   {"1F4DA", "1F9F0", "1F4A1", "1F58C", "1F9EF"},
        {"1F334", "1F463", "1F33F", "1FAB6", "1F342"}};
    return codes[pack];
}

}  // namespace assetgen
