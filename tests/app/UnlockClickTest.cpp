// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/UnlockClick.h"
#include "app/TSystemSounds.h"
#include "sqlite/ESQLiteException.h"

#include "support/SmallProfile.h"
#include "support/TRawDatabase.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quendrill {
namespace {

using test::TRawDatabase;

// A shell that keeps what the click asked of its window and its sounds, in one list in order,
// and answers the dialog with a path chosen beforehand.
class TRecordingShell final : public TUnlockWindow, public TSystemSounds {
public:
    static constexpr std::chrono::milliseconds kLimit{1234};

    explicit TRecordingShell(std::optional<std::string> choice) : choice_(std::move(choice)) {}

    std::optional<std::string> ChooseProfile() override {
        events.emplace_back("choose");
        return choice_;
    }
    void Work(const std::function<void()>& work) override { work(); }
    void Hide() override { events.emplace_back("hide"); }
    void End() override { events.emplace_back("end"); }
    void Play(TSystemSound sound) override {
        events.emplace_back(sound == TSystemSound::ssCriticalStop ? "critical stop" : "default");
    }
    [[nodiscard]] std::chrono::milliseconds CriticalStopLimit() const override { return kLimit; }
    void Finish(std::chrono::milliseconds limit) override {
        events.push_back("finish " + std::to_string(limit.count()) + " ms");
    }

    std::vector<std::string> events;

private:
    std::optional<std::string> choice_;
};

// The settings' values in the file, or "no settings" for a file without them.
std::vector<std::string> Values(const std::string& path) {
    TRawDatabase db(path);
    if (db.Rows("SELECT count(*) FROM sqlite_master WHERE name = 'ProfileSettings'") ==
        std::vector<std::string>{"0"}) {
        return {"no settings"};
    }
    return db.Rows("SELECT Value FROM ProfileSettings ORDER BY rowid");
}

TEST(UnlockClick, AnswersEachOutcome) {
    const test::TTempDir dir;
    const std::string path = dir.File("profiles.db3");
    // The shell's sounds know how long their critical stop may take, and the click waits that long.
    const std::string finish = "finish " + std::to_string(TRecordingShell::kLimit.count()) + " ms";
    const struct {
        const char* what;
        const char* schema; // the file's, or nullptr for the small profile
        bool chosen;
        std::vector<std::string> events;
        std::vector<std::string> values;
        const char* raised; // the start of the error's message, or nullptr
    } cases[] = {
        {"cancelled", nullptr, false, {"choose", "default"}, {"false", "7"}, nullptr},
        {"a profile", nullptr, true, {"choose", "default"}, {"true", "7"}, nullptr},
        {"not a profile",
         "CREATE TABLE Other (x)",
         true,
         {"choose", "critical stop", "hide", finish, "end"},
         {"no settings"},
         nullptr},
        {"a database error, no sound",
         "CREATE TABLE ProfileSettings (Key TEXT, Value TEXT);"
         "INSERT INTO ProfileSettings VALUES ('CarUnlocked_1', 'false')",
         true,
         {"choose"},
         {"false"},
         "Error executing SQL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.schema == nullptr) {
            test::WriteSmallProfile(path);
        } else {
            TRawDatabase(path).Exec(c.schema);
        }
        TRecordingShell shell(c.chosen ? std::optional<std::string>(path) : std::nullopt);

        std::string message;
        try {
            UnlockClick(shell, shell);
        } catch (const ESQLiteException& e) {
            message = e.what();
        }

        EXPECT_EQ(shell.events, c.events);
        EXPECT_EQ(Values(path), c.values);
        if (c.raised != nullptr) {
            EXPECT_EQ(message.rfind(c.raised, 0), 0U) << message;
        } else {
            EXPECT_EQ(message, "");
        }
    }
}

} // namespace
} // namespace quendrill
