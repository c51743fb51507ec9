// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The least a Qt Widgets program does to open our file dialog on a click: one button, and the
// same dialog built when it is clicked. The yardstick for the time from the click to the dialog.
#include "app/qt/TFileOpenDialog.h"

#include <QApplication>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPushButton button(QStringLiteral("Unlock!"));
    QObject::connect(&button, &QPushButton::clicked, &button, [&button] {
        quendrill::TFileOpenDialog dialog(&button);
        dialog.exec();
    });
    button.show();
    return QApplication::exec();
}
