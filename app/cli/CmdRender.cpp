// quorvel-cli render: draw a chart as a wheel of one to four charts, or as the
// square chart, into a PNG, JPEG, SVG or PDF file; optionally list every hint
// region as JSON.
#include <QGuiApplication>
#include <QPainter>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "CliArgs.h"
#include "CliCast.h"
#include "CliMoment.h"
#include "Commands.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "doctrine/GlyphTable.h"
#include "drawing/CMDrawWheel.h"
#include "drawing/GlyphFont.h"
#include "drawing/PictureWriter.h"
#include "drawing/SquareF.h"
#include "drawing/WheelDesign.h"
#include "drawing/WheelTextWriter.h"
#include "time/TimeText.h"

namespace quorvel::cli {

namespace {

// Writes the message to stderr and returns false, so a failed check inside the moment lambda makes
// the caller exit with 2.
bool Fail(const std::string& message) {
    std::cerr << message << "\n";
    return false;
}

// Printed only for --help; argument errors are reported through Bad.
const char* const kUsage =
    "usage: quorvel-cli render [moment and place | --file F.hcx --chart NAME | --index N]\n"
    "                          [--wheel | --square] --out FILE.png|.jpg|.svg|.pdf [options]\n"
    "\n"
    "  --wheel                 a wheel of the base chart and up to three more (the default):\n"
    "      --chart NAME ...    further charts of the --file (repeat the option)\n"
    "      --transits D        the transits of date D at the base chart's place\n"
    "      --progressed secondary|tertiary|solar-arc --target D   the progressed chart\n"
    "      --target-time T     the time of day of D (default noon), at the base chart's place in the\n"
    "                          zone in force then (the chart's named zone, or the nearest atlas place's\n"
    "                          when it agrees with the chart's offset; else that fixed offset); a time\n"
    "                          the clocks skip or repeat needs --dst on|off; a progression's date may\n"
    "                          not precede the chart's moment\n"
    "  --square                the square chart of the base chart\n"
    "  --size N                the image's side in pixels, 100 to 20000 (default 1000)\n"
    "  --orientation asc|asc15|asc0|fortune|fortune15|fortune0\n"
    "  --house-numbers topical|fortune|both   (whole-sign houses)\n"
    "  --aspects hellenistic|platic|ascensions|all\n"
    "  --design FILE           a settings file with DrawWheel1..4, DefaultColors, DefaultGlyphs\n"
    "  --hints FILE.json       every hint region: rectangle, name, wheel, hint text\n"
    "  --name N --date D --time T --lat L --lon L --place P --zone H | --tz NAME   as for 'chart'\n"
    "  --house LETTER --zodiac NAME --bounds egyptian|ptolemy|valens --topocentric --mean-node ...\n";

// A GUI application for fonts and painting; offscreen unless a platform was chosen.
struct GuiApp {
    // argc and argv are members because QGuiApplication requires them to stay valid for as long as
    // it exists.
    int argc = 1;
    // Twelve bytes hold the eleven characters of the program name plus the terminating zero.
    char name[12] = "quorvel-cli";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    GuiApp() {
        // An application object that already exists is reused, and in that case nothing is created
        // or destroyed here.
        if (!QGuiApplication::instance()) {
            // The offscreen platform is chosen only when QT_QPA_PLATFORM is empty or unset, so a
            // platform the user names is kept.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
};

// Builds one JSON object per hint region, giving its rectangle corners, wheel, sign, house numbers
// and hint text with glyphs turned into Unicode, and returns them all as one array.
std::string HintsJson(const TCMHints& hints) {
    std::vector<std::string> items;
    for (const THintItem& h : hints.HintSet()) {
        JsonObject o;
        o.Str("name", h.Planet)
            .Int("wheel", h.Wheel)
            .Int("sign", h.Sign)
            .Int("lowX", h.LowX)
            .Int("lowY", h.LowY)
            .Int("highX", h.HighX)
            .Int("highY", h.HighY)
            .Int("sabianDegree", h.SabianDegree)
            .Int("topicalHouse", h.TopicalHouse)
            .Int("dynamicalHouse", h.DynamicalHouse)
            .Int("fortuneHouse", h.FortuneHouse)
            .Str("hint", GlyphToUnicode(h.Hint));
        items.push_back(o.Text());
    }
    return JsonArray(items);
}

// Writes a text file by the program's one writer rule: under its lock, by a
// temporary file renamed when complete, only over a missing or regular file.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    UserFileLock lock;
    // Waits up to five seconds for the lock; when that fails the file is not written, and the
    // lock's error is the one reported.
    auto e = lock.Acquire(path, std::chrono::seconds(5));
    if (!e) e = WriteFileAtomically(path, text);
    if (!e) return true;
    error = "cannot write " + path + ": " + e->message;
    return false;
}

// Paints with `paint(painter)` a drawing of `inner` logical pixels, centred
// in a square of `side`, into the file (PNG, JPEG, SVG or PDF by its name).
template <class Paint>
bool WriteDrawing(const std::string& path, int side, int inner, QColor background, Paint paint, std::string& error) {
    const QString file = QString::fromStdString(path);
    if (PictureFormatOf(file) == PictureFormat::Unknown) {
        error = "--out must end in .png, .jpg, .svg or .pdf";
        return false;
    }
    const double offset = (side - inner) / 2.0;
    PictureRequest request;
    request.Size = QSize(side, side);
    request.Title = QStringLiteral("Quorvel chart");
    // The background fills the whole square before translating, so the border has the background
    // colour too; the lambda captures by reference, which holds because WritePicture runs within
    // this call.
    request.Paint = [&](QPainter& p) {
        p.fillRect(QRectF(0, 0, side, side), background);
        p.translate(offset, offset);
        paint(p);
    };
    std::string reason;
    if (WritePicture(file, request, reason)) return true;
    error = "cannot write " + path + ": " + reason;
    return false;
}

}  // namespace

// Returns 0 on success, 1 when the image or hints file cannot be written, 2 for failures reported
// by the helpers, and whatever Bad gives for argument errors.
int RunRenderCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout << kUsage;
        return 0;
    }
    const bool wheelMode = a.Flag("--wheel");
    const bool squareMode = a.Flag("--square");
    // With neither flag given, the command draws a wheel.
    if (wheelMode && squareMode) return Bad("give one of --wheel or --square");
    auto out = a.Value("--out");
    if (!a.MissingValue().empty()) return Bad("option " + a.MissingValue() + " needs a value");
    if (!out) return Bad("--out FILE is required");
    int size = 1000;
    // The size stays 1000 without --size; text outside 100..20000 is refused.
    if (auto s = a.Value("--size")) {
        const auto n = ReadInteger(*s, 100, 20000);
        size = n ? static_cast<int>(*n) : 0;
        if (!n) return Bad("--size takes a number of pixels from 100 to 20000");
    }
    std::string error;
    // Each choice is stored as its position in the list given to ReadChoice, so "--orientation
    // fortune15" gives 4, which selects kOrient[4]; -1 for aspects and progressed means not given.
    int orientation = 0, numbers = 0, aspects = -1, progressed = -1;
    // The checks stop at the first bad choice, whose message is left in error.
    if (!ReadChoice(a, "--orientation", {"asc", "asc15", "asc0", "fortune", "fortune15", "fortune0"}, orientation,
                    error) ||
        !ReadChoice(a, "--house-numbers", {"topical", "fortune", "both"}, numbers, error) ||
        !ReadChoice(a, "--aspects", {"hellenistic", "platic", "ascensions", "all"}, aspects, error) ||
        !ReadChoice(a, "--progressed", {"secondary", "tertiary", "solararc"}, progressed, error))
        return Bad(error);
    TChartOptions opt;
    if (!ReadCastOptions(a, opt, error)) return Bad(error);
    auto design = a.Value("--design");
    auto hintsOut = a.Value("--hints");
    auto transits = a.Value("--transits");
    auto target = a.Value("--target");
    auto targetTime = a.Value("--target-time");
    // Checked a second time because more options have been read since the first check.
    if (!a.MissingValue().empty()) return Bad("option " + a.MissingValue() + " needs a value");
    // --progressed and --target must come together, and the square chart takes neither transits
    // nor a progression.
    if (progressed >= 0 && !target) return Bad("--progressed needs --target DATE");
    if (target && progressed < 0) return Bad("--target belongs to --progressed");
    if (squareMode && (transits || progressed >= 0)) return Bad("the square chart shows the base chart only");

