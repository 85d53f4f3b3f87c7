#pragma once
// TFormSwissEph: the one place where charts are cast. It owns the chart
// objects of the four wheel slots, the present sky, the graphic ephemeris,
// the solar-return search and the sign ascensions, and fills them from stored
// charts, from moments (transits, progressions, directions) or from moved
// moments (rectification).
//
// The hub reads no controls: its options arrive as one TChartOptions value
// and the monitor's place as one THubPlace. Messages of the ephemeris library
// go to a bounded list (TEphemerisNotes) that a window may observe.
//
// An instance belongs to one thread (the library keeps its folder, sidereal
// mode and observer per thread). Casting on many threads at once is done with
// one hub per thread; see ChartBatch.h.
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "chartfiles/CMBirthCharts.h"
#include "doctrine/CMAscensions.h"
#include "doctrine/CMChartData.h"
#include "ephemeris/CMSwephInt.h"
#include "time/CMDateTime.h"

namespace quorvel {

// The settings of the monitor's option pages that govern casting.
struct TChartOptions {
    TZodiacMode Zodiac = TZodiacMode::zmTropical;
    THouseSystem HouseSystem = THouseSystem::hsPlacidus;
    bool Topocentric = false;      // "Coordinates:" 1
    bool MeanNode = false;         // "Nodes:" 1 (body 10), else the true node (body 11)
    bool ExaltNNGemini = false;    // "Exalt NN In:" item 0
    int TrigonType = 0;            // "Use Trigons Of:" item
    int ConfineType = 0;           // "Use Confines Of:" item
    bool UseGlyph = false;         // "Use glyphs when possible"
    bool HideMessages = false;     // "Hide Swiss Ephemeris messages "
    std::string EphemerisPath;     // empty: the default data folder
    // "In Hellenistic Solar Returns...": false "Use actual ascendant degree
    // when Moon returns", true "Use degree of the lord of the year for rising degree".
    bool ReturnUsesLordDegree = false;
    bool ValensFortune = false;
    bool UseSchmidt = false;
    bool UseValensErosNec = false;
    bool IncludeTrigonChariot = false;
    int CombustRange = 0;          // whole degrees, the Father lot's Saturn test
    // Further chart settings the monitor's pages carry.
    bool EuroGlyph = false;
    double CMBRange = 8.5;
    double USBRange = 17.0;
    int TrigonScoreType = 0;
    bool SubtractDebilities = false;
    int PeregrineDeduction = 0;
    bool ModifyMercurySect = false;
    bool UseGreek = false;
    bool CountBySign = false;

    bool operator==(const TChartOptions&) const = default;
};

// The monitor's place, used for transits and progressions.
struct THubPlace {
    std::string Latitude = "44N3 7";
    std::string Longitude = "123W5 12";
    double TimeZone = 8.0;  // hours, west positive
    std::string PlaceName = "Eugene, Oregon";
    std::string ZoneText = "PST +8";
    int DateOrder = 0;  // of the generated charts' date texts (time/DateText.h orders)
};

// The "Swiss Ephemeris Notifications" window's text: a bounded list of lines
// and whether the window is shown. OnShow runs each time new lines arrive.
class TEphemerisNotes {
public:
    static constexpr std::size_t kMaxLines = 2000;

    const std::deque<std::string>& Lines() const { return fLines; }
    bool Shown() const { return fShown; }
    void Append(const std::string& line);
    // Shows the window (and tells the observer).
    void Show();
    void Clear();
    void Hide() { fShown = false; }
    void SetOnShow(std::function<void()> f) { fOnShow = std::move(f); }

private:
    std::deque<std::string> fLines;
    bool fShown = false;
    std::function<void()> fOnShow;
};

// Sign of house numbering by topic and from Fortune, kept for wheel 1.
struct TSignHouseTexts {
    std::array<std::string, 12> Topic;    // FTopicHouse1 ... 12
    std::array<std::string, 12> Fortune;  // FFortuneHouse1 ... 12
};

// The progressed moment of a base chart for a target date (all Julian dates,
// universal time): a day for a year ("Secondary", "Solar Arc") or a day for
// thirty days ("Tertiary"), counted by the distance without its sign.
double ProgressedMoment(double baseJD, double targetJD, const std::string& PT);

class TFormSwissEph {
public:
    // Library body numbers 0..51 of the per-body tables.
    static constexpr int kBodyTableSize = 52;

    TFormSwissEph();
    TFormSwissEph(const TFormSwissEph&) = delete;
    TFormSwissEph& operator=(const TFormSwissEph&) = delete;

