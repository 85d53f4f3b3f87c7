#pragma once
// TFormRectify: the rectification bar ("Rectify Chart - Date - Time -
// Increment"). It moves the moment of the chart in the first wheel slot in
// fixed steps and redraws the wheel; the open chart takes the rectified
// moment only when asked ("Keep in chart").
// TDateTimeKeyFilter: the keys the bars' date and time fields accept.
#include <QObject>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quorvel {

class TFormMain;

// Drops every key but those a date (or time) text is made of; Enter runs
// `onEnter`. `clipboard` lets copy, paste and cut through; `beep` sounds for
// a dropped key.
class TDateTimeKeyFilter : public QObject {
    Q_OBJECT
public:
    TDateTimeKeyFilter(bool dateField, bool clipboard, bool beep, std::function<void()> onEnter, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    static bool Accepts(bool dateField, QChar c);

private:
    bool fDate, fClipboard, fBeep;
    std::function<void()> fOnEnter;
};

class TFormRectify : public QWidget {
    Q_OBJECT
public:
    explicit TFormRectify(TFormMain& window, QWidget* parent = nullptr);

    QLineEdit* EditDate = nullptr;
    QLineEdit* EditTime = nullptr;
    QToolButton* UDDateUp = nullptr;
    QToolButton* UDDateDown = nullptr;
    QToolButton* UDTimeUp = nullptr;
    QToolButton* UDTimeDown = nullptr;
    QComboBox* CBIncrement = nullptr;
    QCheckBox* CBAuto = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnKeep = nullptr;
    QPushButton* btnClose = nullptr;

    // Step of CBIncrement in days.
    double Increment() const;
    // The time arrows (up: later) and the date arrows (a day).
    void StepTime(bool up);
    void StepDate(bool up);
    // "Update chart": the first chart cast for the rectified moment and the wheel redrawn.
    void UpdateChart();
    // "Keep in chart": the open chart in the first slot takes the rectified
    // date and time (and is marked not saved); the wheel is redrawn.
    void KeepMoment();
    // Typed texts into the hub's first moment; false (with the message) when refused.
    bool CommitDate();
    bool CommitTime();
    // The fields from the hub's first moment.
    void ShowMoment();
    // "Close Toolbar".
    void CloseBar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Step(double days);
    TFormMain& fWindow;
};

}  // namespace quorvel
