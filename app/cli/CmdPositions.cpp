// quorvel-cli positions: the bodies, houses and angles of a moment and place.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "CliArgs.h"
#include "CliCast.h"
#include "CliMoment.h"
#include "Commands.h"
#include "ephemeris/CMSwephInt.h"

namespace quorvel::cli {

namespace {

// number is the body number passed to the ephemeris getters, and name is the label shown in the
// output.
struct BodyRow {
    int number;
    const char* name;
};

// The bodies the program asks for, by the library's numbers.
const BodyRow kBodies[] = {
    {0, "Sun"},     {1, "Moon"},     {2, "Mercury"},   {3, "Venus"},    {4, "Mars"},      {5, "Jupiter"},
    {6, "Saturn"},  {7, "Uranus"},   {8, "Neptune"},   {9, "Pluto"},    {10, "Mean Node"}, {11, "True Node"},
    {15, "Chiron"}, {17, "Ceres"},   {18, "Pallas"},   {19, "Juno"},    {20, "Vesta"},    {40, "Cupido"},
    {41, "Hades"},  {42, "Zeus"},    {43, "Kronos"},   {44, "Apollon"}, {45, "Admetos"},  {46, "Vulkanus"},
    {47, "Poseidon"}, {48, "Isis"},
};

// decimals sets the fixed precision: 6 for longitudes, 5 for latitude and speed, 8 for distance.
std::string Fixed(double v, int decimals) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << v;
    return s.str();
}

}  // namespace

