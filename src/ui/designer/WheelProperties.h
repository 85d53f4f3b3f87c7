/*
 * Each renderer field is published as a Qt property, so a generic property editor can read and
 * write it by name. Rings are reached through CONSTANT QObject* properties, which the editor can
 * expand as nested objects with their own properties. Getters read the renderer's fields and
 * setters write them in place, so no copy of the design is kept here. Enums are mirrored as
 * Q_ENUMs and converted to the renderer's enum types by value, so each pair must list its values
 * in the same order.
 */
#pragma once
// The renderer's design as the designer's property grid edits it: a QObject
// with the font sizes, line settings and flags of one TCMDrawWheel, and one
// nested object per ring (radii, visibility, list type). Every setter writes
// the renderer at once and keeps the value inside the design's sane range.
#include <QObject>

#include "drawing/CMDrawWheel.h"
#include "drawing/WheelDesign.h"

namespace quorvel {

// Base of every ring wrapper: the radii and visibility that all ring kinds share, read and written
// through fRing.
class TRingProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(double InnerRingRadius READ InnerRingRadius WRITE SetInnerRingRadius)
    Q_PROPERTY(double OuterRingRadius READ OuterRingRadius WRITE SetOuterRingRadius)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
public:
    // Held by reference, so the ring must outlive this object; the QObject parent owns this object
    // as usual in Qt.
    TRingProperties(TWheel& ring, QObject* parent) : QObject(parent), fRing(ring) {}
    double InnerRingRadius() const { return fRing.InnerRingRadius; }
    void SetInnerRingRadius(double v);
    double OuterRingRadius() const { return fRing.OuterRingRadius; }
    void SetOuterRingRadius(double v);
    bool Visible() const { return fRing.Visible; }
    // Visibility is stored as given, with no range to keep.
    void SetVisible(bool v) { fRing.Visible = v; }

protected:
    // Protected so subclasses can reach it. Each subclass also binds the same ring through its own
    // typed reference, for the fields only that type has.
    TWheel& fRing;
};

// Planet ring wrapper, which adds how the ring lists its planets.
class TPlanetRingProperties : public TRingProperties {
    Q_OBJECT
    Q_PROPERTY(ListType PlanetListType READ PlanetListType WRITE SetPlanetListType)
public:
    // Converted to TListType by static_cast on the value, so the order must match the renderer's
    // enum: plGlyphOnly (2) becomes TListType 2.
    enum ListType { plFull, plDegreeOnly, plGlyphOnly };
    Q_ENUM(ListType)
    TPlanetRingProperties(TPlanetWheel& ring, QObject* parent) : TRingProperties(ring, parent), fPlanet(ring) {}
    ListType PlanetListType() const { return static_cast<ListType>(fPlanet.PlanetListType); }
    void SetPlanetListType(ListType t) { fPlanet.PlanetListType = static_cast<TListType>(t); }

private:
    TPlanetWheel& fPlanet;
};

// House ring wrapper. TWheelProperties uses it for both the house ring and the number ring, so
// both publish ShowSignGlyphs.
class THouseRingProperties : public TRingProperties {
    Q_OBJECT
    Q_PROPERTY(bool ShowSignGlyphs READ ShowSignGlyphs WRITE SetShowSignGlyphs)
public:
    THouseRingProperties(THouseWheel& ring, QObject* parent) : TRingProperties(ring, parent), fHouse(ring) {}
    bool ShowSignGlyphs() const { return fHouse.ShowSignGlyphs; }
    void SetShowSignGlyphs(bool v) { fHouse.ShowSignGlyphs = v; }

private:
    THouseWheel& fHouse;
};

// Aspect ring wrapper, which adds the aspect drawing style.
class TAspectRingProperties : public TRingProperties {
    Q_OBJECT
    Q_PROPERTY(Styles AspectStyle READ GetAspectStyle WRITE SetAspectStyle)
public:
    // Mapped to TAspectStyle by value, like ListType. The getter is GetAspectStyle, but the
    // property still publishes the name AspectStyle.
    enum Styles { asHellenistic, asPlatic, asShowAscensions, asShowAll };
    Q_ENUM(Styles)
    TAspectRingProperties(TAspectWheel& ring, QObject* parent) : TRingProperties(ring, parent), fAspect(ring) {}
    Styles GetAspectStyle() const { return static_cast<Styles>(fAspect.AspectStyle); }
    void SetAspectStyle(Styles s) { fAspect.AspectStyle = static_cast<TAspectStyle>(s); }

private:
    TAspectWheel& fAspect;
};

