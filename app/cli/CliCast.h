#pragma once
// The chart-casting options shared by the subcommands that cast through the
// calculation hub: house system, zodiac, bounds, trigons and the flags.
#include <initializer_list>
#include <string>

#include "CliArgs.h"
#include "CliMoment.h"
#include "calculation/SwEphF.h"

namespace quorvel::cli {

// Lower-case letters and digits only ("Fagan Bradley" -> "faganbradley").
std::string Squeezed(const std::string& s);
// One of the names (compared squeezed) into its index; false with a message.
bool ReadChoice(CliArgs& a, const char* option, std::initializer_list<const char*> names, int& value,
                std::string& error);
// A zodiac by its name ("Lahiri", "fagan-bradley"), a house system by its
// letter (W for whole signs); false when there is none such.
bool ReadZodiac(const std::string& name, TZodiacMode& mode);
bool ReadHouse(const std::string& letter, THouseSystem& hs);
// --house LETTER, --zodiac NAME, --bounds, --trigons, --topocentric,
// --mean-node, --exalt-nn-gemini, --schmidt, --valens-fortune, --valens-eros,
// --trigon-chariot. False with a message on a bad value.
bool ReadCastOptions(CliArgs& a, TChartOptions& opt, std::string& error);

}  // namespace quorvel::cli
