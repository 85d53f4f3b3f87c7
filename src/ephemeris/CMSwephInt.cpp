/*
 * Wraps the Swiss Ephemeris library behind TCMSwephInt. The instance stores a place, a calendar
 * date and time, and chart options, and derives from them the Julian day in both UT and ephemeris
 * time. It answers positions, houses, rising and setting times, obliquity and nodes by calling the
 * library with a flag word built from those options. The sidereal mode and topocentric observer
 * are library-wide settings reached through sweph_state, so a calculation pushes them again just
 * before its call. Problems are not thrown, apart from a bad cusp index; they are collected as
 * text lines in a bounded list. The free functions turn enums into names and letters and format
 * angles.
 */
#include "ephemeris/CMSwephInt.h"
#include "ephemeris/SwephState.h"

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "time/CMDateTime.h"
#include "time/TimeText.h"

#ifndef QUORVEL_DEFAULT_EPHE_DIR
// This folder is used when QUORVEL_EPHE_PATH is unset or empty.
#define QUORVEL_DEFAULT_EPHE_DIR "/usr/share/libswe/ephe"
#endif

namespace quorvel {

// The project's constants are passed to the library unchanged, so they must equal the library's
// own values. A mismatch stops the build.
static_assert(kFlagHeliocentric == SEFLG_HELCTR && kFlagSpeed == SEFLG_SPEED &&
              kFlagEquatorial == SEFLG_EQUATORIAL && kFlagTopocentric == SEFLG_TOPOCTR &&
              kFlagSidereal == SEFLG_SIDEREAL);
static_assert(kEventRise == SE_CALC_RISE && kEventSet == SE_CALC_SET);
static_assert(Body::EclipticNutation == SE_ECL_NUT && Body::TrueNode == SE_TRUE_NODE &&
              Body::Chiron == SE_CHIRON && Body::Vesta == SE_VESTA);

namespace {

// This table is indexed by TZodiacMode, and its first entry is the tropical mode.
// SiderealModeNumber subtracts one from the same index.
constexpr const char* kZodiacTexts[] = {
    "Tropical",         "Fagan Bradley",    "Lahiri",           "Deluce",
    "Raman",            "Ushashashi",       "Krishnamurti",     "Djwhal-Khul",
    "Yukteshwar",       "Jn Bhasin",        "Babylon Kugler 1", "Babylon Kugler 2",
    "Babylon Kugler 3", "Babylon-Huber",    "Babylon-Etpsc",    "Aldebaran15Tau",
    "Hipparchos",       "Sassanian",        "Galcent Osag",     "J2000",
    "J1900",            "B1950",
};

struct HouseRow {
    char letter;
    const char* text;
};

// This table is indexed by THouseSystem. Its letter is the house-system code handed to the
// library.
constexpr HouseRow kHouseRows[] = {
    {'P', "Placidus"},      {'K', "Koch"},           {'O', "Porphyry"},
    {'R', "Regiomontanus"}, {'C', "Campanus"},       {'E', "Equal"},
    {'V', "Vehlow-Equal"},  {'X', "Axial-Rotation"}, {'H', "Azimuth"},
    {'T', "Polich-Page"},   {'B', "Alcabitus"},      {'M', "Morinus"},
    {'U', "Krusinski-Pisa"}, {'O', "Whole Sign"},
};

constexpr const char* kSignAbbreviations[] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                              "Li", "Sc", "Sa", "Cp", "Aq", "Pi"};

// The library rewrites a star name into "name,nomenclature"; it asks for
// twice its longest name of room.
constexpr std::size_t kStarBufferSize = 2 * SE_MAX_STNAME + 1;

// These are the bits that choose which ephemeris the library reads; RiseSet keeps only these bits
// of a flag word.
constexpr int kEphemerisBits = SEFLG_JPLEPH | SEFLG_SWIEPH | SEFLG_MOSEPH;

// A code point below 0x80 becomes one byte; any other becomes two bytes.
std::string Utf8(unsigned codePoint) {
    std::string s;
    if (codePoint < 0x80) {
        s += static_cast<char>(codePoint);
    } else {
        s += static_cast<char>(0xC0 | (codePoint >> 6));
        s += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return s;
}

// Trailing blanks and line ends are stripped, so an all-blank library message becomes empty and
// AddError ignores it.
std::string TrimmedMessage(const char* text) {
    std::string s(text);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// A backslash or a leading drive letter such as C: marks a path of another platform's style.
// SetEphemerisPath replaces such a path with the default folder.
bool IsWindowsStyle(const std::string& path) {
    if (path.find('\\') != std::string::npos) return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A non-empty environment setting wins over the compiled-in folder.
std::string DefaultEpheFolder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    if (env != nullptr && *env != '\0') return env;
    return QUORVEL_DEFAULT_EPHE_DIR;
}

// For example 1582/10/4 counts as Julian and 1582/10/15 as Gregorian. `always` makes every date
// Gregorian.
bool CalendarIsGregorian(bool always, int y, int m, int d) {
    return always || y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d > 4)));
}

