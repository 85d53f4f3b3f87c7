// The hub's casts of moments rather than stored charts: transits,
// progressions and solar-arc directions, rectified charts, the Hellenistic
// solar return, the angles of a moment and the graphic ephemeris.
#include <algorithm>
#include <cmath>

#include "calculation/SwEphF.h"
#include "calculation/HubMath.h"
#include "ephemeris/SwephCalls.h"

namespace quorvel {

namespace {

// Normalizes x, then rounds down to a multiple of 30, giving the start of the sign that holds it;
// 47.5 gives 30.
double SignStart(double x) { return 30.0 * std::floor(NormalizeDegrees(x) / 30.0); }

// Clamps the index into 0..hsWholeSign before the lookup, so -3 reads as system 0 and any index
// past the whole-sign system reads as whole sign.
char LetterOfIndex(int houseIndex) {
    const int i = std::clamp(houseIndex, 0, static_cast<int>(THouseSystem::hsWholeSign));
    return HouseSystemLetter(static_cast<THouseSystem>(i));
}

// A year of progression: one day of the ephemeris.
constexpr double kTropicalYear = 365.2422;
// Searches stop after this many steps, found or not.
constexpr int kMaxSearchSteps = 60;
// A search stops once the arc still to go is within this many degrees either way.
constexpr double kSearchTolerance = 0.001;

}  // namespace

// ---------------------------------------------------------------------------
// Transits, progressions, rectification

void TFormSwissEph::PrepareTransitMoment(TCMDateTime& DT, TCMSwephInt& SE, const std::string& name, double JD) {
    // Place, zone and date order go into DT before the Julian date, so the local date, LMT and LST
    // that SE takes from DT below belong to the monitor place at moment JD.
    DT.SetLatitude(fMonitorPlace.Latitude);
    DT.SetLongitude(fMonitorPlace.Longitude);
    // The zone first, so the local fields and sidereal time belong to it.
    DT.SetTimeZone(fMonitorPlace.TimeZone);
    DT.SetDateOrder(fMonitorPlace.DateOrder);
    DT.SetJulianDate(JD);
    DT.SetAllEntered(true);
    ApplyZodiacOption(SE);
    // Houses and coordinates as chosen, like every other chart (an instance
    // never used for a stored chart would otherwise keep its defaults).
    SE.SetTopocentric(fOptions.Topocentric);
    ApplyHouseOption(SE);
    // Ecliptic positions are asked for, whatever this instance was last set to.
    SE.SetEquatorial(false);
    // Latitude, longitude, UT and LST all come from DT, so SE agrees with the moment just set.
    SE.SetLatitude(DT.DecimalLatitude());
    SE.SetLongitude(DT.DirectionalLong());
    SE.SetJulianDateUT(DT.JulianDate());
    SE.SetLST(DT.TimeLST());
    SE.SetChartName(name);
    SE.SetChartDate(DT.LocalDate());
    SE.SetChartTime(DT.TimeLMT());
    SE.SetChartLat(fMonitorPlace.Latitude);
    SE.SetChartLong(fMonitorPlace.Longitude);
    SE.SetChartPlace(fMonitorPlace.PlaceName);
    SE.SetChartZone(fMonitorPlace.ZoneText);
}

// A plain transit cast at JD under the name "Current Transits".
void TFormSwissEph::GetPlanetTransits(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, int WH) {
    TransitCast(DT, SE, BC, JD, "Current Transits", WH);
}

void TFormSwissEph::TransitCast(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD,
                                const std::string& name, int WH) {
    // PrepareTransitMoment must run before the header and positions are filled, since they read
    // the moment, place and name it has just put into DT and SE.
    EnsureLibrary();
    PrepareTransitMoment(DT, SE, name, JD);
    FillChartHeader(DT, SE, BC);
    FillChartPositions(SE, BC);
    FillSignAscensions(DT, BC);
    BuildPointHints(BC, WH);
}

// Maps a span after the base chart to a shorter span after it: a year per day for any type but
// "Tertiary", thirty days per day for "Tertiary". Ten years later (3652.422 days) gives base + 10
// days, or base + 121.7 days for a tertiary.
double ProgressedMoment(double baseJD, double targetJD, const std::string& PT) {
    // The distance counts without sign: a target before the chart
    // progresses forward just as one after it.
    const double D = std::fabs(targetJD - baseJD);
    if (PT == "Tertiary") return baseJD + D / 30.0;
    return baseJD + D / kTropicalYear;
}

void TFormSwissEph::GetPlanetProgressed(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD,
                                        const std::string& PT, int WH) {
    // Any other type leaves DT, SE and BC as they were.
    if (PT != "Secondary" && PT != "Tertiary" && PT != "Solar Arc") return;
    // Progressions count from DateTime1's moment, the base chart's.
    const double J = ProgressedMoment(DateTime1().JulianDate(), JD, PT);
    DT.SetJulianDate(J);
    if (PT == "Secondary") {
        TransitCast(DT, SE, BC, J, "Secondary Progression", WH);
        return;
    }
    if (PT == "Tertiary") {
        TransitCast(DT, SE, BC, J, "Tertiary Progression", WH);
        return;
    }

    // Solar arc: every point of the base chart moves by the Sun's progressed arc.
    EnsureLibrary();
    // The solar arc is worked on the hub: UT, place flags and ephemeris time are set here before
    // the Sun is computed.
    FJulianDateUT = J;
    PrepareTransitMoment(DT, SE, "Solar Arc Direction", J);
    FillChartHeader(DT, SE, BC);
    SetHubCoordinates(fOptions.Topocentric, DT.DirectionalLong(), DT.DecimalLatitude());
    // Ephemeris time is UT plus delta T; the hub and FJulianDateET both keep it, and
    // ComputeHubAngles reads the hub's value for the obliquity.
    fDeltaT = SweDeltaT(J);
    fHubJulianDateET = J + fDeltaT;
    FJulianDateET = fHubJulianDateET;
    // The sidereal mode is set before the Sun is computed, so its longitude is in the chosen
    // zodiac.
    if (fOptions.Zodiac != TZodiacMode::zmTropical) SweSetSiderealMode(SiderealModeNumber(fOptions.Zodiac));
    ComputeHubBody(Body::Sun);

    TCMChartData& base = BirthChart1();
    double progressedSun = fBodyLong[Body::Sun];
    const double baseSun = base.Sun().EcLongitude();
    // The arc is kept forward: a base Sun at 350 and a progressed Sun at 5 give 365 - 350 = 15,
    // not -345.
    if (progressedSun < baseSun) progressedSun += 360.0;
    DirectBasePoints(BC, progressedSun - baseSun);
    // The angles and cusps are not directed; they are cast afresh for the progressed moment at the
    // place.
    ComputeHubAngles(DT, BC, DT.DirectionalLong(), static_cast<int>(fOptions.HouseSystem));
    BC.SetAboveHorizonFromAscendant();
    // The lots stay directed: recomputing them from the directed planets and
    // the progressed Ascendant would undo the direction.
    BuildPointHints(BC, WH, false);
}

// Copies each point of BirthChart1 into BC with its longitude moved by A and its latitude
// unchanged; the sum is not normalized here, so 350 + 15 is passed on as 365.
void TFormSwissEph::DirectBasePoints(TCMChartData& BC, double A) {
    TCMChartData& base = BirthChart1();
    auto direct = [A](TPosition& to, const TPosition& from) {
        to.SetEcLongitude(from.EcLongitude() + A);
        to.SetEcLatitude(from.EcLatitude());
    };
    // The first seven planets are paired by index between the two charts.
    for (int i = 0; i < 7; ++i) {
        direct(BC.Planet(i), base.Planet(i));
        // A directed planet keeps the motion it had at birth.
        BC.Planet(i).SetSpeed(base.Planet(i).Speed());
    }
    direct(BC.NorthNode(), base.NorthNode());
    BC.NorthNode().SetSpeed(base.NorthNode().Speed());
    direct(BC.SouthNode(), base.SouthNode());
    BC.SouthNode().SetSpeed(base.SouthNode().Speed());
    // The prenatal lunation is moved too, and its new-or-full mark is copied.
    direct(BC.PrenatalLunation(), base.PrenatalLunation());
    BC.SetPNLunationNew(base.PNLunationNew());
    // Lots are looked up by name in both charts; one missing from either is skipped, and a
    // directed lot takes the base lot's descriptive texts.
    for (const char* lot : {"Fortune", "Spirit", "Exalt", "Basis", "Necessity", "Eros", "Courage", "Victory",
                            "Nemesis"}) {
        TLot* to = BC.Lot(lot);
        const TLot* from = static_cast<const TCMChartData&>(base).Lot(lot);
        if (!to || !from) continue;
        direct(*to, *from);
        to->SetDescription(from->Description());
        to->SetFormula(from->Formula());
        to->SetLongFormula(from->LongFormula());
        to->SetAuthor(from->Author());
        to->SetTopic(from->Topic());
    }
    // Outer planets are paired by index up to the base chart's count, so BC must hold at least as
    // many.
    for (std::size_t k = 0; k < base.OuterPlanets().size(); ++k) {
        TOuterPlanet& to = *BC.OuterPlanets()[k];
        const TOuterPlanet& from = *base.OuterPlanets()[k];
        direct(to, from);
        to.SetSpeed(from.Speed());
    }
    BC.SetNodeType(base.NodeType());
}

void TFormSwissEph::GetProfectedPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, int signs,
                                          int WH) {
    EnsureLibrary();
    PrepareTransitMoment(DT, SE, "Profected Chart", JD);
    FillChartHeader(DT, SE, BC);
    TCMChartData& base = BirthChart1();
    // Turns signs into a whole-sign arc from 0 to 330: signs = -1 gives ((-1 % 12) + 12) % 12 =
    // 11, so A = 330; signs = 14 gives A = 60.
    const double A = 30.0 * (((signs % 12) + 12) % 12);
    DirectBasePoints(BC, A);
    // The whole figure turns: angles and cusps go with the planets, and
    // every point keeps its place above or below the horizon.
    const double asc = NormalizeDegrees(base.Ascendant().EcLongitude() + A);
    const double mc = NormalizeDegrees(base.Midheaven().EcLongitude() + A);
    BC.Ascendant().SetEcLongitude(asc);
    BC.Midheaven().SetEcLongitude(mc);
    BC.SetAscendantDeg(asc);
    BC.SetMidheavenDeg(mc);
    // Each cusp moves by A in both the dynamic house table and the house position; only the
    // dynamic value is normalized here.
    for (int i = 1; i <= 12; ++i) {
        BC.SetDynamicHouse(i, NormalizeDegrees(base.GetDynamicHouse(i) + A));
        BC.House(i).SetEcLongitude(base.House(i).EcLongitude() + A);
    }
    // Sign ascensions and the day-or-night flag stay those of the base chart.
    for (int s = 1; s <= 12; ++s) BC.SetSignAsc(s, base.SignAsc(s));
    BC.SetIsDiurnal(base.IsDiurnal());
    BC.SetAboveHorizonFromAscendant();
    // As in the solar arc, false keeps the lots as directed.
    BuildPointHints(BC, WH, false);
}

