#pragma once
// The per-user settings file Zarn.INI, shared by every program of the suite:
// $XDG_CONFIG_HOME/Halvorn/Zarn/Zarn.INI (~/.config/Halvorn/Zarn/ when unset).

#include "zarn/base/IniFile.h"

#include <QString>

namespace zarn {

inline const QString kIniSetup = QStringLiteral("SETUP");
inline const QString kIniDataSet = QStringLiteral("DATASET_ADS");
inline const QString kIniDisplay = QStringLiteral("DISPLAY_ADS");
inline const QString kIniWindows = QStringLiteral("WINLTWH");
inline const QString kIniToolbar = QStringLiteral("TOOLBAR");
inline const QString kIniDataSets = QStringLiteral("AVAILDATASETS_ADS");

// The folder of the settings file, not created.
QString ZarnIniFolder();
// Full path of the settings file; creates its folder when missing (the path
// is answered even when that fails).
QString GetZarnIniFile();
// The settings file itself.
IniFile ZarnIni();

// The dataset the launcher chose (`SETUP`/`DATASET_ADS`) and its caption text
// (`DISPLAY_ADS`); empty when not set.
struct IniDataSet {
    QString path;
    QString display;
};
IniDataSet ReadIniDataSet(const IniFile &ini = ZarnIni());
bool WriteIniDataSet(const IniDataSet &dataSet, IniFile ini = ZarnIni());

// The name the running program is known by in the settings file: its file
// name without extension, in the case it has on disk.
QString ProgramKeyName();

} // namespace zarn
