#pragma once
// One line of a GeoNames dump (geonameid, name, asciiname, alternatenames,
// latitude, longitude, feature class ... timezone: 19 tab-separated fields),
// read with the checks a typed value gets: a name is UTF-8 without control
// bytes, the coordinates are in range, the zone is one the system knows.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Whether the system's zone data has a zone, asked once per name: a dump
// names a few hundred zones over millions of lines.
class ZoneNameCheck {
public:
    bool Known(std::string_view zone);

private:
    std::map<std::string, bool, std::less<>> fKnown;
};

struct GeoNamesLine {
    enum class Kind { Place, Blank, NotPopulated, Refused };
    Kind What = Kind::Blank;
    std::string Problem;  // Refused: why, in a few words
    long long Id = 0;
    std::string Name;
    std::vector<std::string> AlternateNames;  // the ASCII name and the alternate names, valid UTF-8, distinct
    double Latitude = 0;
    double Longitude = 0;
    std::string CountryCode;
    std::string Admin1Code;
    long long Population = 0;
    std::string Zone;
};

// `line` without its line break (a trailing carriage return is allowed).
// Alternate names that are not UTF-8 or hold control bytes are dropped, not
// the line: they are not what the place is called first.
GeoNamesLine ReadGeoNamesLine(std::string_view line, ZoneNameCheck& zones);

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsWellFormedUtf8(std::string_view text);

// admin1CodesASCII.txt: "FR.11<TAB>Île-de-France<TAB>Ile-de-France<TAB>3012874".
// Lines that are not UTF-8 or hold control bytes are left out.
std::map<std::string, std::string> ReadAdmin1Text(std::string_view text);

}  // namespace quorvel
