#pragma once
// TCMDateTime: one moment and one place, and everything the program derives
// from them - Julian date, zone and universal time, calendar dates, sidereal
// time, weekday, the coordinate texts, a small kit of spherical astronomy
// (low-precision Sun, obliquity, nutation, chart angles) and the running
// planetary hour.
//
// The Julian date (UT) is the master value: every assignment of the moment
// computes it first and then rebuilds the local and universal calendar fields.
// Time zones are hours, positive west of Greenwich (UT = zone time + zone).
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "time/PlanetaryHourEngine.h"

namespace quorvel {

// Range violations of the validated setters; each carries a fixed message.
class EDateOutOfRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ELocationOutOfRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ESiderealTOutOfRange : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The computer's clock as a Julian date (UT).
double SystemNowJulianDate();

// Julian date of a calendar moment: day X may carry the fraction of the day
// (and a zone) and rolls over past the month's end. Gregorian from
// 5 October 1582 on, Julian before.
double CalendarToJD(int Y, int M, double X);
// The same, but the calendar is chosen by `calendarDay` (the day of the month
// the date names) rather than by X, which may carry a zone across midnight.
double CalendarToJDOn(int Y, int M, double X, double calendarDay);

// Gregorian leap-year rule, used for every year (validation and day numbers).
bool IsLeapYear(int year);

class TCMDateTime {
public:
    using Event = std::function<void(TCMDateTime&)>;

    // `nowJulianDateUT` supplies the clock reading taken at creation.
    explicit TCMDateTime(std::function<double()> nowJulianDateUT = SystemNowJulianDate);
    virtual ~TCMDateTime() = default;
    TCMDateTime(const TCMDateTime&) = default;
    TCMDateTime& operator=(const TCMDateTime&) = default;

    // ---- Moment ---------------------------------------------------------
    std::string TimeLMT() const;              // local clock time, "h:mm:ss AP"
    void SetTimeLMT(std::string_view text);   // bad text: TimeException, moment unchanged
    std::string TimeGMT() const;
    void SetTimeGMT(std::string_view text);   // bad text: throws EConvertError
    double TimeGST() const { return fGST; }   // hours
    void SetTimeGST(double hours);            // 0..24, else ESiderealTOutOfRange
    double TimeLST() const { return fLST; }
    void SetTimeLST(double hours);
    double TimeGSTMeeus() const { return fGSTMeeus; }
    const std::string& LocalDate() const { return FLocalDate; }
    void SetLocalDate(std::string_view text);  // bad text: DateException, moment unchanged
    // Order of day, month and year in LocalDate and SetLocalDate: 0
    // month/day/year (initial), 1 day/month/year, 2 year/month/day. Each
    // instance keeps its own, as each chart record keeps its date style;
    // values outside 0..2 are stored as 0.
    int DateOrder() const { return fDateOrder; }
    void SetDateOrder(int order);
    int LocalDay() const { return fDay; }
    int LocalMonth() const { return fMonth; }
    int LocalYear() const { return fYear; }
    void SetLocalDay(int day);
    void SetLocalMonth(int month);
    void SetLocalYear(int year);
    int UTDay() const { return fUTDay; }
    int UTMonth() const { return fUTMonth; }
    int UTYear() const { return fUTYear; }
    void SetUTDay(int day);
    void SetUTMonth(int month);
    void SetUTYear(int year);
    int StdEpoch() const { return fEpoch; }
    void SetStdEpoch(int epoch);               // precesses the stored RA/declination
    double JulianDate() const { return fJDTime; }
    void SetJulianDate(double jd);
    double TimeZone() const { return fTimeZone * 24.0; }  // hours, west positive
    void SetTimeZone(double hours);            // takes effect at the next assignment of the moment
    bool DSTime() const { return fDSTime; }    // always false: daylight saving lives in the zone
    void SetDSTime(bool) { fDSTime = false; }
    std::string DayOfWeek() const;             // "Sunday" .. "Saturday" of the local date
    bool AllEntered() const { return fAllEntered; }
    void SetAllEntered(bool all);              // true runs CalculateAll
    const Event& OnChange() const { return fOnChange; }
    void SetOnChange(Event e) { fOnChange = std::move(e); }
    const Event& OnHandOver() const { return fOnHandOver; }
    void SetOnHandOver(Event e) { fOnHandOver = std::move(e); }

    // Extra helpers: Julian dates (UT) of 0h and 12h local of the local date.
    double LocalMidnightJD() const;
    double LocalNoonJD() const;
    // Days since 30 December 1899 of the clock reading taken at creation.
    double CreationDate() const { return fDate; }