// Returns 0 after printing, and 2 for a conflicting, unreadable or leftover option or an
// unreadable moment.
int RunPositionsCommand(const std::vector<std::string>& argv) {
    CliArgs a(argv);
    if (a.Help()) {
        std::cout
            << "usage: quorvel-cli positions [--date D] [--time T] [place and zone] [--house LETTER]\n"
               "                             [--zodiac NAME] [--topocentric] [--heliocentric] [--json]\n"
               "Longitude, latitude, distance and speed of the Sun to Saturn, the outer planets, the\n"
               "nodes, Chiron, the four main asteroids and the eight Uranian bodies, with house cusps,\n"
               "Ascendant, Midheaven and obliquity. Without --date and --time, the present moment.\n"
               "  --lat, --lon, --place, --zone, --tz, --date-order   as for 'now'\n"
               "  --house LETTER   P Placidus (default), K Koch, O Porphyry, R Regiomontanus, C Campanus,\n"
               "                   E Equal, V Vehlow, X axial rotation, H azimuthal, T Polich-Page,\n"
               "                   B Alcabitus, M Morinus, U Krusinski-Pisa, W whole signs\n"
               "  --zodiac NAME    Tropical (default), Fagan Bradley, Lahiri, ... B1950\n"
               "  --topocentric    positions for the observer's place\n"
               "  --heliocentric   positions seen from the Sun\n";
        return 0;
    }
    const bool json = a.Flag("--json");
    const bool topo = a.Flag("--topocentric");
    const bool helio = a.Flag("--heliocentric");
    if (topo && helio) {
        std::cerr << "--topocentric and --heliocentric exclude each other\n";
        return 2;
    }
    // Placidus is used unless --house names another system; a letter ReadHouse does not accept
    // ends the command.
    THouseSystem hs = THouseSystem::hsPlacidus;
    if (auto h = a.Value("--house"); h && !ReadHouse(*h, hs)) {
        std::cerr << "--house takes one of P K O R C E V X H T B M U W\n";
        return 2;
    }
    // Tropical unless --zodiac names another mode; any mode other than tropical also makes the
    // ayanamsa appear.
    TZodiacMode zm = TZodiacMode::zmTropical;
    if (auto z = a.Value("--zodiac"); z && !ReadZodiac(*z, zm)) {
        std::cerr << "unknown zodiac '" << *z << "'; use Tropical, Fagan Bradley, Lahiri, ... (see --help)\n";
        return 2;
    }
    TCMDateTime dt;
    MomentOptions m;
    MomentRequest req;
    req.checkEphemeris = false;  // each body says "not available" instead
    // ReadMomentOptions fills the date, time and place; ReportLeftovers runs after every option
    // has been read.
    if (!ReadMomentOptions(a, dt, m, req)) return 2;
    if (ReportLeftovers(a, "positions")) return 2;

    // Place, house system, zodiac and coordinate mode are all set on the ephemeris before the date
    // and the per-body getters below.
    TCMSwephInt sei;
    sei.SetEphemerisPath();
    sei.SetUseJDEntered(true);
    sei.SetLatitude(dt.DecimalLatitude());
    sei.SetLongitude(dt.DirectionalLong());
    sei.SetHouseSystem(hs);
    sei.SetZodiacMode(zm);
    if (topo) sei.SetTopocentric(true);
    if (helio) sei.SetHeliocentric(true);
    sei.SetJulianDateUT(dt.JulianDate());
    sei.SetForceCalculation(true);

    // One body's result: its four values are printed only when ok holds.
    struct Pos {
        const BodyRow* body;
        bool ok;  // false: the library has no position for this body and date
        double lon, lat, dist, speed;
        std::string text;
    };
    std::vector<Pos> rows;
    for (const auto& b : kBodies) {
        // ReturnedFlags is read straight after the longitude call, before the other getters, so ok
        // describes that longitude calculation; a negative value marks the body "not available".
        Pos p{&b, true, sei.GetPlanetEcLong(b.number), 0, 0, 0, {}};
        p.ok = sei.ReturnedFlags() >= 0;
        p.lat = sei.GetPlanetEcLat(b.number);
        p.dist = sei.GetPlanetDist(b.number);
        p.speed = sei.GetPlanetSpeed(b.number);
        p.text = p.ok ? FormatZodiacPosition(p.lon, false) : "not available";
        rows.push_back(p);
    }
    // The houses are computed once, after every body has been read.
    sei.ComputeHouses(false);
    double asc = sei.Ascendant(), mc = sei.Midheaven();
    std::vector<double> cusps;
    for (int i = 1; i <= 12; ++i) {
        // With whole-sign houses each cusp is the start of a sign counted from the Ascendant's
        // sign: for Ascendant 95.3, floor(95.3/30)=3 gives cusp 1 at 90, cusp 2 at 120, and cusp
        // 10 at 360, which fmod turns into 0.
        if (hs == THouseSystem::hsWholeSign) cusps.push_back(std::fmod(std::floor(asc / 30.0) * 30.0 + 30.0 * (i - 1), 360.0));
        else cusps.push_back(sei.GetHouseCusp(i));
    }
    double obliquity = sei.ObliquityEcliptic();
    bool sidereal = zm != TZodiacMode::zmTropical;
    // Left at 0 and never printed for the tropical zodiac.
    double ayanamsa = sidereal ? sei.GetAyanamsa() : 0.0;
    std::vector<std::string> messages;
    // Keeps each non-empty ephemeris message once, in the order it first appeared.
    for (const auto& line : sei.ErrorStrings())
        if (!line.empty() && std::find(messages.begin(), messages.end(), line) == messages.end())
            messages.push_back(line);

    if (json) {
        std::vector<std::string> bodies, cuspJson, msgJson;
        const double none = std::nan("");  // written as null
        // A body with no position keeps its number, name and "not available" text, but its four
        // values become null.
        for (const auto& p : rows)
            bodies.push_back(JsonObject()
                                 .Int("number", p.body->number)
                                 .Str("name", p.body->name)
                                 .Num("longitude", p.ok ? p.lon : none)
                                 .Num("latitude", p.ok ? p.lat : none)
                                 .Num("distance", p.ok ? p.dist : none)
                                 .Num("speed", p.ok ? p.speed : none)
                                 .Str("position", p.text)
                                 .Text());
        for (double c : cusps) cuspJson.push_back(JsonNumber(c));
        for (const auto& s : messages) msgJson.push_back(JsonString(s));
        JsonObject o;
        o.Str("local_date", dt.LocalDate())
            .Str("local_time", dt.TimeLMT())
            .Num("zone", dt.TimeZone())
            .Str("latitude", dt.Latitude())
            .Str("longitude", dt.Longitude())
            .Num("jd_ut", sei.JulianDateUT())
            .Num("jd_et", sei.JulianDateET())
            .Str("zodiac", sei.ChartZodiac())
            .Str("house_system", sei.HouseType())
            .Str("coordinates", helio ? "Heliocentric" : sei.CoordType())
            .Raw("bodies", JsonArray(bodies))
            .Num("ascendant", asc)
            .Num("midheaven", mc)
            .Raw("cusps", JsonArray(cuspJson))
            .Num("obliquity", obliquity);
        // The ayanamsa key is present only for a sidereal zodiac.
        if (sidereal) o.Num("ayanamsa", ayanamsa);
        o.Raw("messages", JsonArray(msgJson));
        std::cout << o.Text() << "\n";
        return 0;
    }
    // The header gives the place, coordinates, local date and time, zone, Julian dates and chart
    // settings.
    std::cout << m.place << " (" << dt.Latitude() << ", " << dt.Longitude() << "), " << dt.LocalDate() << " "
              << dt.TimeLMT() << ", zone " << dt.TimeZone() << "\n";
    std::cout << "JD " << Fixed(sei.JulianDateUT(), 6) << " UT, " << Fixed(sei.JulianDateET(), 6) << " ET; "
              << sei.ChartZodiac() << ", " << sei.HouseType() << ", " << (helio ? "Heliocentric" : sei.CoordType())
              << "\n\n";
    // These column widths of 11, 18, 13, 11, 14 and 11 match the widths used in each body line
    // below.
    std::cout << std::left << std::setw(11) << "Body" << std::setw(18) << "Position" << std::right << std::setw(13)
              << "Longitude" << std::setw(11) << "Latitude" << std::setw(14) << "Distance" << std::setw(11)
              << "Speed" << "\n";
    for (const auto& p : rows) {
        std::cout << std::left << std::setw(11) << p.body->name << std::setw(18) << p.text << std::right;
        // A body with no position shows only its name and "not available", leaving its value
        // columns blank.
        if (p.ok)
            std::cout << std::setw(13) << Fixed(p.lon, 6) << std::setw(11) << Fixed(p.lat, 5) << std::setw(14)
                      << Fixed(p.dist, 8) << std::setw(11) << Fixed(p.speed, 5);
        std::cout << "\n";
    }
    std::cout << "\nAscendant  " << FormatZodiacPosition(asc, false) << "\nMidheaven  " << FormatZodiacPosition(mc, false)
              << "\n";
    for (int i = 0; i < 12; ++i)
        std::cout << "House " << std::setw(2) << i + 1 << "   " << FormatZodiacPosition(cusps[i], false) << "\n";
    std::cout << "Obliquity  " << Fixed(obliquity, 6) << "\n";
    if (sidereal) std::cout << "Ayanamsa   " << Fixed(ayanamsa, 6) << "\n";
    // In text mode the messages go to stderr after the listing; in JSON they appear under
    // "messages" instead.
    for (const auto& s : messages) std::cerr << "ephemeris: " << s << "\n";
    return 0;
}

}  // namespace quorvel::cli
