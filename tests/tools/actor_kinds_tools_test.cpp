// The tools hold to the actor kinds of actors/actor_kinds.h: docs/level_source.md lists each named
// kind with its number, name and fields, and the content checker has rules for each kind's sprite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "actors/actor_kinds.h"
#include "tools/actor_sprite_uses.h"
#include "tools/level_source.h"

namespace {

TEST(ActorKindsToolsTest, TheLevelSourceDocsListEveryNamedKindWithItsFields) {
    const std::filesystem::path docs = std::filesystem::path(BRINDLEX_ASSETS).parent_path() / "docs/level_source.md";
    std::ifstream in(docs);
    ASSERT_TRUE(in) << docs;
    // "  | 4 | `charger` | the record rectangle, `carries?` (1: carries the hero off) |"
    const std::regex row(R"(^\s*\| (\d+) \| `([a-z0-9-]+)` \| (.*)\|\s*$)");
    std::map<int, std::pair<std::string, std::string>> listed;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) listed[std::stoi(m[1])] = {m[2], m[3]};
    }
    for (const actor_kinds::ActorKind& k : actor_kinds::kActorKinds) {
        if (!k.name) {
            EXPECT_EQ(listed.count(k.type), 0u) << "type " << k.type << " has no name to list";
            continue;
        }
        SCOPED_TRACE(k.name);
        const auto it = listed.find(k.type);
        ASSERT_NE(it, listed.end()) << "no row for type " << k.type;
        EXPECT_EQ(it->second.first, k.name);
        const std::string& text = it->second.second;
        // Each field by its name (`rect-*` as "the record rectangle", a numbered run as its first and last).
        for (int index = 7;; ++index) {
            const std::string field = tools::actorFieldName(k.type, index);
            if (field.empty()) break;
            if (field.rfind("rect-", 0) == 0) {
                EXPECT_NE(text.find("the record rectangle"), std::string::npos) << field;
                continue;
            }
            const bool inRun = field.size() > 2 && field[field.size() - 2] == '-' && field.back() == '2';
            if (inRun) continue;
            EXPECT_NE(text.find("`" + field), std::string::npos) << field;
        }
    }
}

// A kind's sprite without rules would pass the content checker unread.
TEST(ActorKindsToolsTest, EveryKindsSpriteHasTheContentCheckersRules) {
    std::set<int> ruled;
    for (const tools::ActorSpriteUse& use : tools::actorSpriteUses()) ruled.insert(use.slot);
    for (const actor_kinds::ActorKind& k : actor_kinds::kActorKinds) {
        if (k.sprite != actor_kinds::kNoSprite) {
            EXPECT_EQ(ruled.count(k.sprite), 1u) << "type " << k.type << ", sprite " << k.sprite;
        }
    }
}

}  // namespace
