#pragma once
// Work on all cores: casting every chart of a collection, and the positions
// of the graphic-ephemeris bodies for many moments at once.
//
// The ephemeris library keeps its folder, sidereal mode and observer per
// thread, so each worker thread has a hub (or an ephemeris context) of its
// own and hands the folder over itself. Results come back in input order and
// equal what one thread would compute.
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "calculation/SwEphF.h"

namespace quorvel {

// Threads to use: `requested`, or every core the machine reports when 0;
// never more than kMaxThreadsPerCore per core. When the system refuses a
// thread the work runs on the threads it did start (at least the caller's).
inline constexpr unsigned kMaxThreadsPerCore = 4;
unsigned BatchThreadCount(unsigned requested);

// ---- Batch casting ------------------------------------------------------------

struct TBatchCastSettings {
    TChartOptions Options;
    THubPlace MonitorPlace;
    bool Hints = true;     // false: the positions only, as the time-lord window casts
    unsigned Threads = 0;  // 0: every core
};

// Casts chart i of `charts` into slot 1 of a worker's hub, then calls
// visit(hub, i, error) on that worker thread; error is empty when the cast
// succeeded. visit must only touch what belongs to index i.
void ForEachCastChart(const TBirthChartCollection& charts, const TBatchCastSettings& settings,
                      const std::function<void(TFormSwissEph& hub, int index, const std::string& error)>& visit);

// Casts every chart and keeps read(hub, i) of each, in input order. A chart
// whose cast failed keeps R{} and its message in `errors` (when given).
template <class R>
std::vector<R> CastCollection(const TBirthChartCollection& charts, const TBatchCastSettings& settings,
                              const std::function<R(TFormSwissEph&, int)>& read,
                              std::vector<std::string>* errors = nullptr) {
    std::vector<R> out(static_cast<std::size_t>(charts.Count()));
    if (errors) errors->assign(out.size(), std::string());
    ForEachCastChart(charts, settings, [&](TFormSwissEph& hub, int i, const std::string& error) {
        const auto k = static_cast<std::size_t>(i);
        if (!error.empty()) {
            if (errors) (*errors)[k] = error;
            return;
        }
        out[k] = read(hub, i);
    });
    return out;
}

// Casts every chart and hands read(hub, i) of each to emit(i, result, error)
// in input order, as soon as every chart before it has been handed on; error
// is empty when the cast succeeded (result is R{} when not). Only results
// waiting for an earlier chart are held, so a long batch is never held whole
// in memory. emit runs on the worker threads, one call at a time.
template <class R>
void CastCollectionInOrder(const TBirthChartCollection& charts, const TBatchCastSettings& settings,
                           const std::function<R(TFormSwissEph&, int)>& read,
                           const std::function<void(int index, R& result, const std::string& error)>& emit) {
    std::mutex lock;
    std::map<int, std::pair<R, std::string>> waiting;
    int next = 0;
    ForEachCastChart(charts, settings, [&](TFormSwissEph& hub, int i, const std::string& error) {
        R result{};
        if (error.empty()) result = read(hub, i);
        std::lock_guard<std::mutex> hold(lock);
        waiting.emplace(i, std::pair<R, std::string>(std::move(result), error));
        for (auto it = waiting.find(next); it != waiting.end(); it = waiting.find(next)) {
            emit(next, it->second.first, it->second.second);
            waiting.erase(it);
            ++next;
        }
    });
}

// ---- Position series ----------------------------------------------------------

struct TEphemerisSample {
    double Longitude = 0;
    double Latitude = 0;
    double Speed = 0;  // degrees per day in longitude
    bool operator==(const TEphemerisSample&) const = default;
};

struct TEphemerisSeriesRequest {
    std::vector<double> JulianDates;  // universal time
    TChartOptions Options;            // zodiac, coordinates and ephemeris folder
    double ObserverLongitude = 0;     // east positive; for topocentric positions
    double ObserverLatitude = 0;
    bool MinorBodies = false;         // also Chiron, the four asteroids and bodies 40..48
    unsigned Threads = 0;             // 0: every core
};

struct TEphemerisSeries {
    std::vector<int> Bodies;                // library body numbers, in sample order
    std::vector<TEphemerisSample> Samples;  // step-major: step * Bodies.size() + k
    std::vector<std::string> Messages;      // the library's messages, each once

    std::size_t Steps() const { return Bodies.empty() ? 0 : Samples.size() / Bodies.size(); }
    const TEphemerisSample& At(std::size_t step, std::size_t k) const { return Samples[step * Bodies.size() + k]; }
};

// Bodies 0..11 (Sun to the true node), then the minor ones when asked.
std::vector<int> GraphicEphemerisBodies(bool minorBodies);

// The positions the graphic ephemeris plots, for every moment of the request.
TEphemerisSeries ComputeEphemerisSeries(const TEphemerisSeriesRequest& request);

}  // namespace quorvel
