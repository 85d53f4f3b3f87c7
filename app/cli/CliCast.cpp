/*
 * Turns the chart-casting options into a TChartOptions: flags are read as present or absent,
 * --house and --zodiac are matched through the house letters and zodiac names, and --bounds and
 * --trigons through ReadChoice, which stores the index of the matching name. Each reader consumes
 * its options from CliArgs and returns false with the text in error, so callers stop at the first
 * bad value.
 */
#include "CliCast.h"

#include <cctype>

#include "time/CMDateTime.h"

namespace quorvel::cli {

std::string Squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An absent option gives true and leaves value as it was, so the caller's default stands.
// "Ptolemy" squeezes to "ptolemy" and gives index 1 among the --bounds names.
bool ReadChoice(CliArgs& a, const char* option, std::initializer_list<const char*> names, int& value,
                std::string& error) {
    auto v = a.Value(option);
    if (!v) return true;
    int i = 0;
    for (const char* n : names) {
        // Numbers are compared whole: "-90", "9.0" and "4.5" are none of 90 and 45.
        const bool numeric = std::isdigit(static_cast<unsigned char>(n[0]));
        if (numeric ? *v == n : Squeezed(*v) == n) {
            value = i;
            return true;
        }
        ++i;
    }
    // The message lists the names in order: "--bounds takes egyptian, ptolemy, valens, chaldean".
    error = std::string(option) + " takes ";
    i = 0;
    for (const char* n : names) error += (i++ ? ", " : "") + std::string(n);
    return false;
}

bool ReadZodiac(const std::string& name, TZodiacMode& mode) {
    // Each mode from the first through zmB1950 is compared with both sides squeezed, so
    // "fagan-bradley" matches "Fagan Bradley".
    for (int i = 0; i <= static_cast<int>(TZodiacMode::zmB1950); ++i)
        if (Squeezed(ZodiacModeText(static_cast<TZodiacMode>(i))) == Squeezed(name)) {
            mode = static_cast<TZodiacMode>(i);
            return true;
        }
    return false;
}

bool ReadHouse(const std::string& letter, THouseSystem& hs) {
    if (letter.size() != 1) return false;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
    // W is handled apart because the loop below stops before hsWholeSign.
    if (c == 'W') {
        hs = THouseSystem::hsWholeSign;
        return true;
    }
    for (int i = 0; i < static_cast<int>(THouseSystem::hsWholeSign); ++i)
        if (HouseSystemLetter(static_cast<THouseSystem>(i)) == c) {
            hs = static_cast<THouseSystem>(i);
            return true;
        }
    return false;
}

bool ReadCastOptions(CliArgs& a, TChartOptions& opt, std::string& error) {
    // Each flag overwrites its field, so a flag that is not given sets false whatever opt held
    // before.
    opt.Topocentric = a.Flag("--topocentric");
    opt.MeanNode = a.Flag("--mean-node");
    opt.ExaltNNGemini = a.Flag("--exalt-nn-gemini");
    opt.UseSchmidt = a.Flag("--schmidt");
    opt.ValensFortune = a.Flag("--valens-fortune");
    opt.UseValensErosNec = a.Flag("--valens-eros");
    opt.IncludeTrigonChariot = a.Flag("--trigon-chariot");
    if (auto h = a.Value("--house"); h && !ReadHouse(*h, opt.HouseSystem)) {
        error = "--house takes one of P K O R C E V X H T B M U W";
        return false;
    }
    if (auto z = a.Value("--zodiac"); z && !ReadZodiac(*z, opt.Zodiac)) {
        error = "unknown zodiac '" + *z + "'; use Tropical, Fagan Bradley, Lahiri, ...";
        return false;
    }
    // Evaluated left to right: a bad --bounds returns with its own error, and --trigons is then
    // not read.
    return ReadChoice(a, "--bounds", {"egyptian", "ptolemy", "valens", "chaldean"}, opt.ConfineType, error) &&
           ReadChoice(a, "--trigons", {"dorotheus", "ptolemy"}, opt.TrigonType, error);
}

}  // namespace quorvel::cli
