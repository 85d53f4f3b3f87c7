/*
 * Turns ecliptic longitudes into cached pixel positions for each ring. Every conversion goes
 * through the frame: ScreenAngle sets the longitude against the reference, then PosX and PosY
 * scale a radius given as a fraction of half the width. The Find methods must run after the
 * frame's width, reference, angles and offsets and the ring's radii are set. The bound ring also
 * needs InitBoundDegrees first, and the house ring needs its cusps from SetHouseEcl.
 */
#include "drawing/WheelRings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "doctrine/DoctrineTables.h"

namespace quorvel {

namespace {
constexpr double kRad = 3.14159265358979323846 / 180.0;
}

double DegNorm(double x) {
    // Only one step of 360 is applied. A value in (-360, 720) lands in [0, 360), but -400 gives
    // -40.
    if (x < 0) return x + 360;
    if (x >= 360) return x - 360;
    return x;
}

int RoundPixel(double v) {
    double r = std::nearbyint(v);  // the default rounding mode: halves to even
    // A NaN fails both comparisons and throws too, as does any value beyond int.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw std::range_error("pixel coordinate out of range");
    return static_cast<int>(r);
}

// ---- frame ----------------------------------------------------------------

void TDrawingFrame::SetWidth(int w) {
    // An odd width keeps a single centre pixel. 400 becomes 399 with centre 399 / 2 + 1 = 200, so
    // pixels 1..399 lie symmetric around it.
    if (w % 2 == 0) w -= 1;
    fWidth = w;
    fCx = fCy = w / 2 + 1;
}

double TDrawingFrame::ReferenceFor(TOrientationType o, double ascendant, double fortune) {
    // Returns the start of the sign containing x, so 47.3 gives 30 and otAscendant15 then yields
    // 45. Values from 330, negatives, 360 and above, and NaN all give 330.
    auto signStart = [](double x) {
        for (int k = 0; k < 11; ++k)
            if (x >= 30.0 * k && x < 30.0 * (k + 1)) return 30.0 * k;
        return 330.0;  // the last branch: anything else counts as Pisces
    };
    switch (o) {
        case TOrientationType::otAscendant: return ascendant;
        case TOrientationType::otAscendant0: return signStart(ascendant);
        case TOrientationType::otAscendant15: return signStart(ascendant) + 15;
        case TOrientationType::otFortune: return fortune;
        case TOrientationType::otFortune0: return signStart(fortune);
        case TOrientationType::otFortune15: return signStart(fortune) + 15;
    }
    return ascendant;
}

double TDrawingFrame::ScreenAngle(double longitude) const {
    // The reference longitude lands at screen angle 180. For reference 100, a = 280 and longitude
    // 100 gives t = 180 (cos -1, the left edge). Longitude 190 gives 90, the largest y.
    double a = fReference - 180;
    if (a < 0) a += 360;
    double t = a - longitude;
    if (t < 0) t += 360;
    return t;
}

int TDrawingFrame::PosX(double radius, double theta) const {
    int h = fWidth / 2;
    // The offset is rounded before it is added, so RoundPixel only range-checks the sum. With
    // width 399 (h = 199, centre 200), radius 1 at theta 0 gives x 399 and at theta 180 gives 1.
    return RoundPixel(fCx + std::nearbyint(std::cos(theta * kRad) * radius * h));
}

int TDrawingFrame::PosY(double radius, double theta) const {
    int h = fWidth / 2;
    return RoundPixel(fCy + std::nearbyint(std::sin(theta * kRad) * radius * h));
}

TRectI TDrawingFrame::CircleRect(double radius) const {
    // Uses the exact half width, 199.5 for width 399, and is based at 0 rather than at CenterX.
    // Radius 1 gives Left 0 and Right 0 + 399 + 1 = 400.
    double h = fWidth / 2.0;
    double c = h * radius;
    TRectI r;
    r.Left = r.Top = RoundPixel(h - c);
    r.Right = r.Bottom = r.Left + RoundPixel(2 * c) + 1;
    return r;
}

// ---- tick and sign rings ---------------------------------------------------

void TTickWheel::FindTickWheelPoints() {
    const TDrawingFrame& f = *fFrame;
    double mid = MidRadius();
    // Degree ticks run from the inner edge only to the mid radius, one per whole degree. Decan
    // lines span the whole ring every 10 degrees, and their getters count from 1, so index 1 is
    // longitude 0.
    for (int d = 0; d < 360; ++d) {
        fInnerTickX[d] = f.RingX(InnerRingRadius, d);
        fInnerTickY[d] = f.RingY(InnerRingRadius, d);
        fOuterTickX[d] = f.RingX(mid, d);
        fOuterTickY[d] = f.RingY(mid, d);
    }
    for (int j = 0; j < 36; ++j) {
        double lon = 10.0 * j;
        fInnerDecanX[j] = f.RingX(InnerRingRadius, lon);
        fInnerDecanY[j] = f.RingY(InnerRingRadius, lon);
        fOuterDecanX[j] = f.RingX(OuterRingRadius, lon);
        fOuterDecanY[j] = f.RingY(OuterRingRadius, lon);
    }
}

void TSignWheel::FindSignWheelPoints() {
    const TDrawingFrame& f = *fFrame;
    const TTextOffset& off = f.Offset(TextKind::SignGlyph);
    for (int i = 0; i < 12; ++i) {
        double lon = 30.0 * i;
        // Fills the sign-line arrays declared in TTickWheel, so FindTickWheelPoints alone leaves
        // them zero.
        fInnerSignX[i] = f.RingX(InnerRingRadius, lon);
        fInnerSignY[i] = f.RingY(InnerRingRadius, lon);
        fOuterSignX[i] = f.RingX(OuterRingRadius, lon);
        fOuterSignY[i] = f.RingY(OuterRingRadius, lon);
        // Middle of the sign: i = 0 gives 15 and i = 11 gives 345.
        double g = 30.0 * (i + 1) - 15;
        fSignGlyph[i].Top = f.RingY(MidRadius(), g) - off.y;
        fSignGlyph[i].Left = f.RingX(MidRadius(), g) - off.x;
    }
}

TSignGlyph TSignWheel::GetSignGlyph(int i) const {
    if (i < 1 || i > 12) throw std::out_of_range("sign index out of range");
    return fSignGlyph[i - 1];
}

// ---- bound ring -------------------------------------------------------------

void TBoundWheel::InitBoundDegrees(TBoundType type) {
    BoundSystem system = type == TBoundType::btPtolemy  ? BoundSystem::Ptolemy
                         : type == TBoundType::btValens ? BoundSystem::Valens
                                                        : BoundSystem::Egyptian;
    // Cleared first, so a repeated call replaces the divisions instead of appending to them.
    BoundDeg.clear();
    BoundCtr.clear();
    fBoundName.clear();
    for (int sign = 1; sign <= 12; ++sign) {
        double start = 30.0 * (sign - 1);
        int from = 0;
        // b.end is a degree within the sign, and each division starts where the previous one
        // ended. A first bound ending at 6 in the second sign gives BoundDeg 30 and BoundCtr 33.
        // The table depends on fFrame->Diurnal, which must be set before this call.
        for (const Bound& b : BoundsOfSign(system, sign, fFrame->Diurnal)) {
            BoundDeg.push_back(start + from);
            BoundCtr.push_back(start + (from + b.end) / 2.0);
            fBoundName.emplace_back(b.lord);
            from = b.end;
        }
    }
}

void TBoundWheel::FindBoundPoints() {
    const TDrawingFrame& f = *fFrame;
    std::size_t n = BoundDeg.size();
    for (auto* v : {&fInnerBoundX, &fInnerBoundY, &fOuterBoundX, &fOuterBoundY, &fCenterBoundX, &fCenterBoundY})
        v->assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Division lines overshoot both ring edges by 0.005 of the half width. The lord's label
        // sits at the mid radius on the division's centre longitude.
        fInnerBoundX[i] = f.RingX(InnerRingRadius - 0.005, BoundDeg[i]);
        fInnerBoundY[i] = f.RingY(InnerRingRadius - 0.005, BoundDeg[i]);
        fOuterBoundX[i] = f.RingX(OuterRingRadius + 0.005, BoundDeg[i]);
        fOuterBoundY[i] = f.RingY(OuterRingRadius + 0.005, BoundDeg[i]);
        fCenterBoundX[i] = f.RingX(MidRadius(), BoundCtr[i]);
        fCenterBoundY[i] = f.RingY(MidRadius(), BoundCtr[i]);
    }
}

