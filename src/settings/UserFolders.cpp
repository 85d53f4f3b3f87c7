/*
 * Lays out the user's folder tree under the documents folder, creates what is missing of it on
 * first start, writes the first-run settings, and finds the installed data folder with its sounds
 * and delineation texts. GetUserDir gives the base, GetDefaultPaths derives every other folder
 * from it, and EnsureUserFolders creates folders, chart files and delineation copies.
 * EnsureUserFolders records each success or failure in a FolderSetupResult and carries on with the
 * next item. RunFirstTimeSetup acts only while the store's first-time flag is set and clears it at
 * its end. ProgramDataFolder picks the data folder that FindSoundFile and the delineation helpers
 * build on.
 */
#include "settings/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "atlas/Atlas.h"
#include "chartfiles/CMBirthCharts.h"
#include "chartfiles/ChartText.h"
#include "settings/MonitorSettings.h"
#include "settings/SettingsStore.h"

namespace quorvel {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// An empty folder is refused first, so "/Info.txt" at the file system root is never taken as a
// data folder.
bool HasInfo(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder + "/Info.txt").isFile(); }

// An existing directory is neither recorded nor a problem; mkpath also creates missing parents.
void MakeFolder(const std::string& path, FolderSetupResult& r) {
    if (QFileInfo(Q(path)).isDir()) return;
    if (QDir().mkpath(Q(path)))
        r.created.push_back(path);
    else
        r.problems.push_back("The folder " + path + " could not be created.");
}

}  // namespace

// Trailing separators are dropped, but a lone root is kept: ("/a//", "b") gives "/a/b", ("/", "b")
// and ("//", "b") give "/b", and an empty folder gives the name unchanged.
std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
    if (out != "/") out += '/';
    return out + std::string(name);
}

// cleanPath drops a trailing slash and doubled separators, so JoinPath gets a tidy base.
std::string GetUserDir() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return S(QDir::cleanPath(docs));
}

// The atlas sits beside the product folder under the maker's folder, not inside it.
UserFolderPaths GetDefaultPaths(const std::string& documents) {
    UserFolderPaths p;
    p.Documents = documents;
    const std::string maker = JoinPath(documents, "Brennlatch Technologies");
    p.Product = JoinPath(maker, "Quorvel 8 Lite");
    p.ChartsRet = JoinPath(p.Product, "Charts.ret");
    p.AlertsRet = JoinPath(p.Product, "Alerts.ret");
    p.Files = JoinPath(p.Product, "Files");
    p.HourData = JoinPath(p.Product, "HourData");
    p.AspectData = JoinPath(p.Product, "AspectData");
    p.Atlas = JoinPath(JoinPath(maker, "Orlenn Atlas"), "Geonames");
    return p;
}

// Each chart file's full path is both ident and value; the store accepts "/" in idents.
void FirstTimeUserWriteRegistry(SettingsStore& store, const UserFolderPaths& folders) {
    for (std::string_view name : kCategoryChartFiles) {
        const std::string path = JoinPath(folders.Files, name);
        store.WriteString(kSaveChartKey, kSaveChartFilesSection, path, path);
    }
    store.Sync();
}

// A chart file that already exists is skipped, so user data is never replaced; CreateChartFile
// yields an error object only on failure.
FolderSetupResult EnsureUserFolders(const UserFolderPaths& folders, const std::string& dataFolder) {
    FolderSetupResult r;
    MakeFolder(folders.Product, r);
    MakeFolder(folders.Files, r);
    MakeFolder(folders.HourData, r);
    MakeFolder(folders.AspectData, r);
    for (std::string_view name : kCategoryChartFiles) {
        const std::string path = JoinPath(folders.Files, name);
        if (QFileInfo::exists(Q(path))) continue;
        if (auto e = CreateChartFile(path))
            r.problems.push_back(e->ErrorText());
        else
            r.created.push_back(path);
    }
    // The program's delineation texts; a text the user has edited stays.
    const QString source = Q(DelineationSourceFolder(dataFolder));
    // The empty check matters because JoinPath would otherwise turn an empty data folder into the
    // relative path "delineations".
    if (!dataFolder.empty() && QFileInfo(source).isDir()) {
        // Only regular files ending in .txt, in name order.
        const QStringList texts = QDir(source).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
        for (const QString& t : texts) {
            const QString target = Q(folders.HourData) + u'/' + t;
            if (QFileInfo::exists(target)) continue;
            if (QFile::copy(source + u'/' + t, target)) {
                // Installed data may be read-only; the user's copy is theirs to edit.
                QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
                r.created.push_back(S(target));
            } else {
                r.problems.push_back("The delineation text " + S(t) + " could not be copied to " + folders.HourData +
                                     ".");
            }
        }
    }
    return r;
}

