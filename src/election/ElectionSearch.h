#pragma once
// The electional search: the spans of a range of dates in which every one of
// a list of conditions holds at a place, with edges exact to the second.
//
// Each condition finds its own edges (an hour's bounds from the Sun's rising
// and setting; ingresses, lunations, stations, perfections and the
// Ascendant's passage of a degree as roots of smooth functions of time) and
// the spans are intersected, so a window of a few minutes is found as surely
// as a long one. Conditions are applied cheapest first, and the costly ones
// (the Ascendant) are only searched inside what the others left.
#include <functional>
#include <string>
#include <vector>

#include "election/ElectionCondition.h"
#include "election/ElectionSpans.h"
#include "ephemeris/CMSwephInt.h"
#include "hours/HourSchedule.h"

namespace quorvel {

// The place is where the hours' Sun is observed from.
using ElectionPlace = SunObserver;

struct ElectionRequest {
    std::vector<ElectionCondition> conditions;
    ElectionPlace place;
    // The zone in force at an instant (hours west), which names the weekday of
    // a sunrise and so the ruler of the planetary day. Empty: local mean time.
    std::function<double(double jdUT)> zoneAt;
    // The houses of the angular, succedent and cadent conditions.
    THouseSystem houseSystem = THouseSystem::hsPlacidus;
    double fromJD = 0.0, toJD = 0.0;  // UT
    int limit = 0;                    // the first N windows; 0: every window in the range
};

// What holds at a moment, as a window's start is described.
struct ElectionMoment {
    std::string hourRuler;  // "" where the Sun does not both rise and set
    std::string dayRuler;
    bool dayHours = false;
    int moonSign = 0;       // 0 Aries .. 11 Pisces
    bool moonWaxing = false;
    double moonLongitude = 0.0;
    int risingSign = 0;
    double ascendant = 0.0;
};

struct ElectionWindow {
    double start = 0.0, end = 0.0;  // UT
    double Seconds() const { return (end - start) * 86400.0; }
    ElectionMoment atStart;
};
// The length of a window in words: "1 d 0 h 2 min 3 s", "4 min 0 s", "12 s".
std::string ElectionDurationText(double seconds);


struct ElectionResult {
    bool valid = false;
    std::string error;  // why the search was refused
    std::vector<ElectionWindow> windows;
    bool limitReached = false;  // more windows may follow the last one shown
    double searchedTo = 0.0;    // the search stopped here (the range's end, or after the limit)
};

// A refusal message for a request the search cannot answer, or "".
std::string ElectionRequestProblem(const ElectionRequest& request, TCMSwephInt& sei);

// Runs the search with `sei`'s ephemeris folder; the instance's place and
// moment are changed.
ElectionResult FindElectionWindows(const ElectionRequest& request, TCMSwephInt& sei);

// The description of a moment at the request's place.
ElectionMoment DescribeElectionMoment(double jdUT, const ElectionRequest& request, TCMSwephInt& sei);

// The spans of [from, to) in which the Moon is not void of course, with an
// orb as CondMoonVoid takes it (exposed for the checks of its edges).
SpanList MoonNotVoidSpans(double fromJD, double toJD, TCMSwephInt& sei, double orb = 0.0);

}  // namespace quorvel
