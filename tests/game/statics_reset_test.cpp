// One reset for every static of the sprites, the game, the actors and the promotion screen: each
// is registered once, with its start value and its lifetime, in the file that defines it. The check
// reads the sources: a static data member declared in a header of those folders, a file's own state
// (g_*) or a function's static in the game and the actors, registered nowhere or twice, fails it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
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

// The statics named in the StaticStartValues registrations of the linked folders' sources, one
// entry per registered slot ("Class::name" or a file's own "g_name").
std::multiset<std::string> registeredStatics() {
    std::multiset<std::string> out;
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
                std::stringstream items(args);
                for (std::string item; std::getline(items, item, ',');) {
                    item = trimmed(item);
                    if (item.empty() || item[0] != '&') continue;
                    std::string name = item.substr(1, item.find('[') - 1);
                    for (const auto& [alias, full] : aliases)
                        if (name.rfind(alias + "::", 0) == 0) name = full + name.substr(alias.size());
                    out.insert(name);
                }
            }
        }
    }
    return out;
}

}  // namespace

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
