// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "ShownInDialog.h"
#include "app/qt/MainUnit.h"
#include "app/qt/TApplication.h"
#include "app/qt/TFileOpenDialog.h"
#include "profile/SettingsTable.h"

#include "support/Files.h"
#include "support/SmallProfile.h"
#include "support/TRawDatabase.h"
#include "support/TRecordingSounds.h"
#include "support/TSlowStorage.h"
#include "support/TTempDir.h"

#include <QAccessible>
#include <QChildEvent>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>

namespace quendrill {

using test::TRawDatabase;
using test::TRecordingSounds;
using test::TTempDir;

namespace {

using Sounds = std::vector<TSystemSound>;
constexpr auto ssDefault = TSystemSound::ssDefault;
constexpr auto ssCriticalStop = TSystemSound::ssCriticalStop;

QStringList Settings(const std::string& path) {
    QStringList rows;
    for (const std::string& row : TRawDatabase(path).Rows("SELECT Name, Value FROM "
                                                          "ProfileSettings ORDER BY rowid")) {
        rows << QString::fromStdString(row);
    }
    return rows;
}

// Sends real key events to the dialog's file name box: clears it, then types or pastes.
void TypeFileName(QFileDialog* dialog, const QString& text, bool paste = false) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    // As when a person types: the dialog puts the name of a file selected in its list into the
    // box whenever the box lacks the focus, which a folder read late would do mid-typing.
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(edit, text);
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

// Double-clicks the named file in the dialog's list, as a person picks it.
void PickFromList(QFileDialog* dialog, const QString& name) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(view != nullptr);
    QModelIndex found;
    (void)QTest::qWaitFor(
        [&] {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                const QModelIndex index = view->model()->index(row, 0, view->rootIndex());
                if (index.data().toString() == name) {
                    found = index;
                }
            }
            return found.isValid();
        },
        3000);
    QVERIFY2(found.isValid(), qPrintable(name + " is not listed"));
    view->scrollTo(found);
    const QPoint centre = view->visualRect(found).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

// Records, from the moment it is made, the children added to a window before its first paint
// has ended.
class TFirstPaintWatch final : public QObject {
public:
    explicit TFirstPaintWatch(QWidget& window) : window_(window) {
        window.installEventFilter(this);
    }

    bool painted = false; // the first paint has begun
    QList<QObject*> addedBeforePaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        } else if (event->type() == QEvent::ChildAdded &&
                   (!painted || window_.testAttribute(Qt::WA_WState_InPaintEvent))) {
            addedBeforePaint << static_cast<QChildEvent*>(event)->child();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

// What goes wrong in a click: the database, its open, or something else that raises.
enum TFailure { flDatabase, flOpen, flStdException, flOther };

// What an error box showed, and what a screen reader reads of its text.
struct TShownBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QString read;
};

} // namespace

class TMainFormTest : public QObject {
    Q_OBJECT

public:
    explicit TMainFormTest(TApplication& application) : application_(application) {}

private slots:
    void init();
    void cleanup();

    void windowHasTheDesignedLayout();
    void dialogIsBuiltAfterTheFirstPaintAndKept();
    void clickBeforeTheDialogIsReadyBuildsItOnce();
    void keyboardPressesTheButton_data();
    void keyboardPressesTheButton();
    void cancelPlaysTheDefaultSoundAndOpensNoFile();
    void profileIsUnlockedWithTheDefaultSound();
    void fileWithoutSettingsEndsTheProgram();
    void failureIsReportedAndTheWindowStays_data();
    void failureIsReportedAndTheWindowStays();
    void dialogListsOnlyProfiles();
    void dialogOffersTheLastFileAgain();
    void dialogKeepsWorkingOverManyClicks();
    void dialogOffersTheFoundProfilesAfterThePersonsPlaces_data();
    void dialogOffersTheFoundProfilesAfterThePersonsPlaces();
    void windowStaysAliveThroughALongUnlock_data();
    void windowStaysAliveThroughALongUnlock();

private:
    // Runs answer on the next modal widget of type T as soon as it is shown.
    template <typename T> void WhenShown(std::function<void(T*)> answer);
    // Clicks "Unlock!" with the mouse and has the dialog answered by answer. Returns what went
    // wrong, if anything: a dialog the answer left open (cancelled after a while), a modal
    // window that nothing waits for (closed after a while), or a popup of the dialog left open
    // after it closed, which would swallow the next click.
    [[nodiscard]] QString ClickUnlock(std::function<void(QFileDialog*)> answer);
    [[nodiscard]] QPushButton* Button() const;
    // Reads the next error box into shown as soon as it is up, then closes it with Return.
    void WhenErrorBoxShown(TShownBox& shown);
    // Types name, which names no file in the dialog's folder, into the dialog as a person
    // mistypes it: Qt refuses it with its own warning, which is closed, and the dialog stays.
    void TypeMissingName(QFileDialog* dialog, const QString& name);