// ---- house rings --------------------------------------------------------------

double MidpointLongitude(double b, double a) {
    // When a lies behind b, the arc crosses 0: b = 350 and a = 20 give a2 = 380 and m = 365, so
    // the result is 5. Equal inputs give b itself, not the opposite point.
    double a2 = a >= b ? a : a + 360;
    double m = (b + a2) / 2;
    if (m >= 360) m -= 360;
    return m;
}

void THouseWheel::SetHouseEcl(int i, double longitude) {
    if (i < 1 || i > 12) throw std::out_of_range("house index out of range");
    fHouseEcl[i - 1] = longitude;
}

void THouseWheel::SetNoteTexts(int i, std::string degree, std::string glyph, std::string minute) {
    if (i < 1 || i > 12) throw std::out_of_range("house index out of range");
    fHouseNote[i - 1].Degree = std::move(degree);
    fHouseNote[i - 1].Glyph = std::move(glyph);
    fHouseNote[i - 1].Minute = std::move(minute);
}

void THouseWheel::FindHousePoints() {
    const TDrawingFrame& f = *fFrame;
    const double angles[4] = {f.Ascendant, f.Midheaven, DegNorm(f.Ascendant - 180), DegNorm(f.Midheaven - 180)};
    for (int k = 0; k < 4; ++k) {
        AngleHouseX[k] = f.RingX(InnerRingRadius, angles[k]);
        AngleHouseY[k] = f.RingY(InnerRingRadius, angles[k]);
        AngleNumberX[k] = f.RingX(OuterRingRadius, angles[k]);
        AngleNumberY[k] = f.RingY(OuterRingRadius, angles[k]);
    }
    const TTextOffset& glyphOff = f.Offset(TextKind::HouseGlyph);
    const TTextOffset& numOff = f.Offset(TextKind::HouseNumber);
    for (int i = 0; i < 12; ++i) {
        double c, n;
        // Whole-sign cusps are the sign starts, ignoring the stored cusps and the Ascendant, with
        // each number in mid-sign. Otherwise each number sits midway to the next cusp, and house
        // 12 wraps to house 1 through % 12.
        if (f.WholeSign) {
            c = 30.0 * i;
            n = 30.0 * i + 15;
        } else {
            c = fHouseEcl[i];
            n = MidpointLongitude(c, fHouseEcl[(i + 1) % 12]);
        }
        fNumberLong[i] = n;
        fInnerHouseX[i] = f.RingX(InnerRingRadius, c);
        fInnerHouseY[i] = f.RingY(InnerRingRadius, c);
        fOuterHouseX[i] = f.RingX(OuterRingRadius, c);
        fOuterHouseY[i] = f.RingY(OuterRingRadius, c);
        fCenterHouseCuspX[i] = f.RingX(MidRadius(), c) - glyphOff.x;
        fCenterHouseCuspY[i] = f.RingY(MidRadius(), c) - glyphOff.y;
        fCenterHouseNumberX[i] = f.RingX(MidRadius(), n) - numOff.x;
        fCenterHouseNumberY[i] = f.RingY(MidRadius(), n) - numOff.y;
    }
}

