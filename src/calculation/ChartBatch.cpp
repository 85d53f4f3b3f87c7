#include "calculation/ChartBatch.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "ephemeris/SwephCalls.h"

namespace quorvel {

unsigned BatchThreadCount(unsigned requested) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (requested == 0) return cores;
    // More threads than cores only add switching; far more would exhaust the
    // process's threads or memory for nothing.
    return std::min(requested, cores * kMaxThreadsPerCore);
}

namespace {

// Runs work(t) for t = 0 .. threads-1, on up to `threads` threads (the calling
// thread is one of them). When the system refuses a thread, the parts that
// had no thread of their own run on the calling thread, after its own part:
// every t runs exactly once either way.
void RunOnThreads(unsigned threads, const std::function<void(unsigned)>& work) {
    if (threads <= 1) {
        work(0);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto guarded = [&](unsigned t) {
        try {
            work(t);
        } catch (...) {
            if (!failed.exchange(true)) failure = std::current_exception();
        }
    };
    unsigned started = 1;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(guarded, t);
        } catch (const std::system_error&) {
            break;  // no more threads now: the rest is done here
        }
        ++started;
    }
    guarded(0);
    for (unsigned t = started; t < threads; ++t) guarded(t);
    for (auto& th : pool) th.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void ForEachCastChart(const TBirthChartCollection& charts, const TBatchCastSettings& settings,
                      const std::function<void(TFormSwissEph& hub, int index, const std::string& error)>& visit) {
    const int count = charts.Count();
    if (count == 0) return;
    const unsigned threads = std::min<unsigned>(BatchThreadCount(settings.Threads), static_cast<unsigned>(count));
    std::atomic<int> next{0};
    RunOnThreads(threads, [&](unsigned) {
        // Each worker's own hub: its instances, charts and the library's
        // per-thread state are never shared.
        TFormSwissEph hub;
        hub.SetOptions(settings.Options);
        hub.SetMonitorPlace(settings.MonitorPlace);
        hub.SetOpenCollection(&charts);
        hub.SetEphemerisPath();
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            std::string error;
            try {
                hub.GetBirthChartPositions(hub.DateTime1(), hub.SEIChart1(), hub.BirthChart1(), i, 1,
                                           !settings.Hints);
                // A text left unread would cast the worker's previous moment
                // or place, which depends on how the work was shared out.
                const TCMDateTime& dt = hub.DateTime1();
                if (dt.DateException() || dt.TimeException() || dt.LatException() || dt.LongException())
                    error = "The chart's date, time or coordinates could not be read";
                // Outside the ephemeris every body would read 0 Aries.
                else if (!hub.SEIChart1().InSupportedRange(dt.JulianDate()))
                    error = hub.SEIChart1().OutOfRangeMessage(charts.GetBirthChartItem(i).Date());
            } catch (const std::exception& e) {
                error = e.what();
                if (error.empty()) error = "Chart could not be cast";
            }
            visit(hub, i, error);
        }
    });
}

std::vector<int> GraphicEphemerisBodies(bool minorBodies) {
    std::vector<int> bodies;
    for (int b = Body::Sun; b <= Body::TrueNode; ++b) bodies.push_back(b);
    if (minorBodies)
        for (int b : {Body::Chiron, Body::Ceres, Body::Pallas, Body::Juno, Body::Vesta, 40, 41, 42, 43, 44, 45, 46,
                      47, 48})
            bodies.push_back(b);
    return bodies;
}

TEphemerisSeries ComputeEphemerisSeries(const TEphemerisSeriesRequest& request) {
    TEphemerisSeries series;
    series.Bodies = GraphicEphemerisBodies(request.MinorBodies);
    const std::size_t steps = request.JulianDates.size();
    const std::size_t nb = series.Bodies.size();
    series.Samples.resize(steps * nb);
    if (steps == 0) return series;

    const TChartOptions& o = request.Options;
    int flags = kFlagSpeed;
    if (o.Topocentric) flags |= kFlagTopocentric;
    if (o.Zodiac != TZodiacMode::zmTropical) flags |= kFlagSidereal;

    // Contiguous blocks keep each thread's file reads local in time.
    const unsigned threads =
        std::min<unsigned>(BatchThreadCount(request.Threads), static_cast<unsigned>((steps + 63) / 64));
    std::vector<std::vector<std::string>> messages(std::max(1u, threads));
    RunOnThreads(std::max(1u, threads), [&](unsigned t) {
        const unsigned n = std::max(1u, threads);
        const std::size_t begin = steps * t / n, end = steps * (t + 1) / n;
        TCMSwephInt context;
        context.SetEphemerisPath(o.EphemerisPath);
        context.SetEphemerisPath();
        for (const auto& line : context.ErrorStrings()) messages[t].push_back(line);
        if (flags & kFlagSidereal) SweSetSiderealMode(SiderealModeNumber(o.Zodiac));
        if (flags & kFlagTopocentric) SweSetObserver(request.ObserverLongitude, request.ObserverLatitude, 0.0);
        std::string last;
        for (std::size_t s = begin; s < end; ++s) {
            const double et = SweEphemerisTime(request.JulianDates[s]);
            for (std::size_t k = 0; k < nb; ++k) {
                SweBodyResult r = SweBodyAt(et, series.Bodies[k], flags);
                series.Samples[s * nb + k] = {r.longitude, r.latitude, r.speedLongitude};
                if (!r.message.empty() && r.message != last) {
                    messages[t].push_back(r.message);
                    last = r.message;
                }
            }
        }
    });
    for (const auto& list : messages)
        for (const auto& line : list)
            if (std::find(series.Messages.begin(), series.Messages.end(), line) == series.Messages.end())
                series.Messages.push_back(line);
    return series;
}

}  // namespace quorvel
