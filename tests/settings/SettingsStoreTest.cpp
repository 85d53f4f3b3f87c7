/*
 * Tests SettingsStore, which maps keys, sections and value names onto one INI file and stores
 * every value as plain text. The tests write through one store and then reopen it, or read the raw
 * file, and check several rules. Names compare without regard to case but keep their first
 * spelling. Names may hold slashes and backslashes. Unreadable values give the caller's default.
 * Erasing a section reaches everything below it. An in-memory index of the file is built once per
 * load, and writes keep it current. Sync flushes to disk. The last tests cover a file rewritten by
 * another program and one too large to read.
 */
#include <QSettings>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "SettingsTestSupport.h"
#include "settings/SettingsStore.h"

namespace quorvel {
namespace {

using test::Scratch;

// Booleans are kept as 1 and 0, and floats in their shortest form, so 5.0 is written as 5.
TEST(SettingsStore, ValuesTravelAsTextsAndSurviveReopening) {
    Scratch dir;
    {
        SettingsStore s(dir.Ini());
        s.WriteString("QuorvelF", "Settings", "fPlace", "Eugene, Oregon");
        s.WriteInteger("QuorvelF", "Settings", "fAlt", -250);
        s.WriteBool("QuorvelF", "Settings", "fBeep", true);
        s.WriteBool("QuorvelF", "Settings", "fMute", false);
        s.WriteFloat("QuorvelF", "Settings", "fTimeZone", -5.5);
        s.WriteFloat("QuorvelF", "Settings", "fWhole", 5.0);
        // The store is then dropped, and a new one reopens the same file.
        ASSERT_TRUE(s.Sync());
    }
    SettingsStore s(dir.Ini());
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "fPlace", ""), "Eugene, Oregon");
    EXPECT_EQ(s.ReadInteger("QuorvelF", "Settings", "fAlt", 0), -250);
    EXPECT_TRUE(s.ReadBool("QuorvelF", "Settings", "fBeep", false));
    EXPECT_FALSE(s.ReadBool("QuorvelF", "Settings", "fMute", true));
    EXPECT_DOUBLE_EQ(s.ReadFloat("QuorvelF", "Settings", "fTimeZone", 0), -5.5);
    // Every value is a string in its plain form.
    EXPECT_EQ(s.ReadRaw("QuorvelF", "Settings", "fAlt"), "-250");
    EXPECT_EQ(s.ReadRaw("QuorvelF", "Settings", "fBeep"), "1");
    EXPECT_EQ(s.ReadRaw("QuorvelF", "Settings", "fMute"), "0");
    EXPECT_EQ(s.ReadRaw("QuorvelF", "Settings", "fTimeZone"), "-5.5");
    EXPECT_EQ(s.ReadRaw("QuorvelF", "Settings", "fWhole"), "5");
}

// The product key becomes a path of groups in the file, with spaces percent-encoded as %20.
TEST(SettingsStore, TheProductKeyBecomesGroupsOfTheFile) {
    Scratch dir;
    {
        SettingsStore s(dir.Ini());
        s.WriteString("QuorvelF", "Settings", "fPlace", "Rome");
    }
    const std::string text = test::Slurp(dir.Ini());
    EXPECT_NE(text.find("Brennlatch"), std::string::npos) << text;
    EXPECT_NE(text.find("Quorvel%208%20Lite"), std::string::npos) << text;
    EXPECT_NE(text.find("fPlace=Rome"), std::string::npos) << text;
}

