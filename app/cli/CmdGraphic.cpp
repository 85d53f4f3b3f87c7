// quorvel-cli graphic: the graphic ephemeris of a chart into a PNG, JPEG, SVG
// or PDF file, the same picture the window draws; or, with --json, the
// sampled longitudes and the heliacal phase changes.
#include <QGuiApplication>
#include <QString>
#include <iostream>
#include <memory>
#include <sstream>

#include "CliArgs.h"
#include "CliCast.h"
#include "CliMoment.h"
#include "Commands.h"
#include "calculation/ChartBatch.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"
#include "drawing/WheelDesign.h"
#include "graphic/GraphicEphPaint.h"
#include "graphic/GraphicEphPlot.h"
#include "graphic/GraphicEphSource.h"
#include "time/DateText.h"

namespace quorvel::cli {

namespace {

// Printed by --help. The --unit, --interval and --dial choices are read below as indexes into the
// lists given to ReadChoice, so the order of those lists, not the order of this text, decides what
// each index means.
const char* const kUsage =
    "usage: quorvel-cli graphic [moment and place | --file F.hcx (--chart NAME | --index N)]\n"
    "                           [--start D] [--period N] [--unit years|months]\n"
    "                           [--interval quarter-day|daily|weekly|monthly] [--dial 360|180|90|45]\n"
    "                           [--heliacal] [--natal LIST] [--transiting LIST] [--glyph-separation N]\n"
    "                           [--heliacal-preset] [--threads N] (--out FILE.png|.jpg|.svg|.pdf [--size WxH] | --json)\n"
    "\n"
    "The longitudes of the transiting bodies against time, folded onto the dial, with the\n"
    "natal positions of the base chart as dash-dot lines.\n"
    "\n"
    "  --start D            first day of the plot, in the chart's zone (default today)\n"
    "  --period N           1 to 10 (default 1) of --unit (default years)\n"
    "  --interval I         the step: quarter-day, daily (default), weekly (7 days), monthly (30 days)\n"
    "  --dial N             360, 180, 90 (default) or 45 degrees\n"
    "  --heliacal           gaps and phase dots of the Moon and Mercury to Saturn\n"
    "  --natal LIST         natal lines, comma separated: sun moon mercury venus mars jupiter saturn\n"
    "                       uranus neptune pluto node asc mc, or all (default) or none\n"
    "  --transiting LIST    transit curves: the same names but asc and mc (default all but moon)\n"
    "  --glyph-separation N whole degrees between glyphs before the dial's factor (default 8)\n"
    "  --heliacal-preset    from 30 days before the chart for 2 months in quarter days, the Sun to\n"
    "                       Saturn transiting, no natal lines but asc and mc, heliacal marks on\n"
    "  --size WxH           pixels (default 1600x900)\n"
    "  --design FILE        colours from a design file's DefaultColors (as for 'render')\n"
    "  --json               the sampled longitudes and the heliacal phase changes instead of a picture\n"
    "  --name N --date D --time T --lat L --lon L --place P --zone H | --tz NAME   as for 'chart'\n"
    "  --house LETTER --zodiac NAME --topocentric --mean-node ...                  as for 'chart'\n";

// The lower-case point names in the order of the NatalVisible and TransitVisible flags; index 10
// is the node. ReadPointList matches only the first N names for an array of N flags, so a shorter
// flag array rejects the names past its end.
const char* const kNames[kGraphNatalPoints] = {"sun",     "moon",    "mercury", "venus", "mars",
                                               "jupiter", "saturn",  "uranus",  "neptune", "pluto",
                                               "node",    "asc",     "mc"};

// A GUI application for fonts and painting; offscreen unless a platform was chosen.
struct GuiApp {
    // Qt requires argc and argv to stay valid as long as the application object exists, so they
    // are stored as members beside it.
    int argc = 1;
    char name[12] = "quorvel-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    GuiApp() {
        // Creates an application only when none exists; otherwise app stays empty and the existing
        // one is used. QT_QPA_PLATFORM is set to offscreen only when the environment leaves it
        // empty, so a run without a display still gets fonts and painting.
        if (!QGuiApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
};

// Clears every flag before reading a list, so the list names exactly the points to show. Empty
// items, as in "sun,,moon" or after a trailing comma, are skipped. An unknown name stops the read
// with an error that lists every accepted name.
template <std::size_t N>
bool ReadPointList(const std::string& option, const std::string& text, std::array<bool, N>& flags,
                   std::string& error) {
    // "all" and "none" are recognised only after Squeezed, so the same spacing rules apply to them
    // as to single names.
    const std::string list = Squeezed(text) == "all" ? "all" : text;
    if (list == "all") {
        flags.fill(true);
        return true;
    }
    flags.fill(false);
    if (Squeezed(text) == "none") return true;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const std::string name = Squeezed(item);
        if (name.empty()) continue;
        bool found = false;
        // Matching does not stop at the first hit. "northnode" is also accepted for index 10, the
        // node.
        for (std::size_t i = 0; i < N; ++i)
            if (name == kNames[i] || (i == 10 && name == "northnode")) {
                flags[i] = true;
                found = true;
            }
        if (!found) {
            error = option + " does not know '" + item + "'; use ";
            for (std::size_t i = 0; i < N; ++i) error += (i ? ", " : "") + std::string(kNames[i]);
            error += ", all or none";
            return false;
        }
    }
    return true;
}

// Leaves value untouched on failure, so a caller's default survives a rejected number.
bool ReadWholeNumber(const std::string& text, long lo, long hi, long& value) {
    const auto n = ReadInteger(text, lo, hi);
    if (!n) return false;
    value = static_cast<long>(*n);
    return true;
}

// Walks each phase finder's collection in order and writes one JSON object per change. An item
// equal to the one before it in phase, cycle, direction and speed is skipped, so a run of
// identical items yields one entry. "step" is the item's index within its own collection, not a
// count across finders.
std::string PhasesJson(const TGraphicEphPlot& plot) {
    std::vector<std::string> items;
    for (int h = 0; h < kGraphPhaseFinders; ++h) {
        const THeliacalCollection& set = plot.Heliacal(h).HeliacalPhaseSet();
        for (int k = 0; k < set.Count(); ++k) {
            const THeliacalPhaseItem& it = set.GetHeliacalPhaseItem(k);
            if (k > 0) {
                const THeliacalPhaseItem& prev = set.GetHeliacalPhaseItem(k - 1);
                if (prev.Phase() == it.Phase() && prev.Cycle() == it.Cycle() && prev.Direction() == it.Direction() &&
                    prev.Speed() == it.Speed())
                    continue;
            }
            JsonObject o;
            o.Str("planet", it.Planet())
                .Int("step", k)
                .Num("jd_ut", it.JulianDate())
                .Str("date", plot.LocalDateText(it.JulianDate()))
                .Str("phase", it.Phase())
                .Str("cycle", it.Cycle())
                .Str("direction", it.Direction())
                .Str("speed", it.Speed());
            items.push_back(o.Text());
        }
    }
    return JsonArray(items);
}

}  // namespace

// Runs in this order: options, then the base chart (from an .hcx file or the moment options), the
// start, the Qt application and colours, the sampled series fed into the plot, and last the JSON
// or the image. Returns 0 on success, 1 when the file cannot be written, and 2 or Bad's code on
// bad input.
int RunGraphicCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout << kUsage;
        return 0;
    }
    std::string error;
    TChartOptions opt;
    if (!ReadCastOptions(a, opt, error)) return Bad(error);
    // A non-empty QUORVEL_EPHE_PATH overrides whatever ephemeris path the cast options gave.
    if (const char* env = std::getenv("QUORVEL_EPHE_PATH"); env && *env) opt.EphemerisPath = env;

    TGraphicEphRequest req;
    req.Colors = DefaultGraphicEphColors();
    req.ShowHeliacal = a.Flag("--heliacal");
    const bool preset = a.Flag("--heliacal-preset");
    const bool json = a.Flag("--json");
    auto out = a.Value("--out");
    auto design = a.Value("--design");
    auto startText = a.Value("--start");
    long n = 0;
    if (auto p = a.Value("--period")) {
        if (!ReadWholeNumber(*p, 1, 10, n)) return Bad("--period takes a whole number from 1 to 10");
        req.PeriodValue = static_cast<int>(n);
    }
    // The defaults, as indexes into the choice lists below, are years, daily and the 90-degree
    // dial.
    int unit = 0, interval = 1, dial = 2;
    if (!ReadChoice(a, "--unit", {"years", "months"}, unit, error) ||
        !ReadChoice(a, "--interval", {"quarterday", "daily", "weekly", "monthly"}, interval, error) ||
        !ReadChoice(a, "--dial", {"360", "180", "90", "45"}, dial, error))
        return Bad(error);
    req.Unit = static_cast<TGraphPeriodUnit>(unit);
    req.Interval = static_cast<TGraphInterval>(interval);
    // Turns the dial index into degrees: index 2 gives 90. This array must stay in the order of
    // the --dial list above.
    req.Dial = std::array<int, 4>{360, 180, 90, 45}[static_cast<std::size_t>(dial)];
    if (auto g = a.Value("--glyph-separation")) {
        double deg = 0;
        // ReadGlyphSeparation checks the text against the chosen dial, so the dial must already be
        // set. The text itself, not deg, is stored in the request.
        if (!ReadGlyphSeparation(*g, req.Dial, deg, error)) return Bad("--glyph-separation: " + error);
        req.GlyphSeparation = *g;
    }
    if (auto l = a.Value("--natal"); l && !ReadPointList("--natal", *l, req.NatalVisible, error)) return Bad(error);
    if (auto l = a.Value("--transiting"); l && !ReadPointList("--transiting", *l, req.TransitVisible, error))
        return Bad(error);
    int width = 1600, height = 900;
    if (auto s = a.Value("--size")) {
        // Either x or X separates the two numbers: "1920x1080" gives 1920 by 1080. Width must lie
        // from 300 to 20000 and height from 200 to 20000.
        const auto x = s->find_first_of("xX");
        long w = 0, h = 0;
        if (x == std::string::npos || !ReadWholeNumber(s->substr(0, x), 300, 20000, w) ||
            !ReadWholeNumber(s->substr(x + 1), 200, 20000, h))
            return Bad("--size takes WIDTHxHEIGHT in pixels, 300x200 to 20000x20000");
        width = static_cast<int>(w);
        height = static_cast<int>(h);
    }
    unsigned threads = 0;
    if (auto t = a.Value("--threads")) {
        // BatchThreadCount(0) gives the upper limit for --threads. Without the option, threads
        // stays 0 and is passed on as is.
        const unsigned cores = BatchThreadCount(0);
        if (!ReadWholeNumber(*t, 1, cores, n))
            return Bad("--threads takes a whole number from 1 to " + std::to_string(cores) +
                       " (the cores of this machine)");
        threads = static_cast<unsigned>(n);
    }
    // A picture target or JSON is required. Both together are allowed: the JSON is printed and the
    // file is still written.
    if (!json && !out) return Bad("give --out FILE.png|.jpg|.svg|.pdf or --json");
    // The image format is judged from the file name's ending alone.
    if (out && GraphImageFormat(QString::fromStdString(*out)).isEmpty())
        return Bad("--out must end in .png, .jpg, .svg or .pdf");

    // The base chart: from a file or entered.
    TBirthChartCollection charts;
    int index = 0;
    if (auto file = a.Value("--file")) {
        if (!ReadDateOrderOption(a)) return Bad("--date-order takes european, american or scientific");
        auto name = a.Value("--chart");
        auto idx = a.Value("--index");
        // Exactly one of --chart and --index is required; both, or neither, is refused.
        if (name.has_value() == idx.has_value()) return Bad("with --file give one of --chart NAME or --index N");
        if (ReportLeftovers(a, "graphic")) return 2;
        // A read error is printed, but it is fatal only when the file is not found or no chart was
        // read; a file read in part still serves.
        if (auto e = ReadChartFile(*file, DateOrder(), charts)) {
            std::cerr << e->ErrorText() << "\n";
            if (e->kind == ChartFileError::Kind::NotFound || charts.Empty()) return 2;
        }
        if (name) {
            index = charts.IndexOfName(*name);
            if (index < 0) return Bad("No chart named '" + *name + "' in " + *file);
        } else if (!ReadWholeNumber(*idx, 0, charts.Count() - 1, n)) {
            return Bad("--index must lie between 0 and " + std::to_string(charts.Count() - 1));
        } else {
            index = static_cast<int>(n);
        }
    } else {
        // An entered chart becomes the only item of an in-memory collection. index stays 0, and
        // everything after this treats it like a chart read from a file.
        std::string chartName = a.Value("--name").value_or("Chart");
        TCMDateTime dt;
        MomentOptions m;
        if (!ReadMomentOptions(a, dt, m)) return 2;
        if (ReportLeftovers(a, "graphic")) return 2;
        charts.AddBirthChartItem(chartName, kChartTypeNatal, "", "", false, dt.Longitude(), dt.Latitude(),
                                 m.zoneText, dt.TimeZone(), dt.TimeLMT(), dt.LocalDate(), m.place, 0, "", "", "", 0);
    }

    TFormSwissEph hub;
    hub.SetOptions(opt);
    hub.SetOpenCollection(&charts);
    // Computes the chart at index into the hub's first slot. DateTime1 and BirthChart1 read that
    // same slot below, so this call must come first.
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), index, 1, true);
    const TCMDateTime& chart = hub.DateTime1();
    if (chart.DateException() || chart.TimeException() || chart.LatException() || chart.LongException())
        return Bad("the chart's date, time or coordinates could not be read");
    // The chart's zone decides where the start's local midnight falls.
    req.ZoneHours = chart.TimeZone();
    req.Natal = NatalLongitudes(hub.BirthChart1());

    // The start: the day given (midnight in the chart's zone), today, or the preset's.
    TCMDateTime start;
    // The zone is set before any date. The start defaults to today's local midnight: first the
    // present is set, then its midnight. A --start date then replaces that date.
    start.SetTimeZone(req.ZoneHours);
    start.SetJulianDate(SystemNowJulianDate());
    start.SetJulianDate(start.LocalMidnightJD());
    if (startText) {
        start.SetLocalDate(*startText);
        if (start.DateException()) return Bad(std::string(kDateMessage));
    }
    req.StartJD = start.JulianDate();
    if (preset) {
        if (startText || a.Value("--period")) return Bad("--heliacal-preset chooses the start and the period itself");
        // The preset starts 30 days before the chart's moment and runs 2 months at quarter-day
        // steps. It clears natal flags 0 to 10 (Sun to node), leaving asc and mc, and turns on
        // transits 0 to 6 (Sun to Saturn). Any --unit, --interval, --natal, --transiting or
        // --heliacal given with it is overwritten without a message.
        req.StartJD = chart.JulianDate() - 30;
        req.PeriodValue = 2;
        req.Unit = TGraphPeriodUnit::Months;
        req.Interval = TGraphInterval::QuarterDay;
        for (int i = 0; i <= 10; ++i) req.NatalVisible[static_cast<std::size_t>(i)] = false;
        for (int i = 0; i < kGraphTransitBodies; ++i) req.TransitVisible[static_cast<std::size_t>(i)] = i <= 6;
        req.ShowHeliacal = true;
    }

    // Created before any design-file, font or painting work and kept until the function returns.
    GuiApp gui;
    if (design) {
        TCMDrawWheel wheel;
        ApplyDefaultColorsAndGlyphs(wheel);
        if (!ApplyDesignFile(QString::fromStdString(*design), wheel))
            return Bad("cannot read the design file " + *design);
        req.Colors = GraphicEphColorsFromWheel(wheel);
    }
    // The glyph font matters only for a picture, so a JSON-only run skips loading it.
    if (!json && !LoadGlyphFont())
        std::cerr << "warning: the glyph font AstroKV was not found; symbols may be missing\n";

    TGraphicEphPlot plot;
    // Begin fixes the step dates that the series below is computed for. Its failure is reported as
    // a glyph-separation problem.
    if (!plot.Begin(req, width, height, error)) return Bad("--glyph-separation: " + error);
    // All the steps are computed at once, at the chart's place and with the chosen thread count,
    // then handed to the plot one by one in step order.
    const TEphemerisSeries series = ComputeEphemerisSeries(
        GraphicSeriesRequest(plot.StepDates(), opt, chart.DirectionalLong(), chart.DecimalLatitude(), threads));
    for (std::size_t k = 0; k < series.Steps(); ++k) plot.AddStep(GraphSampleAt(series, k, opt.MeanNode));
    for (const auto& line : series.Messages) std::cerr << "ephemeris: " << line << "\n";

    if (json) {
        // The body names, in the order of each sample's Longitude and Retrograde arrays.
        static const char* const kBodies[kGraphTransitBodies] = {"Sun",     "Moon",   "Mercury", "Venus",
                                                                 "Mars",    "Jupiter", "Saturn", "Uranus",
                                                                 "Neptune", "Pluto",  "North Node"};
        std::vector<std::string> bodies, natal, steps;
        for (const char* b : kBodies) bodies.push_back(JsonString(b));
        for (int i = 0; i < kGraphNatalPoints; ++i) {
            JsonObject o;
            o.Str("name", GraphPointInfo(i).Name).Num("longitude", req.Natal[static_cast<std::size_t>(i)]);
            natal.push_back(o.Text());
        }
        for (std::size_t k = 0; k < series.Steps(); ++k) {
            // Each step is sampled again from the series for the JSON rows; the plot received its
            // own samples in the loop above.
            const TGraphSample s = GraphSampleAt(series, k, opt.MeanNode);
            std::vector<std::string> lon, retro;
            for (int b = 0; b < kGraphTransitBodies; ++b) {
                lon.push_back(JsonNumber(s.Longitude[static_cast<std::size_t>(b)]));
                retro.push_back(s.Retrograde[static_cast<std::size_t>(b)] ? "true" : "false");
            }
            JsonObject o;
            o.Num("jd_ut", plot.StepDates()[k]).Raw("longitudes", JsonArray(lon)).Raw("retrograde", JsonArray(retro));
            steps.push_back(o.Text());
        }
        JsonObject o;
        o.Str("chart", charts.GetBirthChartItem(index).ChartName())
            .Num("start_jd_ut", req.StartJD)
            .Num("end_jd_ut", req.EndJD())
            .Num("step_days", IntervalDays(req.Interval))
            .Int("dial", req.Dial)
            .Raw("bodies", JsonArray(bodies))
            .Raw("natal", JsonArray(natal))
            .Raw("steps", JsonArray(steps))
            .Raw("heliacal_phases", PhasesJson(plot));
        std::cout << o.Text() << "\n";
        // With --out as well, the picture is written after the JSON has been printed.
        if (!out) return 0;
    }
    if (!WriteGraphicEphFile(QString::fromStdString(*out), plot, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace quorvel::cli
