#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <vector>

#include "2d/CCParticleSystemQuad.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;

namespace {

// Particle files written into a temporary folder, one key per entry.
class ParticleSystemTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        kz::test::EngineTest::SetUp();
        ASSERT_TRUE(kz_test::writeWhitePNG(folder.path() + "spark.png", 8, 8));
        scene = Scene::create();
        runScene(scene);
    }

    // A straight, predictable emitter: no variances, no gravity.
    std::map<std::string, std::string> straightEmitter()
    {
        return {{"emitterType", "0"},
                {"maxParticles", "10"},
                {"duration", "-1"},
                {"particleLifespan", "1"},
                {"angle", "0"},
                {"speed", "100"},
                {"startParticleSize", "8"},
                {"finishParticleSize", "-1"},
                {"startColorRed", "1"},
                {"startColorGreen", "1"},
                {"startColorBlue", "1"},
                {"startColorAlpha", "1"},
                {"finishColorRed", "1"},
                {"finishColorGreen", "1"},
                {"finishColorBlue", "1"},
                {"finishColorAlpha", "1"},
                {"blendFuncSource", "1"},
                {"blendFuncDestination", "771"},
                {"textureFileName", "spark.png"}};
    }

    std::string writePlist(const std::string& name, const std::map<std::string, std::string>& entries)
    {
        std::string path = folder.path() + name;
        std::ofstream out(path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& entry : entries) {
            bool text = entry.first == "textureFileName" || entry.first == "textureImageData";
            out << "<key>" << entry.first << "</key>" << (text ? "<string>" : "<real>") << entry.second
                << (text ? "</string>" : "</real>") << "\n";
        }
        out << "</dict>\n</plist>\n";
        return path;
    }

    kz_test::TemporaryWritableFolder folder;
    Scene* scene = nullptr;
};

std::string base64(const std::vector<unsigned char>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned int buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += alphabet[(buffer >> bits) & 63];
        }
    }
    if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
    while (out.size() % 4) out += '=';
    return out;
}

// A picture as particle files embed it: zlib-compressed, then base64.
std::string embedded(const std::vector<unsigned char>& bytes)
{
    uLongf packedSize = compressBound(bytes.size());
    std::vector<unsigned char> packed(packedSize);
    EXPECT_EQ(compress(packed.data(), &packedSize, bytes.data(), bytes.size()), Z_OK);
    packed.resize(packedSize);
    return base64(packed);
}

}  // namespace

TEST_F(ParticleSystemTest, EmitsAtCapacityOverLifeAndMovesAtItsSpeed)
{
    auto* system = ParticleSystemQuad::create(writePlist("straight.plist", straightEmitter()));
    ASSERT_NE(system, nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.0f);  // maxParticles / lifespan
    scene->addChild(system);
    step(30);  // half a second
    EXPECT_GE(system->getParticleCount(), 4);
    EXPECT_LE(system->getParticleCount(), 6);
    // The oldest particle has flown about 100 points per second to the right.
    float farthest = 0.0f;
    for (int i = 0; i < system->getParticleCount(); ++i) farthest = std::max(farthest, system->getParticles()[i].pos.x);
    EXPECT_NEAR(farthest, 45.0f, 5.0f);
    step(60);
    // Steady state: one born as one dies, ten a second living one second each.
    EXPECT_GE(system->getParticleCount(), 9);
    EXPECT_LE(system->getParticleCount(), 10);
}

TEST_F(ParticleSystemTest, AShortBurstEndsAndRemovesItself)
{
    auto entries = straightEmitter();
    entries["duration"] = "0.2";
    entries["particleLifespan"] = "0.3";
    entries["maxParticles"] = "30";
    auto* system = ParticleSystemQuad::create(writePlist("burst.plist", entries));
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    step(15);
    EXPECT_FALSE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    step(30);
    for (Node* child : scene->getChildren()) EXPECT_NE(child, system);
}

