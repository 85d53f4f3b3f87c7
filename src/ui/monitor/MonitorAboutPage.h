#pragma once
// The "A&bout" page: the program's text ("Info.txt"), its version
// information and the maker's links.
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QLabel;

namespace quorvel {

class TCMURLLabel;

// The program's own strings, in the order of the version block.
struct ProgramVersionInfo {
    QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTradeMarks,
        OriginalFileName, ProductName, ProductVersion, Comments;
};
ProgramVersionInfo QuorvelVersionInfo(const QString& version);
// "VersionInfoSize = n", then each value that exists, one per line.
QStringList VersionMemoLines(const ProgramVersionInfo& info);

class TMonitorAboutPage : public QWidget {
    Q_OBJECT
public:
    explicit TMonitorAboutPage(QWidget* parent = nullptr);
    void SetInfoText(const QString& text);
    // Fills the information memo and the version and copyright labels.
    void ShowVersion(const ProgramVersionInfo& info);

    QPlainTextEdit* MemoAbout;
    QPlainTextEdit* MemoInfo;
    QLabel* LblVersion;
    QLabel* LblCopyright;
    TCMURLLabel* URLHome;
    TCMURLLabel* URLSupport;
};

}  // namespace quorvel