    // ---- Place ----------------------------------------------------------
    std::string Latitude() const;              // "43N27 19"
    void SetLatitude(std::string_view text);
    std::string Longitude() const;             // "76W30 39"
    void SetLongitude(std::string_view text);
    int LatDeg() const { return fLatDeg; }
    void SetLatDeg(int v);                     // 0..90
    int LatMin() const { return fLatMin; }
    void SetLatMin(int v);                     // 0..59
    int LatSec() const { return fLatSec; }
    void SetLatSec(int v);
    int LongDeg() const { return fLongDeg; }
    void SetLongDeg(int v);                    // 0..180
    int LongMin() const { return fLongMin; }
    void SetLongMin(int v);
    int LongSec() const { return fLongSec; }
    void SetLongSec(int v);
    const std::string& LatDir() const { return fLatDir; }
    void SetLatDir(std::string_view dir);      // "N" or "S"; anything else stores "N"
    const std::string& LongDir() const { return fLongDir; }
    void SetLongDir(std::string_view dir);     // "E" or "W"; anything else stores "W"
    double DecimalLatitude() const;            // north positive
    double DecimalLongitude() const;           // magnitude
    double DirectionalLong() const;            // east positive
    void SetDirectionalLong(double v) { fDirectionalLong = v; }  // the next read recomputes it
    double DirectionalLat() const { return FDirectionalLat; }
    void SetDirectionalLat(double v) { FDirectionalLat = v; }
    int SecondsLongitude() const { return fSecondsLongitude; }  // west positive
    void SetSecondsLongitude(int v) { fSecondsLongitude = v; }
    bool LatException() const { return FLatException; }
    void SetLatException(bool v) { FLatException = v; }
    bool LongException() const { return FLongException; }
    void SetLongException(bool v) { FLongException = v; }
    bool DateException() const { return FDateException; }
    void SetDateException(bool v) { FDateException = v; }
    bool TimeException() const { return FTimeException; }
    void SetTimeException(bool v) { FTimeException = v; }
    bool ShowTZMessages() const { return FShowTZMessages; }
    void SetShowTZMessages(bool v) { FShowTZMessages = v; }

    // ---- Stored object and sky ------------------------------------------
    double EquRAsc() const { return fRA; }     // hours
    void SetEquRAsc(double v);                 // 0..24
    double EquDecl() const { return fDecl; }
    void SetEquDecl(double v);                 // -90..90
    double EclLat() const { return fEclLat; }
    void SetEclLat(double v);
    double EclLong() const;                    // 0 <= v < 360
    void SetEclLong(double v);                 // reduced into range
    double HorAltitude() const { return fAlt; }
    void SetHorAltitude(double v);
    double HorAzimuth() const { return fAzi; }
    void SetHorAzimuth(double v);              // 0..360
    double HourAngle() const { return fHrAng; }
    void SetHourAngle(double v);               // 0..24
    long double Ascendant() const { return fASC; }
    long double Midheaven() const { return fMC; }
    long double Vertex() const { return fVX; }
    long double SunEclLong() const { return fSunPos; }
    double ObliquityEcliptic() const { return ObliquityOfEcliptic(fYear); }
    double MeanObl() const { return fMeanObl; }
    void SetMeanObl(double v) { fMeanObl = v; }
    double MeanRasc() const { return fMeanRasc; }
    void SetMeanRasc(double v) { fMeanRasc = v; }
    double TrueObl() const { return fTrueObl; }
    void SetTrueObl(double v) { fTrueObl = v; }
    double TrueRasc() const { return fTrueRasc; }
    void SetTrueRasc(double v) { fTrueRasc = v; }
    double NutObl() const { return fNutObl; }
    void SetNutObl(double v) { fNutObl = v; }
    double NutLong() const { return fNutLong; }
    void SetNutLong(double v) { fNutLong = v; }
    std::string StarRise() const;              // local clock time text
    std::string StarSet() const;
    bool NoRiseSet() const { return FNoRiseSet; }
    void SetNoRiseSet(bool v) { FNoRiseSet = v; }
    bool ConvertHorizon() const { return fConvertHorizon; }
    void SetConvertHorizon(bool b);            // runs EquToHor(b)

    // ---- Operations -------------------------------------------------------
    void SetLDateTime(int y, int m, int d, std::string_view t);  // local date and time text
    void SetGDateTime(int y, int m, int d, std::string_view t);  // universal
    void IncJulianDate(double Amount);
    void DecJulianDate(double Amount);
    // Julian date of a local calendar moment under the current zone.
    double LMTDateToJD(int Y, int M, double D) const;
    int FindDayNumber(int Yr, int Mth, int Dy) const;

    void LMTtoGMT();
    void GMTtoLMT();
    void GMTtoGST();
    void GSTtoGMT();
    void GSTtoLST();
    void LSTtoGST();
    void LMTtoLST();
    double LMTtoGMT(double LMT) const;  // fractions of a day
    double GMTtoLMT(double GMT) const;  // fractions of a day
    double GMTtoGST(double GMT) const;  // hours -> hours, on the stored universal date
    double GSTtoGMT(double GST) const;  // hours -> fraction of a day
    double GSTtoLST(double GST) const;  // hours
    double LSTtoGST(double LST) const;  // hours

