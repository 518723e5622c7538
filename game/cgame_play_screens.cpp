// The in-play screens' statics, their start values and their collector roots.
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "game/cgame.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "runtime/string.h"

// Starts at 0 and, unlike the other statics here, is restored at each level start through
// kLevelStartValues below, together with s_infoPending.
jbyte cGamePlayScreens::s_levelComplete = 0;
jint cGamePlayScreens::s_infoPage = 0;
jint cGamePlayScreens::s_infoPageArg = 0;
jbyte cGamePlayScreens::s_pauseInProgress = 0;
jbyte cGamePlayScreens::s_pauseForgetSelection = 0;
jbyte cGamePlayScreens::s_infoPending = 0;
jbyte cGamePlayScreens::s_resultsShown = 0;
jint cGamePlayScreens::s_infoTutorialPage = 0;
String* cGamePlayScreens::s_infoTitle = nullptr;
String* cGamePlayScreens::s_infoBody = nullptr;
jint cGamePlayScreens::s_infoBoxHeight = 0;
jint cGamePlayScreens::s_lossAnimStep = 0;
// Null until the cache is made. Every reference static here (these images, their Graphics and the
// two info texts) is listed in kStatics below, so the collector keeps whatever they point to.
javax_microedition_lcdui_Image* cGamePlayScreens::s_backgroundCache = nullptr;
javax_microedition_lcdui_Graphics* cGamePlayScreens::s_backgroundCacheGraphics = nullptr;
jbyte cGamePlayScreens::s_sceneCacheRedraw = 1;
javax_microedition_lcdui_Image* cGamePlayScreens::s_sceneCache = nullptr;
javax_microedition_lcdui_Graphics* cGamePlayScreens::s_sceneCacheGraphics = nullptr;
// A nonzero count means the scene image is not current: two still frames go by before it is first
// drawn.
jbyte cGamePlayScreens::s_sceneCacheStale = 2;
// The empty initialiser zeroes all kSceneCacheKeyWords words, 4 + 1 + 3 * 8 = 29.
std::array<jint, cGamePlayScreens::kSceneCacheKeyWords> cGamePlayScreens::s_sceneCacheKey = {};
// 0: the scene image starts out holding none of its key's posts.
jbyte cGamePlayScreens::s_sceneCachePosts = 0;
javax_microedition_lcdui_Image* cGamePlayScreens::s_sceneCacheSpare = nullptr;
javax_microedition_lcdui_Graphics* cGamePlayScreens::s_sceneCacheSpareGraphics = nullptr;

namespace {

// Registers the eight String, Image and Graphics statics under cGame's class id as collector
// roots; a reference static added here must be added to this list too.
const StaticRefRegistration kStatics(CID_cGame, &cGamePlayScreens::s_infoTitle, &cGamePlayScreens::s_infoBody,
                                     &cGamePlayScreens::s_sceneCache, &cGamePlayScreens::s_sceneCacheGraphics,
                                     &cGamePlayScreens::s_backgroundCache,
                                     &cGamePlayScreens::s_backgroundCacheGraphics,
                                     &cGamePlayScreens::s_sceneCacheSpare,
                                     &cGamePlayScreens::s_sceneCacheSpareGraphics);

// Lists, with program lifetime, every static defined above except s_levelComplete and
// s_infoPending, so the other twenty start from the initialisers given here.
const StaticStartValues kStartValues(StaticLifetime::kProgram, &cGamePlayScreens::s_infoPage,
                                     &cGamePlayScreens::s_infoPageArg, &cGamePlayScreens::s_pauseInProgress,
                                     &cGamePlayScreens::s_pauseForgetSelection, &cGamePlayScreens::s_resultsShown,
                                     &cGamePlayScreens::s_infoTutorialPage, &cGamePlayScreens::s_infoTitle,
                                     &cGamePlayScreens::s_infoBody, &cGamePlayScreens::s_infoBoxHeight,
                                     &cGamePlayScreens::s_lossAnimStep, &cGamePlayScreens::s_sceneCache,
                                     &cGamePlayScreens::s_sceneCacheGraphics, &cGamePlayScreens::s_sceneCacheRedraw,
                                     &cGamePlayScreens::s_backgroundCache, &cGamePlayScreens::s_backgroundCacheGraphics,
                                     &cGamePlayScreens::s_sceneCacheStale, &cGamePlayScreens::s_sceneCacheKey,
                                     &cGamePlayScreens::s_sceneCachePosts, &cGamePlayScreens::s_sceneCacheSpare,
                                     &cGamePlayScreens::s_sceneCacheSpareGraphics);
// The last level's win is not the next one's, nor a restart's: the night king asks for the level end
// once; an information page the pause menu interrupted is not shown over the level started anew.
const StaticStartValues kLevelStartValues(StaticLifetime::kLevel, &cGamePlayScreens::s_levelComplete,
                                          &cGamePlayScreens::s_infoPending);

}  // namespace

