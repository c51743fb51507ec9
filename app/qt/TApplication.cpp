// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/TApplication.h"

#include "app/ErrorReport.h"

#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QWidget>

namespace quendrill {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/icons/quendrill-32.png")));
    // Docks and taskbars find the installed desktop entry, and so the program's name and icon,
    // by this name on its windows.
    setDesktopFileName(QStringLiteral(QUENDRILL_APPLICATION_ID));
    // The file dialog and the boxes' buttons are Qt's: they follow the desktop's languages, in
    // its order of preference, wherever Qt has a translation. The program's own texts stay as
    // they are.
    if (qtTexts_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&qtTexts_);
    }
}

void TApplication::ShowError(const std::string& message) {
    if (reporting_) {
        return;
    }
    reporting_ = true;

    // The message keeps the bare carriage returns of the database layer; a box breaks lines
    // only at line feeds.
    QString text = QString::fromStdString(ErrorReportText(message));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QMessageBox box(QMessageBox::Critical,
                    QString::fromStdString(ApplicationTitle(applicationFilePath().toStdString())),
                    text, QMessageBox::Ok, activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Not exec(): once the application has been told to exit, as it may be while the window
    // works, an event loop begun afterwards returns at once, and the report would go unread. The
    // exit takes effect once the report is read.
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    while (box.isVisible()) {
        processEvents(QEventLoop::WaitForMoreEvents);
    }

    reporting_ = false;
}

} // namespace quendrill
