// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The portable folder's program: it carries its own Qt, its plugins, its translations and its
// sounds beside it. Linked into that program alone, so that every other build is the same
// without it.
#include <QByteArray>
#include <QtGlobal>

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace quendrill {

namespace {

// Empty when the system does not say (no /proc mounted): then nothing of the folder is found
// but its libraries and plugins, which need no telling.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// Run before main, before Qt starts: keeps the machine's Qt plugins out (the folder's Qt finds
// its own through the qt.conf beside the program), chooses the one platform the folder carries,
// X11, and adds the folder's copy of the freedesktop sounds after the machine's sound themes.
[[gnu::constructor]] void StartFromPortableFolder() {
    // Both would add folders of the machine's Qt, of another version, to this Qt's plugins.
    qunsetenv("QT_PLUGIN_PATH");
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    // Every Linux desktop shows X11 programs, Wayland's through Xwayland; a desktop that asks for
    // another platform would ask for a plugin the folder does not carry.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // libcanberra looks for the sound theme in the XDG data folders, in order.
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) {
        return;
    }
    QByteArray dataFolders = qgetenv("XDG_DATA_DIRS");
    if (dataFolders.isEmpty()) {
        dataFolders = "/usr/local/share:/usr/share"; // what the XDG specification takes then
    }
    qputenv("XDG_DATA_DIRS", dataFolders + ':' + QByteArray((folder / "share").c_str()));
}

} // namespace
} // namespace quendrill

// libcanberra opens its output drivers ("libcanberra-pulse", ...) from the folder its build
// named, Debian's, which other systems lay out otherwise and a machine without libcanberra
// lacks; the portable folder carries them in lib/, under that folder's name. libcanberra's call to
// libltdl's lt_dlopenext binds to this one, which the program exports, and which opens them from
// there; every other name it passes on.
extern "C" void* lt_dlopenext(const char* name) {
    using TOpen = void* (*)(const char*);
    const auto open = reinterpret_cast<TOpen>(dlsym(RTLD_NEXT, "lt_dlopenext"));
    if (open == nullptr || name == nullptr) {
        return open == nullptr ? nullptr : open(name);
    }
    const std::filesystem::path asked(name);
    const std::filesystem::path driverFolder = asked.parent_path().filename();
    const std::filesystem::path folder = quendrill::ProgramFolder();
    if (!driverFolder.string().starts_with("libcanberra-") || folder.empty()) {
        return open(name);
    }
    const std::filesystem::path carried = folder / "lib" / driverFolder / asked.filename();
    return open(carried.c_str());
}
