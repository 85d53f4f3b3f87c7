#pragma once
// The charts of the chart files the database has read, kept by path with the
// file's identity on disk (size, modification and change times, device and
// inode), so that a search looks at the records in memory and reads a file
// again only when it changed outside.
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "chartfiles/CMBirthCharts.h"

namespace quorvel {

// One file's charts as read, with what went wrong reading it (the charts
// before a fault are kept). Shared, never changed once read.
struct TChartFileCharts {
    QString file;
    std::vector<TBirthChartItem> charts;
    QStringList faults;
};
using TChartFileChartsPtr = std::shared_ptr<const TChartFileCharts>;

class TChartFileCache {
public:
    // The charts of `file` read with `dateOrder` (the order of dates whose
    // record names no style): those kept when the file is the same on disk,
    // read again otherwise. Nothing when the file is not a regular file.
    // Safe to call from a worker thread.
    TChartFileChartsPtr Charts(const QString& file, int dateOrder);
    // Drops what was kept of a file (this program just rewrote it).
    void Forget(const QString& file);
    // How many times a file was read (parsed) so far.
    int Reads() const { return fReads; }

    // What tells one state of a file on disk from another.
    struct Stamp {
        long long size = -1, mtimeNs = 0, ctimeNs = 0;
        unsigned long long device = 0, inode = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    struct Entry {
        Stamp stamp;
        int dateOrder = 0;
        TChartFileChartsPtr charts;
    };
    std::mutex fMutex;
    std::map<QString, Entry> fEntries;
    std::atomic<int> fReads{0};
};

}  // namespace quorvel
