#pragma once
// The report catalogue: every report of the library by display name and
// category, with its dialog class and, for a report that is one mode of a
// dialog, the routines that run that mode. Report units register their
// dialogs under their catalogue names; a name the catalogue lacks is
// refused. Menus show every entry and enable those whose report is built
// (ReportAvailable). A module program's shell reaches the catalogue through
// the library's entry points (zarn/base/ReportLibrary.h).

#include "zarn/reports/ZarnReportBase.h"

#include <memory>
#include <vector>

namespace zarn::reports {

enum class TZarnReportCat : quint8 {
    rcAD = 0, rcAP = 1, rcAR = 2, rcGL = 3, rcIP = 4, rcJC = 5, rcOE = 6, rcRP = 7, rcSD = 8, rcCM = 9, rcShared = 10
};

QString GetNameOfReportCat(TZarnReportCat cat);

using TReportRoutine = std::function<void(db::ConnectionPtr, QWidget *owner, const QString &userName)>;
using TEmailReportRoutine =
    std::function<TReportResults(db::ConnectionPtr, QWidget *owner, const QString &userName,
                                 const TOptionList &options, const TDirectEmailInfo &emailInfo, QString &errorText)>;

class TZarnReportInfo {
public:
    QString Name;
    TZarnReportCat ReportCat = TZarnReportCat::rcAD;
    // The dialog class; null while its report unit is not built.
    std::shared_ptr<const TZarnReportClass> DataForm;
    TReportRoutine Report;           // a mode's run; empty for a plain dialog
    TEmailReportRoutine EmailReport; // its e-mail twin
    int ReportNumber = 1;

    void Assign(const TZarnReportInfo &source) { *this = source; }
    // Runs the entry: its mode routine, else its dialog; nothing when not built.
    void Run(db::ConnectionPtr connection, QWidget *owner, const QString &userName) const;
};

// Empties `list`, then appends all 134 entries in catalogue order.
void GetReportList(std::vector<std::unique_ptr<TZarnReportInfo>> &list);

// Registers the dialog of catalogue entry `name`, with the mode routines of
// that entry when it is a mode. False (and nothing registered) for a name
// the catalogue lacks.
bool RegisterReport(const QString &name, const TZarnReportClass &dialogClass, TReportRoutine report = {},
                    TEmailReportRoutine emailReport = {});
// Whether the report of catalogue entry `name` (or of the dialog class so
// named) is built and registered.
bool ReportAvailable(const QString &name);
// Forgets every registration (tests).
void ClearReportRegistrations();

// The entry named `name`, or else the one whose dialog class is named so
// (some menus name the dialog); null when neither is in the catalogue.
std::unique_ptr<TZarnReportInfo> FindReportEntry(const QString &name);

// Registers every built report unit under its catalogue entry, once.
void InstallReportUnits();

} // namespace zarn::reports
