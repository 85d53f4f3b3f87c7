/*
 * A panel that lists the time-lord periods of the chart the services supply: profections,
 * firdaria, zodiacal releasing and directions through the bounds. It marks the periods running on
 * a chosen day and exports them as text or CSV. Refresh fetches the chart and rebuilds unless it
 * is the same as before. BuildTree asks TimeLordPeriods for a flat list in tree order and mirrors
 * it in the tree, with fPeriods and fItems sharing indexes. ShowDate turns the typed day into
 * fDayJD, which MarkRunning uses to bold the periods containing it. A profection year can be sent
 * to ShowYearChart as a TYearChartRequest.
 */
#include "ui/timelords/TimeLordsF.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "chartfiles/ChartText.h"
#include "chartfiles/ChartTextDate.h"
#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"
#include "drawing/GlyphFont.h"
#include "time/CMDateTime.h"
#include "time/DateText.h"

namespace quorvel {

namespace {

// Uses the view's explicit length, so a view that is not null-terminated still converts correctly.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Sets the object name and an optional tooltip, then returns the widget, so creation and naming
// fit in one expression.
template <class W>
W* Named(W* w, const char* name, const QString& tip = {}) {
    w->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty()) w->setToolTip(tip);
    return w;
}

// The heading of each group in the tree and in the text export. Firdaria ignores the source; a
// value outside the four cases gives an empty title.
QString TechniqueTitle(TTimeLordTechnique t, std::string_view source) {
    switch (t) {
    case TTimeLordTechnique::Profections: return QStringLiteral("Profections from the %1").arg(Q(source));
    case TTimeLordTechnique::Firdaria: return QStringLiteral("Firdaria");
    case TTimeLordTechnique::Releasing: return QStringLiteral("Zodiacal releasing from %1").arg(Q(source));
    case TTimeLordTechnique::Bounds: return QStringLiteral("Directions of the %1 through the bounds").arg(Q(source));
    }
    return {};
}

// Quotes only fields holding a comma, a quote or a newline, doubling inner quotes: say "hi", ok
// becomes "say ""hi"", ok".
QString CsvField(const QString& s) {
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))) return s;
    return QLatin1Char('"') + QString(s).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The mean Gregorian year, used to turn the listed years into a Julian Day span: 90 years give 90
// × 365.2425 = 32871.825 days past birth.
constexpr double kDaysPerYear = 365.2425;
// Stored in column 0 of period lines only. Group headings lack it, which is how YearOf tells them
// apart.
constexpr int kPeriodRole = Qt::UserRole + 1;  // index of the line's period

// The glyph of a lord ("Sun" ... "Saturn", the nodes); empty when it has none.
std::string LordGlyph(std::string_view lord) {
    // Periods name the nodes in full, but PlanetGlyph is looked up with the short keys. Every
    // other lord goes through GlyphOfSymbol.
    if (lord == "North Node") return PlanetGlyph("NN");
    if (lord == "South Node") return PlanetGlyph("SN");
    return GlyphOfSymbol(lord);
}

// The same chart as before (a recast of the same moment): the tree may stay as it is.
bool SameChart(const TimeLordSubject& a, const TimeLordSubject& b) {
    // Every double is compared exactly, so any change in a recast value counts as a new chart and
    // forces a rebuild. Only the first seven planets and their latitudes take part.
    const TTimeLordChart &x = a.Chart, &y = b.Chart;
    if (a.Name != b.Name || x.jdUT != y.jdUT || x.zoneHoursWest != y.zoneHoursWest || x.latitude != y.latitude ||
        x.diurnal != y.diurnal || x.ascendant != y.ascendant || x.midheaven != y.midheaven ||
        x.fortune != y.fortune || x.spirit != y.spirit || x.boundSystem != y.boundSystem ||
        x.siderealOffset != y.siderealOffset)
        return false;
    for (int i = 0; i < 7; ++i)
        if (x.planet[i] != y.planet[i] || x.planetLatitude[i] != y.planetLatitude[i]) return false;
    return true;
}

}  // namespace

