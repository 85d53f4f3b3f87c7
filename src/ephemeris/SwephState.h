#pragma once
// The library keeps its folder, sidereal mode and observer per thread, and
// drops what it has computed whenever the mode or the observer is set. These
// calls hand a value over only when it differs from the one this thread last
// gave, so per-request handovers cost nothing in the common case. Every
// change of these library settings in the program goes through here.
namespace quorvel::sweph_state {

void SetSiderealMode(int mode);
void SetObserver(double longitude, double latitude, double height);
void SetPath(const char* folder);
void Close();

}  // namespace quorvel::sweph_state
