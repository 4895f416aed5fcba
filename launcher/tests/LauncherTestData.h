#pragma once
// A dataset for the launcher's tests: every declared table, the Sys row, the
// version rows, users with passwords and rights, and the program's system
// data module connected to it. The settings file lives in a scratch folder.

#include "../../base/sys/tests/SysTestData.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Settings.h"
#include "zarn/base/TblSys.h"
#include "zarn/test/PasswordHash.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

namespace zarn::launchertest {

using systest::ScopedEnv;

inline void setPassword(db::Connection &con, const QString &user, const QString &password)
{
    con.execute(QStringLiteral("UPDATE NAMES SET PASSWORD = :P WHERE USERNAME = :U"),
                {{QStringLiteral("P"), test::passwordHash(password.toUpper())}, {QStringLiteral("U"), user}});
}

inline QList<int> messageNumbers(const ui::ScriptedPrompter &p)
{
    QList<int> numbers;
    for (const ui::PromptRecord &r : p.records())
        if (r.kind != ui::MessageKind::Input)
            numbers << r.number;
    return numbers;
}

inline QStringList messageTexts(const ui::ScriptedPrompter &p)
{
    QStringList texts;
    for (const ui::PromptRecord &r : p.records())
        if (r.kind != ui::MessageKind::Input)
            texts << r.text;
    return texts;
}

// Empty executable files for every module program, so that every button
// finds its program.
inline void installFakeModules(const QString &folder)
{
    for (int i = 0; i < kModuleCount; ++i) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(ModuleTableEntry(i).program)));
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
}

// A copy of the built program `name` with the libraries it loads, in
// `folder`: another installation of it. Answers the copy's path.
inline QString installCopy(const QString &name, const QString &folder, bool withLanguageLibrary = true)
{
    const QString bin = test::binDir();
    const QString program = QDir(folder).filePath(name);
    if (!QFile::copy(bin + QLatin1Char('/') + name, program))
        return {};
    for (const QString &library : QDir(bin).entryList({QStringLiteral("lib*.so")}))
        if (library != QLatin1String("libZarnEnglish.so") || withLanguageLibrary)
            if (!QFile::copy(bin + QLatin1Char('/') + library, QDir(folder).filePath(library)))
                return {};
    return program;
}

struct LauncherData : systest::SysDataset {
    QTemporaryDir config;
    QTemporaryDir runtime;
    ScopedEnv configEnv{"XDG_CONFIG_HOME", config.path()};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
    std::unique_ptr<TdmSys> dm;

    LauncherData()
    {
        systest::insertVersion(*con, QStringLiteral("MN"));
        systest::insertUser(*con, QStringLiteral("ADMIN"), QStringLiteral("9"));
        con->execute(QStringLiteral("UPDATE NAMES SET DISPLAYNM = 'Administrator' WHERE USERNAME = 'ADMIN'"));
        setPassword(*con, QStringLiteral("ADMIN"), QStringLiteral("admin"));
        QList<int> all;
        for (int menu = 1; menu <= 30; ++menu)
            all << menu;
        systest::grant(*con, QStringLiteral("ADMIN"), 1, QStringLiteral("QX"), all);
        QDir().mkpath(ZarnIniFolder());
        WriteIniDataSet({ds.path(), QStringLiteral("Test shop")});
    }

    // The program's data module, connected as a program would be.
    TdmSys &connectDm()
    {
        if (!dm) {
            dm = std::make_unique<TdmSys>();
            dm->ConnectDataSet(ds.path());
        }
        return *dm;
    }

    // Lists the test dataset (and any others) in the settings file.
    void listDataSets(const QList<QPair<QString, QString>> &entries)
    {
        IniFile ini = ZarnIni();
        ini.writeInteger(kIniDataSets, QStringLiteral("COUNT"), int(entries.size()));
        for (int i = 0; i < entries.size(); ++i) {
            ini.writeString(kIniDataSets, QStringLiteral("DS_%1").arg(i + 1), entries[i].first);
            ini.writeString(kIniDataSets, QStringLiteral("DSD_%1").arg(i + 1), entries[i].second);
        }
    }
};

} // namespace zarn::launchertest
