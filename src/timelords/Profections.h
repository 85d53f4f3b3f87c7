#pragma once
// Profections: each year of life the profected point moves on one whole
// sign, and the domicile lord of the sign it reaches rules the year. Level 2
// divides each year into twelve months of a twelfth of the year, each a sign
// further from the year's sign; level 3 each month into twelve "days" of a
// twelfth of the month (about 2 1/2 days), each a sign further from the
// month's sign. The years begin on the birthdays (or at the solar returns:
// TTimeLordOptions::yearStart).
#include "timelords/TimeLordPeriod.h"

namespace quorvel {

TTimeLordPeriods Profections(const TTimeLordChart& chart, const TTimeLordOptions& options);

// The lord of the year running at `jd`: the domicile lord of the sign the
// Ascendant is profected to (years as the options count them); empty before
// the chart's moment.
std::string_view LordOfTheYear(const TTimeLordChart& chart, const TTimeLordOptions& options, double jd);

}  // namespace quorvel
