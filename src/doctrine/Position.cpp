#include "doctrine/Position.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"

namespace quorvel {

namespace {

std::string SignMarkText(int sign, const ChartContext& c) {
    if (c.UseGlyph) return sign == 10 ? c.CapricornGlyph : SignGlyph(sign);
    return std::string(SignAbbrev(sign));
}

std::string SignGlyphText(int sign, const ChartContext& c) {
    return sign == 10 ? c.CapricornGlyph : SignGlyph(sign);
}

// Nearest integer, an exact half going to the even neighbour.
double RoundHalfEven(double x) {
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return r;
}

// The result of 30·n + k·d (k = 13 for the dodekatemorion, 12 for the
// dwadasamsa), brought into [0, 360).
double SignMultiple(double longitude, int k) {
    const double lon = NormalizeDegrees(longitude);
    const double n = std::floor(lon / 30.0);
    const double d = lon - 30.0 * n;
    return NormalizeDegrees(30.0 * n + k * d);
}

}  // namespace

double NormalizeDegrees(double x) {
    if (x >= 0.0 && x < 360.0) return x;  // the usual case, without a division
    if (!std::isfinite(x)) return 0.0;
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

std::string FormatShortPosition(double longitude, const ChartContext& c) {
    const double lon = NormalizeDegrees(longitude);
    int d = static_cast<int>(std::floor(lon));
    int r = static_cast<int>(RoundHalfEven((lon - d) * 60.0));
    if (r == 60) {
        r = 0;
        d = (d + 1) % 360;
    }
    const int sign = d / 30 + 1;
    return std::to_string(d - 30 * (sign - 1)) + " " + SignMarkText(sign, c) + " " + std::to_string(r);
}

TPosition::TPosition() : fContext(std::make_shared<ChartContext>()) {}

TPosition::TPosition(ChartContextPtr context)
    : fContext(context ? std::move(context) : std::make_shared<ChartContext>()) {}

void TPosition::BindContext(ChartContextPtr context) {
    if (context) fContext = std::move(context);
}

void TPosition::SetEcLongitude(double x) {
    fEcLongitude = NormalizeDegrees(x);
    ZodiacPosition();
    if (fName == "Sun") fContext->SunLongitude = fEcLongitude;
}

std::string TPosition::ZodiacPosition() const {
    const ChartContext& c = *fContext;
    if (fFormatted.valid && fFormatted.longitude == fEcLongitude && fFormatted.useGlyph == c.UseGlyph &&
        fFormatted.hiAccuracy == c.HiAccuracy && fFormatted.capricorn == c.CapricornGlyph)
        return fFormatted.text;
    const double lon = NormalizeDegrees(fEcLongitude);
    int d = static_cast<int>(std::floor(lon));
    const double m1 = (lon - d) * 60.0;
    int m = static_cast<int>(std::floor(m1));
    const double s1 = (m1 - m) * 60.0;
    int s = static_cast<int>(std::floor(s1));
    const double f = s1 - s;

    // Rounded to the whole minute.
    int r = static_cast<int>(RoundHalfEven(m1));
    int rd = d;
    if (r >= 60) {
        r = 0;
        rd = (d + 1) % 360;
    }
    const int rSign = rd / 30 + 1;
    fRoundedMin = std::to_string(r);
    fRoundedSignStr = std::string(SignAbbrev(rSign));
    fRoundedGly = SignGlyphText(rSign, c);
    fRoundedDeg = std::to_string(rd - 30 * (rSign - 1));

    // Hundredths of a second; 99.5 and above carry into the second.
    int h = static_cast<int>(std::floor(f * 100.0));
    if (f * 100.0 >= 99.5) {
        h = 0;
        ++s;
    }
    if (s >= 60) {
        s = 0;
        ++m;
    }
    if (m >= 60) {
        m = 0;
        ++d;
    }
    if (d >= 360) d = 0;

    const int sign = d / 30 + 1;
    fSignStr = std::string(SignAbbrev(sign));
    fGlyph = SignGlyphText(sign, c);
    const int degree = d - 30 * (sign - 1);
    fDegree = std::to_string(degree);
    fPortion = std::to_string(degree + 1);
    fMinute = std::to_string(m);
    if (c.HiAccuracy) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", h);
        fSecond = std::to_string(s) + "." + buf;
    } else {
        fSecond = std::to_string(s);
    }
    fFormatted.text = fDegree + " " + (c.UseGlyph ? fGlyph : fSignStr) + " " + fMinute + " " + fSecond;
    fFormatted.longitude = fEcLongitude;
    fFormatted.useGlyph = c.UseGlyph;
    fFormatted.hiAccuracy = c.HiAccuracy;
    fFormatted.capricorn = c.CapricornGlyph;
    fFormatted.valid = true;
    return fFormatted.text;
}

int TPosition::Sign() const {
    const int s = SignOfLongitude(fEcLongitude);
    if (s != 0) fSign = s;
    return fSign;
}

std::string TPosition::Element() const { return std::string(SignElement(Sign())); }

int TPosition::TenthSign() const {
    const int s = Sign();
    if (s == 0) return fTenthSign;
    fTenthSign = s + 9 > 12 ? s + 9 - 12 : s + 9;
    return fTenthSign;
}

int TPosition::SabianDegree() const { return static_cast<int>(std::floor(fEcLongitude)) + 1; }

// ---- Dignities ----

std::string TPosition::Answer(std::string_view name) const {
    return fContext->UseGlyph ? PlanetGlyph(name) : std::string(name);
}

std::string_view TPosition::DomicileName() const { return SignRulersOf(Sign(), fContext->ExaltNNGemini).domicile; }
std::string_view TPosition::DetrimentName() const { return SignRulersOf(Sign(), fContext->ExaltNNGemini).detriment; }
std::string_view TPosition::ExaltationName() const { return SignRulersOf(Sign(), fContext->ExaltNNGemini).exaltation; }
std::string_view TPosition::FallName() const { return SignRulersOf(Sign(), fContext->ExaltNNGemini).fall; }

std::string_view TPosition::TrigonName() const {
    const bool ptolemy = fContext->TrigonType == 1;
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t < 0) return ptolemy ? "undefined ptolemaic trigon" : "undefined dorothean trigon";
    const TrigonLords lords = TrigonLordsOf(t, ptolemy ? TrigonSystem::Ptolemy : TrigonSystem::Dorotheus);
    return fContext->IsDiurnal ? lords.day : lords.night;
}

