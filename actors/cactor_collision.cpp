// The contact resolver: the contacts of one moved actor collected into the shared table (platform
// segments and other actors whose swept rectangles meet its own), dispatched in two sweeps to the
// segment test (slot 12) and to pushApart, searched again while a clip widens the swept area.
// Invariant: a contact code is id << 16 | 0x8000 | segment (the whole index, so long polylines are
// solid everywhere) or id << 16 | 0x2000 | kind; the table holds at most 19 distinct codes; the
// table, its counters and the search rectangle are one actor's scratch, rebuilt for each.
#include <algorithm>

#include "actors/cactor.h"
#include "actors/platform_polyline.h"
#include "actors/update_list_index.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"

namespace {

constexpr jint kMaxSearchPasses = 4;

jint absOf(jint v) { return v < 0 ? jt::neg(v) : v; }

// A rectangle read once for the walks, where every actor and every segment is tested against it.
// Rectangles the actors own always hold four values; anything else reads as degenerate.
struct Box {
    jint l = 0, t = 0, r = 0, b = 0;
};

Box boxOf(IntArray* a) {
    if (!a || a->length < 4) return {};
    const jint* e = a->elements();
    return {e[0], e[1], e[2], e[3]};
}

// cActor::rectsOverlap on boxes: inclusive edges, degenerate boxes overlap nothing.
bool overlaps(const Box& a, const Box& b) {
    if (a.r == a.l || b.r == b.l) return false;
    return a.r >= b.l && a.l <= b.r && a.b >= b.t && a.t <= b.b;
}

bool cornerIsTop(jint c) { return c >= 2; }
bool cornerIsLeft(jint c) { return (c & 1) == 0; }

}  // namespace

// Keeps this frame's contact as the previous one before the passes start. The segment index that
// setContact stores in the high 16 bits of contactFlags becomes prevGroundSegment, and -1 means no
// contact or ground.
void cActor::rollContactState() {
    prevContactFlags = contactFlags;
    prevContactId = contactId;
    prevGroundSegment = contactFlags >> 16;
    prevGroundId = groundId;
    contactId = -1;
    groundId = -1;
    contactFlags = 0;
}

void cActor::resolveContacts() {
    BX_RETURN_IF_NULL(s_searchRect);
    BX_RETURN_IF_NULL(collisionRect);
    runContactPasses();
}

// Starts from the collision rectangle as the search area and an empty table. The table is emptied
// only here, so codes found in later passes add to it, and addContact skips any code already
// present.
void cActor::runContactPasses() {
    for (jint i = 0; i < 4; ++i) s_searchRect->set(i, collisionRect->get(i));
    s_contactCount = 0;
    // The roll comes before the first pass so that checkActorContacts can still reach last frame's
    // contact through prevContactId.
    rollContactState();
    s_contactPasses = 0;
    bool more = false;
    // dispatchContacts returns true only when testCollision widened the search rectangle. Once
    // s_contactPasses is past kMaxSearchPasses, growSearchRect refuses, so there are at most six
    // passes.
    do {
        checkActorContacts();
        more = dispatchContacts();
        if (Runtime::pending()) return;
        ++s_contactPasses;
    } while (more);
}

// Kind 0 means the other actor is ignored. The hero's own rules are checked first, so a lift that
// is also a polyline gives 2, not 13. Any actor with ground contact meets a polyline platform as
// kind 13.
jint cActor::contactKindOf(cActor* other) const {
    if (type == kTypeHero) {
        if (other->type == kTypeLift || other->type == kTypeOrbiter) return 2;
        if (other->type == kTypeGate && other->param(7) == 0) return 15;
        if (other->type == kTypeDropper) return 5;
        if (other->flags & kFlagContactKind) return other->contactKind;
    }
    if ((flags & kFlagGround) && (other->paramFlags & kParamFlagPolyline)) return 13;
    return 0;
}

