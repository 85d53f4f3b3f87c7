#pragma once
// Zodiacal releasing from a lot (Spirit, Fortune): the periods of the signs
// from the lot's sign on in the order of the signs, Aries 15, Taurus 8,
// Gemini 20, Cancer 25, Leo 19, Virgo 20, Libra 8, Scorpio 15, Sagittarius
// 12, Capricorn 27, Aquarius 30, Pisces 12 - years at level 1, months (a
// twelfth of the year) at level 2, twelfths of a month at level 3 (2 1/2
// days), twelfths of those at level 4 (5 hours), with the year of 360 days
// unless the options say otherwise. Each level's periods start from the sign
// of the period above and are cut at its end. The loosing of the bond: when
// a level has been round all twelve signs and would begin again at the sign
// it started from, it jumps to the sign opposite and runs on from there.
// Every period notes the house of its sign from Fortune's sign; the angles
// from Fortune (1st, 4th, 7th, 10th) are the peaks, the 10th the strongest.
#include "timelords/TimeLordPeriod.h"

namespace quorvel {

// The period of a sign 1..12 in units of its level; 0 for any other number.
int ReleasingPeriodOfSign(int sign);

TTimeLordPeriods ZodiacalReleasing(const TTimeLordChart& chart, const TTimeLordOptions& options);

}  // namespace quorvel