// Builds the controls and layout, then wires every option control to a full rebuild. The
// year-chart controls are hidden when no ShowYearChart service is given. Ends with Refresh, so a
// chart already drawn shows at once.
TFormTimeLords::TFormTimeLords(TimeLordsServices services, QWidget* parent)
    : QWidget(parent), fServices(std::move(services)) {
    setObjectName(QStringLiteral("FormTimeLords"));
    setWindowTitle(QStringLiteral("Time Lords"));
    LblChart = Named(new QLabel(this), "LblChart");
    LblChart->setWordWrap(true);

    CBProfections = Named(new QCheckBox(QStringLiteral("&Profections"), this), "CBProfections",
                          QStringLiteral("The Ascendant one sign further each year of life; the sign's lord rules the year"));
    CBFirdaria = Named(new QCheckBox(QStringLiteral("&Firdaria"), this), "CBFirdaria",
                       QStringLiteral("The planetary periods of 75 years, by day from the Sun, by night from the Moon"));
    CBReleasing = Named(new QCheckBox(QStringLiteral("&Releasing"), this), "CBReleasing",
                        QStringLiteral("Zodiacal releasing from the Lots of Spirit and Fortune"));
    CBBounds = Named(new QCheckBox(QStringLiteral("&Bounds"), this), "CBBounds",
                     QStringLiteral("The Ascendant directed through the bounds and the rays of the planets"));
    // This runs before the toggled connections below exist, so checking the boxes here triggers no
    // BuildTree.
    for (QCheckBox* c : {CBProfections, CBFirdaria, CBReleasing, CBBounds}) c->setChecked(true);
    SELevels = Named(new QSpinBox(this), "SELevels", QStringLiteral("How deep each technique is divided (1 to 4)"));
    SELevels->setRange(1, 4);
    SELevels->setValue(2);
    SEYears = Named(new QSpinBox(this), "SEYears", QStringLiteral("The years of life listed"));
    SEYears->setRange(1, 120);
    SEYears->setValue(90);
    SEYears->setSuffix(QStringLiteral(" years"));
    CBNodesAfterMars = Named(new QCheckBox(QStringLiteral("Nodes after &Mars by night"), this), "CBNodesAfterMars",
                             QStringLiteral("Night firdaria: the nodes' years right after Mars instead of at the end"));
    CBSolarYear = Named(new QCheckBox(QStringLiteral("Releasing in &solar years"), this), "CBSolarYear",
                        QStringLiteral("Releasing years of 365.2422 days instead of 360"));

    CBYearStart = Named(new QComboBox(this), "CBYearStart",
                        QStringLiteral("Where the years of the profections and the firdaria begin"));
    CBYearStart->addItems({QStringLiteral("on the birthday"), QStringLiteral("at the solar return")});
    CBYearStart->setItemData(0, QStringLiteral("The anniversary of the birth, at the birth's clock time"),
                             Qt::ToolTipRole);
    CBYearStart->setItemData(1, QStringLiteral("The moment the Sun comes back to its place at birth"), Qt::ToolTipRole);

    EditDate = Named(new QLineEdit(this), "EditDate", QStringLiteral("The day whose lords are shown; Enter to ask"));
    BtnToday = Named(new QPushButton(QStringLiteral("&Today"), this), "BtnToday");
    BtnExport = Named(new QPushButton(QStringLiteral("&Export..."), this), "BtnExport",
                      QStringLiteral("Save the periods as text or CSV"));
    TreePeriods = Named(new QTreeWidget(this), "TreePeriods", QStringLiteral("The periods; those running are in bold"));
    TreePeriods->setColumnCount(5);
    TreePeriods->setHeaderLabels({QStringLiteral("Period"), QStringLiteral("Lord"), QStringLiteral("From"),
                                  QStringLiteral("To"), QStringLiteral("Note")});
    TreePeriods->setUniformRowHeights(true);
    TreePeriods->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LblRunning = Named(new QLabel(this), "LblRunning");
    LblRunning->setWordWrap(true);
    LblRunning->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CBYearChart = Named(new QComboBox(this), "CBYearChart",
                        QStringLiteral("What a year of the profections shows beside the chart"));
    CBYearChart->addItems({QStringLiteral("Profected chart"), QStringLiteral("Solar return"),
                           QStringLiteral("Hellenistic solar return")});
    CBYearChart->setItemData(0, QStringLiteral("The chart with every point carried on one sign for each year of life"),
                             Qt::ToolTipRole);
    CBYearChart->setItemData(1, QStringLiteral("The moment the Sun comes back to its place at birth"), Qt::ToolTipRole);
    CBYearChart->setItemData(2, QStringLiteral("A return chart kept in the list with the year's lord and the Moon's "
                                               "degree at birth, cast as the options' Hellenistic solar returns say"),
                             Qt::ToolTipRole);
    CBReturnHere = Named(new QCheckBox(QStringLiteral("Returns &at the monitor's place"), this), "CBReturnHere",
                         QStringLiteral("Cast the solar returns for the monitor's place instead of the birthplace"));
    BtnShowYear = Named(new QPushButton(QStringLiteral("Show in bi-&wheel"), this), "BtnShowYear",
                        QStringLiteral("The chosen chart of the selected year beside the chart (or double click a year)"));
    ActShowYear = new QAction(QStringLiteral("Show in bi-&wheel"), TreePeriods);
    ActShowYear->setObjectName(QStringLiteral("ActShowYear"));
    TreePeriods->addAction(ActShowYear);
    TreePeriods->setContextMenuPolicy(Qt::ActionsContextMenu);
    const bool canShow = static_cast<bool>(fServices.ShowYearChart);
    for (QWidget* w : std::initializer_list<QWidget*>{CBYearChart, CBReturnHere, BtnShowYear}) w->setVisible(canShow);

    auto* techniques = new QHBoxLayout;
    for (QCheckBox* c : {CBProfections, CBFirdaria, CBReleasing, CBBounds}) techniques->addWidget(c);
    techniques->addStretch();
    // On the first row, so that the dock stays narrow beside the wheel.
    techniques->addWidget(BtnExport);
    auto* form = new QFormLayout;
    auto* depth = new QHBoxLayout;
    depth->addWidget(SELevels);
    depth->addWidget(new QLabel(QStringLiteral("over"), this));
    depth->addWidget(SEYears);
    depth->addStretch();
    form->addRow(QStringLiteral("&Levels:"), depth);
    auto* conventions = new QHBoxLayout;
    conventions->addWidget(CBNodesAfterMars);
    conventions->addWidget(CBSolarYear);
    conventions->addStretch();
    form->addRow(QStringLiteral("Conventions:"), conventions);
    auto* yearStart = new QHBoxLayout;
    yearStart->addWidget(CBYearStart);
    yearStart->addStretch();
    form->addRow(QStringLiteral("Years be&gin:"), yearStart);
    // addRow with a text creates a QLabel; making the field its buddy lets the & mnemonic move
    // focus into that field.
    qobject_cast<QLabel*>(form->labelForField(yearStart))->setBuddy(CBYearStart);
    auto* day = new QHBoxLayout;
    day->addWidget(EditDate, 1);
    day->addWidget(BtnToday);
    form->addRow(QStringLiteral("Lords &on:"), day);
    auto* year = new QHBoxLayout;
    year->addWidget(CBYearChart);
    year->addWidget(BtnShowYear);
    year->addStretch();
    form->addRow(QStringLiteral("&Year chart:"), year);
    // A row of its own keeps the dock narrow beside the wheel.
    form->addRow(QString(), CBReturnHere);
    qobject_cast<QLabel*>(form->labelForField(year))->setBuddy(CBYearChart);
    // The row's label is hidden with its controls, so no bare "Year chart:" remains when showing
    // years is unavailable.
    form->labelForField(year)->setVisible(canShow);
    qobject_cast<QLabel*>(form->labelForField(day))->setBuddy(EditDate);
    qobject_cast<QLabel*>(form->labelForField(depth))->setBuddy(SELevels);
    auto* v = new QVBoxLayout(this);
    v->addWidget(LblChart);
    v->addLayout(techniques);
    v->addLayout(form);
    v->addWidget(LblRunning);
    v->addWidget(TreePeriods, 1);

    // Any change of technique, convention, depth, span or year start rebuilds the whole tree. The
    // date field only re-marks the running periods through ShowDate.
    for (QCheckBox* c : {CBProfections, CBFirdaria, CBReleasing, CBBounds, CBNodesAfterMars, CBSolarYear})
        connect(c, &QCheckBox::toggled, this, [this] { BuildTree(); });
    for (QSpinBox* s : {SELevels, SEYears}) connect(s, &QSpinBox::valueChanged, this, [this] { BuildTree(); });
    connect(CBYearStart, &QComboBox::currentIndexChanged, this, [this] { BuildTree(); });
    connect(EditDate, &QLineEdit::returnPressed, this, [this] { ShowDate(); });
    // Clearing the field makes ShowDate fill in today's date on the chart's clock.
    connect(BtnToday, &QPushButton::clicked, this, [this] {
        EditDate->clear();
        ShowDate();
    });
    connect(BtnExport, &QPushButton::clicked, this, [this] {
        // A chooser given by the services replaces the save dialog. An empty name means cancel,
        // and nothing is written.
        const QString file = fServices.ChooseExportFile
                                 ? fServices.ChooseExportFile()
                                 : QFileDialog::getSaveFileName(this, QStringLiteral("Export Time Lords"), {},
                                                                QStringLiteral("CSV file (*.csv);;Text file (*.txt)"));
        if (!file.isEmpty()) ExportTo(file);
    });
    // A year opens beside the chart by a double click or Enter on it, the
    // context menu or the button.
    connect(TreePeriods, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (YearOf(item)) ShowYear(item);
    });
    connect(TreePeriods, &QTreeWidget::currentItemChanged, this, [this] { FollowCurrent(); });
    connect(ActShowYear, &QAction::triggered, this, [this] { ShowYear(TreePeriods->currentItem()); });
    connect(BtnShowYear, &QPushButton::clicked, this, [this] { ShowYear(TreePeriods->currentItem()); });
    // Combo index and TYearChartKind are used interchangeably (see YearOf). The place option is
    // enabled only for the return kinds, and starts disabled because the combo starts on the
    // profected chart.
    connect(CBYearChart, &QComboBox::currentIndexChanged, this, [this](int i) {
        CBReturnHere->setEnabled(i != static_cast<int>(TYearChartKind::Profected));
    });
    CBReturnHere->setEnabled(false);
    Refresh();
}

