#pragma once
// The rings of a round chart. Each ring turns ecliptic longitudes into pixel
// positions on the renderer's square canvas and keeps them; no ring paints.
// All rings of one renderer read that renderer's drawing frame (width,
// centre, orientation, flags, text offsets), which the renderer sets before
// it computes; two renderers never share a frame.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "doctrine/CMAscensions.h"  // TBoundType, shared with the ascensions
#include "drawing/WheelPoints.h"

namespace quorvel {

enum class TOrientationType { otAscendant, otAscendant0, otAscendant15, otFortune, otFortune0, otFortune15 };
enum class TListType { plFull, plDegreeOnly, plGlyphOnly };
enum class TAspectStyle { asHellenistic, asPlatic, asShowAscensions, asShowAll };
enum class THouseNumberStyle { hnTopical, hnFortune, hnBoth };

// Pen styles in the order the stored designs number them.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };

// The text kinds that have their own offset pair.
enum class TextKind { SignGlyph, HouseGlyph, HouseDegree, HouseMinute, HouseNumber, PlanetGlyph, PlanetDegree,
                      PlanetSign, PlanetMinute, Retrograde };
inline constexpr int kTextKindCount = 10;

struct TTextOffset {
    int x = 0;
    int y = 0;
};

struct TRectI {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRectI&) const = default;
};

// One step: x + 360 when negative, x - 360 from 360 on, else x.
double DegNorm(double x);
// Round to the nearest integer, halves to even; throws std::range_error when
// the value does not fit a pixel coordinate.
int RoundPixel(double v);

class TDrawingFrame {
public:
    int Width() const { return fWidth; }
    // An even width is reduced by one; the centre is width div 2 + 1.
    void SetWidth(int w);
    int CenterX() const { return fCx; }
    int CenterY() const { return fCy; }

    double ReferenceLongitude() const { return fReference; }
    void SetReferenceLongitude(double v) { fReference = v; }
    // The reference longitude for an orientation, from the Ascendant and
    // Fortune copies held now.
    static double ReferenceFor(TOrientationType o, double ascendant, double fortune);

    double Ascendant = 0, Midheaven = 0, Fortune = 0;
    bool WholeSign = false;
    TBoundType BoundType = TBoundType::btEgyptian;
    bool Diurnal = false;
    bool Printing = false;
    double PrintScale = 1.0;
    std::array<TTextOffset, kTextKindCount> Offsets{};
    const TTextOffset& Offset(TextKind k) const { return Offsets[static_cast<int>(k)]; }

    // Screen angle of a longitude in [0, 360), clockwise from the +x axis.
    double ScreenAngle(double longitude) const;
    int RingX(double radius, double longitude) const { return PosX(radius, ScreenAngle(longitude)); }
    int RingY(double radius, double longitude) const { return PosY(radius, ScreenAngle(longitude)); }
    int PosX(double radius, double theta) const;
    int PosY(double radius, double theta) const;
    TRectI CircleRect(double radius) const;

private:
    int fWidth = 0;
    int fCx = 1, fCy = 1;
    double fReference = 0;
};

class TWheel {
public:
    explicit TWheel(const TDrawingFrame* frame) : fFrame(frame) {}
    virtual ~TWheel() = default;
    double OuterRingRadius = 0;
    double InnerRingRadius = 0;
    bool Visible = false;
    double MidRadius() const { return InnerRingRadius + (OuterRingRadius - InnerRingRadius) / 2; }
    TRectI InnerCircle() const { return fFrame->CircleRect(InnerRingRadius); }
    TRectI OuterCircle() const { return fFrame->CircleRect(OuterRingRadius); }
    const TDrawingFrame& Frame() const { return *fFrame; }

protected:
    const TDrawingFrame* fFrame;
};

