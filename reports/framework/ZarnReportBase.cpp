/*
 * Holds what report dialogs have in common: the settings read from Sys, the link between dialog
 * and report, the two ways to run them, and the account number helpers. The constructor reads the
 * settings, and Construct then hands the connection to the child controls and creates the report,
 * so it has to come before RunForm or RunFormEmail. RunForm shows the dialog and runs the report
 * on acceptance. RunFormEmail shows no dialog here: it fills the controls from saved options and
 * runs the report silently.
 */
#include "zarn/reports/ZarnReportBase.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/ReportUtils.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>

namespace zarn::reports {

using namespace reportcontrols;

namespace {

// Saved options keep a kind of date, not a date, so it is worked out from today at each run. On 14
// February 2024 qdStart gives 1 February, qdCurrent the 14th and qdEnd 29 February.
QDate quickDate(TKvoRptQuickDateTypes type)
{
    // Read once, so that year, month and day come from the same date even if midnight passes
    // meanwhile.
    const QDate today = QDate::currentDate();
    switch (type) {
    case TKvoRptQuickDateTypes::qdStart: return QDate(today.year(), today.month(), 1);
    case TKvoRptQuickDateTypes::qdCurrent: return today;
    case TKvoRptQuickDateTypes::qdEnd: return QDate(today.year(), today.month(), today.daysInMonth());
    }
    // A value outside the three kinds gives a null date.
    return {};
}

// Writes through the dataset behind the control rather than to the control itself. Without a
// dataset nothing is set, and a field that is not found is skipped while the other is still set.
void applyDateRange(TKvoRptDateRng &range, const TOptionDateRange &saved)
{
    db::DataSet *ds = range.GetDS();
    if (!ds)
        return;
    // Fields are assigned in an edit or insert state; a dataset already in one is left there, so
    // values entered so far stay pending.
    if (ds->state() != db::DataSetState::Edit && ds->state() != db::DataSetState::Insert)
        ds->edit();
    if (db::Field *f = ds->findField(range.GetStartFld()))
        f->setAsDate(quickDate(saved.StartDate));
    if (db::Field *f = ds->findField(range.GetEndFld()))
        f->setAsDate(quickDate(saved.EndDate));
}

void applyAllCombo(TKvoRptAllCmb &combo, const TOptionAllCombo &saved)
{
    // The dialog's change handler stays out of it, also when this fails.
    struct Detach {
        TKvoRptAllCmb &combo;
        // Holds the handler while the combo has none; the destructor puts it back on every way out
        // of applyAllCombo, an exception included.
        TNotifyEvent kept;
        explicit Detach(TKvoRptAllCmb &c) : combo(c), kept(std::move(c.OnChange)) { combo.OnChange = nullptr; }
        ~Detach() { combo.OnChange = std::move(kept); }
    } detach(combo);
    combo.SetAllChecked(saved.AllChecked);
    // The first item with the saved key wins. A key no longer among the items leaves the index as
    // SetAllChecked left it.
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetItem(i)->Key == saved.Key) {
            combo.SetItemIndex(i);
            break;
        }
}

} // namespace

// Builds a format of three sections, for positive, negative and zero values, each with thousands
// separators. 2 gives ",0.00;-,0.00;,0.00"; 0 or a negative count gives ",0;-,0;,0".
QString DecimalsFormat(int decimals)
{
    QString x = QStringLiteral("0");
    if (decimals > 0)
        x += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return QLatin1Char(',') + x + QStringLiteral(";-,") + x + QStringLiteral(";,") + x;
}

TZarnReportBase::TZarnReportBase(db::ConnectionPtr connection, QWidget *owner, const QString &userName)
    : TKvoRptForm(owner), Connection(std::move(connection)), UserName(userName)
{
    // Works on the member Connection, as the parameter has been moved from by now. An exception
    // raised here means the dialog is never created.
    ReadSys();
}

TZarnReportBase::~TZarnReportBase() = default;

