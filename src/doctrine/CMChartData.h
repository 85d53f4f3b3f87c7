/*
 * Declares the chart class whose constructor builds a fixed set of points once and whose accessors
 * hand out references to them for the chart's lifetime. Reads go through 1-based sign and house
 * accessors, 0-based planet indexes and name lookups. Settings go either to the shared context,
 * where every bound point reads them, or to plain members read by the chart's own searches. The
 * caller sets longitudes and settings, calls SetAscendantDeg and SetMidheavenDeg, and places the
 * Ascendant point. It then runs SetAboveHorizonFromAscendant before the Find searches, since
 * FindMercurySectStatus reads the horizon flags. Name lookups return nullptr on an unknown name;
 * indexed lookups outside range throw, except the sign-ascension and chrema accessors, which
 * answer empty or false.
 */
#pragma once
// One cast chart: its points (angles, cusps, sign middles, planets, nodes,
// lots, outer bodies), its descriptive texts and doctrinal settings, and the
// chart-level judgements (sect searches, lots, predomination). Nothing
// astronomical is computed here: every longitude, speed and cusp is given.
//
// The chart owns a ChartContext and binds each of its points to it (see
// ChartContext.h): the settings written here are what its points read, and
// filling another chart never changes this chart's answers.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "doctrine/ChartContext.h"
#include "doctrine/Lots.h"
#include "doctrine/Planet.h"
#include "doctrine/Position.h"

namespace quorvel {

class TCMChartData {
public:
    TCMChartData();
    ~TCMChartData();
    // Deleted because fAllPoints and the named pointers refer into objects this instance owns; a
    // memberwise copy would point at the source chart's points.
    TCMChartData(const TCMChartData&) = delete;
    TCMChartData& operator=(const TCMChartData&) = delete;

    // The same object every point of this chart was constructed with, so its fields reflect the
    // settings made through this chart.
    const ChartContext& Context() const { return *fContext; }
    // For a point made outside the chart that should answer for this chart
    // (TPosition(chart.ContextPtr()) or point.BindContext(...)).
    const ChartContextPtr& ContextPtr() const { return fContext; }

    // ---- Points ----
    TPosition& Ascendant() { return *fAscendant; }
    // Descendant, Peak and Valley are placed by SetAscendantDeg, which replaces any longitude set
    // on them directly.
    TPosition& Descendant() { return *fDescendant; }
    TPosition& Peak() { return *fPeak; }
    TPosition& Valley() { return *fValley; }
    // Placed by SetMidheavenDeg from the raw Midheaven degree.
    TPosition& ImumCoeli() { return *fImumCoeli; }
    // Neither SetAscendantDeg nor SetMidheavenDeg moves Ascendant() or Midheaven(); their
    // longitudes are set through these references.
    TPosition& Midheaven() { return *fMidheaven; }
    const TPosition& Ascendant() const { return *fAscendant; }
    const TPosition& Descendant() const { return *fDescendant; }
    const TPosition& Peak() const { return *fPeak; }
    const TPosition& Valley() const { return *fValley; }
    const TPosition& ImumCoeli() const { return *fImumCoeli; }
    const TPosition& Midheaven() const { return *fMidheaven; }

    // Quadrant cusp points 1..12 (H1 ... H12); throws std::out_of_range otherwise.
    TPosition& House(int i);
    const TPosition& House(int i) const;
    // Shorthands for House(1..12); their indexes are in range, so they never throw.
    TPosition& H1() { return House(1); }
    TPosition& H2() { return House(2); }
    TPosition& H3() { return House(3); }
    TPosition& H4() { return House(4); }
    TPosition& H5() { return House(5); }
    TPosition& H6() { return House(6); }
    TPosition& H7() { return House(7); }
    TPosition& H8() { return House(8); }
    TPosition& H9() { return House(9); }
    TPosition& H10() { return House(10); }
    TPosition& H11() { return House(11); }
    TPosition& H12() { return House(12); }

