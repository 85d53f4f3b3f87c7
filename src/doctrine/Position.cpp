#include "doctrine/Position.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "doctrine/DoctrineTables.h"
#include "doctrine/GlyphTable.h"

namespace quorvel {

namespace {

// Nearest integer, an exact half going to the even neighbour.
double RoundHalfEven(double x) {
    if (x >= 0.0 && x < 1e9) {
        // The minutes and seconds of a position: in whole numbers, where the
        // fraction x - trunc(x) is exact.
        const long long t = static_cast<long long>(x);
        const double frac = x - static_cast<double>(t);
        if (frac > 0.5 || (frac == 0.5 && t % 2 == 1)) return static_cast<double>(t + 1);
        return static_cast<double>(t);
    }
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return r;
}

// The result of 30·n + k·d (k = 13 for the dodekatemorion, 12 for the
// dwadasamsa), brought into [0, 360).
double SignMultiple(double longitude, int k) {
    const double lon = NormalizeDegrees(longitude);
    // floor(lon / 30) for lon in [0, 360), without the division.
    const double n = SignOfLongitude(lon) - 1;
    const double d = lon - 30.0 * n;
    return NormalizeDegrees(30.0 * n + k * d);
}

std::string_view SignGlyphOf(int sign, const ChartContext& c) {
    return sign == 10 ? std::string_view(c.CapricornGlyph) : SignGlyphText(sign);
}

std::string_view SignMarkText(int sign, const ChartContext& c) {
    return c.UseGlyph ? SignGlyphOf(sign, c) : SignAbbrev(sign);
}

// Writes the decimal text of n (as std::to_string writes it) at p; answers the end.
char* WriteInt(char* p, char* end, int n) { return std::to_chars(p, end, n).ptr; }

// Writes the decimal text of n at p as WriteInt does, the one- and two-digit
// numbers of a position without the general conversion; answers the end.
char* WriteSmall(char* p, char* end, int n) {
    if (n >= 0 && n < 10) {
        *p++ = static_cast<char>('0' + n);
        return p;
    }
    if (n >= 10 && n < 100) {
        *p++ = static_cast<char>('0' + n / 10);
        *p++ = static_cast<char>('0' + n % 10);
        return p;
    }
    return WriteInt(p, end, n);
}

// Sets out to the text [p, p + n) in its own storage: what assign does,
// without the general replace (the texts of a position are a few bytes and
// mostly as long as the last ones, so the size rarely changes).
void SetText(std::string& out, const char* p, std::size_t n) {
    out.resize(n);
    char* d = out.data();
    for (std::size_t i = 0; i < n; ++i) d[i] = p[i];
}

void SetText(std::string& out, std::string_view v) { SetText(out, v.data(), v.size()); }

// Sets out to the decimal text of n, reusing its storage.
void AssignInt(std::string& out, int n) {
    char buf[16];
    SetText(out, buf, static_cast<std::size_t>(WriteSmall(buf, buf + sizeof buf, n) - buf));
}

// Writes "d Sg r" for a longitude into out, reusing its storage.
void WriteShortPosition(std::string& out, double longitude, const ChartContext& c) {
    const double lon = NormalizeDegrees(longitude);
    int d = static_cast<int>(std::floor(lon));
    int r = static_cast<int>(RoundHalfEven((lon - d) * 60.0));
    if (r == 60) {
        r = 0;
        d = (d + 1) % 360;
    }
    const int sign = d / 30 + 1;
    const std::string_view mark = SignMarkText(sign, c);
    char buf[64];
    char* const end = buf + sizeof buf;
    char* p = WriteInt(buf, end, d - 30 * (sign - 1));
    *p++ = ' ';
    // The sign mark is a short abbreviation or glyph; a longer chosen glyph
    // goes by the slow way.
    if (mark.size() > 32) {
        out.assign(buf, p);
        out += mark;
        out += ' ';
        p = WriteInt(buf, end, r);
        out.append(buf, p);
        return;
    }
    p = std::copy(mark.begin(), mark.end(), p);
    *p++ = ' ';
    p = WriteInt(p, end, r);
    out.assign(buf, p);
}

// The dignity answers that are a planet, a node or "-", as names and as
// glyphs, made once: the getters answer them without copying.
struct DignityTexts {
    std::array<std::string, 10> names, glyphs;  // Sun..Saturn, NN, SN, "-"
};

const DignityTexts& Dignities() {
    static const DignityTexts t = [] {
        DignityTexts d;
        constexpr std::array<std::string_view, 10> names = {"Sun", "Moon", "Mercury", "Venus", "Mars",
                                                            "Jupiter", "Saturn", "NN", "SN", "-"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            d.names[i] = names[i];
            d.glyphs[i] = PlanetGlyphText(names[i]);
        }
        return d;
    }();
    return t;
}

// Index of a name into DignityTexts, or -1 for any other text.
int DignityTextIndex(std::string_view name) {
    const int i = PlanetIndex(name);
    if (i >= 0) return i;
    if (name == "NN") return 7;
    if (name == "SN") return 8;
    if (name == "-") return 9;
    return -1;
}

// Indexes into DignityTexts of the sign rulers and the triplicity lords,
// found once from the doctrine tables so that the getters compare no names.
struct LordIndexes {
    // [exaltNNGemini][sign 0..12]: domicile, detriment, exaltation, fall.
    std::array<std::array<std::array<int, 4>, kSignCount + 1>, 2> rulers;
    // [ptolemy][triplicity 0..3]: day, night, participating.
    std::array<std::array<std::array<int, 3>, 4>, 2> trigons;
    // The planets of the Chaldean order (decan and moira lords).
    std::array<int, kPlanetCount> chaldean;
};

const LordIndexes& Lords() {
    static const LordIndexes l = [] {
        LordIndexes x{};
        for (int nn = 0; nn < 2; ++nn)
            for (int sign = 0; sign <= kSignCount; ++sign) {
                const SignRulers r = SignRulersOf(sign, nn == 1);
                x.rulers[nn][sign] = {DignityTextIndex(r.domicile), DignityTextIndex(r.detriment),
                                      DignityTextIndex(r.exaltation), DignityTextIndex(r.fall)};
            }
        for (int ptolemy = 0; ptolemy < 2; ++ptolemy)
            for (int t = 0; t < 4; ++t) {
                const TrigonLords l = TrigonLordsOf(t, ptolemy ? TrigonSystem::Ptolemy : TrigonSystem::Dorotheus);
                x.trigons[ptolemy][t] = {DignityTextIndex(l.day), DignityTextIndex(l.night),
                                         DignityTextIndex(l.participating)};
            }
        for (int i = 0; i < kPlanetCount; ++i) x.chaldean[i] = DignityTextIndex(kChaldeanOrder[i]);
        return x;
    }();
    return l;
}

// The constant texts the degree-quality getters answer, made once.
struct QualityTexts {
    std::string none, dash, bright, dark, smoky, empty, masculine, feminine;
    std::string brightPlus, darkMinus, smokyMinus, emptyMinus, welled, azemene, fortune;
    std::string combust, underBeams;                 // and the Combust answers
    std::string pivot, postAscension, decline;       // and the CosmicState answers
};

const QualityTexts& Texts() {
    static const QualityTexts t{"",    "-",  "B",  "D",  "S",   "E",     "M",              "F",
                                "B+",  "D-", "S-", "E-", "W",   "Az",    "F+",             "cmb",
                                "usb", "Pivot", "Post-Ascension", "Decline"};
    return t;
}

// The text of a degree-class or masculine/feminine mark.
const std::string& MarkText(std::string_view mark) {
    const QualityTexts& t = Texts();
    if (mark.size() != 1) return t.none;
    switch (mark[0]) {
    case 'B': return t.bright;
    case 'D': return t.dark;
    case 'S': return t.smoky;
    case 'E': return t.empty;
    case 'M': return t.masculine;
    case 'F': return t.feminine;
    default: return t.none;
    }
}

}  // namespace

double NormalizeDegrees(double x) {
    if (x >= 0.0 && x < 360.0) return x;  // the usual case, without a division
    // One turn away (sums and differences of longitudes): x - 360 is exact
    // there and equals fmod; below 0 the sum is the one fmod's path makes.
    if (x >= 360.0 && x < 720.0) return x - 360.0;
    if (x < 0.0 && x > -360.0) {
        const double r = x + 360.0;
        return r >= 360.0 ? 0.0 : r;
    }
    if (!std::isfinite(x)) return 0.0;
    double r = std::fmod(x, 360.0);
    if (r < 0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

double ShownLongitude(double x) {
    const double lon = NormalizeDegrees(x);
    // The position text carries hundredths of a second from 99.5 up into the
    // second, and on into the degree: within that last 0.005" of a degree the
    // point is given the whole degree it is shown at, so that its sign, its
    // lords and its degree qualities are those of the text.
    const double d = std::floor(lon);
    const double m1 = (lon - d) * 60.0;
    const double m = std::floor(m1);
    const double s1 = (m1 - m) * 60.0;
    const double s = std::floor(s1);
    if (m == 59.0 && s == 59.0 && (s1 - s) * 100.0 >= 99.5) return d + 1.0 >= 360.0 ? 0.0 : d + 1.0;
    return lon;
}

std::string FormatShortPosition(double longitude, const ChartContext& c) {
    std::string out;
    WriteShortPosition(out, longitude, c);
    return out;
}

const std::string& THintMaker::Text() const {
    std::call_once(fOnce, [this] { fText = Make(); });
    return fText;
}

TPosition::TPosition() : fContext(std::make_shared<ChartContext>()) {}

TPosition::TPosition(ChartContextPtr context)
    : fContext(context ? std::move(context) : std::make_shared<ChartContext>()) {}

void TPosition::BindContext(ChartContextPtr context) {
    if (context) fContext = std::move(context);
}

void TPosition::SetName(std::string name) {
    fName = std::move(name);
    fPlanetIndex = PlanetIndex(fName);
}

void TPosition::SetEcLongitude(double x) {
    fEcLongitude = ShownLongitude(x);
    FollowTextSettings();
    if (fPlanetIndex == 0) fContext->SunLongitude = fEcLongitude;
}

void TPosition::FollowTextSettings() const {
    const ChartContext& c = *fContext;
    PositionTexts& t = fTexts;
    if (t.valid && t.longitude == fEcLongitude && t.useGlyph == c.UseGlyph && t.hiAccuracy == c.HiAccuracy &&
        t.capricorn == c.CapricornGlyph)
        return;
    t.valid = false;
    t.longitude = fEcLongitude;
    t.useGlyph = c.UseGlyph;
    t.hiAccuracy = c.HiAccuracy;
    if (t.capricorn != c.CapricornGlyph) t.capricorn = c.CapricornGlyph;
}

const std::string& TPosition::ZodiacPosition() const {
    FollowTextSettings();
    return TextFields().text;
}

void TPosition::WriteTexts() const {
    PositionTexts& t = fTexts;
    auto glyphOf = [&t](int sign) { return sign == 10 ? std::string_view(t.capricorn) : SignGlyphText(sign); };
    const double lon = NormalizeDegrees(t.longitude);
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
    AssignInt(t.roundedMin, r);
    SetText(t.roundedSignStr, SignAbbrev(rSign));
    SetText(t.roundedGly, glyphOf(rSign));
    AssignInt(t.roundedDeg, rd - 30 * (rSign - 1));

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
    SetText(t.signStr, SignAbbrev(sign));
    SetText(t.glyph, glyphOf(sign));
    const int degree = d - 30 * (sign - 1);
    AssignInt(t.degree, degree);
    AssignInt(t.portion, degree + 1);
    AssignInt(t.minute, m);
    {
        char buf[32];
        char* const end = buf + sizeof buf;
        char* p = WriteSmall(buf, end, s);
        if (t.hiAccuracy) {
            // Hundredths as two digits ("%02d"); h is 0..99 here.
            *p++ = '.';
            if (h >= 0 && h < 10) *p++ = '0';
            p = WriteSmall(p, end, h);
        }
        SetText(t.second, buf, static_cast<std::size_t>(p - buf));
    }
    // "d Sg m s" in one piece; a long chosen glyph goes by the slow way.
    const std::string& mark = t.useGlyph ? t.glyph : t.signStr;
    std::string& text = t.text;
    if (mark.size() + t.degree.size() + t.minute.size() + t.second.size() + 3 <= 64) {
        char buf[64];
        char* p = std::copy(t.degree.begin(), t.degree.end(), buf);
        *p++ = ' ';
        p = std::copy(mark.begin(), mark.end(), p);
        *p++ = ' ';
        p = std::copy(t.minute.begin(), t.minute.end(), p);
        *p++ = ' ';
        p = std::copy(t.second.begin(), t.second.end(), p);
        SetText(text, buf, static_cast<std::size_t>(p - buf));
    } else {
        text.assign(t.degree);
        text += ' ';
        text += mark;
        text += ' ';
        text += t.minute;
        text += ' ';
        text += t.second;
    }
    t.valid = true;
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

const std::string& TPosition::AnswerInto(std::string& field, std::string_view name) const {
    const int i = DignityTextIndex(name);
    if (i >= 0) return fContext->UseGlyph ? Dignities().glyphs[i] : Dignities().names[i];
    field.assign(fContext->UseGlyph ? PlanetGlyphText(name) : name);
    return field;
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

std::string_view TPosition::ConfineLord() const {
    static constexpr std::array<std::string_view, 4> undefinedText = {
        "undefined egyptian confine", "undefined ptolemaic confine", "undefined valens confine",
        "undefined chaldean confine"};
    const int type = fContext->ConfineType;
    if (type < 0 || type > 3) return fConfineName;  // an unknown system keeps the last answer
    const std::string_view lord =
        BoundLordAt(static_cast<BoundSystem>(type), fEcLongitude, fContext->IsDiurnal);
    if (lord == kNoPlanet) return undefinedText[type];
    return lord;
}

std::string TPosition::ConfineName() const { return std::string(ConfineLord()); }

std::string_view TPosition::DecanName() const { return DecanLordAt(fEcLongitude); }

const std::string& TPosition::ConstantAnswer(int index) const {
    return fContext->UseGlyph ? Dignities().glyphs[index] : Dignities().names[index];
}

const std::string& TPosition::Domicile() const {
    const int i = Lords().rulers[fContext->ExaltNNGemini][Sign()][0];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fDomicile, DomicileName());
}
const std::string& TPosition::Detriment() const {
    const int i = Lords().rulers[fContext->ExaltNNGemini][Sign()][1];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fDetriment, DetrimentName());
}
const std::string& TPosition::Exaltation() const {
    const int i = Lords().rulers[fContext->ExaltNNGemini][Sign()][2];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fExaltation, ExaltationName());
}
const std::string& TPosition::Fall() const {
    const int i = Lords().rulers[fContext->ExaltNNGemini][Sign()][3];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fFall, FallName());
}
const std::string& TPosition::Trigon() const {
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t < 0) return AnswerInto(fTrigon, TrigonName());
    const auto& lords = Lords().trigons[fContext->TrigonType == 1][t];
    const int i = lords[fContext->IsDiurnal ? 0 : 1];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fTrigon, TrigonName());
}
const std::string& TPosition::TrigonProxy() const {
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t < 0) return AnswerInto(fTrigonProxy, TrigonProxyName());
    const auto& lords = Lords().trigons[fContext->TrigonType == 1][t];
    const int i = lords[fContext->IsDiurnal ? 1 : 0];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fTrigonProxy, TrigonProxyName());
}
const std::string& TPosition::TrigonAssist() const {
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t < 0) return AnswerInto(fTrigonAssist, TrigonAssistName());
    const int i = Lords().trigons[0][t][2];
    return i >= 0 ? ConstantAnswer(i) : AnswerInto(fTrigonAssist, TrigonAssistName());
}
const std::string& TPosition::Confine() const {
    const int type = fContext->ConfineType;
    if (type >= 0 && type <= 3) fConfineName.assign(ConfineLord());
    return AnswerInto(fConfine, fConfineName);
}
const std::string& TPosition::Decan() const {
    const int i = DecanLordIndexAt(fEcLongitude);
    return i >= 0 ? ConstantAnswer(Lords().chaldean[i]) : AnswerInto(fDecan, DecanName());
}
const std::string& TPosition::Moira() const {
    const int i = MoiraLordIndexAt(fEcLongitude);
    return i >= 0 ? ConstantAnswer(Lords().chaldean[i]) : AnswerInto(fMoira, MoiraLordAt(fEcLongitude));
}