// Fills the settings fields once per dialog, so a later change to Sys shows only in dialogs
// created afterwards. Each column read below must also be named in the SELECT.
void TZarnReportBase::ReadSys()
{
    if (!Connection)
        throw EZarnException(QStringLiteral("Connection is not set."));
    // The settings a report unit keeps, not the row's two hundred others: a
    // dialog reads them every time it opens.
    db::Query sys(Connection, QStringLiteral("SELECT MultiLoc, MultiAcct, Locs, CstCtrMask, EntPos, EntLen, Entity1st, CstCtrPos, "
                                             "CstCtrLen, MaskChar, AcctPos, AcctLen, EntMask, Length, EditMask, CommMode, APPeriod, "
                                             "APHoldAcct, FedTxAcctI, WHoldTaxGL, ARPeriod, GLPeriod, RptPDStart, RptPDEnd, AcctPDs, "
                                             "GLSuppress, RollUpChks, FedTxAcct, PRCDEC, QtyDEC, COMPANY, PDFPath, SprdSheet, "
                                             "MailTemp FROM Sys"));
    sys.open();
    const auto text = [&sys](const char *name) { return sys.fieldByName(QLatin1String(name)).asString(); };
    const auto number = [&sys](const char *name) { return sys.fieldByName(QLatin1String(name)).asInteger(); };
    const auto flag = [&sys](const char *name) { return sys.fieldByName(QLatin1String(name)).asBoolean(); };
    MultiLoc = flag("MultiLoc");
    MultiAcct = flag("MultiAcct");
    Locs = text("Locs");
    CstCtrMask = text("CstCtrMask");
    EntPos = number("EntPos");
    EntLen = number("EntLen");
    Entity1st = flag("Entity1st");
    CstCtrPos = number("CstCtrPos");
    CstCtrLen = number("CstCtrLen");
    const QString mask = text("MaskChar");
    // An empty setting has no first character to take, so it becomes the null character.
    MaskChar = mask.isEmpty() ? QChar(0) : mask[0];
    AcctPos = number("AcctPos");
    AcctLen = number("AcctLen");
    EntMask = text("EntMask");
    AcctLength = number("Length");
    EditMask = text("EditMask");
    CommMode = number("CommMode");
    APPeriod = text("APPeriod");
    APHoldAcct = text("APHoldAcct");
    FedTxAcctI = text("FedTxAcctI");
    WHoldTaxGL = text("WHoldTaxGL");
    ARPeriod = text("ARPeriod");
    GLPeriod = text("GLPeriod");
    RptPDStart = text("RptPDStart");
    RptPDEnd = text("RptPDEnd");
    AcctPDs = number("AcctPDs");
    GLSuppress = flag("GLSuppress");
    RollUpChks = flag("RollUpChks");
    FedTxAcct = text("FedTxAcct");
    PriceFormat = DecimalsFormat(number("PRCDEC"));
    QtyFormat = DecimalsFormat(number("QtyDEC"));
    company_ = text("COMPANY");
    pdfPath_ = text("PDFPath");
    sprdSheet_ = text("SprdSheet");
    mailTemp_ = text("MailTemp");
    // One underscore for each character of the segment: an EntLen of 3 gives "___". A negative
    // length counts as 0 and gives an empty string.
    EntityBlanks = QString(std::max(0, EntLen), QLatin1Char('_'));
    CstCtrBlanks = QString(std::max(0, CstCtrLen), QLatin1Char('_'));
    AcctBlanks = QString(std::max(0, AcctLen), QLatin1Char('_'));
}

// Kept apart from the constructor because findChildren sees only the children that exist when it
// is called, and a derived dialog creates its controls after the base constructor has run.
void TZarnReportBase::Construct()
{
    for (db::DataSet *ds : findChildren<db::DataSet *>())
        if (ds->connectionPtr() != Connection)
            ds->setConnection(Connection);
    for (TKvoADSRptAllListBox *box : findChildren<TKvoADSRptAllListBox *>()) {
        // The list box gets its connection before Loaded, so that Loaded can already use it.
        box->SetADSConnection(Connection);
        box->Loaded();
    }
    Report = GetReportClass();
    // The report refers back to this dialog, so the dialog has to outlive the report's run.
    Report->SetForm(this);
    // The installation's company and output folders, as the base kit's
    // reports have them.
    Report->Company = company_;
    Report->PDFFolder = pdfPath_;
    Report->SpreadsheetFolder = sprdSheet_;
    Report->MailTempFolder = mailTemp_;
    Report->EmailConnection = Connection;
}

int TZarnReportBase::ShowModal()
{
    return ui::prompter().runModal(*this);
}

// Owns the dialog until the report has finished, and frees it on return whether it was accepted or
// cancelled.
void TZarnReportBase::RunForm(std::unique_ptr<TZarnReportBase> form)
{
    if (form->ShowModal() == QDialog::Accepted)
        form->Report->RunReportB();
}

// The silent flag and the mail details are set before RunReportB, which chooses its way of working
// by them. The outcome is copied out before the dialog, and the report with it, goes.
TReportResults TZarnReportBase::RunFormEmail(std::unique_ptr<TZarnReportBase> form, const TOptionList &options,
                                            const TDirectEmailInfo &emailInfo, QString &errorText)
{
    errorText.clear();
    TKvoReport_Package &report = *form->Report;
    report.SetSilentEmail(true);
    report.SetEmailInfo(emailInfo);
    form->LoadFromOptions(options);
    report.RunReportB();
    errorText = report.ErrorText;
    return report.Result;
}

