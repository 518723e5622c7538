// One reset for every static of the sprites, the game, the actors and the promotion screen: each
// is registered once, with its start value and its lifetime, in the file that defines it. The check
// reads the sources: a static data member declared in a header of those folders, a file's own state
// (g_*) or a function's static in the game and the actors, registered nowhere or twice, fails it;
// and each lifetime is held to the table of what a level start, a restart and a new game put back.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/static_start_values.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(BRINDLEX_FIXTURES) / ".." / "..";
// The folders whose statics the reset covers, and every folder the test binary links (their
// registrations are all in this binary).
const char* const kCoveredFolders[] = {"sprites", "game", "actors", "promo"};
const char* const kLinkedFolders[] = {"runtime", "platform", "classlib", "sprites", "game", "actors", "promo"};
// The folders whose file state and function statics the reset covers.
const char* const kStateFolders[] = {"game", "actors"};

// Statics no reset may touch, each with its reason.
const std::set<std::string> kNeverReset = {
    // A change counter that only grows: going back would make a stale index of an earlier list look fresh.
    "UpdateListIndex::s_changes",
    // Locks and the count of the lock's holders: they guard, they hold no value of the game.
    "g_keyLock",
    "g_gameLock",
    "g_gameLockDepth",
    // Pictures of pieces already on the screen, emptied with the screen they show (forgetHudPieces,
    // a new frame that is not still, a screen's soft keys set).
    "g_pieces",
    "g_pad",
    "g_plates",
    "g_rows",
    // The drawings of the promotion's picture last shown, emptied with each new picture they could
    // describe (setFramePicture).
    "g_shownDrawings",
    // Scratch space refilled on every call; nothing in it lasts from one call to the next.
    "cgame_actors.cpp::drawn",
    // The update list's index: it is checked against the list and the change counter on every use.
    "update_list_index.cpp::index",
    // What goes with the frame caches, linked in by constructors before main: a reset would unlink it.
    "g_firstDependent",
};

std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> filesIn(const char* folder, const char* extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kSourceRoot / folder))
        if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

// Text with everything between matching `open` and `close` removed (initialisers, template
// arguments, array extents).
std::string withoutBracketed(const std::string& s, char open, char close) {
    std::string out;
    int depth = 0;
    for (char c : s) {
        if (c == open) ++depth;
        else if (c == close && depth > 0) --depth;
        else if (depth == 0) out += c;
    }
    return out;
}

// The names one `static ...;` member declaration declares, or none for a function or a constant.
std::vector<std::string> declaredNames(std::string decl) {
    if (decl.find('(') != std::string::npos || decl.find("constexpr") != std::string::npos) return {};
    decl = trimmed(decl.substr(std::string("static ").size()));
    if (decl.rfind("inline ", 0) == 0) decl = decl.substr(7);
    if (decl.rfind("const ", 0) == 0 && decl.find('*') == std::string::npos) return {};
    decl = withoutBracketed(withoutBracketed(withoutBracketed(decl, '<', '>'), '[', ']'), '{', '}');
    std::vector<std::string> names;
    std::stringstream items(decl.substr(0, decl.find(';')));
    for (std::string item; std::getline(items, item, ',');) {
        item = trimmed(item.substr(0, item.find('=')));
        const size_t start = item.find_last_of(" *&");
        names.push_back(start == std::string::npos ? item : item.substr(start + 1));
    }
    return names;
}

// Every static data member of the covered folders' headers, as "Class::name".
std::set<std::string> declaredStatics() {
    std::set<std::string> out;
    for (const char* folder : kCoveredFolders) {
        for (const fs::path& header : filesIn(folder, ".h")) {
            std::vector<std::pair<std::string, int>> classes;   // open classes and the depth inside them
            std::string opening;                                // a class whose brace is still to come
            int depth = 0;
            std::stringstream lines(readText(header));
            std::string pending;
            for (std::string line; std::getline(lines, line);) {
                line = line.substr(0, line.find("//"));
                const std::string t = trimmed(line);
                for (const char* kw : {"class ", "struct "}) {
                    if (t.rfind(kw, 0) == 0 && t.find(';') == std::string::npos) {
                        std::string name = t.substr(std::string(kw).size());
                        name = name.substr(0, name.find_first_of(" :{"));
                        opening = name;
                    }
                }
                if (!pending.empty() || t.rfind("static ", 0) == 0) {
                    pending += " " + t;
                    if (pending.find(';') != std::string::npos) {
                        for (const std::string& n : declaredNames(trimmed(pending)))
                            if (!classes.empty()) out.insert(classes.back().first + "::" + n);
                        pending.clear();
                    }
                }
                for (char c : line) {
                    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
                    if (c == '{' && !opening.empty()) classes.emplace_back(std::exchange(opening, {}), depth);
                }
                while (!classes.empty() && classes.back().second > depth) classes.pop_back();
            }
        }
    }
    return out;
}

