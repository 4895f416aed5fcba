// The purge dialog and the listing of what it is about to delete.

#include "zarn/oe/OEPurge.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarn::oe {

namespace {

using PA = TAlignment;
// One entry per column, paired by index with kDocAligns. Headings, rules, detail lines and the
// total all use this pair, so a column added here must be added to each of those lists as well.
const TWidths kDocWidths = {1, 8, 6, 25, 25, 10, 12};
const TAligns kDocAligns = {PA::taCenter, PA::taRightJustify, PA::taRightJustify, PA::taLeftJustify,
                            PA::taLeftJustify, PA::taCenter, PA::taRightJustify};
// Eight columns whose widths add up to 73 against 87 for the documents; ReportWidth is taken from
// the wider document layout.
const TWidths kPOWidths = {1, 10, 6, 25, 1, 8, 10, 12};
const TAligns kPOAligns = {PA::taCenter, PA::taRightJustify, PA::taRightJustify, PA::taLeftJustify,
                           PA::taCenter, PA::taRightJustify, PA::taCenter, PA::taRightJustify};

// Uses the system's price format, or a fixed two-decimal one when dmSys() gives nothing, so an
// amount can be printed without it.
QString purgeMoney(const db::Money &m)
{
    const QString format = dmSys() ? dmSys()->GetPriceDisplayFormat() : QStringLiteral("#,##0.00");
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
}

QPushButton *purgeButton(QWidget *parent, int caption, const char *name)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The caller's lists are copied into the members, so the report keeps its own keys while it runs.
// The option form is handed over as a unique_ptr and belongs to the report from then on.
TOEPurgeRpt::TOEPurgeRpt(db::ConnectionPtr con, bool affectStock, const std::vector<TPurgeDocKey> &documents,
                         const QStringList &purchaseOrders, const QDate &cutOff)
    : con_(std::move(con)), documents_(documents), purchaseOrders_(purchaseOrders)
{
    Title = QStringLiteral("Order Entry Purge Report.");
    ReportWidth = CalcWidth(kDocWidths);
    AdoptForm(std::make_unique<TfrmOEPurgeReport>(affectStock, cutOff));
}

TfrmOEPurgeReport::TfrmOEPurgeReport(bool affectStock, const QDate &cutOff, QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(QStringLiteral("frmOEPurgeReport"));
    rptDate = new reportcontrols::TKvoRptNVC(this);
    rptDate->setObjectName(QStringLiteral("rptDate"));
    rptDate->DisplayLabel = QStringLiteral("Cut Off Date");
    // Captures the date by value: the callback runs when the report asks for the text, after the
    // constructor's arguments are gone. The same holds for the flag below.
    rptDate->OnGetFooter = [cutOff](QObject *, QString &text) { text = QLocale().toString(cutOff, QLocale::LongFormat); };
    rptType = new reportcontrols::TKvoRptNVC(this);
    rptType->setObjectName(QStringLiteral("rptType"));
    rptType->DisplayLabel = QStringLiteral("Type");
    rptType->OnGetFooter = [affectStock](QObject *, QString &text) { text = LoadZarnResString(affectStock ? 17007 : 17006); };
}

// inDocuments_ alone decides which headings a page gets, so MakeReport has to set it before
// anything starts a page of the other part.
void TOEPurgeRpt::Header()
{
    TKvoReport::Header();
    if (inDocuments_) {
        AddLine(QStringLiteral("Order Entry Documents"));
        AddLine(QString());
        AddCols(kDocWidths, kDocAligns,
                {QStringLiteral("T"), QStringLiteral("Doc. #"), QStringLiteral("Cust. ID #"), QStringLiteral("Customer"),
                 QStringLiteral("Salesperson"), QStringLiteral("Date"), QStringLiteral("Subtotal")},
                true);
        AddSeparators(kDocWidths, QStringLiteral("======="));
    } else {
        AddLine(QStringLiteral("Purchase Orders"));
        AddCols(kPOWidths, kPOAligns,
                {QStringLiteral("T"), QStringLiteral("P.O. #"), QStringLiteral("Vend. ID #"), QStringLiteral("Vendor"),
                 QStringLiteral("T"), QStringLiteral("Doc. #"), QStringLiteral("Date"), QStringLiteral("Total")},
                true);
        AddSeparators(kPOWidths, QStringLiteral("========"));
    }
}

// Reads each collected key again and prints what is found, first the documents, then the purchase
// orders, each part with its own total. The wait message is ended on the normal path and in both
// handlers.
bool TOEPurgeRpt::MakeReport()
{
    PleaseWait(LoadZarnResString(5001));
    try {
        // Set again here because a finished run leaves it false.
        inDocuments_ = true;
        db::Money docTotal;
        // The left join keeps a document whose customer is no longer on file; its company is then
        // blank. Number and type are both needed, as together they form the key.
        db::Query doc(con_, QStringLiteral("SELECT O.ID, O.TYPE, O.NUMBER, O.SALESMAN, O.[DATE], O.SUBTOTAL, C.COMPANY "
                                           "FROM OE O LEFT JOIN Cust C ON C.ID = O.ID WHERE O.NUMBER = :N AND O.TYPE = :T"));
        for (const TPurgeDocKey &key : documents_) {
            // One query object serves all keys, so the previous result is closed before the next
            // values are bound.
            doc.close();
            doc.setParam(QStringLiteral("N"), key.number);
            doc.setParam(QStringLiteral("T"), key.type);
            doc.open();
            // A key without a row prints nothing and adds nothing to the total.
            if (doc.eof())
                continue;
            const db::Money subtotal = doc[QStringLiteral("SUBTOTAL")].asMoney();
            docTotal += subtotal;
            AddColsFixedWidths(kDocWidths, kDocAligns,
                               {doc[QStringLiteral("TYPE")].asString(), doc[QStringLiteral("NUMBER")].asString().trimmed(),
                                doc[QStringLiteral("ID")].asString().trimmed(), doc[QStringLiteral("COMPANY")].asString(),
                                doc[QStringLiteral("SALESMAN")].asString(),
                                doc[QStringLiteral("DATE")].asDate().toString(db::shortDateFormat()), purgeMoney(subtotal)});
        }
        // Tests the list, not the printed lines, so a total of zero appears even if no key was
        // found. The rule text has one character per column: six blanks and one "=" for Subtotal.
        if (!documents_.empty()) {
            AddSeparators(kDocWidths, QStringLiteral("      ="));
            AddCols(kDocWidths, kDocAligns, {{}, {}, {}, {}, {}, {}, purgeMoney(docTotal)});
        }
        // Completes the document part while inDocuments_ is still true, so that a page begun here
        // carries document headings.
        if (!documents_.empty() && !purchaseOrders_.isEmpty())
            FillOut();
        inDocuments_ = false;
        // With purchase orders only, there was no document part to fill out, so a new page is
        // begun, after the flag has changed, to get the right headings.
        if (!purchaseOrders_.isEmpty() && documents_.empty())
            NewPage();
        db::Money poTotal;
        // Purchase orders are looked up by number alone, unlike the documents; a missing vendor
        // leaves the company blank.
        db::Query po(con_, QStringLiteral("SELECT P.ID, P.TYPE, P.NUMBER, P.PONUMBER, P.POTYPE, P.[DATE], P.COST, V.COMPANY "
                                          "FROM IP P LEFT JOIN Vend V ON V.ID = P.ID WHERE P.NUMBER = :N"));
        for (const QString &number : purchaseOrders_) {
            po.close();
            po.setParam(QStringLiteral("N"), number);
            po.open();
            if (po.eof())
                continue;
            const QString type = po[QStringLiteral("TYPE")].asString().trimmed();
            const db::Money cost = po[QStringLiteral("COST")].asMoney();
            poTotal += cost;
            // The first column shows a translated letter: "P" prints as C, "M" stays M and
            // everything else prints as S. The second "T" column is POTYPE as stored, and "Doc. #"
            // comes from PONUMBER.
            AddColsFixedWidths(kPOWidths, kPOAligns,
                               {type == QLatin1String("P") ? QStringLiteral("C") : type == QLatin1String("M") ? type : QStringLiteral("S"),
                                po[QStringLiteral("NUMBER")].asString().trimmed(), po[QStringLiteral("ID")].asString().trimmed(),
                                po[QStringLiteral("COMPANY")].asString(), po[QStringLiteral("POTYPE")].asString(),
                                po[QStringLiteral("PONUMBER")].asString().trimmed(),
                                po[QStringLiteral("DATE")].asDate().toString(db::shortDateFormat()), purgeMoney(cost)});
        }
        if (!purchaseOrders_.isEmpty()) {
            AddSeparators(kPOWidths, QStringLiteral("       ="));
            AddCols(kPOWidths, kPOAligns, {{}, {}, {}, {}, {}, {}, {}, purgeMoney(poTotal)});
        }
        FillOut();
    } catch (const EZarnException &) {
        // Ends the wait message, then passes the exception on unchanged, so its own number reaches
        // the caller.
        PleaseWaitEnd();
        throw;
    } catch (const std::exception &e) {
        PleaseWaitEnd();
        // Other standard exceptions are turned into 6005 with their text as argument, so callers
        // meet them as EZarnException too.
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    PleaseWaitEnd();
    return true;
}

void RunOEPurgeReport(const db::ConnectionPtr &con, bool affectStock, const std::vector<TPurgeDocKey> &documents,
                      const QStringList &purchaseOrders, const QDate &cutOff)
{
    TOEPurgeRpt report(con, affectStock, documents, purchaseOrders, cutOff);
    report.RunReportB();
}

// The connection is copied into con_, not moved, because purge_ is built from the same argument
// afterwards.
TfrmOEPurge::TfrmOEPurge(db::ConnectionPtr con, bool affectStock, QWidget *parent)
    : QDialog(parent), con_(con), purge_(con, affectStock)
{
    setObjectName(QStringLiteral("frmOEPurge"));
    setWindowTitle(affectStock ? QStringLiteral("Purge Transaction File - Affecting Stock")
                               : QStringLiteral("Purge Transaction File"));
    auto *gbOptions = new QGroupBox(this);
    reWarning = new QTextEdit(gbOptions);
    reWarning->setObjectName(QStringLiteral("reWarning"));
    reWarning->setReadOnly(true);
    // A screen reader names the warning by its heading.
    reWarning->setAccessibleName(LoadZarnResString(17001));
    // The resource texts are escaped so that "<" or "&" in them shows as text. The four values go
    // into a single arg() call, which does not search inserted text for further place markers.
    reWarning->setHtml(QStringLiteral("<p><span style=\"color:red; font-family:Arial; font-size:14pt; font-weight:bold\">%1</span></p>"
                                      "<p><span style=\"color:black; font-family:Arial; font-size:8pt\">%2 <b>%3</b> %4</span></p>")
                           .arg(LoadZarnResString(17001).toHtmlEscaped(), LoadZarnResString(17002).toHtmlEscaped(),
                                LoadZarnResString(affectStock ? 17005 : 17003).toHtmlEscaped(),
                                LoadZarnResString(17004).toHtmlEscaped()));
    edDate = new QLineEdit(gbOptions);
    edDate->setObjectName(QStringLiteral("edDate"));
    // Starts at 1 January of the current year. The text is set before textChanged is connected, so
    // OK simply keeps its initial enabled state.
    edDate->setText(QDate(QDate::currentDate().year(), 1, 1).toString(db::shortDateFormat()));
    bbnPick = purgeButton(gbOptions, 2002, "bbnPick");
    bbnPick->setEnabled(false);
    ckbShowReport = new QCheckBox(QStringLiteral("Show Report of Invoices"), gbOptions);
    ckbShowReport->setObjectName(QStringLiteral("ckbShowReport"));
    ckbShowReport->setChecked(true);
    bbnOK = purgeButton(this, 2000, "bbnOK");
    bbnCancel = purgeButton(this, 2001, "bbnCancel");
    bbnHelp = purgeButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);

    auto *dateRow = new QHBoxLayout;
    auto *dateLabel = new QLabel(QStringLiteral("Cut Off Date :"), gbOptions);
    dateLabel->setBuddy(edDate);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(edDate);
    dateRow->addWidget(bbnPick);
    auto *options = new QVBoxLayout(gbOptions);
    options->addWidget(reWarning, 1);
    options->addLayout(dateRow);
    options->addWidget(ckbShowReport);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addWidget(gbOptions, 1);
    main->addLayout(buttons);
    resize(460, 260);

    // Only an empty box disables OK; whether the text is a date is checked in cutOff() on the
    // click.
    connect(edDate, &QLineEdit::textChanged, this,
            [this](const QString &text) { bbnOK->setEnabled(!text.trimmed().isEmpty()); });
    // An empty result from the calendar leaves the typed date as it was.
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        const QString picked = PickCalendar1(edDate->text());
        if (!picked.isEmpty())
            edDate->setText(picked);
    });
    // bbnOKClick can raise, for instance 6023 from cutOff(), and Qt does not support exceptions
    // leaving a slot, hence the guard.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The pick button serves the date box only while it has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Clicking the button moves the focus onto it, so it must stay enabled in that case or the
        // click would be lost. Any other target, including none when the application loses the
        // focus, disables it.
        if (now == edDate)
            bbnPick->setEnabled(true);
        else if (now != bbnPick)
            bbnPick->setEnabled(false);
    });
}

