// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/ProfileFolders.h"

#include <QFileDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

class QListView;
class QSplitter;

namespace quendrill {

// The dialog that chooses a profile: it lists only files named profiles.db3 and opens an
// existing file however its name was given (picked, typed or pasted as a whole path).
// Deliberately without Q_OBJECT: Qt hands a dialog to the desktop's native one only while its
// class name is QFileDialog's own.
class TFileOpenDialog final : public QFileDialog { // NOLINT(cppcoreguidelines-*)
    Q_DISABLE_COPY_MOVE(TFileOpenDialog)

public:
    explicit TFileOpenDialog(QWidget* parent = nullptr);
    ~TFileOpenDialog() override;

    // True when the dialog is Qt's own, with its sidebar of places; a desktop's dialog takes no
    // places from a program.
    [[nodiscard]] bool HasPlaces() const;
    // Offers folders in the sidebar after the person's own places, for this run only, drawn as
    // the person's own are and, within a third of the dialog, with their names in full: each
    // named by its folder, and by its game where the folder's name does not say it, on the
    // screen and to a screen reader alike. Folders offered again replace those offered before.
    void OfferPlaces(const std::vector<TProfileFolder>& folders);

    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QListView* Sidebar() const;
    [[nodiscard]] QSplitter* Splitter() const;
    // Gives the sidebar's rows of the offered places their names for a screen reader, which
    // reads them from its model; the model makes its rows anew when its places change.
    void NameOfferedRows();
    // Widens the sidebar, once the dialog has its size, until the offered names fit: once in a
    // run, and again for names offered later until the person chooses a width, which stays.
    void FitSidebarToOffered();

    // The sidebar's width before this run widened it, which Qt would otherwise store as the
    // person's for every Qt program, and the width this run gave it.
    struct TWidening {
        int stored = 0;
        int given = 0;
    };

    QList<QUrl> offered_;        // the places this run added, none of them the person's own
    QHash<QUrl, QString> names_; // an offered place's name, where it is not its folder's alone
    bool sidebarFitted_ = false; // the sidebar has been fitted to the offered names
    int fittedWidth_ = -1;       // the sidebar's width once fitted
    std::optional<TWidening> widening_;
};

} // namespace quendrill
