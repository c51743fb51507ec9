// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace quendrill {

// What a folder's name tells a person of the game whose saves it holds.

// True when the name names no game: it holds no letter (a number, an account's id), or many
// games give it to their save folders or the folders that hold them ("SaveGames", "remote",
// "My Games"). Letter case is not told apart.
bool IsGenericFolderName(std::string_view name);

// True when the folder's name says the game's: one holds the other, told apart by their ASCII
// letters and digits alone, in any case, and by their other characters as they are.
bool NameSaysGame(std::string_view folderName, std::string_view game);

} // namespace quendrill