void TFormSwissEph::GetSolarReturnPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, int WH) {
    // A plain cast at JD under the name "Solar Return"; the Hellenistic search is done by
    // HellenisticSolarReturn.
    TransitCast(DT, SE, BC, JD, "Solar Return", WH);
}

void TFormSwissEph::GetRectifiedPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, int Wheel) {
    // No moment is prepared here: DT and SE must already hold the rectified moment and place.
    EnsureLibrary();
    FillChartHeader(DT, SE, BC);
    FillChartPositions(SE, BC);
    BuildPointHints(BC, Wheel);
}

// ---------------------------------------------------------------------------
// Hellenistic solar return

void TFormSwissEph::HellenisticSolarReturn(TCMChartData& BC, double MoonDeg, const std::string& Lord) {
    // The search uses the return instance, placed at the base chart's latitude, longitude and LST,
    // with the chart's zodiac, house and topocentric options.
    TCMSwephInt& R = fSEIReturn;
    TCMDateTime& base = DateTime1();
    R.SetLatitude(base.DecimalLatitude());
    R.SetLongitude(base.DirectionalLong());
    R.SetLST(base.TimeLST());
    ApplyZodiacOption(R);
    ApplyHouseOption(R);
    R.SetTopocentric(fOptions.Topocentric);
    R.SetForceCalculation(true);

    // Moves R to jd and returns the body's longitude, writing its daily speed into speed.
    auto at = [&R](double jd, int body, double& speed) {
        R.SetJulianDateUT(jd);
        const double lon = R.GetPlanetEcLong(body);
        speed = R.GetPlanetSpeed(body);
        return lon;
    };
    // Days to move for an arc: arc over degrees per day, so 1.5 degrees at about 1 degree a day is
    // 1.5 days; a zero speed moves by the arc as days.
    auto step = [](double diff, double speed) { return speed != 0.0 ? diff / speed : diff; };

    // The Sun's ingress into its present sign.
    const double s0 = SignStart(BC.Sun().EcLongitude());
    // Starting from the chart's moment, J is moved by the remaining arc over the Sun's speed until
    // within tolerance; after 60 steps J is used as it stands.
    double J = BC.JulianDate();
    for (int i = 0; i < kMaxSearchSteps; ++i) {
        double v = 0;
        const double diff = SignedArc(s0 - at(J, Body::Sun, v));
        if (std::fabs(diff) <= kSearchTolerance) break;
        J += step(diff, v);
    }
    const double m = NormalizeDegrees(MoonDeg);

    struct Return {
        double jd = 0, asc = 0, sun = 0;
    };
    // The first return of the Moon to m after `from`.
    auto moonReturn = [&](double from) {
        double v = 0;
        double jd = from;
        double diff = m - at(jd, Body::Moon, v);
        if (diff < 0) diff += 360.0;  // forward to the next return
        jd += step(diff, v);
        for (int i = 0; i < kMaxSearchSteps; ++i) {
            diff = SignedArc(m - at(jd, Body::Moon, v));
            if (std::fabs(diff) <= kSearchTolerance) break;
            jd += step(diff, v);
        }
        Return r;
        r.jd = jd;
        // Houses and the Sun are read at the return found, and r keeps them with its moment.
        R.SetJulianDateUT(jd);
        R.ComputeHouses(false);
        r.asc = R.Ascendant();
        double sv = 0;
        r.sun = at(jd, Body::Sun, sv);
        return r;
    };

    const Return first = moonReturn(J);
    Return chosen = first;
    // This holds when the Sun is less than 3 degrees past s0, and also when it lies before s0.
    if (SignedArc(first.sun - s0) < 3.0) {
        // The Sun has hardly entered the sign: the next return may fit better.
        const Return second = moonReturn(first.jd + 27.0);
        const double baseSun = BC.Sun().EcLongitude();
        // The second return wins only if its Sun is within 30 degrees of s0 either way and no
        // farther from the base chart's Sun than the first's; a tie goes to the second.
        if (std::fabs(SignedArc(second.sun - s0)) < 30.0 &&
            std::fabs(SignedArc(first.sun - baseSun)) >= std::fabs(SignedArc(second.sun - baseSun)))
            chosen = second;
    }
    fSolarReturnJD = chosen.jd;

    if (fOptions.ReturnUsesLordDegree) {
        const TPlanet* lord = nullptr;
        // The lord is sought by name among the first six planets; with no match Saturn is used.
        for (int i = 0; i < 6 && !lord; ++i)
            if (BC.Planet(i).Name() == Lord) lord = &BC.Planet(i);
        if (!lord) lord = &BC.Saturn();
        // Sign of the return's Ascendant, degree of the lord within its own sign: a return
        // Ascendant at 125 (sign start 120) and a lord at 47.3 (17.3 into its sign) give V =
        // 137.3. The Midheaven is set 270 degrees on (47.3), and only cusps 1 and 10 change.
        const double V = NormalizeDegrees(SignStart(chosen.asc) + (lord->EcLongitude() - SignStart(lord->EcLongitude())));
        BC.Ascendant().SetEcLongitude(V);
        BC.SetAscendantDeg(V);
        BC.H1().SetEcLongitude(V);
        BC.SetDynamicHouse(1, V);
        const double M = NormalizeDegrees(V + 270.0);
        BC.Midheaven().SetEcLongitude(M);
        BC.SetMidheavenDeg(M);
        BC.H10().SetEcLongitude(M);
        BC.SetDynamicHouse(10, M);
    } else {
        BC.Ascendant().SetEcLongitude(chosen.asc);
        BC.SetAscendantDeg(chosen.asc);
        // R was last moved by whichever return was searched last, which need not be the chosen
        // one, so it is set again before the cusps are read.
        R.SetJulianDateUT(chosen.jd);
        R.ComputeHouses(false);
        for (int i = 1; i <= 12; ++i) {
            BC.SetDynamicHouse(i, R.GetHouseCusp(i));
            BC.House(i).SetEcLongitude(R.GetHouseCusp(i));
        }
        BC.SetMidheavenDeg(R.GetHouseCusp(10));
        BC.Midheaven().SetEcLongitude(R.GetHouseCusp(10));
    }
    BC.SetAboveHorizonFromAscendant();
    ReportMessages(R);
}

