#include "ui/database/ChartFileCache.h"

#include <sys/stat.h>

namespace quorvel {

namespace {
// Nothing when the path is not a regular file (following links).
std::optional<TChartFileCache::Stamp> StampOf(const QString& file) {
    struct stat st {};
    if (::stat(file.toLocal8Bit().constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    TChartFileCache::Stamp s;
    s.size = static_cast<long long>(st.st_size);
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    return s;
}
}  // namespace

TChartFileChartsPtr TChartFileCache::Charts(const QString& file, int dateOrder) {
    // The identity is taken before reading: a change made while the file is
    // read makes it differ next time, and the file is read again then.
    const auto stamp = StampOf(file);
    if (!stamp) {
        Forget(file);
        return nullptr;
    }
    {
        std::lock_guard lock(fMutex);
        auto it = fEntries.find(file);
        if (it != fEntries.end() && it->second.stamp == *stamp && it->second.dateOrder == dateOrder)
            return it->second.charts;
    }
    auto read = std::make_shared<TChartFileCharts>();
    read->file = file;
    TBirthChartCollection charts;
    if (auto e = ReadChartFile(file.toStdString(), dateOrder, charts)) read->faults << QString::fromStdString(e->ErrorText());
    read->charts.reserve(static_cast<size_t>(charts.Count()));
    for (TBirthChartItem& c : charts) read->charts.push_back(std::move(c));
    ++fReads;
    std::lock_guard lock(fMutex);
    fEntries[file] = Entry{*stamp, dateOrder, read};
    return read;
}

void TChartFileCache::Forget(const QString& file) {
    std::lock_guard lock(fMutex);
    fEntries.erase(file);
}

}  // namespace quorvel
