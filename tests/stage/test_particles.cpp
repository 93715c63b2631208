// Particle systems: reading the editor's plist, emission and life on the
// frame clock, finishing and removing themselves, position types, batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "stage/anim/ParticleBatchNode.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/render/Texture2D.h"
#include "stage/scene/SceneRenderer.h"

using namespace stage;

namespace {

// The source directory comes in as a macro at build time, so the fixtures are found whatever
// directory the tests are started from.
std::string fixture(const std::string& name) {
    return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/" + name;
}

// The log sink is a plain function and can't capture a test's locals, so the lines it keeps go
// into this shared vector. Lines with other tags are dropped, which lets tests compare exact line
// counts.
std::vector<std::string> gParticleLog;
void captureParticleLog(LogLevel, const char* tag, const std::string& line) {
    if (std::string(tag) == "particle") gParticleLog.push_back(line);
}

class ParticleTest : public StageTest {
protected:
    // The log is emptied before the sink goes in, so a test starts counting from zero. TearDown
    // takes the sink out before the base class cleans up, so nothing logged during that cleanup is
    // kept.
    void SetUp() override {
        StageTest::SetUp();
        gParticleLog.clear();
        setLogSink(captureParticleLog);
    }
    void TearDown() override {
        setLogSink(nullptr);
        StageTest::TearDown();
    }
    // Seconds to whole frames of 1/60 s.
    void run(double seconds) { director->advance(seconds); }
};

}  // namespace

TEST_F(ParticleTest, ReadsTheEditorKeys) {
    RefPtr<ParticleSystem> burst = ParticleSystem::create(fixture("burst.plist"));
    // Asserted rather than expected: if the file didn't load, the comparisons below would only
    // report a string of misleading differences.
    ASSERT_TRUE(burst->isLoaded());
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.5f);
    EXPECT_EQ(burst->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(burst->getLife(), 1.0f);
    // No emissionRate key: maxParticles / particleLifespan.
    EXPECT_FLOAT_EQ(burst->getEmissionRate(), 20.0f);
    EXPECT_FLOAT_EQ(burst->getSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(burst->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(burst->getStartSize(), 10.0f);
    EXPECT_FLOAT_EQ(burst->getEndSize(), 2.0f);
    EXPECT_EQ(burst->getStartColor(), Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(burst->getEndColor(), Color4F(1, 1, 1, 0));
    EXPECT_EQ(burst->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(burst->getPositionType(), ParticleSystem::PositionType::FREE);
    EXPECT_TRUE(burst->isBlendAdditive());
    ASSERT_NE(burst->getTexture(), nullptr);
    EXPECT_EQ(burst->getTexture()->getPixelsWide(), 8);

    RefPtr<ParticleSystem> fountain = ParticleSystem::create(fixture("fountain.plist"));
    ASSERT_TRUE(fountain->isLoaded());
    // The infinite duration and the "end size equals start size" mark are special constants, not
    // measured values, so both are compared exactly.
    EXPECT_EQ(fountain->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_FLOAT_EQ(fountain->getEmissionRate(), 10.0f);
    EXPECT_EQ(fountain->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(fountain->getStartRadius(), 50.0f);
    EXPECT_FLOAT_EQ(fountain->getRotatePerSecond(), 180.0f);
    EXPECT_EQ(fountain->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(fountain->getPosVar(), Vec2(4, 6));
    EXPECT_EQ(fountain->getEndSize(), ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    // The texture is missing and embedded data are not read: soft dots, logged.
    EXPECT_EQ(fountain->getTexture(), nullptr);
    // The log was last cleared in SetUp, so this count covers the loading of both files.
    EXPECT_EQ(gParticleLog.size(), 2u);
}

TEST_F(ParticleTest, FiniteSystemRemovesItselfAfterDurationPlusLife) {
    // The RefPtr keeps the system alive after the scene lets go of it; without it the getParent
    // call at the end would read a freed object.
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("burst.plist"));
    ps->setAutoRemoveOnFinish(true);
    ps->setPosition(100, 100);
    scene->addChild(ps);

    run(0.4);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    run(0.2);  // 0.6 s: the emission is over, its particles still live
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    // The last particles are born just before 0.5 s and live 1 s, so they die just before 1.5 s.
    // The checks at 1.4 s and 1.6 s lie on either side of that moment.
    run(0.8);  // 1.4 s: the last ones are still there
    EXPECT_EQ(ps->getParent(), scene);
    EXPECT_GT(ps->getParticleCount(), 0);
    run(0.2);  // 1.6 s: duration 0.5 + life 1.0 have passed
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, FinishedSystemWithoutAutoRemoveStays) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("burst.plist"));
    scene->addChild(ps);
    // Well past the 1.5 s the burst needs, so staying in the scene is due to the auto-remove flag
    // being left unset, not to particles still living.
    run(2.0);
    EXPECT_TRUE(ps->isFinished());
    EXPECT_EQ(ps->getParent(), scene);
}

TEST_F(ParticleTest, InfiniteSystemKeepsGoing) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("fountain.plist"));
    // Auto-remove is switched on so that the test shows an endless system never counts as
    // finished, even after a minute.
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    run(1.0);
    // 10 per second.
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
    run(60.0);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene);
    // Steady state: rate x mean life (2 s), within the life variance.
    EXPECT_GE(ps->getParticleCount(), 14);
    EXPECT_LE(ps->getParticleCount(), 26);
}

TEST_F(ParticleTest, StopThenReset) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("fountain.plist"));
    scene->addChild(ps);
    run(1.0);
    ASSERT_GT(ps->getParticleCount(), 0);

    // Stopping ends the emission only. Particles already born age out normally, so the system is
    // inactive at once but finished only when the last one has died.
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    const int before = ps->getParticleCount();
    run(0.5);
    EXPECT_LE(ps->getParticleCount(), before);  // no new ones
    run(2.5);                                   // beyond the longest life
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(ps->isFinished());

    // After a reset the system behaves like a fresh one: the elapsed time is back at zero and one
    // second again yields about 10 particles.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_FLOAT_EQ(ps->getElapsed(), 0.0f);
    run(1.0);
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
}