// ---------------------------------------------------------------------------
// Angles of a moment

void TFormSwissEph::GetAscMc(int HSystem, double TSid, double JD, double Lat, double Long) {
    EnsureLibrary();
    // Fills fCusps, the angle buffers and FAscPos/FMcPos for house system HSystem at moment JD.
    const char letter = LetterOfIndex(HSystem);
    // The obliquity request counts in ephemeris time.
    const double eps = SweTrueObliquity(SweEphemerisTime(JD));
    SweHouseResult h;
    if (fOptions.Zodiac != TZodiacMode::zmTropical) {
        // In sidereal mode fHubFlags becomes the sidereal flag alone, and the sidereal mode is set
        // before the houses are cast from JD and the place.
        fHubFlags = kFlagSidereal;
        ApplyZodiacOption(SEIChart1());
        SweSetSiderealMode(SiderealModeNumber(fOptions.Zodiac));
        h = SweHousesAt(JD, fHubFlags, Lat, Long, letter);
    } else {
        // TSid is sidereal time in hours, so 15 times it is the ARMC in degrees: 6 h gives 90.
        h = SweHousesFromArmc(15.0 * TSid, Lat, eps, letter);
    }
    // On failure a note is added and the result's cusps are still copied.
    if (!h.ok) AddNote("Houses cannot be computed at latitude " + std::to_string(Lat) + "; Porphyry cusps are given instead");
    // The whole cusp array is copied from its start; cusps are read from index 1 to 12, as
    // numbered.
    std::copy(std::begin(h.cusps), std::end(h.cusps), fCusps.begin());
    fAscBuffer = h.ascendant;
    fMcBuffer = h.midheaven;
    FAscPos = h.ascendant;
    FMcPos = h.midheaven;
}