// Upper limb with refraction adds no bits. The other definitions add the library's disc-centre
// bit, and the geometric one also adds the no-refraction bit.
int EventBits(TSunriseDefinition def) {
    switch (def) {
        case TSunriseDefinition::UpperLimb: return 0;
        case TSunriseDefinition::DiscCentre: return SE_BIT_DISC_CENTER;
        case TSunriseDefinition::DiscCentreNoRefraction:
            return SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables and formatting

std::string ZodiacModeText(TZodiacMode mode) {
    // An enum value past the table gives "undefined" instead of reading beyond it.
    auto i = static_cast<std::size_t>(mode);
    return i < std::size(kZodiacTexts) ? kZodiacTexts[i] : "undefined";
}

// The tropical mode maps to -1. Every caller here passes only sidereal modes.
int SiderealModeNumber(TZodiacMode mode) { return static_cast<int>(mode) - 1; }

char HouseSystemLetter(THouseSystem system) {
    auto i = static_cast<std::size_t>(system);
    // Out-of-range values fall back to the letter 'O'.
    return i < std::size(kHouseRows) ? kHouseRows[i].letter : 'O';
}

std::string HouseSystemText(THouseSystem system) {
    auto i = static_cast<std::size_t>(system);
    return i < std::size(kHouseRows) ? kHouseRows[i].text : "undefined";
}

std::string FormatZodiacPosition(double longitude, bool useGlyph) {
    // A non-finite input shows as 0. The longitude is brought into [0, 360) before it is split
    // into degrees, minutes, seconds and hundredths.
    double L = std::isfinite(longitude) ? std::fmod(longitude, 360.0) : 0.0;
    if (L < 0) L += 360.0;
    int d = static_cast<int>(L);
    double mp = (L - d) * 60.0;
    int m = static_cast<int>(mp);
    double sp = (mp - m) * 60.0;
    int s = static_cast<int>(sp);
    double hundredths = (sp - s) * 100.0;
    int c = static_cast<int>(hundredths);
    // Hundredths that round up to a whole second carry into the second.
    if (std::lround(hundredths) == 100) {
        s += 1;
        c = 0;
    }
    // Carries ripple upward: hundredths of 99.5 or more in 29°59'59" end as 30°0'0.00, and 360
    // wraps to 0.
    if (s >= 60) { s -= 60; m += 1; }
    if (m >= 60) { m -= 60; d += 1; }
    if (d >= 360) d -= 360;

    // For example 45.5 gives d = 45, sign 1, m = 30 and s = 0, so the text is "15 Ta 30 0.00".
    int sign = d / 30;
    std::string signText;
    if (useGlyph)
        signText = Utf8(sign == 9 ? 243u : 192u + static_cast<unsigned>(sign));
    else
        signText = kSignAbbreviations[sign];

    char hund[8];
    std::snprintf(hund, sizeof hund, "%02d", c);
    return std::to_string(d % 30) + " " + signText + " " + std::to_string(m) + " " +
           std::to_string(s) + "." + hund;
}

std::string FormatRightAscension(double degrees) {
    // Degrees become hours at 15 per hour, and every part is truncated rather than rounded. For
    // example 187.5 gives "12 h 30 m 0 s".
    double v = std::isfinite(degrees) ? degrees / 15.0 : 0.0;
    int h = static_cast<int>(std::trunc(v));
    double mp = (v - h) * 60.0;
    int m = static_cast<int>(std::trunc(mp));
    int s = static_cast<int>(std::trunc((mp - m) * 60.0));
    return std::to_string(h) + " h " + std::to_string(m) + " m " + std::to_string(s) + " s";
}

// ---------------------------------------------------------------------------
// Creation and settings

TCMSwephInt::TCMSwephInt() {
    // The letter has to match the default system before any house call. SetGMT then builds the
    // Julian day from the default date fields at noon.
    FHSystem = HouseSystemLetter(FHouseSystem);
    SetGMT("12:00:00");
}

void TCMSwephInt::SetZodiacMode(TZodiacMode mode) {
    FZodiacMode = mode;
    // Choosing tropical leaves the library's sidereal mode as it was; ComposeFlags then leaves out
    // the sidereal flag.
    if (mode != TZodiacMode::zmTropical) sweph_state::SetSiderealMode(SiderealModeNumber(mode));
}

void TCMSwephInt::SetHeliocentric(bool value) {
    FHeliocentric = value;
    // Heliocentric and topocentric exclude each other, so setting one clears the other.
    if (value) FTopocentric = false;
}

void TCMSwephInt::SetTopocentric(bool value) {
    FTopocentric = value;
    if (value) {
        FHeliocentric = false;
        // The observer is pushed here at once, and again by PushLibraryState before each
        // topocentric calculation.
        sweph_state::SetObserver(FLongitude, FLatitude, static_cast<double>(FHeight));
    }
}

void TCMSwephInt::SetHouseSystem(THouseSystem system) {
    FHouseSystem = system;
    FHSystem = HouseSystemLetter(system);
    // HouseType reads this flag to tell Whole Sign apart from the other row whose letter is also
    // 'O'.
    FWholeSignBypass = system == THouseSystem::hsWholeSign;
}

std::string TCMSwephInt::SunriseDefinitionText() const {
    switch (FSunriseDefinition) {
        case TSunriseDefinition::UpperLimb: return "upper limb, refracted";
        case TSunriseDefinition::DiscCentre: return "disc centre, refracted";
        case TSunriseDefinition::DiscCentreNoRefraction: return "disc centre, geometric";
    }
    return "upper limb, refracted";
}

void TCMSwephInt::SetStar(const std::string& name) { FStar = name; }

std::string TCMSwephInt::HouseType() const {
    // Without the flag, the letter 'O' resolves to the first matching row.
    if (FWholeSignBypass && FHSystem == 'O') return "Whole Sign";
    for (const auto& row : kHouseRows)
        if (row.letter == FHSystem) return row.text;
    return "undefined";
}

std::string TCMSwephInt::CoordType() const {
    if (FTopocentric) return "Topocentric";
    if (FHeliocentric) return "Heliocentric";
    return "Geocentric";
}

// ---------------------------------------------------------------------------
// Library

void TCMSwephInt::SetEphemerisPath() {
    // An empty path and a path in another platform's style both fall back to the default folder.
    EphDir = FEphemerisPath.empty() || IsWindowsStyle(FEphemerisPath) ? DefaultEpheFolder()
                                                                      : FEphemerisPath;
    if (EphDir.size() >= AS_MAXCH) {
        // The library would silently fall back to its own folder.
        AddError("Ephemeris folder name longer than " + std::to_string(AS_MAXCH - 1) +
                 " characters: " + EphDir);
    }
    // EphDir keeps the chosen folder. SupportedRange compares it with the folder of its cached
    // range to know when to recompute.
    sweph_state::SetPath(EphDir.c_str());
}

void TCMSwephInt::CloseSweph() { sweph_state::Close(); }

namespace {

struct Span {
    double start, end;  // ephemeris time
};

// The span of the planet and Moon files the library opens for jdEt, or
// nothing when it has no file for that date (or falls back to its built-in
// ephemeris for it).
std::optional<Span> FileSpanAt(double jdEt) {
    double xx[6];
    char err[AS_MAXCH] = {};
    // The span starts unbounded, so it ends as the overlap of the two files' spans.
    Span span{-1e300, 1e300};
    const int bodies[2] = {SE_SUN, SE_MOON};  // the Sun needs the planet file, the Moon its own
    for (int k = 0; k < 2; ++k) {
        // The data-file flag must still be set in the returned word. That shows a file answered
        // rather than a fallback ephemeris.
        const int r = swe_calc(jdEt, bodies[k], SEFLG_SWIEPH, xx, err);
        if (r < 0 || !(r & SEFLG_SWIEPH)) return std::nullopt;
        double start = 0, end = 0;
        int denum = 0;
        // Index 0 is the planet file, which the Sun needs, and index 1 is the Moon file.
        if (swe_get_current_file_data(k, &start, &end, &denum) == nullptr) return std::nullopt;
        if (!(jdEt >= start && jdEt <= end)) return std::nullopt;  // not the file of this date
        span.start = std::max(span.start, start);
        span.end = std::min(span.end, end);
    }
    return span;
}

// The built-in ephemeris of the library (planets and Moon alike).
constexpr Span kMoshierSpan{625000.5, 2818000.5};

// This is a fixed-point iteration of ut = et - deltaT(ut), starting from ut = et. Delta T changes
// slowly, so three passes settle it.
double UTOfET(double et) {
    double ut = et;
    for (int i = 0; i < 3; ++i) ut = et - swe_deltat(ut);
    return ut;
}

std::string DateOfJD(double jdUT) {
    TCMDateTime t([] { return 2451545.0; });
    t.SetJulianDate(jdUT);
    // The date is read back from the UT calendar fields as year/month/day.
    return std::to_string(t.UTYear()) + "/" + std::to_string(t.UTMonth()) + "/" + std::to_string(t.UTDay());
}

}  // namespace

std::string EphemerisRange::Text() const {
    // The range that can be entered: the calendar begins on 1 January 4713 BC
    // (-4712/1/1), after the first date of the Debian files.
    constexpr double kCalendarFirstJD = 0.0;
    // The first date is clamped to the calendar's start; the last date is used as it is.
    return DateOfJD(std::max(firstJD, kCalendarFirstJD)) + " to " + DateOfJD(lastJD) +
           (dataFiles ? " (the data files in " + folder + ")"
                      : " (the built-in ephemeris; no data files in " + folder + ")");
}

// The result is cached per folder. A call with the same EphDir returns the cached range at once; a
// changed folder recomputes it.
const EphemerisRange& TCMSwephInt::SupportedRange() {
    if (EphDir.empty()) SetEphemerisPath();
    if (FRangeKnown && FRange.folder == EphDir) return FRange;
    std::optional<Span> files = FileSpanAt(2451545.0);
    if (files) {
        // Follow the files while each next one joins the last (a few dozen at most).
        for (int i = 0; i < 200; ++i) {
            // A next file is taken only if it starts no later than a day after the current end and
            // also reaches further. A gap or an overlap that adds nothing ends the walk. The
            // backward walk below mirrors this.
            auto next = FileSpanAt(files->end + 1.0);
            if (!next || next->start > files->end + 1.0 || next->end <= files->end) break;
            files->end = next->end;
        }
        for (int i = 0; i < 200; ++i) {
            auto next = FileSpanAt(files->start - 1.0);
            if (!next || next->end < files->start - 1.0 || next->start >= files->start) break;
            files->start = next->start;
        }
    }
    Span span = kMoshierSpan;
    // The files and the built-in ephemeris are joined only when they overlap. Otherwise the
    // built-in span alone is used.
    if (files && files->start <= kMoshierSpan.end && files->end >= kMoshierSpan.start) {
        span.start = std::min(files->start, kMoshierSpan.start);
        span.end = std::max(files->end, kMoshierSpan.end);
    }
    FRange.folder = EphDir;
    // True only when the files reach beyond the built-in span, not merely when some file exists.
    FRange.dataFiles = files.has_value() && (span.start < kMoshierSpan.start || span.end > kMoshierSpan.end);
    // Span edges are in ephemeris time. They are turned into UT and pulled in by the margin on
    // each side.
    FRange.firstJD = UTOfET(span.start) + kEphemerisMarginDays;
    FRange.lastJD = UTOfET(span.end) - kEphemerisMarginDays;
    FRangeKnown = true;
    return FRange;
}

std::string TCMSwephInt::OutOfRangeMessage(const std::string& momentText) {
    return momentText + " lies outside the ephemeris, which covers " + SupportedRange().Text();
}

std::string TCMSwephInt::LibraryVersion() {
    // The buffer is zero-filled, so a call that writes nothing reads as an empty string.
    char buf[AS_MAXCH] = {};
    swe_version(buf);
    return buf;
}

int TCMSwephInt::ComposeFlags() const {
    // Speed is always requested. The other bits are distinct, so adding them is the same as or-ing
    // them.
    int f = SEFLG_SPEED;
    if (FTopocentric) f += SEFLG_TOPOCTR;
    if (FZodiacMode != TZodiacMode::zmTropical) f += SEFLG_SIDEREAL;
    if (FEquatorial) f += SEFLG_EQUATORIAL;
    if (FHeliocentric) f += SEFLG_HELCTR;
    return f;
}

// Only the settings the flags ask for are pushed. The sidereal mode and the observer are held by
// the library for every caller, not by this instance.
void TCMSwephInt::PushLibraryState(int flags) const {
    if ((flags & SEFLG_SIDEREAL) && FZodiacMode != TZodiacMode::zmTropical)
        sweph_state::SetSiderealMode(SiderealModeNumber(FZodiacMode));
    if (flags & SEFLG_TOPOCTR)
        sweph_state::SetObserver(FLongitude, FLatitude, static_cast<double>(FHeight));
}

// ---------------------------------------------------------------------------
// Moment

void TCMSwephInt::SetJulianDateUT(double jd) {
    FJulianDateUT = jd;
    double base = jd;
    // The UT argument is always stored. ET is built from it only when FUseJDEntered is set;
    // otherwise ET comes from the stored calendar date and FGMT.
    if (!FUseJDEntered) {
        // The stored calendar date and time are the master; the calendar is
        // chosen by the same rule that built the date.
        int greg = CalendarIsGregorian(FAlwaysGregorian, FUTYear, FUTMonth, FUTDay) ? SE_GREG_CAL
                                                                                    : SE_JUL_CAL;
        base = swe_julday(FUTYear, FUTMonth, FUTDay, FGMT, greg);
    }
    FJulianDateET = base + swe_deltat(base);
}

// ET is UT plus delta T, with delta T taken at the UT itself.
void TCMSwephInt::RecomputeET() { FJulianDateET = FJulianDateUT + swe_deltat(FJulianDateUT); }

std::string TCMSwephInt::GMT() const { return FormatLongTime(FGMT / 24.0); }

void TCMSwephInt::SetGMT(const std::string& text) {
    // The text becomes a fraction of a day, kept as hours, and the Julian day is rebuilt at once.
    double fraction = TimeTextToFraction(text);
    FGMTStr = text;
    FGMT = fraction * 24.0;
    RebuildJulianDate();
}

void TCMSwephInt::SetUTYear(int year) {
    // Each date setter rebuilds the Julian day and ET immediately from all the stored fields.
    FUTYear = year;
    RebuildJulianDate();
}

void TCMSwephInt::SetUTMonth(int month) {
    FUTMonth = month;
    RebuildJulianDate();
}

void TCMSwephInt::SetUTDay(int day) {
    FUTDay = day;
    RebuildJulianDate();
}

void TCMSwephInt::DateTimeToJulianDate(int Y, int M, int D, const std::string& T) {
    double hours = TimeTextToFraction(T) * 24.0;
    char cal = CalendarIsGregorian(FAlwaysGregorian, Y, M, D) ? 'g' : 'j';
    double jd = 0.0;
    // If the conversion rejects the date, every field is left unchanged. On success SetGMT stores
    // the time and rebuilds the Julian day and ET.
    if (swe_date_conversion(Y, M, D, hours, cal, &jd) != OK) return;
    FJulianDateUT = jd;
    FUTYear = Y;
    FUTMonth = M;
    FUTDay = D;
    SetGMT(T);
}

void TCMSwephInt::DateTimeToJulianDate() { RebuildJulianDate(); }

void TCMSwephInt::RebuildJulianDate() {
    char cal = CalendarIsGregorian(FAlwaysGregorian, FUTYear, FUTMonth, FUTDay) ? 'g' : 'j';
    double jd = 0.0;
    // A date that does not exist in the chosen calendar is rejected. The previous Julian day then
    // stays, and an error line is added.
    if (swe_date_conversion(FUTYear, FUTMonth, FUTDay, FGMT, cal, &jd) != OK) {
        AddError("Illegal Date entry in DateTimeToJulianDate conversion");
        return;
    }
    FJulianDateUT = jd;
    // Ephemeris time follows, so requests made in it (offsets, nodes) see the
    // same moment as the positions.
    RecomputeET();
}

// ---------------------------------------------------------------------------
// Positions

const std::array<double, 6>& TCMSwephInt::Position(int index, bool force) {
    // The stored result is returned whenever the same body is asked again without force. The date
    // and flags are not compared.
    if (index == FLastBody && !force) return xx;
    iflag = ComposeFlags();
    if (!std::isfinite(FJulianDateUT)) {
        // The library would answer NaN without a word.
        xx.fill(0.0);
        FReturnedFlags = ERR;
        // -2 matches no body, so the next request calculates again.
        FLastBody = -2;
        AddError("Position of body " + std::to_string(index) + " asked for an invalid date");
        return xx;
    }
    PushLibraryState(iflag);
    serr[0] = '\0';
    int ret = swe_calc_ut(FJulianDateUT, index, iflag, xx.data(), serr.data());
    FReturnedFlags = ret;
    // The library adds the ephemeris it used to the flag word; a fallback to
    // another ephemeris or a failure comes with a message.
    if (ret < 0 || serr[0] != '\0') {
        std::string msg = TrimmedMessage(serr.data());
        AddError(msg.empty() ? "Position of body " + std::to_string(index) + " not available" : msg);
    }
    // A failed request is not kept, so the next one asks again.
    FLastBody = ret < 0 ? -2 : index;
    return xx;
}

// Each getter reads one slot of the six-value result. The slots are longitude, latitude, distance,
// then speed in longitude.
double TCMSwephInt::GetPlanetEcLong(int index) { return Position(index, FForceCalculation)[0]; }
double TCMSwephInt::GetPlanetEcLat(int index) { return Position(index, FForceCalculation)[1]; }
double TCMSwephInt::GetPlanetDist(int index) { return Position(index, FForceCalculation)[2]; }
double TCMSwephInt::GetPlanetSpeed(int index) { return Position(index, FForceCalculation)[3]; }
// Slots 0 and 1 are right ascension and declination only when FEquatorial put the equatorial flag
// into the request. Otherwise they hold longitude and latitude.
double TCMSwephInt::GetPlanetRAsc(int index) { return Position(index, FForceCalculation)[0]; }
double TCMSwephInt::GetPlanetDecl(int index) { return Position(index, FForceCalculation)[1]; }

std::string TCMSwephInt::GetPlanetRAStr(int index) {
    return FormatRightAscension(Position(index, FForceCalculation)[0]);
}

std::string TCMSwephInt::GetZodiacPosition(int index) {
    // The position is always recalculated here, whatever FForceCalculation says.
    return FormatZodiacPosition(Position(index, true)[0], FUseGlyph);
}

// ---------------------------------------------------------------------------
// Houses

void TCMSwephInt::ComputeHouses(bool UseArmc) {
    int ret;
    // Sidereal charts use the extended call with the sidereal flag, after the sidereal mode is
    // pushed.
    if (FZodiacMode != TZodiacMode::zmTropical) {
        iflag = SEFLG_SIDEREAL;
        PushLibraryState(iflag);
        ret = swe_houses_ex(FJulianDateUT, iflag, FLatitude, FLongitude, FHSystem, hcusps.data(),
                            ascmc.data());
    } else if (UseArmc) {
        // The obliquity goes to a buffer of its own: the one-body cache in xx
        // must keep describing FLastBody.
        std::array<double, 6> nut{};
        serr[0] = '\0';
        swe_calc_ut(FJulianDateUT, SE_ECL_NUT, 0, nut.data(), serr.data());
        AddError(TrimmedMessage(serr.data()));
        // FLST is in hours, and 15 degrees per hour gives the ARMC. For example 6 h gives 90.
        FArmc = 15.0 * FLST;
        ret = swe_houses_armc(FArmc, FLatitude, nut[0], FHSystem, hcusps.data(), ascmc.data());
    } else {
        ret = swe_houses(FJulianDateUT, FLatitude, FLongitude, FHSystem, hcusps.data(), ascmc.data());
    }
    // The error text uses HouseType, so it names the system that was asked for.
    if (ret < 0) {
        // The library then gives Porphyry cusps (near the poles, where the
        // system is not defined); the chart must not claim otherwise unnoticed.
        char lat[32];
        std::snprintf(lat, sizeof lat, "%.2f", FLatitude);
        AddError(HouseType() + " houses cannot be computed at latitude " + lat +
                 "; Porphyry cusps are given instead");
    }
}

// An index outside the cusp array throws std::out_of_range instead of reading past it.
double TCMSwephInt::GetHouseCusp(int index) const {
    if (index < 0 || index >= static_cast<int>(hcusps.size()))
        throw std::out_of_range("House cusp index " + std::to_string(index) + " outside 0..37");
    return hcusps[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Rising and setting

RiseSetResult TCMSwephInt::RiseSet(double startJdUT, int body, const std::string& star, int event) {
    RiseSetResult r;
    if (!std::isfinite(startJdUT) || !std::isfinite(FLongitude) || !std::isfinite(FLatitude) ||
        std::fabs(FLatitude) > 90.0) {
        // The library would report a time for such a place.
        r.message = "Rising or setting asked for an invalid place or date";
        AddError(r.message);
        return r;
    }
    // The place is copied into geopos in the library's order: longitude, latitude, height.
    geopos = {FLongitude, FLatitude, static_cast<double>(FHeight)};
    char starBuf[kStarBufferSize] = {};
    // The copy stops one short of the buffer, and the buffer was zero-filled, so the name stays
    // terminated. An empty name leaves the body number in charge.
    star.copy(starBuf, kStarBufferSize - 1);
    serr[0] = '\0';
    // tret[0] is cleared so that a call that writes no time reads as 0 and is caught below.
    tret[0] = 0.0;
    // Only the ephemeris bits of a flag word mean anything here.
    int epheflag = iflag & kEphemerisBits;
    int ret = swe_rise_trans(startJdUT, body, starBuf, epheflag, event | EventBits(FSunriseDefinition),
                             geopos.data(), FAtmPress, FAtmTemp, tret.data(), serr.data());
    r.message = TrimmedMessage(serr.data());
    // -2 is the library's answer for a body that stays above or below the horizon. It is kept
    // apart from other failures.
    if (ret == -2) {
        r.status = RiseSetStatus::NeverRisesOrSets;
    } else if (ret < 0 || !std::isfinite(tret[0]) || tret[0] <= 0.0) {
        r.status = RiseSetStatus::Error;
        if (r.message.empty())
            r.message = "Rising or setting of body " + std::to_string(body) + " not found";
    } else {
        r.status = RiseSetStatus::Found;
        r.jd = tret[0];
    }
    // Any library note is also added to the error lines, including one that came with a found
    // time.
    if (!r.message.empty()) AddError(r.message);
    return r;
}

RiseSetResult TCMSwephInt::FindRiseSet(double startJdUT, int body, int event) {
    return RiseSet(startJdUT, body, std::string(), event);
}

void TCMSwephInt::GetSunriseSunset() {
    // The Sun's own times, whatever star was last asked for.
    auto take = [this](double start, int event, double& time, RiseSetStatus& status) {
        RiseSetResult r = RiseSet(start, SE_SUN, std::string(), event);
        status = r.status;
        if (r.status == RiseSetStatus::Found) time = r.jd;
    };
    // Today's rising is searched from midnight and today's setting from noon. The next rising
    // starts a day after midnight, and the previous setting a day before noon. A time is only
    // overwritten when found, but its status is always updated.
    take(FJulianMidnight, SE_CALC_RISE, FSunrise, FSunriseStatus);
    take(FJulianNoon, SE_CALC_SET, FSunset, FSunsetStatus);
    take(FJulianMidnight + 1.0, SE_CALC_RISE, FSunriseT, FSunriseTStatus);
    take(FJulianNoon - 1.0, SE_CALC_SET, FSunsetY, FSunsetYStatus);
}

double TCMSwephInt::RiseSetTrans() {
    // Risings are searched from midnight, and any other event from noon. An event not found
    // returns 0, and FRiseSetTransStatus says why.
    double start = FWhichTrans == SE_CALC_RISE ? FJulianMidnight : FJulianNoon;
    RiseSetResult r = RiseSet(start, FPlanet, FStar, FWhichTrans);
    FRiseSetTransStatus = r.status;
    return r.status == RiseSetStatus::Found ? r.jd : 0.0;
}

bool TCMSwephInt::SunIsUp() {
    std::array<double, 6> sun{};
    serr[0] = '\0';
    if (swe_calc_ut(FJulianDateUT, SE_SUN, 0, sun.data(), serr.data()) < 0) {
        AddError(TrimmedMessage(serr.data()));
        return false;
    }
    geopos = {FLongitude, FLatitude, static_cast<double>(FHeight)};
    double xaz[3] = {};
    // The azimuth and altitude call gives the true altitude in xaz[1] and the refracted, apparent
    // altitude in xaz[2], using the stored pressure and temperature.
    swe_azalt(FJulianDateUT, SE_ECL2HOR, geopos.data(), FAtmPress, FAtmTemp, sun.data(), xaz);
    switch (FSunriseDefinition) {
        case TSunriseDefinition::UpperLimb: return xaz[2] > -16.0 / 60.0;  // mean semidiameter
        case TSunriseDefinition::DiscCentre: return xaz[2] > 0.0;
        // The geometric definition uses the true altitude, with no refraction.
        case TSunriseDefinition::DiscCentreNoRefraction: return xaz[1] > 0.0;
    }
    return xaz[2] > 0.0;
}

bool TCMSwephInt::IsDiurnal() {
    // These fields are left at the Sun and at setting, and FRiseSetTransStatus keeps the setting's
    // status.
    FPlanet = SE_SUN;
    FWhichTrans = SE_CALC_RISE;
    RiseSetResult rise = RiseSet(FJulianMidnight, SE_SUN, std::string(), SE_CALC_RISE);
    FWhichTrans = SE_CALC_SET;
    RiseSetResult set = RiseSet(FJulianNoon, SE_SUN, std::string(), SE_CALC_SET);
    FRiseSetTransStatus = set.status;
    if (rise.status == RiseSetStatus::Found && set.status == RiseSetStatus::Found)
        return rise.jd < FJulianDateUT && FJulianDateUT < set.jd;
    // Polar day or night, or the day the Sun stops rising or setting: no
    // bracket of times exists, so the Sun's altitude decides.
    return SunIsUp();
}

// ---------------------------------------------------------------------------
// Obliquity, coordinates, offsets, nodes

double TCMSwephInt::ObliquityEcliptic() {
    // Asked in universal time, like the positions; kept out of the
    // one-body cache.
    std::array<double, 6> nut{};
    serr[0] = '\0';
    int ret = swe_calc_ut(FJulianDateUT, SE_ECL_NUT, 0, nut.data(), serr.data());
    if (ret < 0 || serr[0] != '\0') {
        std::string msg = TrimmedMessage(serr.data());
        AddError(msg.empty() ? "Obliquity not available" : msg);
    }
    // A failed call returns 23.44 instead of the library's value. A call that succeeds with a
    // message still returns the library's value.
    return ret < 0 ? 23.44 : nut[0];
}

void TCMSwephInt::FindRascDecl(double EclLong, double EclLat) {
    double eps = ObliquityEcliptic();
    xpin = {EclLong, EclLat, 1.0};
    // Rotating by minus the obliquity turns ecliptic coordinates into equatorial ones. The
    // distance is set to 1 because only the two angles are read.
    swe_cotrans(xpin.data(), xpout.data(), -eps);
    FRightAsc = xpout[0];
    FDeclination = xpout[1];
}

double TCMSwephInt::GetAyanamsa() {
    if (FZodiacMode == TZodiacMode::zmTropical) return 0.0;
    PushLibraryState(SEFLG_SIDEREAL);
    // The ayanamsa is asked in ephemeris time, unlike positions, which use UT.
    return swe_get_ayanamsa(FJulianDateET);
}

void TCMSwephInt::GetNodeApsides(int PlanetNum, int Method) {
    iflag = ComposeFlags();
    PushLibraryState(iflag);
    serr[0] = '\0';
    // Nodes and apsides are asked in ephemeris time, with the same flags and pushed settings as
    // positions.
    int ret = swe_nod_aps(FJulianDateET, PlanetNum, iflag, Method, xnasc.data(), xndsc.data(),
                          xperi.data(), xaphe.data(), serr.data());
    std::string msg = TrimmedMessage(serr.data());
    if (ret < 0) {
        AddError(msg.empty() ? "Nodes and apsides of body " + std::to_string(PlanetNum) +
                                   " not available"
                             : msg);
        // On failure the four stored values keep their previous contents.
        return;
    }
    if (!msg.empty()) AddError(msg);
    FAscNode = xnasc[0];
    FDescNode = xndsc[0];
    FPerihelion = xperi[0];
    FAphelion = xaphe[0];
}

// ---------------------------------------------------------------------------
// Messages

void TCMSwephInt::AddError(const std::string& text) {
    // Empty texts say nothing; they would only make the notes window show.
    if (text.empty()) return;
    // The list holds at most kMaxErrorLines lines. Older lines leave from the front, and each one
    // dropped is counted.
    FErrorStrings.push_back(text);
    while (FErrorStrings.size() > kMaxErrorLines) {
        FErrorStrings.pop_front();
        ++FDroppedErrorLines;
    }
}

void TCMSwephInt::SetErrorStrings(const std::vector<std::string>& lines) {
    // The list is replaced and the drop count reset. If too many lines are given, only the newest
    // ones are kept and the rest are counted as dropped.
    FErrorStrings.assign(lines.begin(), lines.end());
    FDroppedErrorLines = 0;
    while (FErrorStrings.size() > kMaxErrorLines) {
        FErrorStrings.pop_front();
        ++FDroppedErrorLines;
    }
}

void TCMSwephInt::ClearErrorStrings() {
    // Clearing also resets the drop count, so a later report starts from nothing.
    FErrorStrings.clear();
    FDroppedErrorLines = 0;
}

}  // namespace quorvel
