#pragma once
// Each subcommand takes the arguments after its own name; it prints to stdout,
// errors to stderr, and returns 0 when done, 1 on failure, 2 on bad input.
#include <string>
#include <vector>

namespace quorvel::cli {

int RunNowCommand(const std::vector<std::string>& args);
int RunHoursCommand(const std::vector<std::string>& args);
int RunPositionsCommand(const std::vector<std::string>& args);
int RunPointCommand(const std::vector<std::string>& args);
int RunFileCommand(const std::vector<std::string>& args);
int RunChartCommand(const std::vector<std::string>& args);
int RunRenderCommand(const std::vector<std::string>& args);
int RunAtlasCommand(const std::vector<std::string>& args);
int RunGraphicCommand(const std::vector<std::string>& args);
int RunTimeLordsCommand(const std::vector<std::string>& args);

}  // namespace quorvel::cli
