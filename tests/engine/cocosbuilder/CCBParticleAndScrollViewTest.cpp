/*
 * Loads particle emitters and scroll views both as descriptions and as live nodes. Hand-built
 * fixtures are parsed and compared with descriptions made through the writer's helpers, then read
 * by CCBReader with the default loader library. The resulting ParticleSystemQuad or ScrollView is
 * then checked setting by setting. The emitter is also run for some frames to confirm it emits,
 * and the scroll view takes its container from a sub-file written separately. Other cases go from
 * description to writer to reader and check which defaults remain when the file gives nothing
 * usable.
 */
#include <gtest/gtest.h>

#include "CCBFixtures.h"
#include "CCBTestSupport.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;
using namespace cocosbuilder;
using cocos2d::extension::ScrollView;

namespace {

// Size passed to readNodeGraphFromBytes with every file this fixture reads.
const Size kContainer(480.0f, 320.0f);

// Each test gets a fresh default loader library in SetUp, and read uses it for every file.
class CCBParticleAndScrollViewTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    }

    // Reads the bytes through a new CCBReader with no owner. The reader is released at once and
    // the returned node is used afterwards. Callers check the result against nullptr.
    Node* read(const std::vector<uint8_t>& bytes)
    {
        auto* reader = new CCBReader(library);
        Node* node = reader->readNodeGraphFromBytes(bytes.data(), bytes.size(), nullptr, kContainer);
        reader->release();
        return node;
    }

    // Failure is reported, but the document is still returned so the test can go on.
    static CCBDocument parse(const std::vector<uint8_t>& bytes)
    {
        CCBDocument document;
        std::string error;
        EXPECT_TRUE(CCBFileParser::parse(bytes.data(), bytes.size(), document, error)) << error;
        return document;
    }

    NodeLoaderLibrary* library = nullptr;
};

// What the hand-built emitter file says, through the writer's helpers.
CCBNodeDesc describedEmitter()
{
    // Adds properties in the fixture's order, with the blend function before the texture, so the
    // texture read afterwards can override the blend.
    CCBNodeDesc emitter("CCParticleSystemQuad");
    emitter.setBlendFunc(770, 771);
    emitter.addTexture("texture", "spark.png");
    emitter.addIntegerLabeled("emitterMode", 0);
    emitter.addInteger("totalParticles", 50);
    emitter.addFloat("emissionRate", 25);
    emitter.addFloat("duration", -1);
    emitter.addFloatVar("life", 1, 0.5f);
    emitter.addColor4FVar("startColor", 1, 0.5f, 0, 1, 0, 0, 0.5f, 0);
    emitter.addFloatVar("speed", 100, 0);
    emitter.addFloatVar("angle", 90, 10);
    return emitter;
}

}  // namespace

