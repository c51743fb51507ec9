// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The engine gives no connection handle only when it cannot even allocate one. This test
// installs an allocator that can be told to refuse, which changes SQLite for the whole process;
// hence an executable of its own.
#include "sqlite/SQLiteErrorMessage.h"
#include "sqlite/SQLiteLayer.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace quendrill {
namespace {

bool gRefuse = false; // NOLINT: SQLite's allocator hooks take no context pointer
sqlite3_mem_methods gSystem{};

void* RefusingMalloc(int bytes) {
    return gRefuse ? nullptr : gSystem.xMalloc(bytes);
}
void* RefusingRealloc(void* memory, int bytes) {
    return gRefuse ? nullptr : gSystem.xRealloc(memory, bytes);
}

TEST(OpenWithoutHandle, ReportsAnUnknownError) {
    ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_GETMALLOC, &gSystem), SQLITE_OK);
    sqlite3_mem_methods refusing = gSystem;
    refusing.xMalloc = RefusingMalloc;
    refusing.xRealloc = RefusingRealloc;
    ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_MALLOC, &refusing), SQLITE_OK);
    ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);

    gRefuse = true;
    try {
        TSQLiteDatabase database("/nonexistent/profiles.db3");
        gRefuse = false;
        ADD_FAILURE() << "the open succeeded without memory";
    } catch (const ESQLiteException& e) {
        gRefuse = false;
        EXPECT_EQ(e.what(), std::string(kFailedToOpenDatabase) +
                                " \"/nonexistent/profiles.db3\" : unknown error");
    }
}

} // namespace
} // namespace quendrill
