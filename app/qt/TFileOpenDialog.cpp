// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/TFileOpenDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quendrill {

namespace {

// Qt's sidebar greys out a place whose folder the dialog's own file model does not list, and it
// lists none that lies under a hidden folder, where Wine and Steam keep their prefixes. A person
// takes a grey place for an unusable one, so the places offered here, which exist, are drawn as
// usable ones are, each with its own name; the person's own places keep Qt's drawing. Once the
// sidebar has been fitted to them, measured whole, a row asks for no width of its own: a list
// lays a row out as wide as the wider of its hint and the list, so every row is then as wide as
// the list at any width, and a longer name is elided within it instead of cut off at its edge
// behind a scroll bar.
class TOfferedPlacesDelegate final : public QStyledItemDelegate {
public:
    TOfferedPlacesDelegate(const QFileDialog& dialog, const QList<QUrl>& offered,
                           const QHash<QUrl, QString>& names, const bool& fitted,
                           const QAbstractItemDelegate& qtDelegate, QObject* parent)
        : QStyledItemDelegate(parent), dialog_(dialog), offered_(offered), names_(names),
          fitted_(fitted), qtDelegate_(qtDelegate) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (offered_.contains(Place(index))) {
            QStyledItemDelegate::paint(painter, option, index);
        } else {
            qtDelegate_.paint(painter, option, index);
        }
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        QSize hint = offered_.contains(Place(index)) ? QStyledItemDelegate::sizeHint(option, index)
                                                     : qtDelegate_.sizeHint(option, index);
        if (fitted_) {
            hint.setWidth(0);
        }
        return hint;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const QString name = names_.value(Place(index)); !name.isEmpty()) {
            option->text = name;
        }
    }

private:
    // The sidebar's rows are its places, in order.
    [[nodiscard]] QUrl Place(const QModelIndex& index) const {
        return dialog_.sidebarUrls().value(index.row());
    }

    const QFileDialog& dialog_;
    const QList<QUrl>& offered_;
    const QHash<QUrl, QString>& names_;
    const bool& fitted_;
    const QAbstractItemDelegate& qtDelegate_;
};

} // namespace

TFileOpenDialog::TFileOpenDialog(QWidget* parent) : QFileDialog(parent) {
    // One filter whose description is its pattern; names are matched in their exact case.
    setNameFilter(QStringLiteral("profiles.db3"));
    setFilter(filter() | QDir::CaseSensitive);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (QListView* sidebar = Sidebar()) {
        sidebar->setItemDelegate(new TOfferedPlacesDelegate(*this, offered_, names_, sidebarFitted_,
                                                            *sidebar->itemDelegate(), sidebar));
        // Queued: the model fills a new row after announcing it.
        connect(sidebar->model(), &QAbstractItemModel::rowsInserted, this,
                &TFileOpenDialog::NameOfferedRows, Qt::QueuedConnection);
        connect(sidebar->model(), &QAbstractItemModel::modelReset, this,
                &TFileOpenDialog::NameOfferedRows, Qt::QueuedConnection);
    }
}

TFileOpenDialog::~TFileOpenDialog() {
    // Qt stores the sidebar's places and width as the person's when the dialog goes, in a file
    // that every Qt program shares, so what this run offered and widened leaves it first.
    if (!offered_.isEmpty()) {
        QList<QUrl> places = sidebarUrls();
        places.removeIf([this](const QUrl& place) { return offered_.contains(place); });
        setSidebarUrls(places);
    }
    // A width the person has dragged to since is theirs, and Qt stores it.
    if (widening_) {
        if (QList<int> sizes = Splitter()->sizes(); sizes.value(0) == widening_->given) {
            sizes[1] += sizes[0] - widening_->stored;
            sizes[0] = widening_->stored;
            Splitter()->setSizes(sizes);
        }
    }
}

QListView* TFileOpenDialog::Sidebar() const {
    return findChild<QListView*>(QStringLiteral("sidebar"));
}

QSplitter* TFileOpenDialog::Splitter() const {
    return findChild<QSplitter*>(QStringLiteral("splitter"));
}

bool TFileOpenDialog::HasPlaces() const {
    // Qt builds its own widgets only when no desktop dialog stands in for them.
    return Sidebar() != nullptr;
}

