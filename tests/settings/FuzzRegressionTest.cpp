// Every kept input of the settings fuzz target (the seeds and each input that
// ever failed) goes through the same entry function as under the fuzzer.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FuzzAlertConditionEntries.h"
#include "FuzzCorpus.h"
#include "FuzzSettingsEntries.h"

namespace quorvel {
namespace {

TEST(FuzzRegression, SettingsKeptInputsAreHandledSoundly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto inputs = fuzz::KeptInputs("settings");
    ASSERT_FALSE(inputs.empty());
    fuzz::SettingsRig rig;
    int n = 0;
    for (const auto& input : inputs) {
        const std::string scratch = dir.filePath(QString::number(n++) + ".ini").toStdString();
        EXPECT_EQ(fuzz::SettingsText(input.bytes, scratch, rig), std::nullopt) << input.name;
    }
}

TEST(FuzzRegression, AlertConditionsKeptInputsAreHandledSoundly) {
    const auto inputs = fuzz::KeptInputs("alert_conditions");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        EXPECT_EQ(fuzz::AlertConditionsText(input.bytes), std::nullopt) << input.name;
        // The seeds are real files: each reads without a fault.
        if (input.name.rfind("corpus/", 0) == 0) {
            EXPECT_EQ(ParseAlertConditionsText(input.bytes, input.name).error, std::nullopt) << input.name;
        }
    }
}

}  // namespace
}  // namespace quorvel
