// quorvel-cli file: create, list, extend, import, back up and restore chart files.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "CliArgs.h"
#include "CliExchange.h"
#include "CliMoment.h"
#include "Commands.h"
#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartTextImport.h"
#include "chartfiles/ChartTextPlace.h"
#include "time/CMDateTime.h"
#include "time/TimeText.h"

namespace quorvel::cli {

namespace {

// Exit statuses returned by every subcommand: 0 when all went through, 1 when a file could not be
// read or written or a chart was refused, and 2 when the command line itself was wrong.
constexpr int kOk = 0, kFailed = 1, kBadInput = 2;

// The whole usage text. It goes to stdout when help is asked for, and to stderr with status 2 when
// the file command is given no subcommand at all.
const char* const kFileHelp =
    "usage: quorvel-cli file new FILE.hcx...\n"
    "       quorvel-cli file list FILE.hcx [--json] [--date-order ORDER]\n"
    "       quorvel-cli file add FILE.hcx --name NAME --date DATE --time TIME --lat TEXT --lon TEXT\n"
    "                                     (--zone HOURS | --tz NAME [--dst on|off]) [--zone-text TEXT]\n"
    "                                     [--place PLACE]\n"
    "                                     [--type natal|event|horary] [--source TEXT] [--notes TEXT]\n"
    "                                     [--date-order ORDER]\n"
    "       quorvel-cli file import FILE.hcx OLD.cht... [--date-order ORDER]\n"
    "       quorvel-cli file import FILE.hcx SOURCE --format aaf|csv|cht [--zone-sign east|west]\n"
    "       quorvel-cli file export FILE.hcx --format aaf|csv|jsonl [--out F] [--zone-sign east|west]\n"
    "       quorvel-cli file backup FILE.hcx...\n"
    "       quorvel-cli file restore FILE.hcx...\n"
    "\n"
    "Chart files (.hcx) hold many charts; 'new' makes an empty one, 'list' shows its charts, 'add'\n"
    "appends one chart, 'import' appends the charts of old single-chart .cht files, 'backup' copies each\n"
    "file to the same name with .bak, and 'restore' copies the .bak back over the file.\n"
    "A file is only rewritten, backed up or restored from when it reads completely (every chart whole,\n"
    "as many as its first line says) and is not read-only; writers of one file wait for each other\n"
    "(a lock file FILE.hcx.lock exists while one writes). A chart whose values are impossible (latitude\n"
    "past 90, zone beyond 24 hours, no name, a date no calendar has) is kept and reported by line.\n"
    "\n"
    "Exchange formats ('import --format', 'export --format'; .cht import stays the default):\n"
    "  aaf    #A93:name,first name,sex,d.m.yyyy[g|j],hh:mm[:ss],place,country and\n"
    "         #B93:Julian day UT,48n51[:ss],2e21[:ss],1hE00 (zone, E east/W west),daylight saving;\n"
    "         other lines are passed over. Years are astronomical (-43 is 44 BC); a date without g/j\n"
    "         is in the program's calendar (Julian before 5 October 1582). A Julian day must agree\n"
    "         with date, time and zone within a minute (with or without the daylight-saving hours).\n"
    "         \"Surname, First\" is written as two fields; other commas in a field become ';'.\n"
    "         AAF holds no chart type, source, notes or zone text (an imported chart is natal).\n"
    "  csv    header row name,date,time,zone,latitude,longitude,place,type,source,notes,zone_text\n"
    "         (RFC 4180 quoting, UTF-8); date year-month-day (astronomical year, same calendar),\n"
    "         time hh:mm[:ss] on 24 hours, zone an offset east of Greenwich (+01:00, -05:30, 5.5, Z)\n"
    "         or an IANA name (Europe/Paris, read at the chart's moment), latitude and longitude in\n"
    "         decimal degrees north and east positive (or 48N51 24). --zone-sign west reads and\n"
    "         writes offsets west positive, as the program shows them.\n"
    "  jsonl  (export only) one JSON object per line with the CSV fields and julian_day (UT).\n"
    "A record that does not read is reported by line and skipped whole; the others are added\n"
    "(a name the file already holds is refused, as always). Export writes to stdout, or with --out\n"
    "to F under F's lock, whole and atomically; a chart that cannot be written is reported.\n"
    "\n"
    "  --date DATE         local date in the date order: 2024/6/21, 2024-06-21, -500/3/1, 44/3/15 BC\n"
    "  --time TIME         local clock time: 12:00, 7:34:19 AM, 19.34\n"
    "  --lat TEXT          latitude such as \"44N3 7\"\n"
    "  --lon TEXT          longitude such as \"123W5 12\"\n"
    "  --zone HOURS        zone in hours, positive west of Greenwich (5 = Eastern Standard Time)\n"
    "  --tz NAME           an IANA zone such as America/New_York; its offset at that moment (the local\n"
    "                      mean time of --lon before the zone's first change)\n"
    "  --dst on|off        a time the clocks skip or repeat is refused unless this chooses: on reads\n"
    "                      it with the larger offset (daylight-saving time), off with the smaller\n"
    "  --zone-text TEXT    the zone as shown with the chart (default: \"Zone +5:00\" or \"EDT +4:00\")\n"
    "  --type TYPE         natal (default), event or horary\n"
    "  --source TEXT       the source rating, e.g. \"AA - from birth record\"\n"
    "  --notes TEXT        free notes; line breaks are kept\n"
    "  --date-order ORDER  european (d/m/y), american (m/d/y) or scientific (y/m/d, the default)\n"
    "  --json              list the charts as JSON\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written (or a chart was refused), 2 bad input.\n";

// An absent --date-order leaves scientific. Any word other than the three names prints a message
// and returns false with order untouched, and every caller then returns kBadInput.
bool ReadDateOrder(CliArgs& a, int& order) {
    auto v = a.Value("--date-order");
    if (!v || *v == "scientific") order = kDateOrderScientific;
    else if (*v == "european") order = kDateOrderEuropean;
    else if (*v == "american") order = kDateOrderAmerican;
    else {
        std::cerr << "--date-order takes european, american or scientific\n";
        return false;
    }
    return true;
}

// Resolves the path against the current directory and normalises it, so "x/../a.hcx" becomes the
// absolute path of "a.hcx". If std::filesystem::absolute fails, the path is returned exactly as
// typed.
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// "+5:00", "-1:00", "0:00", "+4:56" as the zone chooser writes offsets.
std::string OffsetText(double hoursWest) {
    // Rounds to whole minutes before splitting into hours and minutes. For example, 5.5 gives 330
    // minutes and so "+5:30", while -4.9333 gives 296 minutes and so "-4:56". The sign is dropped
    // only when rounding reaches zero, so 0.004 hours prints "0:00".
    const long minutes = std::lround(std::fabs(hoursWest) * 60.0);
    char buf[32];
    const char* sign = minutes == 0 ? "" : (hoursWest > 0 ? "+" : "-");
    std::snprintf(buf, sizeof buf, "%s%ld:%02ld", sign, minutes / 60, minutes % 60);
    return buf;
}

// The file names are positional, so only options are checked.
bool UnknownOption(const CliArgs& a, const char* command) {
    // Prints the first option that FirstUnknownOption reports and returns true, and the caller
    // then exits with kBadInput. Each caller first reads its own options with Value or Flag, and
    // only then makes this check.
    std::string unknown = a.FirstUnknownOption();
    if (unknown.empty()) return false;
    std::cerr << "quorvel-cli " << command << ": unknown option " << unknown << " (see --help)\n";
    return true;
}

// Prints the error's own text and yields kFailed. A caller can therefore report and set its status
// in one expression, as RunBackup does.
int ReportFileError(const ChartFileError& e) {
    std::cerr << e.ErrorText() << "\n";
    return kFailed;
}

// ---- new ------------------------------------------------------------------

int RunNew(CliArgs& a) {
    // An unknown option refuses the whole command before any file is created.
    if (UnknownOption(a, "file new")) return kBadInput;
    auto files = a.Positionals();
    if (files.empty()) return Bad("quorvel-cli file new: name the chart file to create (see --help)");
    int status = kOk;
    // The path is taken by value so that the extension can be appended. "notes" becomes
    // "notes.hcx" and "a.txt" becomes "a.txt.hcx", but "a.hcx" is left as it is.
    for (std::string path : files) {
        if (std::filesystem::path(path).extension() != ".hcx") path += ".hcx";
        std::error_code ec;
        // An existing file is never overwritten. This form of exists does not throw; on a
        // filesystem fault it sets ec and yields false, so CreateChartFile is still attempted and
        // reports the fault itself.
        if (std::filesystem::exists(path, ec)) {
            std::cerr << path << ": You need to type in a unique file name.\n";
            // Names are handled one by one. A refused name makes the status 1, but the names after
            // it are still created.
            status = kFailed;
            continue;
        }
        if (auto e = CreateChartFile(path)) {
            status = ReportFileError(*e);
            continue;
        }
        std::cout << path << " chart file has been created.\n";
    }
    return status;
}

// ---- list -----------------------------------------------------------------

std::string ChartJson(const TBirthChartItem& c) {
    // Emits every stored field of the chart. This includes fields that the tab-separated listing
    // leaves out: the saved flag, the moon degree, the lord of the year, the source file and the
    // chart index.
    JsonObject o;
    o.Str("name", c.ChartName())
        .Int("type", c.ChartType())
        .Str("type_text", ChartTypeText(c.ChartType()))
        .Str("date", c.Date())
        .Str("date_style", c.DateStyle())
        .Str("time", c.Time())
        .Num("zone", c.TimeZone())
        .Str("zone_text", c.ZoneInfo())
        .Str("place", c.PlaceName())
        .Str("latitude", c.Latitude())
        .Str("longitude", c.Longitude())
        .Str("source", c.RoddenRating())
        .Str("notes", c.Notes())
        .Bool("saved", c.Saved())
        .Num("moon_degree", c.MoonDeg())
        .Str("lord_of_year", c.LordOfYear())
        .Str("chart_file", c.DataBaseName())
        .Int("chart_index", c.ChartIndex());
    return o.Text();
}

// Charts whose values chart entry would refuse: by file and line.
void ReportProblems(const std::vector<ChartRecordProblem>& problems, const TBirthChartCollection& charts) {
    // p.index is a position in charts, so the problems must come from the same ReadChartFile call
    // that filled charts.
    for (const auto& p : problems)
        std::cerr << p.error.ErrorText() << " (chart \"" << charts.GetBirthChartItem(p.index).ChartName()
                  << "\" cannot be cast)\n";
}

int RunList(CliArgs& a) {
    // --json and --date-order are read before UnknownOption is checked, as every command here does
    // with its own options.
    const bool json = a.Flag("--json");
    int order = kDateOrderScientific;
    if (!ReadDateOrder(a, order)) return kBadInput;
    if (UnknownOption(a, "file list")) return kBadInput;
    auto files = a.Positionals();
    if (files.size() != 1) return Bad("quorvel-cli file list: name one chart file (see --help)");

    TBirthChartCollection charts;
    std::vector<ChartRecordProblem> problems;
    // The range of moments passed to the reader, so that charts whose moment falls outside it come
    // back as entries in problems.
    const ChartMomentRange moments = CastableMoments();
    auto error = ReadChartFile(files[0], order, charts, &problems, &moments);
    // A Format error means the file was read only up to a fault, so its charts are still listed
    // below. Any other kind of error ends the command here with status 1.
    if (error && error->kind != ChartFileError::Kind::Format) return ReportFileError(*error);

    // Whatever was read before a fault is shown; the fault follows on stderr.
    if (json) {
        std::vector<std::string> items;
        items.reserve(static_cast<size_t>(charts.Count()));
        for (const auto& c : charts) items.push_back(ChartJson(c));
        std::cout << JsonArray(items) << "\n";
    } else {
        int n = 0;
        for (const auto& c : charts) {
            // n is the 1-based position in the listing. It is unrelated to the chart_index field
            // that the JSON output carries.
            std::cout << ++n << ". " << c.ChartName() << "\t" << c.Date() << "\t" << c.Time() << "\t"
                      << c.ZoneInfo() << "\t" << c.PlaceName() << "\t" << c.Latitude() << "\t"
                      << c.Longitude() << "\t" << ChartTypeText(c.ChartType()) << "\t" << c.RoddenRating()
                      << "\n";
        }
        // A count of 1 prints "1 chart"; 0 or more than 1 prints "N charts".
        std::cout << charts.Count() << (charts.Count() == 1 ? " chart" : " charts") << "\n";
    }
    ReportProblems(problems, charts);
    // A partly read file always ends with status 1, even when no chart reported a problem, and the
    // warning explains why writers will leave it alone.
    if (error) {
        ReportFileError(*error);
        std::cerr << files[0] << " is not completely read; 'file add' and 'file import' will not rewrite it "
                                 "until it is mended.\n";
        return kFailed;
    }
    // Charts with impossible values are still listed, but their presence makes the status 1.
    return problems.empty() ? kOk : kFailed;
}

// ---- add / import -------------------------------------------------------------

// Appends the new charts whose names the file does not hold yet and rewrites
// the file, under its lock and only when it reads completely; reports as the
// chart file manager does.
int SaveInto(const std::string& path, const TBirthChartCollection& pool, int order) {
    // Computed once, so that every chart added in this call records the same absolute file name.
    const std::string full = AbsolutePath(path);
    int saved = 0;
    bool refused = false;
    // The callback receives the file's charts as read and adds the new ones. It returns true only
    // when at least one chart was added; when every name is refused, it returns false.
    auto e = UpdateChartFile(path, order, [&](TBirthChartCollection& file, const std::vector<ChartRecordProblem>&) {
        for (const auto& c : pool) {
            // The search covers charts added earlier in this same loop, because file.Add grows the
            // collection. So if a pool holds two charts with one name, the first is saved and the
            // second is refused.
            if (file.IndexOfName(c.ChartName()) >= 0) {
                std::cerr << "There is already a chart named " << c.ChartName() << " in " << path
                          << "!  Edit this chart name first to save it.\n";
                refused = true;
                continue;
            }
            // Each added chart is marked saved and given the absolute file name, so that the
            // stored chart names the file that holds it.
            TBirthChartItem& added = file.Add(c);
            added.SetSaved(true);
            added.SetDataBaseName(full);
            ++saved;
        }
        return saved > 0;
    });
    // When reading, locking or writing fails, the error is reported and no count is printed.
    if (e) return ReportFileError(*e);
    // The count is printed even when some names were refused; a refused name still makes the
    // status 1.
    std::cout << saved << (saved == 1 ? " chart was saved.\n" : " charts were saved.\n");
    return refused ? kFailed : kOk;
}

// An absent --type means natal. An unknown word returns false and leaves type unchanged.
bool ReadChartType(const std::optional<std::string>& text, int& type) {
    if (!text || *text == "natal") type = kChartTypeNatal;
    else if (*text == "event") type = kChartTypeEvent;
    else if (*text == "horary") type = kChartTypeHorary;
    else return false;
    return true;
}

int RunAdd(CliArgs& a) {
    auto name = a.Value("--name");
    auto dateText = a.Value("--date");
    auto timeText = a.Value("--time");
    auto lat = a.Value("--lat");
    auto lon = a.Value("--lon");
    auto zoneHoursText = a.Value("--zone");
    auto tzName = a.Value("--tz");
    auto zoneText = a.Value("--zone-text");
    auto place = a.Value("--place");
    auto typeText = a.Value("--type");
    auto source = a.Value("--source");
    auto notes = a.Value("--notes");
    auto dstText = a.Value("--dst");
    // Date order and unknown options are checked only after every option above has been read.
    int order = kDateOrderScientific;
    if (!ReadDateOrder(a, order)) return kBadInput;
    if (UnknownOption(a, "file add")) return kBadInput;
    auto files = a.Positionals();
    if (files.size() != 1) return Bad("quorvel-cli file add: name one chart file (see --help)");

    // The required options are checked in this order, and only the first one missing is named. For
    // example, when both --date and --lat are missing, the message names --date.
    for (auto [option, value] : {std::pair{"--name", &name}, {"--date", &dateText}, {"--time", &timeText},
                                 {"--lat", &lat}, {"--lon", &lon}})
        if (!*value) return Bad(std::string("quorvel-cli file add: ") + option + " is required");
    // Present but empty, as with --name "". The size check after it counts bytes, not letters.
    if (name->empty()) return Bad("quorvel-cli file add: the chart needs a name");
    if (name->size() > 255) return Bad("quorvel-cli file add: a chart name has at most 255 characters");
    // Exactly one of --zone and --tz must be given. Both together or neither is bad input.
    if (zoneHoursText && tzName) return Bad("give either --zone or --tz, not both");
    if (!zoneHoursText && !tzName) return Bad("quorvel-cli file add: --zone or --tz is required");
    DstChoice dst = DstChoice::Ask;
    if (dstText) {
        if (*dstText == "on") dst = DstChoice::On;
        else if (*dstText == "off") dst = DstChoice::Off;
        else return Bad("--dst takes on (the daylight-saving reading) or off (standard time)");
        // The --dst word is checked before this, so "--dst maybe" with --zone reports the word,
        // not the missing --tz.
        if (!tzName) return Bad("--dst chooses between the readings of a named zone; a fixed zone has one");
    }

    // Read whole and checked as every other command reads a typed date.
    CalendarDate typed;
    // Yields a message when the date text does not read in the chosen order. Otherwise it fills
    // typed.
    if (auto problem = TypedDateProblem(*dateText, order, typed)) return Bad(*problem);
    std::optional<CalendarDate> date = typed;
    auto dayFraction = ParseTimeText(*timeText);
    // The parsed time is a fraction of a day; 12:00 gives 0.5. It is added to the day number below
    // and multiplied by 86400 to give seconds.
    if (!dayFraction) return Bad(std::string(kTimeFormatMessage));
    if (auto problem = LatitudeTextProblem(*lat)) return Bad(*problem);
    if (auto problem = LongitudeTextProblem(*lon)) return Bad(*problem);
    int type = kChartTypeNatal;
    if (!ReadChartType(typeText, type)) return Bad("--type takes natal, event or horary");

    double zone = 0;
    std::string shownZone;
    if (zoneHoursText) {
        // Accepts -14 to 14 and keeps the value as given, positive west. So 5 is shown as "Zone
        // +5:00" and -5.5 as "Zone -5:30".
        auto z = ReadDecimal(*zoneHoursText, -14, 14);
        if (!z)
            return Bad("Time zone must be a number of hours between -14 and 14, positive west of Greenwich");
        zone = *z;
        shownZone = "Zone " + OffsetText(zone);
    } else {
        // The name must be known to Qt's time-zone data before any moment is worked out in it.
        if (!QTimeZone(QByteArray::fromStdString(*tzName)).isValid()) return Bad(UnknownZoneMessage(*tzName));
        TCMDateTime probe([] { return 2451545.0; });
        // probe is used only to turn the --lon text into the signed value that DirectionalLong
        // gives, which ReadMomentZone needs.
        probe.SetLongitude(*lon);
        // A Julian day starts at noon, so adding 0.5 before the floor gives the number of the
        // local civil day. For example, 2000-01-01 at 00:00 is JD 2451544.5 and at 12:00 is JD
        // 2451545.0, and both floor to day 2451545.
        const double jdLocal = CalendarToJDOn(date->year, date->month, date->day + *dayFraction, date->day);
        const MomentZone z =
            ReadMomentZone(*tzName, probe.DirectionalLong(), static_cast<long long>(std::floor(jdLocal + 0.5)),
                           *dayFraction * 86400.0, FormatDateText(*date, order) + " " + FormatLongTime(*dayFraction),
                           dst);
        // A non-empty problem refuses the chart as bad input. This includes a skipped or repeated
        // clock time when --dst did not choose.
        if (!z.problem.empty()) return Bad(z.problem);
        zone = z.hoursWest;
        // A local-mean-time result is shown as "LMT" followed by the offset, for example "LMT
        // +4:56". Any other result keeps the zone text that ReadMomentZone returned.
        shownZone = z.zoneText == "LMT" ? "LMT " + OffsetText(zone) : z.zoneText;
    }
    // --zone-text replaces only the shown text; the numeric zone used for the chart stays as
    // worked out.
    if (zoneText) shownZone = *zoneText;

    // The place texts in the component's own spelling ("44N03 07" -> "44N3 7").
    TCMDateTime dt([] { return 2451545.0; });
    // Both texts passed the latitude and longitude checks above, so these setters receive values
    // known to read.
    dt.SetLatitude(*lat);
    dt.SetLongitude(*lon);

    TBirthChartCollection pool;
    // A one-chart pool lets a new chart go through the same SaveInto path as imports, with the
    // same duplicate-name refusal and file update. The zero and empty arguments fill fields that a
    // newly typed chart does not have.
    pool.AddBirthChartItem(*name, type, DateStyleName(order), notes.value_or(""), true, dt.Longitude(),
                           dt.Latitude(), shownZone, zone, FormatLongTime(*dayFraction),
                           FormatDateText(*date, order), place.value_or(""), 0, "", "",
                           source.value_or(""), 0);
    // The check of every chart read: here the moment the ephemeris must cover.
    const ChartMomentRange moments = CastableMoments();
    // The assembled chart must pass the same value check as every chart read from a file. A fault
    // here is bad input with status 2, and the file is not touched.
    if (auto fault = ChartValueFault(pool.GetBirthChartItem(0), order, "", {}, &moments)) return Bad(fault->ErrorText());
    return SaveInto(files[0], pool, order);
}

int RunImport(CliArgs& a) {
    int order = kDateOrderScientific;
    if (!ReadDateOrder(a, order)) return kBadInput;
    // Without --format, the files are read as old .cht charts; without --zone-sign, offsets are
    // read east-positive.
    const std::string format = a.Value("--format").value_or("cht");
    const std::string zoneSign = a.Value("--zone-sign").value_or("east");
    if (UnknownOption(a, "file import")) return kBadInput;
    if (format != "cht" && format != "aaf" && format != "csv")
        return Bad("quorvel-cli file import: --format takes aaf, csv or cht");
    if (zoneSign != "east" && zoneSign != "west") return Bad("--zone-sign takes east or west");
    auto files = a.Positionals();
    // The first positional is the target file; each one after it is a source.
    if (files.size() < 2)
        return Bad("quorvel-cli file import: name the chart file, then the files to import (see --help)");

    TBirthChartCollection pool;
    bool faults = false;
    const ChartMomentRange moments = CastableMoments();
    // Exchange formats: a source that fails as a whole is reported and passed over, and the
    // remaining sources are still read.
    if (format != "cht") {
        for (size_t i = 1; i < files.size(); ++i) {
            ExchangeImport read;
            if (auto e = ReadExchangeSource(files[i], format, order, zoneSign == "west", read)) {
                ReportFileError(*e);
                faults = true;
                continue;
            }
            for (const auto& s : read.skipped)
                std::cerr << files[i] << ", line " << s.line << ": " << s.reason << " (skipped)\n";
            // Skipped records mark the run as faulty, but the records that did read are still
            // imported.
            faults = faults || !read.skipped.empty();
            for (const auto& c : read.charts) {
                // The same check as every other chart read.
                if (auto fault = ChartValueFault(c, order, "", {}, &moments)) {
                    std::cerr << files[i] << ": " << fault->ErrorText() << " (skipped)\n";
                    faults = true;
                    continue;
                }
                pool.Add(c);
            }
        }
        // An empty pool skips SaveInto entirely, so the target file is neither locked nor
        // rewritten, and only the zero count is printed.
        const int status = pool.Empty() ? (std::cout << "0 charts were saved.\n", kOk) : SaveInto(files[0], pool, order);
        // Faults raise only a success to 1. A failure from SaveInto keeps its own status.
        return faults && status == kOk ? kFailed : status;
    }
    // The .cht path: every source after the first is imported into the same pool, with the same
    // moment range as list and add use.
    for (size_t i = 1; i < files.size(); ++i) {
        // A refused file is named with its line; the others are imported.
        if (auto e = ImportOldChartFile(files[i], order, pool, &moments)) {
            ReportFileError(*e);
            faults = true;
        }
    }
    // Unlike the exchange path, this calls SaveInto even when the pool is empty; the callback then
    // adds nothing and returns false.
    const int status = SaveInto(files[0], pool, order);
    return faults && status == kOk ? kFailed : status;
}

int RunBackup(CliArgs& a) {
    if (UnknownOption(a, "file backup")) return kBadInput;
    auto files = a.Positionals();
    if (files.empty()) return Bad("quorvel-cli file backup: name the chart files (see --help)");
    int status = kOk;
    int done = 0;
    for (const auto& path : files) {
        // Each file is backed up independently. The status stays 1 once any file has failed, and
        // files that succeed still count toward the closing message.
        if (auto e = BackupChartFile(path))
            status = ReportFileError(*e);
        else
            ++done;
    }
    // The closing note is printed once, and only when at least one backup succeeded.
    if (done > 0)
        std::cout << "Files have been written to backup as *.bak where *.hcx files are located, To restore\n"
                     "from backup, rename .bak files with .hcx extension or use Restore from menu.\n";
    return status;
}

int RunRestore(CliArgs& a) {
    if (UnknownOption(a, "file restore")) return kBadInput;
    auto files = a.Positionals();
    if (files.empty()) return Bad("quorvel-cli file restore: name the chart files (see --help)");
    int status = kOk;
    for (const auto& path : files) {
        if (auto e = RestoreChartFile(path)) {
            // A missing backup: the manager's own words; other faults with the file's name.
            std::cerr << (e->kind == ChartFileError::Kind::NotFound ? e->message : e->ErrorText()) << "\n";
            status = kFailed;
            continue;
        }
        // Names the backup that was copied back, using the path ChartBackupPath gives for this
        // file.
        std::cout << path << " has been restored from " << ChartBackupPath(path) << ".\n";
    }
    return status;
}

}  // namespace

// The first argument picks the subcommand, and only the arguments after it are parsed as options
// and file names.
int RunFileCommand(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << kFileHelp;
        return kBadInput;
    }
    const std::string sub = args[0];
    CliArgs a(std::vector<std::string>(args.begin() + 1, args.end()));
    // A help request among the subcommand's own arguments also prints help, and this check comes
    // before the subcommand is matched. So "file bogus --help" prints help with status 0.
    if (sub == "--help" || sub == "-h" || sub == "help" || a.Help()) {
        std::cout << kFileHelp;
        return kOk;
    }
    if (sub == "new") return RunNew(a);
    if (sub == "list") return RunList(a);
    if (sub == "add") return RunAdd(a);
    if (sub == "import") return RunImport(a);
    // Export reads --date-order here and passes the order on; RunExport handles everything else,
    // including its own option checks.
    if (sub == "export") {
        int order = kDateOrderScientific;
        if (!ReadDateOrder(a, order)) return kBadInput;
        return RunExport(a, order);
    }
    if (sub == "backup") return RunBackup(a);
    if (sub == "restore") return RunRestore(a);
    std::cerr << "quorvel-cli file: unknown subcommand '" << sub << "' (see --help)\n";
    return kBadInput;
}

}  // namespace quorvel::cli
