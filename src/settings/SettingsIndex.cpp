#include "settings/SettingsIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <utility>

namespace quorvel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The character a stored "%XY" at `at` stands for, or 0 when it is none of
// the three codes (the other "%" sequences are kept as they are).
char16_t DecodedAt(QStringView stored, qsizetype at) {
    if (stored[at] != u'%' || at + 2 >= stored.size()) return 0;
    const char16_t a = stored[at + 1].unicode(), b = stored[at + 2].unicode();
    if (a == u'2' && b == u'5') return u'%';
    if (a == u'2' && (b == u'F' || b == u'f')) return u'/';
    if (a == u'5' && (b == u'C' || b == u'c')) return u'\\';
    return 0;
}

// ASCII letters lowered, other bytes kept: folding plain ASCII by table
// costs one step per character (the fuzz build traces every comparison).
constexpr std::array<char, 256> kLower = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}();

// Plain ASCII folds by lowering its letters, with no trip through QString:
// every lookup of the store folds a handful of names.
bool FoldAscii(std::string& text) {
    unsigned char high = 0;
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        high |= u;
        c = kLower[u];
    }
    return high < 0x80;
}

}  // namespace

QString EncodeSettingsName(std::string_view name) {
    if (name.find_first_of("%/\\") == std::string_view::npos) return Q(name);  // the usual name
    QString out;
    for (QChar c : Q(name)) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString DecodeSettingsName(QStringView stored) {
    if (!stored.contains(u'%')) return stored.toString();
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (const char16_t c = DecodedAt(stored, i)) {
            out += QChar(c);
            i += 2;
        } else {
            out += stored[i];
        }
    }
    return out;
}

std::string_view FoldSettingsName(std::string_view name, std::string& out) {
    out.assign(name);
    if (!FoldAscii(out)) out = Q(name).toCaseFolded().toStdString();
    return out;
}

void AppendStoredFold(QStringView stored, std::string& out) {
    if (!QtPrivate::isAscii(stored)) {
        // Beyond ASCII: Unicode's case folding, on the decoded name.
        out += DecodeSettingsName(stored).toCaseFolded().toStdString();
        return;
    }
    if (stored.contains(u'%')) {
        std::string decoded = DecodeSettingsName(stored).toStdString();  // still ASCII
        FoldAscii(decoded);
        out += decoded;
        return;
    }
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(stored.size()));
    const char16_t* from = stored.utf16();
    char* to = out.data() + at;
    for (qsizetype i = 0; i < stored.size(); ++i) to[i] = kLower[from[i]];
}

SettingsIndex::SettingsIndex() { fEntries.emplace_back().group = true; }

SettingsIndex::SettingsIndex(const QStringList& keys) : SettingsIndex() {
    size_t chars = 0;
    for (const QString& key : keys) chars += static_cast<size_t>(key.size());
    fFolded.reserve(chars);
    fEntries.reserve(static_cast<size_t>(keys.size()) + static_cast<size_t>(keys.size()) / 2 + 8);
    Rehash(std::bit_ceil(4 * (fEntries.capacity() + 1)));
    // The keys come sorted, so a key mostly begins with the groups of the
    // one before: those are taken over as long as their stored names are the
    // same, and only the rest of the key is folded and looked up.
    const QString* previous = nullptr;
    std::vector<Id> groups;          // of the previous key, outermost first
    std::vector<qsizetype> slashes;  // where each of their names ends in it
    for (const QString& key : keys) {
        Id node = kRoot;
        qsizetype start = 0;
        size_t depth = 0;
        for (; previous && depth < slashes.size(); ++depth) {
            const qsizetype slash = slashes[depth];
            if (slash >= key.size() || key[slash] != u'/' ||
                QStringView(key).mid(start, slash - start) != QStringView(*previous).mid(start, slash - start))
                break;
            node = groups[depth];
            start = slash + 1;
        }
        groups.resize(depth);
        slashes.resize(depth);
        previous = &key;
        bool shadowed = false;
        for (qsizetype slash = key.indexOf(u'/', start); slash >= 0; slash = key.indexOf(u'/', start)) {
            const QStringView part = QStringView(key).mid(start, slash - start);
            const size_t at = fFolded.size();
            AppendStoredFold(part, fFolded);
            Id child = Find(node, true, std::string_view(fFolded).substr(at));
            if (child == kNone) {
                child = AddFolded(node, true, at, key, start, slash);
            } else {
                fFolded.resize(at);
                if (Name(child) != part) {
                    shadowed = true;
                    break;
                }
            }
            node = child;
            groups.push_back(child);
            slashes.push_back(slash);
            start = slash + 1;
        }
        if (shadowed) continue;
        const size_t at = fFolded.size();
        AppendStoredFold(QStringView(key).mid(start), fFolded);
        if (Find(node, false, std::string_view(fFolded).substr(at)) == kNone)
            AddFolded(node, false, at, key, start, key.size());
        else
            fFolded.resize(at);
    }
}