TEST_F(ParticleTest, ResetRestartsAFiniteSystem) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("burst.plist"));
    scene->addChild(ps);
    run(2.0);
    ASSERT_TRUE(ps->isFinished());
    ps->resetSystem();
    // 0.25 s lies within the 0.5 s duration. Had the earlier 2 s still counted, the system would
    // already be past its emission and inactive.
    run(0.25);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesMoveAndAgeOnTheFrameClock) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("burst.plist"));
    scene->addChild(ps);
    run(0.5);
    ASSERT_FALSE(ps->getParticles().empty());
    // Every particle: straight up at 100 per second, size 10 -> 2 and alpha
    // 1 -> 0 over its 1 s life, all by its age.
    for (const ParticleSystem::Particle& p : ps->getParticles()) {
        // Age is the 1 s life minus what is left of it. At age 0.25, for example, a particle is
        // expected at y 25 with size 8 and alpha 0.75.
        const float age = 1.0f - p.timeToLive;
        EXPECT_NEAR(p.pos.x, 0.0f, 1e-3f);
        EXPECT_NEAR(p.pos.y, 100.0f * age, 0.01f);
        EXPECT_NEAR(p.size, 10.0f - 8.0f * age, 0.01f);
        EXPECT_NEAR(p.color.a, 1.0f - age, 0.01f);
    }
    // The oldest was born within the first emission interval (1/20 s).
    EXPECT_GT(1.0f - ps->getParticles().front().timeToLive, 0.44f);
}

TEST_F(ParticleTest, PausedSystemHalts) {
    RefPtr<ParticleSystem> ps = ParticleSystem::create(fixture("burst.plist"));
    scene->addChild(ps);
    // Paused at 0.2 s, in the middle of the emission. At 20 particles per second the remaining 0.3
    // s would add about six, so an unchanged count shows that the pause holds back births as well
    // as time.
    run(0.2);
    const float elapsed = ps->getElapsed();
    const int count = ps->getParticleCount();
    ps->pause();
    run(1.0);
    EXPECT_FLOAT_EQ(ps->getElapsed(), elapsed);
    EXPECT_EQ(ps->getParticleCount(), count);
    ps->resume();
    run(0.1);
    EXPECT_GT(ps->getElapsed(), elapsed);
}

