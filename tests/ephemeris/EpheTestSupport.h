#pragma once
// Shared set-up of the ephemeris tests: the data folder comes from
// QUORVEL_EPHE_PATH (ctest sets it), else the Debian folder.
#include <gtest/gtest.h>
#include <swephexp.h>

#include "ephemeris/SwephState.h"

#include <cstdlib>
#include <string>

#include "ephemeris/CMSwephInt.h"

namespace quorvel::test {

inline std::string EpheFolder() {
    const char* env = std::getenv("QUORVEL_EPHE_PATH");
    return env != nullptr && *env != '\0' ? env : "/usr/share/libswe/ephe";
}

constexpr double kArcSecond = 1.0 / 3600.0;
constexpr double kMinute = 1.0 / 1440.0;  // of a day

// Universal time of an instant given in ephemeris time.
inline double UTFromET(double et) {
    double ut = et;
    for (int i = 0; i < 3; ++i) ut = et - swe_deltat(ut);
    return ut;
}

// An instance reading the data folder, tropical and geocentric, with the
// Julian date taken as entered.
inline void Prepare(TCMSwephInt& se) {
    se.SetEphemerisPath(EpheFolder());
    se.SetEphemerisPath();
    se.SetUseJDEntered(true);
}

class EphemerisTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare(se);
        // Every test starts from the library's defaults on this thread.
        sweph_state::Close();
        sweph_state::SetPath(EpheFolder().c_str());
    }
    TCMSwephInt se;
};

}  // namespace quorvel::test
