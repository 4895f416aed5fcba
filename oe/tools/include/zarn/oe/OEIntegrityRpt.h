#pragma once
// "Order Entry Invoice and Credit Integrity Report.": every completed,
// unposted invoice and credit note (all, of chosen departments, or completed
// by chosen users) checked header, lines and totals, one line per problem
// under department and salesperson headings that appear only for groups with
// a problem. Stored amounts off by less than 0.50 are corrected on the spot
// and marked "*". The tax and cash accounts of the system are checked last.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Connection.h"
#include "zarn/reportcontrols/KvoRptCom.h"

#include <QStringList>

namespace zarn::oe {

class TfrmOEPost2IntegrityReport;

class TOEIntegrityRpt : public TKvoReport {
public:
    enum class Scope { All, Departments, Users };
    // Departments and users are plain names; they are bound, never quoted
    // into the text.
    TOEIntegrityRpt(db::ConnectionPtr con, Scope scope = Scope::All, const QStringList &names = {});
    ~TOEIntegrityRpt() override;

    struct Problem {
        QString type, number, customer, company, text;
        bool fixed = false;
    };
    // Every problem line of the last run, in report order (tests read them).
    const QList<Problem> &Problems() const { return problems_; }

protected:
    void Header() override;
    bool MakeReport() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    TfrmOEPost2IntegrityReport *form_ = nullptr; // owned by the report
    db::ConnectionPtr con_;
    QList<Problem> problems_;
};

// The report's data form: the documents its entry chose (every completed,
// unposted invoice and credit note, or those of the departments or of the
// completing users given) as one statement whose names are bound values.
// It has no option lines.
class TfrmOEPost2IntegrityReport : public reportcontrols::TKvoRptForm {
    Q_OBJECT
public:
    TfrmOEPost2IntegrityReport(TOEIntegrityRpt::Scope scope, const QStringList &names, QWidget *parent = nullptr);

    const QString &DocumentSql() const { return sql_; }
    const db::Params &DocumentParams() const { return params_; }

private:
    QString sql_;
    db::Params params_;
};

void RunOEIntegrityReport();
void RunOEIntegrityReportByUser();
void RunOEIntegrityReportByDepartment();

} // namespace zarn::oe
