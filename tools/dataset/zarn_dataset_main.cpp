// zarn-dataset: creates or upgrades a dataset.
//   zarn-dataset create PATH [--demo] [--admin-password PW] [--today YYYY-MM-DD]
//   zarn-dataset upgrade PATH
// --today makes the dataset for another day than the clock's: its periods
// are that day's year and the demo's documents are dated around it.
#include "DatasetCommand.h"

#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // A graphical application without a screen, so that the demo's track
    // layout pictures get their letters.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    auto usage = [&] {
        err << "usage: zarn-dataset create PATH [--demo] [--admin-password PW] [--today YYYY-MM-DD]\n"
               "       zarn-dataset upgrade PATH\n";
        return 2;
    };
    if (args.size() < 2)
        return usage();
    try {
        if (args[0] == QLatin1String("create")) {
            zarn::tools::CreateOptions opt;
            opt.path = args[1];
            for (int i = 2; i < args.size(); ++i) {
                if (args[i] == QLatin1String("--demo")) {
                    opt.demo = true;
                } else if (args[i] == QLatin1String("--admin-password") && i + 1 < args.size()) {
                    opt.adminPassword = args[++i];
                } else if (args[i] == QLatin1String("--today") && i + 1 < args.size()) {
                    opt.today = QDate::fromString(args[++i], Qt::ISODate);
                    if (!opt.today.isValid()) {
                        err << "zarn-dataset: --today takes a date as YYYY-MM-DD, not " << args[i] << "\n";
                        return 2;
                    }
                } else {
                    return usage();
                }
            }
            const auto r = zarn::tools::createDataset(opt);
            out << "Created " << zarn::db::displayPath(opt.path) << (opt.demo ? " with demonstration data" : "") << ".\n";
            if (r.passwordGenerated)
                out << "Administrator " << r.adminUser << ", password " << r.adminPassword
                    << " (shown this once; change it after the first log on).\n";
            if (!r.managerPassword.isEmpty())
                out << "Demo manager " << r.managerUser << ", override password " << r.managerPassword
                    << " (shown this once).\n";
            return 0;
        }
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
    return 1;
}
