#pragma once
// Checks of the latitude and longitude texts of a chart ("44N3 7",
// "123W5 12") as chart entry makes them, through the moment-and-place
// component's own reading.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

inline constexpr std::string_view kLatitudeFormatMessage =
    "Latitude must be in the form of DD^MM_SS, where DD is a one or two digit degree, the carat (^) a \"N\" "
    "or \"S\" for direction, MM is one or two digit minutes, (_) is a mandatory space char between minutes "
    "and seconds and SS is one or two digit seconds";
inline constexpr std::string_view kLongitudeFormatMessage =
    "Longitude must be in the form of DDD^MM_SS, where DDD is a one - three digit degree, the carat (^) a "
    "\"E\" or \"W\" for direction, MM is one or two digit minutes, (_) is a mandatory space char between "
    "minutes and seconds and SS is one or two digit seconds";

// Nothing when the text is a place chart entry accepts: it is read whole
// (degrees, letter, minutes, and seconds after one space; nothing else), is
// short enough (latitude under 9 characters, longitude under 10), and its
// degrees, minutes and seconds are in range. Otherwise the message above.
std::optional<std::string> LatitudeTextProblem(std::string_view text);
std::optional<std::string> LongitudeTextProblem(std::string_view text);

// The text of a coordinate from its parts: 44, "N", 3, 7 give "44N3 7".
std::string CoordinateText(int degrees, std::string_view letter, int minutes, int seconds);

}  // namespace quorvel
