// The sound bank's music renders, which run on threads of their own from the moment a song is
// first needed, waited for to their end: a player's duration is known once its render has ended.
// Songs nobody has asked for are not rendered here either.
#pragma once

#include "classlib/media/direct_show_player.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

inline void waitForMusicRenders() {
    for (jint i = 0; BXLibPlayer::s_sndPrefetched && i < BXLibPlayer::s_sndPrefetched->length; ++i)
        if (auto* song = dynamic_cast<DirectShowPlayer*>(BXLibPlayer::s_sndPrefetched->get(i))) song->settleRender();
}