// The object the designer grid edits: font sizes, line widths and flags of the whole wheel, plus
// one read-only child object per ring.
class TWheelProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(int AscensionFontSize READ AscensionFontSize WRITE SetAscensionFontSize)
    Q_PROPERTY(int InfoFontSize READ InfoFontSize WRITE SetInfoFontSize)
    Q_PROPERTY(int NumberFontSize READ NumberFontSize WRITE SetNumberFontSize)
    Q_PROPERTY(int SignFontSize READ SignFontSize WRITE SetSignFontSize)
    Q_PROPERTY(bool AutoSizeFont READ AutoSizeFont WRITE SetAutoSizeFont)
    Q_PROPERTY(int HouseDegFontSize READ HouseDegFontSize WRITE SetHouseDegFontSize)
    Q_PROPERTY(int HouseGlyFontSize READ HouseGlyFontSize WRITE SetHouseGlyFontSize)
    Q_PROPERTY(int HouseMinFontSize READ HouseMinFontSize WRITE SetHouseMinFontSize)
    Q_PROPERTY(int PlanetFontSize READ PlanetFontSize WRITE SetPlanetFontSize)
    Q_PROPERTY(int DegreeFontSize READ DegreeFontSize WRITE SetDegreeFontSize)
    Q_PROPERTY(int GlyphFontSize READ GlyphFontSize WRITE SetGlyphFontSize)
    Q_PROPERTY(int MinuteFontSize READ MinuteFontSize WRITE SetMinuteFontSize)
    Q_PROPERTY(int RxFontSize READ RxFontSize WRITE SetRxFontSize)
    Q_PROPERTY(int HouseLineWidth READ HouseLineWidth WRITE SetHouseLineWidth)
    Q_PROPERTY(bool AngleLinesOnly READ AngleLinesOnly WRITE SetAngleLinesOnly)
    Q_PROPERTY(int AngleLineWidth READ AngleLineWidth WRITE SetAngleLineWidth)
    Q_PROPERTY(int StdLineWidth READ StdLineWidth WRITE SetStdLineWidth)
    Q_PROPERTY(PenStyle HouseLineStyle READ HouseLineStyle WRITE SetHouseLineStyle)
    Q_PROPERTY(bool DegreeAsPortion READ DegreeAsPortion WRITE SetDegreeAsPortion)
    Q_PROPERTY(QObject* AspectWheel READ AspectWheel CONSTANT)
    Q_PROPERTY(QObject* BoundWheel READ BoundWheel CONSTANT)
    Q_PROPERTY(QObject* HouseWheel READ HouseWheel CONSTANT)
    Q_PROPERTY(QObject* NumberWheel READ NumberWheel CONSTANT)
    Q_PROPERTY(QObject* PlanetWheel1 READ PlanetWheel1 CONSTANT)
    Q_PROPERTY(QObject* PlanetWheel2 READ PlanetWheel2 CONSTANT)
    Q_PROPERTY(QObject* PlanetWheel3 READ PlanetWheel3 CONSTANT)
    Q_PROPERTY(QObject* PlanetWheel4 READ PlanetWheel4 CONSTANT)
    Q_PROPERTY(QObject* SignWheel READ SignWheel CONSTANT)
    Q_PROPERTY(QObject* TickWheel READ TickWheel CONSTANT)
    Q_PROPERTY(QObject* TimeWheel1 READ TimeWheel1 CONSTANT)
    Q_PROPERTY(QObject* TimeWheel2 READ TimeWheel2 CONSTANT)
