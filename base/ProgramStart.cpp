#include "zarn/base/ProgramStart.h"

#include <QByteArray>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {

namespace {

// A folder this user owns and only this user may enter.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Made by an earlier start under a looser umask, or opened up since.
    return (st.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

QByteArray tempFolder()
{
    const QByteArray tmp = qgetenv("TMPDIR");
    return tmp.startsWith('/') ? tmp : QByteArrayLiteral("/tmp");
}

void say(FILE *to, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace

QString UsePrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return qEnvironmentVariable("XDG_RUNTIME_DIR");
    // One name per user, so that every program of the user finds the same
    // locks, whichever started it.
    const QByteArray shared = tempFolder() + "/zarn-runtime-" + QByteArray::number(::geteuid());
    QByteArray folder = shared;
    if ((::mkdir(shared.constData(), 0700) != 0 && errno != EEXIST) || !isPrivateFolder(shared)) {
        // Someone else holds the name: a folder of this program's own keeps
        // the locks private, at the price of the one-copy rule.
        folder = shared + "-XXXXXX";
        if (!::mkdtemp(folder.data()))
            return {};
        say(stderr, QStringLiteral("%1: %2 is not a private folder of this user; using %3\n")
                        .arg(QString::fromLocal8Bit(program_invocation_short_name), QString::fromLocal8Bit(shared),
                             QString::fromLocal8Bit(folder)));
    }
    qputenv("XDG_RUNTIME_DIR", folder);
    return QString::fromLocal8Bit(folder);
}

void MatchPatternsInterpreted()
{
    if (!qEnvironmentVariableIsSet("QT_ENABLE_REGEXP_JIT"))
        qputenv("QT_ENABLE_REGEXP_JIT", "0");
}

std::optional<int> StartProgram(int argc, char **argv, const ProgramHelp &help)
{
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        say(stdout, QStringLiteral("Usage: %1 %2\n       %1 --help\n\n%3\n\n%4")
                        .arg(program, help.arguments, help.description.trimmed(), EnvironmentHelp()));
        return 0;
    }
    UsePrivateRuntimeFolder();
    MatchPatternsInterpreted();
    return std::nullopt;
}

} // namespace zarn