// Sets BC's angles and all twelve cusps for DT's moment. The tropical branch reads
// fHubJulianDateET for the obliquity, so the hub's ephemeris time must be set first, as the solar
// arc does.
void TFormSwissEph::ComputeHubAngles(TCMDateTime& DT, TCMChartData& BC, double longitude, int houseIndex) {
    const char letter = LetterOfIndex(houseIndex);
    SweHouseResult h;
    if (fOptions.Zodiac != TZodiacMode::zmTropical) {
        SweSetSiderealMode(SiderealModeNumber(fOptions.Zodiac));
        h = SweHousesAt(DT.JulianDate(), kFlagSidereal, DT.DecimalLatitude(), longitude, letter);
    } else {
        const double eps = SweTrueObliquity(fHubJulianDateET);
        h = SweHousesFromArmc(15.0 * DT.TimeLST(), DT.DecimalLatitude(), eps, letter);
    }
    if (!h.ok)
        AddNote("Houses cannot be computed at latitude " + std::to_string(DT.DecimalLatitude()) +
                "; Porphyry cusps are given instead");
    std::copy(std::begin(h.cusps), std::end(h.cusps), fCusps.begin());
    fAscBuffer = h.ascendant;
    fMcBuffer = h.midheaven;
    BC.Ascendant().SetEcLongitude(h.ascendant);
    BC.Midheaven().SetEcLongitude(h.midheaven);
    BC.SetAscendantDeg(h.ascendant);
    BC.SetMidheavenDeg(h.midheaven);
    // The cusps of the same moment, so the chart's houses match its angles.
    for (int i = 1; i <= 12; ++i) {
        BC.SetDynamicHouse(i, h.cusps[i]);
        BC.House(i).SetEcLongitude(h.cusps[i]);
    }
}

