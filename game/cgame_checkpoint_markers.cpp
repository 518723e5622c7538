// The checkpoints' posts: each checkpoint zone of a hero level shows a post standing on the ground
// in the middle of its box (the first ground tile of layer 3 down that column from the box's top; the
// box's foot where there is none), its pennant furled until the zone is taken and flying after. The
// zones themselves stay unseen actors; the posts are drawn behind every actor.
#include <algorithm>
#include <span>

#include "actors/actor_names.h"
#include "actors/cactor.h"
#include "game/cgame.h"
#include "game/cgame_actors.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bsprite.h"
#include "sprites/bxlib_player.h"

namespace {

constexpr jint kFixedShift = 8;   // actors' places are pixels << 8
constexpr jint kHudSprite = 2, kPostFrame = 22, kTakenPostFrame = 23;
// How far a post reaches from its foot: it is drawn while any of that is on the screen.
constexpr jint kPostLeft = 30, kPostRight = 50, kPostHeight = 100, kViewW = 800, kViewH = 480;

constexpr jint kGroundLayer = 3, kCell = 40, kFirstNonGroundTile = 15;   // 15 on: back wall, decorations, spikes

// The top of the first ground tile at or below y in column x (world pixels), or `otherwise`.
jint groundBelow(jint x, jint y, jint otherwise) {
    if (x < 0 || y < 0) return otherwise;
    for (jint row = y / kCell; row * kCell <= otherwise; ++row) {
        const jint tile = BXLibPlayer::TilesetGetTile(kGroundLayer, x / kCell, row);
        if (tile != BXLibPlayer::kEmptyTile && tile >= 0 && tile < kFirstNonGroundTile) return row * kCell;
    }
    return otherwise;
}

Bsprite* hudSprite() {
    ObjectArray* table = cGame::s_sprites;
    if (!table || kHudSprite >= table->length) return nullptr;
    Object* o = table->get(kHudSprite);
    return o && o->classId() == CID_Bsprite ? static_cast<Bsprite*>(o) : nullptr;
}

// Each post the view shows, in the table's order: f(frame, foot x, foot y on the view); false when an
// exception is pending.
template <class F>
bool forEachPost(F&& f) {
    ObjectArray* table = cGameActors::s_actorTable;
    if (cGame::s_altPlayerLevel || !table) return true;
    const jint count = std::min(cGameActors::s_actorCount, table->length);
    for (jint i = 0; i < count; ++i) {
        auto* a = static_cast<cActor*>(table->get(i));
        if (!a || a->type != actor_names::kTypeZone || a->param(8) != cActor::kZoneCheckpoint) continue;
        IntArray* box = a->toWorldRect(a->localBox);
        BX_RETURN_IF_PENDING(false);
        if (!box || box->length < 4) continue;
        const jint x = static_cast<jint>((jlong{box->get(0)} + box->get(2)) / 2 >> kFixedShift);
        const jlong footX = jlong{x} - cGame::s_cameraX;
        // Across the view first: the ground is looked for only under a post that may be seen.
        if (footX + kPostRight < 0 || footX - kPostLeft >= kViewW) continue;
        const jint ground = groundBelow(x, box->get(1) >> kFixedShift, box->get(3) >> kFixedShift);
        const jlong footY = jlong{ground} - cGame::s_cameraY;
        if (footY < 0 || footY - kPostHeight >= kViewH) continue;
        const bool taken = (a->flags & cActor::kFlagKilled) != 0;
        if (!f(taken ? kTakenPostFrame : kPostFrame, static_cast<jint>(footX), static_cast<jint>(footY))) return false;
    }
    return true;
}

bool paintPost(Bsprite* sprite, jint frame, jint x, jint y) {
    sprite->PaintFrame(cGame::s_g, frame, x, y, 0, 0, 0);
    return !Runtime::pending();
}

}  // namespace

jint cGameActors::findCheckpointPosts(std::span<jint> posts) {
    jint found = 0;
    (void)forEachPost([&](jint frame, jint x, jint y) {
        const size_t at = static_cast<size_t>(found) * kPostWords;
        if (at + kPostWords <= posts.size()) posts[at] = frame, posts[at + 1] = x, posts[at + 2] = y;
        ++found;
        return true;
    });
    return found;
}

void cGameActors::paintCheckpointPosts(std::span<const jint> posts) {
    Bsprite* sprite = hudSprite();
    if (!sprite || !cGame::s_g) return;
    for (size_t at = 0; at + kPostWords <= posts.size(); at += kPostWords)
        if (!paintPost(sprite, posts[at], posts[at + 1], posts[at + 2])) return;
}

void cGameActors::paintCheckpointMarkers() {
    Bsprite* sprite = hudSprite();
    if (!sprite || !cGame::s_g) return;
    (void)forEachPost([&](jint frame, jint x, jint y) { return paintPost(sprite, frame, x, y); });
}