// The table is capped by both kContactTableLimit and its array length, and a full table drops new
// codes silently. The linear scan keeps codes distinct across passes.
void cActor::addContact(jint code) {
    BX_RETURN_IF_NULL(s_contacts);
    if (s_contactCount >= kContactTableLimit || s_contactCount >= s_contacts->length) return;
    for (jint i = 0; i < s_contactCount; ++i)
        if (s_contacts->get(i) == code) return;
    s_contacts->set(s_contactCount++, code);
}

void cActor::checkActorContacts() {
    // Ids 0 and -1 are skipped. Rechecking last frame's contact first puts it near the front of
    // the table, so the forward sweep tries it first.
    if (prevContactId > 0) {
        cActor* last = cGame::findActorById(prevContactId);
        if (last && last != this) {
            const jint k = contactKindOf(last);
            if (k != 0) recheckContact(last, k, prevGroundSegment);
        }
    }
    const Box mine = boxOf(collisionRect);
    auto look = [&](cActor* o) {
        if (o == this || !overlaps(mine, boxOf(o->collisionRect))) return;
        const jint kind = contactKindOf(o);
        if (kind == 0) return;
        // When both actors are polylines, the other actor's rectangle is tested against this
        // actor's segments. Either way, segment codes are added rather than an actor code.
        if (o->paramFlags & kParamFlagPolyline) {
            if (paramFlags & kParamFlagPolyline) checkActorCollision(o->collisionRect, this);
            else checkActorCollision(collisionRect, o);
        } else {
            // The kind sits in the low bits, and dispatch later hands code & 0xFFFF to pushApart
            // as its mask.
            addContact(kind | o->id << 16 | kContactActor);
        }
    };
    if (type == kTypeHero) {
        for (cActor* o = listHead(kListUpdate); o; o = o->nextIn(kListUpdate)) look(o);
        return;
    }
    // Any other actor touches only the polyline platforms, and those only with ground contact: the
    // walk takes them from the list's index (nothing here changes the list).
    if (!(flags & kFlagGround)) return;
    const UpdateListIndex& index = UpdateListIndex::current();
    for (const jint at : index.polylines) look(index.order[static_cast<size_t>(at)]);
}

// Returns false when the rectangles no longer meet. A remembered segment of -1 tests the whole
// polyline; otherwise only that segment is tested, and it is skipped while the platform is already
// this frame's contactId.
bool cActor::recheckContact(cActor* other, jint kind, jint segment) {
    if (!rectsOverlap(collisionRect, other->collisionRect)) return false;
    if (other->paramFlags & kParamFlagPolyline) {
        const bool self = (paramFlags & kParamFlagPolyline) != 0;
        IntArray* rect = self ? other->collisionRect : collisionRect;
        cActor* platform = self ? this : other;
        if (segment == -1) checkActorCollision(rect, platform);
        else if (segmentBoxOverlap(rect, platform, segment) && platform->id != contactId)
            addContact((segment & kContactIndexMask) | platform->id << 16 | kContactSegment);
    } else {
        addContact(kind | other->id << 16 | kContactActor);
    }
    return true;
}

// The segments' boxes are tested inline (segmentBoxOverlap's rule): a long polyline is walked
// once per actor and pass, so its points are read straight from the array, which nothing here
// can move (no allocation until the walk ends).
bool cActor::checkActorCollision(IntArray* rect, cActor* platform) {
    const PlatformPolyline line = PlatformPolyline::of(platform);
    if (line.count < 2 || !rect) return false;
    const Box r = boxOf(rect);
    const jint* pts = line.points->elements();
    // Each segment's box grows on the side the platform moves. For example, a segment from x=100
    // to 140 with moveX=-8 spans 92..140.
    const jint mx = platform->moveX, my = platform->moveY;
    bool any = false;
    for (jint k = 0; k + 1 < line.count; ++k) {
        const jint x0 = platform->x + pts[2 * k], y0 = platform->y + pts[2 * k + 1];
        const jint x1 = platform->x + pts[2 * k + 2], y1 = platform->y + pts[2 * k + 3];
        const jint loX = std::min(x0, x1) + std::min(mx, 0), hiX = std::max(x0, x1) + std::max(mx, 0);
        const jint loY = std::min(y0, y1) + std::min(my, 0), hiY = std::max(y0, y1) + std::max(my, 0);
        // Unlike overlaps(), there is no degenerate check, so a flat segment whose loY equals hiY
        // still counts.
        if (!(r.r >= loX && r.l <= hiX && r.b >= loY && r.t <= hiY)) continue;
        any = true;
        // A platform already recorded as contactId this frame adds no new code, but `any` still
        // reports the hit.
        if (platform->id != contactId) addContact((k & kContactIndexMask) | platform->id << 16 | kContactSegment);
    }
    return any;
}

