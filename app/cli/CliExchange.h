#pragma once
// quorvel-cli file import/export in the exchange formats (AAF, CSV, JSON lines).
#include <optional>
#include <string>
#include <string_view>

#include "CliArgs.h"
#include "chartfiles/ChartExchange.h"

namespace quorvel::cli {

// Reads an AAF or CSV file into `out` (named zones through the system's zone
// database); a fault of the file as a whole comes back.
std::optional<ChartFileError> ReadExchangeSource(const std::string& path, std::string_view format, int dateOrder,
                                                 bool zoneWestPositive, ExchangeImport& out);

// quorvel-cli file export FILE.hcx --format aaf|csv|jsonl [--out F]
int RunExport(CliArgs& a, int dateOrder);

}  // namespace quorvel::cli
