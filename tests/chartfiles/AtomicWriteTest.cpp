// The one rule of every writer: only a missing or regular file is replaced,
// its owner, group and permissions stay, a killed writer's temporary file is
// cleared by the next writer, and a stranger's lock file is named as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "chartfiles/ChartText.h"
#include "chartfiles/TempFolder.h"

namespace quorvel {
namespace {

using test::Slurp;
using test::Spit;
using test::TempFolder;

// This one id is used both as the user and as the group, for switching the child process and for
// chown.
constexpr uid_t kNobody = 65534;

// The tests compare folder listings to prove that no temporary or stray file is left behind.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Runs `body` in a child process as the user "nobody"; its exit status is
// the result (0 = passed). Only root can switch users.
int AsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first because, once the effective user is no longer root, setegid
        // is refused. Exit code 90 marks a switch that failed.
        if (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that dies by a signal gives 99, which is distinct from the 0, 1 and 2 the test
    // bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// The targets are a pipe, a link to a device, a link to the pipe, a folder and, for root, a device
// node. Each write must fail with a Write error and leave the entry's inode and mode exactly as
// they were.
TEST(AtomicWrite, NothingButARegularFileIsReplaced) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink(test::DeviceToLinkTo(dir.Path()), dir / "null.png");
    std::filesystem::create_symlink(dir / "pipe.png", dir / "to-pipe.png");
    std::filesystem::create_directory(dir / "folder.png");
    std::vector<std::string> targets = {"pipe.png", "null.png", "to-pipe.png", "folder.png"};
    if (::geteuid() == 0) {  // a device node of its own
        ASSERT_EQ(::mknod((dir / "device.png").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
        targets.push_back("device.png");
    }
    for (const std::string& name : targets) {
        struct stat before {}, after {};
        ASSERT_EQ(::lstat((dir / name).c_str(), &before), 0);
        auto e = WriteFileAtomically(dir / name, "picture");
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->kind, ChartFileError::Kind::Write);
        EXPECT_TRUE(e->message.find("not a regular file") != std::string::npos ||
                    e->message.find("folder") != std::string::npos)
            << e->message;
        ASSERT_EQ(::lstat((dir / name).c_str(), &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino) << name;
        EXPECT_EQ(before.st_mode, after.st_mode) << name;
    }
    EXPECT_EQ(Names(dir.Path()).size(), targets.size() + (::geteuid() == 0 ? 1 : 0));
}

TEST(AtomicWrite, ATemporaryOfAKilledWriterIsRemovedByTheNext) {
    TempFolder dir;
    // A process id that is surely gone: a child that has been reaped.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The temporaries follow the pattern dot, target name, dot, process id, dash, hex, .tmp. Only
    // this one, which names a dead process, may be removed.
    const std::string stale = ".a.hcx." + std::to_string(gone) + "-0badf00d.tmp";
    const std::string alive = ".a.hcx." + std::to_string(::getppid()) + "-0badf00d.tmp";
    // Each name here must survive. They are: a live process's temporary (the parent of the test),
    // one with no process id, one for another target, one without the leading dot, and one whose
    // suffix is not hex.
    const std::set<std::string> others = {alive, ".a.hcx.0123456789abcdef.tmp", ".b.hcx." + std::to_string(gone) +
                                          "-0badf00d.tmp", "a.hcx.tmp", ".a.hcx." + std::to_string(gone) + "-x.tmp"};
    Spit(dir / stale, std::string(1000, 'x'));
    for (const auto& name : others) Spit(dir / name, "someone's");
    ASSERT_FALSE(WriteFileAtomically(dir / "a.hcx", "0\r\n"));
    std::set<std::string> expected = others;
    expected.insert("a.hcx");
    EXPECT_EQ(Names(dir.Path()), expected);
}

// Runs only as root. The file goes to the nobody user with mode 0640, and after the write its
// owner, group and mode must be unchanged while its content is new.
TEST(AtomicWrite, OwnerGroupAndPermissionsAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    TempFolder dir;
    const std::string path = dir / "theirs.hcx";
    Spit(path, "0\r\n");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_FALSE(WriteFileAtomically(path, "1\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Slurp(path), "1\r\n");
}

TEST(AtomicWrite, AnOwnerThatCannotBeKeptIsNotTakenOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    // The folder is opened to everyone so that the nobody user can create a temporary file in it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string path = dir / "roots.hcx";
    Spit(path, "0\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);  // writable by anyone, owned by root
    // The nobody user can write the file but cannot hand a new one to root, so the writer must
    // refuse. Status 1 means it wrote anyway and 2 means the message did not name the owner.
    const int status = AsNobody([&] {
        auto e = WriteFileAtomically(path, "1\r\n");
        if (!e) return 1;
        return e->message.find("belongs to user root") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(Slurp(path), "0\r\n");
    // Neither the content nor the owner changed, and no temporary file was left in the folder.
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"roots.hcx"});
}

TEST(AtomicWrite, AStrangersLockFileIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::string path = dir / "shared.hcx";
    Spit(path, "0\r\n");
    // A lock file left behind and owned by root, with mode 0644, cannot be taken over by the
    // nobody user.
    Spit(UserFileLockPath(path), "");  // left by root's killed writer
    ASSERT_EQ(::chmod(UserFileLockPath(path).c_str(), 0644), 0);
    const int status = AsNobody([&] {
        UserFileLock lock;
        // The short 10 ms wait makes Acquire give up quickly. Its message must name both the lock
        // file's owner and the lock file's path.
        auto e = lock.Acquire(path, std::chrono::milliseconds(10));
        if (!e) return 1;
        const std::string want = "locked by a lock file owned by user root: " + UserFileLockPath(path);
        return e->message.find(want) != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace quorvel
