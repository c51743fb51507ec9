// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFileDialog>

namespace quendrill {

// The dialog that chooses a profile: it lists only files named profiles.db3 and opens an
// existing file however its name was given (picked, typed or pasted as a whole path).
// Deliberately without Q_OBJECT: Qt hands a dialog to the desktop's native one only while its
// class name is QFileDialog's own.
class TFileOpenDialog final : public QFileDialog { // NOLINT(cppcoreguidelines-*)
    Q_DISABLE_COPY_MOVE(TFileOpenDialog)

public:
    explicit TFileOpenDialog(QWidget* parent = nullptr);
    ~TFileOpenDialog() override = default;

    void accept() override;
    void done(int result) override;
};

} // namespace quendrill
