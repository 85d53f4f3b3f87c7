/*
 * A dialog that takes a decimal latitude and longitude and turns them into
 * degree-letter-minute-second texts. Pressing OK parses both fields. On success it stores the two
 * texts, emits CoordinatesChosen and closes. On failure it stays open, keeps the message in fError
 * and puts the focus on the bad field, showing a message box only when ShowMessages is set.
 */
#include "ui/chartentry/MSDecCoordF.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace quorvel {

// The letter comes from the sign and the numbers from the size. For example, -43.0932 as a
// latitude is 155135.52 seconds, which truncates to 155135 and gives 43 degrees, 335 % 3600 / 60 =
// 5 minutes and 35 seconds, written "43S5 35". Zero counts as N or E.
std::string DecimalToCoordinateText(double value, bool latitude) {
    const char* letter = latitude ? (value < 0 ? "S" : "N") : (value < 0 ? "W" : "E");
    // Work in whole micro-arcseconds so that binary noise (0.35 * 60 =
    // 20.999...) does not take a second or a minute off a typed value.
    const long long micro = std::llround(std::fabs(value) * 3600.0 * 1e6);
    // Whole seconds are kept and any fraction of a second is dropped.
    const long long totalSeconds = micro / 1000000;
    const long long degrees = totalSeconds / 3600;
    const long long minutes = (totalSeconds % 3600) / 60;
    const long long seconds = totalSeconds % 60;
    return std::to_string(degrees) + letter + std::to_string(minutes) + " " + std::to_string(seconds);
}

// The widgets are parented to the dialog, so Qt deletes them with it.
TFormMSDecCoord::TFormMSDecCoord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMSDecCoord"));
    setWindowTitle(QStringLiteral("Input Decimal Coordinates:"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    fLat = new QLineEdit(this);
    fLat->setObjectName(QStringLiteral("EditDecLatitude"));
    fLat->setPlaceholderText(QStringLiteral("e.g. -43.0932 (south negative)"));
    fLong = new QLineEdit(this);
    fLong->setObjectName(QStringLiteral("EditDecLongitude"));
    fLong->setPlaceholderText(QStringLiteral("e.g. 76.5 (west negative)"));
    form->addRow(QStringLiteral("Latitude:"), fLat);
    form->addRow(QStringLiteral("Longitude:"), fLong);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    layout->addWidget(buttons);
    // The buttons' clicks are wired directly and the box's accepted signal is not used, so the
    // dialog closes on OK only when Convert succeeds.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Convert()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// This only fills the fields; nothing is parsed until OK is pressed.
void TFormMSDecCoord::SetDecimalTexts(const QString& latitude, const QString& longitude) {
    fLat->setText(latitude);
    fLong->setText(longitude);
}

bool TFormMSDecCoord::Convert() {
    bool okLat = false, okLong = false;
    const double lat = fLat->text().trimmed().toDouble(&okLat);
    const double lon = fLong->text().trimmed().toDouble(&okLong);
    if (!okLat || !okLong) {
        // When both fields are bad, the message names the latitude's text.
        fError = QStringLiteral("'%1' is not a valid floating point value").arg(!okLat ? fLat->text() : fLong->text());
        if (ShowMessages) QMessageBox::critical(this, windowTitle(), fError);
        (!okLat ? fLat : fLong)->setFocus();
        return false;
    }
    fError.clear();
    fLatitude = QString::fromStdString(DecimalToCoordinateText(lat, true));
    fLongitude = QString::fromStdString(DecimalToCoordinateText(lon, false));
    // The signal goes out before the lambda calls accept(), while the dialog is still open.
    emit CoordinatesChosen(fLatitude, fLongitude);
    return true;
}

}  // namespace quorvel