TEST(SettingsStore, NamesCompareWithoutRegardToCaseAndKeepTheirFirstSpelling) {
    Scratch dir;
    SettingsStore s(dir.Ini());
    s.WriteString("QuorvelF", "Settings", "fPlace", "Eugene, Oregon");
    // Key, section and value names in any case reach the value written as QuorvelF, Settings and
    // fPlace.
    EXPECT_EQ(s.ReadString("QUORVELF", "settings", "FPLACE", ""), "Eugene, Oregon");
    EXPECT_TRUE(s.SectionExists("quorvelf", "SETTINGS"));
    EXPECT_TRUE(s.ValueExists("quorvelF", "Settings", "fplace"));

    // A write under another spelling replaces the value, not a twin of it.
    s.WriteString("quorvelf", "SETTINGS", "FPLACE", "Paris");
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "fPlace", ""), "Paris");
    // Only one value name is listed, in its first spelling, so the second write replaced the value
    // instead of adding a twin.
    EXPECT_EQ(s.ReadSection("QuorvelF", "Settings"), std::vector<std::string>{"fPlace"});
    EXPECT_EQ(s.ReadSections("QuorvelF"), std::vector<std::string>{"Settings"});

    // Keys given with any spelling of the product path's own sub-keys too.
    s.WriteString("QuorvelF\\Locations", "Rome", "fPlace", "Rome");
    // The sub-key part of a key path is also matched without regard to case.
    EXPECT_EQ(s.ReadSections("QUORVELF\\locations"), std::vector<std::string>{"Rome"});
}

