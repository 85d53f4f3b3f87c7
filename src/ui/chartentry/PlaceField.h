#pragma once
// The "&Place:" field of chart entry with completion from the atlas: typing a
// town offers the places that start so, most populous first; choosing one
// gives its coordinates and the zone in force at the entered date and time.
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

#include "atlas/Atlas.h"
#include "atlas/PlaceZone.h"

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace quorvel {

class TPlaceField : public QObject {
    Q_OBJECT
public:
    // atlas: opened on first use (the built-in atlas takes a moment to read).
    TPlaceField(QLineEdit* edit, std::function<const TAtlas*()> atlas, QObject* parent = nullptr);

    // The completions offered for a text (what the field's popup lists).
    QStringList Completions(const QString& text);
    // Takes the place a completion (or a typed text) names, as if chosen from the list.
    bool Choose(const QString& text);
    // The place chosen from the atlas, until the user types another place.
    const std::optional<AtlasPlace>& Chosen() const { return fChosen; }
    void Forget() { fChosen.reset(); }
    QCompleter* Completer() const { return fCompleter; }
    // Where the popup of completions goes, in the field's coordinates.
    QRect PopupRect() const;

signals:
    void PlaceChosen(const quorvel::AtlasPlace& place);

private:
    const TAtlas* Atlas();
    QLineEdit* fEdit;
    std::function<const TAtlas*()> fAtlasSource;
    QCompleter* fCompleter;
    QStringListModel* fModel;
    std::vector<AtlasPlace> fOffered;
    std::optional<AtlasPlace> fChosen;
    bool fChoosing = false;
};

}  // namespace quorvel
