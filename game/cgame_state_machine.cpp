// cGame's state machine: one handler per screen state, the messages each gets in a frame, the
// change requested during a frame applied at its end, and the per-state frame and time counters.
// Each screen is one line of one table (state, handler, name); a state without a handler (a number
// no screen has) logs that it has none when it is entered and ignores its messages.
#include <array>

#include "game/cgame.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"

jint cGameStateMachine::s_state = 1;
jint cGameStateMachine::s_prevState = -1;
jint cGameStateMachine::s_nextState = -1;
jint cGameStateMachine::s_stateAtRequest = 1;
jbyte cGameStateMachine::s_stateChangePending = 0;
jbyte cGameStateMachine::s_stateEntered = 1;
jint cGameStateMachine::s_stateFrames = 0;
jint cGameStateMachine::s_stateTime = 0;
jint cGameStateMachine::s_loadTarget = -1;
jint cGameStateMachine::s_loadKind = 0;

namespace {

// The game's screens, one line each: a screen is added whole, its state, its handler and the name its
// log lines give. A state number without a line has no screen.
struct Screen {
    jint state;
    cGame::StateHandler handler;
    const char* name;
};
constexpr Screen kScreens[] = {
    {cGame::kStateBoot, &cGame::stateBoot, "cGame::stateBoot"},
    {cGame::kStateInit, &cGame::stateInit, "cGame::stateInit"},
    {cGame::kStateSplash, &cGame::stateSplash, "cGame::stateSplash"},
    {cGame::kStateLoading, &cGame::stateLoading, "cGame::stateLoading"},
    {cGame::kStateMainMenu, &cGame::stateMainMenu, "cGame::stateMainMenu"},
    {cGame::kStateSoundMenu, &cGame::stateSoundMenu, "cGame::stateSoundMenu"},
    {cGame::kStatePauseMenu, &cGame::statePauseMenu, "cGame::statePauseMenu"},
    {cGame::kStateSoundMenuInGame, &cGame::stateSoundMenuInGame, "cGame::stateSoundMenuInGame"},
    {cGame::kStatePlay, &cGame::statePlay, "cGame::statePlay"},
    {cGame::kStateHeroLost, &cGame::stateHeroLost, "cGame::stateHeroLost"},
    {cGame::kStateLossMenu, &cGame::stateLossMenu, "cGame::stateLossMenu"},
    {cGame::kStateScrollingText, &cGame::stateScrollingText, "cGame::stateScrollingText"},
    {cGame::kStateLevelEnd, &cGame::stateLevelEnd, "cGame::stateLevelEnd"},
    {cGame::kStateLevelSelect, &cGame::stateLevelSelect, "cGame::stateLevelSelect"},
    {cGame::kStateInfoPages, &cGame::stateInfoPages, "cGame::stateInfoPages"},
    {cGame::kStateDifficultyMenu, &cGame::stateDifficultyMenu, "cGame::stateDifficultyMenu"},
    {cGame::kStateIntro, &cGame::stateIntro, "cGame::stateIntro"},
    {cGame::kStatePictureBrowser, &cGame::statePictureBrowser, "cGame::statePictureBrowser"},
    {cGame::kStatePromotionQuestion, &cGame::statePromotionQuestion, "cGame::statePromotionQuestion"},
    {cGame::kStateIGP, &cGame::stateIGP, "cGame::stateIGP"},
};
static_assert([] {
    bool seen[cGame::kStateCount] = {};
    for (const Screen& s : kScreens) {
        if (s.state < 0 || s.state >= cGame::kStateCount || seen[s.state]) return false;
        seen[s.state] = true;
    }
    return true;
}(), "each screen has a state of its own inside the table");

using HandlerTable = std::array<cGame::StateHandler, cGame::kStateCount>;
constexpr HandlerTable handlersOf() {
    HandlerTable table{};
    for (const Screen& s : kScreens) table[s.state] = s.handler;
    return table;
}
// Indexed by state number, made from kScreens; tests put their own handlers in it.
constinit HandlerTable g_handlers = handlersOf();

bool validState(jint state) { return state >= 0 && state < cGame::kStateCount; }

// The screen's update and paint, or, while the dialog overlay is up, the dialog's keys instead of
// the update and the screen painted under the dialog only when it must be redrawn; the screen's
// update comes back, with no keys, in the frame the dialog closes. The soft keys last.
void stepScreen(cGame* game) {
    if (cGame::s_dialogOpen) {
        cGame::updateDialogInput();
        BX_RETURN_IF_PENDING();
        if (cGame::s_redraw || cGame::s_fullRedraw) {
            cGame::dispatchState(game, cGame::kMsgPaint);
            BX_RETURN_IF_PENDING();
            if (cGame::s_dialogOpen) {
                cGame::paintDialogBox();
                BX_RETURN_IF_PENDING();
                cGame::paintSoftkeysGuarded();
                BX_RETURN_IF_PENDING();
            }
        }
        if (!cGame::s_dialogOpen) {
            cGame::clearKeys();
            cGame::dispatchState(game, cGame::kMsgUpdate);
            BX_RETURN_IF_PENDING();
        }
    } else {
        cGame::dispatchState(game, cGame::kMsgUpdate);
        BX_RETURN_IF_PENDING();
        if (!cGame::s_dialogOpen) {
            cGame::dispatchState(game, cGame::kMsgPaint);
            BX_RETURN_IF_PENDING();
        }
    }
    if (!cGame::s_dialogOpen) cGame::paintSoftkeys();
}

}  // namespace