std::string_view TPosition::TrigonProxyName() const {
    const bool ptolemy = fContext->TrigonType == 1;
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t < 0) return ptolemy ? "undefined ptolemaic trigon" : "undefined dorothean trigon";
    const TrigonLords lords = TrigonLordsOf(t, ptolemy ? TrigonSystem::Ptolemy : TrigonSystem::Dorotheus);
    return fContext->IsDiurnal ? lords.night : lords.day;
}

std::string_view TPosition::TrigonAssistName() const {
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t < 0) return "undefined dorothean trigon";
    return TrigonLordsOf(t, TrigonSystem::Dorotheus).participating;
}

std::string TPosition::ConfineName() const {
    static constexpr std::array<std::string_view, 4> undefinedText = {
        "undefined egyptian confine", "undefined ptolemaic confine", "undefined valens confine",
        "undefined chaldean confine"};
    const int type = fContext->ConfineType;
    if (type < 0 || type > 3) return fConfine;  // an unknown system keeps the last answer
    const std::string_view lord =
        BoundLordAt(static_cast<BoundSystem>(type), fEcLongitude, fContext->IsDiurnal);
    if (lord == kNoPlanet) return std::string(undefinedText[type]);
    return std::string(lord);
}

std::string_view TPosition::DecanName() const { return DecanLordAt(fEcLongitude); }

std::string TPosition::Domicile() const {
    fDomicile = DomicileName();
    return Answer(fDomicile);
}
std::string TPosition::Detriment() const {
    fDetriment = DetrimentName();
    return Answer(fDetriment);
}
std::string TPosition::Exaltation() const {
    fExaltation = ExaltationName();
    return Answer(fExaltation);
}
std::string TPosition::Fall() const {
    fFall = FallName();
    return Answer(fFall);
}
std::string TPosition::Trigon() const {
    fTrigon = TrigonName();
    return Answer(fTrigon);
}
std::string TPosition::TrigonProxy() const { return Answer(TrigonProxyName()); }
std::string TPosition::TrigonAssist() const { return Answer(TrigonAssistName()); }
std::string TPosition::Confine() const {
    fConfine = ConfineName();
    return Answer(fConfine);
}
std::string TPosition::Decan() const {
    fDecan = DecanName();
    return Answer(fDecan);
}
std::string TPosition::Moira() const { return Answer(MoiraLordAt(fEcLongitude)); }