TEST_F(ParticleTest, UnreadableFilesGiveAnEmptyFinishedSystemLoggedOnce) {
    const std::vector<std::string> files = {fixture("broken.plist"), "particle/no_such_file_for_this_test.plist"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Cleared for each file, so the single line expected below belongs to this file alone. It
        // also means that the second create of the same file adds no line of its own.
        gParticleLog.clear();
        RefPtr<ParticleSystem> a = ParticleSystem::create(file);
        RefPtr<ParticleSystem> b = ParticleSystem::create(file);
        // A file that can't be read still yields an object, so callers can configure it and add it
        // to a scene without checking for null.
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->isLoaded());
        EXPECT_TRUE(a->isFinished());
        EXPECT_EQ(gParticleLog.size(), 1u);

        // Added with auto-remove, as the game's helpers do, it just goes away.
        a->setAutoRemoveOnFinish(true);
        scene->addChild(a);
        // One frame is enough: the system is finished from the start, so its first update already
        // takes it out of the scene.
        run(1.0 / 60);
        EXPECT_EQ(a->getParent(), nullptr);
    }
}

TEST_F(ParticleTest, PositionTypesFollowTheEmitterOrNot) {
    // One big dot born at (50, 50); then the emitter moves right inside its
    // parent and the parent moves up. FREE stays put in the world, RELATIVE
    // follows the parent only, GROUPED follows the emitter.
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expected;
    };
    const Case cases[] = {{ParticleSystem::PositionType::FREE, {50, 50}},
                          {ParticleSystem::PositionType::RELATIVE, {50, 80}},
                          {ParticleSystem::PositionType::GROUPED, {150, 80}}};
    const Vec2 candidates[] = {{50, 50}, {50, 80}, {150, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RefPtr<Node> holder = Node::create();
        scene->addChild(holder);
        // At 100 per second, 0.1 s would be time for about ten births, but the total of 1 caps it
        // at a single dot. The life of 10 s keeps that dot from dying before the picture is taken.
        RefPtr<ParticleSystem> ps = ParticleSystem::createWithTotalParticles(1);
        ps->setEmissionRate(100);
        ps->setLife(10);
        ps->setStartSize(16);
        ps->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        ps->setStartColor(Color4F(1, 1, 1, 1));
        ps->setEndColor(Color4F(1, 1, 1, 1));
        ps->setPositionType(c.type);
        ps->setPosition(50, 50);
        holder->addChild(ps);
        run(0.1);
        ASSERT_EQ(ps->getParticleCount(), 1);
        // The moves come after the birth and no frame runs before the drawing, so the dot's place
        // depends on the position type alone. The emitter goes 100 to the right and its parent 30
        // up: RELATIVE gives (50, 50 + 30), GROUPED gives (150, 50 + 30).
        ps->setPosition(150, 50);
        holder->setPosition(0, 30);

        RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
        ASSERT_TRUE(img->initWithSize(200, 100));
        SceneRenderer::renderNodeTree(*img, scene, Rect(0, 0, 200, 100));
        // The candidate points lie at least 30 apart and the dot is 16 wide, so it can cover only
        // one of them; the other two must be fully transparent.
        for (const Vec2& p : candidates) {
            // Rows count from the top.
            const uint8_t alpha = img->getPixel(static_cast<int>(p.x), 100 - static_cast<int>(p.y)).a;
            if (p == c.expected)
                EXPECT_GT(alpha, 100) << p.x << "," << p.y;
            else
                EXPECT_EQ(alpha, 0) << p.x << "," << p.y;
        }
        // Otherwise this case's dot would still be in the scene when the next case is drawn.
        holder->removeFromParent();
    }
}

