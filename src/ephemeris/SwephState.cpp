#include "ephemeris/SwephState.h"

#include "ephemeris/SwephFileCache.h"

#include <swephexp.h>

namespace quorvel::sweph_state {

namespace {
// A mirror of the library's own per-thread settings; -1 / NaN: unknown.
struct Mirror {
    int mode = -1;
    bool observerKnown = false;
    double lon = 0, lat = 0, height = 0;
};
thread_local Mirror tMirror;
}  // namespace

void SetSiderealMode(int mode) {
    if (tMirror.mode == mode) return;
    swe_set_sid_mode(mode, 0.0, 0.0);
    tMirror.mode = mode;
}

void SetObserver(double longitude, double latitude, double height) {
    Mirror& m = tMirror;
    if (m.observerKnown && m.lon == longitude && m.lat == latitude && m.height == height) return;
    swe_set_topo(longitude, latitude, height);
    m.observerKnown = true;
    m.lon = longitude, m.lat = latitude, m.height = height;
}

void SetPath(const char* folder) {
    sweph_files::KeepElementsInMemory();
    swe_set_ephe_path(folder);
    tMirror = Mirror{};  // the library may have reset its settings with its files
}

void Close() {
    swe_close();
    tMirror = Mirror{};
}

}  // namespace quorvel::sweph_state