// The button and the action are enabled only when the current line resolves to a profection year.
// The action is hidden entirely without the service.
void TFormTimeLords::FollowCurrent() {
    const bool year = fServices.ShowYearChart && YearOf(TreePeriods->currentItem());
    BtnShowYear->setEnabled(year);
    ActShowYear->setEnabled(year);
    ActShowYear->setVisible(static_cast<bool>(fServices.ShowYearChart));
}

// Walks up from a day or month line to its level-1 ancestor: for example, Days → Month → Year. A
// heading, a stale index or a line of another technique gives nullopt. The request takes that
// year's age, its start, the kind from the combo and the place choice.
std::optional<TYearChartRequest> TFormTimeLords::YearOf(QTreeWidgetItem* item) const {
    if (!fSubject) return std::nullopt;
    // Up from a month or a day to its year.
    for (; item; item = item->parent()) {
        const QVariant v = item->data(0, kPeriodRole);
        if (!v.isValid()) return std::nullopt;
        const auto index = static_cast<std::size_t>(v.toULongLong());
        if (index >= fPeriods.size()) return std::nullopt;
        const TTimeLordPeriod& p = fPeriods[index];
        if (p.technique != TTimeLordTechnique::Profections) return std::nullopt;
        if (p.level != 1) continue;
        TYearChartRequest r;
        r.Kind = static_cast<TYearChartKind>(std::clamp(CBYearChart->currentIndex(), 0, 2));
        r.Age = p.age;
        r.StartJD = p.startJD;
        // The lord of the year is the Ascendant's, whatever point this line profects.
        const TTimeLordOptions o = Options();
        // The lord is asked for at the middle of the year's span: a start of 2450000.0 and an end
        // of 2450365.0 give 2450182.5.
        r.Lord = std::string(LordOfTheYear(fSubject->Chart, o, 0.5 * (p.startJD + p.endJD)));
        r.AtMonitorPlace = CBReturnHere->isChecked();
        return r;
    }
    return std::nullopt;
}

