/*
 * Radius setters for the ring wrappers, and the constructor that gives one wheel renderer a
 * property child for each of its rings.
 */
#include "ui/designer/WheelProperties.h"

#include "drawing/WheelDesign.h"

namespace quorvel {

void TRingProperties::SetInnerRingRadius(double v) {
    // ClampRadius gives an optional-like value. When it holds nothing the assignment is skipped,
    // so the ring keeps its old radius.
    if (auto r = ClampRadius(v)) fRing.InnerRingRadius = *r;
}

void TRingProperties::SetOuterRingRadius(double v) {
    if (auto r = ClampRadius(v)) fRing.OuterRingRadius = *r;
}

// Each child is parented to this object, so Qt deletes it with this object. Each child holds a
// reference into wheel, so wheel must outlive them.
TWheelProperties::TWheelProperties(TCMDrawWheel& wheel, QObject* parent)
    : QObject(parent),
      fWheel(wheel),
      fAspect(new TAspectRingProperties(wheel.AspectWheel, this)),
      fBound(new TRingProperties(wheel.BoundWheel, this)),
      fHouse(new THouseRingProperties(wheel.HouseWheel, this)),
      fNumber(new THouseRingProperties(wheel.NumberWheel, this)),
      fPlanet{new TPlanetRingProperties(wheel.PlanetWheel(1), this), new TPlanetRingProperties(wheel.PlanetWheel(2), this),
              new TPlanetRingProperties(wheel.PlanetWheel(3), this), new TPlanetRingProperties(wheel.PlanetWheel(4), this)},
      fSign(new TRingProperties(wheel.SignWheel, this)),
      fTick(new TRingProperties(wheel.TickWheel, this)),
      fTime1(new TRingProperties(wheel.TimeWheel1, this)),
      fTime2(new TRingProperties(wheel.TimeWheel2, this)) {
    setObjectName(wheel.objectName());
}

}  // namespace quorvel
