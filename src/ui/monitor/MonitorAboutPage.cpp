#include "ui/monitor/MonitorAboutPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/common/CMURLlabel.h"

namespace quorvel {

// The same version string fills both the file version and the product version; LegalTradeMarks
// stays empty, so it adds nothing to the size and gets no line.
ProgramVersionInfo QuorvelVersionInfo(const QString& version) {
    ProgramVersionInfo v;
    v.CompanyName = QStringLiteral("Brennlatch Technologies");
    v.FileDescription = QStringLiteral("Quorvel Lite - planetary hours monitor");
    v.FileVersion = version;
    v.InternalName = QStringLiteral("Quorvel Lite");
    v.LegalCopyright = QStringLiteral("Copyright (C) Brennlatch Technologies and the Quorvel contributors");
    v.OriginalFileName = QStringLiteral("quorvel");
    v.ProductName = QStringLiteral("Quorvel 8 Lite");
    v.ProductVersion = version;
    v.Comments = QStringLiteral("Positions from the Swiss Ephemeris.");
    return v;
}

QStringList VersionMemoLines(const ProgramVersionInfo& v) {
    const QString values[] = {v.CompanyName,      v.FileDescription, v.FileVersion,      v.InternalName,
                              v.LegalCopyright,   v.LegalTradeMarks, v.OriginalFileName, v.ProductName,
                              v.ProductVersion,   v.Comments};
    QStringList lines;
    int size = 0;
    // The size counts the UTF-8 bytes of all ten values, with empty ones adding 0, and is computed
    // before any line is added.
    for (const QString& s : values) size += s.toUtf8().size();
    lines << QStringLiteral("VersionInfoSize = %1").arg(size);
    // Empty values are skipped, so the position of each line depends on how many earlier values
    // are present.
    for (const QString& s : values)
        if (!s.isEmpty()) lines << s;
    return lines;
}

TMonitorAboutPage::TMonitorAboutPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabAbout"));
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Quorvel Lite"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    titles->addWidget(title);
    LblVersion = new QLabel(this);
    LblVersion->setObjectName(QStringLiteral("LblVersion"));
    LblCopyright = new QLabel(this);
    LblCopyright->setObjectName(QStringLiteral("LblCopyright"));
    titles->addWidget(LblVersion);
    titles->addWidget(LblCopyright);
    head->addLayout(titles, 1);
    auto* links = new QVBoxLayout;
    URLHome = new TCMURLLabel(this);
    URLHome->setObjectName(QStringLiteral("URLHome"));
    URLHome->SetURL(QStringLiteral("https://quorvel.example.org/"));
    URLHome->SetCaption(QStringLiteral("Brennlatch Technologies"));
    URLSupport = new TCMURLLabel(this);
    URLSupport->setObjectName(QStringLiteral("URLSupport"));
    URLSupport->SetURL(QStringLiteral("mailto:support@quorvel.example.org"));
    URLSupport->SetCaption(QStringLiteral("support@quorvel.example.org"));
    links->addWidget(URLHome);
    links->addWidget(URLSupport);
    head->addLayout(links);
    top->addLayout(head);
    MemoAbout = new QPlainTextEdit(this);
    MemoAbout->setObjectName(QStringLiteral("MemoAbout"));
    MemoAbout->setReadOnly(true);
    // Stretch factors of 3 against 1 give the program text most of the height, and the info memo
    // is also capped at 110 px.
    top->addWidget(MemoAbout, 3);
    MemoInfo = new QPlainTextEdit(this);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setMaximumHeight(110);
    top->addWidget(MemoInfo, 1);
}

void TMonitorAboutPage::SetInfoText(const QString& text) { MemoAbout->setPlainText(text); }

void TMonitorAboutPage::ShowVersion(const ProgramVersionInfo& info) {
    const QStringList lines = VersionMemoLines(info);
    MemoInfo->setPlainText(lines.join(QLatin1Char('\n')));
    if (lines.size() > 5) {
        LblVersion->setText(lines[4] + QLatin1Char(' ') + lines[3]);
        LblCopyright->setText(lines[5]);
    } else {
        LblVersion->setText(QStringLiteral("No version info"));
    }
}

}  // namespace quorvel