bool cActor::segmentBoxOverlap(IntArray* rect, cActor* platform, jint k) const {
    const PlatformPolyline line = PlatformPolyline::of(platform);
    if (!line.hasSegment(k)) return false;
    jint loX = platform->x + std::min(line.x(k), line.x(k + 1));
    jint hiX = platform->x + std::max(line.x(k), line.x(k + 1));
    jint loY = platform->y + std::min(line.y(k), line.y(k + 1));
    jint hiY = platform->y + std::max(line.y(k), line.y(k + 1));
    if (platform->moveX < 0) loX += platform->moveX;
    else hiX += platform->moveX;
    if (platform->moveY < 0) loY += platform->moveY;
    else hiY += platform->moveY;
    return rectOverlapsBox(rect, loX, loY, hiX, hiY);
}

// The reverse sweep gives each contact a second try after all the others have moved the actor. The
// first response that returns true ends the pass so contacts can be collected again.
bool cActor::dispatchContacts() {
    auto dispatch = [this](jint i) {
        const jint code = s_contacts->get(i);
        cActor* other = cGame::findActorById(code >> 16);
        if (!other || !rectsOverlap(collisionRect, other->collisionRect)) return false;
        // The index mask recovers the segment number that checkActorCollision or recheckContact
        // packed into the code.
        if (code & kContactSegment) return testCollision(other, code & kContactIndexMask);
        if (code & kContactActor) return pushApart(other, code & 0xFFFF, true, true);
        return false;
    };
    if (!s_contacts) return false;
    for (jint i = 0; i < s_contactCount; ++i) {
        if (dispatch(i)) return true;
        if (Runtime::pending()) return false;
    }
    for (jint i = s_contactCount - 1; i >= 0; --i) {
        if (dispatch(i)) return true;
        if (Runtime::pending()) return false;
    }
    return false;
}

