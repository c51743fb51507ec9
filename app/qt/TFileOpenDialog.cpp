// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/TFileOpenDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QLineEdit>

namespace quendrill {

TFileOpenDialog::TFileOpenDialog(QWidget* parent) : QFileDialog(parent) {
    // One filter whose description is its pattern; names are matched in their exact case.
    setNameFilter(QStringLiteral("profiles.db3"));
    setFilter(filter() | QDir::CaseSensitive);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

TFileOpenDialog::~TFileOpenDialog() {
    // Qt stores the sidebar as the person's places when the dialog goes, in a file that every Qt
    // program shares, so the places this run offered leave it first.
    if (!offered_.isEmpty()) {
        QList<QUrl> places = sidebarUrls();
        places.removeIf([this](const QUrl& place) { return offered_.contains(place); });
        setSidebarUrls(places);
    }
}

bool TFileOpenDialog::HasPlaces() const {
    // Qt builds its own widgets only when no desktop dialog stands in for them.
    return findChild<QWidget*>(QStringLiteral("sidebar")) != nullptr;
}

void TFileOpenDialog::OfferPlaces(const std::vector<std::filesystem::path>& folders) {
    QList<QUrl> places = sidebarUrls();
    for (const std::filesystem::path& folder : folders) {
        const QUrl place = QUrl::fromLocalFile(QFile::decodeName(folder.c_str()));
        if (!places.contains(place)) {
            places << place;
            offered_ << place;
        }
    }
    setSidebarUrls(places);
}

namespace {

// The file name box of Qt's own dialog; the native dialogs have none.
QLineEdit* NameBox(const QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

} // namespace

void TFileOpenDialog::accept() {
    // Qt's own dialog keeps its current folder selected once the name box has been emptied, so
    // a path then typed or pasted into another folder would only re-enter the current one.
    // Choosing the named file explicitly resets that selection. The native dialogs have no such
    // box and are left to themselves.
    if (const QLineEdit* nameBox = NameBox(*this);
        nameBox != nullptr && !nameBox->text().isEmpty()) {
        const QFileInfo named(directory(), nameBox->text());
        if (named.isFile()) {
            selectFile(named.absoluteFilePath());
        }
    }
    QFileDialog::accept();
}

void TFileOpenDialog::done(int result) {
    // A name completed in the box by Return leaves its completion list open after the dialog
    // has closed, and that list would swallow the next click on the window.
    if (const QLineEdit* nameBox = NameBox(*this);
        nameBox != nullptr && nameBox->completer() != nullptr) {
        nameBox->completer()->popup()->hide();
    }
    QFileDialog::done(result);
}

} // namespace quendrill