// A file's own state (`g_name` defined at namespace scope) and its functions' statics
// ("file.cpp::name") in the state folders.
std::set<std::string> fileStateAndFunctionStatics() {
    std::set<std::string> out;
    for (const char* folder : kStateFolders) {
        for (const fs::path& source : filesIn(folder, ".cpp")) {
            std::stringstream lines(readText(source));
            for (std::string line; std::getline(lines, line);) {
                line = line.substr(0, line.find("//"));
                const std::string t = trimmed(line);
                if (t.empty() || t.find("constexpr") != std::string::npos) continue;
                if (!std::isspace(static_cast<unsigned char>(line[0]))) {
                    // A definition at namespace scope: `type g_name...` before any '(' or '='.
                    const std::string head = t.substr(0, t.find_first_of("(="));
                    if (t.rfind("const ", 0) == 0 && head.find('*') == std::string::npos) continue;
                    const size_t g = head.find(" g_");
                    if (g == std::string::npos || head.find(';') < g) continue;
                    std::string name = head.substr(g + 1);
                    name = trimmed(name.substr(0, name.find_first_of(" [{;")));
                    out.insert(name);
                } else if (t.rfind("static ", 0) == 0 && t.find('(') == std::string::npos &&
                           t.rfind("static_", 0) != 0) {
                    // A function's static (class members are declared in headers, not indented here).
                    for (const std::string& n : declaredNames(t)) out.insert(source.filename().string() + "::" + n);
                }
            }
        }
    }
    return out;
}

// Calls visit(name, lifetime) for every slot named in the StaticStartValues registrations of the
// linked folders' sources: name as "Class::name" or a file's own "g_name", lifetime as the
// registration spells it ("kProgram", "kGame" or "kLevel"; empty where none is named).
template <typename Visit>
void forEachRegisteredStatic(Visit visit) {
    for (const char* folder : kLinkedFolders) {
        for (const fs::path& source : filesIn(folder, ".cpp")) {
            const std::string text = readText(source);
            // A file's short names for its classes: `using C = cGameCamera;`.
            std::vector<std::pair<std::string, std::string>> aliases;
            for (size_t u = text.find("using "); u != std::string::npos; u = text.find("using ", u + 1)) {
                const size_t eq = text.find(" = ", u), end = text.find(';', u);
                if (eq == std::string::npos || eq > end) continue;
                aliases.emplace_back(text.substr(u + 6, eq - u - 6), text.substr(eq + 3, end - eq - 3));
            }
            for (size_t at = text.find("StaticStartValues k"); at != std::string::npos;
                 at = text.find("StaticStartValues k", at + 1)) {
                const size_t open = text.find('(', at);
                const size_t close = text.find(");", open);
                const std::string args = text.substr(open + 1, close - open - 1);
                const size_t named = args.find("StaticLifetime::");
                const std::string lifetime =
                    named == std::string::npos
                        ? std::string()
                        : args.substr(named + 16, args.find_first_of(", \n", named) - named - 16);
                std::stringstream items(args);
                for (std::string item; std::getline(items, item, ',');) {
                    item = trimmed(item);
                    if (item.empty() || item[0] != '&') continue;
                    std::string name = item.substr(1, item.find('[') - 1);
                    for (const auto& [alias, full] : aliases)
                        if (name.rfind(alias + "::", 0) == 0) name = full + name.substr(alias.size());
                    visit(name, lifetime);
                }
            }
        }
    }
}

// The statics registered, one entry per registered slot.
std::multiset<std::string> registeredStatics() {
    std::multiset<std::string> out;
    forEachRegisteredStatic([&](const std::string& name, const std::string&) { out.insert(name); });
    return out;
}