// Returns false, with a message, when the line is no profection year or the service returns a
// fault. The service signals success with an empty string.
bool TFormTimeLords::ShowYear(QTreeWidgetItem* item) {
    if (!fServices.ShowYearChart) return false;
    const auto year = YearOf(item);
    if (!year) {
        Say(QStringLiteral("Choose a year of the profections to show beside the chart."));
        return false;
    }
    const QString fault = fServices.ShowYearChart(*year);
    if (!fault.isEmpty()) {
        Say(fault);
        return false;
    }
    return true;
}

// Every message is kept in fMessages. A modal box appears only when RecordMessages is unset, so a
// recorded run never blocks on one.
void TFormTimeLords::Say(const QString& text) {
    fMessages << text;
    if (!fServices.RecordMessages) QMessageBox::warning(this, windowTitle(), text);
}

// The date follows the configured order, American when no service gives one, followed by a
// zero-padded 24-hour time: 7:05 becomes " 07:05".
QString TFormTimeLords::DateText(const TLocalMoment& m) const {
    const int order = fServices.DateOrder ? fServices.DateOrder() : kDateOrderAmerican;
    return Q(FormatDateText(CalendarDate{m.year, m.month, m.day}, order)) +
           QStringLiteral(" %1:%2").arg(m.hour, 2, 10, QLatin1Char('0')).arg(m.minute, 2, 10, QLatin1Char('0'));
}

