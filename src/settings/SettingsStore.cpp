#include "settings/SettingsStore.h"

#include "settings/SettingsIndex.h"

#include <QEvent>
#include <QObject>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <type_traits>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Most stored texts are plain ASCII: those need no UTF-8 copy on the way.
std::string S(const QString& s) {
    if (!QtPrivate::isAscii(s)) return s.toStdString();
    std::string out(static_cast<size_t>(s.size()), '\0');
    const char16_t* from = QStringView(s).utf16();
    for (qsizetype i = 0; i < s.size(); ++i) out[static_cast<size_t>(i)] = static_cast<char>(from[i]);
    return out;
}

// The product key as the index keeps its names (folded), so that the names
// every lookup walks through need no folding.
constexpr std::string_view kProductKeyFolded = "software\\brennlatch technologies\\quorvel 8 lite";
constexpr bool IsAsciiFoldOf(std::string_view folded, std::string_view name) {
    if (folded.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (folded[i] != (name[i] >= 'A' && name[i] <= 'Z' ? name[i] - 'A' + 'a' : name[i])) return false;
    return true;
}
static_assert(IsAsciiFoldOf(kProductKeyFolded, kProductKey));

// Calls `visit` with each name on the way to a section of a key: the
// product key's components, the key's, then the section (an empty section
// means the key's own values). The second argument is the name folded when
// known (the product key's), else empty. Stops when `visit` says false.
template <typename Visit>
void ForEachPart(std::string_view key, std::string_view section, Visit&& visit) {
    auto path = [&visit](std::string_view p, std::string_view folded) {
        size_t start = 0;
        while (start <= p.size()) {
            size_t end = p.find('\\', start);
            if (end == std::string_view::npos) end = p.size();
            if (end > start && !visit(p.substr(start, end - start),
                                      folded.empty() ? folded : folded.substr(start, end - start)))
                return false;
            start = end + 1;
        }
        return true;
    };
    if (!path(kProductKey, kProductKeyFolded) || !path(key, {})) return;
    if (!section.empty()) visit(section, std::string_view());
}

// The stored path of a name (as callers give it) below a group; `nameAt`
// says where the stored name begins. A plain ASCII name is its own stored
// form: the path is then made in one piece.
QString StoredPath(QStringView group, std::string_view name, qsizetype& nameAt) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '%' && c != '/' && c != '\\';
    });
    QString path;
    path.reserve(group.size() + 1 + static_cast<qsizetype>(name.size()));
    path.append(group);
    if (!group.isEmpty()) path.append(u'/');
    nameAt = path.size();
    if (plain)
        path.append(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
    else
        path.append(EncodeSettingsName(name));
    return path;
}

// The child group, or value, of `parent` named `name` (whose fold is
// `folded`), added to the index when it has none.
SettingsIndex::Id ChildForWrite(SettingsIndex& index, SettingsIndex::Id parent, bool group, std::string_view name,
                                std::string_view folded) {
    const SettingsIndex::Id found = group ? index.FindGroup(parent, folded) : index.FindValue(parent, folded);
    if (found != SettingsIndex::kNone) return found;
    qsizetype nameAt = 0;
    QString path = StoredPath(index.Path(parent), name, nameAt);
    const qsizetype end = path.size();
    return group ? index.AddGroup(parent, folded, std::move(path), nameAt, end)
                 : index.AddValue(parent, folded, std::move(path), nameAt, end);
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}

}  // namespace

std::string SettingsIntText(int value) { return std::to_string(value); }
std::string SettingsBoolText(bool value) { return value ? "1" : "0"; }

std::string SettingsFloatText(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::optional<int> ParseSettingsInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseSettingsFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {

// QSettings writes its pending changes back on its own from the event loop;
// those writes are routed through the store's Sync so the index knows of them.
class SyncGuard : public QObject {
public:
    explicit SyncGuard(std::function<void()> sync) : fSync(std::move(sync)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest) {
            fSync();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> fSync;
};

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(DefaultFileName()) {}

std::string DamagedFileName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec) && n < 1000; ++n) name = base + "-" + std::to_string(n);
    return name;
}

