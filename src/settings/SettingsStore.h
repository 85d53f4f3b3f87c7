#pragma once
// The program's settings store: a per-user INI file holding the product key
// "Software\Brennlatch Technologies\Quorvel 8 Lite" and the keys below it as
// nested groups. A key holds sections, a section holds named values (idents).
// Every value is a string: integers in decimal, Booleans "0" or "1", reals
// with "." as the decimal separator. Key, section and ident names compare
// without regard to case, as registry names do; a name keeps the spelling
// it was first written with.
//
// Keys are written as backslash paths below the product key ("" is the
// product key itself, "QuorvelF\Locations" a sub-key); a section or ident
// name may hold any character, "\" and "/" included. An empty section
// means the key's own values; an empty ident names no value (reads give the
// default, writes are ignored).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSettings;
class QString;
class QObject;

namespace quorvel {

class SettingsIndex;

inline constexpr std::string_view kProductKey = "Software\\Brennlatch Technologies\\Quorvel 8 Lite";

// No settings file of the program comes near this size (a few kilobytes is
// usual); a larger one would take minutes and gigabytes to read, so it is
// refused unread and set aside.
inline constexpr std::uintmax_t kMaxSettingsFileBytes = std::uintmax_t{16} << 20;  // 16 MiB

// Where a damaged file is set aside: "<file>.damaged-YYYYMMDD-HHMMSS" beside
// it (local time; "-2", "-3"... added when that name is taken).
std::string DamagedFileName(const std::string& path);

class SettingsStore {
public:
    // The per-user file at the platform's standard place.
    SettingsStore();
    // Any file (tests use a temporary one). It is created on the first write.
    explicit SettingsStore(const std::string& iniFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Where the per-user store lives by default.
    static std::string DefaultFileName();
    const std::string& FileName() const { return fFileName; }
    // A file larger than kMaxSettingsFileBytes is not read: it is renamed
    // aside (DamagedFileName) and the store starts on the defaults. What was
    // done, for the user; empty when the file was read as usual.
    const std::string& LoadNote() const { return fLoadNote; }

    // Reading: an absent value, or one that is not of the asked type, yields
    // the default. Integers are decimal with an optional sign; Booleans are
    // any integer, non-zero meaning true; reals use ".".
    std::string ReadString(std::string_view key, std::string_view section, std::string_view ident,
                           std::string_view def) const;
    int ReadInteger(std::string_view key, std::string_view section, std::string_view ident, int def) const;
    bool ReadBool(std::string_view key, std::string_view section, std::string_view ident, bool def) const;
    double ReadFloat(std::string_view key, std::string_view section, std::string_view ident, double def) const;
    // The stored text, or nothing when the value is absent.
    std::optional<std::string> ReadRaw(std::string_view key, std::string_view section,
                                       std::string_view ident) const;

    void WriteString(std::string_view key, std::string_view section, std::string_view ident,
                     std::string_view value);
    void WriteInteger(std::string_view key, std::string_view section, std::string_view ident, int value);
    void WriteBool(std::string_view key, std::string_view section, std::string_view ident, bool value);
    void WriteFloat(std::string_view key, std::string_view section, std::string_view ident, double value);

    bool SectionExists(std::string_view key, std::string_view section) const;
    bool ValueExists(std::string_view key, std::string_view section, std::string_view ident) const;
    // The sections of a key and the idents of a section, as stored, sorted
    // without regard to case.
    std::vector<std::string> ReadSections(std::string_view key) const;
    std::vector<std::string> ReadSection(std::string_view key, std::string_view section) const;
    // Removes a section with its values and anything below it.
    void EraseSection(std::string_view key, std::string_view section);
    void DeleteKey(std::string_view key, std::string_view section, std::string_view ident);

    // Writes pending changes to the file (also done on destruction).
    // False when the file could not be written.
    bool Sync();

    // The index of groups and names is built once per load of the file; how
    // many times that happened (tests and benchmarks watch it).
    int IndexBuilds() const { return fIndexBuilds; }

private:
    using EntryId = std::uint32_t;  // of the index (SettingsIndex::Id)
    // The group of key + section, found without regard to case; the index's
    // "none" when absent.
    EntryId FindGroup(std::string_view key, std::string_view section) const;
    EntryId GroupForWrite(std::string_view key, std::string_view section);
    // A value of a group; the index's "none" when absent.
    EntryId FindIdent(EntryId group, std::string_view ident) const;
    // The index of the file as loaded and as changed since (built on first use).
    SettingsIndex& Index() const;
    // Identity of the file on disk (size and modification time), to tell
    // whether someone else rewrote it since it was indexed.
    std::string FileStamp() const;

    std::string fFileName;
    std::string fLoadNote;
    std::string fScratchFile;  // in use when an oversized file could not be set aside
    std::unique_ptr<QSettings> fSettings;
    std::unique_ptr<QObject> fSyncGuard;
    mutable std::unique_ptr<SettingsIndex> fIndex;
    mutable std::string fIndexedStamp;
    mutable int fIndexBuilds = 0;
    mutable std::string fFolded;  // where names are folded for a lookup
    // The group found last: the values of one section are mostly read one
    // after another. Valid for the index build and its removals it was found in.
    struct FoundGroup {
        std::string key, section;
        EntryId group = ~EntryId{0};
        int build = 0;
        std::uint64_t removals = 0;
    };
    mutable FoundGroup fFound;
};

// One key of the store seen as an INI file, the way each window uses it.
class SettingsIniFile {
public:
    SettingsIniFile(SettingsStore& store, std::string key) : fStore(store), fKey(std::move(key)) {}

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const {
        return fStore.ReadString(fKey, section, ident, def);
    }
    int ReadInteger(std::string_view section, std::string_view ident, int def) const {
        return fStore.ReadInteger(fKey, section, ident, def);
    }
    bool ReadBool(std::string_view section, std::string_view ident, bool def) const {
        return fStore.ReadBool(fKey, section, ident, def);
    }
    double ReadFloat(std::string_view section, std::string_view ident, double def) const {
        return fStore.ReadFloat(fKey, section, ident, def);
    }
    void WriteString(std::string_view section, std::string_view ident, std::string_view value) {
        fStore.WriteString(fKey, section, ident, value);
    }
    void WriteInteger(std::string_view section, std::string_view ident, int value) {
        fStore.WriteInteger(fKey, section, ident, value);
    }
    void WriteBool(std::string_view section, std::string_view ident, bool value) {
        fStore.WriteBool(fKey, section, ident, value);
    }
    void WriteFloat(std::string_view section, std::string_view ident, double value) {
        fStore.WriteFloat(fKey, section, ident, value);
    }
    bool SectionExists(std::string_view section) const { return fStore.SectionExists(fKey, section); }
    bool ValueExists(std::string_view section, std::string_view ident) const {
        return fStore.ValueExists(fKey, section, ident);
    }
    std::vector<std::string> ReadSections() const { return fStore.ReadSections(fKey); }
    std::vector<std::string> ReadSection(std::string_view section) const {
        return fStore.ReadSection(fKey, section);
    }
    void EraseSection(std::string_view section) { fStore.EraseSection(fKey, section); }
    void DeleteKey(std::string_view section, std::string_view ident) { fStore.DeleteKey(fKey, section, ident); }
    SettingsStore& Store() const { return fStore; }
    const std::string& Key() const { return fKey; }

private:
    SettingsStore& fStore;
    std::string fKey;
};

// The text forms of the values.
std::string SettingsIntText(int value);
std::string SettingsBoolText(bool value);
std::string SettingsFloatText(double value);
// Nothing when the text is not such a value.
std::optional<int> ParseSettingsInt(std::string_view text);
std::optional<double> ParseSettingsFloat(std::string_view text);

}  // namespace quorvel
