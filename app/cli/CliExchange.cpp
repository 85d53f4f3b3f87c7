/*
 * Moves charts between the program's chart files and the exchange formats. ReadExchangeSource
 * loads a whole AAF or CSV file and hands it to the matching parser, giving the CSV parser a way
 * to turn named zones into offsets through Qt's zone database. RunExport checks its options, reads
 * one chart file, formats the charts it can, reports each chart left out on stderr, and writes the
 * text to stdout or, under a file lock, atomically to --out.
 */
#include "CliExchange.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <iostream>

#include "chartfiles/ChartExchangeAaf.h"
#include "chartfiles/ChartExchangeCsv.h"
#include "chartfiles/ChartExchangeJsonl.h"

namespace quorvel::cli {

namespace {

constexpr int kOk = 0, kFailed = 1, kBadInput = 2;

// The offset of a named zone at a local moment, in seconds west.
std::optional<int> NamedZoneWest(std::string_view name, const CalendarDate& d, int clockSeconds) {
    // Qt's offset is east-positive, so its sign is flipped: Europe/Paris in July has offsetFromUtc
    // 7200 and gives -7200. A name Qt cannot resolve gives nullopt.
    QTimeZone tz(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    if (!tz.isValid()) return std::nullopt;
    QDateTime local(QDate::fromJulianDay(ProgramDayNumber(d)), QTime(0, 0).addSecs(clockSeconds), tz);
    return -local.offsetFromUtc();
}

}  // namespace

std::optional<ChartFileError> ReadExchangeSource(const std::string& path, std::string_view format, int dateOrder,
                                                 bool zoneWestPositive, ExchangeImport& out) {
    std::string bytes;
    // The read is capped at kMaxExchangeFileBytes; a missing file gets a plainer message before it
    // is returned.
    if (auto e = ReadFileBytes(path, bytes, kMaxExchangeFileBytes)) {
        if (e->kind == ChartFileError::Kind::NotFound) e->message = "the file does not exist";
        return e;
    }
    // Any format other than "aaf" is parsed as CSV.
    if (format == "aaf") {
        out = ParseAafText(bytes, dateOrder);
    } else {
        CsvExchangeOptions options;
        options.zoneWestPositive = zoneWestPositive;
        options.zoneByName = NamedZoneWest;
        out = ParseCsvText(bytes, dateOrder, options);
    }
    return std::nullopt;
}

int RunExport(CliArgs& a, int dateOrder) {
    auto format = a.Value("--format");
    auto outPath = a.Value("--out");
    // East is the default; the sign only affects CSV output.
    const std::string zoneSign = a.Value("--zone-sign").value_or("east");
    if (zoneSign != "east" && zoneSign != "west") return Bad("--zone-sign takes east or west");
    const bool zoneWest = zoneSign == "west";
    // Unknown options are checked only after every Value call, since only then are the consumed
    // words marked as used.
    std::string unknown = a.FirstUnknownOption();
    if (!unknown.empty()) return Bad("quorvel-cli file export: unknown option " + unknown + " (see --help)");
    auto files = a.Positionals();
    if (files.size() != 1) return Bad("quorvel-cli file export: name one chart file (see --help)");
    if (!format || (*format != "aaf" && *format != "csv" && *format != "jsonl"))
        return Bad("quorvel-cli file export: --format takes aaf, csv or jsonl");

    TBirthChartCollection charts;
    if (auto e = ReadChartFile(files[0], dateOrder, charts)) {
        std::cerr << e->ErrorText() << "\n";
        // A format fault gets an extra line saying that nothing was exported.
        if (e->kind == ChartFileError::Kind::Format)
            std::cerr << files[0] << " does not read completely; nothing was exported.\n";
        return kFailed;
    }
    std::vector<ExchangeSkip> notWritten;
    std::string text;
    if (*format == "aaf") {
        text = FormatAafText(charts, dateOrder, notWritten);
    } else if (*format == "csv") {
        CsvExchangeOptions options;
        options.zoneWestPositive = zoneWest;
        text = FormatCsvText(charts, dateOrder, notWritten, options);
    } else {
        text = FormatJsonLinesText(charts, dateOrder, notWritten);
    }
    for (const auto& s : notWritten)
        std::cerr << files[0] << ", chart " << s.line << ": " << s.reason << " (not exported)\n";

    if (!outPath) {
        std::cout << text << std::flush;
    } else {
        UserFileLock lock;
        if (auto e = lock.Acquire(*outPath)) {
            std::cerr << e->ErrorText() << "\n";
            return kFailed;
        }
        if (auto e = WriteFileAtomically(*outPath, text)) {
            std::cerr << e->ErrorText() << "\n";
            return kFailed;
        }
        // Skipped charts are not counted: 10 charts with 2 skipped prints "8 charts written".
        std::cerr << (charts.Count() - static_cast<int>(notWritten.size())) << " charts written to " << *outPath
                  << ".\n";
    }
    // Any skipped chart makes the exit status 1, even though the other charts were written.
    return notWritten.empty() ? kOk : kFailed;
}

}  // namespace quorvel::cli