    TApplication& application_;
    std::unique_ptr<TTempDir> dir_;
    std::unique_ptr<TRecordingSounds> sounds_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<QTimer> poll_;
};

template <typename T> void TMainFormTest::WhenShown(std::function<void(T*)> answer) {
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(10);
    connect(poll_.get(), &QTimer::timeout, this, [this, answer] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget != nullptr && widget->isVisible()) {
            poll_->stop();
            answer(widget);
        }
    });
    poll_->start();
}

QString TMainFormTest::ClickUnlock(std::function<void(QFileDialog*)> answer) {
    bool closed = true;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // A modal window that nothing waits for, such as an error box where none is expected, is
    // closed after a while and reported, instead of holding the click for ever.
    QString unexpected;
    QTimer watchdog;
    connect(&watchdog, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool awaited = poll_ != nullptr && poll_->isActive();
        if (modal != nullptr && qobject_cast<QFileDialog*>(modal) == nullptr && !awaited) {
            const auto* box = qobject_cast<QMessageBox*>(modal);
            unexpected = QStringLiteral("an unexpected window: ") +
                         (box != nullptr ? box->text() : modal->windowTitle());
            modal->close();
        }
    });
    watchdog.start(5000);
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        connect(&giveUp, &QTimer::timeout, dialog, [&closed, dialog] {
            closed = false;
            dialog->reject();
        });
        // Closed, the dialog is done with: the unlock that follows may take its time.
        connect(dialog, &QDialog::finished, &giveUp, &QTimer::stop);
        giveUp.start(5000);
        answer(dialog);
    });
    QTest::mouseClick(Button(), Qt::LeftButton);
    if (!unexpected.isEmpty()) {
        return unexpected;
    }
    if (!closed) {
        return QStringLiteral("the dialog stayed open");
    }
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->hide();
        return QStringLiteral("a popup stayed open after the dialog closed");
    }
    return {};
}

