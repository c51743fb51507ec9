// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/TFileOpenDialog.h"
#include "ShownInDialog.h"

#include "support/TTempDir.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace quendrill {

using test::TTempDir;

namespace {

// Drags the edge between the dialog's sidebar and its file list by dx pixels with the mouse, as
// a person widens or narrows the sidebar.
void DragSidebarEdge(QFileDialog& dialog, int dx) {
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    QVERIFY(splitter != nullptr);
    QSplitterHandle* edge = splitter->handle(1);
    const QPoint from = edge->rect().center();
    const QPoint to = from + QPoint(dx, 0);
    // The handle follows the pointer's place on the screen, which QTest's moves do not carry
    // with a button held.
    QMouseEvent press(QEvent::MouseButtonPress, from, edge->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent move(QEvent::MouseMove, to, edge->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QMouseEvent release(QEvent::MouseButtonRelease, to, edge->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, {});
    for (QMouseEvent* event : {&press, &move, &release}) {
        QApplication::sendEvent(edge, event);
    }
}

int SidebarWidth(const QFileDialog& dialog) {
    return dialog.findChild<QSplitter*>(QStringLiteral("splitter"))->sizes().value(0);
}

// Leaves the sidebar width that Qt's dialog keeps for every Qt program as the person left it.
void StoreSidebarWidth(int width) {
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.setValue(QStringLiteral("FileDialog/sidebarWidth"), width);
}

// How a row of a list is drawn, as far as a person tells a usable entry from a greyed-out one:
// its ink, the darkest colour in it (the text's, where the text is darker than the icon), and
// its colourfulness, the highest saturation in it (the icon's).
struct TDrawnRow {
    QColor ink;
    int saturation = 0;
    bool operator==(const TDrawnRow&) const = default;
};

TDrawnRow Drawn(const QImage& picture, const QRect& row) {
    TDrawnRow drawn{Qt::white, 0};
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            if (colour.lightness() < drawn.ink.lightness()) {
                drawn.ink = colour;
            }
            drawn.saturation = std::max(drawn.saturation, colour.hslSaturation());
        }
    }
    return drawn;
}

char* toString(const TDrawnRow& drawn) {
    return QTest::toString(
        QStringLiteral("ink %1, saturation %2").arg(drawn.ink.name()).arg(drawn.saturation));
}

} // namespace

// The file dialog on its own, with the places the window's search offers it.
class TFileOpenDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offeredPlacesAreDrawnAsThePersonsOwn();
    void offeredPlacesAreNamedByTheirGame();
    void offeredNamesAreShownWhole_data();
    void offeredNamesAreShownWhole();
    void tooLongANameKeepsItsStartAndEnd_data();
    void tooLongANameKeepsItsStartAndEnd();
    void personsOwnSidebarWidthIsKept_data();
    void personsOwnSidebarWidthIsKept();
    void placesOfferedAgainReplaceTheFirst_data();
    void placesOfferedAgainReplaceTheFirst();

private:
    std::unique_ptr<TTempDir> dir_;
};

void TFileOpenDialogTest::init() {
    dir_ = std::make_unique<TTempDir>();
    // A home of the test's own: Qt's file dialog keeps its memory in its settings folder.
    qputenv("HOME", QFile::encodeName(Q(dir_->Path())));
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, Q(dir_->Path() / ".config"));
    }
}

void TFileOpenDialogTest::cleanup() {
    dir_.reset();
}

void TFileOpenDialogTest::offeredPlacesAreDrawnAsThePersonsOwn() {
    // A Proton prefix's folder under hidden folders, offered once the dialog has read the home's
    // listing, hidden folders and all, as when the program was started in the home.
    const std::filesystem::path home = dir_->Path();
    const std::filesystem::path saves = home / "Saves";
    const std::filesystem::path offered = home / ".local/share/Steam/steamapps/compatdata/228980/"
                                                 "pfx/drive_c/users/steamuser/Documents/Rally";
    std::filesystem::create_directories(offered);
    std::filesystem::create_directory(saves);
    TFileOpenDialog dialog;
    dialog.setSidebarUrls({QUrl::fromLocalFile(Q(saves))});
    dialog.setDirectory(Q(home));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(ListedNames(&dialog), QStringList{"Saves"});
    dialog.OfferPlaces({{offered}});

    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QCOMPARE(sidebar->model()->rowCount(), 2);
    QTest::qWait(100); // the sidebar repainted
    const QImage picture = sidebar->viewport()->grab().toImage();
    const QRect shown = sidebar->viewport()->rect();
    const TDrawnRow own =
        Drawn(picture, sidebar->visualRect(sidebar->model()->index(0, 0)) & shown);
    const TDrawnRow found =
        Drawn(picture, sidebar->visualRect(sidebar->model()->index(1, 0)) & shown);
    QCOMPARE(found, own);
    QVERIFY(own.ink != sidebar->palette().color(QPalette::Disabled, QPalette::Text));
}