void TFormTimeLords::Refresh() {
    std::optional<TimeLordSubject> subject = fServices.Chart ? fServices.Chart() : std::nullopt;
    // The same chart cast again (a year shown beside it, a redraw) keeps the
    // tree as the user left it.
    const int order = fServices.DateOrder ? fServices.DateOrder() : kDateOrderAmerican;
    // Dates in the tree are formatted with the date order. A change of order therefore rebuilds
    // even for the same chart, as does an empty tree.
    if (subject && fSubject && SameChart(*subject, *fSubject) && !fPeriods.empty() && order == fBuiltDateOrder) return;
    fBuiltDateOrder = order;
    fSubject = std::move(subject);
    // Years beginning at the solar return need the Sun's longitude. Without it the choice is
    // disabled and forced back to the birthday.
    CBYearStart->setEnabled(fSubject && fSubject->SunLongitude);
    if (!CBYearStart->isEnabled()) CBYearStart->setCurrentIndex(0);
    // The name is HTML-escaped because the label renders the bold markup as rich text.
    LblChart->setText(fSubject ? QStringLiteral("<b>%1</b> - %2 chart; dates on the chart's clock")
                                     .arg(fSubject->Name.toHtmlEscaped(),
                                          fSubject->Chart.diurnal ? QStringLiteral("day") : QStringLiteral("night"))
                               : QStringLiteral("No chart is drawn: cast one in the chart window."));
    BuildTree();
}

// With no chart the defaults are returned. Otherwise the span runs from the birth moment for
// SEYears years, and releasing years are 365.2422 or 360 days long.
TTimeLordOptions TFormTimeLords::Options() const {
    TTimeLordOptions o;
    if (!fSubject) return o;
    o.fromJD = fSubject->Chart.jdUT;
    o.toJD = o.fromJD + SEYears->value() * kDaysPerYear;
    o.levels = SELevels->value();
    o.nodesAfterMars = CBNodesAfterMars->isChecked();
    o.releasingYearDays = CBSolarYear->isChecked() ? 365.2422 : 360.0;
    if (CBYearStart->currentIndex() == 1 && fSubject->SunLongitude) {
        o.yearStart = TYearStart::SolarReturn;
        o.sunLongitude = fSubject->SunLongitude;
    }
    return o;
}

