// The thread's draw tally of draw_tally.h: null until a bench sets one.
#include "platform/graphics/draw_tally.h"

constinit thread_local DrawTally* t_drawTally = nullptr;