const std::string& TPosition::Almuten() const {
    std::array<int, kPlanetCount> score{};
    // Indexes past the seven planets (the nodes, "-") score nothing.
    auto addIndex = [&](int i, int points) {
        if (i >= 0 && i < kPlanetCount) score[i] += points;
    };
    auto add = [&](std::string_view name, int points) { addIndex(PlanetIndex(name), points); };
    const LordIndexes& lords = Lords();
    const auto& rulers = lords.rulers[fContext->ExaltNNGemini][Sign()];
    addIndex(rulers[0], 5);
    addIndex(rulers[2], 4);
    // No triplicity (no sign) names no planet.
    const int t = TriplicityOfSign(SignOfLongitude(fEcLongitude));
    if (t >= 0) {
        const auto& trigon = lords.trigons[fContext->TrigonType == 1][t];
        addIndex(trigon[fContext->IsDiurnal ? 0 : 1], 3);
        if (fContext->TrigonScoreType == 0) {
            addIndex(trigon[fContext->IsDiurnal ? 1 : 0], 3);
            addIndex(lords.trigons[0][t][2], 3);
        }
    }
    add(ConfineLord(), 2);
    const int decan = DecanLordIndexAt(fEcLongitude);
    if (decan >= 0) addIndex(lords.chaldean[decan], 1);
    int best = score[0];
    for (int s : score) best = std::max(best, s);
    fAlmuten.clear();
    for (int i = 0; i < kPlanetCount; ++i)
        if (score[i] == best) {
            fAlmuten += PlanetGlyphText(kPlanetNames[i]);
            fAlmuten += ' ';
        }
    return fAlmuten;
}

