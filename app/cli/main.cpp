// quorvel-cli: the planetary hours, positions, charts and chart files from a shell.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "chartfiles/ChartText.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>&);
    std::string_view summary;
};

const Command kCommands[] = {
    {"now", quorvel::cli::RunNowCommand, "the running planetary hour (--watch to follow it)"},
    {"hours", quorvel::cli::RunHoursCommand, "the schedule of the twelve hours of a day or night"},
    {"positions", quorvel::cli::RunPositionsCommand, "positions of the bodies, houses and angles"},
#ifdef QUORVEL_CLI_POINT
    {"point", quorvel::cli::RunPointCommand, "the doctrine of one zodiacal degree"},
#endif
#ifdef QUORVEL_CLI_CHART
    {"chart", quorvel::cli::RunChartCommand, "cast a chart and print its doctrine; progressions, transits, batches"},
#endif
#ifdef QUORVEL_CLI_RENDER
    {"render", quorvel::cli::RunRenderCommand, "draw a chart as a wheel of one to four charts or a square chart"},
#endif
    {"atlas", quorvel::cli::RunAtlasCommand, "search the atlas of places; import a GeoNames dump"},
#ifdef QUORVEL_CLI_GRAPHIC
    {"graphic", quorvel::cli::RunGraphicCommand, "plot the transiting longitudes against time over a chart's natal lines"},
#endif
#ifdef QUORVEL_CLI_TIMELORDS
    {"timelords", quorvel::cli::RunTimeLordsCommand, "profections, firdaria, zodiacal releasing, bound directions"},
#endif
#ifdef QUORVEL_CLI_FILE
    {"file", quorvel::cli::RunFileCommand, "create, list, extend, import, export, back up and restore chart files"},
#endif
};

void Usage(std::FILE* to) {
    std::fprintf(to, "usage: quorvel-cli COMMAND [options]\n\ncommands:\n");
    for (const auto& c : kCommands)
        std::fprintf(to, "  %-10.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.summary.size()),
                     c.summary.data());
    std::fprintf(to, "\n'quorvel-cli COMMAND --help' describes a command's options.\n"
                     "Every argument is UTF-8 text; files are written in UTF-8.\n");
}

// The argument with its bytes outside ASCII written as \xNN, for a message.
std::string Escaped(std::string_view arg) {
    std::string out;
    for (unsigned char c : arg) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage(stderr);
        return 2;
    }
    std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage(stdout);
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    // A name in a legacy code page would be stored as bytes no reader can
    // tell from UTF-8 reliably; refuse it rather than guess.
    for (const auto& arg : args)
        if (!quorvel::IsValidUtf8(arg)) {
            std::cerr << "quorvel-cli " << name << ": '" << Escaped(arg)
                      << "' is not UTF-8 text; give every argument in UTF-8\n";
            return 2;
        }
    for (const auto& c : kCommands) {
        if (c.name != name) continue;
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::cerr << "quorvel-cli " << name << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "quorvel-cli: unknown command '" << name << "'\n";
    Usage(stderr);
    return 2;
}