void TZarnReportBase::RunNormal(const TZarnReportClass &dialogClass, db::ConnectionPtr connection, QWidget *owner,
                                const QString &userName)
{
    RunForm(dialogClass.Create(std::move(connection), owner, userName));
}

TReportResults TZarnReportBase::RunNormalEmail(const TZarnReportClass &dialogClass, db::ConnectionPtr connection,
                                               QWidget *owner, const QString &userName, const TOptionList &options,
                                               const TDirectEmailInfo &emailInfo, QString &errorText)
{
    // Cleared before Create, so that an old message does not remain if creating the dialog raises.
    errorText.clear();
    return RunFormEmail(dialogClass.Create(std::move(connection), owner, userName), options, emailInfo, errorText);
}

// Matches each saved option to a control by component name, ignoring case, and applies it only if
// the option's kind fits the control's. Options without a control or of another kind are skipped,
// so those controls keep their defaults.
void TZarnReportBase::LoadFromOptions(const TOptionList &options)
{
    // Collected once for all options; with duplicate names the first child found is used.
    const QList<QObject *> components = findChildren<QObject *>();
    for (int i = 0; i < options.Count(); ++i) {
        const TOptionItem &item = options.List(i);
        QObject *control = nullptr;
        for (QObject *c : components)
            if (c->objectName().compare(item.Name, Qt::CaseInsensitive) == 0) {
                control = c;
                break;
            }
        if (!control)
            continue;
        if (auto *radio = qobject_cast<TKvoRptRadioGroup *>(control);
            radio && dynamic_cast<const TOptionRadioGroup *>(&item)) {
            radio->SetItemIndex(static_cast<const TOptionRadioGroup &>(item).ItemIndex);
        } else if (auto *checks = qobject_cast<TKvoRptCheckGroup *>(control);
                   checks && dynamic_cast<const TOptionCheckList *>(&item)) {
            const auto &saved = static_cast<const TOptionCheckList &>(item);
            // Checks are matched by position, not by caption, so the order of the boxes matters to
            // saved options. A position without a box is skipped.
            for (int t = 0; t < saved.Size(); ++t)
                if (QCheckBox *box = checks->CheckBox(t))
                    box->setChecked(saved.GetChecked(t));
        } else if (auto *range = qobject_cast<TKvoRptDateRng *>(control);
                   range && dynamic_cast<const TOptionDateRange *>(&item)) {
            applyDateRange(*range, static_cast<const TOptionDateRange &>(item));
        } else if (auto *combo = qobject_cast<TKvoRptAllCmb *>(control);
                   combo && dynamic_cast<const TOptionAllCombo *>(&item)) {
            applyAllCombo(*combo, static_cast<const TOptionAllCombo &>(item));
        } else if (auto *list = qobject_cast<TKvoADSRptAllListBox *>(control);
                   list && dynamic_cast<const TOptionAllPick *>(&item)) {
            const auto &saved = static_cast<const TOptionAllPick &>(item);
            list->SetAllChecked(saved.AllChecked);
            for (int p = 0; p < saved.GetCount(); ++p)
                list->AddItem(saved.GetDescriptions(p), saved.GetKeys(p));
        }
    }
}

QString TZarnReportBase::GetNextTemp() const
{
    return NextTempTableName();
}

// Joins the segments in the order of their configured positions, with MaskChar between them.
// Entity 01, cost centre 200 and account 4000 at positions 1, 4 and 8 with mask "-" give
// 01-200-4000; at positions 6, 9 and 1 they give 4000-01-200.
QString TZarnReportBase::BuildAcct(const QString &entity, const QString &cstCtr, const QString &acct) const
{
    struct Segment {
        int pos;
        QString text;
    };
    Segment segments[3] = {{EntPos, entity}, {CstCtrPos, cstCtr}, {AcctPos, acct}};
    if (EntPos == CstCtrPos || EntPos == AcctPos || CstCtrPos == AcctPos)
        return Locs; // no order can be told; the suite assumes distinct positions
    std::sort(std::begin(segments), std::end(segments), [](const Segment &a, const Segment &b) { return a.pos < b.pos; });
    return segments[0].text + MaskChar + segments[1].text + MaskChar + segments[2].text;
}

QString TZarnReportBase::GetEntity(const QString &acct) const
{
    return acct.mid((Entity1st ? EntPos : CstCtrPos) - 1, EntLen);
}

QString TZarnReportBase::GetCstCtr(const QString &acct) const
{
    return acct.mid((Entity1st ? CstCtrPos : EntPos) - 1, CstCtrLen);
}

// Positions in Sys count from 1 and mid counts from 0, hence the minus 1. With AcctPos 8 and
// AcctLen 4, 01-200-4000 gives 4000.
QString TZarnReportBase::MakeAcct(const QString &acct) const
{
    return acct.mid(AcctPos - 1, AcctLen);
}

} // namespace zarn::reports