// Clears the tree, both lists and the export button first, so that a missing chart or a failed
// computation leaves nothing stale behind.
void TFormTimeLords::BuildTree() {
    TreePeriods->clear();
    fItems.clear();
    fPeriods.clear();
    BtnExport->setEnabled(false);
    FollowCurrent();
    if (!fSubject) {
        LblRunning->clear();
        return;
    }
    std::vector<TTimeLordTechnique> techniques;
    if (CBProfections->isChecked()) techniques.push_back(TTimeLordTechnique::Profections);
    if (CBFirdaria->isChecked()) techniques.push_back(TTimeLordTechnique::Firdaria);
    if (CBReleasing->isChecked()) techniques.push_back(TTimeLordTechnique::Releasing);
    if (CBBounds->isChecked()) techniques.push_back(TTimeLordTechnique::Bounds);
    try {
        fPeriods = TimeLordPeriods(fSubject->Chart, Options(), techniques);
    } catch (const std::exception& x) {
        // A solar return beyond the ephemeris: said, and the years begin on the birthdays.
        Say(QStringLiteral("The years cannot begin at the solar returns: %1").arg(QString::fromUtf8(x.what())));
        CBYearStart->setCurrentIndex(0);  // builds the tree again
        return;
    }

    // Periods come in tree order: each followed by its sub-periods.
    TreePeriods->setUpdatesEnabled(false);
    // parents[0] is the group; parents[L] is the latest item at level L. A level-L item hangs on
    // parents[L-1], or on the group when that level was skipped. A new year resets the deeper
    // slots, so its months cannot attach to the previous year.
    QTreeWidgetItem* group = nullptr;
    std::array<QTreeWidgetItem*, 5> parents{};
    TTimeLordTechnique lastTechnique{};
    std::string_view lastSource;
    fItems.reserve(fPeriods.size());
    // The lords as glyphs of the glyph font (Unicode symbols where it is
    // missing); their names stay as tooltip and accessible text.
    QFont glyphFont = GlyphFont();
    // Falls back to Unicode symbols in the tree's own font when the glyph font is not installed.
    // The size is one point above the tree's, or 10 when the tree's size is in pixels (pointSizeF
    // is then negative).
    const bool haveGlyphFont = QFontDatabase::families().contains(glyphFont.family(), Qt::CaseInsensitive);
    if (!haveGlyphFont) glyphFont = TreePeriods->font();
    glyphFont.setPointSizeF(TreePeriods->font().pointSizeF() > 0 ? TreePeriods->font().pointSizeF() + 1 : 10);
    for (const TTimeLordPeriod& p : fPeriods) {
        // A new heading starts whenever the technique or the source changes: releasing from
        // Spirit, then from Fortune, gives two groups.
        if (!group || p.technique != lastTechnique || p.source != lastSource) {
            group = new QTreeWidgetItem(TreePeriods, {TechniqueTitle(p.technique, p.source)});
            group->setFirstColumnSpanned(true);
            lastTechnique = p.technique;
            lastSource = p.source;
            parents.fill(nullptr);
            parents[0] = group;
        }
        // Clamping to 1..4 keeps both level - 1 and level inside the five-slot array.
        const int level = std::clamp(p.level, 1, 4);
        QTreeWidgetItem* parent = parents[static_cast<std::size_t>(level - 1)];
        if (!parent) parent = group;
        auto* item = new QTreeWidgetItem(parent, {PeriodLabel(p), Q(p.lord), DateText(p.start), DateText(p.end),
                                                  PeriodNote(p)});
        // The stored index is fItems.size() before the push, which equals the period's index, so
        // fItems[i] and fPeriods[i] always describe the same period.
        item->setData(0, kPeriodRole, QVariant::fromValue<qulonglong>(fItems.size()));
        if (const std::string g = LordGlyph(p.lord); !g.empty()) {
            item->setText(1, haveGlyphFont ? QString::fromUtf8(g.c_str()) : Q(GlyphToUnicode(g)));
            item->setFont(1, glyphFont);
            item->setToolTip(1, Q(p.lord));
            item->setData(1, Qt::AccessibleTextRole, Q(p.lord));
        }
        parents[static_cast<std::size_t>(level)] = item;
        for (int l = level + 1; l < 5; ++l) parents[static_cast<std::size_t>(l)] = nullptr;
        fItems.push_back(item);
    }
    TreePeriods->setUpdatesEnabled(true);
    BtnExport->setEnabled(!fPeriods.empty());
    ShowDate();
}