class TTickWheel : public TWheel {
public:
    using TWheel::TWheel;
    void FindTickWheelPoints();
    int GetInnerTickX(int d) const { return At(fInnerTickX, d, 0); }
    int GetInnerTickY(int d) const { return At(fInnerTickY, d, 0); }
    int GetOuterTickX(int d) const { return At(fOuterTickX, d, 0); }
    int GetOuterTickY(int d) const { return At(fOuterTickY, d, 0); }
    int GetInnerDecanX(int j) const { return At(fInnerDecanX, j, 1); }
    int GetInnerDecanY(int j) const { return At(fInnerDecanY, j, 1); }
    int GetOuterDecanX(int j) const { return At(fOuterDecanX, j, 1); }
    int GetOuterDecanY(int j) const { return At(fOuterDecanY, j, 1); }
    int GetInnerSignX(int i) const { return At(fInnerSignX, i, 1); }
    int GetInnerSignY(int i) const { return At(fInnerSignY, i, 1); }
    int GetOuterSignX(int i) const { return At(fOuterSignX, i, 1); }
    int GetOuterSignY(int i) const { return At(fOuterSignY, i, 1); }

protected:
    template <std::size_t N>
    static int At(const std::array<int, N>& a, int i, int first) {
        if (i < first || i >= first + static_cast<int>(N)) throw std::out_of_range("ring index out of range");
        return a[i - first];
    }
    std::array<int, 360> fInnerTickX{}, fInnerTickY{}, fOuterTickX{}, fOuterTickY{};
    std::array<int, 36> fInnerDecanX{}, fInnerDecanY{}, fOuterDecanX{}, fOuterDecanY{};
    std::array<int, 12> fInnerSignX{}, fInnerSignY{}, fOuterSignX{}, fOuterSignY{};
};

struct TSignGlyph {
    int Top = 0;
    int Left = 0;
};

class TSignWheel : public TTickWheel {
public:
    using TTickWheel::TTickWheel;
    void FindSignWheelPoints();
    TSignGlyph GetSignGlyph(int i) const;  // 1..12

private:
    std::array<TSignGlyph, 12> fSignGlyph{};
};

class TBoundWheel : public TWheel {
public:
    using TWheel::TWheel;
    // Rebuilds the divisions from the frame's bound table (Egyptian and
    // Ptolemy 60, Valens 84 by the frame's sect).
    void InitBoundDegrees(TBoundType type);
    void FindBoundPoints();
    std::vector<double> BoundDeg;
    std::vector<double> BoundCtr;
    int Count() const { return static_cast<int>(BoundDeg.size()); }
    const std::string& GetBoundLord(int i) const { return fBoundName.at(i); }
    int GetInnerBoundX(int i) const { return fInnerBoundX.at(i); }
    int GetInnerBoundY(int i) const { return fInnerBoundY.at(i); }
    int GetOuterBoundX(int i) const { return fOuterBoundX.at(i); }
    int GetOuterBoundY(int i) const { return fOuterBoundY.at(i); }
    int GetCenterBoundX(int i) const { return fCenterBoundX.at(i); }
    int GetCenterBoundY(int i) const { return fCenterBoundY.at(i); }
    // Start and end longitude of division i (the end of the last is 360).
    double BoundEnd(int i) const { return i + 1 < Count() ? BoundDeg[i + 1] : 360.0; }

private:
    std::vector<std::string> fBoundName;
    std::vector<int> fInnerBoundX, fInnerBoundY, fOuterBoundX, fOuterBoundY, fCenterBoundX, fCenterBoundY;
};

struct THouseNote {
    int GlyphTop = 0, GlyphLeft = 0, DegreeTop = 0, DegreeLeft = 0, MinuteTop = 0, MinuteLeft = 0;
    std::string Degree, Glyph, Minute;
    bool HasGlyph = false;  // a note without a glyph position leaves it unset
};

// Midpoint of the arc from b forward to a.
double MidpointLongitude(double b, double a);

class THouseWheel : public TWheel {
public:
    using TWheel::TWheel;
    bool ShowSignGlyphs = false;
    double FNoteSpacer = 4.0;
    void SetHouseEcl(int i, double longitude);  // 1..12
    double HouseEcl(int i) const { return At(fHouseEcl, i); }
    void FindHousePoints();
    // Texts are kept; the six positions are computed now.
    THouseNote GetHouseNote(int i);
    void SetNoteTexts(int i, std::string degree, std::string glyph, std::string minute);

