// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/FolderNames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace quendrill {

namespace {

// The names that two games or more give the folders where they keep their saves, in a sample of
// 565 games of Ludusavi's manifest of save places (built from PCGamingWiki), and "my games",
// which holds many games' folders in Documents; lower case.
constexpr auto kGenericNames = std::to_array<std::string_view>({
    "data",          "default",    "documents",       "gamedat",    "keyconfig",
    "local storage", "mpsaves",    "my games",        "persistent", "player",
    "players",       "profile",    "profiles",        "remote",     "replay",
    "save",          "save data",  "savedata",        "saved",      "saved games",
    "saved_games",   "savedgames", "savegame",        "savegames",  "saves",
    "savesdir",      "settings",   "streamingassets", "userdata",   "wgs",
    "win32",
});

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Spaces, punctuation and case differ between a game's name and its folders' ("DiRT Rally 2.0",
// "DirtRally2"); letters beyond ASCII are kept as they are.
std::string Folded(std::string_view name) {
    std::string folded;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiLetter(c) || (c >= '0' && c <= '9') || byte >= 0x80) {
            folded += Lower(c);
        }
    }
    return folded;
}

// An account's id in a store: digits (Steam's), or hexadecimal digits, with or without dashes.
bool IsId(std::string_view name) {
    std::size_t digits = 0;
    for (const char c : name) {
        if ((c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'f')) {
            ++digits;
        } else if (c != '-') {
            return false;
        }
    }
    return digits >= 8;
}

} // namespace

bool IsGenericFolderName(std::string_view name) {
    const bool hasLetter = std::any_of(name.begin(), name.end(), [](char c) {
        return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
    });
    if (!hasLetter || IsId(name)) {
        return true;
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return std::find(kGenericNames.begin(), kGenericNames.end(), lower) != kGenericNames.end();
}

bool NameSaysGame(std::string_view folderName, std::string_view game) {
    const std::string folder = Folded(folderName);
    const std::string named = Folded(game);
    return !folder.empty() && !named.empty() &&
           (named.find(folder) != std::string::npos || folder.find(named) != std::string::npos);
}

} // namespace quendrill