TEST_F(ParticleTest, TexturedParticlesDrawTheirPicture) {
    RefPtr<ParticleSystem> ps = ParticleSystem::createWithTotalParticles(1);
    // Loaded only to borrow its texture; this system is never added to the scene. White start and
    // end colours on the drawn system leave the picture's own colours unchanged.
    RefPtr<ParticleSystem> file = ParticleSystem::create(fixture("burst.plist"));
    ps->setTexture(file->getTexture());
    ps->setEmissionRate(100);
    ps->setLife(10);
    ps->setStartSize(16);
    ps->setEndSize(16);
    ps->setStartColor(Color4F(1, 1, 1, 1));
    ps->setEndColor(Color4F(1, 1, 1, 1));
    ps->setPosition(20, 20);
    scene->addChild(ps);
    run(0.1);
    RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
    ASSERT_TRUE(img->initWithSize(40, 40));
    // Centred on (20, 20) and 16 wide, the particle spans 12 to 28, so the centre shows the
    // picture while the corner pixel (2, 2) stays clear.
    SceneRenderer::renderNodeTree(*img, ps, Rect(0, 0, 40, 40));
    const Color4B centre = img->getPixel(20, 20);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_EQ(img->getPixel(2, 2).a, 0);
}

TEST_F(ParticleTest, BatchHoldsSystemsThatLeaveWhenFinished) {
    RefPtr<ParticleBatchNode> batch = ParticleBatchNode::create(fixture("blue8.png"));
    ASSERT_NE(batch->getTexture(), nullptr);
    scene->addChild(batch);
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* ps = ParticleSystem::create(fixture("burst.plist"));
        ps->setAutoRemoveOnFinish(true);
        batch->addChild(ps);
    }
    // A system without a picture takes the batch's.
    ParticleSystem* plain = ParticleSystem::createWithTotalParticles(5);
    batch->addChild(plain, 1);
    EXPECT_EQ(plain->getTexture(), batch->getTexture());
    EXPECT_EQ(batch->getChildrenCount(), 4u);
    // 1.6 s is past the burst's 0.5 s of emission plus 1 s of life, so the three burst systems
    // leave the batch while it is being updated. The plain one has no auto-remove and remains.
    run(1.6);
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(batch->getChildren().front(), plain);
}

// Gravity alone, a radial pull and a tangential pull each move a particle
// that starts beside the emitter, at rest, its own way.
TEST_F(ParticleTest, GravityRadialAndTangentialPullsEachMoveTheParticle) {
    struct Case {
        const char* name;
        float radial, tangential;
        Vec2 gravity;
    } cases[] = {
        {"gravity", 0, 0, {0, -50}},
        {"radial", 100, 0, {0, 0}},
        {"tangential", 0, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ParticleSystem> ps = ParticleSystem::createWithTotalParticles(1);
        ps->setEmissionRate(10);
        ps->setLife(10);
        ps->setSpeed(0);
        // The variance on x alone puts the birth up to 10 to the left or right of the emitter at
        // height 0. With no speed, whatever movement follows comes from the acceleration under
        // test.
        ps->setPosVar({10, 0});
        ps->setRadialAccel(c.radial);
        ps->setTangentialAccel(c.tangential);
        ps->setGravity(c.gravity);
        scene->addChild(ps);
        run(0.2);
        ASSERT_EQ(ps->getParticles().size(), 1u);
        const Vec2 start = ps->getParticles().front().pos;
        // A particle born almost on the emitter would have no clear outward direction, and the
        // radial and tangential checks would mean nothing.
        ASSERT_GT(std::abs(start.x), 0.01f);
        run(1.0);
        const Vec2 end = ps->getParticles().front().pos;
        // The side is random, so the checks multiply by its sign and hold for both. A radial pull
        // of 100 moves the particle about 0.5 x 100 x 1 = 50 outwards in a second, well above the
        // 30 asked for. The tangential pull sends a particle on the right upwards and one on the
        // left downwards.
        const float side = start.x > 0 ? 1.0f : -1.0f;
        if (c.radial == 0 && c.tangential == 0) {
            EXPECT_FLOAT_EQ(end.x, start.x);
            EXPECT_LT(end.y, -20.0f);  // about half of 50 after a second
        } else if (c.radial != 0) {
            EXPECT_GT(end.x * side, start.x * side + 30.0f);  // outwards along its side
            EXPECT_NEAR(end.y, 0.0f, 1e-3f);
        } else {
            EXPECT_GT(end.y * side, 10.0f);  // round the emitter, across its side
        }
        ps->removeFromParent(true);
    }
}