// Each corner is traced from its start (shifted by the platform's own motion when the platform
// moves) to its end (plus this actor's move) and crossed with the segment.
bool cActor::testCollision(cActor* platform, jint k) {
    const PlatformPolyline line = PlatformPolyline::of(platform);
    if (!line.hasSegment(k) || !localBox || !s_cornerX || !s_cornerY) return false;
    const jint f = line.flags;
    const jint a0 = line.angle(k) & 255;
    const jint ax = platform->x + line.x(k), ay = platform->y + line.y(k);
    const jint bx = platform->x + line.x(k + 1), by = platform->y + line.y(k + 1);
    const bool platformMoves = platform->moveX != 0 || platform->moveY != 0;
    // Keeps the polyline's flags above the low four bits. The direction bits are ORed in and
    // accumulate across the corners.
    jint bits = (f & ~15) | kContactSegment;
    for (jint c = 0; c < 4; ++c) {
        const bool top = cornerIsTop(c);
        // Only bottom corners can meet a one-way line.
        if (top && (f & kPolyOneWay)) continue;
        const jint cornerX = localBox->get(cornerIsLeft(c) ? 0 : 2), cornerY = localBox->get(top ? 1 : 3);
        jint px = cornerX + x, py = cornerY + y;
        if (platformMoves) {
            px += platform->moveX;
            py += platform->moveY;
        }
        const jint qx = cornerX + x + moveX, qy = cornerY + y + moveY;
        // Only result 1 counts, and it leaves the point in s_intersectX/Y.
        if (cGame::segmentsIntersect(ax, ay, bx, by, px, py, qx, qy) != 1) continue;
        const jint ix = cGame::s_intersectX, iy = cGame::s_intersectY;
        // Angles run over 256 steps, with 64 and 192 vertical, and top corners get the wider band.
        // For example, a0=80 is not a wall for a bottom corner (50..78) but is a wall for a top
        // corner (36..92).
        const jint t = top ? 28 : 14;
        const bool wall = ((64 - t < a0 && a0 < 64 + t) || (192 - t < a0 && a0 < 192 + t)) && !(f & kPolyWallKick);
        if (wall) {
            // The vertical overshoot is turned along the wall, pointing down the screen.
            const jint oy = (py + moveY) - iy;
            jint a = a0;
            if (oy != 0 && a0 >= 128) a -= 128;
            // Adding 256 keeps the angle non-negative for cGame::cos. cos(64 - a) serves as the
            // sine.
            a += 256;
            bits |= cornerIsLeft(c) != isFlipped() ? kDirWallBehind : kDirWallFront;
            refreshCollisionRect();
            const jint r = applyContact(platform, 5, bits, bx - ax, by - ay, true);
            BX_RETURN_IF_PENDING(false);
            // Step (6) moves the corner one full unit along the wall, and pass (4) keeps the move.
            // Any other answer projects the overshoot, with +128 >> 8 rounding the product with
            // the cosine.
            if (r == 6) {
                moveX = cGame::cos(a) - px + ix + s_cornerX->get(c);
                moveY = cGame::cos(64 - a) - py + iy;
            } else if (r != 4) {
                moveX = ((jt::mul(cGame::cos(a), oy) + 128) >> 8) - px + ix + s_cornerX->get(c);
                moveY = ((jt::mul(cGame::cos(64 - a), oy) + 128) >> 8) - py + iy;
            }
            // A correction that leaves the search area ends the pass with true, so a wider area is
            // searched next. A submarine also stops.
            if (growSearchRect()) {
                if (type == kTypeSubmarine) moveX = moveY = 0;
                return true;
            }
            refreshCollisionRect();
            continue;
        }
        // A one-way line is passed from below by an actor not standing on anything.
        if ((f & kPolyOneWay) && moveY - platform->moveY < 0 && prevGroundId < 0) continue;
        // The overshoot slides along the segment, in the segment's right-pointing direction.
        jint ox = (px + moveX) - ix;
        // The direction is flipped when the overshoot opposes the segment's direction. For
        // example, a0=128 with ox=+10 gives a=512, which points right.
        jint a = a0;
        if (ox > 0 && 64 < a0 && a0 < 192) a += 128;
        else if (ox < 0 && 64 <= a0 && a0 <= 192) a -= 128;
        a += 256;
        // A top corner stops at the intersection without sliding.
        if (top) ox = 0;
        jint nx = ((jt::mul(ox, cGame::cos(a)) + 128) >> 8) - px + ix;
        jint ny = ((jt::mul(ox, cGame::cos(64 - a)) + 128) >> 8) - py + iy + s_cornerY->get(c);
        bits |= top ? kDirCeiling : kDirFloor;
        // The rectangle moves to the proposed spot before applyContact sees it. A pass refreshes
        // it from the unchanged move.
        updateCollisionRect(nx, ny, false);
        const jint r = applyContact(platform, 5, bits, bx - ax, by - ay, true);
        BX_RETURN_IF_PENDING(false);
        if (r == 4) {
            refreshCollisionRect();
            continue;
        }
        if (r == 6) {
            nx = cGame::cos(a) - px + ix;
            ny = cGame::cos(64 - a) - py + iy + s_cornerY->get(c);
            updateCollisionRect(nx, ny, false);
            if (growSearchRect() && type == kTypeSubmarine) {
                moveX = moveY = 0;
                return true;
            }
        }
        // Answer 3 keeps the vertical speed; other answers zero a speed pointing into the surface.
        if (r != 3) {
            if (!top && speedY > 0) speedY = 0;
            if (top && speedY < 0) speedY = 0;
        }
        moveX = nx;
        moveY = ny;
        refreshCollisionRect();
        // Clip-only (5) corrects the move without recording contact. Otherwise segment k is
        // stored, and rollContactState later carries it over as prevGroundSegment.
        if (r != 5) setContact(platform->id, bits, k);
        // The stored angle is folded to the right-pointing range. For example, a0=160 becomes 32.
        angle = (a0 < 64 || a0 > 192) ? a0 : a0 - 128;
        if (growSearchRect() && type == kTypeSubmarine) {
            moveX = moveY = 0;
            return true;
        }
        refreshCollisionRect();
    }
    return false;
}