void TMainFormTest::WhenErrorBoxShown(TShownBox& shown) {
    WhenShown<QMessageBox>([&shown](QMessageBox* box) {
        // A screen reader reads the label's accessible name, which Qt gives without the markup
        // of a text it takes for rich text. Read before the box is closed, which must happen
        // whatever is found.
        const QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(
            box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        shown = {box->text(), box->windowTitle(), box->icon(), box->textFormat(),
                 readable != nullptr ? readable->text(QAccessible::Name) : QString()};
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

void TMainFormTest::TypeMissingName(QFileDialog* dialog, const QString& name) {
    QString warning;
    WhenShown<QMessageBox>([&warning](QMessageBox* box) {
        warning = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    TypeFileName(dialog, name);
    QCOMPARE(warning, QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name "
                                      "was given.")
                          .arg(name));
    QCOMPARE(QApplication::activeModalWidget(), dialog);
    QVERIFY(!QFileInfo::exists(dialog->directory().filePath(name)));
    // Offscreen there is no window manager to give the dialog back its activation.
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
}

QPushButton* TMainFormTest::Button() const {
    return form_->findChild<QPushButton*>(QStringLiteral("UnlockButton"));
}

void TMainFormTest::init() {
    dir_ = std::make_unique<TTempDir>();
    // A home of the test's own: the window looks for profiles there, and Qt's file dialog keeps
    // its memory in its settings folder.
    qputenv("HOME", QFile::encodeName(Q(dir_->Path())));
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, Q(dir_->Path() / ".config"));
    }
    sounds_ = std::make_unique<TRecordingSounds>();
    form_ = std::make_unique<TMainForm>(*sounds_);
    connect(form_.get(), &TMainForm::Failed, &application_, &TApplication::ShowError);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TMainFormTest::cleanup() {
    poll_.reset();
    form_.reset();
    sounds_.reset();
    dir_.reset();
}

void TMainFormTest::windowHasTheDesignedLayout() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Quendrill"));
    QCOMPARE(form_->size(), QSize(129, 42));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(form_->font().pointSize(), 8);

    QPushButton* button = Button();
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), QStringLiteral("Unlock!"));
    QCOMPARE(button->geometry(), QRect(8, 8, 115, 25));
    QCOMPARE(QApplication::focusWidget(), button);
    int controls = 0;
    for (const QWidget* child :
         form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        controls += child->isWindow() ? 0 : 1; // the dialog, once built, is a window of its own
    }
    QCOMPARE(controls, 1);
}

void TMainFormTest::dialogIsBuiltAfterTheFirstPaintAndKept() {
    // A window watched from before it shows.
    form_ = std::make_unique<TMainForm>(*sounds_);
    QCOMPARE(form_->findChild<QFileDialog*>(), nullptr);
    const TFirstPaintWatch watch(*form_);
    form_->show();
    // Built with no click, while the window waits for one, and only once it has been painted:
    // building Qt's own dialog would otherwise keep the window from showing at once.
    QTRY_VERIFY(form_->findChild<QFileDialog*>() != nullptr);
    const QFileDialog* builtAhead = form_->findChild<QFileDialog*>();
    QVERIFY(watch.painted);
    QVERIFY(!watch.addedBeforePaint.contains(builtAhead));

    QList<QFileDialog*> shown;
    for (int click = 0; click < 2; ++click) {
        QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                     shown << dialog;
                     QTest::keyClick(dialog, Qt::Key_Escape);
                 }),
                 QString());
    }
    QCOMPARE(shown.size(), 2);
    const QFileDialog* dialog = shown.first();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog, builtAhead);   // the click only shows it
    QCOMPARE(shown.last(), dialog); // the same dialog for the rest of the run
    QCOMPARE(form_->findChildren<QFileDialog*>(), QList<QFileDialog*>{shown.first()});
    QCOMPARE(dialog->parent(), form_.get()); // and the window owns it
    // Qt offers the desktop's native dialog only to a dialog of QFileDialog's own class.
    QCOMPARE(dialog->metaObject()->className(), "QFileDialog");
    QCOMPARE(sounds_->played, Sounds(2, ssDefault));
}

void TMainFormTest::clickBeforeTheDialogIsReadyBuildsItOnce() {
    form_ = std::make_unique<TMainForm>(*sounds_);
    const TFirstPaintWatch watch(*form_);
    form_->show();
    QVERIFY(!watch.painted); // the click comes before anything was built ahead

    QList<QFileDialog*> shown;
    const auto cancel = [&](QFileDialog* dialog) {
        shown << dialog;
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    QCOMPARE(ClickUnlock(cancel), QString());
    QCOMPARE(shown.size(), 1);
    QVERIFY(watch.addedBeforePaint.contains(shown.first())); // built by the click
    // The window's first paint, and whatever it asked for, has come and gone.
    QTRY_VERIFY(watch.painted);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ClickUnlock(cancel), QString());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last(), shown.first());
    QCOMPARE(form_->findChildren<QFileDialog*>(), QList<QFileDialog*>{shown.first()});
    QCOMPARE(sounds_->played, Sounds(2, ssDefault));
}

void TMainFormTest::keyboardPressesTheButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TMainFormTest::keyboardPressesTheButton() {
    QFETCH(int, key);
    bool shown = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        shown = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(form_->windowHandle(), Qt::Key(key)); // to whatever has the focus
    QTRY_VERIFY(shown);
    QCOMPARE(sounds_->played, Sounds{ssDefault});
}

