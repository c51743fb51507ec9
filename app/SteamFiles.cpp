// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/SteamFiles.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ios>
#include <system_error>
#include <utility>

namespace quendrill {

namespace fs = std::filesystem;

namespace {

// libraryfolders.vdf is a few hundred bytes and an appmanifest a few thousand.
constexpr std::streamsize kMaxSteamFileBytes = 1 << 20;

// The quoted and bare strings of a KeyValues text, as Steam writes its files, each marked
// whether it opens or closes a block instead.
struct TVdfToken {
    enum TKind { vkString, vkOpen, vkClose } kind;
    std::string text;
};

std::vector<TVdfToken> VdfTokens(std::string_view text) {
    std::vector<TVdfToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (text.substr(i, 2) == "//") {
            i = text.find('\n', i);
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? TVdfToken::vkOpen : TVdfToken::vkClose, {}});
            ++i;
        } else if (c == '"') {
            std::string value;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i; // Steam escapes the backslash and the quote
                }
                value += text[i];
            }
            tokens.push_back({TVdfToken::vkString, std::move(value)});
            ++i;
        } else {
            const std::size_t end = text.find_first_of(" \t\r\n{}\"", i);
            tokens.push_back({TVdfToken::vkString, std::string(text.substr(i, end - i))});
            i = end;
        }
    }
    return tokens;
}

// Steam's keys are the same in any letter case.
bool IsKey(const TVdfToken& token, std::string_view key) {
    return token.kind == TVdfToken::vkString && token.text.size() == key.size() &&
           std::equal(key.begin(), key.end(), token.text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

} // namespace

// Today's form gives each library a numbered block with a "path" key, the older one a numbered
// key whose value is the path.
std::vector<fs::path> LibraryPaths(std::string_view vdf) {
    const std::vector<TVdfToken> tokens = VdfTokens(vdf);
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const TVdfToken& key = tokens[i];
        const TVdfToken& value = tokens[i + 1];
        if (key.kind != TVdfToken::vkString || value.kind != TVdfToken::vkString) {
            continue;
        }
        if ((IsKey(key, "path") || IsNumber(key.text)) && fs::path(value.text).is_absolute()) {
            paths.emplace_back(value.text);
        }
        ++i; // the value is no key
    }
    return paths;
}

// The two keys sit directly in the file's one block, "AppState"; blocks inside it (the
// depots, the user's settings) hold keys of other meanings.
TAppManifest ReadAppManifest(std::string_view acf) {
    const std::vector<TVdfToken> tokens = VdfTokens(acf);
    TAppManifest manifest;
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const TVdfToken& token = tokens[i];
        if (token.kind != TVdfToken::vkString) {
            depth += token.kind == TVdfToken::vkOpen ? 1 : -1;
            continue;
        }
        if (i + 1 == tokens.size() || tokens[i + 1].kind != TVdfToken::vkString) {
            continue; // a block's name
        }
        if (depth == 1 && IsKey(token, "name") && manifest.name.empty()) {
            manifest.name = tokens[i + 1].text;
        } else if (depth == 1 && IsKey(token, "installdir") && manifest.installDir.empty()) {
            manifest.installDir = tokens[i + 1].text;
        }
        ++i; // the value is no key
    }
    return manifest;
}

std::string ReadSteamFile(const fs::path& path) {
    // Anything else by that name, a pipe say, could keep the search waiting for ever.
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return {};
    }
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        return {};
    }
    // Sized by the file, since a search reads one manifest per game.
    const auto wanted = static_cast<std::streamsize>(
        std::min<std::uintmax_t>(size, static_cast<std::uintmax_t>(kMaxSteamFileBytes)));
    std::string text(static_cast<std::size_t>(wanted), '\0');
    file.read(text.data(), wanted);
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

} // namespace quendrill
