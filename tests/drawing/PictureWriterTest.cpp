// The one picture writer: the format by the name, the file by the writer
// rule, and the system's reason when the system refuses.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "chartfiles/TempFolder.h"
#include "drawing/PictureWriter.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

PictureRequest RedSquare(int side = 64) {
    PictureRequest r;
    r.Size = QSize(side, side);
    r.Title = QStringLiteral("test");
    // The painter fills the whole canvas red, which the pixel check below reads back.
    r.Paint = [side](QPainter& p) { p.fillRect(QRect(0, 0, side, side), Qt::red); };
    return r;
}

// Many shapes of many colours: no format packs them into a kilobyte.
PictureRequest Busy() {
    // Size and title come from the 400-pixel square, and only the painter is replaced.
    PictureRequest r = RedSquare(400);
    r.Paint = [](QPainter& p) {
        // 3000 small squares in cycling hues make the encoded file far larger than the 1024-byte
        // limit set later.
        for (int i = 0; i < 3000; ++i)
            p.fillRect(QRect((i * 37) % 397, (i * 11) % 389, 3, 3), QColor::fromHsv(i % 360, 255, 128 + i % 128));
    };
    return r;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

int FileCount(const std::string& folder) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n;
}

// Runs body without root's rights (in a child as "nobody" when root, since
// root writes into any folder); the exit status is the result, 0 = passed.
int Unprivileged(const std::function<int()>& body) {
    // When not root, body runs in this process and its return value is the status.
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped before the user, because without root's user id the group can no
        // longer be changed. Exit 90 marks a failed drop as a test failure.
        if (::setegid(65534) != 0 || ::seteuid(65534) != 0) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal maps to 99, which is also nonzero.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST(PictureWriter, TheNameChoosesTheFormat) {
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.PNG")), PictureFormat::Png);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.jpeg")), PictureFormat::Jpeg);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.Jpg")), PictureFormat::Jpeg);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.svg")), PictureFormat::Svg);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.pdf")), PictureFormat::Pdf);
    EXPECT_EQ(PictureFormatOf(QStringLiteral("a.gif")), PictureFormat::Unknown);
    // A bare "png" with no dot has no extension and is Unknown.
    EXPECT_EQ(PictureFormatOf(QStringLiteral("png")), PictureFormat::Unknown);

    TempFolder dir;
    std::string reason;
    struct Case {
        const char* name;
        const char* starts;
    } cases[] = {{"a.png", "\x89PNG"}, {"a.jpg", "\xFF\xD8"}, {"a.svg", "<?xml"}, {"a.pdf", "%PDF"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WritePicture(Q(dir / c.name), RedSquare(), reason)) << c.name << ": " << reason;
        EXPECT_EQ(Slurp(dir / c.name).rfind(c.starts, 0), 0u) << c.name;
    }
    const QImage png(Q(dir / "a.png"));
    EXPECT_EQ(png.size(), QSize(64, 64));
    EXPECT_EQ(png.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_FALSE(WritePicture(Q(dir / "a.gif"), RedSquare(), reason));
    EXPECT_NE(reason.find(".png, .jpg, .svg or .pdf"), std::string::npos) << reason;
    // The refused .gif leaves no file, so only the four written pictures remain.
    EXPECT_EQ(FileCount(dir.Path()), 4);
}

TEST(PictureWriter, OnlyAMissingOrRegularFileIsWritten) {
    TempFolder dir;
    // The four targets are a FIFO, a link to a device, a link to the FIFO and a directory, none of
    // them a regular file.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink(test::DeviceToLinkTo(dir.Path()), dir / "null.png");
    std::filesystem::create_symlink(dir / "pipe.png", dir / "to-pipe.svg");
    std::filesystem::create_directory(dir / "folder.pdf");
    for (const char* name : {"pipe.png", "null.png", "to-pipe.svg", "folder.pdf"}) {
        struct stat before {}, after {};
        ASSERT_EQ(::lstat((dir / name).c_str(), &before), 0);
        std::string reason;
        EXPECT_FALSE(WritePicture(Q(dir / name), RedSquare(), reason)) << name;
        EXPECT_FALSE(reason.empty());
        ASSERT_EQ(::lstat((dir / name).c_str(), &after), 0);
        // lstat is compared before and after, so neither a link target nor a replaced entry would
        // go unnoticed.
        EXPECT_EQ(before.st_ino, after.st_ino) << name;
        EXPECT_EQ(before.st_mode, after.st_mode) << name;
    }
    EXPECT_EQ(FileCount(dir.Path()), ::geteuid() == 0 ? 5 : 4);
    // Through a link to a regular file the file is written and the link stays.
    Spit(dir / "real.png", "old");
    std::filesystem::create_symlink(dir / "real.png", dir / "link.png");
    std::string reason;
    ASSERT_TRUE(WritePicture(Q(dir / "link.png"), RedSquare(), reason)) << reason;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.png"));
    EXPECT_EQ(QImage(Q(dir / "real.png")).size(), QSize(64, 64));
}

TEST(PictureWriter, AFullDiskGivesTheSystemsReasonAndKeepsTheOldFile) {
    // A file-size limit makes the write fail part way, as a full disk would.
    TempFolder dir;
    for (const char* name : {"old.png", "old.svg", "old.pdf"}) {
        Spit(dir / name, "old");
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Over the size limit the kernel sends SIGXFSZ, which would end the process. Ignored, the
        // write fails with EFBIG instead, whose text is "File too large".
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string reason;
        const bool written = WritePicture(Q(dir / name), Busy(), reason);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written) << name;
        EXPECT_EQ(reason, "File too large") << name;
        // The failed write must leave the old content whole, not truncated.
        EXPECT_EQ(Slurp(dir / name), "old");
    }
    // No temporary file is left behind beside the three old ones.
    EXPECT_EQ(FileCount(dir.Path()), 3);
}

TEST(PictureWriter, AReadOnlyFolderIsNamedAsSuch) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "ro");
    // The parent is made reachable by others so that the unprivileged child can get to ro, whose
    // 0555 refuses writes.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
    std::string reason;
    QByteArray warm;  // the image plug-ins loaded before the fork
    ASSERT_TRUE(EncodePicture(PictureFormat::Png, RedSquare(), warm, reason));
    const int status = Unprivileged([&] {
        std::string why;
        if (WritePicture(Q(dir / "ro/a.png"), RedSquare(), why)) return 1;
        // Status 1 means the write succeeded and 2 means the reason was wrong; only a reason
        // naming read-only, without the other-program wording, gives 0.
        return why.find("read-only") != std::string::npos && why.find("another program") == std::string::npos ? 0
                                                                                                               : 2;
    });
    EXPECT_EQ(status, 0);
    // The refused write leaves nothing in the folder.
    EXPECT_EQ(FileCount(dir / "ro"), 0);
    // A missing folder is named.
    EXPECT_FALSE(WritePicture(Q(dir / "none/a.png"), RedSquare(), reason));
    EXPECT_NE(reason.find("does not exist"), std::string::npos) << reason;
}

}  // namespace
}  // namespace quorvel
