#pragma once
// "Input Decimal Coordinates:": latitude and longitude as decimal degrees
// (south and west negative) turned into the program's coordinate texts.
#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace quorvel {

// -43.0932 as a latitude gives "43S5 35"; 76.5 as a longitude "76E30 0".
// Degrees, minutes and seconds are truncated, not rounded.
std::string DecimalToCoordinateText(double value, bool latitude);

class TFormMSDecCoord : public QDialog {
    Q_OBJECT
public:
    explicit TFormMSDecCoord(QWidget* parent = nullptr);

    void SetDecimalTexts(const QString& latitude, const QString& longitude);
    // "&OK": converts both and closes; a text that is not a number is reported and the dialog stays.
    bool Convert();
    const QString& LatitudeText() const { return fLatitude; }
    const QString& LongitudeText() const { return fLongitude; }
    // The message of the last refused text ("'x' is not a valid floating point value").
    const QString& LastError() const { return fError; }
    // Tests switch the message box off.
    bool ShowMessages = true;

signals:
    void CoordinatesChosen(const QString& latitude, const QString& longitude);

private:
    QLineEdit* fLat = nullptr;
    QLineEdit* fLong = nullptr;
    QString fLatitude, fLongitude, fError;
};

}  // namespace quorvel