namespace {

// A settings file too large to be one is set aside before anything reads it;
// the note says so. When it cannot be moved, nothing reads or replaces it:
// the store then works on the defaults without a file.
std::string SetAsideOversized(const std::string& iniFile, std::string& note) {
    // One stat of the name as given: every store opened asks this.
    struct stat st {};
    if (::stat(iniFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return iniFile;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size <= kMaxSettingsFileBytes) return iniFile;
    std::error_code ec;
    note = "The settings file " + iniFile + " is " + std::to_string(size >> 20) +
           " MiB, far larger than any settings file (at most " + std::to_string(kMaxSettingsFileBytes >> 20) +
           " MiB); it was not read, and the program starts on its default settings.";
    const std::string aside = DamagedFileName(iniFile);
    std::filesystem::rename(iniFile, aside, ec);
    if (!ec) {
        note += " The file was kept as \"" + aside + "\".";
        return iniFile;
    }
    note += " It could not be set aside (" + ec.message() + "), so it is left as it is and the settings of this "
            "session are not saved.";
    return {};
}

}  // namespace

SettingsStore::SettingsStore(const std::string& iniFile) : fFileName(iniFile) {
    std::string readFrom = SetAsideOversized(iniFile, fLoadNote);
    if (readFrom.empty()) {
        // A scratch file of this session only, removed at the end.
        fScratchFile = (std::filesystem::temp_directory_path() /
                        ("quorvel-unsaved-settings-" + std::to_string(::getpid()) + ".ini"))
                           .string();
        std::error_code ec;
        std::filesystem::remove(fScratchFile, ec);
        readFrom = fScratchFile;
    }
    fSettings = std::make_unique<QSettings>(Q(readFrom), QSettings::IniFormat);
    fSyncGuard = std::make_unique<SyncGuard>([this] { Sync(); });
    fSettings->installEventFilter(fSyncGuard.get());
}

SettingsStore::~SettingsStore() {
    fSettings->removeEventFilter(fSyncGuard.get());
    fSettings->sync();
    if (!fScratchFile.empty()) {
        fSettings.reset();
        std::error_code ec;
        std::filesystem::remove(fScratchFile, ec);
    }
}

std::string SettingsStore::DefaultFileName() {
    QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brennlatch Technologies"),
                    QStringLiteral("Quorvel 8 Lite"));
    return S(probe.fileName());
}