// Puts the focus back on the box and selects the bad text before raising, so the user can type
// over it. The expected format goes along in capitals, for example MM/DD/YYYY for MM/dd/yyyy.
QDate TfrmOEPurge::cutOff() const
{
    const auto date = db::readShortDate(edDate->text().trimmed());
    if (!date) {
        edDate->setFocus();
        edDate->selectAll();
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    }
    return *date;
}

// Collects, lists if wished, asks, checks and only then deletes. An exception before accept()
// leaves the dialog open for another try.
void TfrmOEPurge::bbnOKClick()
{
    // Read before the wait message goes up, so a bad date leaves no message to take down.
    const QDate date = cutOff();
    PleaseWait(LoadZarnResString(5000));
    try {
        purge_.CollectDocuments(date);
    } catch (...) {
        PleaseWaitEnd();
        throw;
    }
    PleaseWaitEnd();
    if (purge_.Documents().empty()) {
        ui::showMessage(ui::MessageKind::Info, 5175, LoadZarnResString(5175));
    } else {
        // The listing gets the same lists that PurgeDocuments works from, so it has to come after
        // the collection.
        if (ckbShowReport->isChecked())
            RunOEPurgeReport(con_, purge_.AffectStock(), purge_.Documents(), purge_.PurchaseOrders(), date);
        // Answering No falls through to the last accept(), so the dialog's result does not tell
        // whether anything was purged.
        if (ui::confirm(5176, LoadZarnResString(5176))) {
            // Comes after the answer, since rows may have been taken while the user was reading,
            // and before accept(), so a refusal is shown with the dialog still open.
            purge_.CheckNotInUse();
            // Closed first: a failure is shown over the main window.
            accept();
            // accept() merely hides the dialog; purge_ lives as long as the form object, which
            // ShowOEPurge keeps until the modal run returns.
            purge_.PurgeDocuments();
            return;
        }
    }
    accept();
}

// dmSys() must already be available, as the connection comes from it.
void ShowOEPurge(bool affectStock)
{
    TfrmOEPurge form(dmSys()->MainCon(), affectStock, ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::oe
