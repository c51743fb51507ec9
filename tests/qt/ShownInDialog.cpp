// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "ShownInDialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QListView>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTest>

#include <limits>

namespace quendrill {

namespace {

// Records the names a list draws, each with its row, its font and the room the style gives its
// text (the row's text area less the margins the style keeps on either side), which the style
// elides the name to.
class TDrawnNames final : public QProxyStyle {
public:
    // QProxyStyle takes ownership of its base style, so it gets a fresh one made by name; handing
    // it the application's own style would have that deleted along with this proxy.
    TDrawnNames() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    struct TName {
        QModelIndex row;
        QString text;
        QFont font;
        QRect room;
        Qt::TextElideMode elide = Qt::ElideNone;
    };
    mutable QList<TName> drawn;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* row = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            row != nullptr && element == CE_ItemViewItem) {
            // Qt's common style insets item text by this metric plus one on each side: with a
            // metric of 2, a text area 100 pixels wide leaves 94 for the name.
            const int margin = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
            drawn << TName{
                row->index, row->text, row->font,
                subElementRect(SE_ItemViewItemText, row, widget).adjusted(margin, 0, -margin, 0),
                row->textElideMode};
        }
        // The row is still painted as usual, since recording only listens in.
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QStringList ListedNames(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (view == nullptr) {
        return names;
    }
    // The folder is read in the background, so rows may come late; an empty folder waits out the
    // full three seconds and gives an empty list.
    if (!QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 3000)) {
        return names;
    }
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    }
    return names;
}

QString StoredLine(const std::filesystem::path& settingsFile, const QByteArray& key) {
    QFile file(Q(settingsFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The equals sign keeps a key from matching a longer one that starts with it. The first
        // match in any section wins, and the line is returned whole, key included.
        if (line.startsWith(key + '=')) {
            return QString::fromUtf8(line);
        }
    }
    return {};
}

TShownName ShownName(QListView& list, const QModelIndex& index) {
    list.scrollTo(index);
    TDrawnNames style;
    list.setStyle(&style);
    // The list does not own the style set on it. Declared after the style, this guard runs before
    // the style is destroyed, so the list is never left pointing at it.
    const auto ownStyle = qScopeGuard([&list] { list.setStyle(nullptr); });
    (void)list.viewport()->grab();
    for (const TDrawnNames::TName& drawn : std::as_const(style.drawn)) {
        if (drawn.row == index) {
            // A room 100 pixels wide starting at 90 in a viewport 150 wide shows 60 and has 40 cut
            // off.
            const int shown = (drawn.room & list.viewport()->rect()).width();
            return {drawn.text, QFontMetrics(drawn.font).horizontalAdvance(drawn.text), shown,
                    drawn.room.width() - shown, drawn.elide};
        }
    }
    return {QString(), std::numeric_limits<int>::max()}; // never shown
}

} // namespace quendrill