// The lifetime each registered static is given where the registration names one.
std::map<std::string, std::string> registeredLifetimes() {
    std::map<std::string, std::string> out;
    forEachRegisteredStatic([&](const std::string& name, const std::string& lifetime) {
        if (!lifetime.empty()) out[name] = lifetime;
    });
    return out;
}

// What a level start, a restart and a new game put back, static by static: every other static lives
// for the program (the game keeps it for the whole run or builds it again itself).
// A level load (its first step, and the release of the level before) and a restart: the level state
// (camera, target, shake, bob, sway, lock, zone, follow, running triggers), the trigger states, the
// actor table with its lists and player references, the geometry tables, the blackout, and what the
// actors of one level hold between them (the vehicle driven and whether the hero is aboard, the
// platform carrying the hero, the spawner and the warp effect running, the hero's aim and moves
// under way, the submarine's air, the race heights, the pulsing picture's phase).
const char* const kLevelStatics[] = {
    // The actor table and its players.
    "cGameActors::s_actorTable", "cGameActors::s_actorCount", "cGameActors::s_actorIdBase", "cGameActors::s_hero",
    "cGameActors::s_altPlayer", "cGameActors::s_type21Actor", "cGameActors::s_type44Actor",
    "cGameActors::s_pulseActive", "cGameActors::s_pulseFrames", "cGameActors::s_tableFullLogged", "g_updateSnapshot",
    // The vehicle: none driven, the hero not aboard, where every level starts.
    "cGameActors::s_vehicle", "cGameActors::s_inVehicle",
    // The level state.
    "cGameCamera::s_cameraX", "cGameCamera::s_cameraY", "cGameCamera::s_cameraTargetX", "cGameCamera::s_cameraTargetY",
    "cGameCamera::s_cameraVelX", "cGameCamera::s_cameraVelY", "cGameCamera::s_cameraSpeedX",
    "cGameCamera::s_cameraSpeedY", "cGameCamera::s_cameraSnap", "cGameCamera::s_cameraFollow",
    "cGameCamera::s_cameraZone", "cGameCamera::s_cameraLock", "cGameCamera::s_cameraMinX", "cGameCamera::s_cameraMaxX",
    "cGameCamera::s_cameraMinY", "cGameCamera::s_cameraMaxY", "cGameCamera::s_shakeX", "cGameCamera::s_shakeY",
    "cGameCamera::s_shakeActive", "cGameCamera::s_shakeTime", "cGameCamera::s_viewBob", "cGameCamera::s_viewBobDir",
    "cGameCamera::s_layerSwayDir", "cGameCamera::s_runningTriggers",
    // The trigger states' text on the screen.
    "cGameZoneDisplay::s_overdrawActive", "cGameZoneDisplay::s_overdrawRect", "cGameZoneDisplay::s_titleTextId",
    "cGameZoneDisplay::s_scrollLines",
    // The geometry, the blackout a restart clears, the trigger scripts' answer kept for the hero.
    "cGameLevel::s_polyCount", "cGameLevel::s_polyPoints", "cGameLevel::s_polyFlags", "cGameLevel::s_polyAngles",
    "cGameLevel::s_blackout", "cGameLevel::s_triggerResult",
    // The level won, the level's music chosen by its triggers, the race's pulsing picture.
    "cGamePlayScreens::s_levelComplete", "cGamePlayScreens::s_infoPending", "cGameSound::s_levelMusicOverride",
    "cGameSound::s_levelMusicOverrideOn", "cGameRotated::s_pulsePhase", "cGameRotated::s_pulseStep",
    // What the actors of one level hold between them.
    "cActor::s_targetAngle", "cActor::s_targetMask", "cActor::s_lastHit", "cActor::s_hitActor",
    "cActor::s_contactCount", "cActor::s_contactPasses", "cActor::s_groundActor", "cActor::s_heroCarried",
    "cActor::s_spawnerActive", "cActor::s_strongGravity", "cActor::s_edgePlatform", "cActor::s_edgeSegment",
    "cActor::s_waitEffect", "cEnemy::s_bossMinionRelease", "cEnemy::s_raceHeightPlayer", "cEnemy::s_raceHeightRival",
    "cHero::s_aimDegrees", "cHero::s_aimIndex", "cHero::s_shotEffect", "cHero::s_impactEffect", "cHero::s_target",
    "cHero::s_dropItem", "cHero::s_basicMode", "cHero::s_wallContact", "cHero::s_airBrake", "cHero::s_jumpHeld",
    "cHero::s_fireReady", "cHero::s_floatRequest", "cHero::s_diagonalJump", "cHero::s_jumpFrames",
    "cHero::s_jumpKey", "cHero::s_kickLockMs", "cHero::s_fireHeldMs", "cHero::s_meleeHeldMs", "cHero::s_steerFrames",
    "cSubmarine::s_airMs", "cSubmarine::s_airMaxMs", "cSubmarine::s_wallHit", "cSubmarine::s_wallX",
    "cSubmarine::s_wallY", "cSubmarine::s_enginePlayer",
};
// A new game (New game, a level chosen from the level select, the intro's end): the hero's values
// that go on from one level to the next, set afresh where a game starts (lives, meter, special
// shots, the energy carried over).
const char* const kGameStatics[] = {
    "cHero::s_lives", "cHero::s_gunEnergy", "cHero::s_specialShots", "cHero::s_savedEnergy",
};

}  // namespace