void TMainFormTest::cancelPlaysTheDefaultSoundAndOpensNoFile() {
    // Were the typed name used despite the cancel, the open would create the file.
    const QString path = QString::fromStdString(dir_->File("profiles.db3"));
    QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                 auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                 QTest::keyClicks(edit, path);
                 QTest::keyClick(edit, Qt::Key_Escape);
             }),
             QString());
    QCOMPARE(sounds_->played, Sounds{ssDefault});
    QVERIFY(!std::filesystem::exists(path.toStdString()));
}

void TMainFormTest::profileIsUnlockedWithTheDefaultSound() {
    const std::string path = dir_->File("profiles.db3");
    test::WriteSmallProfile(path);
    QCOMPARE(ClickUnlock(
                 [&](QFileDialog* dialog) { TypeFileName(dialog, QString::fromStdString(path)); }),
             QString());

    QCOMPARE(Settings(path), (QStringList{"CarUnlocked_1|true", "Volume|7"}));
    QCOMPARE(sounds_->played, Sounds{ssDefault});
    QVERIFY(form_->isVisible());
}

void TMainFormTest::fileWithoutSettingsEndsTheProgram() {
    const std::string path = dir_->File("profiles.db3");
    TRawDatabase(path).Exec("CREATE TABLE Other (x)");
    QSignalSpy ended(form_.get(), &TMainForm::Ended);

    QCOMPARE(ClickUnlock(
                 [&](QFileDialog* dialog) { TypeFileName(dialog, QString::fromStdString(path)); }),
             QString());

    QCOMPARE(sounds_->played, Sounds{ssCriticalStop});
    QCOMPARE(sounds_->finishCalls, 1); // heard in full before the end
    QCOMPARE(ended.count(), 1);
    QVERIFY(!form_->isVisible());
}

void TMainFormTest::failureIsReportedAndTheWindowStays_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("database error")
        << int(flDatabase)
        << QStringLiteral("Error executing SQL.\nError [1]: SQL error or missing database.\n\"") +
               QString::fromUtf8(kSettingNamesQuery.data(), qsizetype(kSettingNamesQuery.size())) +
               QStringLiteral("\": no such column: Name.");
    // Qt takes a text whose first line holds a tag for rich text: this path would lose its
    // "<i>". {path} stands for the profile's path, made in the test's own folder.
    QTest::newRow("open failure naming a folder like markup")
        << int(flOpen)
        << QStringLiteral("Failed to open database \"{path}\" : unable to open database file.");
    QTest::newRow("other std::exception")
        << int(flStdException) << QStringLiteral("No sound server answered.");
    QTest::newRow("anything else") << int(flOther) << QStringLiteral("Unknown error.");
}

void TMainFormTest::failureIsReportedAndTheWindowStays() {
    QFETCH(int, failure);
    QFETCH(QString, text);
    std::string path = dir_->File("profiles.db3");
    if (failure == flDatabase) {
        TRawDatabase(path).Exec("CREATE TABLE ProfileSettings (Key TEXT, Value TEXT)");
    } else if (failure == flOpen) {
        // A real profile that the engine will not open: its path is longer than the engine
        // takes (512 bytes), so it is made under a short one and moved there.
        const std::string deep(250, 'd');
        const std::filesystem::path folder = dir_->Path() / "<i>saves" / deep / deep;
        std::filesystem::create_directories(folder);
        test::WriteSmallProfile(path);
        const std::string moved = (folder / "profiles.db3").string();
        std::filesystem::rename(path, moved);
        path = moved;
        text.replace(QStringLiteral("{path}"), QString::fromStdString(path));
    } else {
        // A failure after the unlock; neither kind may pass through Qt's signal code either.
        test::WriteSmallProfile(path);
        sounds_->fail = [failure] {
            if (failure == flStdException) {
                throw std::runtime_error("No sound server answered");
            }
            throw 42;
        };
    }

    TShownBox shown;
    QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                 WhenErrorBoxShown(shown);
                 TypeFileName(dialog, QString::fromStdString(path));
             }),
             QString());

    QCOMPARE(shown.text, text);
    QCOMPARE(shown.title, QStringLiteral("Tmainformtest")); // from this program's file name
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.read, text);
    QVERIFY(sounds_->played.empty());
    QVERIFY(form_->isVisible());

    QCOMPARE(ClickUnlock([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }),
             QString());
    QCOMPARE(sounds_->played, Sounds{ssDefault});
}

