/*
 * Validates GeoNames text before anything is stored. ReadGeoNamesLine splits a dump line on tabs
 * and refuses it, with a short reason, when the id, name, coordinates, population, zone or country
 * code fails its check; otherwise it returns the fields with cleaned alternate names. Names pass
 * through NameProblem, which relies on IsWellFormedUtf8 and a control-byte test. Zones go through
 * a ZoneNameCheck that the caller keeps across lines, so Qt is asked about each zone only once.
 * ReadAdmin1Text applies the same name checks to the admin1 code file.
 */
#include "atlas/GeoNamesLine.h"

#include <QByteArray>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr size_t kMaxNameBytes = 1000;  // GeoNames allows 200 characters

// Keeps empty fields, so "a\t\tb" gives three pieces and a line with no separator gives one.
std::vector<std::string_view> SplitOn(std::string_view line, char separator) {
    std::vector<std::string_view> f;
    size_t start = 0;
    while (true) {
        const size_t at = line.find(separator, start);
        f.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return f;
}

bool ReadDouble(std::string_view s, double& v) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// An empty field reads as 0 and succeeds, so a blank population becomes 0; negative values and
// trailing text fail.
bool ReadCount(std::string_view s, long long& v) {
    if (s.empty()) {
        v = 0;
        return true;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= 0;
}

bool HasControl(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Empty when the text may be shown and stored as a name.
std::string NameProblem(std::string_view s) {
    if (s.find('\0') != std::string_view::npos) return "holds a NUL byte";
    if (!IsWellFormedUtf8(s)) return "is not UTF-8";
    if (HasControl(s)) return "holds control characters";
    if (s.size() > kMaxNameBytes) return "is longer than any place name";
    return {};
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// An empty code passes, so places without a country are kept.
bool IsCountryCode(std::string_view s) {
    return s.empty() || (s.size() == 2 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
}

}  // namespace

// The lead byte sets the number n of continuation bytes. C0, C1 and F5 to FF are refused outright,
// which excludes the overlong two-byte forms.
bool IsWellFormedUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n = 0;
        unsigned int cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead and its n continuation bytes must all fit: a lone "\xC3" at the end has end - p
        // = 1 = n and fails.
        if (end - p <= n) return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong three- and four-byte forms, UTF-16 surrogates and values above
        // U+10FFFF; for example, E0 80 80 decodes to 0, which is below 0x800.
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += n + 1;
    }
    return true;
}

bool ZoneNameCheck::Known(std::string_view zone) {
    if (auto it = fKnown.find(zone); it != fKnown.end()) return it->second;
    // The cheap checks run before Qt is asked; a zone of 100 bytes or more is never known.
    const bool known = !zone.empty() && IsWellFormedUtf8(zone) && !HasControl(zone) && zone.size() < 100 &&
                       QTimeZone::isTimeZoneIdAvailable(QByteArray(zone.data(), static_cast<qsizetype>(zone.size())));
    // A hostile dump could name millions of distinct zones: the memo stays small.
    if (fKnown.size() < 4096) fKnown.emplace(std::string(zone), known);
    return known;
}

GeoNamesLine ReadGeoNamesLine(std::string_view line, ZoneNameCheck& zones) {
    GeoNamesLine r;
    // A byte-order mark is stripped from any line, not only the first.
    if (line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and comment lines come back as Kind::Blank, which the importer skips without counting.
    if (line.empty() || line[0] == '#') return r;
    auto refuse = [&](std::string why) {
        r.What = GeoNamesLine::Kind::Refused;
        r.Problem = std::move(why);
        return r;
    };
    const auto f = SplitOn(line, '\t');
    // Fields 0 to 17 are read below, so 18 pieces are enough.
    if (f.size() < 18) return refuse("expected 19 tab-separated fields, found " + std::to_string(f.size()));
    if (f[6] != "P") {  // feature class: populated places only
        r.What = GeoNamesLine::Kind::NotPopulated;
        return r;
    }
    // ReadCount accepts an empty id as 0; the <= 0 test then refuses it.
    if (!ReadCount(f[0], r.Id) || r.Id <= 0) return refuse("the id is not a number");
    if (f[1].empty()) return refuse("the name is empty");
    if (auto why = NameProblem(f[1]); !why.empty()) return refuse("the name " + why);
    if (!ReadDouble(f[4], r.Latitude) || r.Latitude < -90 || r.Latitude > 90) return refuse("latitude out of range");
    if (!ReadDouble(f[5], r.Longitude) || r.Longitude < -180 || r.Longitude > 180)
        return refuse("longitude out of range");
    if (!ReadCount(f[14], r.Population)) return refuse("the population is not a number");
    if (f[17].empty() || f[17].find("..") != std::string_view::npos) return refuse("no time zone");
    if (!zones.Known(f[17])) {
        // The zone is quoted in the reason only when it is short and passes the name checks, so
        // the problem text never carries raw bytes.
        const bool showable = f[17].size() < 100 && NameProblem(f[17]).empty();
        return refuse(showable ? "unknown time zone \"" + std::string(f[17]) + "\"" : "unknown time zone");
    }
    if (!IsCountryCode(f[8])) return refuse("the country code is not two capital letters");
    r.Name = std::string(f[1]);
    r.Zone = std::string(f[17]);
    r.CountryCode = std::string(f[8]);
    // An invalid admin1 code is left empty rather than refusing the line.
    if (NameProblem(f[10]).empty()) r.Admin1Code = std::string(f[10]);
    // Field 2 (the ASCII name) and the comma-separated field 3 are merged. Each is trimmed of
    // spaces, and one that equals the name, is invalid or was already seen is dropped.
    std::vector<std::string_view> others{f[2]};
    for (std::string_view a : SplitOn(f[3], ',')) others.push_back(a);
    for (std::string_view a : others) {
        a = Trim(a);
        if (a.empty() || a == f[1] || !NameProblem(a).empty()) continue;
        if (std::find(r.AlternateNames.begin(), r.AlternateNames.end(), a) != r.AlternateNames.end()) continue;
        r.AlternateNames.emplace_back(a);
    }
    r.What = GeoNamesLine::Kind::Place;
    return r;
}

// Keys come from the first column, such as "FR.11", and values from the second. A later line with
// the same key replaces an earlier one, and lines without two non-empty valid columns are skipped.
std::map<std::string, std::string> ReadAdmin1Text(std::string_view text) {
    std::map<std::string, std::string> names;
    bool first = true;
    for (std::string_view line : SplitOn(text, '\n')) {
        // Only the first line may carry a byte-order mark.
        if (first && line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
        first = false;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto f = SplitOn(line, '\t');
        if (f.size() < 2 || f[0].empty() || f[1].empty()) continue;
        if (!NameProblem(f[0]).empty() || !NameProblem(f[1]).empty()) continue;
        names[std::string(f[0])] = std::string(f[1]);
    }
    return names;
}

}  // namespace quorvel
