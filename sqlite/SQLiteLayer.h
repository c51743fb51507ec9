// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

// The database layer as a whole: the connection, its buffered query results and its error.
#include "sqlite/ESQLiteException.h"
#include "sqlite/TSQLiteDatabase.h"
#include "sqlite/TSQLiteTable.h"
