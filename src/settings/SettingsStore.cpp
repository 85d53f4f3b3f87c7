#include "settings/SettingsStore.h"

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
#include <unordered_map>

#include <unistd.h>

namespace quorvel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Most stored texts are plain ASCII: those need no UTF-8 copy on the way.
std::string S(const QString& s) {
    std::string out(static_cast<size_t>(s.size()), '\0');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u >= 0x80) return s.toStdString();
        out[static_cast<size_t>(i)] = static_cast<char>(u);
    }
    return out;
}

// QSettings reads "\" and "/" inside a name as group separators, so they
// (and the escape character itself) travel percent-encoded.
QString Encode(std::string_view name) {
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

QString Decode(const QString& name) {
    if (!name.contains(u'%')) return name;
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'%' && i + 2 < name.size()) {
            const QString code = name.mid(i + 1, 2).toUpper();
            if (code == QStringLiteral("25")) { out += u'%'; i += 2; continue; }
            if (code == QStringLiteral("2F")) { out += u'/'; i += 2; continue; }
            if (code == QStringLiteral("5C")) { out += u'\\'; i += 2; continue; }
        }
        out += name[i];
    }
    return out;
}

// Plain ASCII folds by lowering its letters, with no trip through QString:
// every lookup of the store folds a handful of names.
bool FoldAscii(std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return true;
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

QString Join(const QString& group, const QString& name) { return group.isEmpty() ? name : group + u'/' + name; }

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

// One group of the file: its stored path and name, the groups below it and
// its values, each found by its name folded to one case.
namespace {
// Folded names are looked up as views (of the store's fold buffer).
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct StoredValue {
    QString name;  // as stored (encoded)
    QString key;   // the whole stored key: group path and name
};
}  // namespace

struct SettingsStore::Node {
    QString name;  // as stored (encoded)
    QString path;  // stored group path below the file's root
    Node* parent = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Node>, NameHash, std::equal_to<>> groups;
    std::unordered_map<std::string, StoredValue, NameHash, std::equal_to<>> keys;
};

namespace {

// The index key of a stored name: decoded, case folded.
std::string Fold(const QString& stored) {
    const QString decoded = Decode(stored);
    std::string text = decoded.toStdString();
    if (FoldAscii(text)) return text;
    return decoded.toCaseFolded().toStdString();
}

// The same key for a name as callers give it (Fold of its stored form),
// made in `out`: kept from one lookup to the next, it seldom allocates.
std::string_view FoldName(std::string_view name, std::string& out) {
    out.assign(name);
    if (!FoldAscii(out)) out = Q(name).toCaseFolded().toStdString();
    return out;
}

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
    std::error_code ec;
    const auto st = std::filesystem::status(iniFile, ec);
    if (ec || !std::filesystem::is_regular_file(st)) return iniFile;
    const auto size = std::filesystem::file_size(iniFile, ec);
    if (ec || size <= kMaxSettingsFileBytes) return iniFile;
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
    std::error_code ec;
    const std::filesystem::path path(fFileName);
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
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

namespace {

// Fold of a stored name seen in place (a part of a whole stored key), made
// in `out`: names of plain ASCII without "%" need no QString of their own.
std::string_view FoldStored(QStringView stored, std::string& out) {
    out.clear();
    for (QChar c : stored) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u'%') {
            out = Fold(stored.toString());
            return out;
        }
        out += static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
    }
    return out;
}

}  // namespace

SettingsStore::Node& SettingsStore::Index() const {
    if (fIndex) return *fIndex;
    fIndex = std::make_unique<Node>();
    // One pass over every value of the file; a group spelt twice in
    // different cases is seen through its first spelling, as lookups by
    // name found it before. The parts of a key are looked up in place: a
    // large file has many keys, and most of their groups exist already.
    const QStringList all = fSettings->allKeys();
    std::string folded;
    for (const QString& key : all) {
        Node* node = fIndex.get();
        bool shadowed = false;
        qsizetype start = 0;
        for (qsizetype slash = key.indexOf(u'/'); slash >= 0 && !shadowed; slash = key.indexOf(u'/', start)) {
            const QStringView part = QStringView(key).mid(start, slash - start);
            start = slash + 1;
            auto it = node->groups.find(FoldStored(part, folded));
            if (it == node->groups.end()) {
                auto child = std::make_unique<Node>();
                child->name = part.toString();
                child->path = key.left(slash);
                child->parent = node;
                it = node->groups.emplace(folded, std::move(child)).first;
            } else if (it->second->name != part) {
                shadowed = true;
            }
            node = it->second.get();
        }
        if (shadowed) continue;
        const QStringView last = QStringView(key).mid(start);
        if (node->keys.find(FoldStored(last, folded)) == node->keys.end())
            node->keys.emplace(folded, StoredValue{last.toString(), key});
    }
    fIndexedStamp = FileStamp();
    ++fIndexBuilds;
    return *fIndex;
}

