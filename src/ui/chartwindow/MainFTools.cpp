// TFormMain: the tool windows it builds itself (chart file manager, chart
// database, rectification and transit bars) and the redraw the bars use.
#include <QListWidget>

#include "calculation/SwEphF.h"
#include "settings/MonitorSettings.h"
#include "ui/chartwindow/ChartDrawing.h"
#include "ui/chartwindow/ChartImageView.h"
#include "ui/chartwindow/MainF.h"
#include "ui/chartwindow/RectifyF.h"
#include "ui/chartwindow/TLTransitsF.h"
#include "ui/chartwindow/WheelSetupF.h"
#include "ui/database/DataBaseF.h"
#include "ui/database/SaveChartF.h"
#include "ui/common/WidgetNaming.h"

namespace quorvel {

void TFormMain::RegisterBuiltInTools() {
    // Each registration hands over a factory lambda that builds the window, with this window as
    // parent and the services it needs taken from fServices.
    RegisterToolWindow(QStringLiteral("Chart File Manager"), [this]() -> QWidget* {
        SaveChartServices s;
        s.Store = fServices.Store;
        s.DefaultFolder = Q(fServices.Folders.Files);
        s.Documents = Q(fServices.Folders.Documents);
        s.SelectedCharts = [this] {
            std::vector<TBirthChartItem> charts;
            for (int r : SelectedRows()) charts.push_back(OpenCollection().GetBirthChartItem(r));
            return charts;
        };
        s.Help = fServices.Help;
        // The date order is read from the settings on each call, so a style changed later is
        // followed.
        s.DateOrder = [this] { return DateOrderOfStyle(Settings().DateStyle); };
        s.RecordMessages = fServices.RecordMessages;
        auto* manager = new TFormSaveChart(s, this);
        // The database shows what the files hold now, after a restore as after a save.
        connect(manager, &TFormSaveChart::ChartFilesChanged, this, [this] {
            // The database is reloaded only when that tool window exists and is a TFormDataBase.
            if (auto* db = qobject_cast<TFormDataBase*>(ToolWindow(QStringLiteral("Chart Database")))) db->Reload();
        });
        return manager;
    });
    RegisterToolWindow(QStringLiteral("Chart Database"), [this]() -> QWidget* {
        DataBaseServices s;
        s.Store = fServices.Store;
        s.OpenCharts = [this](const std::vector<TBirthChartItem>& charts) {
            // row stays -1 for an empty list, so nothing is drawn.
            int row = -1;
            for (const TBirthChartItem& c : charts) row = AddOpenChart(c);  // each becomes the selected line
            // The last chart opened is drawn, as a chart just entered is.
            if (row >= 0) ShowChartAlone(row);
        };
        s.Help = fServices.Help;
        s.DateOrder = [this] { return DateOrderOfStyle(Settings().DateStyle); };
        s.RecordMessages = fServices.RecordMessages;
        return new TFormDataBase(s, this);
    });
    RegisterToolWindow(QStringLiteral("Rectify"), [this]() -> QWidget* {
        auto* bar = new TFormRectify(*this, this);
        // The two bars link to each other whichever is built first: the rectification bar joins an
        // existing transit bar here.
        if (auto* tr = qobject_cast<TFormTLTransits*>(ToolWindow(QStringLiteral("Transit Toolbar"))))
            tr->SetRectifyBar(bar);
        return bar;
    });
    RegisterToolWindow(QStringLiteral("Transit Toolbar"), [this]() -> QWidget* {
        auto* bar = new TFormTLTransits(*this, this);
        // qobject_cast gives nullptr when no rectification bar exists yet; that bar links itself
        // when it is built.
        bar->SetRectifyBar(qobject_cast<TFormRectify*>(ToolWindow(QStringLiteral("Rectify"))));
        return bar;
    });
}

int TFormMain::FirstChartRow() const {
    // The first slot's row comes from the wheel setup when there is one, otherwise from the row
    // last cast. Out of range, it falls back to the first selected row, or row 0: index 5 with
    // three charts and row 2 selected gives 2.
    int index = fWheelSetup ? fWheelSetup->ChartDisplayIndex(0) : fDisplayIndex[0];
    if (index < 0 || index >= OpenCollection().Count()) index = SelectedRows().empty() ? 0 : SelectedRows().front();
    return index;
}

bool TFormMain::CastFirstChart() {
    if (!fServices.Hub || OpenCollection().Count() == 0) return false;
    TFormSwissEph& hub = *fServices.Hub;
    const int index = FirstChartRow();
    // The bars step from the chart's own moment and place: one with a fault has none.
    if (TellChartFault(index)) return false;
    // The hub gets the collection and slot 1 before the cast, and fDisplayIndex[0] keeps the row
    // so FirstChartRow finds it again.
    hub.SetOpenCollection(&OpenCollection());
    hub.SetSlotChartIndex(1, index);
    fDisplayIndex[0] = index;
    try {
        hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), index, 1, true);
    } catch (const std::exception& e) {
        // A failed cast reports the exception's text, and nothing is redrawn.
        fMessenger.Error(QStringLiteral("The chart could not be cast: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
    return true;
}

void TFormMain::CastTransitsFor(double julianDate) {
    // The bar is shown first; if it cannot be shown, nothing is cast.
    if (!ShowToolWindow(QStringLiteral("Transit Toolbar"))) return;
    auto* bar = qobject_cast<TFormTLTransits*>(ToolWindow(QStringLiteral("Transit Toolbar")));
    if (!bar) return;
    // The date is set before the cast, so CalculateAutoCharts and later steps start from that
    // moment.
    bar->UpdateDate(julianDate);
    bar->CalculateAutoCharts(julianDate);
}

void TFormMain::SetChartMoment(int row, const std::string& date, const std::string& time) {
    if (row < 0 || row >= OpenCollection().Count()) return;
    TBirthChartItem& c = OpenCollection().GetBirthChartItem(row);
    c.SetDate(date);
    c.SetTime(time);
    // The chart is marked unsaved, then ListClicked and ChartsChanged let the views pick up the
    // new moment.
    c.SetSaved(false);
    ListClicked();
    emit ChartsChanged();
}

void TFormMain::ShowCastWheel(int count) {
    if (!fServices.Hub || !fServices.Renderers) return;
    // Zero or less repeats the count last shown, and the count is kept to 1–4, so 6 gives 4.
    if (count <= 0) count = fShownCount;
    count = std::clamp(count, 1, 4);
    const int horizon = fWheelSetup ? fWheelSetup->HorizonIndex() : 0;
    const int houseNum = fWheelSetup ? fWheelSetup->HouseNumIndex() : 0;
    fServices.Renderers->Prepare(count, *fServices.Hub, Settings(), horizon, houseNum);
    fShownCount = count;
    // FLastChartType holds the count less one, so three charts give 2.
    FLastChartType = count - 1;
    fChartDrawn = true;
    fWheelView->Refresh();
    UpdateActions();
    emit ChartShown();
}

}  // namespace quorvel