// A place whose folder's name does not say which game it belongs to is named by its game too,
// on the screen and to a screen reader alike; one whose name says it keeps its folder's name. A
// person's own place keeps Qt's name, and every place its path on hover.
void TFileOpenDialogTest::offeredPlacesAreNamedByTheirGame() {
    const std::filesystem::path home = dir_->Path();
    const std::filesystem::path cloud = home / ".local/share/Steam/userdata/81234567/21690/remote";
    const std::filesystem::path named = home / ".local/share/Steam/steamapps/compatdata/211670/pfx/"
                                               "drive_c/users/steamuser/Documents/My Games/"
                                               "Activision/007 Legends";
    const std::filesystem::path own = home / "Saves";
    for (const auto& folder : {cloud, named, own}) {
        std::filesystem::create_directories(folder);
    }
    TFileOpenDialog dialog;
    dialog.setSidebarUrls({QUrl::fromLocalFile(Q(own))});
    dialog.OfferPlaces({{cloud, "Resident Evil 5"}, {named, ""}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QCOMPARE(sidebar->model()->rowCount(), 3);
    // What a screen reader reads of a row. Offscreen no reader listens, so the list's accessible
    // interface is not told when the sidebar's rows are made anew; it is made anew itself, as
    // that notice would have it.
    const auto read = [sidebar](int row) {
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(sidebar)));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sidebar);
        const QAccessibleInterface* cell = list != nullptr && list->tableInterface() != nullptr
                                               ? list->tableInterface()->cellAt(row, 0)
                                               : nullptr;
        return cell != nullptr ? cell->text(QAccessible::Name) : QString();
    };
    const struct {
        QString name;
        std::filesystem::path folder;
    } places[] = {
        {QStringLiteral("Saves"), own},
        {QStringLiteral("remote (Resident Evil 5)"), cloud},
        {QStringLiteral("007 Legends"), named},
    };
    for (int row = 0; row < 3; ++row) {
        const QModelIndex place = sidebar->model()->index(row, 0);
        const TShownName shown = ShownName(*sidebar, place);
        QCOMPARE(shown.text, places[row].name);
        QVERIFY2(shown.needed <= shown.shown,
                 qPrintable(QStringLiteral("%1 needs %2 pixels, the sidebar shows %3")
                                .arg(shown.text)
                                .arg(shown.needed)
                                .arg(shown.shown)));
        QCOMPARE(read(row), places[row].name);
        QCOMPARE(place.data(Qt::ToolTipRole).toString(), Q(places[row].folder));
    }

    // Qt makes the sidebar's rows anew when its places change, as when the person drops a
    // folder on it; the names stay.
    dialog.setSidebarUrls(dialog.sidebarUrls() << QUrl::fromLocalFile(Q(home)));
    QTRY_COMPARE(read(1), places[1].name);
    QCOMPARE(ShownName(*sidebar, sidebar->model()->index(1, 0)).text, places[1].name);
}

void TFileOpenDialogTest::offeredNamesAreShownWhole_data() {
    QTest::addColumn<int>("ownPlaces");
    QTest::addColumn<bool>("offeredWhenShown");
    QTest::newRow("a few places") << 2 << false;
    QTest::newRow("a few places, offered to the open dialog") << 2 << true;
    // A scroll bar takes part of the sidebar's width.
    QTest::newRow("more places than fit") << 40 << false;
    QTest::newRow("more places than fit, offered to the open dialog") << 40 << true;
}