SettingsStore::Node* SettingsStore::FindGroup(std::string_view key, std::string_view section) const {
    Node* node = &Index();
    ForEachPart(key, section, [this, &node](std::string_view part, std::string_view folded) {
        auto it = node->groups.find(folded.empty() ? FoldName(part, fFolded) : folded);
        node = it == node->groups.end() ? nullptr : it->second.get();
        return node != nullptr;
    });
    return node;
}

SettingsStore::Node& SettingsStore::GroupForWrite(std::string_view key, std::string_view section) {
    Node* node = &Index();
    ForEachPart(key, section, [this, &node](std::string_view part, std::string_view known) {
        const std::string_view folded = known.empty() ? FoldName(part, fFolded) : known;
        auto it = node->groups.find(folded);
        if (it == node->groups.end()) {
            auto child = std::make_unique<Node>();
            child->name = Encode(part);
            child->path = Join(node->path, child->name);
            child->parent = node;
            it = node->groups.emplace(std::string(folded), std::move(child)).first;
        }
        node = it->second.get();
        return true;
    });
    return *node;
}

const QString* SettingsStore::FindIdent(const Node& group, std::string_view ident) const {
    if (ident.empty()) return nullptr;  // a value needs a name in this store
    auto it = group.keys.find(FoldName(ident, fFolded));
    return it == group.keys.end() ? nullptr : &it->second.key;
}

void SettingsStore::Prune(Node* node) {
    while (node && node->parent && node->keys.empty() && node->groups.empty()) {
        Node* parent = node->parent;
        parent->groups.erase(Fold(node->name));
        node = parent;
    }
}

std::optional<std::string> SettingsStore::ReadRaw(std::string_view key, std::string_view section,
                                                  std::string_view ident) const {
    const Node* group = FindGroup(key, section);
    if (!group) return std::nullopt;
    const QString* stored = FindIdent(*group, ident);
    if (!stored) return std::nullopt;
    const QVariant v = fSettings->value(*stored);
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
    Node& group = GroupForWrite(key, section);
    const std::string_view folded = FoldName(ident, fFolded);
    auto it = group.keys.find(folded);
    if (it == group.keys.end()) {
        const QString name = Encode(ident);
        it = group.keys.emplace(std::string(folded), StoredValue{name, Join(group.path, name)}).first;
    }
    fSettings->setValue(it->second.key, Q(value));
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
    return FindGroup(key, section) != nullptr;
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view section, std::string_view ident) const {
    const Node* group = FindGroup(key, section);
    return group && FindIdent(*group, ident);
}

namespace {
std::vector<std::string> SortedDecoded(const QStringList& names) {
    QStringList decoded;
    for (const QString& n : names) decoded << Decode(n);
    std::sort(decoded.begin(), decoded.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(decoded.size()));
    for (const QString& n : decoded) out.push_back(S(n));
    return out;
}
}  // namespace

std::vector<std::string> SettingsStore::ReadSections(std::string_view key) const {
    const Node* group = FindGroup(key, {});
    if (!group) return {};
    QStringList names;
    names.reserve(static_cast<qsizetype>(group->groups.size()));
    for (const auto& [folded, child] : group->groups) names << child->name;
    return SortedDecoded(names);
}

std::vector<std::string> SettingsStore::ReadSection(std::string_view key, std::string_view section) const {
    const Node* group = FindGroup(key, section);
    if (!group) return {};
    QStringList names;
    names.reserve(static_cast<qsizetype>(group->keys.size()));
    for (const auto& [folded, value] : group->keys) names << value.name;
    return SortedDecoded(names);
}

void SettingsStore::EraseSection(std::string_view key, std::string_view section) {
    if (section.empty()) return;  // never the whole key by accident
    Node* group = FindGroup(key, section);
    if (!group) return;
    fSettings->remove(group->path);
    Node* parent = group->parent;
    parent->groups.erase(Fold(group->name));
    Prune(parent);
}

void SettingsStore::DeleteKey(std::string_view key, std::string_view section, std::string_view ident) {
    Node* group = FindGroup(key, section);
    if (!group) return;
    const QString* stored = FindIdent(*group, ident);
    if (!stored) return;
    fSettings->remove(*stored);
    group->keys.erase(group->keys.find(FoldName(ident, fFolded)));
    Prune(group);
}

}  // namespace quorvel
