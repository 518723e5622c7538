// The sound bank's music renders, which run on threads of their own from the game-start load on,
// waited for to their end: a player's duration is known once its render has ended.
#pragma once

#include "classlib/media/javax_microedition_media_player.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

inline void waitForMusicRenders() {
    for (jint i = 0; BXLibPlayer::s_sndPrefetched && i < BXLibPlayer::s_sndPrefetched->length; ++i)
        if (javax_microedition_media_Player* player = Runtime::asPlayer(BXLibPlayer::s_sndPrefetched->get(i)))
            (void)player->getDuration();
}