void TFileOpenDialog::OfferPlaces(const std::vector<TProfileFolder>& folders) {
    QListView* sidebar = Sidebar();
    if (sidebar == nullptr) {
        return;
    }
    // A name too long for the widest sidebar keeps its start and its end, as paths do.
    sidebar->setTextElideMode(Qt::ElideMiddle);
    QList<QUrl> places = sidebarUrls();
    // The places offered before give way to these, which the search has found since.
    places.removeIf([this](const QUrl& place) { return offered_.contains(place); });
    offered_.clear();
    names_.clear();
    for (const TProfileFolder& found : folders) {
        const QUrl place = QUrl::fromLocalFile(QFile::decodeName(found.folder.c_str()));
        if (places.contains(place)) {
            continue;
        }
        places << place;
        offered_ << place;
        if (!found.game.empty()) {
            names_.insert(place, QStringLiteral("%1 (%2)").arg(
                                     QFile::decodeName(found.folder.filename().c_str()),
                                     QString::fromUtf8(found.game)));
        }
    }
    setSidebarUrls(places);
    NameOfferedRows();
    // Fitted again to names offered later, unless the person has chosen a width since.
    if (sidebarFitted_ && Splitter()->sizes().value(0) == fittedWidth_) {
        sidebarFitted_ = false;
    }
    FitSidebarToOffered();
}

void TFileOpenDialog::NameOfferedRows() {
    QListView* sidebar = Sidebar();
    if (sidebar == nullptr || names_.isEmpty()) {
        return;
    }
    QAbstractItemModel* model = sidebar->model();
    const QList<QUrl> places = sidebarUrls();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString name = names_.value(places.value(row));
        if (!name.isEmpty() && index.data(Qt::AccessibleTextRole).toString() != name) {
            model->setData(index, name, Qt::AccessibleTextRole);
        }
    }
}

void TFileOpenDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    FitSidebarToOffered();
}

void TFileOpenDialog::FitSidebarToOffered() {
    QListView* sidebar = Sidebar();
    QSplitter* splitter = Splitter();
    if (sidebarFitted_ || offered_.isEmpty() || !isVisible() || sidebar == nullptr ||
        splitter == nullptr) {
        return;
    }
    const QList<QUrl> places = sidebarUrls();
    int names = 0;
    for (int row = 0; row < places.size(); ++row) {
        if (offered_.contains(places[row])) {
            names =
                std::max(names, sidebar->sizeHintForIndex(sidebar->model()->index(row, 0)).width());
        }
    }
    // The list's frame, and its scroll bar when the places do not all fit in its height.
    int chrome = 2 * sidebar->frameWidth();
    if (sidebar->sizeHintForRow(0) * places.size() > sidebar->viewport()->height()) {
        chrome += sidebar->verticalScrollBar()->sizeHint().width();
    }
    const int wanted = std::min(names + chrome, width() / 3);
    // Rows the list has laid out already, as it does while the dialog is hidden, are laid out
    // again as wide as the list.
    sidebarFitted_ = true;
    sidebar->doItemsLayout();
    QList<int> sizes = splitter->sizes();
    fittedWidth_ = sizes.value(0);
    if (sizes.size() != 2 || sizes[0] >= wanted) {
        return;
    }
    // The person's width is the one before the first widening.
    const int stored = widening_ ? widening_->stored : sizes[0];
    sizes[1] -= wanted - sizes[0];
    sizes[0] = wanted;
    splitter->setSizes(sizes);
    fittedWidth_ = splitter->sizes().value(0);
    widening_ = TWidening{stored, fittedWidth_};
}

namespace {

// The file name box of Qt's own dialog; the native dialogs have none.
QLineEdit* NameBox(const QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

} // namespace

void TFileOpenDialog::accept() {
    // Qt's own dialog keeps its current folder selected once the name box has been emptied, so
    // a path then typed or pasted into another folder would only re-enter the current one.
    // Choosing the named file explicitly resets that selection. The native dialogs have no such
    // box and are left to themselves.
    if (const QLineEdit* nameBox = NameBox(*this);
        nameBox != nullptr && !nameBox->text().isEmpty()) {
        const QFileInfo named(directory(), nameBox->text());
        if (named.isFile()) {
            selectFile(named.absoluteFilePath());
        }
    }
    QFileDialog::accept();
}

void TFileOpenDialog::done(int result) {
    // A name completed in the box by Return leaves its completion list open after the dialog
    // has closed, and that list would swallow the next click on the window.
    if (const QLineEdit* nameBox = NameBox(*this);
        nameBox != nullptr && nameBox->completer() != nullptr) {
        nameBox->completer()->popup()->hide();
    }
    QFileDialog::done(result);
}

} // namespace quendrill