    // ---- Inputs -----------------------------------------------------------
    const TChartOptions& Options() const { return fOptions; }
    void SetOptions(const TChartOptions& options);
    const THubPlace& MonitorPlace() const { return fMonitorPlace; }
    void SetMonitorPlace(const THubPlace& place) { fMonitorPlace = place; }
    // The open charts that stored-chart casts read by index (not owned).
    const TBirthChartCollection* OpenCollection() const { return fCharts; }
    void SetOpenCollection(const TBirthChartCollection* charts) { fCharts = charts; }
    // Chart index of wheel slot 1..4 (what the wheel setup assigns).
    int SlotChartIndex(int slot) const;
    void SetSlotChartIndex(int slot, int index);
    // Hands the ephemeris folder to the library on the calling thread. The
    // casts do this by themselves the first time they run on a thread.
    void SetEphemerisPath();
    // Lets the library release its data files on this thread.
    void ReleaseEphemerisFiles();

    // ---- Owned objects ------------------------------------------------------
    TCMSwephInt& SEIChart(int slot);     // 1..4
    TCMChartData& BirthChart(int slot);  // 1..4
    TCMDateTime& DateTime(int slot);     // 1..4
    TCMSwephInt& SEIChart1() { return SEIChart(1); }
    TCMChartData& BirthChart1() { return BirthChart(1); }
    TCMDateTime& DateTime1() { return DateTime(1); }
    TCMSwephInt& SEIChartGr() { return fSEIChartGr; }
    TCMChartData& BirthChartGr() { return ChartMadeOnUse(fBirthChartGr); }
    TCMSwephInt& SEIChartTr() { return fSEIChartTr; }
    TCMChartData& BirthChartTr() { return ChartMadeOnUse(fBirthChartTr); }
    TCMSwephInt& SEIReturn() { return fSEIReturn; }
    TCMSwephInt& SEIPhasis() { return fSEIPhasis; }
    TCMDateTime& DateTimeConv() { return fDateTimeConv; }
    TCMAscensions& CMAscensions() { return fCMAscensions; }
    TEphemerisNotes& SENotes() { return fSENotes; }
    const TEphemerisNotes& SENotes() const { return fSENotes; }

    // ---- Results of the last casts -------------------------------------------
    const std::string& PlanetaryDay() const { return fPlanetaryDay; }
    const std::string& PlanetaryHour() const { return fPlanetaryHour; }
    const std::string& StrSunrise() const { return FStrSunrise; }
    const std::string& StrSunset() const { return FStrSunset; }
    const std::string& StrYesterdaySet() const { return FStrYesterdaySet; }
    const std::string& StrTomorrowRise() const { return FStrTomorrowRise; }
    double JulianDateET() const { return FJulianDateET; }
    double JulianDateUT() const { return FJulianDateUT; }
    double AscPos() const { return FAscPos; }
    double McPos() const { return FMcPos; }
    double ObliquityEcliptic() const { return FObliquityEcliptic; }
    bool GraphMode() const { return FGraphMode; }
    void SetGraphMode(bool v) { FGraphMode = v; }
    // Houses of each sign (1 = Aries) as decimal text, for the last chart cast in wheel 1.
    const std::string& TopicHouse(int sign) const;
    const std::string& FortuneHouse(int sign) const;
    // Start and result (Julian dates, universal time) of the last prenatal lunation search.
    double LunationSearchStart() const { return fLunationSearchStart; }
    double LunationJulianDate() const { return fLunationJulianDate; }
    // Julian date (UT) of the last Hellenistic solar return chosen.
    double SolarReturnJulianDate() const { return fSolarReturnJD; }
    // Per-body tables of the last graphic-ephemeris step (0 for bodies never asked).
    double BodyLongitude(int body) const;
    double BodyLatitude(int body) const;
    double BodySpeed(int body) const;
    int HubFlags() const { return fHubFlags; }

    // ---- Operations ---------------------------------------------------------
    // Casts slots 1..ChartCount from the charts the slots were given.
    void RunChartWheelDisplay(int ChartCount);
    // Casts stored chart ChartIndex of the open collection; nothing for a
    // negative index. Throws std::out_of_range for an index past the end.
    // A date, time or coordinate text that cannot be read keeps DT's previous
    // value and raises DT's exception flag of that text.
    void GetBirthChartPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, int ChartIndex, int Wheel,
                                bool ForTL);
    // The sky of JD (UT) at the monitor's place.
    void GetPlanetTransits(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, int WH);
    // PT: "Secondary", "Tertiary" or "Solar Arc", against the chart of slot 1.
    // Any other PT changes nothing.
    void GetPlanetProgressed(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD,
                             const std::string& PT, int WH);
    // The chart of slot 1 with every point (planets, nodes, lots, angles and
    // cusps) carried on by `signs` whole signs: the profected chart of a year
    // of life. Its moment and name are those of JD (UT) at the monitor's
    // place; its sect stays the base chart's.
    void GetProfectedPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, int signs, int WH);
    // The sky of JD (UT) at the monitor's place, named "Solar Return".
    void GetSolarReturnPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, int WH);
    // After the caller moved DT and set SE's universal Julian date.
    void GetRectifiedPositions(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, int Wheel);
    // Ascendant and Midheaven (AscPos, McPos) by the house option index
    // HSystem, sidereal time TSid (hours), JD (UT), latitude, east longitude.
    void GetAscMc(int HSystem, double TSid, double JD, double Lat, double Long);
    // Positions of bodies 0..11 at JulianDate (UT) into the tables and BirthChartGr.
    void GetGraphicEphTransits(double JulianDate);
    // Prenatal lunation of a filled chart: the Moon's longitude at the last
    // new or full moon before BC's moment; sets BC's PNLunationNew.
    double FindPrenatalLunation(TCMChartData& BC);
    // JulianDate in UT; Angle the Moon's elongation from the Sun there.
    double FindPrenatalConjunction(double JulianDate, double Angle);
    double FindPrenatalOpposition(double JulianDate, double Angle);
    // The notifications window was closed: clears the memo and every instance's messages.
    void FormClose();
    void ClearMessages() { FormClose(); }
    // Writes the hint text of every point of BC (and, for wheel 1, of the
    // sign middles and the hub's sign houses); computes Mercury's sect and,
    // unless recomputeLots is false, the hermetic lots on the way.
    void BuildPointHints(TCMChartData& BC, int Wheel, bool recomputeLots = true);