// A file typed by hand may spell one group twice in different cases: the
// first spelling (in the file's sorted order) is the group, whatever comes
// before or after it, and names with encoded slashes keep them.
TEST(SettingsStore, AGroupSpeltTwiceInAFileIsSeenThroughItsFirstSpelling) {
    Scratch dir;
    {
        std::FILE* f = std::fopen(dir.Ini().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The lines are in sorted order, so "Settings" comes before "settings" and is the group.
        // fTemp sits under the second spelling and is not seen. The name stored as
        // %252Fa%252FB.hcx reads back as /a/B.hcx.
        std::fputs("[Software]\n"
                   "Brennlatch%20Technologies\\Quorvel%208%20Lite\\QuorvelF\\Locations\\Oslo\\fPlace=Oslo\n"
                   "Brennlatch%20Technologies\\Quorvel%208%20Lite\\QuorvelF\\Settings\\fAlt=5\n"
                   "Brennlatch%20Technologies\\Quorvel%208%20Lite\\QuorvelF\\Settings\\fPlace=Rome\n"
                   "Brennlatch%20Technologies\\Quorvel%208%20Lite\\QuorvelF\\settings\\fTemp=9\n"
                   "Brennlatch%20Technologies\\Quorvel%208%20Lite\\QuorvelF\\Settings\\fZoneInfo=UTC\n"
                   "Brennlatch%20Technologies\\Quorvel%208%20Lite\\SaveChartF\\Files\\%252Fa%252FB.hcx=/a/B.hcx\n",
                   f);
        std::fclose(f);
    }
    SettingsStore s(dir.Ini());
    EXPECT_EQ(s.ReadSections("QuorvelF"), (std::vector<std::string>{"Locations", "Settings"}));
    EXPECT_EQ(s.ReadSection("QuorvelF", "SETTINGS"), (std::vector<std::string>{"fAlt", "fPlace", "fZoneInfo"}));
    // fTemp exists only under the second spelling of the group, so the read gives the default.
    EXPECT_EQ(s.ReadString("QuorvelF", "settings", "fTemp", "none"), "none");
    EXPECT_EQ(s.ReadString("quorvelf", "Settings", "FZONEINFO", ""), "UTC");
    EXPECT_EQ(s.ReadString("QuorvelF\\Locations", "OSLO", "fPlace", ""), "Oslo");
    EXPECT_EQ(s.ReadSection("SaveChartF", "Files"), std::vector<std::string>{"/a/B.hcx"});
    // The value name matches without regard to case and gives the value in its stored case.
    EXPECT_EQ(s.ReadString("SaveChartF", "Files", "/A/b.HCX", ""), "/a/B.hcx");
}

TEST(SettingsStore, SectionAndIdentNamesMayHoldSlashesAndBackslashes) {
    Scratch dir;
    {
        SettingsStore s(dir.Ini());
        // A file path is used both as a value name and as its value.
        s.WriteString("SaveChartF", "Files", "/home/u/Files/Natal.hcx", "/home/u/Files/Natal.hcx");
        // The section name mixes a slash, a backslash and a percent sign, which must all survive
        // encoding.
        s.WriteString("QuorvelF\\Locations", "Paris/France \\ 50%", "fPlace", "Paris/France \\ 50%");
    }
    SettingsStore s(dir.Ini());
    EXPECT_EQ(s.ReadSection("SaveChartF", "Files"), std::vector<std::string>{"/home/u/Files/Natal.hcx"});
    EXPECT_EQ(s.ReadString("SaveChartF", "Files", "/home/u/Files/Natal.hcx", ""), "/home/u/Files/Natal.hcx");
    EXPECT_EQ(s.ReadSections("QuorvelF\\Locations"), std::vector<std::string>{"Paris/France \\ 50%"});
    EXPECT_EQ(s.ReadString("QuorvelF\\Locations", "paris/france \\ 50%", "fPlace", ""), "Paris/France \\ 50%");
}

TEST(SettingsStore, AbsentAndUnreadableValuesGiveTheDefault) {
    Scratch dir;
    SettingsStore s(dir.Ini());
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "fPlace", "dflt"), "dflt");
    EXPECT_EQ(s.ReadInteger("QuorvelF", "Settings", "fAlt", 100), 100);
    EXPECT_TRUE(s.ReadBool("QuorvelF", "Settings", "fXpIcon", true));
    EXPECT_DOUBLE_EQ(s.ReadFloat("QuorvelF", "Settings", "fTimeZone", 5), 5);
    EXPECT_FALSE(s.ReadRaw("QuorvelF", "Settings", "fPlace").has_value());

    struct Case {
        const char* text;
        int asInt;
        bool asBool;  // default true
        double asFloat;
    };
    // A whole number is read only from a text that is entirely a number and fits, after trimming:
    // "12x" and "99999999999" give 7, while " 42 " gives 42. Floats accept "99999999999" and
    // "2.25" but not "5,5", nan or inf. A bool is false for "0", true for other whole numbers, and
    // otherwise takes the default.
    const Case cases[] = {
        {"abc", 7, true, 1.5},       {"", 7, true, 1.5},          {"12x", 7, true, 1.5},
        {"99999999999", 7, true, 99999999999.0}, {" 42 ", 42, true, 42.0},  {"0", 0, false, 0.0},
        {"-3", -3, true, -3.0},      {"2", 2, true, 2.0},         {"5,5", 7, true, 1.5},
        {"2.25", 7, true, 2.25},     {"nan", 7, true, 1.5},       {"inf", 7, true, 1.5},
    };
    for (const Case& c : cases) {
        s.WriteString("K", "S", "v", c.text);
        EXPECT_EQ(s.ReadInteger("K", "S", "v", 7), c.asInt) << c.text;
        EXPECT_EQ(s.ReadBool("K", "S", "v", true), c.asBool) << c.text;
        EXPECT_DOUBLE_EQ(s.ReadFloat("K", "S", "v", 1.5), c.asFloat) << c.text;
    }
}

TEST(SettingsStore, AHandWrittenTextWithCommasStaysOneText) {
    Scratch dir;
    test::Spit(dir.Ini(),
               "[Software]\nBrennlatch%20Technologies/Quorvel%208%20Lite/QuorvelF/Settings/fPlace=Eugene, Oregon\n");
    SettingsStore s(dir.Ini());
    // The comma does not split the value, which reads back as one text.
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "fPlace", ""), "Eugene, Oregon");
}