    int GetInnerHouseX(int i) const { return At(fInnerHouseX, i); }
    int GetInnerHouseY(int i) const { return At(fInnerHouseY, i); }
    int GetOuterHouseX(int i) const { return At(fOuterHouseX, i); }
    int GetOuterHouseY(int i) const { return At(fOuterHouseY, i); }
    int GetCenterHouseCuspX(int i) const { return At(fCenterHouseCuspX, i); }
    int GetCenterHouseCuspY(int i) const { return At(fCenterHouseCuspY, i); }
    int GetCenterHouseNumberX(int i) const { return At(fCenterHouseNumberX, i); }
    int GetCenterHouseNumberY(int i) const { return At(fCenterHouseNumberY, i); }
    // The number anchor's longitude (before the offsets).
    double NumberLongitude(int i) const { return At(fNumberLong, i); }

    // Angle points: [0] Ascendant, [1] Midheaven, [2] Descendant, [3] Imum Coeli.
    std::array<int, 4> AngleHouseX{}, AngleHouseY{}, AngleNumberX{}, AngleNumberY{};

private:
    template <class T>
    static T At(const std::array<T, 12>& a, int i) {
        if (i < 1 || i > 12) throw std::out_of_range("house index out of range");
        return a[i - 1];
    }
    std::array<double, 12> fHouseEcl{};
    std::array<double, 12> fNumberLong{};
    std::array<THouseNote, 12> fHouseNote{};
    std::array<int, 12> fInnerHouseX{}, fInnerHouseY{}, fOuterHouseX{}, fOuterHouseY{}, fCenterHouseCuspX{},
        fCenterHouseCuspY{}, fCenterHouseNumberX{}, fCenterHouseNumberY{};
};

struct GraphPosition {
    double Radius = 0;
    double Theta = 0;
};

class TGraphObject {
public:
    void SetEclipticLong(double x) { FEclipticLong = DegNorm(x); }
    // Stores the separated longitude and places the five texts on its ray.
    void SetAdjustedLong(double x, const TDrawingFrame& frame);
    double FEclipticLong = 0;
    double FAdjustedLong = 0;
    bool FVisible = false;
    double AdjustedTheta = 0;
    double InnerRadius = 0, OuterRadius = 0;
    TListType InfoType = TListType::plFull;
    GraphPosition Glyph, Degree, Rx, Sign, Minute;
};

// Radius fraction of each text of a planet ring along the point's ray.
struct ElementFractions {
    double glyph, degree, sign, minute, rx;
};
ElementFractions ElementRadius(TListType type);

class TPlanetWheel : public TWheel {
public:
    using TWheel::TWheel;
    TListType PlanetListType = TListType::plFull;
    TGraphObject& Object(WheelPoint p) { return fObjects[Index(p)]; }
    const TGraphObject& Object(WheelPoint p) const { return fObjects[Index(p)]; }
    std::string ChartName, ChartDate, ChartTime, ChartPlace, ChartLat, ChartLong, ChartZone, ChartZodiac,
        ChartCoord, ChartHouse, ChartNode;

private:
    std::array<TGraphObject, kWheelPointCount> fObjects{};
};

struct TRayPoints {
    int MoveTop = 0, MoveLeft = 0, LineTop = 0, LineLeft = 0, AspectGlyphTop = 0, AspectGlyphLeft = 0;
};

class TAspectWheel : public TWheel {
public:
    using TWheel::TWheel;
    void FindRayPoints(double longitude2, double longitude1);
    TRayPoints FRayPoint;
    TAspectStyle AspectStyle = TAspectStyle::asHellenistic;
    bool ShowTestimony = true;
    TPenStyle AspectLineStyle = TPenStyle::psSolid;
    int AspectLineWidth = 1;
    TPenStyle TestimonyLineStyle = TPenStyle::psDot;
    int TestimonyLineWidth = 1;
    unsigned HardAspectColor = 0;  // colour values as the designs store them
    unsigned SoftAspectColor = 0;
};

// The time rings keep their stored radii and visibility; nothing draws them.
class TTimeWheel : public TWheel {
public:
    using TWheel::TWheel;
};

}  // namespace quorvel