public:
    // Cast to TPenStyle by value in HouseLineStyle and SetHouseLineStyle, so adding or reordering
    // an entry must follow the renderer's enum.
    enum PenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
    Q_ENUM(PenStyle)

    TWheelProperties(TCMDrawWheel& wheel, QObject* parent);
    // Hands callers the renderer itself, for fields this object does not publish.
    TCMDrawWheel& Wheel() const { return fWheel; }

    int AscensionFontSize() const { return fWheel.AscensionFontSize; }
    // Each font size setter passes the value through ClampFontSize before storing it; the getter
    // returns whatever the field holds.
    void SetAscensionFontSize(int v) { fWheel.AscensionFontSize = ClampFontSize(v); }
    int InfoFontSize() const { return fWheel.InfoFontSize; }
    void SetInfoFontSize(int v) { fWheel.InfoFontSize = ClampFontSize(v); }
    int NumberFontSize() const { return fWheel.NumberFontSize; }
    void SetNumberFontSize(int v) { fWheel.NumberFontSize = ClampFontSize(v); }
    int SignFontSize() const { return fWheel.SignFontSize; }
    void SetSignFontSize(int v) { fWheel.SignFontSize = ClampFontSize(v); }
    // AutoSizeFont, like HouseGlyFontSize below, goes through renderer accessor methods rather
    // than a plain field.
    bool AutoSizeFont() const { return fWheel.AutoSizeFont(); }
    void SetAutoSizeFont(bool v) { fWheel.SetAutoSizeFont(v); }
    int HouseDegFontSize() const { return fWheel.HouseDegFontSize; }
    void SetHouseDegFontSize(int v) { fWheel.HouseDegFontSize = ClampFontSize(v); }
    int HouseGlyFontSize() const { return fWheel.HouseGlyFontSize(); }
    // Clamped here before the renderer's own setter receives it.
    void SetHouseGlyFontSize(int v) { fWheel.SetHouseGlyFontSize(ClampFontSize(v)); }
    int HouseMinFontSize() const { return fWheel.HouseMinFontSize; }
    void SetHouseMinFontSize(int v) { fWheel.HouseMinFontSize = ClampFontSize(v); }
    int PlanetFontSize() const { return fWheel.PlanetFontSize; }
    void SetPlanetFontSize(int v) { fWheel.PlanetFontSize = ClampFontSize(v); }
    int DegreeFontSize() const { return fWheel.DegreeFontSize; }
    void SetDegreeFontSize(int v) { fWheel.DegreeFontSize = ClampFontSize(v); }
    int GlyphFontSize() const { return fWheel.GlyphFontSize; }
    void SetGlyphFontSize(int v) { fWheel.GlyphFontSize = ClampFontSize(v); }
    int MinuteFontSize() const { return fWheel.MinuteFontSize; }
    void SetMinuteFontSize(int v) { fWheel.MinuteFontSize = ClampFontSize(v); }
    int RxFontSize() const { return fWheel.RxFontSize; }
    void SetRxFontSize(int v) { fWheel.RxFontSize = ClampFontSize(v); }
    int HouseLineWidth() const { return fWheel.HouseLineWidth; }
    // Line widths use ClampLineWidth, a different limit from the font sizes.
    void SetHouseLineWidth(int v) { fWheel.HouseLineWidth = ClampLineWidth(v); }
    bool AngleLinesOnly() const { return fWheel.AngleLinesOnly; }
    // Flags are stored as given.
    void SetAngleLinesOnly(bool v) { fWheel.AngleLinesOnly = v; }
    int AngleLineWidth() const { return fWheel.AngleLineWidth; }
    void SetAngleLineWidth(int v) { fWheel.AngleLineWidth = ClampLineWidth(v); }
    int StdLineWidth() const { return fWheel.StdLineWidth; }
    void SetStdLineWidth(int v) { fWheel.StdLineWidth = ClampLineWidth(v); }
    PenStyle HouseLineStyle() const { return static_cast<PenStyle>(fWheel.HouseLineStyle); }
    void SetHouseLineStyle(PenStyle s) { fWheel.HouseLineStyle = static_cast<TPenStyle>(s); }
    bool DegreeAsPortion() const { return fWheel.DegreeAsPortion; }
    void SetDegreeAsPortion(bool v) { fWheel.DegreeAsPortion = v; }

    // The ring getters return QObject*, so the property system sees each child's own type and its
    // properties. They are CONSTANT because the constructor makes the children once and never
    // replaces them.
    QObject* AspectWheel() const { return fAspect; }
    QObject* BoundWheel() const { return fBound; }
    QObject* HouseWheel() const { return fHouse; }
    QObject* NumberWheel() const { return fNumber; }
    // PlanetWheel1 to PlanetWheel4 read fPlanet[0] to fPlanet[3], which the constructor filled
    // from the renderer's PlanetWheel(1) to PlanetWheel(4).
    QObject* PlanetWheel1() const { return fPlanet[0]; }
    QObject* PlanetWheel2() const { return fPlanet[1]; }
    QObject* PlanetWheel3() const { return fPlanet[2]; }
    QObject* PlanetWheel4() const { return fPlanet[3]; }
    QObject* SignWheel() const { return fSign; }
    QObject* TickWheel() const { return fTick; }
    QObject* TimeWheel1() const { return fTime1; }
    QObject* TimeWheel2() const { return fTime2; }

private:
    // Referenced, not owned: the renderer must outlive this object.
    TCMDrawWheel& fWheel;
    // Created with this object as parent, so Qt deletes the ring wrappers and no destructor is
    // needed.
    TAspectRingProperties* fAspect;
    TRingProperties* fBound;
    THouseRingProperties* fHouse;
    // The number ring uses the house wrapper type, so it also exposes ShowSignGlyphs.
    THouseRingProperties* fNumber;
    // Index 0 holds planet ring 1.
    TPlanetRingProperties* fPlanet[4];
    TRingProperties* fSign;
    TRingProperties* fTick;
    TRingProperties* fTime1;
    TRingProperties* fTime2;
};

}  // namespace quorvel
