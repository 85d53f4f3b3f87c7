#pragma once
// `quorvel --screenshots DIR`: a picture of every page of the monitor, its
// icons, the time-zone chooser, the export editor, the designer, the chart
// window with its tool windows, the chart file manager, the database and
// the import preview, each from fixed charts on a temporary profile where
// files are concerned. Returns the files written.
#include <QString>
#include <QStringList>

namespace quorvel {

class TQuorvelProgram;

QStringList WriteProgramScreenshots(TQuorvelProgram& program, const QString& folder);

}  // namespace quorvel