void TMainFormTest::dialogListsOnlyProfiles() {
    for (const char* name : {"profiles.db3", "Profiles.DB3", "profiles.db3.bak", "other.db3"}) {
        test::WriteSmallProfile(dir_->File(name));
    }
    for (const char* name : {"profiles.txt", "profiles.db3.txt", "readme.txt"}) {
        test::WriteFileBytes(dir_->File(name), "CarUnlocked_1=true\n");
    }
    QStringList listed;
    QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                 dialog->setDirectory(QString::fromStdString(dir_->Path().string()));
                 listed = ListedNames(dialog);
                 QCOMPARE(dialog->nameFilters(), QStringList{"profiles.db3"});
                 QTest::keyClick(dialog, Qt::Key_Escape);
             }),
             QString());
    QCOMPARE(listed, QStringList{"profiles.db3"});
}

void TMainFormTest::dialogOffersTheLastFileAgain() {
    const std::string path = dir_->File("profiles.db3");
    test::WriteSmallProfile(path);
    QCOMPARE(ClickUnlock(
                 [&](QFileDialog* dialog) { TypeFileName(dialog, QString::fromStdString(path)); }),
             QString());

    QStringList offered;
    QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                 offered = dialog->selectedFiles();
                 QTest::keyClick(dialog, Qt::Key_Escape);
             }),
             QString());
    QCOMPARE(offered, QStringList{QString::fromStdString(path)});
}

void TMainFormTest::dialogKeepsWorkingOverManyClicks() {
    enum TWay { wyTyped, wyPasted, wyPicked, wyMistypedFirst };
    const std::filesystem::path first = dir_->Path() / "first";
    const std::filesystem::path second = dir_->Path() / "second folder";
    // A name beyond ASCII, which reaches the engine in the file system's own bytes; pasted, as
    // key clicks carry ASCII only.
    const std::filesystem::path third = dir_->Path() / "J\xc3\xbcrgen \xe6\x9d\xb1\xe4\xba\xac";
    const struct {
        TWay way;
        std::filesystem::path folder;
    } steps[] = {
        {wyTyped, first},          {wyTyped, first},   {wyPasted, second}, {wyPicked, second},
        {wyMistypedFirst, second}, {wyPicked, second}, {wyPasted, first},  {wyTyped, second},
        {wyPicked, first},         {wyPasted, third},  {wyPicked, third},
    };
    for (const auto& folder : {first, second, third}) {
        std::filesystem::create_directory(folder);
    }

    int step = 0;
    for (const auto& s : steps) {
        const std::string path = (s.folder / "profiles.db3").string();
        std::filesystem::remove(path);
        test::WriteSmallProfile(path);
        const QString qpath = QString::fromStdString(path);

        QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                     switch (s.way) {
                     case wyTyped:
                         TypeFileName(dialog, qpath);
                         break;
                     case wyPasted:
                         TypeFileName(dialog, qpath, true);
                         break;
                     case wyPicked:
                         dialog->setDirectory(QString::fromStdString(s.folder.string()));
                         PickFromList(dialog, QStringLiteral("profiles.db3"));
                         break;
                     case wyMistypedFirst:
                         dialog->setDirectory(QString::fromStdString(s.folder.string()));
                         TypeMissingName(dialog, QStringLiteral("profiels.db3"));
                         TypeFileName(dialog, qpath);
                         break;
                     }
                 }),
                 QString());
        ++step;
        QCOMPARE(Settings(path), (QStringList{"CarUnlocked_1|true", "Volume|7"}));
        QCOMPARE(sounds_->played.size(), std::size_t(step));
    }
    QCOMPARE(sounds_->played, Sounds(std::size(steps), ssDefault));
}