const std::string& TPosition::Combust() const {
    const QualityTexts& t = Texts();
    if (fPlanetIndex == 0) return t.dash;  // the Sun
    // Distance along the shorter arc, so a planet just across 0° Aries from
    // the Sun is near it, not 356° away.
    double delta = std::fabs(fContext->SunLongitude - fEcLongitude);
    if (delta > 180.0) delta = 360.0 - delta;
    if (delta < fContext->CMBRange) return t.combust;
    if (delta <= fContext->USBRange) return t.underBeams;
    return t.dash;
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
    // The end of each house is the start of the next: one reduction per cusp.
    double k1 = NormalizeDegrees(cusp[1] - cusp[1]);
    for (int i = 1; i <= 11; ++i) {
        const double k2 = NormalizeDegrees(cusp[i + 1] - cusp[1]);
        if (k1 <= p && p < k2) {
            house = i;
            break;
        }
        k1 = k2;
    }
    fDynamicalHouse = house;
    return house;
}

const std::string& TPosition::CosmicState() const {
    const QualityTexts& t = Texts();
    switch (TopicalHouse()) {
    case 1: case 4: case 7: case 10: fCosmicState = &t.pivot; break;
    case 2: case 5: case 8: case 11: fCosmicState = &t.postAscension; break;
    case 3: case 6: case 9: case 12: fCosmicState = &t.decline; break;
    default: break;  // no Ascendant yet: keep the last answer
    }
    return fCosmicState ? *fCosmicState : t.none;
}

