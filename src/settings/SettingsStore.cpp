#include "settings/SettingsStore.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// QSettings reads "\" and "/" inside a name as group separators, so they
// (and the escape character itself) travel percent-encoded.
QString Encode(std::string_view name) {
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

// The components of the product key and of a key below it.
QStringList Components(std::string_view key) {
    QStringList parts;
    auto addPath = [&parts](std::string_view path) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('\\', start);
            if (end == std::string_view::npos) end = path.size();
            if (end > start) parts << Encode(path.substr(start, end - start));
            start = end + 1;
        }
    };
    addPath(kProductKey);
    addPath(key);
    return parts;
}

QString Join(const QString& group, const QString& name) { return group.isEmpty() ? name : group + u'/' + name; }

std::optional<QString> MatchName(const QStringList& names, const QString& wanted) {
    for (const QString& n : names)
        if (QString::compare(Decode(n), Decode(wanted), Qt::CaseInsensitive) == 0) return n;
    return std::nullopt;
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}

class GroupScope {
public:
    GroupScope(QSettings& s, const QString& group) : fS(s) { fS.beginGroup(group); }
    ~GroupScope() { fS.endGroup(); }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

private:
    QSettings& fS;
};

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

SettingsStore::SettingsStore() : SettingsStore(DefaultFileName()) {}

SettingsStore::SettingsStore(const std::string& iniFile)
    : fFileName(iniFile), fSettings(std::make_unique<QSettings>(Q(iniFile), QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() { fSettings->sync(); }

std::string SettingsStore::DefaultFileName() {
    QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brennlatch Technologies"),
                    QStringLiteral("Quorvel 8 Lite"));
    return S(probe.fileName());
}

bool SettingsStore::Sync() {
    fSettings->sync();
    return fSettings->status() == QSettings::NoError;
}

std::optional<std::string> SettingsStore::FindPath(const QStringList& parts) const {
    QString group;
    for (const QString& part : parts) {
        QStringList children;
        {
            GroupScope scope(*fSettings, group);
            children = fSettings->childGroups();
        }
        auto match = MatchName(children, part);
        if (!match) return std::nullopt;
        group = Join(group, *match);
    }
    return S(group);
}

std::optional<std::string> SettingsStore::FindGroup(std::string_view key, std::string_view section) const {
    QStringList parts = Components(key);
    if (!section.empty()) parts << Encode(section);  // no section: the key's own values
    return FindPath(parts);
}

std::string SettingsStore::GroupForWrite(std::string_view key, std::string_view section) {
    QStringList parts = Components(key);
    if (!section.empty()) parts << Encode(section);
    QString group;
    bool exists = true;  // once a level is new, everything below it is new
    for (const QString& part : parts) {
        if (exists) {
            QStringList children;
            {
                GroupScope scope(*fSettings, group);
                children = fSettings->childGroups();
            }
            if (auto match = MatchName(children, part)) {
                group = Join(group, *match);
                continue;
            }
            exists = false;
        }
        group = Join(group, part);
    }
    return S(group);
}

std::optional<std::string> SettingsStore::FindIdent(const std::string& group, std::string_view ident) const {
    if (ident.empty()) return std::nullopt;  // a value needs a name in this store
    QStringList keys;
    {
        GroupScope scope(*fSettings, Q(group));
        keys = fSettings->childKeys();
    }
    auto match = MatchName(keys, Encode(ident));
    if (!match) return std::nullopt;
    return S(*match);
}

std::string SettingsStore::IdentForWrite(const std::string& group, std::string_view ident) {
    if (auto found = FindIdent(group, ident)) return *found;
    return S(Encode(ident));
}

std::optional<std::string> SettingsStore::ReadRaw(std::string_view key, std::string_view section,
                                                  std::string_view ident) const {
    auto group = FindGroup(key, section);
    if (!group) return std::nullopt;
    auto name = FindIdent(*group, ident);
    if (!name) return std::nullopt;
    const QVariant v = fSettings->value(Join(Q(*group), Q(*name)));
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
    const std::string group = GroupForWrite(key, section);
    const std::string name = IdentForWrite(group, ident);
    fSettings->setValue(Join(Q(group), Q(name)), Q(value));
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
    return FindGroup(key, section).has_value();
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view section, std::string_view ident) const {
    auto group = FindGroup(key, section);
    return group && FindIdent(*group, ident).has_value();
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
    auto group = FindPath(Components(key));
    if (!group) return {};
    GroupScope scope(*fSettings, Q(*group));
    return SortedDecoded(fSettings->childGroups());
}

std::vector<std::string> SettingsStore::ReadSection(std::string_view key, std::string_view section) const {
    auto group = FindGroup(key, section);
    if (!group) return {};
    GroupScope scope(*fSettings, Q(*group));
    return SortedDecoded(fSettings->childKeys());
}

void SettingsStore::EraseSection(std::string_view key, std::string_view section) {
    if (section.empty()) return;  // never the whole key by accident
    if (auto group = FindGroup(key, section)) fSettings->remove(Q(*group));
}

void SettingsStore::DeleteKey(std::string_view key, std::string_view section, std::string_view ident) {
    auto group = FindGroup(key, section);
    if (!group) return;
    if (auto name = FindIdent(*group, ident)) fSettings->remove(Join(Q(*group), Q(*name)));
}

}  // namespace quorvel