// The sign is shown only when p.sign is positive. A profection year shows age + 1, so age 0 reads
// "Year 1". Sub-periods of the bounds name the lord alone or with its partner.
QString TFormTimeLords::PeriodLabel(const TTimeLordPeriod& p) const {
    const QString sign = p.sign > 0 ? Q(SignName(p.sign)) : QString();
    switch (p.technique) {
    case TTimeLordTechnique::Profections:
        if (p.level == 1) return QStringLiteral("Year %1: %2").arg(p.age + 1).arg(sign);
        return (p.level == 2 ? QStringLiteral("Month: %1") : QStringLiteral("Days: %1")).arg(sign);
    case TTimeLordTechnique::Firdaria: return Q(p.lord);
    case TTimeLordTechnique::Releasing: return sign;
    case TTimeLordTechnique::Bounds:
        if (p.level == 1) return QStringLiteral("Bound of %1 in %2").arg(Q(p.lord), sign);
        return p.partner.empty() ? QStringLiteral("%1 alone").arg(Q(p.lord))
                                 : QStringLiteral("%1 with %2").arg(Q(p.lord), Q(p.partner));
    }
    return sign;
}

// For releasing, a fromFortune of 10 reads "peak (10th from Fortune)", while 4 reads "angular to
// Fortune (4th)". A bound period that has a partner adds the aspect it meets by. All notes are
// joined with "; ".
QString TFormTimeLords::PeriodNote(const TTimeLordPeriod& p) const {
    QStringList notes;
    if (p.technique == TTimeLordTechnique::Releasing) {
        if (p.loosing) notes << QStringLiteral("loosing of the bond");
        if (p.peak)
            notes << (p.fromFortune == 10 ? QStringLiteral("peak (10th from Fortune)")
                                          : QStringLiteral("angular to Fortune (%1th)").arg(p.fromFortune));
    }
    if (p.technique == TTimeLordTechnique::Bounds && !p.partner.empty())
        notes << QStringLiteral("meets %1 by %2").arg(Q(p.partner), Q(p.aspect));
    return notes.join(QStringLiteral("; "));
}

// An empty field is filled with today's date on the chart's clock, then parsed in the configured
// order. A parse problem is reported and returns false without re-marking.
bool TFormTimeLords::ShowDate() {
    const int order = fServices.DateOrder ? fServices.DateOrder() : kDateOrderAmerican;
    const double now = fServices.Clock ? fServices.Clock() : SystemNowJulianDate();
    const double zone = fSubject ? fSubject->Chart.zoneHoursWest : 0.0;
    if (EditDate->text().trimmed().isEmpty()) {
        // Today on the chart's clock.
        const TLocalMoment m = LocalMomentOf(now, zone);
        EditDate->setText(Q(FormatDateText(CalendarDate{m.year, m.month, m.day}, order)));
    }
    CalendarDate d;
    if (auto problem = TypedDateProblem(EditDate->text().toStdString(), order, d)) {
        Say(Q(DateFieldMessage(*problem)));
        return false;
    }
    // Noon of that day on the chart's clock; on the day of birth, no earlier than the birth.
    fDayJD = JulianDayOfLocal(d.year, d.month, d.day + 0.5, zone);
    if (fSubject && fDayJD < fSubject->Chart.jdUT) {
        if (JulianDayOfLocal(d.year, d.month, d.day + 1.0, zone) <= fSubject->Chart.jdUT) {
            Say(QStringLiteral("%1 lies before the chart's moment: the periods run from birth on.").arg(EditDate->text()));
            return false;
        }
        fDayJD = fSubject->Chart.jdUT;
    }
    MarkRunning();
    return true;
}

