// The contact search: the table dispatched up then down until a test asks for another search, the
// searched area grown one side at a time, and a platform's segments left out while it is the one
// touched last.
#include <gtest/gtest.h>

#include <vector>

#include "actors/cactor.h"
#include "runtime/array.h"
#include "tests/actors/motion_world.h"

namespace {

using ContactSearchTest = MotionWorld;

// The segment indices a RecordingActor's segment test is asked about, in order; it asks for another
// search on call number g_answerAt. (Kept outside the actor: the heap never runs its destructor.)
std::vector<jint> g_calls;
int g_answerAt = -1;

struct RecordingActor : cActor {
    bool testCollision(cActor*, jint segment) override {
        g_calls.push_back(segment);
        return static_cast<int>(g_calls.size()) == g_answerAt;
    }
};

TEST_F(ContactSearchTest, DispatchSweepsTheTableUpThenDownUntilATestAsksForAnotherSearch) {
    startLevel(boxRecord(1, 100, 100, kSliding), geometry({{{0}, {{0, 600}, {1000, 600}}}}, 1));
    const jint platformId = platformOf(0)->id;
    auto* mover = Runtime::make<RecordingActor>();
    ASSERT_NE(mover, nullptr);
    mover->type = 3;
    mover->x = 500 << 8;
    mover->y = 600 << 8;
    mover->localBox->fill({-20 << 8, -20 << 8, 20 << 8, 20 << 8});
    mover->refreshCollisionRect();
    struct Case {
        const char* what;
        std::vector<jint> codes;   // segment index per entry; -1 an entry whose platform is gone
        int answerAt;
        std::vector<jint> calls;
        bool result;
    };
    const Case cases[] = {
        {"no test asks: each entry twice", {0, 1, 2}, -1, {0, 1, 2, 2, 1, 0}, false},
        {"the down sweep's first test asks", {0, 1, 2}, 4, {0, 1, 2, 2}, true},
        {"the up sweep's second test asks", {0, 1, 2}, 2, {0, 1}, true},
        {"a gone platform is passed over", {0, -1, 2}, -1, {0, 2, 2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor::s_contactCount = 0;
        for (jint k : c.codes)
            cActor::addContact(k < 0 ? (900 << 16 | cActor::kContactSegment | 7)
                                     : (platformId << 16 | cActor::kContactSegment | k));
        g_calls.clear();
        g_answerAt = c.answerAt;
        EXPECT_EQ(mover->dispatchContacts(), c.result);
        EXPECT_EQ(g_calls, c.calls);
    }
    // Moved off the platform's rectangle, its entries are passed over.
    mover->y = 300 << 8;
    mover->refreshCollisionRect();
    g_calls.clear();
    EXPECT_FALSE(mover->dispatchContacts());
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ContactSearchTest, SearchedAreaGrowsBySideLeftRightTopBottomAndStopsAfterFivePasses) {
    startLevel(boxRecord(1, 100, 100, kSliding));
    cActor* box = actorById(1);
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* what;
        std::vector<jint> rect;   // the actor's swept rectangle; the searched one is {100, 100, 200, 200}
        jint passes;
        bool grows;
        std::vector<jint> searched;
    };
    const Case cases[] = {
        {"inside", {110, 110, 190, 190}, 0, false, {100, 100, 200, 200}},
        {"the same", {100, 100, 200, 200}, 0, false, {100, 100, 200, 200}},
        {"beyond on every side: left first", {90, 90, 210, 210}, 0, true, {90, 100, 200, 200}},
        {"right before top", {100, 90, 210, 210}, 0, true, {100, 100, 210, 200}},
        {"top before bottom", {100, 90, 200, 210}, 0, true, {100, 90, 200, 200}},
        {"bottom", {100, 100, 200, 210}, 0, true, {100, 100, 200, 210}},
        {"on the fifth pass", {90, 100, 200, 200}, 4, true, {90, 100, 200, 200}},
        {"after the fifth pass", {90, 100, 200, 200}, 5, false, {100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor::s_searchRect->fill({100, 100, 200, 200});
        box->collisionRect->fill({c.rect[0], c.rect[1], c.rect[2], c.rect[3]});
        cActor::s_contactPasses = c.passes;
        EXPECT_EQ(box->growSearchRect(), c.grows);
        EXPECT_EQ((std::vector<jint>{cActor::s_searchRect->get(0), cActor::s_searchRect->get(1),
                                     cActor::s_searchRect->get(2), cActor::s_searchRect->get(3)}),
                  c.searched);
    }
}

TEST_F(ContactSearchTest, SegmentsOfThePlatformTouchedLastAreNotAddedAgain) {
    // Three segments: 0..300, 300..600, 600..900 along y = 600.
    startLevel(boxRecord(1, 100, 100, kSliding),
               geometry({{{0}, {{0, 600}, {300, 600}, {600, 600}, {900, 600}}}}, 1));
    cActor* box = actorById(1);
    cActor* platform = platformOf(0);
    ASSERT_TRUE(box && platform);
    struct Case {
        const char* what;
        int left, right;   // the box's x span, pixels; it spans 590..610 vertically
        jint contactId;
        bool overlaps;
        std::vector<jint> segments;
    };
    const Case cases[] = {
        {"one segment", 100, 200, -1, true, {0}},
        {"across the end of two", 250, 350, -1, true, {0, 1}},
        {"on a point: both segments", 590, 610, 7, true, {1, 2}},
        {"the platform touched last", 250, 350, -2, true, {}},
        {"past the line's end", 950, 990, -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->contactId = c.contactId == -2 ? platform->id : c.contactId;
        box->collisionRect->fill({c.left << 8, 590 << 8, c.right << 8, 610 << 8});
        cActor::s_contactCount = 0;
        EXPECT_EQ(box->checkActorCollision(box->collisionRect, platform), c.overlaps);
        std::vector<jint> segments;
        for (jint i = 0; i < cActor::s_contactCount; ++i) {
            const jint code = cActor::s_contacts->get(i);
            EXPECT_EQ(code >> 16, platform->id);
            EXPECT_TRUE(code & cActor::kContactSegment);
            segments.push_back(code & 0xFF);
        }
        EXPECT_EQ(segments, c.segments);
    }
}

}  // namespace