    // The middle (15°) of sign 1..12; throws std::out_of_range otherwise.
    TPosition& SignMiddle(int sign);
    const TPosition& SignMiddle(int sign) const;
    // Placed at construction: Aries15 at 15°, Capricorn15 at 285°, each 30° apart.
    TPosition& Aries15() { return SignMiddle(1); }
    TPosition& Taurus15() { return SignMiddle(2); }
    TPosition& Gemini15() { return SignMiddle(3); }
    TPosition& Cancer15() { return SignMiddle(4); }
    TPosition& Leo15() { return SignMiddle(5); }
    TPosition& Virgo15() { return SignMiddle(6); }
    TPosition& Libra15() { return SignMiddle(7); }
    TPosition& Scorpio15() { return SignMiddle(8); }
    TPosition& Sagittarius15() { return SignMiddle(9); }
    TPosition& Capricorn15() { return SignMiddle(10); }
    TPosition& Aquarius15() { return SignMiddle(11); }
    TPosition& Pisces15() { return SignMiddle(12); }

    // The seven planets, by index 0..6 (Sun ... Saturn) or by name (nullptr if unknown).
    TPlanet& Planet(int index);
    const TPlanet& Planet(int index) const;
    // Mutable lookup by name; the const counterpart is the private PlanetOrNull.
    TPlanet* PlanetByName(std::string_view name);
    // The searches rely on this index order: FindHeliacalState skips index 0 and
    // FindLunarApplication treats index 1 as the Moon.
    TPlanet& Sun() { return Planet(0); }
    TPlanet& Moon() { return Planet(1); }
    TPlanet& Mercury() { return Planet(2); }
    TPlanet& Venus() { return Planet(3); }
    TPlanet& Mars() { return Planet(4); }
    TPlanet& Jupiter() { return Planet(5); }
    TPlanet& Saturn() { return Planet(6); }
    const TPlanet& Sun() const { return Planet(0); }
    const TPlanet& Moon() const { return Planet(1); }
    const TPlanet& Mercury() const { return Planet(2); }
    const TPlanet& Venus() const { return Planet(3); }
    const TPlanet& Mars() const { return Planet(4); }
    const TPlanet& Jupiter() const { return Planet(5); }
    const TPlanet& Saturn() const { return Planet(6); }

    // Both nodes are created at construction and listed in fAllPoints, so
    // SetAboveHorizonFromAscendant marks them like any other point.
    TNode& NorthNode() { return *fNorthNode; }
    TNode& SouthNode() { return *fSouthNode; }
    TPosition& PrenatalLunation() { return *fPrenatalLunation; }

    // Outer and minor bodies by name ("Uranus", ..., "Zeus"); nullptr if unknown.
    TOuterPlanet* OuterPlanet(std::string_view name);
    // Creation order, the same one the fixed indexes below depend on.
    const std::vector<std::unique_ptr<TOuterPlanet>>& OuterPlanets() const { return fOuter; }
    // Each index matches the body's place in the name table the constructor walks; reordering that
    // table changes which body these return.
    TOuterPlanet& Uranus() { return *fOuter[0]; }
    TOuterPlanet& Neptune() { return *fOuter[1]; }
    TOuterPlanet& Pluto() { return *fOuter[2]; }
    TOuterPlanet& Admetos() { return *fOuter[3]; }
    TOuterPlanet& Apollon() { return *fOuter[4]; }
    TOuterPlanet& Ceres() { return *fOuter[5]; }
    TOuterPlanet& Chiron() { return *fOuter[6]; }
    TOuterPlanet& Cupido() { return *fOuter[7]; }
    TOuterPlanet& Hades() { return *fOuter[8]; }
    TOuterPlanet& Juno() { return *fOuter[9]; }
    TOuterPlanet& Kronos() { return *fOuter[10]; }
    TOuterPlanet& Pallas() { return *fOuter[11]; }
    TOuterPlanet& Poseidon() { return *fOuter[12]; }
    TOuterPlanet& Transpluto() { return *fOuter[13]; }
    TOuterPlanet& Vesta() { return *fOuter[14]; }
    TOuterPlanet& Vulcanus() { return *fOuter[15]; }
    TOuterPlanet& Zeus() { return *fOuter[16]; }

    // Every lot, hermetic and extended, by its name ("Fortune", "Wealth2");
    // nullptr for an unknown name.
    TLot* Lot(std::string_view name);
    const TLot* Lot(std::string_view name) const;
    // All lots in computing order (the hermetic ones first).
    const std::vector<std::unique_ptr<TLot>>& Lots() const { return fLots; }
    // Indexes 0..8 assume the first nine names of kHermeticLotNames in this order, as the hermetic
    // lots are created before the extended ones.
    TLot& Fortune() { return *fLots[0]; }
    TLot& Spirit() { return *fLots[1]; }
    TLot& Exalt() { return *fLots[2]; }
    TLot& Basis() { return *fLots[3]; }
    TLot& Necessity() { return *fLots[4]; }
    TLot& Eros() { return *fLots[5]; }
    TLot& Courage() { return *fLots[6]; }
    TLot& Victory() { return *fLots[7]; }
    TLot& Nemesis() { return *fLots[8]; }
    // Only Fortune and Spirit have const forms here.
    const TLot& Fortune() const { return *fLots[0]; }
    const TLot& Spirit() const { return *fLots[1]; }

