// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/MainUnit.h"

#include "app/ProfileFolders.h"
#include "app/qt/TFileOpenDialog.h"
#include "ui_MainUnit.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

#include <malloc.h>

#include <exception>
#include <utility>
#include <vector>

namespace quendrill {

TMainForm::TMainForm(TSystemSounds& sounds, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TMainForm>()), sounds_(sounds) {
    ui_->setupUi(this);
    // A fixed dialog frame: a title with the close box only, no minimise, maximise or resize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    ui_->UnlockButton->setFocus();

    connect(ui_->UnlockButton, &QPushButton::clicked, this, &TMainForm::UnlockButtonClick);
}

TMainForm::~TMainForm() = default;

void TMainForm::UnlockButtonClick() {
    // A press that comes by no input event, as a screen reader's, starts nothing either.
    if (working_) {
        return;
    }
    // Qt cannot carry an exception through its signal code, so the click's failure stops here.
    std::optional<std::string> failure;
    try {
        UnlockClick(*this, sounds_);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "Unknown error";
    }
    // Reported once the exception is gone: the report runs a modal loop of its own.
    if (failure) {
        emit Failed(*failure);
    }
    // The click is over, its sound heard or its report read: a close asked for during its work
    // takes effect now.
    if (std::exchange(closeRequested_, false) && isVisible()) {
        close();
    }
}

void TMainForm::Work(const std::function<void()>& work) {
    working_ = true;
    setCursor(Qt::WaitCursor);
    QCoreApplication::instance()->installEventFilter(this);
    const auto idle = qScopeGuard([this] {
        QCoreApplication::instance()->removeEventFilter(this);
        unsetCursor();
        working_ = false;
    });
    // The window's thread handles its events, which repaints and answers the desktop's
    // questions, until the work's thread says that it is over. Not in an event loop: the
    // application's exit ends every loop of the thread at once, and any begun afterwards, while
    // the window must stay alive until the work is over. The exit takes effect once the click is
    // over, when the application's own loop has it again.
    bool over = false;
    std::exception_ptr failure;
    {
        const std::jthread worker([this, &work, &failure, &over] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(
                this, [&over] { over = true; }, Qt::QueuedConnection);
        });
        // A screen reader's press holds the button down until its click, a while later: the work
        // lasts until then, so that the click is the work's too.
        while (!over || ui_->UnlockButton->isDown()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool TMainForm::eventFilter(QObject* /*watched*/, QEvent* event) {
    // Dropped, not delayed: a click or a key made during the work acts neither then nor later.
    return event->isInputEvent();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (working_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TMainForm::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!dialogRequested_) {
        dialogRequested_ = true;
        // Queued, so that it runs in this thread once this paint has reached the screen and
        // the events already waiting have been handled: the window never waits for it.
        QMetaObject::invokeMethod(
            this, [this] { StartProfileSearch(EnsureDialog()); }, Qt::QueuedConnection);
    }
}

void TMainForm::StartProfileSearch(const TFileOpenDialog& dialog) {
    if (!dialog.HasPlaces()) {
        return;
    }
    TProfileSearchRoots roots{QFile::encodeName(QDir::homePath()).toStdString(),
                              qgetenv("WINEPREFIX").toStdString()};
    profileSearch_ = std::jthread([this, roots = std::move(roots)](const std::stop_token& stop) {
        // Run by the window's thread; the window joins this thread before it goes, and Qt drops
        // what is still queued for an object that has gone.
        std::vector<TProfileFolder> offered;
        const auto offer = [this, &offered, &stop](const std::vector<TProfileFolder>& folders) {
            if (folders.empty() || folders == offered || stop.stop_requested()) {
                return;
            }
            offered = folders;
            QMetaObject::invokeMethod(
                this, [this, folders] { EnsureDialog().OfferPlaces(folders); },
                Qt::QueuedConnection);
        };
        try {
            // The folders where saves are kept are offered first: the games' install folders,
            // searched after them, take far longer.
            offer(FindProfileFolders(roots, stop, kMaxListedFolders, offer).folders);
        } catch (...) {
            // The places are a convenience: without them the dialog is as it always was.
        }
        // The search of a large home holds some 25 MB while it runs; the C library keeps those
        // pages once they are freed, and the window may stay open for long.
        malloc_trim(0);
    });
}

TFileOpenDialog& TMainForm::EnsureDialog() {
    if (FileOpenDialog == nullptr) {
        FileOpenDialog = new TFileOpenDialog(this);
    }
    return *FileOpenDialog;
}

std::optional<std::string> TMainForm::ChooseProfile() {
    TFileOpenDialog& dialog = EnsureDialog();
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QString fileName = dialog.selectedFiles().value(0);
    // Offered again on the next click.
    dialog.selectFile(fileName);
    // The file system's own bytes for the name, which are UTF-8 on a UTF-8 system.
    return QFile::encodeName(fileName).toStdString();
}

void TMainForm::Hide() {
    hide();
}

void TMainForm::End() {
    emit Ended();
}

} // namespace quendrill