    // The charts: from a file (base and further --chart names) or entered.
    int dst = -1;  // how to read a target time the clocks skip or repeat
    int dateOrder = kDateOrderScientific;  // of typed dates (--date-order)
    TBirthChartCollection charts;
    std::vector<int> indexes;
    // In file mode the base chart comes from --index or the first --chart, and further --chart
    // names fill the next slots in the order given.
    if (auto file = a.Value("--file")) {
        if (!ReadDateOrderOption(a, dateOrder)) return Bad("--date-order takes european, american or scientific");
        std::vector<std::string> names = a.Values("--chart");
        auto idx = a.Value("--index");
        if (names.empty() && !idx) return Bad("with --file give --chart NAME or --index N");
        if (!ReadDstOption(a, dst)) return 2;
        if (ReportLeftovers(a, "render")) return 2;
        std::vector<ChartRecordProblem> problems;
        // Charts whose values are impossible are still loaded, but they are listed in problems;
        // the refused lambda finds a chart's entry by its index.
        if (!ReadCastableCharts(*file, dateOrder, charts, problems)) return 2;
        // A chart with an impossible value is never drawn.
        auto refused = [&problems](int i) -> const ChartRecordProblem* {
            for (const auto& p : problems)
                if (p.index == i) return &p;
            return nullptr;
        };
        if (idx) {
            const auto n = ReadInteger(*idx, 0, 1000000000);
            // An unreadable index becomes -1 and fails the range test; with an empty file the
            // message reads "between 0 and -1".
            const int i = n ? static_cast<int>(*n) : -1;
            if (i < 0 || i >= charts.Count())
                return Bad("--index must lie between 0 and " + std::to_string(charts.Count() - 1));
            if (const auto* p = refused(i)) return Bad(p->error.ErrorText());
            indexes.push_back(i);
        }
        for (const std::string& n : names) {
            int i = charts.IndexOfName(n);
            if (i < 0) return Bad("No chart named '" + n + "' in " + *file);
            if (const auto* p = refused(i)) return Bad(p->error.ErrorText());
            indexes.push_back(i);
        }
    } else {
        // In entered mode there is a single natal chart at index 0, named "Chart" unless --name is
        // given.
        std::string chartName = a.Value("--name").value_or("Chart");
        TCMDateTime dt;
        MomentOptions m;
        if (!ReadMomentOptions(a, dt, m)) return 2;
        dst = m.dst;
        dateOrder = m.dateOrder;
        if (ReportLeftovers(a, "render")) return 2;
        charts.AddBirthChartItem(chartName, kChartTypeNatal, DateStyleName(m.dateOrder), "", false, dt.Longitude(), dt.Latitude(),
                                 m.zoneText, dt.TimeZone(), m.localTime, dt.LocalDate(), m.place, 0, "", "", "", 0);
        indexes.push_back(0);
    }
    // Transits and a progression each take one slot after the file charts: a base chart, two
    // --chart names and --transits make four, and adding --progressed would make five, which is
    // refused.
    const int extra = (transits ? 1 : 0) + (progressed >= 0 ? 1 : 0);
    const int count = static_cast<int>(indexes.size()) + extra;
    if (count > 4) return Bad("a wheel holds at most four charts");
    if (squareMode && indexes.size() > 1) return Bad("the square chart shows the base chart only");

