// quorvel-cli chart: cast a chart through the calculation hub and print its
// doctrine; progressions, directions and transits against it; every chart of
// a file on all cores.
#include <cctype>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "CliArgs.h"
#include "CliCast.h"
#include "CliMoment.h"
#include "Commands.h"
#include "calculation/CMHeliacal.h"
#include "calculation/ChartBatch.h"
#include "calculation/SwEphF.h"
#include "chartfiles/CMBirthCharts.h"
#include "doctrine/GlyphTable.h"
#include "time/TimeText.h"

namespace quorvel::cli {

namespace {

// Runs the chart subcommand in one of three modes. A single chart comes either from the command
// line, through ReadMomentOptions into a one-item collection, or from a chart file by name or
// index. It is cast in a TFormSwissEph hub as BirthChart1 and checked for date, time, coordinate
// and ephemeris faults. Optionally a progressed or transit chart is then computed in slot 2 for a
// target date read in the zone in force then, and printed instead. With --file --all, every
// castable chart of the file is cast by CastCollectionInOrder and printed as a tab-separated line
// or JSON object, in file order. ChartJson and ChartText both call Judge first.
const char* const kHelp =
    "usage: quorvel-cli chart [moment and place | --file F.hcx (--chart NAME | --index N | --all)]\n"
    "                         [options] [--hints] [--lots all] [--json]\n"
    "                         [--progressed secondary|tertiary|solar-arc --target D | --transits D]\n"
    "Casts a chart and prints every point (position, sign, whole-sign and quadrant house, retrograde,\n"
    "dignities, sect, score, chariot, joy, wind, phase), the lots, the sign ascensions, predomination\n"
    "and rulers, the prenatal lunation and the planetary day and hour.\n"
    "  --name N --type natal|event|horary          the chart entered on the command line\n"
    "  --date D --time T --lat L --lon L --place P --zone H | --tz NAME --date-order ...   as for 'now'\n"
    "  --file F.hcx --chart NAME | --index N        a chart of a chart file (index from 0)\n"
    "  --file F.hcx --all [--threads N]             every chart of the file, one line (or JSON object)\n"
    "                                               per chart, cast on all cores (--threads: 1 to the cores)\n"
    "  --house LETTER    P Placidus (default), K, O, R, C, E, V, X, H, T, B, M, U, W whole signs\n"
    "  --zodiac NAME     Tropical (default), Fagan Bradley, Lahiri, ... B1950\n"
    "  --topocentric --mean-node --exalt-nn-gemini\n"
    "  --bounds egyptian|ptolemy|valens|chaldean   --trigons dorotheus|ptolemy\n"
    "  --schmidt --valens-fortune --valens-eros --trigon-chariot\n"
    "  --glyphs          dignities and signs as Unicode symbols\n"
    "  --hints           the hint text of every point\n"
    "  --lots all        the extended lots of the authors too\n"
    "  --progressed KIND --target D [--target-time T]   progressed or directed chart for date D\n"
    "  --transits D [--target-time T]               the transits of date D at the chart's place\n"
    "                    the target time (noon by default) is read in the zone in force then (the\n"
    "                    chart's named zone, or the nearest atlas place's when it agrees with the\n"
    "                    chart's offset; else that fixed offset); a time the clocks skip or repeat\n"
    "                    needs --dst on|off; a progression's date may not precede the chart's moment\n"
    "  --json            everything, keyed by the property names\n";

// Output switches read once in RunChartCommand. glyphs is also copied into the cast options as
// UseGlyph.
struct PrintOptions {
    bool json = false, hints = false, allLots = false, glyphs = false;
};

// Text leaving the program: font glyphs become Unicode symbols.
std::string U(const std::string& s) { return GlyphToUnicode(s); }

// Prints exactly `decimals` places, for example Fixed(123.456789, 4) gives "123.4568". The
// stream's default six significant digits would turn a Julian date such as 2451545.123456 into
// 2.45155e+06.
std::string Fixed(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

// One printed point: its label, a pointer into the chart that owns the point (valid only while
// that chart lives), and a kind. The kind tells Retrograde and ChartJson which derived type the
// point may be cast to.
struct PointRow {
    const char* label;
    TPosition* point;
    enum Kind { Angle, Planet, Outer, Node, Lunation, Minor } kind;
};

std::vector<PointRow> Points(TCMChartData& c) {
    // Rows in printing order: six angles, seven planets, three outer planets, two nodes, the
    // prenatal lunation and fourteen minor bodies, 33 rows in all.
    std::vector<PointRow> rows = {
        {"Ascendant", &c.Ascendant(), PointRow::Angle},   {"Descendant", &c.Descendant(), PointRow::Angle},
        {"Peak", &c.Peak(), PointRow::Angle},             {"Valley", &c.Valley(), PointRow::Angle},
        {"Midheaven", &c.Midheaven(), PointRow::Angle},   {"ImumCoeli", &c.ImumCoeli(), PointRow::Angle},
    };
    // Planets get a null label here, and the loop below fills it from the planet's own Name().
    for (int i = 0; i < 7; ++i) rows.push_back({nullptr, &c.Planet(i), PointRow::Planet});
    rows.push_back({"Uranus", &c.Uranus(), PointRow::Outer});
    rows.push_back({"Neptune", &c.Neptune(), PointRow::Outer});
    rows.push_back({"Pluto", &c.Pluto(), PointRow::Outer});
    rows.push_back({"NorthNode", &c.NorthNode(), PointRow::Node});
    rows.push_back({"SouthNode", &c.SouthNode(), PointRow::Node});
    rows.push_back({"PrenatalLunation", &c.PrenatalLunation(), PointRow::Lunation});
    for (const char* n : {"Chiron", "Ceres", "Pallas", "Juno", "Vesta", "Cupido", "Hades", "Zeus", "Kronos",
                          "Apollon", "Admetos", "Vulcanus", "Poseidon", "Transpluto"})
        rows.push_back({n, c.OuterPlanet(n), PointRow::Minor});
    for (auto& r : rows)
        if (!r.label) r.label = r.point->Name().c_str();
    return rows;
}

// Reads the retrograde flag from the derived type that the kind names. Both node rows report the
// north node's flag, and angles and the lunation always give false.
bool Retrograde(const PointRow& r, TCMChartData& c) {
    switch (r.kind) {
        case PointRow::Planet: return static_cast<TPlanet*>(r.point)->Retrograde();
        case PointRow::Outer:
        case PointRow::Minor: return static_cast<TOuterPlanet*>(r.point)->Retrograde();
        case PointRow::Node: return c.NorthNode().Retrograde();
        default: return false;
    }
}

// The chart-level judgements the printout shows.
void Judge(TCMChartData& c, bool allLots) {
    // Fills the chart-level states that both printers read. Triplicity lords are found for the
    // Ascendant's longitude, and the extended lots are computed only when all lots are wanted.
    c.FindHeliacalState();
    c.FindRiseWithSect();
    c.FindLunarApplication();
    c.FindPredominator();
    c.FindTrigonLords();
    c.FindTriplicityLords(c.Ascendant().EcLongitude());
    c.FindSpearBearers();
    c.FindPlanetsLookingUponMoon();
    if (allLots) c.CalculateExtendedLots();
}

// The planet's place in its cycle with the Sun; empty for the Sun itself.
TCMHeliacal Phase(TCMChartData& c, TPlanet& p) {
    // The phase comes from the Sun's and the planet's ecliptic longitudes and the planet's
    // retrograde flag. The Sun is recognised by address, so only this chart's own Sun object is
    // skipped.
    TCMHeliacal h;
    if (&p != &c.Sun()) h.SetPhase(p.Name(), c.Sun().EcLongitude(), p.EcLongitude(), p.Retrograde());
    return h;
}

// Joins phase, cycle and direction with commas. An empty phase gives an empty text, so the Sun's
// Phase column stays blank.
std::string PhaseText(const TCMHeliacal& h) {
    if (h.PhaseInf().empty()) return "";
    return h.PhaseInf() + ", " + h.CycleInf() + ", " + h.DirInf();
}

// Converts a UT Julian date to local date and time. It sets the date order and the zone (hours
// west) on a fresh TCMDateTime, then the Julian date. The prenatal lunation is shown this way in
// the printed chart's zone.
std::string LocalTimeText(double jd, double zone, int dateOrder) {
    TCMDateTime t;
    t.SetDateOrder(dateOrder);
    t.SetTimeZone(zone);
    t.SetJulianDate(jd);
    return t.LocalDate() + " " + t.TimeLMT();
}

// Builds one JSON object for chart c: per-point properties, the lots, sign ascensions, the
// prenatal lunation, the rulers and the hub's ephemeris notes. dt supplies the zone and the date
// order of the printed times.
std::string ChartJson(TFormSwissEph& hub, TCMChartData& c, const TCMDateTime& dt, const PrintOptions& po) {
    Judge(c, po.allLots);
    std::vector<std::string> points, lots, planets;
    for (const auto& r : Points(c)) {
        TPosition& p = *r.point;
        JsonObject o;
        o.Str("Name", r.label)
            .Num("EcLongitude", p.EcLongitude())
            .Num("EcLatitude", p.EcLatitude())
            .Str("ZodiacPosition", U(p.ZodiacPosition()))
            .Int("Sign", p.Sign())
            .Int("TopicalHouse", p.TopicalHouse())
            .Int("DynamicalHouse", p.DynamicalHouse())
            .Bool("Retrograde", Retrograde(r, c))
            .Bool("AboveHorizon", p.AboveHorizon())
            .Str("Domicile", U(p.Domicile()))
            .Str("Exaltation", U(p.Exaltation()))
            .Str("Trigon", U(p.Trigon()))
            .Str("Confine", U(p.Confine()))
            .Str("Decan", U(p.Decan()))
            .Str("Moira", U(p.Moira()))
            .Str("Almuten", U(p.Almuten()))
            .Str("Dwadasamsa", U(p.Dwadasamsa()))
            .Str("Dodekatamoirion", U(p.Dodekatamoirion()));
        // Only the seven planets carry sect, score, wind and phase fields. Phase is recomputed for
        // each of the four phase fields.
        if (r.kind == PointRow::Planet) {
            auto& pl = static_cast<TPlanet&>(p);
            o.Num("Speed", pl.Speed())
                .Str("SectStatus", pl.SectStatus())
                .Str("MedievalSect", pl.MedievalSect())
                .Str("Score", pl.Score())
                .Str("ChariotStatus", pl.ChariotStatus())
                .Bool("InJoy", pl.InJoy())
                .Str("WindPrimary", pl.WindPrimary())
                .Str("Fast", pl.Fast())
                .Bool("UnderBeams", pl.UnderBeams())
                .Str("PhaseInf", Phase(c, pl).PhaseInf())
                .Str("CycleInf", Phase(c, pl).CycleInf())
                .Str("DirInf", Phase(c, pl).DirInf())
                .Str("SpeedInf", Phase(c, pl).SpeedInf())
                .Str("LunarApplication", pl.LunarApplication());
        } else if (r.kind == PointRow::Outer || r.kind == PointRow::Minor) {
            // Outer and minor bodies are cast to TOuterPlanet and both nodes to TNode, only to
            // read their speed. Angles and the lunation carry no speed.
            o.Num("Speed", static_cast<TOuterPlanet&>(p).Speed());
        } else if (r.kind == PointRow::Node) {
            o.Num("Speed", static_cast<TNode&>(p).Speed());
        }
        if (po.hints) o.Str("Hint", U(p.Hint()));
        points.push_back(o.Text());
    }
    for (const auto& lot : c.Lots()) {
        // Without --lots all the list stops after nine lots, the same cut that ChartText's lot
        // list and its hint section use.
        if (!po.allLots && lots.size() >= 9) break;
        JsonObject o;
        o.Str("Name", lot->Name())
            .Num("EcLongitude", lot->EcLongitude())
            .Str("ZodiacPosition", U(lot->ZodiacPosition()))
            .Int("TopicalHouse", lot->TopicalHouse())
            .Str("LongFormula", lot->LongFormula())
            .Str("Formula", U(lot->Formula()))
            .Str("Author", lot->Author())
            .Str("Topic", lot->Topic())
            .Str("Description", U(lot->Description()));
        if (po.hints && !lot->Hint().empty()) o.Str("Hint", U(lot->Hint()));
        lots.push_back(o.Text());
    }
    const char* signs[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                           "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    JsonObject asc;
    // Sign numbers run from 1 to 12 and signs[s - 1] maps 1 to Aries, so the keys run from
    // AriesAsc to PiscesAsc.
    for (int s = 1; s <= 12; ++s) asc.Str(std::string(signs[s - 1]) + "Asc", c.SignAsc(s));
    std::vector<std::string> signHints;
    // A plain array of twelve hint strings in sign order, Aries first, present only with --hints.
    if (po.hints)
        for (int s = 1; s <= 12; ++s) signHints.push_back(JsonString(c.SignMiddle(s).Hint()));

    JsonObject o;
    o.Str("ChartName", c.ChartName())
        .Str("ChartDate", c.ChartDate())
        .Str("ChartTime", c.ChartTime())
        .Str("ChartZone", c.ChartZone())
        .Str("ChartPlace", c.ChartPlace())
        .Str("ChartLatitude", c.ChartLatitude())
        .Str("ChartLongitude", c.ChartLongitude())
        .Str("ChartZodiac", c.ChartZodiac())
        .Str("ChartHouse", c.ChartHouse())
        .Str("ChartCoord", c.ChartCoord())
        .Str("ChartNode", c.ChartNode())
        .Num("JulianDate", c.JulianDate())
        .Num("TimeZone", dt.TimeZone())
        .Bool("IsDiurnal", c.IsDiurnal())
        .Num("ObliquityEcliptic", hub.ObliquityEcliptic())
        .Str("PlanetaryDay", c.PlanetaryDay())
        .Str("PlanetaryHour", c.PlanetaryHour());
    // Sunrise and sunset are added only when c is the hub's first chart. A progressed or transit
    // chart in slot 2 leaves them out.
    if (&c == &hub.BirthChart1()) o.Str("Sunrise", hub.StrSunrise()).Str("Sunset", hub.StrSunset());
    o
        .Raw("Points", JsonArray(points))
        .Raw("Lots", JsonArray(lots))
        .Raw("SignAscensions", asc.Text());
    if (po.hints) o.Raw("SignHints", JsonArray(signHints));
    // The lunation's Julian date is taken from the hub, not from c, and its local time is shown in
    // dt's zone and date order.
    o.Raw("PrenatalLunation", JsonObject()
                                  .Bool("PNLunationNew", c.PNLunationNew())
                                  .Num("EcLongitude", c.PrenatalLunation().EcLongitude())
                                  .Str("ZodiacPosition", U(c.PrenatalLunation().ZodiacPosition()))
                                  .Num("JulianDate", hub.LunationJulianDate())
                                  .Str("LocalTime", LocalTimeText(hub.LunationJulianDate(), dt.TimeZone(), dt.DateOrder()))
                                  .Text())
        .Str("Predominator", c.Predominator())
        .Str("DomicileMaster", c.DomicileMaster())
        .Str("JointDomMaster", c.JointDomMaster())
        .Str("Helmsman", c.Helmsman())
        .Bool("HelmsmanAtHelm", c.HelmsmanAtHelm())
        .Str("TrigonLord1Name", c.TrigonLord1Name())
        .Str("TrigonLord2Name", c.TrigonLord2Name())
        .Str("TrigonLord3Name", c.TrigonLord3Name())
        .Str("TriplicityLord1", c.TriplicityLord1())
        .Str("TriplicityLord2", c.TriplicityLord2())
        .Str("TriplicityLord3", c.TriplicityLord3());
    std::vector<std::string> notes;
    // The hub's ephemeris notes end up inside the object, so JSON output needs no separate stderr
    // lines.
    for (const auto& line : hub.SENotes().Lines()) notes.push_back(JsonString(line));
    o.Raw("Messages", JsonArray(notes));
    return o.Text();
}

// Plain-text form of the same data in fixed-width columns. It applies the same Judge call and the
// same nine-lot cut as ChartJson.
std::string ChartText(TFormSwissEph& hub, TCMChartData& c, const TCMDateTime& dt, const PrintOptions& po) {
    Judge(c, po.allLots);
    std::ostringstream s;
    s << c.ChartName() << ": " << c.ChartDate() << " " << c.ChartTime() << ", zone " << dt.TimeZone() << ", "
      << c.ChartPlace() << " (" << c.ChartLatitude() << ", " << c.ChartLongitude() << ")\n";
    s << c.ChartZodiac() << ", " << c.ChartHouse() << ", " << c.ChartCoord() << ", " << c.ChartNode() << "; "
      << (c.IsDiurnal() ? "day" : "night") << " chart; JD " << Fixed(c.JulianDate(), 6) << " UT\n";
    // The first chart shows its planetary day, hour, sunrise and sunset. Any other chart instead
    // names the first chart it was computed against.
    if (&c == &hub.BirthChart1())
        s << "Planetary day " << hub.PlanetaryDay() << ", hour " << hub.PlanetaryHour() << "; sunrise "
          << hub.StrSunrise() << ", sunset " << hub.StrSunset() << "\n\n";
    else
        s << "Against " << hub.BirthChart1().ChartName() << " (" << hub.BirthChart1().ChartDate() << " "
          << hub.BirthChart1().ChartTime() << ")\n\n";

    // These widths (17, 18, 10, 4, 4, 3, then 9 each) must match the row output below, or the
    // columns drift.
    s << std::left << std::setw(17) << "Point" << std::setw(18) << "Position" << std::right << std::setw(10)
      << "Longitude" << std::setw(4) << "WS" << std::setw(4) << "QH" << std::setw(3) << "R" << "  " << std::left
      << std::setw(9) << "Domicile" << std::setw(9) << "Exalt" << std::setw(9) << "Trigon" << std::setw(9)
      << "Bound" << std::setw(9) << "Decan" << "\n";
    for (const auto& r : Points(c)) {
        TPosition& p = *r.point;
        s << std::left << std::setw(17) << r.label << std::setw(18) << U(p.ZodiacPosition()) << std::right
          << std::setw(10) << Fixed(p.EcLongitude(), 4) << std::setw(4) << p.TopicalHouse() << std::setw(4)
          << p.DynamicalHouse() << std::setw(3) << (Retrograde(r, c) ? "R" : "") << "  " << std::left
          << std::setw(9) << U(p.Domicile()) << std::setw(9) << U(p.Exaltation()) << std::setw(9) << U(p.Trigon())
          << std::setw(9) << U(p.Confine()) << std::setw(9) << U(p.Decan()) << "\n";
    }
    s << "\n" << std::left << std::setw(9) << "Planet" << std::setw(10) << "Sect" << std::setw(7) << "Score"
      << std::setw(9) << "Chariot" << std::setw(5) << "Joy" << std::setw(20) << "Wind" << std::setw(6) << "Speed"
      << "Phase\n";
    // The sect table covers only the seven planets, in the chart's Planet(0..6) order. Wind is
    // padded to 20 and speed to 6 before the phase text.
    for (int i = 0; i < 7; ++i) {
        TPlanet& p = c.Planet(i);
        const std::string phase = PhaseText(Phase(c, p));
        s << std::left << std::setw(9) << p.Name() << std::setw(10) << p.SectStatus() << std::setw(7) << p.Score()
          << std::setw(9) << p.ChariotStatus() << std::setw(5) << (p.InJoy() ? "Yes" : "No") << std::setw(20)
          << p.WindPrimary() << std::setw(6) << p.Fast() << phase << "\n";
    }

    s << "\nLots\n";
    int n = 0;
    for (const auto& lot : c.Lots()) {
        // Counts the lots printed and stops after nine unless --lots all was given.
        if (!po.allLots && n >= 9) break;
        ++n;
        s << "  " << std::left << std::setw(20) << lot->Name() << std::setw(18) << U(lot->ZodiacPosition())
          << std::setw(8) << lot->Author() << lot->LongFormula() << "\n";
    }
    const char* signs[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                           "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    s << "\nSign ascensions (years) and houses from the Ascendant\n";
    for (int sg = 1; sg <= 12; ++sg)
        s << "  " << std::left << std::setw(12) << signs[sg - 1] << std::right << std::setw(6) << c.SignAsc(sg)
          << std::setw(4) << c.HouseOfSign(sg) << "\n";
    s << "\nPredominator " << c.Predominator() << "; domicile master " << U(c.DomicileMaster())
      << "; bound master " << U(c.JointDomMaster()) << "; helmsman " << c.Helmsman()
      << (c.HelmsmanAtHelm() ? " (at the helm)" : "") << "\n";
    s << "Sect-light triplicity lords " << c.TrigonLord1Name() << ", " << c.TrigonLord2Name() << ", "
      << c.TrigonLord3Name() << "; Ascendant's " << c.TriplicityLord1() << ", " << c.TriplicityLord2() << ", "
      << c.TriplicityLord3() << "\n";
    s << "Prenatal lunation: " << (c.PNLunationNew() ? "New Moon" : "Full Moon") << " at "
      << U(c.PrenatalLunation().ZodiacPosition()) << ", "
      << LocalTimeText(hub.LunationJulianDate(), dt.TimeZone(), dt.DateOrder()) << "\n";

    // Hints cover every point, the first nine lots even with --lots all, and the twelve sign
    // middles. Empty hints are skipped by put.
    if (po.hints) {
        s << "\nHints\n";
        auto put = [&](const TPosition& p) {
            if (p.Hint().empty()) return;
            std::string h = U(p.Hint());
            // Carriage returns in a hint become newlines, so a terminal does not return to the
            // start of a line and write over it.
            for (char& ch : h)
                if (ch == '\r') ch = '\n';
            s << h << "\n\n";
        };
        for (const auto& r : Points(c)) put(*r.point);
        for (std::size_t k = 0; k < 9 && k < c.Lots().size(); ++k) put(*c.Lots()[k]);
        for (int sg = 1; sg <= 12; ++sg) put(c.SignMiddle(sg));
    }
    return s.str();
}

// One line per chart of a batch.
std::string ChartLine(TFormSwissEph& hub, TCMChartData& c) {
    // The --all text line: name, date and time, day or night, Ascendant, MC, the seven planets,
    // Fortune, the prenatal lunation and day/hour, each field separated by a tab.
    std::ostringstream s;
    s << c.ChartName() << "\t" << c.ChartDate() << " " << c.ChartTime() << "\t" << (c.IsDiurnal() ? "day" : "night")
      << "\tAsc " << U(c.Ascendant().ZodiacPosition()) << "\tMC " << U(c.Midheaven().ZodiacPosition());
    for (int i = 0; i < 7; ++i) s << "\t" << c.Planet(i).Name() << " " << U(c.Planet(i).ZodiacPosition());
    s << "\tFortune " << U(c.Fortune().ZodiacPosition()) << "\t" << (c.PNLunationNew() ? "New" : "Full") << " "
      << U(c.PrenatalLunation().ZodiacPosition()) << "\t" << hub.PlanetaryDay() << "/" << hub.PlanetaryHour();
    return s.str();
}

}  // namespace

// All options are read before ReportLeftovers looks for strays: output switches first, then cast
// options, then progression and transit options, then the chart source.
int RunChartCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout << kHelp;
        return 0;
    }
    PrintOptions po;
    po.json = a.Flag("--json");
    po.hints = a.Flag("--hints");
    po.glyphs = a.Flag("--glyphs");
    // --lots takes all or hermetic. Hermetic keeps the default cut at nine lots.
    if (auto lots = a.Value("--lots")) {
        if (*lots == "all") po.allLots = true;
        else if (*lots != "hermetic") return Bad("--lots takes all or hermetic");
    }

    TChartOptions opt;
    opt.UseGlyph = po.glyphs;
    std::string error;
    if (!ReadCastOptions(a, opt, error)) return Bad(error);

    int progressed = -1;
    // progressed becomes the index in this list (0 secondary, 1 tertiary, 2 solararc), matching
    // kinds[] below; -1 means the option was not given.
    if (!ReadChoice(a, "--progressed", {"secondary", "tertiary", "solararc"}, progressed, error)) return Bad(error);
    auto target = a.Value("--target");
    auto transits = a.Value("--transits");
    auto targetTime = a.Value("--target-time");
    if (!a.MissingValue().empty()) return Bad("option " + a.MissingValue() + " needs a value");
    // --progressed and --target require each other, and --transits excludes --progressed.
    // --target-time may go with either.
    if (progressed >= 0 && !target) return Bad("--progressed needs --target DATE");
    if (target && progressed < 0) return Bad("--target belongs to --progressed");
    if (transits && progressed >= 0) return Bad("give either --progressed or --transits, not both");

    int dst = -1;  // how to read a target time the clocks skip or repeat
    int dateOrder = kDateOrderScientific;  // of typed dates (--date-order)
    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;  // charts of the file with values that must not be cast
    int index = 0;
    auto file = a.Value("--file");
    const bool all = a.Flag("--all");
    unsigned threads = 0;  // every core
    if (auto t = a.Value("--threads")) {
        // A thread per chart (or per unsigned wrap of "-1") helps nothing and
        // can exhaust the system's threads: 1 to the number of cores.
        const unsigned cores = BatchThreadCount(0);
        const std::string range = "--threads takes a whole number from 1 to " + std::to_string(cores) +
                                  " (the cores of this machine)";
        // BatchThreadCount(0) gives the upper bound, so on 8 cores "--threads 12" or "--threads 0"
        // is refused.
        const auto n = ReadInteger(*t, 1, static_cast<long long>(cores));
        if (!n) return Bad(range);
        threads = static_cast<unsigned>(*n);
    }
    if (file) {
        // For a file, --date-order tells how the file's dates are read. For a typed chart,
        // ReadMomentOptions reads it instead.
        if (!ReadDateOrderOption(a, dateOrder)) return Bad("--date-order takes european, american or scientific");
        auto name = a.Value("--chart");
        auto idx = a.Value("--index");
        // The three flags are summed as 0 or 1 each. A sum of 1 means exactly one was given, so
        // none, or --chart with --index, is refused.
        if (static_cast<int>(all) + static_cast<int>(name.has_value()) + static_cast<int>(idx.has_value()) != 1)
            return Bad("with --file give one of --chart NAME, --index N or --all");
        if (!ReadDstOption(a, dst)) return 2;
        if (ReportLeftovers(a, "chart")) return 2;
        // problems lists the charts with values that must not be cast, by index. Charts read
        // before a fault in the file are kept.
        if (!ReadCastableCharts(*file, dateOrder, charts, problems)) return 2;
        if (name) {
            // A negative index means no chart has that name.
            index = charts.IndexOfName(*name);
            if (index < 0) return Bad("No chart named '" + *name + "' in " + *file);
        } else if (idx) {
            // ReadInteger caps the text at 1e9. The index is then checked against the file, so
            // --index 5 on a 3-chart file gives "between 0 and 2".
            const auto n = ReadInteger(*idx, 0, 1000000000);
            if (!n) return Bad("--index takes a whole number");
            index = static_cast<int>(*n);
            if (index < 0 || index >= charts.Count())
                return Bad("--index must lie between 0 and " + std::to_string(charts.Count() - 1));
        }
        // A single chosen chart with a value fault is refused outright. With --all, such charts
        // are reported and skipped further on.
        if (!all)
            for (const auto& p : problems)
                if (p.index == index) return Bad(p.error.ErrorText());
    } else {
        if (all) return Bad("--all needs --file");
        // A typed chart is named "Chart" and is natal unless --name and --type say otherwise.
        std::string chartName = a.Value("--name").value_or("Chart");
        int type = kChartTypeNatal;
        if (!ReadChoice(a, "--type", {"event", "natal", "horary"}, type, error)) return Bad(error);
        TCMDateTime dt;
        MomentOptions m;
        if (!ReadMomentOptions(a, dt, m)) return 2;
        // A target time is later read with the same --dst and --date-order that the moment options
        // consumed.
        dst = m.dst;
        dateOrder = m.dateOrder;
        if (ReportLeftovers(a, "chart")) return 2;
        // The typed chart becomes the only item of the collection, so index stays 0 and file and
        // command-line charts share the same casting path.
        charts.AddBirthChartItem(chartName, type, DateStyleName(m.dateOrder), "", false, dt.Longitude(), dt.Latitude(), m.zoneText,
                                 dt.TimeZone(), m.localTime, dt.LocalDate(), m.place, 0, "", "", "", 0);
    }

    if (all) {
        // --all only prints the charts themselves, so it refuses any target options.
        if (progressed >= 0 || transits) return Bad("--all casts the charts themselves; leave out --progressed and --transits");
        TBatchCastSettings settings;
        settings.Options = opt;
        settings.Hints = true;  // the hint step also computes the lots
        settings.Threads = threads;
        // Charts with values that must not be cast are reported and skipped.
        std::vector<bool> skip(static_cast<std::size_t>(charts.Count()), false);
        for (const auto& p : problems) {
            std::cerr << p.error.ErrorText() << " (chart \"" << charts.GetBirthChartItem(p.index).ChartName()
                      << "\" skipped)\n";
            // The problem indices index the file's charts, and skip is sized to match.
            skip[static_cast<std::size_t>(p.index)] = true;
        }
        TBirthChartCollection castable;
        // castable keeps the remaining charts in file order. The indices passed to the result
        // callback therefore count castable charts, not the file's.
        castable.Reserve(charts.Count() - static_cast<int>(problems.size()));
        for (int i = 0; i < charts.Count(); ++i)
            if (!skip[static_cast<std::size_t>(i)]) castable.Add(charts.GetBirthChartItem(i));
        // Each chart's line (or JSON object) is written as soon as it and the
        // charts before it are cast: the batch is never held whole.
        int failed = 0;
        // The first callback formats a chart from the hub it was cast in, where it sits in
        // BirthChart1. The second receives each result with its index in castable and an error
        // text that is empty on success.
        CastCollectionInOrder<std::string>(
            castable, settings,
            [&](TFormSwissEph& hub, int) {
                return po.json ? ChartJson(hub, hub.BirthChart1(), hub.DateTime1(), po)
                               : ChartLine(hub, hub.BirthChart1());
            },
            [&](int i, std::string& line, const std::string& error) {
                // A chart that failed to cast is named on stderr and counted, and its line is not
                // printed.
                if (!error.empty()) {
                    std::cerr << castable.GetBirthChartItem(i).ChartName() << ": " << error << "\n";
                    ++failed;
                    return;
                }
                std::cout << line << "\n";
            });
        // Returns 1 when any chart failed to cast or was skipped for a value fault, otherwise 0.
        return failed || !problems.empty() ? 1 : 0;
    }

    // The single-chart path: one hub gets the options and the collection, and chart `index` is
    // cast into slot 1.
    TFormSwissEph hub;
    hub.SetOptions(opt);
    hub.SetOpenCollection(&charts);
    hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), index, 1, false);
    {
        const TCMDateTime& dt = hub.DateTime1();
        // Unreadable date, time, latitude and longitude are read back from the DateTime after the
        // cast, in this order. A chart with several faults reports the date first.
        if (dt.DateException()) return Bad(std::string(kDateMessage));
        if (dt.TimeException()) return Bad(std::string(kTimeMessage));
        if (dt.LatException()) return Bad(std::string(kLatitudeMessage));
        if (dt.LongException()) return Bad(std::string(kLongitudeMessage));
        const TBirthChartItem& item = charts.GetBirthChartItem(index);
        // The chart's moment must lie in the ephemeris. The refusal names the chart with its
        // stored date and time.
        if (!MomentInEphemeris(dt.JulianDate(), item.ChartName() + " (" + item.Date() + " " + item.Time() + ")"))
            return 2;
    }
    TCMChartData* shown = &hub.BirthChart1();
    TCMDateTime* shownDT = &hub.DateTime1();
    if (progressed >= 0 || transits) {
        // The monitor place is set to the chart's own coordinates, zone and date order, so slot 2
        // is computed at the chart's place.
        const TBirthChartItem& base = charts.GetBirthChartItem(index);
        THubPlace place;
        place.Latitude = base.Latitude();
        place.Longitude = base.Longitude();
        place.TimeZone = base.TimeZone();
        place.PlaceName = base.PlaceName();
        place.ZoneText = base.ZoneInfo();
        place.DateOrder = ChartDateOrder(base, dateOrder);
        hub.SetMonitorPlace(place);
        // The target date at the given local time (noon unless told) at the
        // chart's place, in the zone in force at that moment.
        int y = 0, mo = 0, d = 0;
        const std::string& targetDate = progressed >= 0 ? *target : *transits;
        if (!ReadTypedDate(targetDate, dateOrder, y, mo, d)) return 2;
        // Without --target-time the target is read at noon.
        const auto t = ParseTimeText(targetTime.value_or("12:00:00 PM"));
        if (!t) return Bad("cannot read the time '" + *targetTime + "'\n" + std::string(kTimeMessage));
        const TCMDateTime& natal = hub.DateTime1();
        // The chart's zone text, stored offset, UT moment and coordinates (north and east
        // positive) let TargetMoment find the zone in force on the target date.
        const ChartZone cz{base.ZoneInfo(), base.TimeZone(), natal.JulianDate(), natal.DecimalLatitude(),
                           natal.DirectionalLong()};
        double targetJD = 0, targetZone = 0;
        if (!TargetMoment(cz, y, mo, d, *t, dst, targetDate + " " + FormatLongTimePrecise(*t), targetJD, targetZone))
            return 2;
        if (!MomentInEphemeris(targetJD, targetDate)) return 2;
        // A progression counts the days lived since birth: a target before
        // birth has none, and is refused rather than read as an age forward.
        if (progressed >= 0 && targetJD < natal.JulianDate())
            return Bad("--target " + targetDate + " lies before the chart's moment; a progression runs from birth on");
        // The target in its own zone; its Julian date is the moment slot 2 is computed for.
        TCMDateTime when;
        when.SetTimeZone(targetZone);
        when.SetJulianDate(targetJD);
        // For example, a chart stored at 8 hours west with a summer target at 7 hours west: the
        // monitor place is reset to 7, and its zone text becomes that offset's text.
        if (targetZone != base.TimeZone()) {
            // The target's clock is in the offset then in force, and says so.
            place.TimeZone = targetZone;
            place.ZoneText = ZoneOffsetText(targetZone);
            hub.SetMonitorPlace(place);
        }
        if (transits) {
            // Transits of the target moment are computed into slot 2, against the chart in slot 1.
            hub.GetPlanetTransits(hub.DateTime(2), hub.SEIChart(2), hub.BirthChart(2), when.JulianDate(), 2);
        } else {
            // Indexed by progressed, so 0, 1 and 2 give Secondary, Tertiary and Solar Arc.
            const char* kinds[] = {"Secondary", "Tertiary", "Solar Arc"};
            hub.GetPlanetProgressed(hub.DateTime(2), hub.SEIChart(2), hub.BirthChart(2), when.JulianDate(),
                                    kinds[progressed], 2);
        }
        // From here on the printers show slot 2, while ChartText still names BirthChart1 as the
        // chart it was computed against.
        shown = &hub.BirthChart(2);
        shownDT = &hub.DateTime(2);
    }
    if (po.json) {
        std::cout << ChartJson(hub, *shown, *shownDT, po) << "\n";
    } else {
        std::cout << ChartText(hub, *shown, *shownDT, po);
        // In text mode the ephemeris notes go to stderr. In JSON mode they are inside the object
        // under Messages.
        for (const auto& line : hub.SENotes().Lines()) std::cerr << "ephemeris: " << line << "\n";
    }
    return 0;
}

}  // namespace quorvel::cli