// A sidebar narrower than the offered names is widened until each is shown whole, as the person
// sees it: inside the list's frame, and beside its scroll bar when it has one.
void TFileOpenDialogTest::offeredNamesAreShownWhole() {
    QFETCH(int, ownPlaces);
    QFETCH(bool, offeredWhenShown);
    const std::filesystem::path home = dir_->Path();
    QList<QUrl> own;
    for (int place = 0; place < ownPlaces; ++place) {
        const std::filesystem::path saves = home / ("Saves " + std::to_string(place));
        std::filesystem::create_directory(saves);
        own << QUrl::fromLocalFile(Q(saves));
    }
    const std::filesystem::path prefix = home / ".local/share/Steam/steamapps/compatdata/228980/"
                                                "pfx/drive_c/users/steamuser/Documents";
    const std::vector<TProfileFolder> offered{{prefix / "Rally"}, {prefix / "Saltmarsh Rally"}};
    for (const TProfileFolder& place : offered) {
        std::filesystem::create_directories(place.folder);
    }
    StoreSidebarWidth(100);

    TFileOpenDialog dialog;
    dialog.setSidebarUrls(own);
    if (!offeredWhenShown) {
        dialog.OfferPlaces(offered);
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (offeredWhenShown) {
        dialog.OfferPlaces(offered);
    }
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QCOMPARE(sidebar->verticalScrollBar()->isVisible(), ownPlaces > 2);
    // Widened for the names, short of the third of the dialog where it stops.
    QVERIFY2(sidebar->width() > 100 && sidebar->width() < dialog.width() / 3,
             qPrintable(QStringLiteral("a sidebar %1 pixels wide in a dialog of %2")
                            .arg(sidebar->width())
                            .arg(dialog.width())));
    for (int row = ownPlaces; row < sidebar->model()->rowCount(); ++row) {
        const QModelIndex place = sidebar->model()->index(row, 0);
        const TShownName shown = ShownName(*sidebar, place);
        QVERIFY2(shown.needed <= shown.shown,
                 qPrintable(QStringLiteral("%1 needs %2 pixels, the sidebar shows %3")
                                .arg(place.data().toString())
                                .arg(shown.needed)
                                .arg(shown.shown)));
    }
}

void TFileOpenDialogTest::tooLongANameKeepsItsStartAndEnd_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("dragged");
    QTest::newRow("as widened") << 100 << 0;
    QTest::newRow("narrowed by the person") << 100 << -60;
    // Nothing is widened, and the sidebar keeps its width.
    QTest::newRow("already wider than it would be widened to") << 300 << 0;
}

// A name longer than the widest sidebar is shortened in its middle, inside the list, where the
// person sees which game and which folder it is; the list does not scroll sideways to cut it.
void TFileOpenDialogTest::tooLongANameKeepsItsStartAndEnd() {
    QFETCH(int, stored);
    QFETCH(int, dragged);
    const std::filesystem::path offered =
        dir_->Path() / ".local/share/Steam/steamapps/compatdata/228980/pfx/drive_c/users/"
                       "steamuser/Documents/Saltmarsh Rally Championship Season Two Saves "
                       "(copied from the old laptop before the reinstall)";
    std::filesystem::create_directories(offered);
    StoreSidebarWidth(stored);

    TFileOpenDialog dialog;
    dialog.setSidebarUrls({QUrl::fromLocalFile(Q(dir_->Path()))});
    dialog.OfferPlaces({{offered}});
    // As in the program, where the places come while the window waits for its click, the hidden
    // list has laid its rows out by the time the dialog is shown.
    QCoreApplication::processEvents();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (dragged != 0) {
        DragSidebarEdge(dialog, dragged);
    }
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QCoreApplication::processEvents();
    QVERIFY(!sidebar->horizontalScrollBar()->isVisible());
    const TShownName shown = ShownName(*sidebar, sidebar->model()->index(1, 0));
    QVERIFY2(shown.needed > shown.shown,
             qPrintable(QStringLiteral("the name needs %1 pixels, shown in %2")
                            .arg(shown.needed)
                            .arg(shown.shown)));
    QCOMPARE(shown.cutOff, 0);
    QCOMPARE(shown.elide, Qt::ElideMiddle);
}

void TFileOpenDialogTest::personsOwnSidebarWidthIsKept_data() {
    QTest::addColumn<bool>("shownAgain");
    QTest::newRow("dragged, then closed") << false;
    QTest::newRow("dragged, then shown again") << true;
}