// ---------------------------------------------------------------------------
// Graphic ephemeris

void TFormSwissEph::SetHubCoordinates(bool topocentric, double longitude, double latitude) {
    // Each call resets the flags to speed alone; only a topocentric call adds its flag and sets
    // the observer, at height zero.
    fHubFlags = kFlagSpeed;
    if (topocentric) {
        fHubFlags |= kFlagTopocentric;
        SweSetObserver(longitude, latitude, 0.0);
    }
}

void TFormSwissEph::ComputeHubBody(int body) {
    // A body outside the table is ignored and leaves the arrays as they were.
    if (body < 0 || body >= kBodyTableSize) return;
    // The sidereal bit joins the coordinates chosen, it does not replace them.
    fHubFlags = SiderealFlags();
    SweBodyResult r = SweBodyAt(fHubJulianDateET, body, fHubFlags);
    const auto i = static_cast<std::size_t>(body);
    fBodyLong[i] = r.longitude;
    fBodyLat[i] = r.latitude;
    fBodySpeed[i] = r.speedLongitude;
    // fMessage is overwritten on each call, so it holds the last body's message; a non-empty one
    // is also kept as a note.
    fMessage = r.message;
    if (!r.message.empty()) AddNote(r.message);
}

// Paired in order with the fourteen names in FillGraphChart; the two lists must keep the same
// order and length.
const int kGraphMinorBodies[] = {Body::Chiron, Body::Ceres, Body::Pallas, Body::Juno, Body::Vesta,
                                 40, 41, 42, 43, 44, 45, 46, 47, 48};

