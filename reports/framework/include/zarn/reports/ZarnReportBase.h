#pragma once
// The base of every report dialog of the report library. A module program
// runs a report by calling RunNormal on the dialog class with its open
// connection, its main window and the user name: the dialog is built on that
// connection (no new log-on), reads the accounting layout and output
// settings from Sys once, creates its report writer, is shown modally and on
// OK sends the report to the output dialog. RunNormalEmail runs the same
// dialog unattended: saved options in place of the user, the report mailed
// as a PDF, the outcome returned.
//
// A report unit declares its writer (a TKvoReport_Package descendant whose
// MakeReport reads the dialog through Form()) and its dialog (a descendant of
// this class that builds its controls in its constructor, overrides
// GetReportClass and, as a static, GetReportDefaults), and registers the
// dialog under its catalogue name (ZarnReports.h). Dialogs are built through
// Create<Form>(...), never with `new` alone.

#include "zarn/db/Connection.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reports/KvoReptPackage.h"
#include "zarn/reports/ReportDefaults.h"
#include "zarn/reports/ReportOptions.h"

#include <QString>
#include <functional>
#include <memory>

namespace zarn::reports {

using reportcontrols::TKvoRptForm;

// The e-mail target an unattended caller passes in.
using TDirectEmailInfo = TEmailInfo;

class TZarnReportBase;

// A report dialog class as callers hold it: how to make one and how it
// describes its parameters.
struct TZarnReportClass {
    QString ClassName;
    std::function<std::unique_ptr<TZarnReportBase>(db::ConnectionPtr, QWidget *, const QString &)> Create;
    std::function<void(TDefaultList &)> GetReportDefaults;
};

class TZarnReportBase : public TKvoRptForm {
    Q_OBJECT
public:
    // Reads Sys on `connection`; a missing field or a failing connection
    // raises.
    TZarnReportBase(db::ConnectionPtr connection, QWidget *owner, const QString &userName);
    ~TZarnReportBase() override;

    // Builds a dialog: its constructor makes its controls, then every
    // dataset and list box of the form is put on the dialog's connection and
    // the report writer is made.
    template <typename Form, typename... Args>
    static std::unique_ptr<Form> Create(db::ConnectionPtr connection, QWidget *owner, const QString &userName,
                                        Args &&...args)
    {
        auto form = std::make_unique<Form>(std::move(connection), owner, userName, std::forward<Args>(args)...);
        static_cast<TZarnReportBase &>(*form).Construct();
        return form;
    }

    // The class record of dialog class Form.
    template <typename Form>
    static TZarnReportClass ClassOf(const QString &className)
    {
        return {className,
                [](db::ConnectionPtr c, QWidget *o, const QString &u) -> std::unique_ptr<TZarnReportBase> {
                    return Create<Form>(std::move(c), o, u);
                },
                [](TDefaultList &d) { Form::GetReportDefaults(d); }};
    }

    // The interactive run: shown modally, on OK the output dialog; the
    // dialog is freed in every case and exceptions pass to the caller.
    static void RunNormal(const TZarnReportClass &dialogClass, db::ConnectionPtr connection, QWidget *owner,
                          const QString &userName);
    // The unattended run: never shown; options applied, report made and
    // mailed; the writer's result and error text. Failures before the report
    // is made (building the dialog, applying options) raise.
    static TReportResults RunNormalEmail(const TZarnReportClass &dialogClass, db::ConnectionPtr connection,
                                         QWidget *owner, const QString &userName, const TOptionList &options,
                                         const TDirectEmailInfo &emailInfo, QString &errorText);
    // The same for a dialog already made (a mode of a report).
    static void RunForm(std::unique_ptr<TZarnReportBase> form);
    static TReportResults RunFormEmail(std::unique_ptr<TZarnReportBase> form, const TOptionList &options,
                                       const TDirectEmailInfo &emailInfo, QString &errorText);

    // The dialog shown modally, as the runs show it; its QDialog result. A
    // unit without a parameter form answers Accepted without showing one.
    virtual int ShowModal();

    // The defaults of the dialog's parameter controls; the base has none.
    static void GetReportDefaults(TDefaultList &defaults) { defaults.Clear(); }
    // Applies saved values to the controls named by the items; an item that
    // names no control, or a control of another kind, is skipped.
    virtual void LoadFromOptions(const TOptionList &options);

    // A new temporary table name "#RPT_" + ten letters and digits.
    QString GetNextTemp() const;
    QString BuildAcct(const QString &entity, const QString &cstCtr, const QString &acct) const;
    QString GetEntity(const QString &acct) const;
    QString GetCstCtr(const QString &acct) const;
    QString MakeAcct(const QString &acct) const;
    void SetUserName(const QString &value) { UserName = value; }

    TKvoReport_Package &Writer() const { return *Report; }

    db::ConnectionPtr Connection;
    QString UserName;
    bool MultiLoc = false, MultiAcct = false;
    QString Locs, CstCtrMask;
    int EntPos = 0, EntLen = 0;
    QString EntityBlanks;
    bool Entity1st = false;
    int CstCtrPos = 0, CstCtrLen = 0;
    QChar MaskChar;
    int AcctPos = 0, AcctLen = 0;
    QString EntMask;
    int AcctLength = 0;
    QString AcctBlanks, CstCtrBlanks;
    QString EditMask;
    int CommMode = 0;
    QString PriceFormat, QtyFormat;
    std::unique_ptr<TKvoReport_Package> Report;
    QString APPeriod, APHoldAcct, FedTxAcctI, WHoldTaxGL, ARPeriod, GLPeriod, RptPDStart, RptPDEnd;
    int AcctPDs = 0;
    bool GLSuppress = false, RollUpChks = false;
    QString FedTxAcct;

protected:
    // A new writer of this dialog's report class.
    virtual std::unique_ptr<TKvoReport_Package> GetReportClass() = 0;

private:
    void Construct();
    void ReadSys();

    QString company_, pdfPath_, sprdSheet_, mailTemp_;
};

// ",0.00;-,0.00;,0.00" for two decimals; ",0;-,0;,0" for none.
QString DecimalsFormat(int decimals);

} // namespace zarn::reports
