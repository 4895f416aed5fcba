/*
 * Gives tests a complete report whose behaviour they can change from outside. The framework
 * constructs the writer, so tests can't pass it anything directly; they go through function-level
 * statics instead. The writer takes the orientation in its constructor and the body in MakeReport,
 * and leaves its lines per page behind for the test to read. These values must be set before a run
 * and last until they are set again. The dialog supplies the writer through GetReportClass, and
 * sampleReportClass wraps the dialog in the handle that runs and registrations take.
 */
#pragma once
// A report unit as the report library's units are written: a writer and a
// dialog with one control of every kind, registered under a catalogue name.
// Its body is set by each test.

#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/ZarnReportBase.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <functional>

namespace zarn::test {

using namespace zarn::reports;
using namespace zarn::reportcontrols;

class TfrmSampleRpt;

// What the body of the next sample report does; by default 150 item lines.
inline std::function<void(TKvoReport_Package &)> &sampleBody()
{
    // A static local of an inline function is one object for the whole program, so a test and the
    // writer see the same body even from different source files. It starts out empty, which
    // selects the default lines.
    static std::function<void(TKvoReport_Package &)> body;
    return body;
}
inline TKvoReportOrientation &sampleOrientation()
{
    // Read when a writer is constructed; a later change doesn't affect a report that already
    // exists.
    static TKvoReportOrientation o = TKvoReportOrientation::roPortrait;
    return o;
}
// Lines per page the last sample report was made for.
inline int &sampleLinesPerPage()
{
    // Stays 0 until a MakeReport has run.
    static int n = 0;
    return n;
}

class TSampleRpt : public TKvoReport_Package {
public:
    TSampleRpt()
    {
        Title = QStringLiteral("Sample Customer Report");
        ReportWidth = 60;
        // Set in the constructor so that the orientation is known before the page layout is worked
        // out.
        SetOrientation(sampleOrientation());
    }

protected:
    bool MakeReport() override
    {
        // Stored before the body runs, so the figure is there even when the body throws.
        sampleLinesPerPage() = LinesPerPage();
        // A body set by a test replaces the default entirely, FillOut included, so a body that
        // does nothing leaves the report without lines.
        if (sampleBody()) {
            sampleBody()(*this);
        } else {
            for (int i = 1; i <= 150; ++i)
                AddLine(QStringLiteral("Customer line %1").arg(i));
            FillOut();
        }
        // True even when no line was added: an empty report has to be recognised by its lines, not
        // by this result.
        return true;
    }
};

// Saved options find their control by object name, so the names set in the constructor are part of
// what tests rely on and must stay in step with them.
class TfrmSampleRpt : public TZarnReportBase {
    Q_OBJECT
public:
    TfrmSampleRpt(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
        : TZarnReportBase(connection, owner, userName)
    {
        setWindowTitle(QStringLiteral("Sample Customer Report"));
        // The period of the shop's Sys row stands in for a parameter table.
        params = new db::Query(connection, QStringLiteral("SELECT PDSTART, PDEND FROM Sys"), this);
        // Must come before open: the date range writes its dates into this query's fields, so the
        // rows have to be editable.
        params->setRequestLive(true);
        params->open();

        auto *left = new QVBoxLayout;
        rptDateRange = new TKvoRptDateRng(this);
        rptDateRange->setObjectName(QStringLiteral("rptDateRange"));
        // The range is bound to the open query first and then to its two fields, so the dates live
        // in PDSTART and PDEND.
        rptDateRange->SetDS(params);
        rptDateRange->SetStartFld(QStringLiteral("PDSTART"));
        rptDateRange->SetEndFld(QStringLiteral("PDEND"));
        qdPeriod = new TKvoRptQuickDate(this);
        qdPeriod->setObjectName(QStringLiteral("qdPeriod"));
        qdPeriod->DisplayLabel = QStringLiteral("Period");
        qdPeriod->setTitle(QStringLiteral("Period"));
        rgOrder = new TKvoRptRadioGroup(this);
        rgOrder->setObjectName(QStringLiteral("rgOrder"));
        rgOrder->DisplayLabel = QStringLiteral("Order");
        rgOrder->setTitle(QStringLiteral("Order By"));
        rgOrder->SetItems({QStringLiteral("Code"), QStringLiteral("Name")});
        // Starts on Code, so a saved index of 1, Name, shows up as a change.
        rgOrder->SetItemIndex(0);
        rptOptions = new TKvoRptCheckGroup(this);
        rptOptions->setObjectName(QStringLiteral("rptOptions"));
        rptOptions->DisplayLabel = QStringLiteral("Documents");
        rptOptions->setTitle(QStringLiteral("Documents"));
        // Tests address the boxes by position: 1 is Orders and 2 is Invoices.
        rptOptions->SetItems({QStringLiteral("Quotes"), QStringLiteral("Orders"), QStringLiteral("Invoices")});
        cbRep = new TKvoRptAllCmb(this);
        cbRep->setObjectName(QStringLiteral("cbRep"));
        cbRep->DisplayLabel = QStringLiteral("Salesperson");
        cbRep->setTitle(QStringLiteral("Salesperson"));
        // The text comes first and the key second. The order of adding gives the index, so Ben
        // Cole is 1 with key BC.
        cbRep->AddItem(QStringLiteral("Anna Reid"), QStringLiteral("AR"));
        cbRep->AddItem(QStringLiteral("Ben Cole"), QStringLiteral("BC"));
        cbRep->SetAllCaption(QStringLiteral("Salespersons"));
        edZip = new TKvoRptAllEdit(this);
        edZip->setObjectName(QStringLiteral("edZip"));
        edZip->DisplayLabel = QStringLiteral("Post Code");
        edZip->setTitle(QStringLiteral("Post Code"));
        edZip->SetAllCaption(QStringLiteral("Post Codes"));
        lbCust = new TKvoADSRptAllListBox(this);
        lbCust->setObjectName(QStringLiteral("lbCust"));
        lbCust->DisplayLabel = QStringLiteral("Customers");
        lbCust->setTitle(QStringLiteral("Customers"));
        // The condition 0=0 is true for any row; it is there so that further conditions can be
        // appended with AND.
        lbCust->SetSQL({QStringLiteral("SELECT ID, COMPANY, CITY FROM CUST WHERE 0=0")});
        lbCust->SetKeyField(QStringLiteral("ID"));
        lbCust->SetDescField(QStringLiteral("COMPANY"));
        // Each pair is a column of the statement and the caption shown for it, so a name used here
        // must also be in the SELECT above.
        lbCust->DisplayFields.Add(QStringLiteral("ID"), QStringLiteral("Code"));
        lbCust->DisplayFields.Add(QStringLiteral("COMPANY"), QStringLiteral("Company"));
        lbCust->DisplayFields.Add(QStringLiteral("CITY"), QStringLiteral("Suburb"));
        lbCust->FindByFields.Add(QStringLiteral("COMPANY"), QStringLiteral("Company"));
        lbCust->FindByFields.Add(QStringLiteral("CITY"), QStringLiteral("Suburb"));
        lbCust->OrderByFields.Add(QStringLiteral("COMPANY"), QStringLiteral("Company"));
        lbCust->OrderByFields.Add(QStringLiteral("ID"), QStringLiteral("Code"));
        lbCust->PickCaption = QStringLiteral("Customers");
        lbCust->SetAllCaption(QStringLiteral("Customers"));
        auto *first = new QVBoxLayout;
        auto *second = new QVBoxLayout;
        // The pointers have different types, so the list type is spelled out; a plain braced list
        // would not compile here.
        for (QWidget *w : std::initializer_list<QWidget *>{rptDateRange, qdPeriod, rgOrder, rptOptions})
            first->addWidget(w);
        for (QWidget *w : std::initializer_list<QWidget *>{cbRep, edZip, lbCust})
            second->addWidget(w);
        // The stretch takes up spare height, which keeps the controls of both columns at the top.
        first->addStretch();
        second->addStretch();
        auto *columns = new QHBoxLayout;
        columns->addLayout(first);
        columns->addLayout(second);
        left->addLayout(columns);
        buttons = new TKvoButtons(this);
        auto *top = new QHBoxLayout(this);
        top->addLayout(left);
        top->addWidget(buttons, 0, Qt::AlignTop);
    }

    // Static, so the defaults can be had through a class handle without building the dialog.
    // Clearing first makes a repeated call give the same two entries instead of four.
    static void GetReportDefaults(TDefaultList &defaults)
    {
        defaults.Clear();
        AddOEStandard(defaults, {TOEStandard::osDate});
        defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rgOrder"), QStringLiteral("Order By"))
            .SetLines({QStringLiteral("Code"), QStringLiteral("Name")});
    }

    // Plain pointers, because these objects are created with the dialog as their parent and aren't
    // deleted here.
    db::Query *params;
    TKvoRptDateRng *rptDateRange;
    TKvoRptQuickDate *qdPeriod;
    TKvoRptRadioGroup *rgOrder;
    TKvoRptCheckGroup *rptOptions;
    TKvoRptAllCmb *cbRep;
    TKvoRptAllEdit *edZip;
    TKvoADSRptAllListBox *lbCust;
    TKvoButtons *buttons;

protected:
    // Makes a new writer on each call, which is when the current sampleOrientation is picked up.
    std::unique_ptr<TKvoReport_Package> GetReportClass() override { return std::make_unique<TSampleRpt>(); }
};

// The catalogue entry the sample stands in for.
inline const QString &sampleReportName()
{
    // Must be a name the catalogue knows, since RegisterReport refuses others.
    static const QString name = QStringLiteral("Customer Master List");
    return name;
}

inline TZarnReportClass sampleReportClass()
{
    // The handle lets the framework create the dialog later, with the connection, owner and user
    // of the run.
    return TZarnReportBase::ClassOf<TfrmSampleRpt>(QStringLiteral("TfrmSampleRpt"));
}

} // namespace zarn::test
