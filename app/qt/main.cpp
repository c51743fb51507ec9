// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/MainUnit.h"
#include "app/qt/TApplication.h"
#include "app/qt/TCanberraSounds.h"

// Builds the application before the window, since Qt widgets need one, and runs the event loop
// until the window's end or another quit stops it.
int main(int argc, char* argv[]) {
    quendrill::TApplication application(argc, argv);
    quendrill::TCanberraSounds sounds;
    quendrill::TMainForm MainForm(sounds);
    QObject::connect(&MainForm, &quendrill::TMainForm::Failed, &application,
                     &quendrill::TApplication::ShowError);
    QObject::connect(&MainForm, &quendrill::TMainForm::Ended, &application,
                     [] { QCoreApplication::exit(0); });
    MainForm.show();
    QApplication::exec();
    // The loop's own exit status is dropped, so any normal end returns 0.
    return 0;
}
