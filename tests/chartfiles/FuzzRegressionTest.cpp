// Every kept input of the fuzz targets over the core readers (the seeds and
// each input that ever failed) goes through the same entry function as under
// the fuzzer, so a fault once fixed stays fixed.
#include <gtest/gtest.h>

#include "FuzzCoreEntries.h"
#include "FuzzCorpus.h"
#include "FuzzRtfEntries.h"

namespace quorvel {
namespace {

struct FuzzTarget {
    const char* name;
    fuzz::Problem (*entry)(std::string_view);
};

class FuzzRegression : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegression, KeptInputsAreHandledSoundly) {
    const auto inputs = fuzz::KeptInputs(GetParam().name);
    ASSERT_FALSE(inputs.empty()) << "no seed corpus for " << GetParam().name;
    for (const auto& input : inputs) EXPECT_EQ(GetParam().entry(input.bytes), std::nullopt) << input.name;
}

INSTANTIATE_TEST_SUITE_P(CoreReaders, FuzzRegression,
                         ::testing::Values(FuzzTarget{"date_text", fuzz::DateText},
                                           FuzzTarget{"time_text", fuzz::TimeText},
                                           FuzzTarget{"place_text", fuzz::PlaceText},
                                           FuzzTarget{"chart_file", fuzz::ChartFile},
                                           FuzzTarget{"cht_import", fuzz::ChtImport},
                                           FuzzTarget{"retained_charts", fuzz::RetainedCharts},
                                           FuzzTarget{"alert_file", fuzz::AlertFile},
                                           FuzzTarget{"rtf_text", fuzz::RtfText}),
                         [](const auto& info) { return std::string(info.param.name); });

// The seeds are real files: each reads without a fault, so the fuzzer starts
// from inputs that reach deep into the readers.
TEST(FuzzCorpus, SeedFilesRead) {
    for (const auto& input : fuzz::KeptInputs("chart_file")) {
        if (input.name.rfind("corpus/", 0) != 0) continue;
        TBirthChartCollection charts;
        EXPECT_EQ(ParseChartFileText(input.bytes, input.name, 2, charts), std::nullopt) << input.name;
    }
    for (const auto& input : fuzz::KeptInputs("cht_import")) {
        if (input.name.rfind("corpus/", 0) != 0) continue;
        TBirthChartCollection charts;
        EXPECT_EQ(ParseOldChartText(input.bytes, input.name, 2, charts), std::nullopt) << input.name;
    }
    for (const auto& input : fuzz::KeptInputs("retained_charts")) {
        if (input.name.rfind("corpus/", 0) != 0) continue;
        TBirthChartCollection charts;
        EXPECT_EQ(ParseRetainedChartsText(input.bytes, input.name, 2, charts), std::nullopt) << input.name;
    }
    for (const auto& input : fuzz::KeptInputs("alert_file")) {
        if (input.name.rfind("corpus/", 0) != 0) continue;
        EXPECT_EQ(ParseAlertFileText(input.bytes, input.name).error, std::nullopt) << input.name;
    }
}

}  // namespace
}  // namespace quorvel
