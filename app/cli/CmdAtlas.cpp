// quorvel-cli atlas: search the places of the atlas, and build the larger
// atlas from a GeoNames dump.
#include <chrono>
#include <cstdio>
#include <iostream>

#include <QList>
#include <QString>

#include "CliArgs.h"
#include "Commands.h"
#include "atlas/Atlas.h"
#include "atlas/EmbeddedAtlas.h"
#include "atlas/ImportedAtlas.h"

namespace quorvel::cli {

namespace {

// Runs the atlas subcommand. RunAtlasCommand picks the atlas file, from --atlas or the user's
// default path, and passes the parsed arguments to Search or Import according to the first word.
// Search joins the remaining words into one query and prints the matching places as padded text
// columns or as a JSON array; when nothing matches it prints the atlas's own explanation and
// returns 1. Import feeds one dump file to ImportGeoNamesDump, with the embedded country names and
// a progress callback that writes every tenth percent to stderr, then prints the counts and the
// elapsed time.
constexpr const char* kHelp =
    "usage: quorvel-cli atlas search TEXT [--limit N] [--json] [--atlas FILE]\n"
    "       quorvel-cli atlas import DUMP [--admin1 FILE] [--atlas FILE]\n"
    "\n"
    "search   places whose name starts with TEXT, most populous first; \"Paris, Texas\"\n"
    "         narrows by region or country. Case and accents do not count. Other names\n"
    "         (München, Wien, Bombay, Peking) find the place too, after places whose own\n"
    "         name it is.\n"
    "import   reads a GeoNames dump (cities500.txt, cities1000.txt, allCountries.txt ...,\n"
    "         tab-separated, from download.geonames.org) into the imported atlas, which\n"
    "         searches then use first. Region names come from admin1CodesASCII.txt beside\n"
    "         the dump or from --admin1.\n"
    "--atlas  the imported atlas's file (default: the user's data folder, quorvel/atlas.sqlite)\n";

// Columns a text takes in a terminal: a combining mark none, a wide East
// Asian character two, every other character one.
size_t DisplayWidth(const std::string& utf8) {
    // Counts code points, not UTF-8 bytes. For example "Zürich" is 7 bytes but 6 columns, and a
    // decomposed "u" plus a combining diaeresis still counts as one column.
    size_t width = 0;
    for (const uint c : QString::fromStdString(utf8).toUcs4()) {
        const auto category = QChar::category(c);
        // Non-spacing and enclosing marks and format characters are treated as taking no column of
        // their own.
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing || category == QChar::Other_Format)
            continue;
        // A code point in any of these ranges counts as two columns. U+303F is excluded from the
        // second range and counts as one.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
                          (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

// Pads by display width rather than byte length, because printf's %-50s would count the bytes of
// an accented or wide label. A text already at or beyond `columns` is returned unchanged and never
// cut.
std::string PaddedTo(std::string text, size_t columns) {
    const size_t width = DisplayWidth(text);
    if (width < columns) text.append(columns - width, ' ');
    return text;
}

std::string PlaceJson(const AtlasPlace& p) {
    return JsonObject()
        .Str("name", p.Name)
        .Str("region", p.Region)
        .Str("country", p.Country)
        .Str("country_code", p.CountryCode)
        .Num("latitude", p.Latitude)
        .Num("longitude", p.Longitude)
        .Str("latitude_text", p.LatitudeText())
        .Str("longitude_text", p.LongitudeText())
        .Str("zone", p.Zone)
        .Int("population", p.Population)
        .Text();
}

int Search(CliArgs& a, const std::string& atlasPath) {
    const bool json = a.Flag("--json");
    int limit = 10;
    // Without --limit at most 10 places are returned. ReadInteger refuses anything outside 1 to
    // 1000, so "0" or "5000" ends the command with the usage error.
    if (auto l = a.Value("--limit")) {
        const auto n = ReadInteger(*l, 1, 1000);
        if (!n) return Bad("--limit must be a whole number from 1 to 1000, not \"" + *l + "\"");
        limit = static_cast<int>(*n);
    }
    if (auto u = a.FirstUnknownOption(); !u.empty()) return Bad("unknown option " + u);
    const auto words = a.Positionals();
    // The first positional is the word "search" itself. The rest are rejoined with single spaces,
    // so `atlas search Paris Texas` searches for "Paris Texas".
    if (words.size() < 2) return Bad("atlas search needs the start of a place name");
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
    const TAtlas atlas = OpenAtlas(atlasPath);
    const auto places = atlas.Search(text, static_cast<size_t>(limit));
    // Resolve is asked only when the search found nothing, to get the message that explains why.
    // Otherwise a default AtlasLookup is kept and its message is never read.
    const auto unknown = places.empty() ? atlas.Resolve(text) : AtlasLookup{};
    // The atlas's notes go to stderr, so stdout holds only the results, text or JSON.
    for (const auto& n : atlas.Notes()) std::cerr << "quorvel-cli atlas: " << n << "\n";
    if (json) {
        std::vector<std::string> items;
        for (const auto& p : places) items.push_back(PlaceJson(p));
        std::cout << JsonArray(items) << "\n";
    } else {
        // The label is padded to 50 display columns by PaddedTo. Latitude and longitude texts are
        // right-aligned in 9 and 10 byte columns, and the zone is left-aligned in 24.
        for (const auto& p : places)
            std::printf("%s %9s %10s  %-24s %lld\n", PaddedTo(p.Label(), 50).c_str(), p.LatitudeText().c_str(),
                        p.LongitudeText().c_str(), p.Zone.c_str(), p.Population);
    }
    // An empty result still writes "[]" in JSON mode before the message, and the command returns
    // 1.
    if (places.empty()) {
        std::cerr << "quorvel-cli atlas: " << unknown.Message << "\n";
        return 1;
    }
    return 0;
}

int Import(CliArgs& a, const std::string& atlasPath) {
    GeoNamesImportOptions options;
    if (auto f = a.Value("--admin1")) options.Admin1File = *f;
    if (auto u = a.FirstUnknownOption(); !u.empty()) return Bad("unknown option " + u);
    const auto words = a.Positionals();
    // The positionals must be exactly the word "import" and one path; no dump or two dumps are
    // refused.
    if (words.size() != 2) return Bad("atlas import needs exactly one GeoNames dump file");
    options.CountryNames = EmbeddedCountryNames();
    int lastPercent = -1;
    // Writes only when the integer percent reaches a new multiple of ten. With 10,000 lines, 2,500
    // done gives 25 and writes nothing, 3,000 gives 30 and writes once, and later calls still at
    // 30 are held back by lastPercent. A total of 0 reports 0%. The leading carriage return
    // rewrites the same stderr line.
    options.Progress = [&](long long done, long long total) {
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
        if (percent != lastPercent && percent % 10 == 0) {
            std::fprintf(stderr, "\rimporting %s: %d%%", words[1].c_str(), percent);
            std::fflush(stderr);
            lastPercent = percent;
        }
        return true;
    };
    const auto t0 = std::chrono::steady_clock::now();
    const auto r = ImportGeoNamesDump(words[1], atlasPath, options);
    // Returns to the start of the progress line before the problems and the result are written.
    std::fprintf(stderr, "\r");
    for (const auto& p : r.Problems) std::cerr << "quorvel-cli atlas: " << p << "\n";
    if (!r.Ok) {
        std::cerr << "quorvel-cli atlas: " << r.Error << "; the atlas was not changed\n";
        return 1;
    }
    // Measured from just before the import until after its problems have been printed.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("imported %lld places into %s in %.1f s (%lld lines were not populated places, %lld refused)\n",
                r.Imported, atlasPath.c_str(), seconds, r.Skipped, r.Refused);
    return 0;
}

}  // namespace

int RunAtlasCommand(const std::vector<std::string>& args) {
    CliArgs a(args);
    // With no arguments the help goes to stderr and the command returns 2. An explicit help
    // request prints it to stdout and returns 0.
    if (a.Help() || args.empty()) {
        std::fputs(kHelp, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // --atlas is read once here for both subcommands and defaults to UserAtlasPath().
    const std::string atlasPath = a.Value("--atlas").value_or(UserAtlasPath());
    // args[0] is the subcommand. Search and Import count it as their first positional, which is
    // why they check for at least 2 and exactly 2.
    const std::string sub = args[0];
    if (sub == "search") return Search(a, atlasPath);
    if (sub == "import") return Import(a, atlasPath);
    return Bad("unknown atlas command \"" + sub + "\" (search or import)");
}

}  // namespace quorvel::cli
