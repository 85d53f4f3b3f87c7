#pragma once
// TFormTLTransits: the transit stepping bar ("Date - Time - Transit Interval
// - Animation Interval"). It casts the generated charts the monitor's
// "Selected" list names (transits, progressions, solar arc) for a moment,
// against the chart in the first wheel slot, steps that moment, and can
// animate the stepping.
#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace quorvel {

class TFormMain;
class TFormRectify;

class TFormTLTransits : public QWidget {
    Q_OBJECT
public:
    explicit TFormTLTransits(TFormMain& window, QWidget* parent = nullptr);

    QLineEdit* EditDate = nullptr;
    QLineEdit* EditTime = nullptr;
    QToolButton* UDUp = nullptr;
    QToolButton* UDDown = nullptr;
    QComboBox* CBIncrement = nullptr;
    QSpinBox* SEAnimateInt = nullptr;
    QPushButton* btnShowTransits = nullptr;
    QPushButton* btnLoadNow = nullptr;
    QPushButton* btnForeward = nullptr;
    QPushButton* btnBackward = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* TransitTimer = nullptr;

    double JulianDate() const { return FJulianDate; }
    // Sets the stepped moment and shows it in the fields (in the monitor's zone).
    void UpdateDate(double jd);
    // Step of CBIncrement in days.
    double Increment() const;
    // The arrows: one step, then the charts for the new moment.
    void Step(bool forward);
    // Casts the first chart and the selected generated charts for `jd` and
    // draws the bi- to quad-wheel; nothing with no generated chart. False when nothing was drawn.
    bool CalculateAutoCharts(double jd);
    // "Show current transits": for the typed moment, or the first chart's when that is later.
    void ShowCurrentTransits();
    // "Load current date and time": the present into the fields, nothing cast.
    void LoadCurrentDateTime();
    void StartAnimation(bool forward);
    void StopAnimation();
    bool Animating() const;
    // The rectification bar, when it is showing, casts the first chart.
    void SetRectifyBar(TFormRectify* bar) { fRectify = bar; }
    // Focus moved; leaving the bar stops the animation.
    void FocusChanged(QWidget* old, QWidget* now);

protected:
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The typed moment (Julian date UT), or nothing after a refused text (its message shown).
    std::optional<double> TypedMoment();
    void ShowMoment(double jd);
    // The monitor's zone in force at a moment (hours west).
    double MonitorZoneAt(double jd) const;
    void CloseBar();

    TFormMain& fWindow;
    TFormRectify* fRectify = nullptr;
    double FJulianDate = 0;
    bool FForeward = true;
};

}  // namespace quorvel