// Widens at most one side per call, tried in the order left, right, top, bottom. For example, a
// collision left of 90 against a search left of 100 sets it to 90 and returns true.
bool cActor::growSearchRect() {
    if (s_contactPasses > kMaxSearchPasses || !s_searchRect || !collisionRect) return false;
    IntArray* c = collisionRect;
    IntArray* s = s_searchRect;
    if (c->get(0) < s->get(0)) {
        s->set(0, c->get(0));
        return true;
    }
    if (c->get(2) > s->get(2)) {
        s->set(2, c->get(2));
        return true;
    }
    if (c->get(1) < s->get(1)) {
        s->set(1, c->get(1));
        return true;
    }
    if (c->get(3) > s->get(3)) {
        s->set(3, c->get(3));
        return true;
    }
    return false;
}

void cActor::setContact(jint contactActorId, jint contactBits, jint segment) {
    jint f = contactBits;
    if (f & kContactActor) {  // seen from the other actor: floor and ceiling swap
        const jint vertical = f & (kDirCeiling | kDirFloor);
        f &= ~(kDirCeiling | kDirFloor | 0x1E00);
        if (vertical & kDirCeiling) f |= kDirFloor;
        if (vertical & kDirFloor) f |= kDirCeiling;
    }
    // ORs in the low 16 bits and replaces the high half with the segment.
    auto store = [this, f, segment] { contactFlags = ((contactFlags | f) & 0xFFFF) | segment << 16; };
    // A floor contact carrying any 0xE000 bit makes the other actor the ground.
    if ((f & 0xE000) && (f & kDirFloor)) {
        groundId = contactActorId;
        store();
    }
    // Once a ground is set, only the low four bits are added, so the ground's segment in the high
    // half survives later contacts.
    if (groundId < 1) store();
    else contactFlags |= f & 15;
    contactId = contactActorId;
}

