// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Paths a player's files may really have, and paths that are no profile at all: each works or
// fails as designed, and nothing outside the chosen file is written.
#include "sqlite/SQLiteErrorMessage.h"
#include "support/GeneratedProfile.h"
#include "support/Outcome.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace quendrill::test {
namespace {

namespace fs = std::filesystem;

// Every file and folder below root, with its size, to see that nothing else was written.
std::map<std::string, std::uintmax_t> Tree(const fs::path& root) {
    std::map<std::string, std::uintmax_t> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        tree[entry.path().string()] =
            entry.is_regular_file() && !entry.is_symlink() ? entry.file_size() : 0;
    }
    return tree;
}

TEST(Paths, OddPathsWorkOrFailAsDesignedAndWriteNothingElse) {
    TTempDir dir;
    const std::string openFailure = std::string(kFailedToOpenDatabase) + " \"";
    // A folder name that, nested, makes a path longer than the engine takes (512 bytes).
    const std::string deep = std::string(200, 'd');
    const struct {
        const char* what;
        std::function<std::string(const fs::path&)> prepare; // returns the path to unlock
        std::string failure; // empty: the unlock works; else the message's beginning
    } cases[] = {
        {"spaces",
         [](const fs::path& root) { return (root / "My Saves" / "profiles.db3").string(); }, ""},
        {"quotes",
         [](const fs::path& root) { return (root / "it's \"mine\"" / "profiles.db3").string(); },
         ""},
        {"non-ASCII letters",
         [](const fs::path& root) {
             return (root / "Sauvegardes é 東京" / "profiles.db3").string();
         },
         ""},
        {"bytes that are not UTF-8",
         [](const fs::path& root) { return (root / "saves\xff\xfe" / "profiles.db3").string(); },
         ""},
        {"a long path the engine still takes",
         [&](const fs::path& root) { return (root / deep / "profiles.db3").string(); }, ""},
        {"a symlink to the profile",
         [](const fs::path& root) {
             fs::create_directories(root / "links");
             fs::create_symlink(root / "real" / "profiles.db3", root / "links" / "profiles.db3");
             return (root / "links" / "profiles.db3").string();
         },
         ""},
        {"a path longer than the engine takes",
         [&](const fs::path& root) {
             return (root / deep / deep / deep / "profiles.db3").string();
         },
         openFailure},
        {"a folder given as the file",
         [](const fs::path& root) {
             fs::create_directories(root / "folder" / "profiles.db3");
             return (root / "folder" / "profiles.db3").string();
         },
         openFailure},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = dir.Path() / c.what;
        fs::create_directories(root);
        const std::string path = c.prepare(root);
        // The profile lives where the path leads, through a link if there is one.
        const fs::path target = fs::is_symlink(path) ? fs::read_symlink(path) : fs::path(path);
        fs::create_directories(target.parent_path());
        if (c.failure.empty()) {
            WriteGeneratedProfile(target.string(), {.settings = 30});
        }
        const auto treeBefore = Tree(root);
        const TOutcome outcome = RunUnlock(path);
        const auto treeAfter = Tree(root);

        if (c.failure.empty()) {
            EXPECT_FALSE(outcome.raised) << outcome.message;
            EXPECT_EQ(outcome.result, TUnlockResult::urUnlocked);
            EXPECT_EQ(ProfileRows(path).front(),
                      "ProfileSettings|1|MissionCompleted_Finland_Rally_Leg0_00000|text|true");
        } else {
            EXPECT_TRUE(outcome.raised);
            EXPECT_TRUE(outcome.message.starts_with(c.failure)) << outcome.message;
            EXPECT_TRUE(IsDesignedFailure(outcome.message)) << outcome.message;
        }
        // The same files and folders as before, and only the profile may have changed.
        ASSERT_EQ(treeAfter.size(), treeBefore.size());
        for (const auto& [name, size] : treeAfter) {
            EXPECT_TRUE(treeBefore.contains(name)) << name;
        }
    }
}

} // namespace
} // namespace quendrill::test