TEST(SettingsStore, SectionsAreErasedWithEverythingBelowThem) {
    Scratch dir;
    SettingsStore s(dir.Ini());
    s.WriteString("QuorvelF\\Locations", "Rome", "fPlace", "Rome");
    s.WriteString("QuorvelF\\Locations", "Oslo", "fPlace", "Oslo");
    s.WriteString("QuorvelF", "Settings", "fPlace", "x");
    s.WriteString("QuorvelF", "Settings", "fAlt", "1");
    // EraseSection matches the key and section without regard to case, and the section's values go
    // with it.
    s.EraseSection("QuorvelF\\LOCATIONS", "rome");
    EXPECT_FALSE(s.SectionExists("QuorvelF\\Locations", "Rome"));
    EXPECT_EQ(s.ReadSections("QuorvelF\\Locations"), std::vector<std::string>{"Oslo"});
    // DeleteKey removes one value, matched without regard to case, and leaves its neighbour.
    s.DeleteKey("QuorvelF", "Settings", "FALT");
    EXPECT_FALSE(s.ValueExists("QuorvelF", "Settings", "fAlt"));
    EXPECT_TRUE(s.ValueExists("QuorvelF", "Settings", "fPlace"));
    // An empty key with the section QuorvelF erases the whole sub-key, including the Locations
    // sections below it.
    s.EraseSection("", "QuorvelF");
    EXPECT_TRUE(s.ReadSections("QuorvelF").empty());
    EXPECT_FALSE(s.SectionExists("", "QuorvelF"));
}

TEST(SettingsStore, SectionsOfTheProductKeyAndAnIniFileView) {
    Scratch dir;
    SettingsStore s(dir.Ini());
    // A SettingsIniFile over the empty key treats the product's top-level sub-keys as its
    // sections.
    SettingsIniFile product(s, "");
    product.WriteInteger("QuorvelF", "MfTop", 12);
    product.WriteString("SaveChartF", "fFileDir", "/x");
    EXPECT_EQ(product.ReadInteger("quorvelf", "MFTOP", 0), 12);
    EXPECT_EQ(product.ReadSections(), (std::vector<std::string>{"QuorvelF", "SaveChartF"}));
}

TEST(SettingsStore, EmptyNames) {
    Scratch dir;
    SettingsStore s(dir.Ini());
    // An empty section writes to the key's own values, which are read back as section QuorvelF
    // under the empty key.
    s.WriteString("QuorvelF", "", "MfTop", "3");  // the key's own values
    EXPECT_EQ(s.ReadString("", "QuorvelF", "MfTop", ""), "3");
    // A value with an empty name is not stored, so the section stays empty and the read gives the
    // default.
    s.WriteString("QuorvelF", "Settings", "", "lost");
    EXPECT_TRUE(s.ReadSection("QuorvelF", "Settings").empty());
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "", "dflt"), "dflt");
    // Erasing an empty section name leaves the key's own values in place.
    s.EraseSection("QuorvelF", "");
    EXPECT_EQ(s.ReadString("", "QuorvelF", "MfTop", ""), "3");
}