    // The application has to exist before the glyph font is loaded or anything is painted, and it
    // lives until the command returns.
    GuiApp gui;
    // A missing glyph font only produces a warning and does not stop the drawing.
    if (!LoadGlyphFont()) std::cerr << "warning: the glyph font AstroKV was not found; symbols may be missing\n";

    TFormSwissEph hub;
    hub.SetOptions(opt);
    hub.SetOpenCollection(&charts);
    // Slots are numbered from 1, so the k-th chosen chart is cast into slot k+1, and any chart
    // whose moment lies outside the ephemeris ends the command.
    for (std::size_t k = 0; k < indexes.size(); ++k) {
        int slot = static_cast<int>(k) + 1;
        hub.GetBirthChartPositions(hub.DateTime(slot), hub.SEIChart(slot), hub.BirthChart(slot), indexes[k], slot,
                                   false);
        const TBirthChartItem& item = charts.GetBirthChartItem(indexes[k]);
        if (!MomentInEphemeris(hub.DateTime(slot).JulianDate(), item.ChartName() + " (" + item.Date() + " " + item.Time() + ")"))
            return 2;
    }
    // The extra charts use the base chart's place, zone and date order; the progression takes the
    // first free slot and the transits the one after it, so one base chart with both options gives
    // slots 2 and 3.
    if (extra) {
        const TBirthChartItem& base = charts.GetBirthChartItem(indexes[0]);
        THubPlace place;
        place.Latitude = base.Latitude();
        place.Longitude = base.Longitude();
        place.TimeZone = base.TimeZone();
        place.PlaceName = base.PlaceName();
        place.ZoneText = base.ZoneInfo();
        place.DateOrder = ChartDateOrder(base, dateOrder);
        hub.SetMonitorPlace(place);
        int slot = static_cast<int>(indexes.size()) + 1;
        // The target date at the given local time (noon unless told) at the
        // base chart's place, in the zone in force at that moment.
        const TCMDateTime& natal = hub.DateTime1();
        const ChartZone cz{base.ZoneInfo(), base.TimeZone(), natal.JulianDate(), natal.DecimalLatitude(),
                           natal.DirectionalLong()};
        // Reads the date in the file's or the typed date order, with noon when no --target-time is
        // given; TargetMoment resolves the local time in the chart's zone to jd, and the moment
        // must also lie within the ephemeris.
        auto moment = [&](const std::string& date, double& jd) {
            int y = 0, m = 0, d = 0;
            if (!ReadTypedDate(date, dateOrder, y, m, d)) return false;
            const auto t = ParseTimeText(targetTime.value_or("12:00:00 PM"));
            if (!t) return Fail("cannot read the time '" + *targetTime + "'\n" + std::string(kTimeMessage));
            double zone = 0;
            if (!TargetMoment(cz, y, m, d, *t, dst, date + " " + FormatLongTimePrecise(*t), jd, zone)) return false;
            return MomentInEphemeris(jd, date);
        };
        // The same jd holds the progression's moment first and is then overwritten for the
        // transits.
        double jd = 0;
        if (progressed >= 0) {
            if (!moment(*target, jd)) return 2;
            // A target before birth is refused, and an equal moment is accepted.
            if (jd < natal.JulianDate())
                return Bad("--target " + *target + " lies before the chart's moment; a progression runs from birth on");
            // The label is chosen by the position of the --progressed choice.
            const char* kinds[] = {"Secondary", "Tertiary", "Solar Arc"};
            hub.GetPlanetProgressed(hub.DateTime(slot), hub.SEIChart(slot), hub.BirthChart(slot), jd,
                                    kinds[progressed], slot);
            ++slot;
        }
        if (transits) {
            if (!moment(*transits, jd)) return 2;
            hub.GetPlanetTransits(hub.DateTime(slot), hub.SEIChart(slot), hub.BirthChart(slot), jd, slot);
        }
    }
    // Houses of the signs as the base chart numbers them (cast last into wheel 1).
    hub.BuildPointHints(hub.BirthChart1(), 1, false);