private:
    void EnsureLibrary();
    void ApplyZodiacOption(TCMSwephInt& SE);
    void ApplyHouseOption(TCMSwephInt& SE);
    void ApplyChartSettings(TCMChartData& BC);
    void PrepareChartMoment(TCMDateTime& DT, TCMSwephInt& SE, const TBirthChartItem& chart);
    void TransitCast(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC, double JD, const std::string& name, int WH);
    void PrepareTransitMoment(TCMDateTime& DT, TCMSwephInt& SE, const std::string& name, double JD);
    void FillChartHeader(TCMDateTime& DT, TCMSwephInt& SE, TCMChartData& BC);
    void FillChartPositions(TCMSwephInt& SE, TCMChartData& BC);
    void FillSignAscensions(TCMDateTime& DT, TCMChartData& BC);
    void HellenisticSolarReturn(TCMChartData& BC, double MoonDeg, const std::string& Lord);
    // Every point of slot 1 but the angles and cusps, moved by A degrees into BC.
    void DirectBasePoints(TCMChartData& BC, double A);
    double HubLongitude(int body, double jdUT);
    void SetHubCoordinates(bool topocentric, double longitude, double latitude);
    void ComputeHubBody(int body);
    void ComputeHubAngles(TCMDateTime& DT, TCMChartData& BC, double longitude, int houseIndex);
    void FillGraphChart(TCMChartData& BC);
    void ReportMessages(TCMSwephInt& SE);
    void AddNote(const std::string& line);
    int SiderealFlags() const;
    bool SunTimesFreshFor(const TCMSwephInt& SE) const;

    TChartOptions fOptions;
    THubPlace fMonitorPlace;
    const TBirthChartCollection* fCharts = nullptr;
    std::array<int, 4> fSlotIndex{{0, -1, -1, -1}};

    TEphemerisNotes fSENotes;
    TCMAscensions fCMAscensions;
    std::array<TCMSwephInt, 4> fSEIChart;
    std::array<std::unique_ptr<TCMChartData>, 4> fBirthChart;
    std::array<TCMDateTime, 4> fDateTime;
    TCMSwephInt fSEIChartGr, fSEIChartTr, fSEIReturn, fSEIPhasis;
    std::unique_ptr<TCMChartData> fBirthChartGr, fBirthChartTr;
    TCMDateTime fDateTimeConv;
    static TCMChartData& ChartMadeOnUse(std::unique_ptr<TCMChartData>& chart);

    std::string fPlanetaryDay, fPlanetaryHour;
    std::string FStrSunrise, FStrSunset, FStrYesterdaySet, FStrTomorrowRise;
    double FJulianDateET = 0, FJulianDateUT = 0;
    double FAscPos = 0, FMcPos = 0;
    double FObliquityEcliptic = 0;
    double FObliquityJD = std::numeric_limits<double>::quiet_NaN();  // the universal time FObliquityEcliptic is for
    bool FGraphMode = false;
    TSignHouseTexts fSignHouses;
    double fLunationSearchStart = 0, fLunationJulianDate = 0;
    double fSolarReturnJD = 0;

    // Hub calculation state (the calls made without an ephemeris instance).
    int fHubFlags = 256;
    std::array<double, kBodyTableSize> fBodyLong{}, fBodyLat{}, fBodySpeed{};
    double fDeltaT = 0, fHubJulianDateET = 0;
    std::array<double, 13> fCusps{};
    double fAscBuffer = 0, fMcBuffer = 0;
    std::string fMessage;

    // Where the library was last given the folder.
    std::thread::id fLibraryThread;
    std::string fLibraryFolder;
    bool fLibraryReady = false;
    // Messages of each instance already passed to the notes (by running count).
    std::map<const TCMSwephInt*, std::size_t> fReported;
};

}  // namespace quorvel