// Casts the graphic ephemeris at the base chart's place: ephemeris time from delta T, then every
// body from 0 through the true node, the minor bodies unless FGraphMode, and last the graph chart.
void TFormSwissEph::GetGraphicEphTransits(double JulianDate) {
    EnsureLibrary();
    SetHubCoordinates(fOptions.Topocentric, DateTime1().DirectionalLong(), DateTime1().DecimalLatitude());
    fDeltaT = SweDeltaT(JulianDate);
    fHubJulianDateET = JulianDate + fDeltaT;
    FJulianDateET = fHubJulianDateET;
    FJulianDateUT = JulianDate;
    if (fOptions.Zodiac != TZodiacMode::zmTropical) {
        ApplyZodiacOption(SEIChart1());
        SweSetSiderealMode(SiderealModeNumber(fOptions.Zodiac));
    }
    for (int i = 0; i <= Body::TrueNode; ++i) ComputeHubBody(i);
    // The minor bodies are read from the tables below, so they are asked for too.
    if (!FGraphMode)
        for (int b : kGraphMinorBodies) ComputeHubBody(b);
    FillGraphChart(BirthChartGr());
}

// Reads only the per-body arrays that ComputeHubBody fills, so it must follow those calls for the
// same moment.
void TFormSwissEph::FillGraphChart(TCMChartData& BC) {
    auto put = [this](TPosition& p, int body) {
        const auto i = static_cast<std::size_t>(body);
        p.SetEcLongitude(fBodyLong[i]);
        p.SetEcLatitude(fBodyLat[i]);
    };
    // Planet i of the chart is read from body number i.
    for (int i = 0; i < 7; ++i) {
        put(BC.Planet(i), i);
        BC.Planet(i).SetSpeed(fBodySpeed[static_cast<std::size_t>(i)]);
    }
    TOuterPlanet* outer[] = {&BC.Uranus(), &BC.Neptune(), &BC.Pluto()};
    for (int i = 0; i < 3; ++i) {
        put(*outer[i], Body::Uranus + i);
        outer[i]->SetSpeed(fBodySpeed[static_cast<std::size_t>(Body::Uranus + i)]);
    }
    const int node = fOptions.MeanNode ? Body::MeanNode : Body::TrueNode;
    const auto n = static_cast<std::size_t>(node);
    BC.NorthNode().SetEcLongitude(fBodyLong[n]);
    BC.NorthNode().SetSpeed(fBodySpeed[n]);
    // The South Node is the North Node less 180, not normalized, with the same speed.
    BC.SouthNode().SetEcLongitude(fBodyLong[n] - 180.0);
    BC.SouthNode().SetSpeed(fBodySpeed[n]);
    BC.SetNodeType(fOptions.MeanNode ? "Mean Node" : "True Node");
    BC.SetJulianDate(FJulianDateUT);
    // The minor bodies are filled only when they were computed, under the same FGraphMode test.
    if (!FGraphMode) {
        const char* names[] = {"Chiron", "Ceres",   "Pallas",  "Juno",     "Vesta",    "Cupido",   "Hades",
                               "Zeus",   "Kronos",  "Apollon", "Admetos",  "Vulcanus", "Poseidon", "Transpluto"};
        for (std::size_t k = 0; k < std::size(kGraphMinorBodies); ++k) {
            TOuterPlanet* p = BC.OuterPlanet(names[k]);
            put(*p, kGraphMinorBodies[k]);
            p->SetSpeed(fBodySpeed[static_cast<std::size_t>(kGraphMinorBodies[k])]);
        }
    }
}

}  // namespace quorvel