    // The renderer: built-in design, then the stored one if given.
    TCMDrawWheel wheel;
    // Defaults and the built-in design for the number of charts come first, so a --design file can
    // override both; the square chart always takes the one-chart design.
    ApplyDefaultColorsAndGlyphs(wheel);
    ApplyBuiltInDesign(wheel, squareMode ? 1 : count);
    std::vector<DesignValueProblem> designProblems;
    // A design file that cannot be read ends the command, while problems with single values are
    // only printed as warnings.
    if (design && !ApplyDesignFile(QString::fromStdString(*design), wheel, &designProblems))
        return Bad("cannot read the design file " + *design);
    for (const DesignValueProblem& p : designProblems)
        std::cerr << "design file " << *design << ": " << DescribeProblem(p) << "\n";
    // The perfections of chart 1 are found here, with an ephemeris of their
    // own so the search leaves the charts alone; the renderer only paints them.
    TCMSwephInt aspectSky;
    // The aspect ephemeris copies chart 1's zodiac mode, topocentric setting, latitude and
    // longitude.
    aspectSky.SetZodiacMode(hub.SEIChart1().ZodiacMode());
    aspectSky.SetTopocentric(hub.SEIChart1().Topocentric());
    aspectSky.SetLatitude(hub.SEIChart1().Latitude());
    aspectSky.SetLongitude(hub.SEIChart1().Longitude());
    TSwephAspectEphemeris aspectEph(aspectSky);
    // Only wheel 1 receives aspects; the wheels of the other charts get empty results.
    for (int k = 1; k <= count; ++k)
        wheel.SetBirthChart(k, &hub.BirthChart(k), k == 1 ? CastAspects(hub.BirthChart1(), &aspectEph) : TAspectResults{});
    wheel.SetPixelsPerInch(96);
    wheel.SetCanvasWidth(size);
    wheel.SetHouseSystem(static_cast<int>(opt.HouseSystem));
    wheel.SetUseWholeSignHouses(opt.HouseSystem == THouseSystem::hsWholeSign);
    // Only bound types 0 to 2 reach the wheel; any other value leaves the wheel's own bound type
    // in place.
    if (opt.ConfineType >= 0 && opt.ConfineType <= 2) wheel.SetBoundType(static_cast<TBoundType>(opt.ConfineType));
    wheel.SetIsDiurnal(hub.BirthChart1().IsDiurnal());
    // Values 0, 1 and 2 follow the topical, fortune and both order of --house-numbers.
    wheel.HouseNumberStyle = static_cast<THouseNumberStyle>(numbers);
    if (aspects >= 0) wheel.AspectWheel.AspectStyle = static_cast<TAspectStyle>(aspects);
    // Hub houses are looked up by sign from 1 to 12 and stored in zero-based arrays.
    for (int s = 1; s <= 12; ++s) {
        wheel.TopicHouse[s - 1] = hub.TopicHouse(s);
        wheel.FortuneHouse[s - 1] = hub.FortuneHouse(s);
    }
    wheel.SetAscendantPos(hub.BirthChart1().Ascendant().EcLongitude());
    wheel.SetFortunePos(hub.BirthChart1().Fortune().EcLongitude());
    static constexpr TOrientationType kOrient[] = {TOrientationType::otAscendant, TOrientationType::otAscendant15,
                                                   TOrientationType::otAscendant0, TOrientationType::otFortune,
                                                   TOrientationType::otFortune15, TOrientationType::otFortune0};
    wheel.SetOrientation(kOrient[orientation]);
    // Runs after every setting has been made and before drawing, and before the hints of the wheel
    // are read.
    wheel.CalculateWheelCoordinates();

