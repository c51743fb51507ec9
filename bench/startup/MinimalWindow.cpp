// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The least a Qt Widgets program does to show a window: the yardstick for our start-up.
#include <QApplication>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPushButton button(QStringLiteral("Unlock!"));
    button.show();
    return QApplication::exec();
}