    // Calls f(point) for every point the chart owns, in creation order.
    template <class F>
    void ForEachPoint(F&& f) {
        // Walks fAllPoints, so lots and outer bodies are included even though fOwned does not own
        // them; f receives a mutable reference.
        for (TPosition* p : fAllPoints) f(*p);
    }

    // ---- Descriptive texts ----
    const std::string& ChartName() const { return fChartName; }
    // The descriptive setters store text as given, with no parsing or checking.
    void SetChartName(std::string v) { fChartName = std::move(v); }
    const std::string& ChartPlace() const { return fChartPlace; }
    void SetChartPlace(std::string v) { fChartPlace = std::move(v); }
    const std::string& ChartDate() const { return fChartDate; }
    void SetChartDate(std::string v) { fChartDate = std::move(v); }
    const std::string& ChartTime() const { return fChartTime; }
    void SetChartTime(std::string v) { fChartTime = std::move(v); }
    const std::string& ChartZone() const { return fChartZone; }
    void SetChartZone(std::string v) { fChartZone = std::move(v); }
    const std::string& ChartLatitude() const { return fChartLatitude; }
    void SetChartLatitude(std::string v) { fChartLatitude = std::move(v); }
    const std::string& ChartLongitude() const { return fChartLongitude; }
    void SetChartLongitude(std::string v) { fChartLongitude = std::move(v); }
    const std::string& ChartZodiac() const { return fChartZodiac; }
    void SetChartZodiac(std::string v) { fChartZodiac = std::move(v); }
    const std::string& ChartHouse() const { return fChartHouse; }
    void SetChartHouse(std::string v) { fChartHouse = std::move(v); }
    const std::string& ChartCoord() const { return fChartCoord; }
    void SetChartCoord(std::string v) { fChartCoord = std::move(v); }
    const std::string& ChartNode() const { return fChartNode; }
    void SetChartNode(std::string v) { fChartNode = std::move(v); }
    const std::string& NodeType() const { return fNodeType; }
    void SetNodeType(std::string v) { fNodeType = std::move(v); }
    double JulianDate() const { return fJulianDate; }
    // Stored as given, not derived from the date and time texts.
    void SetJulianDate(double v) { fJulianDate = v; }
    bool PNLunationNew() const { return fPNLunationNew; }
    void SetPNLunationNew(bool v) { fPNLunationNew = v; }
    const std::string& Kurios() const { return fKurios; }
    void SetKurios(std::string v) { fKurios = std::move(v); }
    const std::string& PlanetaryHour() const { return fPlanetaryHour; }
    void SetPlanetaryHour(std::string v) { fPlanetaryHour = std::move(v); }
    const std::string& PlanetaryDay() const { return fPlanetaryDay; }
    void SetPlanetaryDay(std::string v) { fPlanetaryDay = std::move(v); }

    // Ascension texts of sign 1..12 (AriesAsc ... PiscesAsc); "" outside.
    const std::string& SignAsc(int sign) const;
    // Ignores a sign outside 1..12 instead of throwing, matching SignAsc's empty answer.
    void SetSignAsc(int sign, std::string text);
    const std::string& AriesAsc() const { return SignAsc(1); }
    const std::string& TaurusAsc() const { return SignAsc(2); }
    const std::string& GeminiAsc() const { return SignAsc(3); }
    const std::string& CancerAsc() const { return SignAsc(4); }
    const std::string& LeoAsc() const { return SignAsc(5); }
    const std::string& VirgoAsc() const { return SignAsc(6); }
    const std::string& LibraAsc() const { return SignAsc(7); }
    const std::string& ScorpioAsc() const { return SignAsc(8); }
    const std::string& SagittariusAsc() const { return SignAsc(9); }
    const std::string& CapricornAsc() const { return SignAsc(10); }
    const std::string& AquariusAsc() const { return SignAsc(11); }
    const std::string& PiscesAsc() const { return SignAsc(12); }

