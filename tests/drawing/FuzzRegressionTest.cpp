// Every kept input of the design fuzz target (the seeds and each input that
// ever failed) goes through the same entry function as under the fuzzer:
// applied to a wheel, laid out and painted.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FuzzCorpus.h"
#include "FuzzDesignEntries.h"

namespace quorvel {
namespace {

TEST(FuzzRegression, DesignKeptInputsAreHandledSoundly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto inputs = fuzz::KeptInputs("design");
    ASSERT_FALSE(inputs.empty());
    int n = 0;
    for (const auto& input : inputs) {
        // Each input as a fresh fuzzer meets it: painted, whatever came before.
        fuzz::DesignRig rig;
        const std::string scratch = dir.filePath(QString::number(n++) + ".ini").toStdString();
        EXPECT_EQ(fuzz::DesignFile(input.bytes, scratch, rig), std::nullopt) << input.name;
    }
}

}  // namespace
}  // namespace quorvel
