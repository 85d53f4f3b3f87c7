#pragma once
// The inputs a fuzz target keeps in the repository: its seed corpus
// (fuzz/corpus/<target>/) and every input that ever made it fail
// (fuzz/regressions/<target>/). The ordinary tests replay them all through
// the target's entry function. QUORVEL_FUZZ_DIR is the fuzz/ folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorvel::fuzz {

struct KeptInput {
    std::string name;   // "regressions/chart_file/crash-1a2b..."
    std::string bytes;
};

inline std::vector<KeptInput> KeptInputs(const std::string& target) {
    namespace fs = std::filesystem;
    std::vector<KeptInput> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(QUORVEL_FUZZ_DIR) / kind / target;
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file() || e.path().filename().string().front() == '.') continue;
            std::ifstream in(e.path(), std::ios::binary);
            inputs.push_back({std::string(kind) + "/" + target + "/" + e.path().filename().string(),
                              std::string(std::istreambuf_iterator<char>(in), {})});
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return inputs;
}

}  // namespace quorvel::fuzz