THouseNote THouseWheel::GetHouseNote(int i) {
    if (i < 1 || i > 12) throw std::out_of_range("house index out of range");
    const TDrawingFrame& f = *fFrame;
    THouseNote& note = fHouseNote[i - 1];
    double r = MidRadius();
    double s = FNoteSpacer;
    double c = fHouseEcl[i - 1];
    const TTextOffset& dOff = f.Offset(TextKind::HouseDegree);
    const TTextOffset& gOff = f.Offset(TextKind::HouseGlyph);
    const TTextOffset& mOff = f.Offset(TextKind::HouseMinute);
    auto place = [&](double lon, const TTextOffset& off, int& top, int& left) {
        lon = DegNorm(lon);
        top = f.RingY(r, lon) - off.y;
        left = f.RingX(r, lon) - off.x;
    };
    bool lower = i <= 6;
    double spacer = s;
    note.HasGlyph = true;
    if (!ShowSignGlyphs) {
        if (i == 1) {
            lower = true;
        } else if (i == 10) {
            lower = false;
        } else {
            spacer = s / 2;
            note.HasGlyph = false;
        }
    }
    // Houses 1-6 lie below the horizon, where longitude grows to the right;
    // 7-12 above it: so the note reads degree, glyph, minute from the left.
    double degLon = lower ? c - spacer : c + spacer;
    // With cusp 100 and spacer 4, house 3 puts the degree at 96 and the minute at 104, and house 9
    // the reverse. With sign glyphs off, house 3 uses 98 and 102 and gets no glyph position; only
    // houses 1 and 10 keep the full spacer and the glyph.
    double minLon = lower ? c + spacer : c - spacer;
    place(degLon, dOff, note.DegreeTop, note.DegreeLeft);
    place(minLon, mOff, note.MinuteTop, note.MinuteLeft);
    if (note.HasGlyph) place(c, gOff, note.GlyphTop, note.GlyphLeft);
    return note;
}

