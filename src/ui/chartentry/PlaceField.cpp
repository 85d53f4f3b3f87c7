/*
 * Links a line edit to an atlas for completion of place names. Each edit by the user refills a
 * string-list model from the atlas search and pops up a completer sized to fit its labels. Picking
 * a label, or resolving typed text, sets the field to the place's label, keeps the place in
 * fChosen and emits PlaceChosen. fOffered holds the places behind the labels now listed, so Choose
 * can match a label without asking the atlas again.
 */
#include "ui/chartentry/PlaceField.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>

namespace quorvel {

namespace {
// The atlas is asked for at most this many places, and the popup shows this many rows.
constexpr size_t kOffered = 12;
}

TPlaceField::TPlaceField(QLineEdit* edit, std::function<const TAtlas*()> atlas, QObject* parent)
    : QObject(parent), fEdit(edit), fAtlasSource(std::move(atlas)) {
    fModel = new QStringListModel(this);
    fCompleter = new QCompleter(fModel, this);
    // The atlas has already filtered and ranked: the popup shows its list as is.
    fCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    fCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    fCompleter->setMaxVisibleItems(static_cast<int>(kOffered));
    fEdit->setCompleter(fCompleter);
    connect(fEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Any edit by the user drops the earlier choice; setText in Choose does not emit
        // textEdited, so choosing keeps it.
        fChosen.reset();
        fModel->setStringList(Completions(text));
        if (!fModel->stringList().isEmpty()) fCompleter->complete(PopupRect());
    });
    connect(fCompleter, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) { Choose(text); });
}

QRect TPlaceField::PopupRect() const {
    // As wide as the longest place offered, so that every name shows whole
    // (the popup would otherwise take the field's width and cut the names).
    QAbstractItemView* popup = fCompleter->popup();
    int widest = 0;
    for (const QString& label : fModel->stringList())
        widest = std::max(widest, popup->fontMetrics().horizontalAdvance(label));
    // E.g. widest label 200 px, scroll bar 16, frame 1: 200 + 16 + 4 + 16 = 236, then capped at
    // the screen width and never narrower than the field.
    int width = widest + popup->verticalScrollBar()->sizeHint().width() + 4 * popup->frameWidth() + 16;
    if (const QScreen* screen = fEdit->screen()) width = std::min(width, screen->availableGeometry().width());
    return QRect(0, 0, std::max(width, fEdit->width()), fEdit->height());
}

const TAtlas* TPlaceField::Atlas() { return fAtlasSource ? fAtlasSource() : nullptr; }

QStringList TPlaceField::Completions(const QString& text) {
    QStringList out;
    fOffered.clear();
    const TAtlas* atlas = Atlas();
    // With fewer than two non-blank characters, or no atlas, nothing is offered and fOffered stays
    // empty.
    if (!atlas || text.trimmed().size() < 2) return out;
    fOffered = atlas->Search(text.toStdString(), kOffered);
    for (const auto& p : fOffered) out << QString::fromStdString(p.Label());
    return out;
}

bool TPlaceField::Choose(const QString& text) {
    if (fChoosing) return false;
    std::optional<AtlasPlace> place;
    for (const auto& p : fOffered)
        if (QString::fromStdString(p.Label()) == text) place = p;
    if (!place) {
        const TAtlas* atlas = Atlas();
        if (!atlas) return false;
        const auto r = atlas->Resolve(text.toStdString());
        if (r.Status != AtlasLookupStatus::Found) return false;
        place = r.Place;
    }
    fChoosing = true;
    fEdit->setText(QString::fromStdString(place->Label()));
    fChoosing = false;
    fChosen = place;
    emit PlaceChosen(*place);
    return true;
}

}  // namespace quorvel