    // ---- Settings (those read by the points live in the chart's context) ----
    int ConfineType() const { return fContext->ConfineType; }
    // Out-of-range values fall back to 0: 5 or −1 store 0, while 2 stays 2.
    void SetConfineType(int v) { fContext->ConfineType = (v >= 0 && v <= 3) ? v : 0; }
    int TrigonType() const { return fContext->TrigonType; }
    // Only 0 and 1 are kept; anything else stores 0.
    void SetTrigonType(int v) { fContext->TrigonType = (v == 0 || v == 1) ? v : 0; }
    int TrigonScoreType() const { return fContext->TrigonScoreType; }
    // Stored unchecked, unlike the two setters above.
    void SetTrigonScoreType(int v) { fContext->TrigonScoreType = v; }
    bool ExaltNNGemini() const { return fContext->ExaltNNGemini; }
    void SetExaltNNGemini(bool v) { fContext->ExaltNNGemini = v; }
    bool IncludeTrigonChariot() const { return fContext->IncludeTrigonChariot; }
    void SetIncludeTrigonChariot(bool v) { fContext->IncludeTrigonChariot = v; }
    // The flag lives on the chart; SetEuroGlyph also writes the matching Capricorn glyph into the
    // context, where every point reads it.
    bool EuroGlyph() const { return fEuroGlyph; }
    void SetEuroGlyph(bool v);
    bool UseGlyph() const { return fContext->UseGlyph; }
    void SetUseGlyph(bool v) { fContext->UseGlyph = v; }
    bool HiAccuracy() const { return fContext->HiAccuracy; }
    void SetHiAccuracy(bool v) { fContext->HiAccuracy = v; }
    // Read by FindMercurySectStatus; the chart does not derive it from the Sun's place, so the
    // caller sets it.
    bool IsDiurnal() const { return fContext->IsDiurnal; }
    void SetIsDiurnal(bool v) { fContext->IsDiurnal = v; }
    double CMBRange() const { return fContext->CMBRange; }
    // The orb ranges go into the context unchecked.
    void SetCMBRange(double v) { fContext->CMBRange = v; }
    double USBRange() const { return fContext->USBRange; }
    void SetUSBRange(double v) { fContext->USBRange = v; }
    bool SubtractDebilities() const { return fContext->SubtractDebilities; }
    void SetSubtractDebilities(bool v) { fContext->SubtractDebilities = v; }
    int PeregrineDeduction() const { return fContext->PeregrineDeduction; }
    void SetPeregrineDeduction(int v) { fContext->PeregrineDeduction = v; }
    // A chart member, not a context field: FindMercurySectStatus reads it to let a sect planet
    // 0–3° ahead in Mercury's sign draw Mercury in.
    bool ModifyMercurySect() const { return fModifyMercurySect; }
    void SetModifyMercurySect(bool v) { fModifyMercurySect = v; }
    int CombustRange() const { return fCombustRange; }
    void SetCombustRange(int v) { fCombustRange = v; }
    // These lot options are kept on the chart rather than in the context.
    bool ValensFortune() const { return fValensFortune; }
    void SetValensFortune(bool v) { fValensFortune = v; }
    bool UseSchmidt() const { return fUseSchmidt; }
    void SetUseSchmidt(bool v) { fUseSchmidt = v; }
    bool UseValensErosNec() const { return fUseValensErosNec; }
    void SetUseValensErosNec(bool v) { fUseValensErosNec = v; }
    bool UseGreek() const { return fUseGreek; }
    void SetUseGreek(bool v) { fUseGreek = v; }
    bool CountBySign() const { return fCountBySign; }
    void SetCountBySign(bool v) { fCountBySign = v; }
    bool MoonVOC() const { return fMoonVOC; }
    void SetMoonVOC(bool v) { fMoonVOC = v; }

