/*
 * Checks that a retained autoreleased object survives a pool drain and dies on its last release,
 * and that Mat4's inverse maps a transformed point back to where it started.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "support/Counted.h"

using namespace cocos2d;

namespace {
using Counted = kz_test::Counted<Ref>;
}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilThePoolIsDrained)
{
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    object->autorelease();
    // new gives a count of 1 and retain makes 2; clearing the pool drops the autorelease's
    // reference, leaving 1.
    object->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Mat4, InverseUndoesTranslationRotationAndScale)
{
    Mat4 m = Mat4::createTranslation(10, 20, 0) * Mat4::createRotationZ(0.5f) * Mat4::createScale(2, 3, 1);
    Vec2 p(7, -4);
    Vec2 back = m.getInversed().transformPoint(m.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}
