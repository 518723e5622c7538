// cGame's front-end screens: what the menus, the scrolling texts, the help pages and the level select
// keep between frames.
// cGame derives from cGameScreens, so `cGame::s_x` names them; the code that uses them is cGame's.
#pragma once

#include "runtime/jtypes.h"

class ASprite;
class IntArray;
class ObjectArray;
class String;
class javax_microedition_lcdui_Image;

struct cGameScreens {
    static jbyte s_musicOnMenuEntry;   // the next main menu or credits screen starts the title music
    static jbyte s_gameFinished;       // the credits were reached from the end of the last level
    static jint s_scrollY;             // intro and credits: landscape y of the text's top
    static jint s_scrollHeight;        // the text's height
    static jbyte s_scrollEnded;        // the intro's text has left the screen
    static String* s_scrollText;       // the wrapped text of the intro, credits or promotion question
    static jint s_helpPage;
    static jbyte s_helpFromPause;      // the help browser goes back to the pause menu
    static jint s_levelSelectLast;     // the last level the list offers
    static jint s_levelSelectArrow;    // 0..4 and back, the level select's bouncing arrow
    static jint s_levelSelectArrowStep;
    static IntArray* s_levelSelectItems;
    // The title picture kept (cgame_screen_frame.cpp): the sprite and {palette, animation, x, y,
    // flags, first frame} it was drawn with, that frame's pixels whole, and per frame of the
    // animation {known, x, y, w, h} with the picture of that box where the frame differs.
    static ASprite* s_titleSprite;
    static IntArray* s_titleKey;
    static javax_microedition_lcdui_Image* s_titleCache;
    static IntArray* s_titleBoxes;
    static ObjectArray* s_titlePatches;
};
