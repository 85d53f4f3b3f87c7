#pragma once
// The chart entry form ("New Chart Entry" / "Edit Chart Entry"): validates the
// texts of one chart, previews its Ascendant and Midheaven and hands the
// finished record to whoever keeps the open charts (the chart window).
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "atlas/PlaceZone.h"
#include "chartfiles/CMBirthCharts.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quorvel {

class SettingsStore;
class TAtlas;
class TPlaceField;
struct AtlasPlace;
class TFormMSDecCoord;
class TFormTimeZone;
struct CalendarDate;
class TFormSwissEph;
struct MonitorSettings;

struct NewChartServices {
    SettingsStore* Store = nullptr;          // section "NewChartF": default location, floating position
    TFormSwissEph* Hub = nullptr;            // the Ascendant/Midheaven preview
    std::function<double()> Clock;           // the present moment, Julian date UT ("now")
    // The monitor's options as they are now (date style, house system, place).
    std::function<MonitorSettings()> Settings;
    std::function<void(int context)> Help;   // opens the guide at a context number
    bool RecordMessages = false;             // tests: message boxes recorded instead of shown
    // The atlas behind the "&Place:" field, opened on first use; none: a plain text field.
    std::function<const TAtlas*()> Atlas;
};

// The monitor's place as the present-sky chart takes it.
struct CurrentChartPlace {
    std::string PlaceName;
    std::string Latitude;   // "44N3 7"
    std::string Longitude;  // "123W5 12"
    double TimeZone = 0;    // hours, west positive
    std::string ZoneInfo;
};

// The name field's keys: letters of any script, digits, space and "-".
bool NewChartNameKeyAllowed(QChar c);
// A date text as chart entry accepts it in a date order (0 American,
// 1 European, 2 Scientific), as the command line reads it; nothing when it
// is refused, with `problem` set to the command line's message.
std::optional<CalendarDate> ReadEntryDate(std::string_view text, int dateOrder, std::string* problem = nullptr);
// The preview of one angle: its glyph, the whole degree within the sign, a
// space and the sign's glyph (the European Capricorn when euroGlyph).
QString AnglePreviewText(std::string_view angleGlyph, double longitude, bool euroGlyph);

class TFormNewChart : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewChart(NewChartServices services, QWidget* parent = nullptr);
    ~TFormNewChart() override;

    // "&New...": title "New Chart Entry", notes "Enter Notes Here", empty
    // source, type "Natal", the present moment and the stored default location.
    void PrepareNew();
    // "&Edit...": title "Edit Chart Entry" and every field from the chart.
    void PrepareEdit(const TBirthChartItem& chart);
    // The monitor's "Current Sky": the present moment at this place, added
    // at once without validation (FDoCurrentChart); emits ChartEntered.
    void AddCurrentChart(const CurrentChartPlace& place);

    // "OK &More" (actLoadChart): validates, emits ChartEntered and keeps the
    // form open. False when a field was refused (its message was shown).
    bool LoadChart();
    // "&OK": LoadChart, then close when it succeeded.
    bool AcceptChart();

    // Message boxes recorded while services.RecordMessages is set.
    const QStringList& RecordedMessages() const { return fMessages; }
    void ClearRecordedMessages() { fMessages.clear(); }

    // The time button ("actNow"): date and time now, the name "Current Transits".
    void SetNow();
    // The "Location" menu: "&Save" and "&Restore" of section "NewChartF".
    void SaveDefaultLocation();
    void RestoreDefaultLocation();
    // The zone button: the chooser, modal, with the longitude for "LMT".
    void OpenZoneChooser();
    // The latitude button: the decimal-coordinates dialog, modal.
    void OpenDecimalCoordinates();
    // Recomputes the Ascendant/Midheaven preview; false (and an empty
    // preview) while a text cannot be read or no hub is given.
    bool UpdatePreview();
    // The zone offset (hours, west positive) and text the chart will take.
    double ZoneHours() const;
    void SetZone(double hoursWest, const QString& zoneText);
    bool Saved() const;

    // The atlas: the place's coordinates, then the zone in force at the
    // entered date and time (asked when that time was skipped or repeated).
    void ApplyAtlasPlace(const AtlasPlace& place);
    // The zone of the chosen atlas place for the date and time now entered;
    // false when no atlas place is chosen or a field does not read yet.
    bool ZoneFromPlace();
    TPlaceField* PlaceField() const;

    // Tests drive the modal dialogs through these instead of exec().
    std::function<void(TFormTimeZone&)> OnZoneChooser;
    // Which reading of a skipped or repeated local time (Ask: leave the zone).
    std::function<DstChoice(const ZoneReading&)> OnAskDst;
    std::function<void(TFormMSDecCoord&)> OnDecimalCoordinates;

    // The fields, for the window that hosts the form and for tests.
    QLineEdit* EditName() const;
    QComboBox* CBChartType() const;
    QLineEdit* EditDate() const;
    QLineEdit* EditTime() const;
    QLineEdit* EditZone() const;
    QLineEdit* EditPlace() const;
    QLineEdit* EditLatitude() const;
    QLineEdit* EditLongitude() const;
    QComboBox* CBSource() const;
    QPlainTextEdit* MemoNotes() const;
    QLabel* AscendantPreview() const;
    QLabel* MidheavenPreview() const;
    QAction* RestoreAction() const;

signals:
    // A finished chart record for the open charts.
    void ChartEntered(const quorvel::TBirthChartItem& chart);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    MonitorSettings CurrentSettings() const;
    int EntryDateOrder() const;
    void ShowError(const QString& text);
    int ChartTypeIndex() const;
    void SelectChartType(int type);
    void SetDateTimeNow();
    int SecondsLongitudeOfField() const;
    bool ValidateFields();
    TBirthChartItem ChartOfFields() const;
    void StorePosition();

    NewChartServices fServices;
    QStringList fMessages;
    struct Controls;
    Controls* fUi = nullptr;
};

}  // namespace quorvel
