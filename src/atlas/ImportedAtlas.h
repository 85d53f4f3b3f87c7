#pragma once
// The atlas a user builds once from a GeoNames dump (cities500.txt,
// cities1000.txt, allCountries.txt ... in GeoNames' public tab-separated
// format): an SQLite database in the user's data folder.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "atlas/Atlas.h"

namespace quorvel {

struct ImportedAtlasOpening {
    std::unique_ptr<AtlasSource> Atlas;  // null when the file does not read
    std::string Error;
};
// Opens an imported atlas read-only and checks that it is one.
ImportedAtlasOpening OpenImportedAtlas(const std::string& path);

struct GeoNamesImportOptions {
    // admin1CodesASCII.txt ("FR.11<TAB>Île-de-France<TAB>..."): region names
    // for the admin1 codes of the dump. Empty: the file of that name beside the
    // dump, if any; without it regions are the bare codes ("TX", "11").
    std::string Admin1File;
    // Country names by ISO code; codes without a name are kept as codes.
    std::map<std::string, std::string> CountryNames;
    // Progress: bytes read so far and the dump's size. Answering false cancels.
    std::function<bool(long long done, long long total)> Progress;
};

struct GeoNamesImportResult {
    bool Ok = false;
    long long Imported = 0;   // populated places written
    long long Skipped = 0;    // lines that were not populated places
    long long Refused = 0;    // lines with a bad field (reported by line in Problems, the first few)
    std::vector<std::string> Problems;
    std::string Error;        // why nothing was written
};

// Reads a dump and replaces the atlas at databasePath with it, atomically:
// the new database is built beside it and renamed over it only when complete,
// under a lock file, so a failed or cancelled import leaves the old atlas.
GeoNamesImportResult ImportGeoNamesDump(const std::string& dumpPath, const std::string& databasePath,
                                        const GeoNamesImportOptions& options = {});

}  // namespace quorvel
