#pragma once
// The schedule of the twelve planetary hours of one day or one night.
#include <array>
#include <string>
#include <string_view>

namespace quorvel {

class TCMPlanetHour {
public:
    TCMPlanetHour() = default;

    // Long-format clock times of the schedule's sunrise, sunset and the next
    // sunrise; an unreadable text throws EConvertError.
    void SetTimeSunrise(std::string_view text);
    void SetTimeSunset(std::string_view text);
    void SetTimeSunriseT(std::string_view text);
    // The same as fractions of a day, for callers that hold numbers.
    void SetTimes(double sunrise, double sunset, double sunriseT);

    // Ruler of the first hour of the sequence to list.
    void SetGoesAbout(std::string_view planet) { fGoesAbout = std::string(planet); }

    void DoPlanetaryHours(bool DoDayHours);

    // Ruler of hour 1..12 of the last schedule; "" for any other number.
    std::string GetPlanetHrExe(int Hour) const;
    // Start of hour 1..12 as long-format text; noon's text for any other number.
    std::string GetPlanetHrStartT(int Hour) const;
    // Start of hour 1..12 as a fraction of a day (above 1 after midnight).
    double GetPlanetHrStart(int Hour) const;
    double HourLength() const { return fHourLength; }

private:
    double fTimeSunrise = 0.0;
    double fTimeSunset = 0.0;
    double fTimeSunriseT = 0.0;
    double fHourLength = 0.0;
    std::string fGoesAbout;
    struct Entry {
        double start = 0.0;
        std::string ruler;
    };
    std::array<Entry, 12> fSchedule{};
};

}  // namespace quorvel