size_t SettingsIndex::Hash(Id parent, bool group, std::string_view folded) {
    size_t h = std::hash<std::string_view>{}(folded);
    h ^= (static_cast<size_t>(parent) * 2 + (group ? 1 : 0)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

SettingsIndex::Id SettingsIndex::Find(Id parent, bool group, std::string_view folded) const {
    if (fSlots.empty()) return kNone;
    const size_t h = Hash(parent, group, folded);
    const size_t mask = fSlots.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const std::uint32_t s = fSlots[i];
        if (s == 0) return kNone;
        if (s == kErased) continue;
        const Entry& e = fEntries[s - 1];
        if (e.hash == h && e.parent == parent && e.group == group && Folded(e) == folded) return s - 1;
    }
}

size_t SettingsIndex::SlotOf(Id id) const {
    const size_t mask = fSlots.size() - 1;
    size_t i = fEntries[id].hash & mask;
    while (fSlots[i] != id + 1) i = (i + 1) & mask;
    return i;
}

void SettingsIndex::Rehash(size_t count) {
    fSlots.assign(count, 0);
    fSlotsUsed = 0;
    const size_t mask = count - 1;
    for (Id id = 1; id < fEntries.size(); ++id) {
        if (!fEntries[id].live) continue;
        size_t i = fEntries[id].hash & mask;
        while (fSlots[i] != 0) i = (i + 1) & mask;
        fSlots[i] = id + 1;
        ++fSlotsUsed;
    }
}

SettingsIndex::Id SettingsIndex::Add(Id parent, bool group, std::string_view folded, QString stored, qsizetype nameAt,
                                     qsizetype end) {
    const size_t at = fFolded.size();
    fFolded.append(folded);
    return AddFolded(parent, group, at, std::move(stored), nameAt, end);
}

SettingsIndex::Id SettingsIndex::AddFolded(Id parent, bool group, size_t foldAt, QString stored, qsizetype nameAt,
                                           qsizetype end) {
    // At most half the slots taken (removed ones count), so that a probe
    // soon meets a free one.
    if ((fSlotsUsed + 1) * 2 > fSlots.size()) Rehash(std::bit_ceil(std::max<size_t>(16, (fLive + 1) * 4)));
    const Id id = static_cast<Id>(fEntries.size());
    Entry& e = fEntries.emplace_back();
    e.stored = std::move(stored);
    e.nameAt = nameAt;
    e.end = end;
    e.foldAt = static_cast<std::uint32_t>(foldAt);
    e.foldSize = static_cast<std::uint32_t>(fFolded.size() - foldAt);
    e.parent = parent;
    e.group = group;
    e.hash = Hash(parent, group, Folded(e));
    const int list = group ? kGroupList : kValueList;
    Entry& p = fEntries[parent];
    e.next = p.firstChild[list];
    if (e.next != kNone) fEntries[e.next].prev = id;
    p.firstChild[list] = id;
    ++p.children[list];

    const size_t mask = fSlots.size() - 1;
    size_t i = e.hash & mask;
    while (fSlots[i] != 0 && fSlots[i] != kErased) i = (i + 1) & mask;
    if (fSlots[i] == 0) ++fSlotsUsed;
    fSlots[i] = id + 1;
    ++fLive;
    return id;
}

void SettingsIndex::Remove(Id id) {
    // Depth first without recursion: a file may nest groups very deep.
    std::vector<Id> pending{id};
    while (!pending.empty()) {
        const Id top = pending.back();
        Entry& e = fEntries[top];
        const int list = e.firstChild[kGroupList] != kNone ? kGroupList : kValueList;
        if (e.firstChild[list] != kNone) {
            pending.push_back(e.firstChild[list]);
            continue;
        }
        pending.pop_back();
        // Unlinked from its parent's list: the parent sees its next child.
        Entry& p = fEntries[e.parent];
        const int own = e.group ? kGroupList : kValueList;
        if (e.prev != kNone)
            fEntries[e.prev].next = e.next;
        else
            p.firstChild[own] = e.next;
        if (e.next != kNone) fEntries[e.next].prev = e.prev;
        --p.children[own];
        fSlots[SlotOf(top)] = kErased;
        e.live = false;
        e.stored = QString();
        --fLive;
    }
    ++fRemovals;
}

void SettingsIndex::Erase(Id id) {
    Id parent = fEntries[id].parent;
    Remove(id);
    while (parent != kRoot && IsEmptyGroup(parent)) {
        const Id up = fEntries[parent].parent;
        Remove(parent);
        parent = up;
    }
}

}  // namespace quorvel
