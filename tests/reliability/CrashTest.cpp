// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Kills an unlock with SIGKILL at random moments, as a crash or a user ending the process
// would, and checks that the profile survives each kill.
#include "support/GeneratedProfile.h"
#include "support/Outcome.h"
#include "support/TOriginalProfile.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

namespace quendrill::test {
namespace {

TEST(Crash, KilledAtAnyMomentTheProfileSurvivesAndUnlocksLater) {
    TTempDir dir;
    const TOriginalProfile original(dir, 3000);
    const std::string& path = original.Path();
    const std::vector<std::string>& before = original.Rows();

    // One whole run tells how long the kills have to land in.
    original.Restore();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunUnlock(path).result, TUnlockResult::urUnlocked);
    const auto whole = std::chrono::steady_clock::now() - start;
    const std::vector<std::string> unlocked = ProfileRows(path);

    std::mt19937 random(20261215); // fixed, so that a failure can be replayed
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 9 / 10);
    int killedMidway = 0;
    int journalsLeft = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
        const auto delay = std::chrono::microseconds(moment(random));
        SCOPED_TRACE("kill " + std::to_string(attempt) + " after " + std::to_string(delay.count()) +
                     " us");
        original.Restore();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            (void)UnlockProfile(path);
            _exit(0);
        }
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        killedMidway += WIFSIGNALED(status) ? 1 : 0;
        journalsLeft += std::filesystem::exists(path + "-journal") ? 1 : 0;

        // Opening the file plays back a journal the kill left behind; one killed before it
        // held anything is not played back, and the next write removes it.
        EXPECT_EQ(CheckInterruptedUnlock(path, before), "");
        EXPECT_EQ(RunUnlock(path).result, TUnlockResult::urUnlocked);
        EXPECT_EQ(ProfileRows(path), unlocked);
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    }
    std::cout << "one unlock of 3000 settings took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(whole).count()
              << " ms; kills that landed during the run: " << killedMidway
              << " of 60, of which left a journal: " << journalsLeft << "\n";
}

} // namespace
} // namespace quendrill::test