// Returns false and changes nothing when the store is not marked first-time. The home guess is
// made only while Place still equals a default-constructed MonitorSettings, so a place already
// chosen is kept. The settings are saved, then loaded back with themselves as the defaults, so the
// caller ends up holding what the store holds. The first-time flag is cleared only after all of
// this is written.
bool RunFirstTimeSetup(SettingsStore& store, const UserFolderPaths& folders, const std::string& programFolder,
                       MonitorSettings& settings, const TAtlas* atlas, const std::string& systemZone) {
    if (!IsFirstTimeUser(store)) return false;
    FirstTimeUserWriteRegistry(store, folders);
    SetUserDefaultPaths(settings, folders, programFolder);
    // A first guess at home, which the user confirms or changes on the monitor page.
    if (atlas && !systemZone.empty() && settings.Place == MonitorSettings{}.Place) {
        if (auto home = PrincipalPlaceOfZone(*atlas, systemZone)) {
            settings.Place = home->Label();
            settings.Latitude = home->LatitudeText();
            settings.Longitude = home->LongitudeText();
        }
    }
    SaveMonitorSettings(store, settings);
    MonitorSettings defaults = settings;
    settings = LoadMonitorSettings(store, defaults, folders.Atlas);
    SetFirstTimeUser(store, false);
    // The empty key is the product key itself, so kSaveChartKey serves here as a section name, not
    // as a key.
    store.WriteString({}, kSaveChartKey, kFileDirIdent, folders.Files);
    store.Sync();
    return true;
}

// Candidates are tried in order: share/quorvel beside the program, then the install folder, then
// the source tree. The first that holds Info.txt wins; the result is empty when none does.
std::string ProgramDataFolder(const std::string& programDir) {
    QStringList candidates;
    QString dir = Q(programDir);
    if (dir.isEmpty() && QCoreApplication::instance() != nullptr) dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty()) candidates << QDir::cleanPath(dir + QStringLiteral("/../share/quorvel"));
#ifdef QUORVEL_DATA_INSTALL_DIR
    candidates << QStringLiteral(QUORVEL_DATA_INSTALL_DIR);
#endif
#if defined(QUORVEL_SOURCE_DATA_DIR) && defined(QUORVEL_BUILD_DIR)
    // The source tree only serves a program run from its build tree: an
    // installed one that lacks its data says so rather than borrowing them.
    if (dir.isEmpty() || QDir::cleanPath(dir).startsWith(QStringLiteral(QUORVEL_BUILD_DIR)))
        candidates << QStringLiteral(QUORVEL_SOURCE_DATA_DIR);
#endif
    for (const QString& c : candidates)
        if (HasInfo(c)) return S(QDir::cleanPath(c));
    return {};
}

std::string SoundFolder(const std::string& dataFolder) { return JoinPath(dataFolder, "sounds"); }

std::string DelineationSourceFolder(const std::string& dataFolder) { return JoinPath(dataFolder, "delineations"); }

// Looks in the data folder's sounds first, then in the current working directory, and returns the
// path where it was found.
std::optional<std::string> FindSoundFile(std::string_view fileName, const std::string& dataFolder) {
    if (fileName.empty()) return std::nullopt;
    // A bare name only: the list's entries never hold a folder.
    if (fileName.find('/') != std::string_view::npos || fileName.find('\\') != std::string_view::npos)
        return std::nullopt;
    if (!dataFolder.empty()) {
        const std::string inData = JoinPath(SoundFolder(dataFolder), fileName);
        if (QFileInfo(Q(inData)).isFile()) return inData;
    }
    const QString here = QDir::current().absoluteFilePath(Q(fileName));
    if (QFileInfo(here).isFile()) return S(here);
    return std::nullopt;
}

// Example: (true, "Sun", "Mars") gives "DSunMars.txt"; false gives the "N" prefix.
std::string DelineationFileName(bool diurnal, std::string_view dayRuler, std::string_view hourRuler) {
    return std::string(diurnal ? "D" : "N") + std::string(dayRuler) + std::string(hourRuler) + ".txt";
}

std::optional<std::string> ReadDelineation(const std::string& folder, bool diurnal, std::string_view dayRuler,
                                           std::string_view hourRuler) {
    QFile f(Q(JoinPath(folder, DelineationFileName(diurnal, dayRuler, hourRuler))));
    // A missing or unreadable text yields nothing rather than an empty text.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    // Texts a user saved in the old code page read as well as UTF-8 ones.
    return DecodeText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace quorvel