TEST(StaticsResetTest, EveryStaticLivesAsLongAsTheResetsThatPutItBackSay) {
    const std::map<std::string, std::string> registered = registeredLifetimes();
    ASSERT_EQ(registered.size(), registeredStatics().size()) << "a static registered under two lifetimes";
    std::map<std::string, std::string> expected;
    for (const char* name : kLevelStatics) expected[name] = "kLevel";
    for (const char* name : kGameStatics) expected[name] = "kGame";
    for (const auto& [name, lifetime] : expected) {
        const auto found = registered.find(name);
        if (found == registered.end()) {
            ADD_FAILURE() << name << " is registered nowhere";
            continue;
        }
        EXPECT_EQ(found->second, lifetime) << name;
    }
    for (const auto& [name, lifetime] : registered) {
        if (!expected.count(name)) {
            EXPECT_EQ(lifetime, "kProgram") << name << ": no level start nor new game puts it back";
        }
    }
    // The reading above sees what the program registers.
    size_t level = 0, game = 0;
    for (const auto& [name, lifetime] : registered) {
        if (lifetime == "kLevel") ++level;
        if (lifetime == "kGame") ++game;
    }
    EXPECT_EQ(RegisteredStatics::slotCount(StaticLifetime::kLevel), level);
    EXPECT_EQ(RegisteredStatics::slotCount(StaticLifetime::kGame), game);
}

TEST(StaticsResetTest, EveryDeclaredStaticIsRegisteredOnceWithItsStartValue) {
    std::set<std::string> declared = declaredStatics();
    const std::multiset<std::string> registered = registeredStatics();
    ASSERT_GT(declared.size(), 500u) << "the headers were not found under " << kSourceRoot;
    const std::set<std::string> fileState = fileStateAndFunctionStatics();
    ASSERT_TRUE(fileState.count("g_updateSnapshot") && fileState.count("cgame_actors.cpp::drawn"))
        << "the file state of the game was not read";
    declared.insert(fileState.begin(), fileState.end());
    for (const std::string& name : declared) {
        if (kNeverReset.count(name)) continue;
        EXPECT_GT(registered.count(name), 0u) << name << " is reset by nothing: register it next to its definition";
        EXPECT_LT(registered.count(name), 2u) << name << " is registered twice: it has one lifetime, one start value";
    }
    for (const std::string& name : kNeverReset) EXPECT_TRUE(declared.count(name)) << name << " is gone: drop it here";
    // Every registration the sources hold is in the program, and none is missed by the reading.
    EXPECT_EQ(RegisteredStatics::slotCountAll(), registered.size());
}

TEST(StaticsResetTest, EveryRegisteredStaticMovedAwayComesBackToItsStartValue) {
    RegisteredStatics::restoreAll();
    ASSERT_TRUE(RegisteredStatics::slotsAwayFromStart().empty());
    RegisteredStatics::moveAll();
    EXPECT_EQ(RegisteredStatics::slotsAwayFromStart().size(), RegisteredStatics::slotCountAll());
    RegisteredStatics::restoreAll();
    EXPECT_TRUE(RegisteredStatics::slotsAwayFromStart().empty());
}
