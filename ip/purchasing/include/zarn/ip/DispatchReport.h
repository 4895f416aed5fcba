#pragma once
// The purchase-order dispatch report's writer: orders with a dispatch date,
// by date and vendor, each line's quantity still to come; with the cost
// right also the line values with vendor, date and grand totals and the
// status legend. Dates and method keys reach the statement bound.

#include "zarn/base/KvoRept.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

namespace zarn::ip {

enum TDispatchStatus { dsAll = 0, dsUnposted, dsPosted, dsReceipted, dsBackOrder, dsClosed, dsCancelled };

struct TDispatchChoice {
    QDate start, end;        // exact: the days; approximate: the first days of the months
    bool approximate = false;
    int status = dsAll;
    QList<int> methods;      // empty: all
    bool datePerPage = false;
    bool showCosts = false;  // common right 3
};

class TDispatchReport : public TKvoReport {
public:
    explicit TDispatchReport(TDispatchChoice choice);

    // The selection statement and its bound values.
    static QString SelectSql(const TDispatchChoice &choice, QMap<QString, QVariant> &params);
    // The order's status letter; closed orders print "C", as the legend names them.
    static QString StatusLetter(bool posted, bool received, bool closed, bool apDocket, bool cancelled);

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TDispatchChoice choice_;
    TWidths widths_;
    TAligns aligns_;
    QStringList titles_;
};

// The report's choices ("Dispatch Report"): exact dates or approximate
// months, the status, one date per page. OK refuses an end before the start
// (6043) and stays open.
class TfrmDispatchReport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDispatchReport(QWidget *parent = nullptr);
    // OK: true and closes when the choices hold.
    bool Accept();
    TDispatchChoice Choice() const;

    QRadioButton *rbExact = nullptr, *rbApproximate = nullptr;
    QDateEdit *edStart = nullptr, *edEnd = nullptr;
    QComboBox *rptStatues = nullptr;
    QCheckBox *ckbDatePerPage = nullptr;
    QPushButton *bbnOK = nullptr, *bbnCancel = nullptr;
};

// The command: the dialog, then the report through the print dialog.
void RunDispatchReport();
void InstallDispatchReport();

} // namespace zarn::ip
