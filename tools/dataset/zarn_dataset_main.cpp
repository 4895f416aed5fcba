// zarn-dataset: creates or upgrades a dataset.
//   zarn-dataset create PATH [--demo] [--admin-password PW | --admin-password-file FILE]
//                           [--password-file FILE] [--today YYYY-MM-DD]
//   zarn-dataset upgrade PATH
// --today makes the dataset for another day than the clock's: its periods
// are that day's year and the demo's documents are dated around it.
#include "DatasetCommand.h"
#include "LogOnFile.h"

#include "zarn/base/ProgramStart.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"

#include <QFile>
#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

// The first line of FILE ("-": standard input), without its line end; the
// way to give the password that no process list shows.
std::optional<QString> readPasswordLine(const QString &file)
{
    QFile f;
    // The comma expression sets the name and then yields the result of open, so both branches give
    // a bool. Standard input needs no name.
    const bool opened = file == QLatin1String("-") ? f.open(stdin, QIODevice::ReadOnly)
                                                   : (f.setFileName(file), f.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    // At most 4096 bytes are taken; later lines are ignored.
    QByteArray line = f.readLine(4096);
    // A loop, because a line from a Windows editor ends in two characters: "secret\r\n" becomes
    // "secret". Trailing blanks are kept as part of the password.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // A blank first line counts as no password, just like a file that cannot be opened, so the
    // caller stops instead of going on with an empty one.
    if (line.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(line);
}

} // namespace

// Answers 0 when the command succeeded, 2 when the command line or a value in it is unusable, and
// 1 when the work itself threw. StartProgram may end the run earlier with its own code.
int main(int argc, char **argv)
{
    const zarn::ProgramHelp help{
        QStringLiteral("create PATH [--demo] [--admin-password PW | --admin-password-file FILE]\n"
                       "                           [--password-file FILE] [--today YYYY-MM-DD]\n"
                       "       zarn-dataset upgrade PATH"),
        QStringLiteral("create makes a new dataset at PATH (a SQLite file or a PostgreSQL URI): every\n"
                       "table, the rows a first start needs and the administrator ADMIN, with the\n"
                       "password PW or a generated one that is shown once; --admin-password-file\n"
                       "reads PW from the first line of FILE (- for standard input), so that no\n"
                       "process list shows it; --demo adds the demo shop\n"
                       "and its manager MANAGER, whose override password is generated too.\n"
                       "--password-file keeps the generated passwords in FILE as well, a file\n"
                       "only you can read (./run keeps them beside the demo dataset).\n"
                       "--today makes the dataset for that day instead of the clock's.\n"
                       "upgrade adds to the dataset at PATH what this version declares and it lacks.")};
    // Comes before the QApplication is built, so a run that ends here needs no display platform.
    if (const std::optional<int> done = zarn::StartProgram(argc, argv, help))
        return *done;
    // A graphical application without a screen, so that the demo's track
    // layout pictures get their letters and its postings their (unshown)
    // posting window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while constructing this object, so QT_QPA_PLATFORM must be set
    // by now. A value already in the environment is kept.
    QApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    // Answers the exit code as well, so that a caller can print the usage and leave in one
    // statement.
    auto usage = [&] {
        err << "usage: zarn-dataset create PATH [--demo] [--admin-password PW | --admin-password-file FILE]\n"
               "                           [--password-file FILE] [--today YYYY-MM-DD]\n"
               "       zarn-dataset upgrade PATH\n"
               "       zarn-dataset --help\n";
        return 2;
    };
    // Both commands need at least their own name and a PATH.
    if (args.size() < 2)
        return usage();
    try {
        if (args[0] == QLatin1String("create")) {
            zarn::tools::CreateOptions opt;
            QString passwordFile;
            opt.path = args[1];
            // Options start after the command and PATH. One that takes a value moves i past it,
            // and as the last word, without a value, it fails its test and ends in the usage. When
            // an option is repeated the later one wins, also between --admin-password and
            // --admin-password-file.
            for (int i = 2; i < args.size(); ++i) {
                if (args[i] == QLatin1String("--demo")) {
                    opt.demo = true;
                } else if (args[i] == QLatin1String("--admin-password") && i + 1 < args.size()) {
                    opt.adminPassword = args[++i];
                } else if (args[i] == QLatin1String("--admin-password-file") && i + 1 < args.size()) {
                    const QString file = args[++i];
                    // Read while parsing, so an unreadable file stops the run before any dataset
                    // is made.
                    const std::optional<QString> password = readPasswordLine(file);
                    if (!password) {
                        err << "zarn-dataset: no password could be read from "
                            << (file == QLatin1String("-") ? QStringLiteral("standard input") : file) << "\n";
                        return 2;
                    }
                    opt.adminPassword = *password;
                } else if (args[i] == QLatin1String("--today") && i + 1 < args.size()) {
                    // fromString gives an invalid date for a wrong format and for a day that does
                    // not exist, such as 2025-02-30. By then i points at the value, which is why
                    // the message can quote args[i].
                    opt.today = QDate::fromString(args[++i], Qt::ISODate);
                    if (!opt.today.isValid()) {
                        err << "zarn-dataset: --today takes a date as YYYY-MM-DD, not " << args[i] << "\n";
                        return 2;
                    }
                } else if (args[i] == QLatin1String("--password-file") && i + 1 < args.size()) {
                    passwordFile = args[++i];
                } else {
                    return usage();
                }
            }
            // Reached only once the whole command line has been accepted, so a mistyped option
            // leaves nothing half made.
            const auto r = zarn::tools::createDataset(opt);
            out << "Created " << zarn::db::displayPath(opt.path) << (opt.demo ? " with demonstration data" : "") << ".\n";
            // Shown once here; kept besides only in the file asked for.
            const char *once = passwordFile.isEmpty() ? "shown this once; " : "";
            // A password given by the caller is not echoed; only a generated one is printed.
            if (r.passwordGenerated)
                out << "Administrator " << r.adminUser << ", password " << r.adminPassword << " (" << once
                    << "change it after the first log on).\n";
            if (!r.managerPassword.isEmpty())
                out << "Demo manager " << r.managerUser << ", override password " << r.managerPassword
                    << (passwordFile.isEmpty() ? " (shown this once).\n" : ".\n");
            if (!r.clerkPassword.isEmpty())
                out << "Demo clerk " << r.clerkUser << ", password " << r.clerkPassword
                    << (passwordFile.isEmpty() ? " (shown this once).\n" : ".\n");
            // The dataset exists and the passwords are already in the output by now. If the file
            // cannot be written, the run therefore ends with 1 but still shows them. With nothing
            // generated the call answers false and the message is left out.
            if (!passwordFile.isEmpty() && zarn::tools::writeLogOnFile(passwordFile, opt.path, r))
                out << "The generated passwords are kept in " << passwordFile << " (readable only by you).\n";
            return 0;
        }
        // Takes no options: a further word after PATH leads to the usage below.
        if (args[0] == QLatin1String("upgrade") && args.size() == 2) {
            const QStringList changes = zarn::tools::upgradeDataset(args[1]);
            for (const QString &c : changes)
                out << c << "\n";
            out << "Upgraded " << zarn::db::displayPath(args[1]) << (changes.isEmpty() ? " (nothing to do)" : "") << ".\n";
            return 0;
        }
        return usage();
    } catch (const zarn::db::DbError &e) {
        err << "zarn-dataset: " << e.message() << "\n";
    } catch (const std::exception &e) {
        err << "zarn-dataset: " << e.what() << "\n";
    }
    // Reached only after one of the handlers above, since each path through the try block returns.
    return 1;
}
