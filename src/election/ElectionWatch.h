#pragma once
// Watching conditions as time runs: for each of a list of condition sets (the
// monitor's alerts), whether all its conditions hold now and whether they
// began to hold since the last look. The windows come from the electional
// search over a short look-ahead, kept until time runs near its end or the
// place, options or conditions change, so a look costs nothing most times.
#include <functional>
#include <string>
#include <vector>

#include "election/ElectionSearch.h"

namespace quorvel {

// What the place and options of a watch are; a change drops the windows found.
struct ElectionWatchPlace {
    ElectionPlace place;
    THouseSystem houseSystem = THouseSystem::hsPlacidus;
    std::string ephemerisPath;  // empty: the default data folder
    bool operator==(const ElectionWatchPlace&) const = default;
};

enum class ConditionState {
    NotHolding,  // some condition fails now (or the set is empty)
    Holding,     // all hold now, and held already at the last look
    Started,     // all began to hold since the last look (the first look never starts one)
};

class TElectionWatch {
public:
    // How far ahead a search looks, and how much of it must be left before
    // the next one: the monitor searches about once a day.
    static constexpr double kLookAheadDays = 1.5;
    static constexpr double kRefreshLeftDays = 0.5;

    TElectionWatch();

    // The condition sets; an empty set is never watched. A change drops the
    // windows found (a set left as it was keeps its own).
    void SetConditions(const std::vector<std::vector<ElectionCondition>>& sets);
    // The place and options; the zone names the weekday of a sunrise (the
    // day's ruler). A change of place or options drops every window found.
    void SetPlace(const ElectionWatchPlace& place, std::function<double(double jdUT)> zoneAt);

    // The state of each set at jdUT (UT), against the last look. A look
    // earlier than the last (the clock set back) starts nothing.
    std::vector<ConditionState> Look(double jdUT);

    // The windows known for a set (tests, and the tip of an alert).
    const std::vector<ElectionWindow>& Windows(size_t set) const { return fCache.at(set).windows; }
    // Searches run so far (each set's refresh counts once).
    int Searches() const { return fSearches; }

private:
    struct Cache {
        std::vector<ElectionCondition> conditions;
        bool valid = false;
        double from = 0.0, to = 0.0;
        std::vector<ElectionWindow> windows;
    };
    void Refresh(Cache& c, double jdUT);

    std::vector<Cache> fCache;
    ElectionWatchPlace fPlace;
    bool fHavePlace = false;
    std::function<double(double)> fZoneAt;
    double fLastLook = 0.0;
    bool fLooked = false;
    int fSearches = 0;
    TCMSwephInt fSei;
};

}  // namespace quorvel
