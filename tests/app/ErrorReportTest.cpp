// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/ErrorReport.h"

#include <gtest/gtest.h>

namespace quendrill {
namespace {

TEST(ErrorReportText, EndsWithOneDotUnlessItEndsInDotOrBelow) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"database is locked", "database is locked."},
        {"Error [26]", "Error [26]."}, // ']' is above '.'
        {"failed 8", "failed 8."},
        {"Stop!", "Stop!"},
        {"(see above)", "(see above)"},
        {"Done.", "Done."},
        {"trailing blank ", "trailing blank "},
        {"ends in -", "ends in -"},
        {"ends in /", "ends in /."}, // '/' is 47, just above '.'
        {"Zürich ü", "Zürich ü."},   // a character beyond ASCII is above '.'
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << '"' << c.message << '"';
    }
}

TEST(ApplicationTitle, ComesFromTheProgramFileName) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/Quendrill", "Quendrill"},
        {R"(C:\Games\Tools\QUENDRILL.EXE)", "Quendrill"},
        {"quendrill", "quendrill"},
        {"/opt/tool/My.Unlock.Tool", "My"},
        {"/home/a.b/QTool", "Qtool"}, // a dot in a folder does not cut the name
        {"/tmp/.hidden", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplicationTitle(c.path), c.title) << c.path;
    }
}

} // namespace
} // namespace quendrill