std::string TPosition::Almuten() const {
    std::array<int, kPlanetCount> score{};
    auto add = [&](std::string_view name, int points) {
        const int i = PlanetIndex(name);
        if (i >= 0) score[i] += points;
    };
    add(DomicileName(), 5);
    add(ExaltationName(), 4);
    add(TrigonName(), 3);
    if (fContext->TrigonScoreType == 0) {
        add(TrigonProxyName(), 3);
        add(TrigonAssistName(), 3);
    }
    add(ConfineName(), 2);
    add(DecanName(), 1);
    int best = score[0];
    for (int s : score) best = std::max(best, s);
    std::string out;
    for (int i = 0; i < kPlanetCount; ++i)
        if (score[i] == best) out += PlanetGlyph(kPlanetNames[i]) + " ";
    return out;
}

std::string TPosition::Combust() const {
    if (fName == "Sun") {
        fCombust = "-";
        return fCombust;
    }
    // Distance along the shorter arc, so a planet just across 0° Aries from
    // the Sun is near it, not 356° away.
    double delta = std::fabs(fContext->SunLongitude - fEcLongitude);
    if (delta > 180.0) delta = 360.0 - delta;
    if (delta < fContext->CMBRange)
        fCombust = "cmb";
    else if (delta <= fContext->USBRange)
        fCombust = "usb";
    else
        fCombust = "-";
    return fCombust;
}

// ---- Houses ----

int TPosition::TopicalHouse() const {
    const int asc = fContext->AscSign;
    const int s = Sign();
    if (asc < 1 || asc > 12 || s == 0) return 0;
    int h = s - asc + 1;
    if (h <= 0) h += 12;
    fTopicalHouse = h;
    return h;
}

int TPosition::FortuneHouse() const {
    const int fortune = fContext->FortuneSign;
    const int s = Sign();
    if (fortune < 1 || fortune > 12 || s == 0) return 0;
    int h = s - fortune + 1;
    if (h <= 0) h += 12;
    fFortuneHouse = h;
    return h;
}

int TPosition::DynamicalHouse() const {
    const auto& cusp = fContext->DynamicHouse;
    const double p = NormalizeDegrees(fEcLongitude - cusp[1]);
    int house = 12;
    for (int i = 1; i <= 11; ++i) {
        const double k1 = NormalizeDegrees(cusp[i] - cusp[1]);
        const double k2 = NormalizeDegrees(cusp[i + 1] - cusp[1]);
        if (k1 <= p && p < k2) {
            house = i;
            break;
        }
    }
    fDynamicalHouse = house;
    return house;
}

std::string TPosition::CosmicState() const {
    switch (TopicalHouse()) {
    case 1: case 4: case 7: case 10: fCosmicState = "Pivot"; break;
    case 2: case 5: case 8: case 11: fCosmicState = "Post-Ascension"; break;
    case 3: case 6: case 9: case 12: fCosmicState = "Decline"; break;
    default: break;  // no Ascendant yet: keep the last answer
    }
    return fCosmicState;
}

std::string TPosition::Dodekatamoirion() const {
    fDodekatamoirion = FormatShortPosition(SignMultiple(fEcLongitude, 13), *fContext);
    return fDodekatamoirion;
}

std::string TPosition::Dwadasamsa() const {
    fDwadasamsa = FormatShortPosition(SignMultiple(fEcLongitude, 12), *fContext);
    return fDwadasamsa;
}

// ---- Degree qualities ----

std::string TPosition::DegreeClass() const { return std::string(MarkAt(&DegreeClassRanges, fEcLongitude)); }
std::string TPosition::MFDegree() const { return std::string(MarkAt(&MasculineFeminineRanges, fEcLongitude)); }
std::string TPosition::BrightDegree() const { return DegreeClass() == "B" ? "B+" : "-"; }
std::string TPosition::DarkDegree() const { return DegreeClass() == "D" ? "D-" : "-"; }
std::string TPosition::SmokyDegree() const { return DegreeClass() == "S" ? "S-" : "-"; }
std::string TPosition::EmptyDegree() const { return DegreeClass() == "E" ? "E-" : "-"; }
std::string TPosition::WelledDegree() const {
    return MarkAt(&WelledRanges, fEcLongitude).empty() ? "-" : "W";
}
std::string TPosition::AzemeneDegree() const {
    return MarkAt(&AzemeneRanges, fEcLongitude).empty() ? "-" : "Az";
}
std::string TPosition::IncreasingFortuneDegree() const {
    return MarkAt(&IncreasingFortuneRanges, fEcLongitude).empty() ? "-" : "F+";
}

}  // namespace quorvel
