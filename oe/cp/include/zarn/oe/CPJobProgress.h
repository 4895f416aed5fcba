#pragma once
// "Job Progress": the stage tree of one chosen order's critical path as a
// text report. The dialog lists the orders that carry a path (found and
// ordered by customer, order, sales person or date, every find text bound);
// the body prints the stages indented under their parents with ">" on the
// order's current stage.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QDate>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::reportcontrols {
class TKvoRptRadioGroup;
}

namespace zarn::oe {

class TfrmCPRptJobInfo : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    explicit TfrmCPRptJobInfo(const db::ConnectionPtr &con, QWidget *parent = nullptr);

    struct Row {
        QString id, company, number, salesman, total;
        QDate date;
        int stage = -1;
    };

    // Re-reads the list; a find by Created that is no date raises 6023 and
    // leaves the list as it was.
    void BuildList();
    const std::vector<Row> &Rows() const { return rows_; }
    // The chosen order; null when none.
    const Row *Chosen() const;
    const db::ConnectionPtr &Connection() const { return con_; }

    QLineEdit *edFind;
    QPushButton *btnFind, *bbnOK, *bbnCancel, *bbnHelp;
    reportcontrols::TKvoRptRadioGroup *rgFindBy, *rgOrderBy;
    QCheckBox *cbDescending;
    QTableWidget *grid;
    reportcontrols::TKvoRptNVC *KvoNVC_Order;

private:
    void showRows();
    void requery();

    db::ConnectionPtr con_;
    std::vector<Row> rows_;
};

class TCPJobProgressReport : public TKvoReport {
public:
    explicit TCPJobProgressReport(const db::ConnectionPtr &con);
    TfrmCPRptJobInfo &Dialog() const { return *dialog_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    TfrmCPRptJobInfo *dialog_;
};

void RunJobProgressReport();

} // namespace zarn::oe