const char* cGame::stateName(jint state) {
    for (const Screen& s : kScreens)
        if (s.state == state) return s.name;
    return nullptr;
}

cGame::StateHandler cGame::stateHandler(jint state) { return validState(state) ? g_handlers[state] : nullptr; }

cGame::StateHandler cGame::setStateHandler(jint state, StateHandler handler) {
    if (!validState(state)) return nullptr;
    StateHandler previous = g_handlers[state];
    g_handlers[state] = handler;
    return previous;
}

void cGame::setState(jint state) {
    s_stateAtRequest = s_state;
    s_nextState = state;
    s_stateChangePending = 1;
}

void cGame::dispatchState(cGame* game, jint message) {
    StateHandler handler = stateHandler(s_state);
    if (handler) {
        handler(game, message);
        return;
    }
    if (message != kMsgEnter) return;
    if (const char* name = stateName(s_state))
        Log::info("game state %d has no handler yet (%s)", s_state, name);
    else
        Log::info("game state %d has no handler", s_state);
}

void cGame::resetStateMachine() {
    s_state = kStateBoot;
    s_stateAtRequest = kStateBoot;
    s_prevState = -1;
    s_nextState = -1;
    s_stateChangePending = 0;
    s_stateEntered = 1;
    s_stateFrames = 0;
    s_stateTime = 0;
    Log::info("game state -1 -> %d (start)", s_state);
}

void cGame::stepStateMachine(cGame* game) {
    if (s_stateEntered) {
        s_stateEntered = 0;
        s_stateFrames = 0;
        s_stateTime = 0;
        dispatchState(game, kMsgEnter);
        BX_RETURN_IF_PENDING();
    }
    updateTouchInput();
    BX_RETURN_IF_PENDING();
    stepScreen(game);
    BX_RETURN_IF_PENDING();
    if (s_stateChangePending) {
        dispatchState(game, kMsgExit);
        BX_RETURN_IF_PENDING();
        s_prevState = s_state;
        s_state = s_nextState;
        s_stateChangePending = 0;
        s_stateEntered = 1;
        s_nextState = -1;
        Log::info("game state %d -> %d at frame %d (%lld ms)", s_prevState, s_state, s_frameCounter,
                  static_cast<long long>(s_now));
    }
    s_stateFrames = jt::add(s_stateFrames, 1);
    s_stateTime = jt::add(s_stateTime, s_frameTime);
    BXLibPlayer::SndUpdate();
}

namespace {

const StaticStartValues kStartValues(StaticLifetime::kProgram, &g_handlers, &cGameStateMachine::s_state,
                                     &cGameStateMachine::s_prevState, &cGameStateMachine::s_nextState,
                                     &cGameStateMachine::s_stateAtRequest, &cGameStateMachine::s_stateChangePending,
                                     &cGameStateMachine::s_stateEntered, &cGameStateMachine::s_stateFrames,
                                     &cGameStateMachine::s_stateTime, &cGameStateMachine::s_loadTarget,
                                     &cGameStateMachine::s_loadKind);

}  // namespace

