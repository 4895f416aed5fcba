#pragma once
// The start the dataset bench programs share: the application offscreen, a
// dataset made by the dataset command in a folder of its own (removed at
// the end), opened, and, as asked, prompts answered by a silent script, the
// administrator logged on and the count of runs printed.

#include "BestOf.h"
#include "DatasetCommand.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace zarn::bench {

struct DatasetStart {
    bool demo = true;     // the demonstration shop, not an empty one
    bool quiet = true;    // every prompt answered by a silent script
    bool logOn = true;    // ADMIN logged on
    int repetitions = 0;  // printed once the shop is open; 0 prints nothing
};

class BenchDataset {
    // Set before the application starts, so that no window shows.
    struct Offscreen {
        Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    };

public:
    BenchDataset(int &argc, char **argv, DatasetStart start = {}) : app_(argc, argv)
    {
        if (start.quiet)
            quiet.emplace();
        tools::CreateOptions opt;
        opt.path = dir.filePath(QStringLiteral("bench.db"));
        opt.demo = start.demo;
        opt.adminPassword = QStringLiteral("Bench1");
        tools::createDataset(opt);
        path = opt.path;
        sys = TdmSys::Create(path);
        if (start.logOn)
            SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
        if (start.repetitions > 0)
            printRepetitions(start.repetitions);
    }

    db::Connection &con() const { return *sys->MainCon(); }

private:
    Offscreen offscreen_;
    QApplication app_;

public:
    // Declared in the order they are made, so they go in the reverse one.
    std::optional<ui::ScopedScriptedPrompter> quiet;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TdmSys> sys;
};

} // namespace zarn::bench
