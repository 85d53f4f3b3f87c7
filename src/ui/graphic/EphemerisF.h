#pragma once
// "Graphic Ephemeris": the window that plots the transiting longitudes
// against time over the natal lines of the chart in the first wheel slot.
//
// The positions are computed off the user-interface thread (the calculation
// layer's series, one ephemeris context per thread) and the plot is painted
// as the steps arrive, with a progress bar and a Cancel button; the window
// stays responsive throughout. A release of the mouse on a date of the plot
// emits AutoChartsRequested with that moment, for the transit bar.
//
// The window is built from its services alone (no globals): the chart
// window docks it or lets it float.
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "calculation/SwEphF.h"
#include "graphic/GraphicEphPlot.h"
#include "settings/MonitorSettings.h"
#include "time/CMDateTime.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolBar;
class QPrinter;

namespace quorvel {

class SettingsStore;
class TMonitorSettingsValue;
struct TEphemerisSeries;

struct TEphemerisServices {
    // The hub whose first chart (as last cast) gives the natal lines, the
    // heliacal preset's moment and the print title; its options give the
    // zodiac, coordinates, node and ephemeris folder. Not owned; required.
    TFormSwissEph* Hub = nullptr;
    // "EphemerisF" values of the window's layout; none are kept without a store.
    SettingsStore* Store = nullptr;
    std::function<double()> Clock = SystemNowJulianDate;
    // The order of day, month and year of the date field (the monitor's date
    // style, as it is when asked); American when not given.
    std::function<int()> DateOrder;
    // Zone of the dates shown (hours, west positive): the monitor's.
    double ZoneHours = 0;
    // The monitor's report folder; pictures go to its "ChtImg" folder.
    // Empty: the user's documents folder.
    std::string ReportFolder;
    // The monitor's "&Ephemeris" options (not owned); the window keeps its own when null.
    GraphicEphemerisOptions* Options = nullptr;
    // The monitor's settings as they change (not owned): without Options, the
    // window takes their "&Ephemeris" options and redraws a plot on screen
    // when they change.
    TMonitorSettingsValue* MonitorSettings = nullptr;
    TGraphicEphColors Colors = DefaultGraphicEphColors();
    // Whether the chart window holds this window docked (its layout is then not stored).
    std::function<bool()> IsDocked;
    // "&Options": the monitor's "&Ephemeris" options page; "Help": topic 2870.
    std::function<void()> ShowOptions;
    std::function<void(int helpContext)> ShowHelp;
};

// The plot's drawing surface ("GraphImg"): the image of the plot, a cross
// pointer, and the pointer's moves and releases.
class TGraphImage : public QWidget {
    Q_OBJECT
public:
    explicit TGraphImage(QWidget* parent = nullptr);
    QImage& Image() { return fImage; }
    void SetImage(QImage image);
signals:
    void Moved(QPoint at);
    void Released(QPoint at);
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    QImage fImage;
};

class TFormEphemeris : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 2870;

    explicit TFormEphemeris(TEphemerisServices services, QWidget* parent = nullptr);
    ~TFormEphemeris() override;

    // ---- Commands ---------------------------------------------------------
    void actDrawCanvasExecute();    // asks first for "1/4 Day"
    void actDrawHeliacalExecute();  // the heliacal preset, then draws
    void actNowExecute();
    void actClearCanvasExecute();
    // "&Save Gif As ...": a file chosen in the dialog (or `fileName`); false when nothing was written.
    bool SaveImageAs(const QString& fileName = {});
    // "&Export Image": the default file, then opened in the user's viewer.
    bool ExportImage();
    // "&Print": the print preview, from which the page is printed.
    void PrintGraph();
    // The page as printed, onto any printer (the preview's and tests').
    void PaintPrintPage(QPrinter* printer);
    // With the window's options, or a preset for this drawing only.
    void DrawEphemeris(const GraphicEphemerisOptions* preset = nullptr);
    // The monitor's "&Ephemeris" options changed: a plot on screen is drawn again with them.
    void FollowOptions(const GraphicEphemerisOptions& options);
    // The chart design changed its colours: a plot on screen is drawn again in them.
    void FollowColors(const TGraphicEphColors& colors);
    const TGraphicEphColors& Colors() const { return fServices.Colors; }
    void CancelDrawing();
    // Leaving the date field.
    void EditDateExit();
    void CBDialChange();
    void GraphImgMouseMove(QPoint at);
    void GraphImgMouseUp(QPoint at);
    // The hint of the transit line under the pointer (body, date, longitude); empty when none is.
    QString TransitLineHint(QPoint at) const;
    // Runs the event loop until the drawing ends (false after `ms` milliseconds).
    bool WaitForDrawing(int ms = 60000);