// The sidebar is widened once in a run for the offered names; a width the person drags to
// afterwards is theirs: the next showing keeps it, and Qt stores it when the dialog goes.
void TFileOpenDialogTest::personsOwnSidebarWidthIsKept() {
    QFETCH(bool, shownAgain);
    const std::filesystem::path home = dir_->Path();
    const std::filesystem::path offered = home / ".local/share/Steam/steamapps/compatdata/228980/"
                                                 "pfx/drive_c/users/steamuser/AppData/Roaming/"
                                                 "Saltmarsh Rally";
    std::filesystem::create_directories(offered);
    StoreSidebarWidth(100);
    const std::filesystem::path settingsFile = home / ".config" / "QtProject.conf";

    auto dialog = std::make_unique<TFileOpenDialog>();
    dialog->OfferPlaces({{offered}});
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const int widened = SidebarWidth(*dialog);
    QVERIFY2(widened > 100, qPrintable(QStringLiteral("a sidebar %1 pixels wide").arg(widened)));

    DragSidebarEdge(*dialog, -30);
    const int own = SidebarWidth(*dialog);
    QVERIFY2(own < widened,
             qPrintable(QStringLiteral("dragged from %1 to %2 pixels").arg(widened).arg(own)));
    dialog->reject();
    if (shownAgain) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QCOMPARE(SidebarWidth(*dialog), own);
        dialog->reject();
    }
    dialog.reset();
    QCOMPARE(StoredLine(settingsFile, "sidebarWidth"), QStringLiteral("sidebarWidth=%1").arg(own));
}

void TFileOpenDialogTest::placesOfferedAgainReplaceTheFirst_data() {
    QTest::addColumn<int>("dragged");
    QTest::newRow("the width as widened") << 0;
    QTest::newRow("a width the person chose") << -30;
}

// The search offers what it found in the folders where saves are kept, then all it found once
// it has searched the games' install folders too: the places offered first give way to the
// later ones, and the sidebar is widened again for their names, unless the person has chosen a
// width since. The person's own places and width are what Qt stores.
void TFileOpenDialogTest::placesOfferedAgainReplaceTheFirst() {
    QFETCH(int, dragged);
    const std::filesystem::path home = dir_->Path();
    const std::filesystem::path saves = home / ".local/share/Steam/steamapps/compatdata/820020/"
                                               "pfx/drive_c/users/steamuser/AppData/LocalLow/"
                                               "Shockwork Games/Alder's Blood/Saves";
    const std::filesystem::path install =
        home / ".local/share/Steam/steamapps/common/1 Moment Of Time Silentville";
    const std::filesystem::path own = home / "Saves";
    for (const auto& folder : {saves, install, own}) {
        std::filesystem::create_directories(folder);
    }
    StoreSidebarWidth(100);
    const std::filesystem::path settingsFile = home / ".config" / "QtProject.conf";

    auto dialog = std::make_unique<TFileOpenDialog>();
    dialog->setSidebarUrls({QUrl::fromLocalFile(Q(own))});
    // Wide enough that a third of it holds both names.
    dialog->resize(900, 500);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->OfferPlaces({{saves, "Alder's Blood"}});
    const int widened = SidebarWidth(*dialog);
    QVERIFY2(widened > 100, qPrintable(QStringLiteral("a sidebar %1 pixels wide").arg(widened)));
    if (dragged != 0) {
        DragSidebarEdge(*dialog, dragged);
    }
    const int before = SidebarWidth(*dialog);

    dialog->OfferPlaces({{install, ""}, {saves, "Alder's Blood"}});
    QCOMPARE(dialog->sidebarUrls(),
             (QList<QUrl>{QUrl::fromLocalFile(Q(own)), QUrl::fromLocalFile(Q(install)),
                          QUrl::fromLocalFile(Q(saves))}));
    auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    const TShownName longer = ShownName(*sidebar, sidebar->model()->index(1, 0));
    QCOMPARE(ShownName(*sidebar, sidebar->model()->index(2, 0)).text,
             QStringLiteral("Saves (Alder's Blood)"));
    if (dragged == 0) {
        QVERIFY2(SidebarWidth(*dialog) > widened,
                 qPrintable(QStringLiteral("widened to %1, then %2 pixels")
                                .arg(widened)
                                .arg(SidebarWidth(*dialog))));
        QVERIFY2(longer.needed <= longer.shown,
                 qPrintable(QStringLiteral("%1 needs %2 pixels, the sidebar shows %3")
                                .arg(longer.text)
                                .arg(longer.needed)
                                .arg(longer.shown)));
    } else {
        QCOMPARE(SidebarWidth(*dialog), before);
    }
    dialog->reject();
    dialog.reset();
    QCOMPARE(StoredLine(settingsFile, "shortcuts"),
             QStringLiteral("shortcuts=") + QUrl::fromLocalFile(Q(own)).toString());
    QCOMPARE(StoredLine(settingsFile, "sidebarWidth"),
             QStringLiteral("sidebarWidth=%1").arg(dragged == 0 ? 100 : before));
}

} // namespace quendrill

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt's own dialog, the same on every desktop, so the tests can drive it.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    quendrill::TFileOpenDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TFileOpenDialogTest.moc"
