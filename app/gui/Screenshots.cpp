/*
 * Captures the chart window into PNG files from four fixed natal charts. It adds them to the
 * window's open charts, draws a uni-wheel and a quad-wheel, switches to the second page, fills the
 * new-chart form and picks two charts in the wheel setup, grabbing each view after letting queued
 * events run. The charts are appended after whatever the window already holds, so every index is
 * offset by the count taken before adding them. Only files whose save succeeded are returned.
 */
#include "Screenshots.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "chartfiles/CMBirthCharts.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"
#include "ui/chartentry/NewChartF.h"
#include "ui/chartwindow/MainF.h"
#include "ui/chartwindow/WheelSetupF.h"

namespace quorvel {

namespace {

// One moment and place as text in the forms chart entry takes; zone is in hours with west
// positive, so Paris in summer is -2.
struct FixedChart {
    const char* name;
    int y, m, d;
    const char* time;
    const char* place;
    const char* lat;
    const char* lon;
    double zone;  // west positive
    const char* zoneText;
};

// Four moments that stay the same from version to version.
constexpr FixedChart kCharts[] = {
    {"Paris Sample", 1990, 4, 15, "2:20:00 PM", "Paris, France", "48N51 24", "2E21 8", -2.0, "CEST -2"},
    {"London Sample", 1985, 7, 4, "9:15:00 AM", "London, England", "51N30 26", "0W7 39", -1.0, "BST -1"},
    {"New York Sample", 2000, 1, 1, "12:00:00 AM", "New York, New York", "40N42 51", "74W0 21", 5.0, "EST +5"},
    {"Tokyo Sample", 2012, 12, 21, "6:30:00 PM", "Tokyo, Japan", "35N41 22", "139E41 30", -9.0, "JST -9"},
};

// Writes the date in American order and names the date style to match, so the date text and its
// style agree.
TBirthChartItem ChartOf(const FixedChart& f) {
    TBirthChartItem c;
    c.SetChartName(f.name);
    c.SetChartType(kChartTypeNatal);
    c.SetDate(FormatDateText(CalendarDate{f.y, f.m, f.d}, kDateOrderAmerican));
    c.SetDateStyle(DateStyleName(kDateOrderAmerican));
    c.SetTime(f.time);
    c.SetPlaceName(f.place);
    c.SetLatitude(f.lat);
    c.SetLongitude(f.lon);
    c.SetTimeZone(f.zone);
    c.SetZoneInfo(f.zoneText);
    c.SetRoddenRating("AA - Accurate, from records");
    return c;
}

// Runs pending events a fixed five times so that layout, resizes and repaints queued by a show or
// a page switch land before a grab.
void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

QStringList WriteChartWindowScreenshots(TFormMain& window, const QString& folder) {
    QStringList written;
    // Each picture settles events first and is written as folder/name.png; a failed save is only
    // left out of the returned list.
    auto save = [&](QWidget& w, const QString& name) {
        Settle();
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (w.grab().save(file)) written << file;
    };
    window.show();
    window.resize(1400, 900);
    Settle();
    // The added charts take indexes from this count on: with 3 charts already open, Paris is 3 and
    // Tokyo 6.
    const int first = window.OpenCollection().Count();
    for (const FixedChart& f : kCharts) window.AddOpenChart(ChartOf(f));

    window.PageControl()->setCurrentIndex(0);
    // A single wheel from the Paris sample; the quad call below passes all four new indexes.
    window.DrawWheel(1, {first, 0, 0, 0}, 0, 0);
    save(window, QStringLiteral("Chart Window - uni"));
    // The second page is only switched to and grabbed, with no draw call of its own.
    window.PageControl()->setCurrentIndex(1);
    save(window, QStringLiteral("Chart Window - square"));
    window.PageControl()->setCurrentIndex(0);
    window.DrawWheel(4, {first, first + 1, first + 2, first + 3}, 0, 0);
    save(window, QStringLiteral("Chart Window - quad"));

    // The entry form, floating, filled with the first fixed chart.
    if (TFormNewChart* form = window.NewChartForm()) {
        form->PrepareNew();
        const TBirthChartItem c = ChartOf(kCharts[0]);
        // Qt::Window makes the form a top-level window of its own, still parented to the chart
        // window, so it is grabbed alone.
        form->setParent(&window, Qt::Window);
        form->show();
        form->EditName()->setText(QString::fromStdString(c.ChartName()));
        form->EditDate()->setText(QString::fromStdString(c.Date()));
        form->EditTime()->setText(QString::fromStdString(c.Time()));
        form->EditPlace()->setText(QString::fromStdString(c.PlaceName()));
        form->EditLatitude()->setText(QString::fromStdString(c.Latitude()));
        form->EditLongitude()->setText(QString::fromStdString(c.Longitude()));
        // The zone goes in as its number and its text together, as the chart item holds them.
        form->SetZone(c.TimeZone(), QString::fromStdString(c.ZoneInfo()));
        form->UpdatePreview();
        save(*form, QStringLiteral("New Chart Entry"));
        form->hide();
    }

    // The wheel setup with two charts chosen.
    TFormWheelSetup* setup = window.WheelSetup();
    setup->Prepare();
    // Picks the Paris and London samples in the unselected list by their collection indexes before
    // SelectHighlighted is called.
    setup->LBUnSelected->item(first)->setSelected(true);
    setup->LBUnSelected->item(first + 1)->setSelected(true);
    setup->SelectHighlighted(false);
    setup->show();
    save(*setup, QStringLiteral("Wheel Setup"));
    setup->hide();
    return written;
}

}  // namespace quorvel
