// Vector and Map hold one reference on every stored object: copies take their own, moves hand
// them over, and clearing or destroying the container gives them back.
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "support/Counted.h"

using namespace cocos2d;

namespace {

using Counted = kz_test::Counted<Ref>;

// Notes how many objects the vector still held when it was destroyed.
class Watcher : public Ref {
public:
    Watcher(const Vector<Ref*>* watched, ssize_t* seenSize) : _watched(watched), _seenSize(seenSize) {}
    ~Watcher() override { *_seenSize = _watched->size(); }

private:
    const Vector<Ref*>* _watched;
    ssize_t* _seenSize;
};

TEST(RetainingContainers, VectorCopiesRetainMovesHandOverAndClearingReleases)
{
    int destroyed = 0;
    auto* a = new Counted(&destroyed);
    auto* b = new Counted(&destroyed);
    {
        Vector<Ref*> first{a, b};
        a->release();
        b->release();
        EXPECT_EQ(a->getReferenceCount(), 1u);

        Vector<Ref*> copy(first);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        Vector<Ref*> assigned;
        assigned = copy;
        const Vector<Ref*>& same = assigned;
        assigned = same;  // assigning a vector to itself changes nothing
        EXPECT_EQ(a->getReferenceCount(), 3u);

        Vector<Ref*> moved(std::move(copy));
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(moved.size(), 2);
        assigned = std::move(moved);  // drops assigned's own references, takes moved's
        EXPECT_EQ(a->getReferenceCount(), 2u);

        assigned.clear();
        first.eraseObject(b);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(a->getReferenceCount(), 1u);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(RetainingContainers, MapValuesAreHeldLikeVectorElements)
{
    int destroyed = 0;
    auto* value = new Counted(&destroyed);
    {
        Map<std::string, Ref*> first;
        first.insert("one", value);
        first.insert("same", value);
        value->release();
        EXPECT_EQ(value->getReferenceCount(), 2u);

        Map<std::string, Ref*> copy = first;
        EXPECT_EQ(value->getReferenceCount(), 4u);
        Map<std::string, Ref*> moved(std::move(copy));
        EXPECT_EQ(value->getReferenceCount(), 4u);
        EXPECT_EQ(moved.at("one"), value);

        first.insert("one", value);  // replacing a value with itself keeps it alive
        EXPECT_EQ(value->getReferenceCount(), 4u);
        first.clear();
        EXPECT_EQ(value->getReferenceCount(), 2u);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RetainingContainers, ObjectsReleasedByClearingSeeAnEmptyContainer)
{
    ssize_t seenSize = -1;
    int destroyed = 0;
    Vector<Ref*> vector;
    auto* watcher = new Watcher(&vector, &seenSize);
    auto* other = new Counted(&destroyed);
    vector.pushBack(watcher);
    vector.pushBack(other);
    watcher->release();
    other->release();
    vector.clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(seenSize, 0);
}

}  // namespace