    static double DMStoDecimalDeg(int D, int M, int S);
    void CalculateAll();
    void StringToLatitude(std::string_view text);
    void StringToLongitude(std::string_view text);

    // Sky geometry (CMDateTimeSky.cpp).
    void HrAngFromRA();
    void RAFromHrAng();
    void EquToHor(bool HrAngleFromRA);
    void HorToEqu();
    void EquToEcl();
    void EclToEqu();
    double ObliquityOfEcliptic(int Epoch) const;
    void PrecessionCorr(int NewEpoch);
    void FindSunPositionLow();
    double FindSunPositionLow(int Yr, int Mth, double Dy) const;
    double FindSunPositionLow(double JulianDate) const;
    void RiseAndSet();
    void FindMeanRascMeridian();
    void FindMeanOblEcliptic();
    void Nutation();
    void FindTrueRascMeridian();
    void FindTrueOblEcliptic();
    void FindChartAngles();

    // Planetary hour (defined in CMDateTimeHours.cpp).
    void SetRiseAndSetTimes(std::string_view Sunrise, std::string_view Sunset,
                            std::string_view SunriseT, std::string_view SunsetY);
    // Absolute Julian dates (UT) of the sun events around the moment; when set they take
    // precedence over the texts, so days whose sunset falls after local midnight stay right.
    void SetSunEvents(const SunEvents& events);
    void FindPlanetaryHour();
    std::string SunRiseTime() const;  std::string SunSetTime() const;
    std::string SunSetY() const;      std::string SunRiseT() const;
    std::string SectWatcher() const;  std::string PlanetaryHr() const;
    std::string PHrBegins() const;    std::string PHrEnds() const;
    int MinElapsed() const;           int MinRemain() const;
    int PlanetaryHourNumber() const { return fHour; }
    bool Diurnal() const { return FDiurnal; }
    bool HasUnequalHours() const { return fHasHours; }
    const PlanetaryHourResult& HourResult() const { return fHourResult; }

protected:
    virtual void DoChange();
    virtual void DoHandOver();

private:
    void JulianToLocal();
    void JulianToUniversal();
    void FindDayOfWeek();
    void FindGSTMeeus();
    void SetMoment(double jd);  // fJDTime, then local, then universal fields
    // Date of GST's reference: 0h UT of the universal date, and the year's offset T0.
    double SiderealT0() const;

    std::string FLocalDate;
    double fDate = 0;     // clock reading at creation, days since 30 Dec 1899
    double fLMT = 0;      // local clock time, fraction of a day
    double fGMT = 0;      // universal time, fraction of a day
    double fGST = 0;      // hours
    double fLST = 0;      // hours
    int fYear = 2000, fMonth = 1, fDay = 1;
    int fUTYear = 2000, fUTMonth = 1, fUTDay = 1;
    int fEpoch = 2000;
    double fJDTime = 2451544.5;
    double fTimeZone = 0;  // days, west positive
    double fGSTMeeus = 0;
    double fLSTr = 0, fLSTs = 0;
    double fStarRise = 0, fStarSet = 0;
    double fRA = 0, fDecl = 0, fAlt = 0, fAzi = 0, fEclLat = 0, fEclLong = 0, fHrAng = 0;
    int fSecondsLongitude = 0;
    int fLatDeg = 0, fLatMin = 0, fLatSec = 0;
    int fLongDeg = 0, fLongMin = 0, fLongSec = 0;
    double fDirectionalLong = 0;  // what SetDirectionalLong stored; reads recompute
    std::string fLatDir = "N", fLongDir = "W";
    std::string FLatitude, FLongitude;
    std::string fDayOfWeek;  // refreshed by FindDayOfWeek (CalculateAll)
    long double fMC = 0, fASC = 0, fVX = 0, fSunPos = 0;
    bool fDSTime = false;
    int fDateOrder = 0;
    bool fAllEntered = false;
    double fMeanObl = 0, fMeanRasc = 0, fTrueObl = 0, fTrueRasc = 0, fNutObl = 0, fNutLong = 0;
    Event fOnChange, fOnHandOver;
    bool FLatException = false, FLongException = false, FDateException = false,
         FTimeException = false;
    bool FNoRiseSet = false;
    double FDirectionalLat = 0;
    bool FShowTZMessages = false;
    bool fConvertHorizon = false;  // true only while SetConvertHorizon runs

    double fSunRise = 0, fSunSet = 0, fYSet = 0, fTRise = 0;
    bool FDiurnal = false, fHasHours = true;
    int fHour = 0, fElapsed = 0, fRemain = 0;
    std::string fGoesAbout, fExecutes, fHrBegins, fHrEnds;
    SunEvents fSunEvents;            // empty unless SetSunEvents was called
    PlanetaryHourResult fHourResult;
};

}  // namespace quorvel
