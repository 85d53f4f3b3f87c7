#pragma once
// The small text grammar of a condition, shared by the command line's --when,
// the monitor's stored alert conditions and whatever else keeps conditions as
// text: "hour=Venus", "moon=not-void", "moon-in=Taurus,Cancer",
// "Venus=direct,not-combust", "aspect=Venus/Jupiter:conjunction:1".
//
// NAME=VALUE, where NAME is one of
//   hour, day                  =PLANET
//   hours                      =day | night
//   moon                       =waxing | waning | not-void | void, the last two with :ORB
//   moon-in, rising            =SIGN,...
//   moon-applying              =PLANET | benefic [:ASPECT,...] [:ORB]
//   aspect, applying           =PLANET/PLANET [:ASPECT,...] [:ORB]
//   asc                        =FROM-TO (degrees 0 to 360)
//   a planet                   =direct, not-combust, not-under-beams, angular, succedent,
//                               cadent, domicile, exaltation, dignified, score>=N (several
//                               separated by commas, one condition each)
// Planets, signs and aspects in any case, signs also by their first three
// letters; numbers in plain decimal (no exponent, no hexadecimal).
#include <string>
#include <string_view>
#include <vector>

#include "election/ElectionCondition.h"

namespace quorvel {

// Reads one condition text and appends the conditions it names (one, or one
// per state of a planet) to `out`. False, with `error` naming the fault and
// quoting the text, when it does not read; `out` is then unchanged.
bool ReadElectionCondition(std::string_view text, std::vector<ElectionCondition>& out, std::string& error);

// The text of one condition, which ReadElectionCondition reads back as
// exactly this one value. Defined for every value the reader gives; a value
// it never gives (an empty set of signs) is written as the nearest text.
std::string ElectionConditionText(const ElectionCondition& condition);

}  // namespace quorvel
