// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <filesystem>

class QFileDialog;
class QListView;

namespace quendrill {

// What a person sees of Qt's file dialog, and what Qt keeps of it, for the window's and the
// dialog's tests.

QString Q(const std::filesystem::path& path);

// The names the dialog's file list shows, once its folder has been read.
QStringList ListedNames(QFileDialog* dialog);

// The line of Qt's shared settings file that holds key of its file dialog's memory, such as the
// person's places ("shortcuts") or the width of their sidebar ("sidebarWidth").
QString StoredLine(const std::filesystem::path& settingsFile, const QByteArray& key);

// What a person sees of the name in a list's row, scrolled into view: the name drawn, the pixels
// it needs and those it is shown in, inside the list's frame and beside its scroll bar; the
// pixels of its room cut off by the list's edges, and how a name longer than its room is
// shortened. A row not drawn at all has no name, and needs more pixels than any is shown in.
struct TShownName {
    QString text;
    int needed = 0;
    int shown = 0;
    int cutOff = 0;
    Qt::TextElideMode elide = Qt::ElideNone;
};

TShownName ShownName(QListView& list, const QModelIndex& index);

} // namespace quendrill
