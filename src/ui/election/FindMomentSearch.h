#pragma once
// What the "Find Moment" window runs and shows, apart from its widgets: the
// search in pieces (so the window can show how far it has come and stop
// between two pieces), the texts of a window found, its chart, and the CSV
// of the results.
#include <functional>
#include <string>
#include <vector>

#include "chartfiles/CMBirthCharts.h"
#include "election/ElectionSearch.h"

namespace quorvel {

// A range up to this long is searched in one go, exactly as the command line
// searches it; a longer one in pieces of this length, as the search itself
// walks a range when it is asked for the first N windows.
inline constexpr double kFindMomentPieceDays = 30.0;

struct FindMomentOutcome {
    ElectionResult result;
    bool cancelled = false;  // stopped between two pieces; the windows found so far are kept
};

// The search of `rq` with `sei` (on the calling thread). After each piece
// `proceed` is told the part of the range done (0..1) and stops the search
// by answering false. Windows cut by a piece's end are joined, and a limit
// counts whole windows as the search does.
FindMomentOutcome FindWindowsInPieces(const ElectionRequest& rq, TCMSwephInt& sei,
                                      const std::function<bool(double done)>& proceed);

// The zone (hours west) in force at an instant, and its text then.
struct FindMomentZone {
    std::function<double(double jdUT)> hoursAt;
    std::function<std::string(double jdUT)> textAt;
};

// "6/21/2024 2:03:15 PM" on the place's clock, in the date order.
std::string FindMomentLocalText(double jdUT, const FindMomentZone& zone, int dateOrder);
// "1 h 2 min 3 s", "4 min 0 s", "12 s".
std::string FindMomentDurationText(double seconds);
// "Moon in Taurus, waxing".
std::string FindMomentMoonText(const ElectionMoment& m);

// Where the window's chart is cast: the place as the chart records it.
struct FindMomentPlace {
    std::string name;
    std::string latitude;   // "48N51 24"
    std::string longitude;  // "2E21 8"
};

// The instant a window's chart is cast for: its start, taken to the next
// whole second so that the chart shows a moment inside the window.
double FindMomentChartJD(const ElectionWindow& w);
// The chart of a window's start at the place: an event chart named after the
// hour and the local moment ("Venus hour 6/21/2024 14:03").
TBirthChartItem FindMomentChart(const ElectionWindow& w, const FindMomentPlace& place, const FindMomentZone& zone,
                                int dateOrder);

// The results as CSV: a header row, then one window a row; lines end CR LF.
std::string FindMomentCsv(const std::vector<ElectionWindow>& windows, const FindMomentZone& zone, int dateOrder);
inline constexpr const char* kFindMomentCsvHeader =
    "start,end,duration,seconds,hour_ruler,day_ruler,moon_sign,moon_phase,rising_sign,start_jd_ut,end_jd_ut";

}  // namespace quorvel