const std::string& TPosition::Dodekatamoirion() const {
    WriteShortPosition(fDodekatamoirion, SignMultiple(fEcLongitude, 13), *fContext);
    return fDodekatamoirion;
}

const std::string& TPosition::Dwadasamsa() const {
    WriteShortPosition(fDwadasamsa, SignMultiple(fEcLongitude, 12), *fContext);
    return fDwadasamsa;
}

// ---- Degree qualities ----

const std::string& TPosition::DegreeClass() const { return MarkText(DegreeMarkAt(DegreeQuality::Class, fEcLongitude)); }
const std::string& TPosition::MFDegree() const { return MarkText(DegreeMarkAt(DegreeQuality::MasculineFeminine, fEcLongitude)); }
const std::string& TPosition::BrightDegree() const {
    return DegreeMarkAt(DegreeQuality::Class, fEcLongitude) == "B" ? Texts().brightPlus : Texts().dash;
}
const std::string& TPosition::DarkDegree() const {
    return DegreeMarkAt(DegreeQuality::Class, fEcLongitude) == "D" ? Texts().darkMinus : Texts().dash;
}
const std::string& TPosition::SmokyDegree() const {
    return DegreeMarkAt(DegreeQuality::Class, fEcLongitude) == "S" ? Texts().smokyMinus : Texts().dash;
}
const std::string& TPosition::EmptyDegree() const {
    return DegreeMarkAt(DegreeQuality::Class, fEcLongitude) == "E" ? Texts().emptyMinus : Texts().dash;
}
const std::string& TPosition::WelledDegree() const {
    return DegreeMarkAt(DegreeQuality::Welled, fEcLongitude).empty() ? Texts().dash : Texts().welled;
}
const std::string& TPosition::AzemeneDegree() const {
    return DegreeMarkAt(DegreeQuality::Azemene, fEcLongitude).empty() ? Texts().dash : Texts().azemene;
}
const std::string& TPosition::IncreasingFortuneDegree() const {
    return DegreeMarkAt(DegreeQuality::IncreasingFortune, fEcLongitude).empty() ? Texts().dash : Texts().fortune;
}

}  // namespace quorvel
