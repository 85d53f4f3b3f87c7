#include "election/ElectionWatch.h"

#include <cmath>

namespace quorvel {

TElectionWatch::TElectionWatch() { fSei.SetEphemerisPath(); }

void TElectionWatch::SetConditions(const std::vector<std::vector<ElectionCondition>>& sets) {
    std::vector<Cache> next(sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        next[i].conditions = sets[i];
        // The same set at the same place keeps what was found for it.
        for (Cache& old : fCache)
            if (old.valid && old.conditions == sets[i]) {
                next[i] = old;
                break;
            }
    }
    fCache = std::move(next);
}

void TElectionWatch::SetPlace(const ElectionWatchPlace& place, std::function<double(double)> zoneAt) {
    fZoneAt = std::move(zoneAt);
    if (fHavePlace && place == fPlace) return;
    if (!fHavePlace || place.ephemerisPath != fPlace.ephemerisPath) {
        fSei.SetEphemerisPath(place.ephemerisPath);
        fSei.SetEphemerisPath();
    }
    fPlace = place;
    fHavePlace = true;
    for (Cache& c : fCache) c.valid = false;
}

void TElectionWatch::Refresh(Cache& c, double jdUT) {
    // From the last look when it is recent, so a window that began between
    // the two looks is found with its own start rather than cut at now.
    double from = jdUT;
    if (fLooked && fLastLook < jdUT && jdUT - fLastLook < kRefreshLeftDays) from = fLastLook;
    ElectionRequest rq;
    rq.conditions = c.conditions;
    rq.place = fPlace.place;
    rq.houseSystem = fPlace.houseSystem;
    rq.zoneAt = fZoneAt;
    rq.fromJD = from;
    rq.toJD = jdUT + kLookAheadDays;
    ++fSearches;
    const ElectionResult r = FindElectionWindows(rq, fSei);
    c.valid = true;
    c.from = from;
    c.to = rq.toJD;
    c.windows = r.valid ? r.windows : std::vector<ElectionWindow>{};
}

std::vector<ConditionState> TElectionWatch::Look(double jdUT) {
    std::vector<ConditionState> states(fCache.size(), ConditionState::NotHolding);
    if (!std::isfinite(jdUT)) return states;
    const bool forward = fLooked && fLastLook < jdUT;
    for (size_t i = 0; i < fCache.size(); ++i) {
        Cache& c = fCache[i];
        if (c.conditions.empty() || !fHavePlace) continue;
        if (!c.valid || jdUT < c.from || jdUT + kRefreshLeftDays > c.to) Refresh(c, jdUT);
        for (const ElectionWindow& w : c.windows) {
            if (w.start > jdUT) break;
            // A window running when the search began may have begun earlier:
            // its start is the search's, not the conditions'.
            const bool ownStart = w.start > c.from;
            if (forward && ownStart && w.start > fLastLook) {
                states[i] = ConditionState::Started;
                break;
            }
            if (jdUT < w.end) {
                states[i] = ConditionState::Holding;
                break;
            }
        }
    }
    fLastLook = jdUT;
    fLooked = true;
    return states;
}

}  // namespace quorvel
