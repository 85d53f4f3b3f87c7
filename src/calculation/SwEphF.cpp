// The calculation hub: options, owned objects, messages, and the cast of a
// stored chart. Transits, progressions, directions, the solar return, the
// angles of a moment and the graphic ephemeris are in SwEphFMoments.cpp; the
// hint texts in PointHints.cpp.
#include "calculation/SwEphF.h"
#include "calculation/HubMath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "chartfiles/CMBirthCharts.h"
#include "ephemeris/SwephCalls.h"
#include "time/DateText.h"
#include "time/PlanetaryHourEngine.h"

namespace quorvel {

// ---------------------------------------------------------------------------
// Notes window

void TEphemerisNotes::Append(const std::string& line) {
    fLines.push_back(line);
    while (fLines.size() > kMaxLines) fLines.pop_front();
}

void TEphemerisNotes::Show() {
    fShown = true;
    if (fOnShow) fOnShow();
}

void TEphemerisNotes::Clear() {
    fLines.clear();
    fShown = false;
}

// ---------------------------------------------------------------------------
// Creation and inputs

namespace {

}  // namespace

// A chart is made, with the settings the hub's form gives its charts, when it
// is first asked for: a hub holds six of about 250 points each, and the
// monitor's hub, for one, never uses most of them. (A hub belongs to one thread.)
TCMChartData& TFormSwissEph::ChartMadeOnUse(std::unique_ptr<TCMChartData>& chart) {
    if (!chart) {
        chart = std::make_unique<TCMChartData>();
        chart->SetCMBRange(8.5);
        chart->SetUSBRange(17.0);
    }
    return *chart;
}

TFormSwissEph::TFormSwissEph() {
    // Every moment the hub hands on is a universal Julian date; the ephemeris
    // time must follow it, not a stored calendar date.
    for (auto& se : fSEIChart) se.SetUseJDEntered(true);
    for (TCMSwephInt* se : {&fSEIChartGr, &fSEIChartTr, &fSEIReturn, &fSEIPhasis}) se->SetUseJDEntered(true);
}

void TFormSwissEph::SetOptions(const TChartOptions& options) {
    const bool folderChanged = options.EphemerisPath != fOptions.EphemerisPath;
    fOptions = options;
    if (folderChanged) fLibraryReady = false;
}

int TFormSwissEph::SlotChartIndex(int slot) const {
    if (slot < 1 || slot > 4) throw std::out_of_range("Chart slot outside 1..4");
    return fSlotIndex[static_cast<std::size_t>(slot - 1)];
}

void TFormSwissEph::SetSlotChartIndex(int slot, int index) {
    if (slot < 1 || slot > 4) throw std::out_of_range("Chart slot outside 1..4");
    fSlotIndex[static_cast<std::size_t>(slot - 1)] = index;
}

TCMSwephInt& TFormSwissEph::SEIChart(int slot) {
    if (slot < 1 || slot > 4) throw std::out_of_range("Chart slot outside 1..4");
    return fSEIChart[static_cast<std::size_t>(slot - 1)];
}

TCMChartData& TFormSwissEph::BirthChart(int slot) {
    if (slot < 1 || slot > 4) throw std::out_of_range("Chart slot outside 1..4");
    return ChartMadeOnUse(fBirthChart[static_cast<std::size_t>(slot - 1)]);
}

TCMDateTime& TFormSwissEph::DateTime(int slot) {
    if (slot < 1 || slot > 4) throw std::out_of_range("Chart slot outside 1..4");
    return fDateTime[static_cast<std::size_t>(slot - 1)];
}

const std::string& TFormSwissEph::TopicHouse(int sign) const {
    if (sign < 1 || sign > 12) throw std::out_of_range("Sign outside 1..12");
    return fSignHouses.Topic[static_cast<std::size_t>(sign - 1)];
}

const std::string& TFormSwissEph::FortuneHouse(int sign) const {
    if (sign < 1 || sign > 12) throw std::out_of_range("Sign outside 1..12");
    return fSignHouses.Fortune[static_cast<std::size_t>(sign - 1)];
}

double TFormSwissEph::BodyLongitude(int body) const {
    return body >= 0 && body < kBodyTableSize ? fBodyLong[static_cast<std::size_t>(body)] : 0.0;
}
double TFormSwissEph::BodyLatitude(int body) const {
    return body >= 0 && body < kBodyTableSize ? fBodyLat[static_cast<std::size_t>(body)] : 0.0;
}
double TFormSwissEph::BodySpeed(int body) const {
    return body >= 0 && body < kBodyTableSize ? fBodySpeed[static_cast<std::size_t>(body)] : 0.0;
}

// ---------------------------------------------------------------------------
// Library

void TFormSwissEph::SetEphemerisPath() {
    for (auto& se : fSEIChart) se.SetEphemerisPath(fOptions.EphemerisPath);
    for (TCMSwephInt* se : {&fSEIChartGr, &fSEIChartTr, &fSEIReturn, &fSEIPhasis})
        se->SetEphemerisPath(fOptions.EphemerisPath);
    // One hand-over serves the whole thread (it also reports a folder the
    // library cannot take, in that instance's messages).
    fSEIChart[0].SetEphemerisPath();
    fLibraryThread = std::this_thread::get_id();
    fLibraryFolder = fOptions.EphemerisPath;
    fLibraryReady = true;
}

void TFormSwissEph::EnsureLibrary() {
    if (fLibraryReady && fLibraryThread == std::this_thread::get_id() && fLibraryFolder == fOptions.EphemerisPath)
        return;
    SetEphemerisPath();
}

void TFormSwissEph::ReleaseEphemerisFiles() { SweCloseFiles(); }

// ---------------------------------------------------------------------------
// Messages

void TFormSwissEph::AddNote(const std::string& line) {
    if (line.empty() || fOptions.HideMessages) return;
    // One failing body would otherwise fill the window with the same line.
    if (!fSENotes.Lines().empty() && fSENotes.Lines().back() == line) {
        fSENotes.Show();
        return;
    }
    fSENotes.Append(line);
    fSENotes.Show();
}

void TFormSwissEph::ReportMessages(TCMSwephInt& SE) {
    if (fOptions.HideMessages) return;
    const auto& lines = SE.ErrorStrings();
    const std::size_t dropped = SE.DroppedErrorLines();
    const std::size_t total = dropped + lines.size();
    std::size_t& reported = fReported[&SE];
    if (total < reported) reported = 0;  // the list was cleared elsewhere
    // Only what arrived since the last report: earlier lines are in the notes already.
    bool any = false;
    for (std::size_t k = std::max(reported, dropped); k < total; ++k) {
        fSENotes.Append(lines[k - dropped]);
        any = true;
    }
    reported = total;
    if (any) fSENotes.Show();
}

void TFormSwissEph::FormClose() {
    for (auto& se : fSEIChart) se.ClearErrorStrings();
    for (TCMSwephInt* se : {&fSEIChartGr, &fSEIChartTr, &fSEIReturn, &fSEIPhasis}) se->ClearErrorStrings();
    fReported.clear();
    fSENotes.Clear();
}

// ---------------------------------------------------------------------------
// Options applied to instances and charts

void TFormSwissEph::ApplyZodiacOption(TCMSwephInt& SE) { SE.SetZodiacMode(fOptions.Zodiac); }

void TFormSwissEph::ApplyHouseOption(TCMSwephInt& SE) {
    const int i = static_cast<int>(fOptions.HouseSystem);
    if (i >= 0 && i <= 13) SE.SetHouseSystem(fOptions.HouseSystem);
}

void TFormSwissEph::ApplyChartSettings(TCMChartData& BC) {
    BC.SetExaltNNGemini(fOptions.ExaltNNGemini);
    BC.SetTrigonType(fOptions.TrigonType);
    BC.SetConfineType(fOptions.ConfineType);
    BC.SetValensFortune(fOptions.ValensFortune);
    BC.SetUseSchmidt(fOptions.UseSchmidt);
    BC.SetUseValensErosNec(fOptions.UseValensErosNec);
    BC.SetIncludeTrigonChariot(fOptions.IncludeTrigonChariot);
    BC.SetCombustRange(fOptions.CombustRange);
    BC.SetEuroGlyph(fOptions.EuroGlyph);
    BC.SetCMBRange(fOptions.CMBRange);
    BC.SetUSBRange(fOptions.USBRange);
    BC.SetTrigonScoreType(fOptions.TrigonScoreType);
    BC.SetSubtractDebilities(fOptions.SubtractDebilities);
    BC.SetPeregrineDeduction(fOptions.PeregrineDeduction);
    BC.SetModifyMercurySect(fOptions.ModifyMercurySect);
    BC.SetUseGreek(fOptions.UseGreek);
    BC.SetCountBySign(fOptions.CountBySign);
}

int TFormSwissEph::SiderealFlags() const {
    int f = kFlagSpeed;
    if (fOptions.Topocentric) f |= kFlagTopocentric;
    if (fOptions.Zodiac != TZodiacMode::zmTropical) f |= kFlagSidereal;
    return f;
}

// ---------------------------------------------------------------------------
// Stored chart

void TFormSwissEph::PrepareChartMoment(TCMDateTime& DT, TCMSwephInt& SE, const TBirthChartItem& chart) {
    SE.SetTopocentric(fOptions.Topocentric);
    ApplyZodiacOption(SE);
    ApplyHouseOption(SE);
    SE.SetEquatorial(false);

    // The flags then tell whether this chart's texts could be read (an
    // unreadable text leaves the previous value in place).
    DT.SetDateException(false);
    DT.SetTimeException(false);
    DT.SetLatitude(chart.Latitude());
    DT.SetLongitude(chart.Longitude());
    // The chart's date is read in the chart's own style, whatever the
    // monitor's date style is now.
    DT.SetDateOrder(ChartDateOrder(chart, kDateOrderAmerican));
    DT.SetLocalDate(chart.Date());
    DT.SetTimeZone(chart.TimeZone());
    DT.SetTimeLMT(chart.Time());
    // Everything else of the moment is derived below, once the sun times are known.

    // The sun times of the chart's local day, which also give the planetary hour.
    fSEIChartTr.SetLatitude(DT.DecimalLatitude());
    fSEIChartTr.SetLongitude(DT.DirectionalLong());
    fSEIChartTr.SetJulianMidnight(DT.LocalMidnightJD());
    fSEIChartTr.SetJulianNoon(DT.LocalNoonJD());
    fSEIChartTr.GetSunriseSunset();

    fDateTimeConv.SetTimeZone(DT.TimeZone());
    SunEvents events;
    events.searched = true;
    auto clockText = [&](double jd, RiseSetStatus status, bool rise) -> std::string {
        // A sun time that does not exist (polar day or night) has no text,
        // rather than the time of some earlier chart.
        if (status != RiseSetStatus::Found) return std::string();
        events.events.push_back({jd, rise});
        fDateTimeConv.SetJulianDate(jd);
        return fDateTimeConv.TimeLMT();
    };
    FStrSunrise = clockText(fSEIChartTr.Sunrise(), fSEIChartTr.SunriseStatus(), true);
    FStrSunset = clockText(fSEIChartTr.Sunset(), fSEIChartTr.SunsetStatus(), false);
    FStrYesterdaySet = clockText(fSEIChartTr.SunsetY(), fSEIChartTr.SunsetYStatus(), false);
    FStrTomorrowRise = clockText(fSEIChartTr.SunriseT(), fSEIChartTr.SunriseTStatus(), true);
    // The absolute times, so a sunset after local midnight stays on its day.
    DT.SetSunEvents(events);
    DT.CalculateAll();
    fPlanetaryHour = DT.PlanetaryHr();
    fPlanetaryDay = DT.SectWatcher();

    SE.SetLatitude(DT.DecimalLatitude());
    SE.SetLongitude(DT.DirectionalLong());
    SE.SetJulianDateUT(DT.JulianDate());
    SE.SetLST(DT.TimeLST());
    SE.SetChartName(chart.ChartName());
    SE.SetChartDate(chart.Date());
    SE.SetChartTime(chart.Time());
    SE.SetChartLat(chart.Latitude());
    SE.SetChartLong(chart.Longitude());
    SE.SetChartPlace(chart.PlaceName());
    SE.SetChartZone(chart.ZoneInfo());
}

bool TFormSwissEph::SunTimesFreshFor(const TCMSwephInt& SE) const {
    return fSEIChartTr.JulianMidnight() == SE.JulianMidnight() && fSEIChartTr.Latitude() == SE.Latitude() &&
           fSEIChartTr.Longitude() == SE.Longitude() && fSEIChartTr.Height() == SE.Height() &&
           fSEIChartTr.AtmPress() == SE.AtmPress() && fSEIChartTr.AtmTemp() == SE.AtmTemp() &&
           fSEIChartTr.SunriseDefinition() == SE.SunriseDefinition() &&
           fSEIChartTr.SunriseStatus() == RiseSetStatus::Found && fSEIChartTr.SunsetStatus() == RiseSetStatus::Found;
}

void TFormSwissEph::FillChartHeader(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC) {
    SE.SetJulianMidnight(DT.LocalMidnightJD());
    SE.SetJulianNoon(DT.LocalNoonJD());
    if (SunTimesFreshFor(SE)) {
        // The day's sunrise and sunset were just found for this place: the
        // same bracket the instance would search for again.
        const double jd = SE.JulianDateUT();
        BC.SetIsDiurnal(fSEIChartTr.Sunrise() < jd && jd < fSEIChartTr.Sunset());
    } else {
        BC.SetIsDiurnal(SE.IsDiurnal());
    }
    BC.SetJulianDate(DT.JulianDate());
    ApplyChartSettings(BC);

    BC.SetChartName(SE.ChartName());
    BC.SetChartPlace(SE.ChartPlace());
    BC.SetChartDate(SE.ChartDate());
    BC.SetChartTime(SE.ChartTime());
    BC.SetChartLatitude(SE.ChartLat());
    BC.SetChartLongitude(SE.ChartLong());
    BC.SetChartZone(SE.ChartZone());
    BC.SetChartZodiac(SE.ChartZodiac());
    BC.SetChartHouse(SE.HouseType());
    BC.SetChartCoord(SE.CoordType());
    // The node this fill uses, not the one of the chart's previous fill.
    BC.SetChartNode(fOptions.MeanNode ? "Mean Node" : "True Node");
}

namespace {

struct MinorBody {
    int body;
    TOuterPlanet& (TCMChartData::*point)();
    bool latitude;  // the hypothetical bodies take longitude and speed only
};

const MinorBody kMinorBodies[] = {
    {Body::Chiron, &TCMChartData::Chiron, true},    {Body::Ceres, &TCMChartData::Ceres, true},
    {Body::Pallas, &TCMChartData::Pallas, true},    {Body::Juno, &TCMChartData::Juno, true},
    {Body::Vesta, &TCMChartData::Vesta, true},      {40, &TCMChartData::Cupido, false},
    {41, &TCMChartData::Hades, false},              {42, &TCMChartData::Zeus, false},
    {43, &TCMChartData::Kronos, false},             {44, &TCMChartData::Apollon, false},
    {45, &TCMChartData::Admetos, false},            {46, &TCMChartData::Vulcanus, false},
    {47, &TCMChartData::Poseidon, false},           {48, &TCMChartData::Transpluto, false},
};

}  // namespace

void TFormSwissEph::FillChartPositions(TCMSwephInt& SE, TCMChartData& BC) {
    EnsureLibrary();
    SE.InitializePlanets();
    FObliquityEcliptic = SE.ObliquityEcliptic();
    FObliquityJD = SE.JulianDateUT();
    SE.ComputeHouses(false);

    BC.Ascendant().SetEcLongitude(SE.Ascendant());
    BC.Midheaven().SetEcLongitude(SE.Midheaven());
    BC.SetAscendantDeg(SE.Ascendant());
    BC.SetMidheavenDeg(SE.Midheaven());

    for (int i = 0; i < 7; ++i) {
        TPlanet& p = BC.Planet(i);
        p.SetEcLongitude(SE.GetPlanetEcLong(i));
        p.SetEcLatitude(SE.GetPlanetEcLat(i));
        p.SetSpeed(SE.GetPlanetSpeed(i));
    }
    TOuterPlanet* outer[] = {&BC.Uranus(), &BC.Neptune(), &BC.Pluto()};
    for (int i = 0; i < 3; ++i) {
        outer[i]->SetEcLongitude(SE.GetPlanetEcLong(Body::Uranus + i));
        outer[i]->SetEcLatitude(SE.GetPlanetEcLat(Body::Uranus + i));
        outer[i]->SetSpeed(SE.GetPlanetSpeed(Body::Uranus + i));
    }

    const int node = fOptions.MeanNode ? Body::MeanNode : Body::TrueNode;
    const double nodeLong = SE.GetPlanetEcLong(node);
    const double nodeSpeed = SE.GetPlanetSpeed(node);
    BC.NorthNode().SetEcLongitude(nodeLong);
    BC.NorthNode().SetSpeed(nodeSpeed);
    BC.SouthNode().SetEcLongitude(nodeLong - 180.0);
    BC.SouthNode().SetSpeed(nodeSpeed);
    BC.SetNodeType(fOptions.MeanNode ? "Mean Node" : "True Node");

    if (!FGraphMode) {
        for (const auto& m : kMinorBodies) {
            TOuterPlanet& p = (BC.*m.point)();
            p.SetEcLongitude(SE.GetPlanetEcLong(m.body));
            if (m.latitude) p.SetEcLatitude(SE.GetPlanetEcLat(m.body));
            p.SetSpeed(SE.GetPlanetSpeed(m.body));
        }
        for (int i = 1; i <= 12; ++i) {
            const double cusp = SE.GetHouseCusp(i);
            BC.SetDynamicHouse(i, cusp);
            BC.House(i).SetEcLongitude(cusp);
        }
        // The search runs for the chart's own place (topocentric Moon).
        SetHubCoordinates(SE.Topocentric(), SE.Longitude(), SE.Latitude());
        BC.PrenatalLunation().SetEcLongitude(FindPrenatalLunation(BC));
    }
    BC.SetAboveHorizonFromAscendant();
    ReportMessages(SE);
    // The library keeps its files open between casts: releasing them after
    // every chart would cost more than the chart itself (ReleaseEphemerisFiles).
}

void TFormSwissEph::FillSignAscensions(TCMDateTime& DT, TCMChartData& BC) {
    fCMAscensions.SetStartJD(DT.JulianDate());
    fCMAscensions.SetKnownObliquity(FObliquityJD, FObliquityEcliptic);
    fCMAscensions.SetIsDiurnal(BC.IsDiurnal());
    fCMAscensions.SetGeoLatitude(DT.DecimalLatitude());
    if (fOptions.Zodiac == TZodiacMode::zmTropical)
        fCMAscensions.SetSiderealMode(TSidMode::smNone);
    else
        fCMAscensions.SetSiderealMode(static_cast<TSidMode>(static_cast<int>(fOptions.Zodiac) - 1));
    fCMAscensions.SetAllEntered(true);
    for (int i = 0; i < 12; ++i) BC.SetSignAsc(i + 1, fCMAscensions.GetSignAscension(i));
}

void TFormSwissEph::GetBirthChartPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, int ChartIndex,
                                           int Wheel, bool ForTL) {
    if (ChartIndex < 0) return;
    if (!fCharts) throw std::out_of_range("No open charts to cast from");
    const TBirthChartItem& chart = fCharts->GetBirthChartItem(ChartIndex);
    EnsureLibrary();
    PrepareChartMoment(DT, SE, chart);
    FillChartHeader(DT, SE, BC);
    FillChartPositions(SE, BC);
    FillSignAscensions(DT, BC);
    BC.SetPlanetaryDay(fPlanetaryDay);
    BC.SetPlanetaryHour(fPlanetaryHour);
    if (chart.ChartType() == kChartTypeReturn) HellenisticSolarReturn(BC, chart.MoonDeg(), chart.LordOfYear());
    if (!ForTL) BuildPointHints(BC, Wheel);
}