// ---- planet rings -------------------------------------------------------------

ElementFractions ElementRadius(TListType type) {
    // Fractions of the ring's span, measured from its inner radius. Full lists stack glyph,
    // degree, sign, minute and Rx from outside in. Degree-only puts everything but the degree at
    // 0.7. Glyph-only and any other type put all five at mid-ring.
    switch (type) {
        case TListType::plFull: return {0.8, 0.55, 0.4, 0.25, 0.1};
        case TListType::plDegreeOnly: return {0.7, 0.3, 0.7, 0.7, 0.7};
        case TListType::plGlyphOnly: break;
    }
    return {0.5, 0.5, 0.5, 0.5, 0.5};
}

void TGraphObject::SetAdjustedLong(double x, const TDrawingFrame& frame) {
    FAdjustedLong = DegNorm(x);
    AdjustedTheta = frame.ScreenAngle(FAdjustedLong);
    // Uses InnerRadius, OuterRadius and InfoType as they stand, so those must be set first. With
    // radii 0.5 and 0.7 and plFull, the glyph lands at 0.5 + 0.2 * 0.8 = 0.66 and the Rx mark at
    // 0.52.
    ElementFractions e = ElementRadius(InfoType);
    double span = OuterRadius - InnerRadius;
    Glyph = {InnerRadius + span * e.glyph, AdjustedTheta};
    Degree = {InnerRadius + span * e.degree, AdjustedTheta};
    Sign = {InnerRadius + span * e.sign, AdjustedTheta};
    Minute = {InnerRadius + span * e.minute, AdjustedTheta};
    Rx = {InnerRadius + span * e.rx, AdjustedTheta};
}

// ---- aspect ring ----------------------------------------------------------------

void TAspectWheel::FindRayPoints(double longitude2, double longitude1) {
    const TDrawingFrame& f = *fFrame;
    // The ray runs from longitude1, the second argument, to longitude2, both on the outer radius.
    // The aspect glyph fields are left unchanged.
    FRayPoint.MoveTop = f.RingY(OuterRingRadius, longitude1);
    FRayPoint.MoveLeft = f.RingX(OuterRingRadius, longitude1);
    FRayPoint.LineTop = f.RingY(OuterRingRadius, longitude2);
    FRayPoint.LineLeft = f.RingX(OuterRingRadius, longitude2);
}

}  // namespace quorvel