    // The wheel's hints are used unless the square chart is drawn, in which case the square's
    // hints replace them after it has been painted.
    const TCMHints* hints = &wheel.HintCol();
    TFormSquare square;
    bool ok;
    if (squareMode) {
        const TBirthChartItem& base = charts.GetBirthChartItem(indexes[0]);
        TSquareInfo info{base.ChartName(),     base.Date(), base.Time(), base.ZoneInfo(),
                         base.PlaceName(),      base.Latitude(),  base.Longitude()};
        ok = WriteDrawing(*out, size, wheel.CanvasWidth(), ToQColor(wheel.BackgroundColor),
                          [&](QPainter& p) { square.DrawSquareChart(p, wheel.CanvasWidth(), hub.BirthChart1(), wheel, info); },
                          error);
        hints = &square.CMHints();
    } else {
        ok = WriteDrawing(*out, size, wheel.CanvasWidth(), ToQColor(wheel.BackgroundColor),
                          [&](QPainter& p) { wheel.DrawImage(p, wheel.CanvasWidth(), wheel.CanvasWidth()); }, error);
    }
    if (!ok) {
        // An empty error falls back to a generic "cannot write" message for the output file.
        std::cerr << (error.empty() ? "cannot write " + *out : error) << "\n";
        return 1;
    }
    // The hints file is written only after the image has been written, so when this fails the
    // image is already on disk and the exit code is 1.
    if (hintsOut && !WriteTextFile(*hintsOut, HintsJson(*hints) + "\n", error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Ephemeris notes are printed to stderr only after both files have been written.
    for (const auto& line : hub.SENotes().Lines()) std::cerr << "ephemeris: " << line << "\n";
    return 0;
}

}  // namespace quorvel::cli