void TMainFormTest::dialogOffersTheFoundProfilesAfterThePersonsPlaces_data() {
    QTest::addColumn<bool>("clickedFirst");
    // The dialog is open before the search ends, and takes the places when they come.
    QTest::newRow("clicked before the window's first paint") << true;
    // The places are there before the dialog shows.
    QTest::newRow("clicked once the places are found") << false;
}

void TMainFormTest::dialogOffersTheFoundProfilesAfterThePersonsPlaces() {
    QFETCH(bool, clickedFirst);
    const std::filesystem::path home = dir_->Path();
    // A name that fits a third of the dialog, and one that does not.
    const std::filesystem::path newer = home / ".local/share/Steam/steamapps/compatdata/228980/pfx/"
                                               "drive_c/users/steamuser/AppData/Roaming/"
                                               "Saltmarsh Rally";
    const std::filesystem::path older = home / ".wine/drive_c/users/me/Documents/My Games/"
                                               "Ember Coast Endurance Rally of the Northern "
                                               "Counties, Historic Class";
    for (const auto& folder : {older, newer}) {
        std::filesystem::create_directories(folder);
        test::WriteSmallProfile((folder / "profiles.db3").string());
    }
    std::filesystem::last_write_time(older / "profiles.db3",
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));

    // Where any dialog of Qt's own starts at this moment: the same with places offered.
    QString start;
    {
        const QFileDialog plain;
        start = plain.directory().absolutePath();
    }
    // The person's own places and sidebar, as Qt's dialog keeps them for every Qt program.
    std::filesystem::create_directory(home / "Saves");
    const QList<QUrl> own{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(Q(home / "Saves"))};
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        settings.setValue(QStringLiteral("FileDialog/shortcuts"), QUrl::toStringList(own));
        settings.setValue(QStringLiteral("FileDialog/sidebarWidth"), 100);
    }
    const std::filesystem::path settingsFile = home / ".config" / "QtProject.conf";
    const QString stored = StoredLine(settingsFile, "shortcuts");
    const QString storedWidth = StoredLine(settingsFile, "sidebarWidth");
    QVERIFY(stored.contains(Q(home / "Saves")));
    QCOMPARE(storedWidth, QStringLiteral("sidebarWidth=100"));

    form_ = std::make_unique<TMainForm>(*sounds_);
    form_->show();
    if (!clickedFirst) {
        QTRY_VERIFY_WITH_TIMEOUT(form_->findChild<QFileDialog*>() != nullptr &&
                                     form_->findChild<QFileDialog*>()->sidebarUrls().size() >
                                         own.size(),
                                 5000);
    }
    QList<QUrl> places;
    QString startedIn;
    QString name;
    QString tooltip;
    TShownName shownName;
    bool scrollsSideways = true;
    TShownName shownLongName;
    int sidebarWidth = 0;
    int dialogWidth = 0;
    QStringList listed;
    QCOMPARE(ClickUnlock([&](QFileDialog* dialog) {
                 const bool offered =
                     QTest::qWaitFor([&] { return dialog->sidebarUrls().size() > own.size(); });
                 places = dialog->sidebarUrls();
                 if (!offered) {
                     QTest::keyClick(dialog, Qt::Key_Escape);
                     return;
                 }
                 startedIn = dialog->directory().absolutePath();
                 auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
                 const QModelIndex place = sidebar->model()->index(int(own.size()), 0);
                 name = place.data().toString();
                 tooltip = place.data(Qt::ToolTipRole).toString();
                 scrollsSideways = sidebar->horizontalScrollBar()->isVisible();
                 shownName = ShownName(*sidebar, place);
                 shownLongName = ShownName(*sidebar, sidebar->model()->index(place.row() + 1, 0));
                 sidebarWidth = sidebar->width();
                 dialogWidth = dialog->width();
                 QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {},
                                   sidebar->visualRect(place).center());
                 listed = ListedNames(dialog);
                 QTest::keyClick(dialog, Qt::Key_Escape);
             }),
             QString());
    const QList<QUrl> found{QUrl::fromLocalFile(Q(newer)), QUrl::fromLocalFile(Q(older))};
    QCOMPARE(places, own + found);
    QCOMPARE(startedIn, start);
    // Shown by the folder's name in full and its path on hover, in a sidebar no wider than
    // about a third of the dialog.
    QCOMPARE(name, Q(newer.filename()));
    QCOMPARE(tooltip, Q(newer));
    QVERIFY2(shownName.needed <= shownName.shown,
             qPrintable(QStringLiteral("the name needs %1 pixels, the sidebar shows %2")
                            .arg(shownName.needed)
                            .arg(shownName.shown)));
    // The longer name is elided in its middle, inside the list.
    QVERIFY(!scrollsSideways);
    QCOMPARE(shownLongName.cutOff, 0);
    QCOMPARE(shownLongName.elide, Qt::ElideMiddle);
    QVERIFY2(sidebarWidth <= dialogWidth / 3 + 1,
             qPrintable(QStringLiteral("a sidebar %1 pixels wide in a dialog of %2")
                            .arg(sidebarWidth)
                            .arg(dialogWidth)));
    QCOMPARE(listed, QStringList{"profiles.db3"});

    // Qt stores the dialog's places and sidebar width as the window closes: the person's own,
    // as they were.
    form_.reset();
    QCOMPARE(StoredLine(settingsFile, "shortcuts"), stored);
    QCOMPARE(StoredLine(settingsFile, "sidebarWidth"), storedWidth);
}

