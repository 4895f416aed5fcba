#pragma once
// The customers and prospects with bookings that begin in a date range,
// optionally of chosen contractors or disciplines, written to the Ruvo
// customer file.

#include "zarn/db/Connection.h"
#include "zarn/sd/RuvoCustXml.h"

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <memory>

class QLineEdit;
class QPushButton;

namespace zarn::db {
class Table;
}
namespace zarn::reportcontrols {
class TKvoRptDateRng;
class TKvoADSRptAllListBox;
} // namespace zarn::reportcontrols

namespace zarn::sd {

struct TRuvoSelection {
    QDate Start, End;
    QStringList Contractors; // empty: every contractor
    QStringList Disciplines; // empty: every discipline
};

// The document of the selection's customers, one "customer" a customer or
// prospect however many bookings it has. `pairs` receives the number of
// customer and prospect keys the selection found.
std::unique_ptr<TXMLCustomerdatabaseType> BuildRuvoCustomers(const db::ConnectionPtr &con, const TRuvoSelection &selection,
                                                             int *pairs = nullptr);

// The file name box's rule: no extension gives ".xml"; any other extension
// than .xml (in any case) raises "File is not a XML file".
QString RuvoFileName(const QString &typed);

// Builds the whole document and only then writes it (over a temporary file
// renamed over `fileName`). Nothing selected raises 6002 and writes no file.
// Answers the number of "customer" elements written.
int ExportCustomersToRuvo(const db::ConnectionPtr &con, const TRuvoSelection &selection, const QString &fileName);

class TfrmExportToRuvo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExportToRuvo(QWidget *parent = nullptr);
    ~TfrmExportToRuvo() override;

    // The OK rule: both dates, a file name, and each list All or picked.
    bool CanExport() const;
    TRuvoSelection Selection() const;
    // Leaving the file name box: false when the name was refused or the
    // replacement not wanted (the focus is back in the box).
    bool edFileNameExit();
    // OK: checks, then writes; the dialog closes once the dates pass.
    void ExportCustomers();
    void actPickExecute();

    reportcontrols::TKvoRptDateRng *rptDates;
    QLineEdit *edFileName;
    reportcontrols::TKvoADSRptAllListBox *rptAllLbDiscipline, *rptAllLbContractor;
    QPushButton *bbnOK, *bbnCancel, *bbnPick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateOK();
    db::ConnectionPtr con_;
    QString tempName_;
    std::unique_ptr<db::Table> dates_;
    QWidget *lastFocus_ = nullptr;
};

// The program's "Export Customers to Ruvo Customer XML" command.
void ShowExportToRuvo();

} // namespace zarn::sd