// A period runs when start ≤ fDayJD < end, so a day exactly on a boundary belongs to the later
// period. Fonts are rewritten only when the bold state changes, column by column, to keep the
// glyph font. Ancestors of running lines are expanded, and the first running line in list order is
// scrolled to the top.
void TFormTimeLords::MarkRunning() {
    QStringList running;
    // The label names the great periods and their first division; the tree has the rest.
    QStringList shown;
    QTreeWidgetItem* deepest = nullptr;
    for (std::size_t i = 0; i < fPeriods.size(); ++i) {
        const TTimeLordPeriod& p = fPeriods[i];
        QTreeWidgetItem* item = fItems[i];
        const bool on = fDayJD >= p.startJD && fDayJD < p.endJD;
        if (item->font(0).bold() != on) {
            // Each column keeps its own font (the lord's is the glyph font).
            for (int c = 0; c < TreePeriods->columnCount(); ++c) {
                QFont f = item->font(c);
                f.setBold(on);
                item->setFont(c, f);
            }
        }
        if (!on) continue;
        for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setExpanded(true);
        if (!deepest) deepest = item;
        const QString lord = p.lord.empty() ? QString() : QStringLiteral(" - ") + Q(p.lord);
        // fRunning keeps every running period at every level. The label keeps only levels 1 and 2,
        // omitting the lord for firdaria, whose label already is the lord.
        running << PeriodLabel(p) + lord +
                       QStringLiteral(" (%1, level %2)").arg(TechniqueTitle(p.technique, p.source)).arg(p.level);
        if (p.level == 1)
            shown << PeriodLabel(p) + (p.technique == TTimeLordTechnique::Firdaria ? QString() : lord) +
                         QStringLiteral("  (") + TechniqueTitle(p.technique, p.source) + QLatin1Char(')');
        else if (p.level == 2)
            shown << QStringLiteral("    ") + PeriodLabel(p) +
                         (p.technique == TTimeLordTechnique::Firdaria ? QString() : lord);
    }
    if (deepest) TreePeriods->scrollToItem(deepest, QAbstractItemView::PositionAtTop);
    fRunning = running;
    LblRunning->setText(shown.isEmpty() ? QString()
                                        : QStringLiteral("On %1:\n").arg(EditDate->text()) + shown.join(QLatin1Char('\n')));
}

// The lines gathered by the last MarkRunning, unchanged until the next one.
QStringList TFormTimeLords::RunningTexts() const { return fRunning; }

// One heading per technique and source, then one line per period, indented two spaces per level
// (level 2 gets four). The firdaria lord is left out because the label already names it.
QString TFormTimeLords::PeriodsText() const {
    QString out;
    if (fSubject) out += QStringLiteral("Time lords of %1\n").arg(fSubject->Name);
    TTimeLordTechnique lastTechnique{};
    std::string_view lastSource;
    bool first = true;
    for (const TTimeLordPeriod& p : fPeriods) {
        if (first || p.technique != lastTechnique || p.source != lastSource) {
            out += QLatin1Char('\n') + TechniqueTitle(p.technique, p.source) + QLatin1Char('\n');
            lastTechnique = p.technique;
            lastSource = p.source;
            first = false;
        }
        QString line = QString(2 * p.level, QLatin1Char(' ')) + PeriodLabel(p);
        if (!p.lord.empty() && p.technique != TTimeLordTechnique::Firdaria) line += QStringLiteral(" - ") + Q(p.lord);
        line += QStringLiteral("  %1 to %2").arg(DateText(p.start), DateText(p.end));
        const QString note = PeriodNote(p);
        if (!note.isEmpty()) line += QStringLiteral("  (") + note + QLatin1Char(')');
        out += line + QLatin1Char('\n');
    }
    return out;
}

// One row per period in list order, with Julian Days to six decimals, about 0.09 s. Each field is
// quoted only when needed.
QString TFormTimeLords::PeriodsCsv() const {
    QString out = QStringLiteral("technique,source,level,period,lord,start,end,start_jd,end_jd,note\n");
    for (const TTimeLordPeriod& p : fPeriods) {
        const QStringList fields = {Q(TechniqueName(p.technique)), Q(p.source), QString::number(p.level),
                                    PeriodLabel(p), Q(p.lord), DateText(p.start), DateText(p.end),
                                    QString::number(p.startJD, 'f', 6), QString::number(p.endJD, 'f', 6),
                                    PeriodNote(p)};
        QStringList quoted;
        for (const QString& f : fields) quoted << CsvField(f);
        out += quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

// A name ending in .csv, in any case, gets CSV; any other name gets the text form. The lock is
// waited for up to two seconds. A failure to lock or to write is reported through Say and returns
// false.
bool TFormTimeLords::ExportTo(const QString& file) {
    const QByteArray bytes =
        (file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? PeriodsCsv() : PeriodsText()).toUtf8();
    // Under the file's lock and replaced whole, so a failed export leaves the old file as it was.
    UserFileLock lock;
    auto e = lock.Acquire(file.toStdString(), std::chrono::milliseconds(2000));
    if (!e) e = WriteFileAtomically(file.toStdString(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (e) {
        Say(QStringLiteral("Cannot export to %1: %2").arg(file, Q(e->ErrorText())));
        return false;
    }
    return true;
}

}  // namespace quorvel
