/*
 * Answers place queries by asking each trusted source in order, the imported atlas before the
 * embedded one, merging their answers with duplicates dropped and ranking by population. Search
 * builds completion lists. Resolve settles on Found, Ambiguous or Unknown, falling back to prefix
 * and near-spelling suggestions. Nearest keeps the closest answer by great-circle angle. After
 * every source call the code asks Trusted again, because a damaged imported file may show its
 * fault only during a search; from then on that source is left out, with a note. Names on both
 * sides are compared in their FoldPlaceName form.
 */
#include "atlas/Atlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

#include <QStandardPaths>

#include "atlas/AtlasText.h"
#include "atlas/EmbeddedAtlas.h"
#include "atlas/ImportedAtlas.h"

namespace quorvel {

namespace {

std::string CoordinateToText(double value, const char* positive, const char* negative, double range) {
    // Non-finite input becomes 0 and the value is clamped, so the text is always degrees,
    // hemisphere letter, minutes, a space, seconds. Rounding to whole seconds comes first: 48.8533
    // gives 175871.88, rounded to 175872, which is 48 degrees, 3072 seconds left, so 51 minutes
    // and 12 seconds, "48N51 12".
    if (!std::isfinite(value)) value = 0;
    value = std::clamp(value, -range, range);
    const long long total = std::llround(std::fabs(value) * 3600.0);
    return std::to_string(total / 3600) + (value < 0 ? negative : positive) + std::to_string(total % 3600 / 60) + " " +
           std::to_string(total % 60);
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The same place from both sources: one name, one country, within about 10 km.
bool SamePlace(const AtlasPlace& a, const AtlasPlace& b) {
    // The coordinates are compared one by one, a box of 0.1 degrees (about 11 km of latitude), not
    // a true distance.
    return a.CountryCode == b.CountryCode && std::fabs(a.Latitude - b.Latitude) < 0.1 &&
           std::fabs(a.Longitude - b.Longitude) < 0.1 && FoldPlaceName(a.Name) == FoldPlaceName(b.Name);
}

void AddUnique(std::vector<AtlasPlace>& into, std::vector<AtlasPlace> from) {
    // The first place kept wins: because sources are merged imported first, a place in both keeps
    // the imported record. Each check scans the whole list, so the cost is quadratic in the list's
    // size.
    for (auto& p : from) {
        const bool known = std::any_of(into.begin(), into.end(), [&](const AtlasPlace& q) { return SamePlace(p, q); });
        if (!known) into.push_back(std::move(p));
    }
}

void ByPopulation(std::vector<AtlasPlace>& places) {
    // Stable, so places of equal population keep the order they were added in, which is source
    // order.
    std::stable_sort(places.begin(), places.end(),
                     [](const AtlasPlace& a, const AtlasPlace& b) { return a.Population > b.Population; });
}

std::string JoinLabels(const std::vector<AtlasPlace>& places) {
    std::string out;
    for (const auto& p : places) {
        if (!out.empty()) out += "; ";
        out += p.Label();
    }
    return out;
}

double ArcDistance(double lat1, double lon1, double lat2, double lon2) {
    // Haversine formula on a unit sphere, returning the central angle in radians; it is only
    // compared, so the radius does not matter.
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double s = std::sin((lat2 - lat1) * rad / 2), t = std::sin((lon2 - lon1) * rad / 2);
    const double h = s * s + std::cos(lat1 * rad) * std::cos(lat2 * rad) * t * t;
    // The min keeps rounding above 1 from making asin return NaN.
    return 2 * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace

std::string AtlasPlace::Label() const {
    std::string out = Name;
    // A region equal to the name is not repeated; the country name is preferred, with the code as
    // the fallback.
    if (!Region.empty() && Region != Name) out += ", " + Region;
    if (!Country.empty()) out += ", " + Country;
    else if (!CountryCode.empty()) out += ", " + CountryCode;
    return out;
}

std::string AtlasPlace::LatitudeText() const { return CoordinateToText(Latitude, "N", "S", 90.0); }
std::string AtlasPlace::LongitudeText() const { return CoordinateToText(Longitude, "E", "W", 180.0); }

AtlasQuery ParseAtlasQuery(std::string_view text) {
    AtlasQuery q;
    // With no comma, find returns npos, substr takes the whole text and Qualifier stays empty.
    // Everything after the first comma, further commas included, becomes the qualifier; folding
    // keeps commas, so MatchesQualifier can split it again.
    const auto comma = text.find(',');
    q.Name = FoldPlaceName(Trimmed(text.substr(0, comma)));
    if (comma != std::string_view::npos) q.Qualifier = FoldPlaceName(Trimmed(text.substr(comma + 1)));
    return q;
}

bool MatchesQualifier(const AtlasPlace& place, std::string_view q) {
    // An empty qualifier, or an empty part such as the one after a trailing comma, matches every
    // place.
    if (q.empty()) return true;
    // "Paris, Texas, United States": every part must answer.
    const auto comma = q.find(',');
    // Splits at the first comma and recurses on both sides, so "texas, us" needs both "texas" and
    // "us" to match.
    if (comma != std::string_view::npos) {
        return MatchesQualifier(place, Trimmed(q.substr(0, comma))) &&
               MatchesQualifier(place, Trimmed(q.substr(comma + 1)));
    }
    // The code is folded before the comparison, so "fr" matches "FR"; region and country match by
    // prefix, so "tex" matches Texas.
    if (FoldPlaceName(place.CountryCode) == q) return true;
    if (StartsWith(FoldPlaceName(place.Region), q)) return true;
    if (StartsWith(FoldPlaceName(place.Country), q)) return true;
    // "USA", "UK" and the like.
    static const std::pair<const char*, const char*> kShort[] = {
        {"usa", "US"}, {"united states", "US"}, {"uk", "GB"}, {"england", "GB"}, {"scotland", "GB"},
        {"wales", "GB"}, {"great britain", "GB"}, {"britain", "GB"}, {"holland", "NL"}};
    // The short names are matched against the folded qualifier, the codes against the unfolded
    // country code.
    for (const auto& [name, code] : kShort)
        if (q == name && place.CountryCode == code) return true;
    return false;
}

size_t BoundedEditDistance(std::string_view a, std::string_view b, size_t limit) {
    // Levenshtein distance kept in one row sized by the shorter string.
    if (a.size() > b.size()) std::swap(a, b);
    // The difference in length is a lower bound on the distance, so too large a gap answers at
    // once.
    if (b.size() - a.size() > limit) return limit + 1;
    std::vector<size_t> row(a.size() + 1);
    for (size_t i = 0; i <= a.size(); ++i) row[i] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
        // diagonal holds the previous row's value at i-1, before this row overwrites it.
        size_t diagonal = row[0];
        row[0] = j;
        size_t best = row[0];
        for (size_t i = 1; i <= a.size(); ++i) {
            const size_t up = row[i];
            row[i] = std::min({row[i] + 1, row[i - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
            best = std::min(best, row[i]);
        }
        // The distance never falls as rows are added, so once every cell of a row exceeds limit
        // the result must exceed it too. Example: "pari" and "paris" with limit 2 give 1.
        if (best > limit) return limit + 1;
    }
    return row[a.size()];
}

TAtlas::TAtlas(std::unique_ptr<AtlasSource> imported, std::unique_ptr<AtlasSource> embedded)
    : fImported(std::move(imported)), fEmbedded(std::move(embedded)) {}
TAtlas::~TAtlas() = default;
TAtlas::TAtlas(TAtlas&&) noexcept = default;
TAtlas& TAtlas::operator=(TAtlas&&) noexcept = default;

// Null is never trusted and the embedded source always is. The imported source is asked for a
// fault on each call until it reports one; then a single note is added and it stays untrusted. The
// fields are mutable because the queries are const.
bool TAtlas::Trusted(const AtlasSource* source) const {
    if (!source) return false;
    if (source != fImported.get()) return true;
    if (fImportedFailed) return false;
    const std::string fault = source->Fault();
    if (fault.empty()) return true;
    fImportedFailed = true;
    fNotes.push_back("the " + source->Description() + " is damaged (" + fault +
                     "); the built-in atlas is used. Import the dump again to mend it.");
    return false;
}

std::vector<const AtlasSource*> TAtlas::Sources() const {
    std::vector<const AtlasSource*> out;
    for (const AtlasSource* s : {fImported.get(), fEmbedded.get()})
        if (Trusted(s)) out.push_back(s);
    return out;
}

bool TAtlas::Empty() const {
    // Counts places whatever the sources' trust.
    return (!fImported || fImported->Count() == 0) && (!fEmbedded || fEmbedded->Count() == 0);
}

std::vector<AtlasPlace> TAtlas::Search(std::string_view text, size_t limit) const {
    const AtlasQuery q = ParseAtlasQuery(text);
    if (q.Name.empty() || limit == 0) return {};
    // A qualifier filters after the prefix search: ask for a larger pool.
    const size_t pool = q.Qualifier.empty() ? limit : std::max<size_t>(limit * 50, 500);
    std::vector<AtlasPlace> found;
    for (const AtlasSource* source : Sources()) {
        auto part = source->ByPrefix(q.Name, pool);
        // Trust is checked after the call because the call itself can reveal a fault; the answer
        // of a source that has just failed is dropped.
        if (!Trusted(source)) continue;
        if (!q.Qualifier.empty())
            part.erase(std::remove_if(part.begin(), part.end(),
                                      [&](const AtlasPlace& p) { return !MatchesQualifier(p, q.Qualifier); }),
                       part.end());
        AddUnique(found, std::move(part));
    }
    ByPopulation(found);
    // Places found by another name: those whose other name is the query join
    // the list by population, but after every place that bears the query as
    // its own name; those whose other name only starts so come last.
    std::vector<AtlasPlace> byOtherName, startingSo;
    for (const AtlasSource* source : Sources()) {
        auto part = source->ByAlternateName(q.Name, pool);
        if (!Trusted(source)) continue;
        for (auto& m : part) {
            if (!MatchesQualifier(m.Place, q.Qualifier)) continue;
            const bool known = std::any_of(found.begin(), found.end(), [&](const AtlasPlace& p) { return SamePlace(p, m.Place); });
            if (!known) AddUnique(m.Exact ? byOtherName : startingSo, {std::move(m.Place)});
        }
    }
    if (!byOtherName.empty() || !startingSo.empty()) {
        ByPopulation(byOtherName);
        ByPopulation(startingSo);
        // exactLeft counts the found places that bear the query as their own folded name; an
        // other-name place may enter only after all of them.
        size_t exactLeft = static_cast<size_t>(std::count_if(
            found.begin(), found.end(), [&](const AtlasPlace& p) { return FoldPlaceName(p.Name) == q.Name; }));
        std::vector<AtlasPlace> merged;
        size_t i = 0, j = 0;
        while (i < found.size() || j < byOtherName.size()) {
            // Only a strictly larger population lets an other-name place in, so ties go to the
            // found places. Example: "wien" finding Wiener Neustadt and a small Wien: Vienna,
            // found by another name, comes after Wien.
            const bool other = j < byOtherName.size() && exactLeft == 0 &&
                               (i == found.size() || byOtherName[j].Population > found[i].Population);
            if (other) {
                merged.push_back(std::move(byOtherName[j++]));
            } else {
                if (FoldPlaceName(found[i].Name) == q.Name) --exactLeft;
                merged.push_back(std::move(found[i++]));
            }
        }
        // The places whose other name only starts with the query come last, with duplicates of
        // earlier entries dropped.
        AddUnique(merged, std::move(startingSo));
        found = std::move(merged);
    }
    // The list is cut only now, so the cut comes after merging and ranking.
    if (found.size() > limit) found.resize(limit);
    return found;
}

AtlasLookup TAtlas::Resolve(std::string_view text) const {
    AtlasLookup result;
    const AtlasQuery q = ParseAtlasQuery(text);
    const std::string shown = Trimmed(text);
    if (q.Name.empty()) {
        result.Message = "no place name given";
        return result;
    }
    std::vector<AtlasPlace> exact;
    std::vector<AtlasPlace> prefixed;
    for (const AtlasSource* source : Sources()) {
        // Each source is asked for up to 2000 places, and they are split into exact names and
        // longer names.
        auto part = source->ByPrefix(q.Name, 2000);
        if (!Trusted(source)) continue;
        std::vector<AtlasPlace> same, longer;
        for (auto& p : part) {
            if (!MatchesQualifier(p, q.Qualifier)) continue;
            (FoldPlaceName(p.Name) == q.Name ? same : longer).push_back(std::move(p));
        }
        AddUnique(exact, std::move(same));
        AddUnique(prefixed, std::move(longer));
    }
    ByPopulation(exact);
    std::vector<AtlasPlace> byOtherName;
    for (const AtlasSource* source : Sources()) {
        auto part = source->ByAlternateName(q.Name, 50);
        if (!Trusted(source)) continue;
        for (auto& m : part) {
            // Only other names that equal the query are taken here.
            if (!m.Exact || !MatchesQualifier(m.Place, q.Qualifier)) continue;
            const bool known = std::any_of(exact.begin(), exact.end(), [&](const AtlasPlace& p) { return SamePlace(p, m.Place); });
            if (!known) AddUnique(byOtherName, {std::move(m.Place)});
        }
    }
    if (!byOtherName.empty()) {
        ByPopulation(byOtherName);
        const bool outweighs =
            exact.empty() || byOtherName[0].Population >= 10 * std::max<long long>(1, exact[0].Population);
        if (outweighs) exact.insert(exact.begin(), byOtherName.begin(), byOtherName.end());
        else exact.insert(exact.end(), byOtherName.begin(), byOtherName.end());
    }
    // Found when only one place is left, or the first outweighs the second tenfold: 1 200 000
    // against 120 000 is Found, against 150 000 is Ambiguous.
    if (exact.size() == 1 || (exact.size() > 1 && exact[0].Population >= 10 * std::max<long long>(1, exact[1].Population))) {
        result.Status = AtlasLookupStatus::Found;
        result.Place = exact[0];
        return result;
    }
    if (exact.size() > 1) {
        result.Status = AtlasLookupStatus::Ambiguous;
        // At most 8 candidates. The hint pairs the first name with its region, or its country when
        // there is no region.
        if (exact.size() > 8) exact.resize(8);
        result.Candidates = exact;
        result.Message = "several places are named \"" + shown + "\": " + JoinLabels(exact) +
                         ". Add the region or country, as in \"" + exact[0].Name + ", " +
                         (exact[0].Region.empty() ? exact[0].Country : exact[0].Region) + "\".";
        return result;
    }
    // Unknown: the places that start so, then the nearest spellings.
    ByPopulation(prefixed);
    // Up to three places whose names start with the query, most populous first, lead the
    // suggestions.
    std::vector<AtlasPlace> near(prefixed.begin(), prefixed.begin() + std::min<size_t>(prefixed.size(), 3));
    // The allowed distance grows with length: a folded name of 5 bytes allows 2 edits, one of 3
    // bytes allows 1.
    const size_t limit = std::max<size_t>(1, q.Name.size() / 4 + 1);
    std::vector<std::pair<size_t, AtlasPlace>> spelled;
    for (const AtlasSource* source : Sources()) {
        // The pool shares the query's first byte of folded UTF-8 and has a length within the limit
        // of the query's.
        auto pool = source->Spellings(q.Name.substr(0, 1), q.Name.size(), limit);
        if (!Trusted(source)) continue;
        for (auto& p : pool) {
            if (!MatchesQualifier(p, q.Qualifier)) continue;
            const size_t d = BoundedEditDistance(FoldPlaceName(p.Name), q.Name, limit);
            if (d <= limit) spelled.emplace_back(d, std::move(p));
        }
    }
    std::stable_sort(spelled.begin(), spelled.end(), [](const auto& a, const auto& b) {
        // Nearest spelling first, then the larger population, because a and b swap places in the
        // second term.
        return std::tie(a.first, b.second.Population) < std::tie(b.first, a.second.Population);
    });
    std::vector<AtlasPlace> spellings;
    for (auto& [d, p] : spelled) spellings.push_back(std::move(p));
    // Spellings that duplicate a prefix match are dropped, and the list is then cut to 6.
    AddUnique(near, std::move(spellings));
    if (near.size() > 6) near.resize(6);
    result.Candidates = near;
    result.Message = "no place named \"" + shown + "\" in the atlas";
    if (!near.empty()) result.Message += "; did you mean: " + JoinLabels(near) + "?";
    return result;
}

std::optional<AtlasPlace> TAtlas::Nearest(double latitude, double longitude) const {
    std::optional<AtlasPlace> best;
    // Larger than any central angle (at most pi), so the first answer always replaces it; the
    // strict comparison keeps the earlier source on a tie.
    double bestDistance = 1e9;
    for (const AtlasSource* source : Sources()) {
        auto p = source->Nearest(latitude, longitude);
        if (!Trusted(source)) continue;
        if (p) {
            const double d = ArcDistance(latitude, longitude, p->Latitude, p->Longitude);
            if (d < bestDistance) {
                bestDistance = d;
                best = std::move(p);
            }
        }
    }
    return best;
}

std::string UserAtlasPath() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The folder comes from Qt's generic data location.
    return (std::filesystem::path(data.toStdString()) / "quorvel" / "atlas.sqlite").string();
}

TAtlas OpenAtlas(const std::string& importedPath) {
    std::unique_ptr<AtlasSource> imported;
    std::string note;
    std::error_code ec;
    // The error code keeps exists from throwing; an empty or missing path leaves the imported
    // source null without a note.
    if (!importedPath.empty() && std::filesystem::exists(importedPath, ec)) {
        auto opened = OpenImportedAtlas(importedPath);
        if (opened.Atlas) imported = std::move(opened.Atlas);
        else note = "the imported atlas " + importedPath + " cannot be read (" + opened.Error +
                    "); the built-in atlas is used";
    }
    // The embedded atlas is always created; a failed import is only reported as a note.
    TAtlas atlas(std::move(imported), std::make_unique<TEmbeddedAtlas>());
    if (!note.empty()) atlas.AddNote(note);
    return atlas;
}

}  // namespace quorvel