// With a lifespan of 0, the variance alone gives each particle its life; with no variance either,
// nothing could live and nothing is emitted.
TEST_F(ParticleSystemTest, AZeroLifespanWithAVarianceGivesEachParticleItsOwnLife)
{
    auto entries = straightEmitter();
    entries["particleLifespan"] = "0";
    entries["particleLifespanVariance"] = "2";
    entries["maxParticles"] = "40";
    auto* varied = ParticleSystemQuad::create(writePlist("varied.plist", entries));
    ASSERT_NE(varied, nullptr);
    scene->addChild(varied);
    step(10);
    ASSERT_GT(varied->getParticleCount(), 10);
    float shortest = 10.0f;
    float longest = 0.0f;
    for (int i = 0; i < varied->getParticleCount(); ++i) {
        const float life = varied->getParticles()[i].timeToLive;
        shortest = std::min(shortest, life);
        longest = std::max(longest, life);
    }
    EXPECT_GT(shortest, 0.0f);
    EXPECT_LE(longest, 2.0f);
    EXPECT_GT(longest - shortest, 0.2f) << "each particle draws its own life";

    entries["particleLifespanVariance"] = "0";
    auto* lifeless = ParticleSystemQuad::create(writePlist("lifeless.plist", entries));
    ASSERT_NE(lifeless, nullptr);
    scene->addChild(lifeless);
    step(10);
    EXPECT_EQ(lifeless->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, BadFilesGiveNullOrAnUndrawnSystem)
{
    EXPECT_EQ(ParticleSystemQuad::create(folder.path() + "missing.plist"), nullptr);
    std::ofstream(folder.path() + "broken.plist") << "<plist><dict><key>maxParticles";
    EXPECT_EQ(ParticleSystemQuad::create(folder.path() + "broken.plist"), nullptr);
    auto entries = straightEmitter();
    entries["emitterType"] = "7";
    EXPECT_EQ(ParticleSystemQuad::create(writePlist("mode.plist", entries)), nullptr);

    entries = straightEmitter();
    entries["textureFileName"] = "nowhere.png";
    auto* untextured = ParticleSystemQuad::create(writePlist("untextured.plist", entries));
    ASSERT_NE(untextured, nullptr);
    scene->addChild(untextured);
    step(10);
    EXPECT_EQ(untextured->getTexture(), nullptr);
}

TEST_F(ParticleSystemTest, EmbeddedTextureIsDecodedWhenTheFileIsMissing)
{
    std::ifstream png(folder.path() + "spark.png", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());

    auto entries = straightEmitter();
    entries["textureFileName"] = "embedded-only.png";
    entries["textureImageData"] = embedded(bytes);
    auto* system = ParticleSystemQuad::create(writePlist("embedded.plist", entries));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
}

TEST_F(ParticleSystemTest, AnEmbeddedTextureWithAHostileHeaderIsRefused)
{
    // The worst a 32-bit size can say: 4.3 GB of pixels from a few dozen bytes.
    auto entries = straightEmitter();
    entries["textureFileName"] = "hostile.png";
    entries["textureImageData"] = embedded(kz_test::pngWithHeaderOnly(32767, 32767));
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    auto* system = ParticleSystemQuad::create(writePlist("hostile.plist", entries));
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    // Peak memory grew by less than 64 MB (the claim was 4.3 GB).
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
}

TEST_F(ParticleSystemTest, ParticlesFadeWithACascadingParent)
{
    auto* layer = Node::create();
    layer->setCascadeOpacityEnabled(true);
    scene->addChild(layer);
    auto* system = ParticleSystemQuad::create(writePlist("fade.plist", straightEmitter()));
    layer->addChild(system);
    step(20);
    ASSERT_FALSE(system->getVertices().empty());
    EXPECT_EQ(system->getVertices()[0].colors.a, 255);
    layer->setOpacity(102);
    EXPECT_EQ(system->getVertices()[0].colors.a, 102);
    // Premultiplied texture, (ONE, ONE_MINUS_SRC_ALPHA): colour scaled with alpha.
    EXPECT_EQ(system->getVertices()[0].colors.r, 102);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornWhenTheEmitterMoves)
{
    auto entries = straightEmitter();
    entries["speed"] = "0";
    auto* free = ParticleSystemQuad::create(writePlist("free.plist", entries));
    auto* grouped = ParticleSystemQuad::create(writePlist("grouped.plist", entries));
    grouped->setPositionType(ParticleSystem::PositionType::GROUPED);
    scene->addChild(free);
    scene->addChild(grouped);
    step(10);
    free->setPosition(100, 0);
    grouped->setPosition(100, 0);
    step(1);
    // In node space a free particle is now 100 points to the left; a grouped one moved along.
    EXPECT_NEAR(free->getVertices()[0].vertices.x, -104.0f, 0.5f);
    EXPECT_NEAR(grouped->getVertices()[0].vertices.x, -4.0f, 0.5f);
}