    // ---- State ------------------------------------------------------------
    bool GraphExists() const { return FGraphExists; }
    bool Drawing() const { return fDrawing; }
    const TGraphicEphPlot& Plot() const { return fPlot; }
    TCMDateTime& StartDate() { return fStartDate; }
    const TCMDateTime& NowDate() const { return fNowDate; }
    const TCMDateTime& EndDate() const { return fEndDate; }
    const GraphicEphemerisOptions& Options() const { return *fOptions; }
    QString BirthChartName() const;
    QString ImageFolder() const;          // report folder + "/ChtImg"
    QString DefaultImageFile() const;     // ImageFolder + "/" + chart name + " Graph.png"
    QString PrintTitle() const;
    QImage GraphImage() const;
    QString StatusText(int panel) const;  // 0 date, 1 degree, 2 hover text
    QAction* Action(const char* name) const;

    // The questions, messages, dialogs and the viewer (tests replace them).
    std::function<QMessageBox::StandardButton(const QString& text)> AskSlowInterval;
    std::function<void(const QString& text)> ShowError;
    std::function<QString(const QString& startFile)> ChooseSaveFile;
    std::function<bool(const QString& file)> OpenFile;

signals:
    // A release on a date of the plot: the transit bar casts the generated charts for it.
    void AutoChartsRequested(double julianDate);
    void DrawingFinished();
    void Closed();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildActions();
    void BuildBars();
    void UpdateActions();
    void InitGraph();
    void StartSteps(std::vector<double> dates);
    void TakeChunk(unsigned generation, std::size_t first, const TEphemerisSeries& series);
    void FinishDrawing();
    void StopWorker();
    void SetStatus(int panel, const QString& text);
    // Says so when the hub's chart has a fault: such a chart gives no natal
    // lines and no moment to plot from.
    bool RefuseChartWithFault();
    bool WriteImage(const QString& file);
    void ReadLayout();
    void WriteLayout(bool closing);
    bool Docked() const { return fServices.IsDocked && fServices.IsDocked(); }
    int Order() const { return fServices.DateOrder ? fServices.DateOrder() : 0; }
    QString TodayText() const;

    TEphemerisServices fServices;
    GraphicEphemerisOptions fOwnOptions;
    GraphicEphemerisOptions* fOptions = nullptr;
    TGraphicEphPlot fPlot;
    TCMDateTime fStartDate, fNowDate, fEndDate;
    bool FGraphExists = false;
    bool fDrawing = false;
    bool fReportingDate = false;
    std::size_t fPainted = 0;
    std::vector<TGraphSample> fSamples;  // the positions plotted, one per step drawn
    int FBaseChart = 0;

    std::thread fWorker;
    std::atomic<bool> fCancel{false};
    unsigned fGeneration = 0;

    TGraphImage* GraphImg = nullptr;
    QToolBar* tbFile = nullptr;
    QToolBar* GraphPnl = nullptr;
    QLineEdit* EditDate = nullptr;
    QSpinBox* SETimeSpan = nullptr;
    QComboBox* CBTimeSpan = nullptr;
    QComboBox* CBInterval = nullptr;
    QComboBox* CBDial = nullptr;
    QLabel* fPanels[3] = {nullptr, nullptr, nullptr};
    QProgressBar* fProgress = nullptr;
    QPushButton* fCancelButton = nullptr;
    QAction *actDrawCanvas = nullptr, *actDrawHeliacal = nullptr, *actNow = nullptr, *actClearCanvas = nullptr,
            *actSaveGifImageAs = nullptr, *actExportGif = nullptr, *actPrint = nullptr,
            *actShowEphOptions = nullptr, *actHelp = nullptr;
};

// "Graphic Ephemeris.png" in `dir`: the window with a drawn plot of one year,
// daily, dial 90, heliacal marks on, for a fixed chart and start date.
// Returns the file written, or an empty text when it could not be written.
QString WriteGraphicEphemerisScreenshot(const QString& dir, const std::string& ephemerisFolder = {});

}  // namespace quorvel
