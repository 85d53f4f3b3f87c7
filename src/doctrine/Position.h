#pragma once
// One point of the ecliptic and everything the doctrine derives from its
// longitude: sign, position texts, houses, degree qualities and the essential
// dignities. Settings and chart facts come from the point's ChartContext.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "doctrine/ChartContext.h"

namespace quorvel {

// x reduced to [0, 360). Values that have no finite reduction (NaN,
// infinities) give 0, and a tiny negative value never comes back as 360.
double NormalizeDegrees(double x);

// NormalizeDegrees, and then a longitude whose position text rounds up to
// the next whole degree ("29.999999" shows as 0 Ta 0 0) is that degree: the
// one value every text and lookup of a point comes from.
double ShownLongitude(double x);

// "d Sg r": degree within the sign, sign glyph or abbreviation, and the
// minutes rounded to the whole minute (halves to even), carried into the degree.
std::string FormatShortPosition(double longitude, const ChartContext& context);

// A hint text made when it is first read rather than when the chart is cast:
// Make runs once, on whichever thread reads first, and every later reading
// (and every copy of the point) gets the same text.
class THintMaker {
public:
    THintMaker() = default;
    THintMaker(const THintMaker&) = delete;
    THintMaker& operator=(const THintMaker&) = delete;
    virtual ~THintMaker() = default;
    const std::string& Text() const;

protected:
    // Must depend only on what the maker holds (never on a chart that may change).
    virtual std::string Make() const = 0;

private:
    mutable std::once_flag fOnce;
    mutable std::string fText;
};

class TPosition {
public:
    TPosition();  // a free-standing point with a context of its own
    explicit TPosition(ChartContextPtr context);
    virtual ~TPosition() = default;

    TPosition(const TPosition&) = default;
    TPosition& operator=(const TPosition&) = default;

    // The context this point reads; charts bind their points to their own.
    void BindContext(ChartContextPtr context);
    const ChartContext& Context() const { return *fContext; }
    ChartContext& Context() { return *fContext; }
    const ChartContextPtr& ContextPtr() const { return fContext; }

    const std::string& Name() const { return fName; }
    void SetName(std::string name);
    const std::string& Hint() const { return fHintMaker ? fHintMaker->Text() : fHint; }
    void SetHint(std::string hint) {
        fHint = std::move(hint);
        fHintMaker.reset();
    }
    // The hint is maker's text, made on first reading; SetHint replaces it.
    void SetHintMaker(std::shared_ptr<const THintMaker> maker) {
        fHint.clear();
        fHintMaker = std::move(maker);
    }

    double EcLongitude() const { return fEcLongitude; }
    // Stores the shown longitude (ShownLongitude) and, for the point named
    // "Sun", the Sun's longitude in the context. The position texts follow
    // the context's settings of this moment; they are written when first read.
    void SetEcLongitude(double x);
    double EcLatitude() const { return fEcLatitude; }
    void SetEcLatitude(double v) { fEcLatitude = v; }
    double RightAscension() const { return fRightAscension; }
    void SetRightAscension(double v) { fRightAscension = v; }
    double Declination() const { return fDeclination; }
    void SetDeclination(double v) { fDeclination = v; }

    // Aspect points, each normalised.
    double SupSex() const { return NormalizeDegrees(fEcLongitude + 300); }
    double SupSqr() const { return NormalizeDegrees(fEcLongitude + 270); }
    double SupTri() const { return NormalizeDegrees(fEcLongitude + 240); }
    double Opposite() const { return NormalizeDegrees(fEcLongitude + 180); }
    double InfTri() const { return NormalizeDegrees(fEcLongitude + 120); }
    double InfSqu() const { return NormalizeDegrees(fEcLongitude + 90); }
    double InfSex() const { return NormalizeDegrees(fEcLongitude + 60); }

    // Essential dignities: a planet name, "-", or its glyph with UseGlyph.
    // Each answer is computed on the call and stays valid until the next call
    // of the same getter.
    const std::string& Domicile() const;
    const std::string& Detriment() const;
    const std::string& Exaltation() const;
    const std::string& Fall() const;
    const std::string& Trigon() const;
    const std::string& TrigonProxy() const;
    const std::string& TrigonAssist() const;
    const std::string& Confine() const;
    const std::string& Decan() const;
    const std::string& Moira() const;
    // Glyphs of the planets with the highest dignity score, each followed by a space.
    const std::string& Almuten() const;
    // "cmb" within CMBRange of the Sun, "usb" within USBRange, else "-".
    const std::string& Combust() const;

    int SabianDegree() const;
    int Sign() const;
    std::string Element() const;
    int TenthSign() const;

