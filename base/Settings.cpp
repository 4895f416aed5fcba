/*
 * Works out where the program's INI file lives and reads and writes the chosen dataset in it. The
 * path is worked out afresh from the environment at each call, so no location is cached here.
 */
#include "zarn/base/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zarn {

QString ZarnIniFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/Halvorn/Zarn"));
}

QString GetZarnIniFile()
{
    const QString folder = ZarnIniFolder();
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Zarn.INI");
}

IniFile ZarnIni()
{
    return IniFile(GetZarnIniFile());
}

IniDataSet ReadIniDataSet(const IniFile &ini)
{
    return {ini.readString(kIniSetup, kIniDataSet), ini.readString(kIniSetup, kIniDisplay)};
}

bool WriteIniDataSet(const IniDataSet &dataSet, IniFile ini)
{
    // The && stops at the first failed write, so true means that both values were reported as
    // written.
    return ini.writeString(kIniSetup, kIniDataSet, dataSet.path)
        && ini.writeString(kIniSetup, kIniDisplay, dataSet.display);
}

QString ProgramKeyName()
{
    const QFileInfo fi(QCoreApplication::applicationFilePath());
    QString name = fi.fileName();
    // Only an exe suffix is cut, in upper or lower case: "Tool.EXE" gives "Tool", while "tool.bin"
    // stays whole.
    if (fi.suffix().compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0)
        name = fi.completeBaseName();
    return name;
}

} // namespace zarn