void TFormSwissEph::RunChartWheelDisplay(int ChartCount) {
    const int n = std::clamp(ChartCount, 1, 4);
    for (int k = 1; k <= n; ++k)
        GetBirthChartPositions(DateTime(k), SEIChart(k), BirthChart(k), SlotChartIndex(k), k, false);
}

// ---------------------------------------------------------------------------
// Prenatal lunation

namespace {

// The Moon's mean daily gain on the Sun, in degrees.
constexpr double kLunarGain = 12.0;

}  // namespace

double TFormSwissEph::HubLongitude(int body, double jdUT) {
    fHubFlags = SiderealFlags();
    // The position routine counts in ephemeris time.
    const double jdEt = SweEphemerisTime(jdUT);
    SweBodyResult r = SweBodyAt(jdEt, body, fHubFlags);
    if (!r.message.empty()) AddNote(r.message);
    return r.longitude;
}

double TFormSwissEph::FindPrenatalLunation(TCMChartData& BC) {
    EnsureLibrary();
    if (fOptions.Zodiac != TZodiacMode::zmTropical) SweSetSiderealMode(SiderealModeNumber(fOptions.Zodiac));
    double a = BC.Moon().EcLongitude() - BC.Sun().EcLongitude();
    if (a < 0) a += 360.0;
    if (a < 180.0) {
        BC.SetPNLunationNew(true);
        return FindPrenatalConjunction(BC.JulianDate(), a);
    }
    BC.SetPNLunationNew(false);
    return FindPrenatalOpposition(BC.JulianDate(), a);
}

double TFormSwissEph::FindPrenatalConjunction(double JulianDate, double Angle) {
    double J = JulianDate - Angle / kLunarGain;
    fLunationSearchStart = J;
    for (int step = 0; step < 3; ++step) {
        const double a = SignedArc(HubLongitude(Body::Moon, J) - HubLongitude(Body::Sun, J));
        J -= a / kLunarGain;
    }
    fLunationJulianDate = J;
    return HubLongitude(Body::Moon, J);
}

double TFormSwissEph::FindPrenatalOpposition(double JulianDate, double Angle) {
    double J = JulianDate - (Angle - 180.0) / kLunarGain;
    fLunationSearchStart = J;
    for (int step = 0; step < 5; ++step) {
        double s = HubLongitude(Body::Sun, J) + 180.0;
        if (s > 360.0) s -= 360.0;
        J -= SignedArc(HubLongitude(Body::Moon, J) - s) / kLunarGain;
    }
    fLunationJulianDate = J;
    return HubLongitude(Body::Moon, J);
}

}  // namespace quorvel