    // ---- Angles and sign houses ----
    double AscendantDeg() const { return fAscendantDeg; }
    // Also sets the Ascendant's sign and places Descendant, Peak and Valley.
    void SetAscendantDeg(double x);
    // Returns the degree exactly as passed to the setter, not normalized.
    double MidheavenDeg() const { return fMidheavenDeg; }
    // Also sets the Midheaven's sign and places the Imum Coeli.
    void SetMidheavenDeg(double x);
    // Written into the context by SetAscendantDeg and SetMidheavenDeg; until then they hold the
    // context's initial values.
    int AscSign() const { return fContext->AscSign; }
    int MCSign() const { return fContext->MCSign; }
    // Signs counted whole-sign from the Ascendant or Midheaven sign, e.g. with the Asc in sign 5
    // the tenth is 2, the fourth 8 and the Descendant 11.
    int TenthFromAsc() const;
    int FourthFromAsc() const;
    int DescSign() const;
    int ICSign() const;
    // The whole-sign house of sign n counted from the Ascendant's sign.
    int HouseOfSign(int sign) const;
    // E.g. with the Asc in sign 5, LeoHouse is 1, GeminiHouse 11 and CancerHouse 12.
    int AriesHouse() const { return HouseOfSign(1); }
    int TaurusHouse() const { return HouseOfSign(2); }
    int GeminiHouse() const { return HouseOfSign(3); }
    int CancerHouse() const { return HouseOfSign(4); }
    int LeoHouse() const { return HouseOfSign(5); }
    int VirgoHouse() const { return HouseOfSign(6); }
    int LibraHouse() const { return HouseOfSign(7); }
    int ScorpioHouse() const { return HouseOfSign(8); }
    int SagittariusHouse() const { return HouseOfSign(9); }
    int CapricornHouse() const { return HouseOfSign(10); }
    int AquariusHouse() const { return HouseOfSign(11); }
    int PiscesHouse() const { return HouseOfSign(12); }

    // Marks every point above the horizon whose distance from the Ascendant
    // in the order of the signs is 180° or more; the others below it.
    void SetAboveHorizonFromAscendant();

    // Quadrant cusps, index 1..12; other indexes throw std::out_of_range.
    double GetDynamicHouse(int i) const;
    // Writes both the chart's copy and the context's, so cusp values seen by points stay in step.
    void SetDynamicHouse(int i, double v);
    // Busy places, index 1..12; a house once marked busy stays in ChremaHouse.
    bool GetBusyPlace(int i) const;
    void SetBusyPlace(int i, bool v);
    // Answers false outside 1..12 rather than throwing.
    bool InChremaHouse(int house) const;
    // Ascending list of houses flagged chrema; empty until a busy place is set.
    std::vector<int> ChremaHouse() const;

    // Forwards to the namespace-level SignOfLongitude.
    static int SignOfLongitude(double x);
    // Start of a sign, or its 15° middle: sign 14 is taken as 2, giving 30° or 45°, while 12 and
    // any value outside 1..24 give 330° (345° as middle).
    static double SignStartLongitude(int sign, bool middle);
    // Domicile ruler of the sign b signs on from a, counting a as the first: a = 11, b = 4 gives
    // sign 2.
    static std::string RulerOfSignFrom(int a, int b);

    // ---- Planet condition searches ----
    void FindHeliacalState();
    // Each search reads planet longitudes, so fill them before calling; results go onto the
    // planets, not the chart.
    void FindRiseWithSect();
    void FindLunarApplication();
    // Also reads the horizon flags and IsDiurnal, so run it after SetAboveHorizonFromAscendant and
    // SetIsDiurnal.
    void FindMercurySectStatus();

    // ---- Lots ----
    void CalculateLots();
    void CalculateHermeticLots();
    void CalculateExtendedLots();

    // ---- Predomination and rulers ----
    void FindPredominator();
    void FindStrictPredominator();
    void FindTrigonLords();
    void FindTriplicityLords(double longitude);
    void FindSpearBearers();
    void FindPlanetsLookingUponMoon();