TEST(SettingsStore, TheDefaultFileIsPerUser) {
    // The default path is per user and includes the vendor and product names.
    const std::string f = SettingsStore::DefaultFileName();
    EXPECT_NE(f.find("Brennlatch Technologies"), std::string::npos) << f;
    EXPECT_NE(f.find("Quorvel 8 Lite"), std::string::npos) << f;
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

TEST(SettingsStore, TheFileIsIndexedOncePerLoadAndTheIndexFollowsWrites) {
    test::Scratch dir;
    SettingsStore s(dir.Ini());
    // Each write is read straight back under other spellings, so a stale index would fail at once.
    for (int i = 0; i < 50; ++i) {
        const std::string place = "Place " + std::to_string(i);
        s.WriteString("QuorvelF\\Locations", place, "fPlace", place);
        EXPECT_EQ(s.ReadString("QUORVELF\\locations", place, "FPLACE", ""), place);
    }
    EXPECT_EQ(s.ReadSections("QuorvelF\\Locations").size(), 50u);
    // Removing the last value of a section removes the section; erasing a
    // section leaves its neighbours.
    s.DeleteKey("QuorvelF\\Locations", "place 7", "fplace");
    EXPECT_FALSE(s.SectionExists("QuorvelF\\Locations", "Place 7"));
    s.EraseSection("QuorvelF\\Locations", "PLACE 8");
    EXPECT_FALSE(s.SectionExists("QuorvelF\\Locations", "Place 8"));
    EXPECT_TRUE(s.SectionExists("QuorvelF\\Locations", "Place 9"));
    EXPECT_EQ(s.ReadSections("QuorvelF\\Locations").size(), 48u);
    ASSERT_TRUE(s.Sync());
    // Fifty writes and reads, a delete and an erase still leave one index build, because writes
    // update the index in place.
    EXPECT_EQ(s.IndexBuilds(), 1);
    // What the index says is what the file holds.
    SettingsStore reopened(dir.Ini());
    // A fresh store reading the file lists the same 48 sections.
    EXPECT_EQ(reopened.ReadSections("QuorvelF\\Locations"), s.ReadSections("QuorvelF\\Locations"));
}

TEST(SettingsStore, AFileRewrittenByAnotherProgramIsReadAfresh) {
    test::Scratch dir;
    SettingsStore s(dir.Ini());
    s.WriteString("QuorvelF", "Settings", "fPlace", "Rome");
    ASSERT_TRUE(s.Sync());
    {
        // Another program (the command-line tool, an editor) writes the file.
        QSettings other(QString::fromStdString(dir.Ini()), QSettings::IniFormat);
        // This write goes through QSettings straight to the file, outside the store and its index.
        other.setValue(QStringLiteral("Software/Brennlatch Technologies/Quorvel 8 Lite/QuorvelF/Locations/Oslo/fPlace"),
                       QStringLiteral("Oslo"));
        other.sync();
    }
    s.WriteString("QuorvelF", "Settings", "fAlt", "5");
    ASSERT_TRUE(s.Sync());
    // The next write and Sync read the changed file first, so the other program's Oslo and this
    // store's own values are all seen.
    EXPECT_EQ(s.ReadString("QuorvelF\\Locations", "oslo", "fPlace", ""), "Oslo");
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "fPlace", ""), "Rome");
    EXPECT_EQ(s.ReadString("QuorvelF", "Settings", "fAlt", ""), "5");
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// A settings file far larger than any is not read (it would take minutes
// and gigabytes): it is set aside, said, and the store starts on defaults.
TEST(SettingsStore, AnAbsurdlyLargeFileIsSetAsideAndTheDefaultsUsed) {
    test::Scratch dir;
    {
        std::FILE* f = std::fopen(dir.Ini().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("[Software]\nBrennlatch%20Technologies\\Quorvel%208%20Lite\\Main\\Place=Far\n", f);
        std::fclose(f);
        // The file grows to one byte past kMaxSettingsFileBytes, and the note gives the limit as
        // 16 MiB.
        std::filesystem::resize_file(dir.Ini(), kMaxSettingsFileBytes + 1);
    }
    {
        SettingsStore s(dir.Ini());
        EXPECT_NE(s.LoadNote().find("not read"), std::string::npos) << s.LoadNote();
        EXPECT_NE(s.LoadNote().find("16 MiB"), std::string::npos) << s.LoadNote();
        EXPECT_EQ(s.ReadString("Main", "", "Place", "default"), "default");
        // This write goes to a new file, because the oversized one was set aside.
        s.WriteString("Main", "", "Place", "Eugene");
    }
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    // The set-aside file keeps its full size, so it was moved and not cut short.
    EXPECT_EQ(std::filesystem::file_size(aside[0]), kMaxSettingsFileBytes + 1);
    // The new file holds this session's settings; a file of a usual size reads without a note.
    SettingsStore again(dir.Ini());
    EXPECT_TRUE(again.LoadNote().empty());
    EXPECT_EQ(again.ReadString("Main", "", "Place", "default"), "Eugene");
}

}  // namespace
}  // namespace quorvel