// The relative motion picks the sides that meet: h is the left or right box index, and v is the
// top or bottom. The function always returns false, so actor contacts never start another pass.
bool cActor::pushApart(cActor* other, jint code, bool swept, bool fromDispatch) {
    if (!other->collisionRect || !other->localBox || !localBox || !s_cornerSign) return false;
    const jint rx = moveX - other->moveX, ry = moveY - other->moveY;
    const jint h = rx < 0 ? 0 : 2, v = ry < 0 ? 1 : 3;
    jint bits = 0;
    jint nx = moveX, ny = moveY;
    if (ry != 0) {
        // Puts this actor's edge against the other actor's opposite edge. For example, moving down
        // with the other's top at 200, y=150 and a local bottom of 20 gives ny = 30 plus the
        // corner sign.
        if (swept) ny = other->collisionRect->get(4 - v) - y - localBox->get(v) + s_cornerSign->get(v);
        else ny = other->moveY - y + other->y + other->localBox->get(v) - localBox->get(v);
        // The vertical bits count only if this actor's relative move or the other's own move
        // reaches the size of the correction.
        if (absOf(ry) >= absOf(ny) || absOf(other->moveY) >= absOf(ny)) bits |= ry < 0 ? 0x408 : 0x202;
    }
    if (rx != 0) {
        const bool otherFlipFlag = (other->flags & 1) != 0;
        if (swept) {
            nx = other->collisionRect->get(2 - h) - x - localBox->get(h) + s_cornerSign->get(h);
            bool counts = true;
            if (absOf(rx) < absOf(nx) && absOf(other->moveX) < absOf(nx))
                counts = !(bits & (kDirCeiling | kDirFloor)) && cGame::sameSign(x - other->x, nx);
            if (counts) bits |= (h == 2) != otherFlipFlag ? 0x1001 : 0x804;
        } else {
            nx = other->moveX - x + other->x + other->localBox->get(h) - localBox->get(h);
            if (!(absOf(rx) < absOf(nx) && absOf(other->moveX) < absOf(nx))) bits |= h == 2 ? 0x804 : 0x1001;
        }
    }
    jint f = bits & code;
    jint chosenX = moveX, chosenY = moveY;
    // Only one axis is corrected, and vertical wins over horizontal.
    if (f & (kDirCeiling | kDirFloor)) chosenY = ny;
    else if (f & (kDirWallBehind | kDirWallFront)) chosenX = nx;
    updateCollisionRect(chosenX, chosenY, false);
    if (f & (kDirWallBehind | kDirWallFront)) {
        const bool front = (!isFlipped() && h == 2) || (isFlipped() && h == 0);
        f = (f & ~(kDirWallBehind | kDirWallFront)) | (front ? kDirWallFront : kDirWallBehind);
    }
    const jint r = applyContact(other, 1, f | kContactActor, 0, 0, fromDispatch);
    BX_RETURN_IF_PENDING(false);
    if (r != 4) {
        moveX = chosenX;
        if (other->type != kTypeGate) moveY = chosenY;
        if (r != 3 && (f & kDirFloor)) speedY = 0;
        // setContact turns this ceiling bit into kDirFloor together with kContactActor, so the
        // carrying actor becomes groundId.
        if (f & kDirCeiling) {
            rideOn(other);
            refreshCollisionRect();
        }
        setContact(other->id, f | kContactActor, 0);
    }
    refreshCollisionRect();
    return false;
}

// A lift adds only vertical motion. An orbiter carries the hero only while s_heroCarried is zero,
// and it never adds upward motion.
void cActor::rideOn(cActor* other) {
    if (other->type == kTypeLift) {
        moveY += other->moveY;
    } else if (other->type == kTypeOrbiter && type == kTypeHero && !s_heroCarried) {
        s_heroCarried = 1;
        moveX += other->moveX;
        if (other->moveY >= 0) moveY += other->moveY;
    }
    flags |= kFlagCarried;
}

// Grows typeData to four slots, keeping the old values. Slots 0 and 1 take the flag-32 platform,
// which is switched on, and slots 2 and 3 the flag-64 platform, which is switched off. A platform
// with both flags takes the flag-32 branch.
void cActor::findSwitchPlatforms() {
    updateBoxes();
    BX_RETURN_IF_PENDING();
    if (!typeData || typeData->length < 4) {
        IntArray* data = Runtime::newIntArray(4);
        BX_RETURN_IF_NULL(data);
        for (jint i = 0; typeData && i < typeData->length; ++i) data->set(i, typeData->get(i));
        typeData = data;
    }
    for (cActor* p = listHead(kListLevel); p; p = p->nextIn(kListLevel)) {
        if (!(p->paramFlags & kParamFlagPolyline)) continue;
        const PlatformPolyline line = PlatformPolyline::of(p);
        if (line.count < 2 || !(line.flags & (32 | 64))) continue;
        IntArray* box = toWorldRect(localBox);
        jint found = -1;
        for (jint i = 0; i < line.count && found < 0; ++i)
            if (pointInRect(p->x + line.x(i), p->y + line.y(i), box)) found = i;
        if (found < 0) continue;
        // The first point inside the box picks the segment that ends there, clamped at 0. For
        // example, point 3 gives segment 2 and point 0 gives segment 0.
        const jint s = std::max(0, found - 1);
        if (line.flags & 32) {
            typeData->set(0, p->id);
            typeData->set(1, s);
            p->flags &= ~kFlagSwitchedOff;
        } else {
            typeData->set(2, p->id);
            typeData->set(3, s);
            p->flags |= kFlagSwitchedOff;
        }
    }
}