    // The text fields follow the context's settings from now on, and
    // ZodiacPosition answers "d Sg m s" with them.
    const std::string& ZodiacPosition() const;
    void FollowTextSettings() const;
    const std::string& Degree() const { return TextFields().degree; }
    void SetDegree(std::string v) { TextFieldsForWrite().degree = std::move(v); }
    const std::string& Glyph() const { return TextFields().glyph; }
    void SetGlyph(std::string v) { TextFieldsForWrite().glyph = std::move(v); }
    const std::string& SignStr() const { return TextFields().signStr; }
    void SetSignStr(std::string v) { TextFieldsForWrite().signStr = std::move(v); }
    const std::string& Minute() const { return TextFields().minute; }
    void SetMinute(std::string v) { TextFieldsForWrite().minute = std::move(v); }
    const std::string& Second() const { return TextFields().second; }
    void SetSecond(std::string v) { TextFieldsForWrite().second = std::move(v); }
    const std::string& Portion() const { return TextFields().portion; }
    const std::string& RoundedDeg() const { return TextFields().roundedDeg; }
    void SetRoundedDeg(std::string v) { TextFieldsForWrite().roundedDeg = std::move(v); }
    const std::string& RoundedGly() const { return TextFields().roundedGly; }
    void SetRoundedGly(std::string v) { TextFieldsForWrite().roundedGly = std::move(v); }
    const std::string& RoundedSignStr() const { return TextFields().roundedSignStr; }
    void SetRoundedSignStr(std::string v) { TextFieldsForWrite().roundedSignStr = std::move(v); }
    const std::string& RoundedMin() const { return TextFields().roundedMin; }
    void SetRoundedMin(std::string v) { TextFieldsForWrite().roundedMin = std::move(v); }

    // Houses 1..12; 0 while the sign they count from is not known.
    int TopicalHouse() const;
    int DynamicalHouse() const;
    int FortuneHouse() const;
    // "Pivot", "Post-Ascension" or "Decline" by the whole-sign house.
    const std::string& CosmicState() const;
    const std::string& Dwadasamsa() const;
    const std::string& Dodekatamoirion() const;

    // Degree qualities (constant texts).
    const std::string& DegreeClass() const;  // "B", "D", "S", "E" or ""
    const std::string& MFDegree() const;     // "M", "F" or ""
    const std::string& BrightDegree() const;
    const std::string& DarkDegree() const;
    const std::string& SmokyDegree() const;
    const std::string& EmptyDegree() const;
    const std::string& WelledDegree() const;
    const std::string& AzemeneDegree() const;
    const std::string& IncreasingFortuneDegree() const;

    bool AboveHorizon() const { return fAboveHorizon; }
    void SetAboveHorizon(bool v) { fAboveHorizon = v; }

protected:
    // A dignity name as the getters answer it (glyph with UseGlyph).
    std::string Answer(std::string_view name) const;
    // Plain names, whatever UseGlyph says.
    std::string_view DomicileName() const;
    std::string_view ExaltationName() const;
    std::string_view DetrimentName() const;
    std::string_view FallName() const;
    std::string_view TrigonName() const;
    std::string_view TrigonProxyName() const;
    std::string_view TrigonAssistName() const;
    std::string ConfineName() const;
    std::string_view DecanName() const;

    friend class TCMChartData;

private:
    // ConfineName without a copy (a view of a table or of fConfineName).
    std::string_view ConfineLord() const;
    // Stores the answer for a dignity name in field and returns the field.
    const std::string& AnswerInto(std::string& field, std::string_view name) const;
    // The answer for a name known by its index (0 and up) into the constant
    // dignity texts.
    const std::string& ConstantAnswer(int index) const;

    ChartContextPtr fContext;
    std::string fName;
    int fPlanetIndex = -1;  // of fName among the seven planets, kept by SetName
    std::string fHint;
    std::shared_ptr<const THintMaker> fHintMaker;  // when set, the hint is its text
    double fDeclination = 0;
    double fRightAscension = 0;
    double fEcLatitude = 0;
    double fEcLongitude = 0;
    bool fAboveHorizon = false;  // beside the longitude: a cast sets it for every point from it
    // The position texts and what they are made from: the longitude and the
    // settings taken when it was set (or at FollowTextSettings). Most points
    // of a cast are never shown, so the texts are written on first reading.
    struct PositionTexts {
        bool valid = false;
        double longitude = 0.0;
        bool useGlyph = false, hiAccuracy = false;
        std::string capricorn;
        std::string text;  // "d Sg m s"
        std::string degree, minute, second, glyph, signStr, roundedMin;
        std::string roundedDeg, roundedGly, roundedSignStr, portion;
    };
    const PositionTexts& TextFields() const {
        if (!fTexts.valid) WriteTexts();
        return fTexts;
    }
    PositionTexts& TextFieldsForWrite() {
        TextFields();
        return fTexts;
    }
    void WriteTexts() const;
    mutable PositionTexts fTexts;
    // Last answers of the getters of the same name.
    mutable std::string fDomicile, fDetriment, fExaltation, fFall, fTrigon, fConfine, fDecan;
    mutable std::string fTrigonProxy, fTrigonAssist, fMoira, fAlmuten;
    mutable std::string fConfineName;  // the plain name behind fConfine
    mutable int fSign = 0;
    mutable int fTenthSign = 0;
    mutable const std::string* fCosmicState = nullptr;  // the last answer, a constant text
    mutable int fTopicalHouse = 0, fFortuneHouse = 0, fDynamicalHouse = 0;
    mutable std::string fDwadasamsa, fDodekatamoirion;
};

}  // namespace quorvel