std::string SettingsStore::FileStamp() const {
    struct stat st {};
    if (::stat(fFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool SettingsStore::Sync() {
    const std::string before = FileStamp();
    fSettings->sync();
    if (fIndex) {
        // Rewritten by someone else since it was indexed: QSettings merged
        // that in, so the index is built again from what it now holds.
        if (before != fIndexedStamp)
            fIndex.reset();
        else
            fIndexedStamp = FileStamp();
    }
    return fSettings->status() == QSettings::NoError;
}

using Id = SettingsIndex::Id;
static_assert(std::is_same_v<Id, std::uint32_t>);

SettingsIndex& SettingsStore::Index() const {
    if (fIndex) return *fIndex;
    fIndex = std::make_unique<SettingsIndex>(fSettings->allKeys());
    fIndexedStamp = FileStamp();
    ++fIndexBuilds;
    return *fIndex;
}

Id SettingsStore::FindGroup(std::string_view key, std::string_view section) const {
    const SettingsIndex& index = Index();
    if (fFound.group != SettingsIndex::kNone && fFound.build == fIndexBuilds &&
        fFound.removals == index.Removals() && fFound.key == key && fFound.section == section)
        return fFound.group;
    Id node = SettingsIndex::kRoot;
    ForEachPart(key, section, [this, &index, &node](std::string_view part, std::string_view folded) {
        node = index.FindGroup(node, folded.empty() ? FoldSettingsName(part, fFolded) : folded);
        return node != SettingsIndex::kNone;
    });
    if (node != SettingsIndex::kNone) {
        fFound.key.assign(key);
        fFound.section.assign(section);
        fFound.group = node;
        fFound.build = fIndexBuilds;
        fFound.removals = index.Removals();
    }
    return node;
}

Id SettingsStore::GroupForWrite(std::string_view key, std::string_view section) {
    const Id found = FindGroup(key, section);
    if (found != SettingsIndex::kNone) return found;
    SettingsIndex& index = Index();
    Id node = SettingsIndex::kRoot;
    ForEachPart(key, section, [this, &index, &node](std::string_view part, std::string_view known) {
        const std::string_view folded = known.empty() ? FoldSettingsName(part, fFolded) : known;
        node = ChildForWrite(index, node, true, part, folded);
        return true;
    });
    return node;
}

Id SettingsStore::FindIdent(Id group, std::string_view ident) const {
    if (ident.empty()) return SettingsIndex::kNone;  // a value needs a name in this store
    return fIndex->FindValue(group, FoldSettingsName(ident, fFolded));
}

std::optional<std::string> SettingsStore::ReadRaw(std::string_view key, std::string_view section,
                                                  std::string_view ident) const {
    const Id group = FindGroup(key, section);
    if (group == SettingsIndex::kNone) return std::nullopt;
    const Id stored = FindIdent(group, ident);
    if (stored == SettingsIndex::kNone) return std::nullopt;
    const QVariant v = fSettings->value(fIndex->Path(stored));
    // An unquoted text with commas, typed into the file by hand, comes back
    // as a list: it was one text.
    if (v.typeId() == QMetaType::QStringList) return S(v.toStringList().join(QStringLiteral(", ")));
    return S(v.toString());
}

std::string SettingsStore::ReadString(std::string_view key, std::string_view section, std::string_view ident,
                                      std::string_view def) const {
    auto raw = ReadRaw(key, section, ident);
    return raw ? *raw : std::string(def);
}

int SettingsStore::ReadInteger(std::string_view key, std::string_view section, std::string_view ident,
                               int def) const {
    auto raw = ReadRaw(key, section, ident);
    if (!raw) return def;
    return ParseSettingsInt(*raw).value_or(def);
}

bool SettingsStore::ReadBool(std::string_view key, std::string_view section, std::string_view ident,
                             bool def) const {
    return ReadInteger(key, section, ident, def ? 1 : 0) != 0;
}

double SettingsStore::ReadFloat(std::string_view key, std::string_view section, std::string_view ident,
                                double def) const {
    auto raw = ReadRaw(key, section, ident);
    if (!raw) return def;
    return ParseSettingsFloat(*raw).value_or(def);
}

void SettingsStore::WriteString(std::string_view key, std::string_view section, std::string_view ident,
                                std::string_view value) {
    if (ident.empty()) return;  // a value needs a name in this store
    const Id group = GroupForWrite(key, section);
    SettingsIndex& index = *fIndex;
    const Id stored = ChildForWrite(index, group, false, ident, FoldSettingsName(ident, fFolded));
    fSettings->setValue(index.Path(stored), Q(value));
}

void SettingsStore::WriteInteger(std::string_view key, std::string_view section, std::string_view ident,
                                 int value) {
    WriteString(key, section, ident, SettingsIntText(value));
}

void SettingsStore::WriteBool(std::string_view key, std::string_view section, std::string_view ident,
                              bool value) {
    WriteString(key, section, ident, SettingsBoolText(value));
}

void SettingsStore::WriteFloat(std::string_view key, std::string_view section, std::string_view ident,
                               double value) {
    WriteString(key, section, ident, SettingsFloatText(value));
}

bool SettingsStore::SectionExists(std::string_view key, std::string_view section) const {
    return FindGroup(key, section) != SettingsIndex::kNone;
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view section, std::string_view ident) const {
    const Id group = FindGroup(key, section);
    return group != SettingsIndex::kNone && FindIdent(group, ident) != SettingsIndex::kNone;
}

namespace {

// A name as the caller wrote it, to be sorted as ReadSections promises.
struct ListedName {
    std::string text;  // UTF-8
    QString wide;      // the name itself when it is not plain ASCII
};

ListedName Listed(QStringView stored) {
    ListedName n;
    n.text.reserve(static_cast<size_t>(stored.size()));
    for (QChar c : stored) {
        if (c.unicode() >= 0x80) {
            n.wide = DecodeSettingsName(stored);
            return {S(n.wide), n.wide};
        }
        n.text += static_cast<char>(c.unicode());
    }
    if (n.text.find('%') != std::string::npos) n.text = S(DecodeSettingsName(stored));
    return n;
}

// Without regard to case, then in code order: what QString's comparison
// gives, done without a QString for plain ASCII.
bool ListedBefore(const ListedName& a, const ListedName& b) {
    if (a.wide.isNull() && b.wide.isNull()) {
        const size_t n = std::min(a.text.size(), b.text.size());
        for (size_t i = 0; i < n; ++i) {
            auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            const char x = lower(a.text[i]), y = lower(b.text[i]);
            if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
        if (a.text.size() != b.text.size()) return a.text.size() < b.text.size();
        return a.text < b.text;
    }
    const QString x = a.wide.isNull() ? QString::fromLatin1(a.text) : a.wide;
    const QString y = b.wide.isNull() ? QString::fromLatin1(b.text) : b.wide;
    const int c = QString::compare(x, y, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : x < y;
}

std::vector<std::string> SortedNames(std::vector<ListedName> names) {
    std::sort(names.begin(), names.end(), ListedBefore);
    std::vector<std::string> out;
    out.reserve(names.size());
    for (ListedName& n : names) out.push_back(std::move(n.text));
    return out;
}

}  // namespace

std::vector<std::string> SettingsStore::ReadSections(std::string_view key) const {
    const Id group = FindGroup(key, {});
    if (group == SettingsIndex::kNone) return {};
    std::vector<ListedName> names;
    names.reserve(fIndex->GroupCount(group));
    fIndex->ForEachGroup(group, [this, &names](Id child) { names.push_back(Listed(fIndex->Name(child))); });
    return SortedNames(std::move(names));
}

std::vector<std::string> SettingsStore::ReadSection(std::string_view key, std::string_view section) const {
    const Id group = FindGroup(key, section);
    if (group == SettingsIndex::kNone) return {};
    std::vector<ListedName> names;
    names.reserve(fIndex->ValueCount(group));
    fIndex->ForEachValue(group, [this, &names](Id value) { names.push_back(Listed(fIndex->Name(value))); });
    return SortedNames(std::move(names));
}

void SettingsStore::EraseSection(std::string_view key, std::string_view section) {
    if (section.empty()) return;  // never the whole key by accident
    const Id group = FindGroup(key, section);
    if (group == SettingsIndex::kNone) return;
    fSettings->remove(fIndex->Path(group));
    fIndex->Erase(group);
}

void SettingsStore::DeleteKey(std::string_view key, std::string_view section, std::string_view ident) {
    const Id group = FindGroup(key, section);
    if (group == SettingsIndex::kNone) return;
    const Id stored = FindIdent(group, ident);
    if (stored == SettingsIndex::kNone) return;
    fSettings->remove(fIndex->Path(stored));
    fIndex->Erase(stored);
}

}  // namespace quorvel