TEST_F(CCBParticleAndScrollViewTest, HandBuiltEmitterLoadsItsSettingsAndEmits)
{
    std::vector<uint8_t> bytes = ccbfixtures::particleEmitter();
    CCBDocument document = parse(bytes);
    // Two-way check: the fixture parses to this description, and the writer's bytes for the
    // description parse to the same root, without requiring the bytes to be equal.
    EXPECT_EQ(document.root, describedEmitter());
    EXPECT_EQ(parse(CCBWriter::write(describedEmitter())).root, document.root);

    ccbtest::SceneFolder folder;
    // An 8 x 8 white image under the fixture's texture name lets the texture load; the check
    // further down expects a non-null texture.
    ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "spark.png", 8, 8));
    auto* emitter = dynamic_cast<ParticleSystemQuad*>(read(bytes));
    ASSERT_NE(emitter, nullptr);
    // emitterMode 0 reads back as gravity mode; in the next test, 1 reads back as radius mode.
    EXPECT_EQ(emitter->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(emitter->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 25.0f);
    EXPECT_FLOAT_EQ(emitter->getDuration(), -1.0f);
    EXPECT_FLOAT_EQ(emitter->getLife(), 1.0f);
    EXPECT_FLOAT_EQ(emitter->getLifeVar(), 0.5f);
    EXPECT_EQ(emitter->getStartColor(), Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(emitter->getStartColorVar(), Color4F(0, 0, 0.5f, 0));
    EXPECT_FLOAT_EQ(emitter->getSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(emitter->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(emitter->getAngleVar(), 10.0f);
    ASSERT_NE(emitter->getTexture(), nullptr);
    EXPECT_TRUE(emitter->isBlendAdditive());  // the texture overrode the blend written before it

    Scene* scene = Scene::create();
    scene->addChild(emitter);
    runScene(scene);
    step(30);  // half a second at 25 per second; none has lived out its life yet
    // 25 per second over 0.5 s gives 12.5 particles, and the window from 11 to 14 allows for frame
    // timing.
    EXPECT_GE(emitter->getParticleCount(), 11);
    EXPECT_LE(emitter->getParticleCount(), 14);
    // Each live particle takes four vertices, one quad.
    EXPECT_EQ(emitter->getVertices().size(), static_cast<size_t>(emitter->getParticleCount()) * 4);
}

TEST_F(CCBParticleAndScrollViewTest, EmitterPropertiesReachTheirSettings)
{
    using Getter = float (ParticleSystem::*)() const;
    struct Pair {
        const char* name;
        Getter value;
        Getter variance;
    };
    // Twelve float pairs, given values 1 to 12 in this order with each variance 0.5 above its
    // value: life gets 1 and 1.5, and rotatePerSecond gets 12 and 12.5.
    const Pair pairs[] = {
        {"life", &ParticleSystem::getLife, &ParticleSystem::getLifeVar},
        {"startSize", &ParticleSystem::getStartSize, &ParticleSystem::getStartSizeVar},
        {"endSize", &ParticleSystem::getEndSize, &ParticleSystem::getEndSizeVar},
        {"startSpin", &ParticleSystem::getStartSpin, &ParticleSystem::getStartSpinVar},
        {"endSpin", &ParticleSystem::getEndSpin, &ParticleSystem::getEndSpinVar},
        {"angle", &ParticleSystem::getAngle, &ParticleSystem::getAngleVar},
        {"speed", &ParticleSystem::getSpeed, &ParticleSystem::getSpeedVar},
        {"tangentialAccel", &ParticleSystem::getTangentialAccel, &ParticleSystem::getTangentialAccelVar},
        {"radialAccel", &ParticleSystem::getRadialAccel, &ParticleSystem::getRadialAccelVar},
        {"startRadius", &ParticleSystem::getStartRadius, &ParticleSystem::getStartRadiusVar},
        {"endRadius", &ParticleSystem::getEndRadius, &ParticleSystem::getEndRadiusVar},
        {"rotatePerSecond", &ParticleSystem::getRotatePerSecond, &ParticleSystem::getRotatePerSecondVar},
    };
    CCBNodeDesc root("CCNode");
    CCBNodeDesc& desc = root.addChild(CCBNodeDesc("CCParticleSystemQuad"));
    desc.addIntegerLabeled("emitterMode", 1);
    desc.addPoint("posVar", 3, 4);
    desc.addPoint("gravity", 0, -150);
    desc.addFloat("emissionRate", 12);  // before the capacity: the given rate still stands
    // The loop below writes life again as 1 and 1.5, and the checks expect those values, so the
    // later property wins.
    desc.addFloatVar("life", 2, 0);
    desc.addInteger("totalParticles", 80);
    float next = 1.0f;
    for (const Pair& pair : pairs) {
        desc.addFloatVar(pair.name, next, next + 0.5f);
        next += 1.0f;
    }
    desc.addColor4FVar("endColor", 0.25f, 0.5f, 0.75f, 0, 0.1f, 0.2f, 0.3f, 0.4f);
    desc.setBlendFunc(1, 1);  // no texture: kept as written
    desc.setPosition(10, 20);
    desc.setTag(9);

    // Goes through the full writer-to-reader pipeline. The emitter is the root's only child.
    Node* node = read(CCBWriter::write(root));
    ASSERT_NE(node, nullptr);
    auto* emitter = dynamic_cast<ParticleSystemQuad*>(node->getChildren().at(0));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(emitter->getPosVar(), Vec2(3, 4));
    EXPECT_EQ(emitter->getGravity(), Vec2(0, -150));
    EXPECT_EQ(emitter->getTotalParticles(), 80);
    EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 12.0f);
    next = 1.0f;
    for (const Pair& pair : pairs) {
        EXPECT_FLOAT_EQ((emitter->*pair.value)(), next) << pair.name;
        EXPECT_FLOAT_EQ((emitter->*pair.variance)(), next + 0.5f) << pair.name;
        next += 1.0f;
    }
    EXPECT_EQ(emitter->getEndColor(), Color4F(0.25f, 0.5f, 0.75f, 0));
    EXPECT_EQ(emitter->getEndColorVar(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(emitter->getBlendFunc(), (BlendFunc{1, 1}));
    EXPECT_EQ(emitter->getTexture(), nullptr);
    EXPECT_EQ(emitter->getPosition(), Vec2(10, 20));  // the properties every node has
    EXPECT_EQ(emitter->getTag(), 9);
}

TEST_F(CCBParticleAndScrollViewTest, HandBuiltScrollViewTakesItsContentFromASubFile)
{
    ccbtest::SceneFolder folder;
    CCBNodeDesc content("CCLayer");
    content.setContentSize(600, 900);
    content.setTag(21);
    content.addChild(CCBNodeDesc("CCNode")).setTag(22);
    // The file is saved as .ccbi while the property names content.ccb. The checks expect the
    // container to come from this file (tag 21).
    folder.write("content.ccbi", CCBWriter::write(content));

    std::vector<uint8_t> bytes = ccbfixtures::scrollViewWithContent();
    CCBNodeDesc described("CCScrollView");
    described.setContentSize(300, 200);
    described.addCCBFile("container", "content.ccb");
    described.addIntegerLabeled("direction", 1);
    described.addCheck("clipsToBounds", false);
    described.addCheck("bounces", true);
    described.addFloat("scale", 1.5f);
    // Same two-way description check as for the emitter.
    EXPECT_EQ(parse(bytes).root, described);
    EXPECT_EQ(parse(CCBWriter::write(described)).root, described);

    auto* view = dynamic_cast<ScrollView*>(read(bytes));
    ASSERT_NE(view, nullptr);
    // The file's contentSize becomes the view size, while the view's content size comes from the
    // container.
    EXPECT_EQ(view->getViewSize(), Size(300, 200));
    Node* container = view->getContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getTag(), 21);
    EXPECT_EQ(container->getParent(), view);
    EXPECT_EQ(container->getChildrenCount(), 1);
    // The sub-file brings its own animation manager as the container's user object.
    EXPECT_NE(dynamic_cast<CCBAnimationManager*>(container->getUserObject()), nullptr);
    EXPECT_EQ(view->getContentSize(), Size(600, 900));  // the scrolled area
    EXPECT_EQ(view->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(view->isClippingToBounds());
    EXPECT_TRUE(view->isBounceable());
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.5f);
    // The offsets are view size minus content size: 300 - 600 = -300 and 200 - 900 = -700. The
    // maximum is the origin.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-300, -700));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
}

TEST_F(CCBParticleAndScrollViewTest, ScrollViewKeepsItsDefaultsForWhatTheFileCannotGive)
{
    struct Case {
        int direction;
        ScrollView::Direction expected;
    };
    // Direction values 0 to 2 map to the three enum values in turn.
    const Case cases[] = {
        {0, ScrollView::Direction::HORIZONTAL},
        {1, ScrollView::Direction::VERTICAL},
        {2, ScrollView::Direction::BOTH},
        {5, ScrollView::Direction::BOTH},  // unknown: the default stays
    };
    for (const Case& c : cases) {
        CCBNodeDesc root("CCNode");
        // The 400 x 400 root is the base for the child's percent size.
        root.setContentSize(400, 400);
        CCBNodeDesc& desc = root.addChild(CCBNodeDesc("CCScrollView"));
        desc.setContentSize(50, 25, SizeType::PERCENT);  // of the parent, as every size
        desc.addCCBFile("container", "absent.ccb");      // missing: an empty container stays
        desc.addIntegerLabeled("direction", c.direction);
        desc.addChild(CCBNodeDesc("CCNode")).setTag(5);  // children go into the container
        Node* node = read(CCBWriter::write(root));
        ASSERT_NE(node, nullptr);
        auto* view = dynamic_cast<ScrollView*>(node->getChildren().at(0));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getDirection(), c.expected) << c.direction;
        // 50% and 25% of 400 give 200 x 100.
        EXPECT_EQ(view->getViewSize(), Size(200, 100));
        ASSERT_NE(view->getContainer(), nullptr);
        EXPECT_NE(view->getContainer()->getChildByTag(5), nullptr);
        // Neither clipsToBounds nor bounces is written here, and both still read back as true.
        EXPECT_TRUE(view->isClippingToBounds());
        EXPECT_TRUE(view->isBounceable());
    }
}