    const std::string& Predominator() const { return fPredominator; }
    void SetPredominator(std::string v) { fPredominator = std::move(v); }
    std::string DomicileMaster() const;
    std::string JointDomMaster() const;
    std::string Helmsman() const;
    bool HelmsmanAtHelm() const;
    bool WWConfigured() const;
    bool WWProviderConfigured() const;
    bool WWLordSeeFortune() const;
    // Three lord names in slots 0..2 of fTrigonLordName, readable and settable one by one.
    const std::string& TrigonLord1Name() const { return fTrigonLordName[0]; }
    const std::string& TrigonLord2Name() const { return fTrigonLordName[1]; }
    const std::string& TrigonLord3Name() const { return fTrigonLordName[2]; }
    void SetTrigonLord1Name(std::string v) { fTrigonLordName[0] = std::move(v); }
    void SetTrigonLord2Name(std::string v) { fTrigonLordName[1] = std::move(v); }
    void SetTrigonLord3Name(std::string v) { fTrigonLordName[2] = std::move(v); }
    // Computed on each call by the private helpers, indexed 0..2.
    std::string Trigon1Connect() const { return TrigonConnect(0); }
    std::string Trigon2Connect() const { return TrigonConnect(1); }
    std::string Trigon3Connect() const { return TrigonConnect(2); }
    std::string Trigon1CS() const { return TrigonCS(0); }
    std::string Trigon2CS() const { return TrigonCS(1); }
    std::string Trigon3CS() const { return TrigonCS(2); }
    const std::string& TriplicityLord1() const { return fTriplicityLord[0]; }
    const std::string& TriplicityLord2() const { return fTriplicityLord[1]; }
    const std::string& TriplicityLord3() const { return fTriplicityLord[2]; }

private:
    // Creates a point bound to the context, names it, and records it in both fOwned and
    // fAllPoints.
    template <class T>
    T* Own(std::string name);
    void SetLot(TLot& lot, double longitude, std::string_view longFormula, std::string_view formula,
                std::string_view author, std::string_view topic, std::string_view description);
    const TPosition& PredominatorPoint() const;
    const TPlanet* PlanetOrNull(std::string_view name) const;
    const TPlanet& TrigonLordPlanet(int k) const;
    std::string TrigonConnect(int k) const;
    std::string TrigonCS(int k) const;

    // Passed to each point's constructor and exposed by ContextPtr.
    ChartContextPtr fContext;
    std::vector<std::unique_ptr<TPosition>> fOwned;  // every point, in creation order
    // Non-owning, in creation order, covering points owned by fOwned, fLots and fOuter. The
    // pointers stay valid as those vectors grow, because each point has its own heap allocation.
    std::vector<TPosition*> fAllPoints;

    TPosition* fAscendant = nullptr;
    TPosition* fDescendant = nullptr;
    TPosition* fPeak = nullptr;
    TPosition* fValley = nullptr;
    TPosition* fImumCoeli = nullptr;
    TPosition* fMidheaven = nullptr;
    // Slot 0 holds house 1; likewise slot 0 of fSignMiddles holds sign 1.
    std::array<TPosition*, 12> fHouses{};
    std::array<TPosition*, 12> fSignMiddles{};
    // Index 0 is the Sun through 6 Saturn, named from kPlanetNames.
    std::array<TPlanet*, 7> fPlanets{};
    TNode* fNorthNode = nullptr;
    TNode* fSouthNode = nullptr;
    TPosition* fPrenatalLunation = nullptr;
    std::vector<std::unique_ptr<TLot>> fLots;
    // std::less<> lets lookups by string_view work without building a key; for a duplicate name
    // the first lot keeps the entry.
    std::map<std::string, TLot*, std::less<>> fLotsByName;
    // Lot(row.name) for each row of the extended-lot catalogue, found once.
    std::vector<TLot*> fExtendedLotOfRow;
    // Owns the outer bodies, in the name table's order.
    std::vector<std::unique_ptr<TOuterPlanet>> fOuter;

    std::string fChartName, fChartPlace, fChartDate, fChartTime, fChartZone, fChartLatitude,
        fChartLongitude, fChartZodiac, fChartHouse, fChartCoord, fChartNode, fNodeType;
    double fJulianDate = 0;
    bool fPNLunationNew = false;
    std::string fKurios, fPlanetaryHour, fPlanetaryDay;
    // Slot 0 is sign 1; read through SignAsc.
    std::array<std::string, 12> fSignAsc;

    bool fEuroGlyph = false;
    bool fModifyMercurySect = false;
    int fCombustRange = 0;
    bool fValensFortune = false, fUseSchmidt = false, fUseValensErosNec = false, fUseGreek = false,
         fCountBySign = false, fMoonVOC = false;

    // Raw degrees as passed to the setters.
    double fAscendantDeg = 0;
    double fMidheavenDeg = 0;
    // Thirteen slots so indexes 1..12 are used directly; slot 0 keeps its zero initial value.
    std::array<double, 13> fDynamicHouse{};
    std::array<bool, 13> fBusyPlace{};
    // Only ever set to true, by SetBusyPlace.
    std::array<bool, 13> fChremaHouse{};

    std::string fPredominator;
    // Trigon-lord and triplicity-lord names, each indexed 0..2 by the numbered accessors.
    std::array<std::string, 3> fTrigonLordName;
    std::array<std::string, 3> fTriplicityLord;
};

}  // namespace quorvel