// What a person, or the desktop, does while the window works.
enum TDuringWork {
    dwNothing,
    dwClick,
    dwScreenReaderPress,
    dwScreenReaderPressUntilTheEnd,
    dwClose,
    dwExit,
    dwQuit
};

void TMainFormTest::windowStaysAliveThroughALongUnlock_data() {
    QTest::addColumn<int>("during");
    QTest::newRow("left alone") << int(dwNothing);
    QTest::newRow("clicked during the work") << int(dwClick);
    // The press's click comes a while after the press, still during the work.
    QTest::newRow("pressed by a screen reader during the work") << int(dwScreenReaderPress);
    // Pressed at every sync, so that the last press comes as the work ends and its click after.
    QTest::newRow("pressed by a screen reader until the work's end")
        << int(dwScreenReaderPressUntilTheEnd);
    QTest::newRow("closed during the work") << int(dwClose);
    // The application told to exit, as Qt or a platform plugin may; the click's report follows.
    QTest::newRow("application told to exit during the work") << int(dwExit);
    // Asked to quit, the application first closes its windows.
    QTest::newRow("application asked to quit during the work") << int(dwQuit);
}

// A profile of a few hundred progress names on storage whose every sync takes a while: all
// through the unlock the window's thread answers the questions the work's thread puts to it,
// through the window's event queue, while the work waits for the answer; meanwhile the window
// looks as it does at rest but for the busy cursor, a click does not even press the button, and
// neither a click nor a screen reader's press starts anything, then or afterwards; a close or a
// quit takes effect once the click is over, and so does the application's exit, once its report
// is read.
void TMainFormTest::windowStaysAliveThroughALongUnlock() {
    QFETCH(int, during);
    const bool exiting = during == dwExit;
    const bool quitting = during == dwQuit;
    const bool close = during == dwClose || quitting;
    const bool pressUntilTheEnd = during == dwScreenReaderPressUntilTheEnd;
    constexpr int kNames = 200;
    constexpr int kExitStatus = 3;
    const std::string path = dir_->File("profiles.db3");
    test::WriteProgressProfile(path, kNames);
    // A window the test closes must not end the test program; after a quit, its close ends the
    // application's loop that the click runs in, as in the program.
    QGuiApplication::setQuitOnLastWindowClosed(quitting);
    const auto quitAgain = qScopeGuard([] { QGuiApplication::setQuitOnLastWindowClosed(true); });
    if (exiting) {
        sounds_->fail = [] { throw std::runtime_error("No sound server answered"); };
    }

    int asked = 0;
    int answered = 0;
    bool acted = false;
    Qt::CursorShape cursorDuringWork = Qt::ArrowCursor;
    QImage lookDuringWork;
    bool pressedDown = false;
    bool shownAfterClose = false;
    TShownBox report;
    QString clicked;
    int status = 0;
    QObject windowThread; // the answers run where the window's events are handled
    {
        const test::TSlowStorage storage(
            std::chrono::milliseconds(2), pressUntilTheEnd ? 1 : 100, [&] {
                // The window's thread has not come before: the work itself holds it.
                if (asked > answered) {
                    return;
                }
                ++asked;
                auto answer = std::make_shared<std::promise<void>>();
                QMetaObject::invokeMethod(
                    &windowThread,
                    [&, answer] {
                        const bool first = !std::exchange(acted, true);
                        if (first) {
                            cursorDuringWork = form_->cursor().shape();
                            lookDuringWork = form_->grab().toImage();
                        }
                        if (first || pressUntilTheEnd) {
                            switch (during) {
                            case dwClick:
                                QTest::mousePress(Button(), Qt::LeftButton);
                                pressedDown = Button()->isDown();
                                QTest::mouseRelease(Button(), Qt::LeftButton);
                                break;
                            case dwScreenReaderPress:
                            case dwScreenReaderPressUntilTheEnd: {
                                QAccessibleInterface* button =
                                    QAccessible::queryAccessibleInterface(Button());
                                button->actionInterface()->doAction(
                                    QAccessibleActionInterface::pressAction());
                                break;
                            }
                            case dwClose:
                                form_->windowHandle()->close();
                                shownAfterClose = form_->isVisible();
                                break;
                            case dwExit:
                                QCoreApplication::exit(kExitStatus);
                                break;
                            case dwQuit:
                                QCoreApplication::quit();
                                shownAfterClose = form_->isVisible();
                                break;
                            }
                        }
                        answer->set_value();
                    },
                    Qt::QueuedConnection);
                if (answer->get_future().wait_for(std::chrono::seconds(5)) ==
                    std::future_status::ready) {
                    ++answered;
                }
            });
        const auto click = [&] {
            clicked = ClickUnlock([&](QFileDialog* dialog) {
                if (exiting) {
                    WhenErrorBoxShown(report);
                }
                TypeFileName(dialog, QString::fromStdString(path));
            });
        };
        if (exiting || quitting) {
            // As in the program, the click runs in the application's own loop, which the exit
            // or the quit ends.
            QTimer::singleShot(0, this, click);
            status = QCoreApplication::exec();
        } else {
            click();
        }
        QCOMPARE(clicked, QString());
        QCOMPARE(form_->isVisible(), !close);
    }
    // A click that acted late would open the dialog now.
    bool dialogAgain = false;
    WhenShown<QFileDialog>([&dialogAgain](QFileDialog* dialog) {
        dialogAgain = true;
        dialog->reject();
    });
    QTest::qWait(200);

    QVERIFY(asked > 0);
    QCOMPARE(answered, asked);
    QCOMPARE(cursorDuringWork, Qt::WaitCursor);
    QVERIFY(!pressedDown);
    QCOMPARE(shownAfterClose, close);
    QCOMPARE(form_->cursor().shape(), Qt::ArrowCursor);
    if (!close) {
        QCOMPARE(lookDuringWork, form_->grab().toImage());
    }
    QVERIFY(!dialogAgain);
    QCOMPARE(status, exiting ? kExitStatus : 0);
    QCOMPARE(report.text, exiting ? QStringLiteral("No sound server answered.") : QString());
    QCOMPARE(sounds_->played, exiting ? Sounds{} : Sounds{ssDefault});
    QCOMPARE(TRawDatabase(path).Rows("SELECT count(*) FROM ProfileSettings WHERE Value = 'true'"),
             std::vector<std::string>{std::to_string(kNames)});
}

} // namespace quendrill

int main(int argc, char* argv[]) {
    quendrill::TApplication application(argc, argv);
    // Qt's own dialog, the same on every desktop, so the tests can drive it.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    quendrill::TMainFormTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "TMainFormTest.moc"
