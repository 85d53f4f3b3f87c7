#pragma once
// The index of a settings file's groups and value names, as the settings
// store looks them up: each name found under its group by its fold (decoded,
// one case), each group's children listed. It is built in one pass over the
// file's keys and kept right on writes. Its entries live in one table and
// their folded names in one buffer, and stored names are views of the stored
// keys, so a file of a few hundred keys is indexed with a handful of
// allocations instead of several per key.
//
// Stored names are QSettings' keys: "/" between groups; "%", "/" and "\"
// inside a name percent-encoded (EncodeSettingsName).
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A name as stored: "%", "/" and "\" become "%25", "%2F" and "%5C", since
// QSettings takes "/" and "\" for group separators.
QString EncodeSettingsName(std::string_view name);
// A stored name as the caller wrote it (the hexadecimal digits in any case).
QString DecodeSettingsName(QStringView stored);

// The fold of a name as a caller gives it, made in `out` (kept from one
// lookup to the next, it seldom allocates).
std::string_view FoldSettingsName(std::string_view name, std::string& out);
// Appends the fold of a stored name to `out`: the fold of its decoded form.
void AppendStoredFold(QStringView stored, std::string& out);

class SettingsIndex {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = ~Id{0};
    static constexpr Id kRoot = 0;  // the file's root group

    SettingsIndex();
    // The index of these stored keys (QSettings::allKeys()). A group spelt
    // twice in different cases is seen through its first spelling: the keys
    // below another spelling are left out, as lookups by name never reach them.
    explicit SettingsIndex(const QStringList& keys);

    // A child group, or a value, of `group` by its folded name; kNone when absent.
    Id FindGroup(Id group, std::string_view folded) const { return Find(group, true, folded); }
    Id FindValue(Id group, std::string_view folded) const { return Find(group, false, folded); }
    // Adds a child group or a value to `group` (none of that name may exist):
    // `stored` holds its stored path or key up to `end`, its own name from
    // `nameAt` on.
    Id AddGroup(Id group, std::string_view folded, QString stored, qsizetype nameAt, qsizetype end) {
        return Add(group, true, folded, std::move(stored), nameAt, end);
    }
    Id AddValue(Id group, std::string_view folded, QString stored, qsizetype nameAt, qsizetype end) {
        return Add(group, false, folded, std::move(stored), nameAt, end);
    }
    // Removes a group with everything below it, or a value; then, going up,
    // each group left without values or groups, as the file drops those.
    void Erase(Id id);

    QStringView Name(Id id) const {
        const Entry& e = fEntries[id];
        return QStringView(e.stored).mid(e.nameAt, e.end - e.nameAt);
    }
    // A group's stored path, a value's whole stored key.
    QStringView Path(Id id) const { return QStringView(fEntries[id].stored).left(fEntries[id].end); }
    Id Parent(Id id) const { return fEntries[id].parent; }
    bool IsEmptyGroup(Id id) const { return fEntries[id].firstChild[0] == kNone && fEntries[id].firstChild[1] == kNone; }
    // Counts removals: what was found before may be gone when it changed.
    std::uint64_t Removals() const { return fRemovals; }

    // Calls `visit(id)` for each child group, or each value, of `group`.
    template <typename Visit>
    void ForEachGroup(Id group, Visit&& visit) const {
        for (Id c = fEntries[group].firstChild[kGroupList]; c != kNone; c = fEntries[c].next) visit(c);
    }
    template <typename Visit>
    void ForEachValue(Id group, Visit&& visit) const {
        for (Id c = fEntries[group].firstChild[kValueList]; c != kNone; c = fEntries[c].next) visit(c);
    }
    size_t GroupCount(Id group) const { return fEntries[group].children[kGroupList]; }
    size_t ValueCount(Id group) const { return fEntries[group].children[kValueList]; }

private:
    static constexpr int kGroupList = 1, kValueList = 0;
    struct Entry {
        QString stored;  // a key of the file or a written one, shared
        qsizetype nameAt = 0, end = 0;  // the name; the path or key ends at `end`
        size_t hash = 0;
        std::uint32_t foldAt = 0, foldSize = 0;  // the folded name in fFolded
        Id parent = kNone;
        Id prev = kNone, next = kNone;                // siblings of the same kind
        Id firstChild[2] = {kNone, kNone};            // values, groups
        std::uint32_t children[2] = {0, 0};
        bool group = false;
        bool live = true;
    };

    std::string_view Folded(const Entry& e) const { return std::string_view(fFolded).substr(e.foldAt, e.foldSize); }
    static size_t Hash(Id parent, bool group, std::string_view folded);
    Id Find(Id parent, bool group, std::string_view folded) const;
    // The slot of a live entry.
    size_t SlotOf(Id id) const;
    Id Add(Id parent, bool group, std::string_view folded, QString stored, qsizetype nameAt, qsizetype end);
    // Adds an entry whose folded name is the end of fFolded from `foldAt` on.
    Id AddFolded(Id parent, bool group, size_t foldAt, QString stored, qsizetype nameAt, qsizetype end);
    void Remove(Id id);  // with everything below, no pruning
    void Rehash(size_t count);

    std::vector<Entry> fEntries;
    std::string fFolded;
    // Open addressing over the live entries: entry + 1, 0 for a free slot,
    // kErased for a removed one.
    std::vector<std::uint32_t> fSlots;
    size_t fSlotsUsed = 0;  // live and removed
    size_t fLive = 0;
    std::uint64_t fRemovals = 0;
    static constexpr std::uint32_t kErased = ~std::uint32_t{0};
};

}  // namespace quorvel
