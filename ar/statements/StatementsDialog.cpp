/*
 * Prints customer statements of three kinds (open item, balance forward and transaction) and runs
 * the dialog that asks for the choices. ShowStatements opens the dialog; its OK handler checks the
 * input, packs it into a TStatementOptions and hands that to PrintStatements. There the customers
 * are selected, their header and item rows are built in memory, and the rows are set on a layout
 * run under the connection names the layouts use. Those names and the column names are the
 * contract between data and layout. For a balance forward run the aging must come first, since the
 * header and details read the tables it fills.
 */
#include "StatementSupport.h"
#include "zarn/ar/Statements.h"
#include "zarn/ar/UpdateARBalances.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::ar {

using stmt::rs;
using stmt::mv;

namespace {

// A business prints under its company name alone. For others the parts that are not blank are
// joined by single spaces, so title "Ms", no first name and company "Sample" give "Ms Sample"
// without a double space.
QString displayName(bool business, const QString &title, const QString &first, const QString &company)
{
    if (business)
        return company.trimmed();
    QStringList parts;
    for (const QString &p : {title, first, company})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

// The order is binding: headerRows fills its rows by position and overwrites the balances by
// index. Balance_BoughtForward is column 16 and Balance_Due, the last, is column 30. A new column
// in the middle means changing the row list and the enum there as well.
const QStringList &headerColumns()
{
    static const QStringList c{rs("Customer_ID"),          rs("Customer_CompanyName"), rs("Customer_FirstName"),
                               rs("Customer_BusinesCustomer"), rs("Customer_AddressLine1"), rs("Customer_AddressLine2"),
                               rs("Customer_City"),        rs("Customer_State"),       rs("Customer_Area"),
                               rs("Customer_ContactName"), rs("Customer_PhoneNumber"), rs("Customer_FaxNumber"),
                               rs("Customer_AlternatePhone"), rs("Customer_WorkPhone"), rs("Customer_TermsOfSale"),
                               rs("Customer_EmailAddress"), rs("Balance_BoughtForward"), rs("Balance_Credit"),
                               rs("Balance_90Day"),        rs("Balance_60Day"),        rs("Balance_30Day"),
                               rs("Balance_Current"),      rs("Balance_Future"),       rs("Balance_Balance"),
                               rs("Balance_WIP"),          rs("StatementDate"),        rs("Customer_DisplayName"),
                               rs("Customer_Title"),       rs("Customer_ZipCode"),     rs("TERMS"),
                               rs("Balance_Due")};
    return c;
}

// The header rows of the selected customers, in statement order.
std::vector<QVariantList> headerRows(db::Connection &con, const QStringList &ids, const TStatementOptions &o)
{
    QHash<QString, QVariantList> byId;
    const bool forward = o.kind == TStatementKind::BoughtForward;
    // Reads the whole customer table and filters in memory, so the number of selected IDs never
    // makes the SQL longer. The outer join keeps customers who have no balance record.
    db::Query q(con.shared_from_this(),
                rs("SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.BUSRES, C.ADDR1, C.ADDR2, C.CITY, C.STATE, C.ZIP, C.CONTACT, "
                   "C.PHONE, C.FAX, C.ALTPHONE, C.PHONEW, C.TERMS, C.EMAIL, C.TITLE, C.ZIPCODE, B.CUSTID, B.BFORWARD, "
                   "B.CREDIT, B.OVER90, B.OVER60, B.OVER30, B.[CURRENT], B.FUTURE, B.BALANCE, B.WIP "
                   "FROM CUST C LEFT OUTER JOIN CUSTBAL B ON C.ID = B.CUSTID"));
    q.open();
    const QSet<QString> wanted(ids.begin(), ids.end());
    for (; !q.eof(); q.next()) {
        const QString id = q[rs("ID")].asString();
        // IDs are compared exactly as read, without trimming. A customer joined to several balance
        // records keeps the first one read.
        if (!wanted.contains(id) || byId.contains(id))
            continue;
        const auto s = [&q](const char *f) { return QVariant(q[QLatin1String(f)].asString()); };
        // CUSTID is null when the join found no balance record; the money fields then stay null
        // instead of turning into zeros.
        const bool bal = !q[rs("CUSTID")].isNull();
        const auto m = [&](const char *f) { return bal ? mv(q[QLatin1String(f)].asMoney()) : QVariant(); };
        const bool business = q[rs("BUSRES")].asBoolean();
        // Thirty values in the order of the first thirty header columns; the balance due is
        // appended at the end, once the figures are final. Note that ZIP goes into Customer_Area
        // and ZIPCODE into Customer_ZipCode.
        byId.insert(id, {id,
                         s("COMPANY"),
                         s("FIRSTNAME"),
                         business,
                         s("ADDR1"),
                         s("ADDR2"),
                         s("CITY"),
                         s("STATE"),
                         s("ZIP"),
                         s("CONTACT"),
                         s("PHONE"),
                         s("FAX"),
                         s("ALTPHONE"),
                         s("PHONEW"),
                         s("TERMS"),
                         s("EMAIL"),
                         m("BFORWARD"),
                         m("CREDIT"),
                         m("OVER90"),
                         m("OVER60"),
                         m("OVER30"),
                         m("CURRENT"),
                         m("FUTURE"),
                         m("BALANCE"),
                         m("WIP"),
                         o.date,
                         displayName(business, q[rs("TITLE")].asString(), q[rs("FIRSTNAME")].asString(),
                                     q[rs("COMPANY")].asString()),
                         s("TITLE"),
                         s("ZIPCODE"),
                         s("TERMS")});
    }
    // The aged figures from the ledger as it stands, by the balance update's
    // rules: what an update stored long ago, or never, is not the truth.
    const std::map<QString, CustomerARBalance> now = CustomerARBalancesNow(con, ids);
    // Positions of the figures within a header row. They count up from 16 in the order of
    // headerColumns, so kCredit is 17 and kBalance is 23; kDue stands apart because other columns
    // lie between.
    enum { kForward = 16, kCredit, k90, k60, k30, kCurrent, kFuture, kBalance, kDue = 30 };
    for (auto it = byId.begin(); it != byId.end(); ++it) {
        const auto found = now.find(it.key());
        // A customer the ledger has no figures for gets those of a default CustomerARBalance, so a
        // stale stored amount cannot survive. Work in progress is not among the figures replaced
        // and keeps the value read from CUSTBAL.
        const CustomerARBalance b = found == now.end() ? CustomerARBalance{} : found->second;
        const std::pair<int, db::Money> figures[] = {{kForward, b.bForward}, {kCredit, b.credit}, {k90, b.over90},
                                                     {k60, b.over60},        {k30, b.over30},    {kCurrent, b.current},
                                                     {kFuture, b.future},    {kBalance, b.balance}};
        for (const auto &[at, value] : figures)
            (*it)[at] = mv(value);
    }
    if (forward) {
        // The balances the aging run just stored; none when it stored none.
        QHash<QString, QVariantList> stored;
        db::Query st(con.shared_from_this(),
                     rs("SELECT ID, BForward, Credit, Over90, Over60, Over30, [Current], Balance FROM Stmt"));
        st.open();
        for (; !st.eof(); st.next())
            if (!stored.contains(st[rs("ID")].asString()))
                stored.insert(st[rs("ID")].asString(),
                              {mv(st[rs("BForward")].asMoney()), mv(st[rs("Credit")].asMoney()),
                               mv(st[rs("Over90")].asMoney()), mv(st[rs("Over60")].asMoney()),
                               mv(st[rs("Over30")].asMoney()), mv(st[rs("Current")].asMoney()),
                               mv(st[rs("Balance")].asMoney())});
        // Replaces seven of the figures with the stored ones, or clears them for a customer
        // without a Stmt row. Future is not stored there and keeps the ledger's figure from the
        // loop above.
        for (auto it = byId.begin(); it != byId.end(); ++it) {
            const QVariantList v = stored.value(it.key());
            // Listed in the same order as the values put into `stored`; the two are paired by
            // position, so they must be changed together.
            const int at[] = {kForward, kCredit, k90, k60, k30, kCurrent, kBalance};
            for (int i = 0; i < 7; ++i)
                (*it)[at[i]] = v.isEmpty() ? QVariant() : v[i];
        }
    }
    // Rows leave in the order of `ids`, which is the order the statements print in; byId is a hash
    // and has no order of its own. An ID not found in CUST is dropped.
    std::vector<QVariantList> out;
    for (const QString &id : ids)
        if (byId.contains(id)) {
            QVariantList row = byId.value(id);
            // The balance is null just for a balance forward customer whose Stmt row is missing,
            // and the amount due is then left null too. Otherwise it is balance less credit:
            // 120.00 with a credit of 20.00 gives 100.00 due.
            const bool none = row[kBalance].isNull();
            row.append(none ? QVariant() : mv(row[kBalance].value<db::Money>() - row[kCredit].value<db::Money>()));
            out.push_back(std::move(row));
        }
    return out;
}

// Turns statement items into layout rows. The flags choose the extra columns, and the values below
// are added under the same tests in the same order. If the two sequences drift apart, values land
// under the wrong names without an error, as TRows just pads short rows.
layout::TLayoutSourcePtr items(const TStatementItems &items, bool posted, bool transaction, bool wip)
{
    QStringList cols{rs("ID"), rs("InvoiceNo"), rs("InvoiceDate"), rs("InvocieDescription"), rs("InvoiceBalance"),
                     rs("InvoiceAmount"), rs("OEDT"), rs("JobNumber"), rs("JobDescription")};
    if (!wip)
        cols << rs("ReferenceNo") << rs("ARType");
    if (posted)
        cols << rs("PostedInvBal");
    if (transaction)
        cols << rs("Payments") << rs("Adjustments");
    std::vector<QVariantList> rows;
    for (const TStatementItem &i : items) {
        // An invalid date and a missing balance become null, so they are not taken for a real date
        // or a zero. The amount is passed on in either case.
        QVariantList r{i.id, i.invno, i.date.isValid() ? QVariant(i.date) : QVariant(), i.desc,
                       i.hasBal ? mv(i.bal) : QVariant(), mv(i.amount), i.oedt, i.jobno, i.jobdesc};
        if (!wip)
            r << i.reference << i.type;
        if (posted)
            r << mv(i.pstpay);
        // Payments and adjustments depend on hasBal too: an item without a balance has none of the
        // three.
        if (transaction)
            r << (i.hasBal ? mv(i.payments) : QVariant()) << (i.hasBal ? mv(i.adjust) : QVariant());
        rows.push_back(std::move(r));
    }
    return std::make_shared<stmt::TRows>(cols, std::move(rows));
}

} // namespace

// Builds the data for the chosen kind of statement and runs its layout, returning what the run
// reports. With an empty pdfPath the run keeps its default destination; otherwise it writes to
// that file.
bool PrintStatements(TdmSys &sys, const TStatementOptions &o, const QString &pdfPath)
{
    db::Connection &con = *sys.MainCon();
    // Read first, so that a missing period stops the run before the aging changes any table.
    const QDate periodEnd = CurrentARPeriodEnd(con);
    EnsureStatementLayouts();
    layout::TLayoutRun run(&sys);
    if (!pdfPath.isEmpty()) {
        run.SetDestination(layout::TLayoutDestination::File);
        run.SetOutputFile(pdfPath);
    }
    QString layoutName;
    {
        PleaseWait(LoadZarnResString(5000));
        // Ends the wait message when this block is left, by an exception too. The block closes
        // before Execute, so the message is gone by the time the layout runs.
        const auto ended = qScopeGuard([] { PleaseWaitEnd(); });
        // Has to precede the calls below: headerRows reads Stmt, and the detail query reads STMT
        // and STMTDET, all filled by this run.
        if (o.kind == TStatementKind::BoughtForward)
            RunStatementAging(con);
        const QStringList ids = SelectStatementCustomers(con, o);
        // The selected IDs decide which customers get a page and in what order. Item rows are
        // matched to these header rows by ID.
        run.SetConnection(rs("rvARStatementsHeader"), std::make_shared<stmt::TRows>(headerColumns(), headerRows(con, ids, o)));
        std::vector<QVariantList> terms;
        {
            db::Query t(sys.MainCon(), rs("SELECT [DESC], LONGDESC FROM TERMS"));
            t.open();
            for (; !t.eof(); t.next())
                terms.push_back({t[rs("DESC")].asString(), t[rs("LONGDESC")].asString()});
        }
        run.SetConnection(rs("rvARStatementsTerms"), std::make_shared<stmt::TRows>(QStringList{rs("DESC"), rs("LONGDESC")}, terms));
        // Each case sets the connections its layout's sections name and picks that layout. A new
        // kind needs both, since layoutName is otherwise still empty at Execute.
        switch (o.kind) {
        case TStatementKind::OpenItem: {
            const TOpenItemData d = PrepareOpenItems(con, o, periodEnd);
            run.SetConnection(rs("rvARStatementOpenItem"), items(d.current, false, false, false));
            run.SetConnection(rs("rvARStatementOpenItemFuture"), items(d.future, false, false, false));
            run.SetConnection(rs("rvARStatementOpenItemPayments"), items(d.payments, true, false, false));
            layoutName = kLayoutOpenItem;
            break;
        }
        case TStatementKind::BoughtForward: {
            db::Params params;
            // WHERE 0=0 lets the customer condition be added with a plain AND. The details are
            // narrowed only for customers picked by hand; otherwise the query returns the details
            // of all statements, and the layout takes those whose ID matches a header row.
            QString sql = rs("SELECT H.ID, D.REFERENCE, D.[DATE], D.[DESC], D.DEBIT, D.CREDIT FROM STMT H "
                             "INNER JOIN STMTDET D ON H.STMTNO = D.STMTNO WHERE 0=0");
            if (!o.byCustType && !o.allCustomers)
                sql += rs(" AND ") + stmt::KeyCondition(rs("H.ID"), o.customers, rs("K"), params);
            // Sorted by date across customers. Picking out one customer's rows keeps that order,
            // so each statement still runs by date.
            sql += rs(" ORDER BY D.[DATE]");
            db::Query q(sys.MainCon(), sql);
            stmt::bindAll(q, params);
            q.open();
            std::vector<QVariantList> rows;
            for (; !q.eof(); q.next())
                rows.push_back({q[rs("ID")].asString(), q[rs("REFERENCE")].asString(), q[rs("DATE")].asDate(),
                                q[rs("DESC")].asString(), mv(q[rs("DEBIT")].asMoney()), mv(q[rs("CREDIT")].asMoney())});
            // These names are what the balance forward layout asks for. The detail's REFERENCE is
            // passed as InvoiceNo.
            run.SetConnection(rs("rvARStatementBoughtForward"),
                              std::make_shared<stmt::TRows>(QStringList{rs("ID"), rs("InvoiceNo"), rs("InvoiceDate"),
                                                                        rs("InvoiceDescription"), rs("Debit"), rs("Credit")},
                                                            std::move(rows)));
            layoutName = kLayoutBalanceForward;
            break;
        }
        case TStatementKind::Transaction: {
            // Unlike the open items, this takes the IDs already selected. The work in progress
            // rows are built with both the transaction and wip flags: they have payments and
            // adjustments but no reference or type.
            const TTransactionData d = PrepareTransactions(con, o, ids, periodEnd);
            run.SetConnection(rs("rvARStatementTransCurr"), items(d.current, false, true, false));
            run.SetConnection(rs("rvARStatementTransFuture"), items(d.future, false, true, false));
            run.SetConnection(rs("rvARStatementTransWIP"), items(d.wip, false, true, true));
            layoutName = kLayoutTransaction;
            break;
        }
        }
    }
    return run.Execute(layoutName);
}

// ---- the dialog ---------------------------------------------------------------------------

namespace {

void setPickTexts(reportcontrols::TKvoADSRptAllListBox *box)
{
    reportcontrols::SetPickTexts(*box);
}

// The customer list as the dialog opens. A click on a statement type replaces it with the query
// for that type.
const QStringList kFormCustomerSql{rs("SELECT DISTINCT C.ID, C.COMPANY, C.ADDR1, C.PHONE"),
                                   rs("FROM CUST C INNER JOIN AR A ON C.ID = A.ID"), rs("WHERE A.BAL <> 0"),
                                   rs("AND A.[TYPE] = 'IN'")};
// Differs from the opening list in two ways: inactive customers are left out, and records of type
// LC count as well as IN. DISTINCT keeps a customer with several open records to one line.
const QStringList kOpenItemCustomerSql{rs("SELECT DISTINCT C.ID, C.COMPANY, C.ADDR1, C.PHONE"),
                                       rs("FROM CUST C INNER JOIN AR A ON C.ID = A.ID"), rs("WHERE A.BAL <> 0"),
                                       rs("AND C.InActive = False"), rs("AND A.[TYPE] IN ('IN', 'LC')")};

} // namespace

// Builds the whole form in code. It throws when the system data module or the current period is
// missing, so construct it inside ui::runGuarded as ShowStatements does.
TfrmStatementsRave::TfrmStatementsRave(bool byCustType, QWidget *parent) : QDialog(parent), byCustType_(byCustType)
{
    setObjectName(rs("frmStatementsRave"));
    setWindowTitle(rs("Statements"));
    TdmSys *sys = dmSys();
    if (!sys)
        throw EZarnException(rs("No system data module."));
    CurrentARPeriodEnd(*sys->MainCon()); // refuses a missing period before anything shows
    // Refreshed first, so the cutoff read next is the one now stored and not one loaded earlier.
    sys->Sys().refresh();
    minBal_ = sys->Sys()[rs("ARCUTOFF")].asMoney();
    const QString priceFormat = sys->GetPriceDisplayFormat();

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rgStatementType = new reportcontrols::TKvoRptRadioGroup(this);
    rgStatementType->setObjectName(rs("rgStatementType"));
    rgStatementType->setTitle(rs("Statement Type"));
    // Options and rgStatementTypeClick cast the index of the chosen item to TStatementKind, so
    // these captions must stay in the order of that enum.
    rgStatementType->SetItems({rs("Open Item"), rs("Bought Forward Balance"), rs("Transaction")});
    rgStatementType->SetItemIndex(0);
    left->addWidget(rgStatementType);

    // Sets up what the two pick lists have in common; their queries, keys and fields follow
    // separately below.
    const auto listBox = [this](const char *name, int caption, int label) {
        auto *box = new reportcontrols::TKvoADSRptAllListBox(this);
        box->setObjectName(QLatin1String(name));
        box->setTitle(LoadZarnResString(caption));
        box->DisplayLabel = LoadZarnResString(label);
        box->PickCaption = LoadZarnResString(caption);
        box->SetAllCaption(LoadZarnResString(caption));
        box->SetADSConnection(dmSys()->MainCon());
        setPickTexts(box);
        return box;
    };
    rptCustomers = listBox("rptCustomers", 52, 27);
    rptCustomers->SetSQL(kFormCustomerSql);
    rptCustomers->Loaded();
    rptCustomers->SetKeyField(rs("ID"));
    rptCustomers->SetDescField(rs("COMPANY"));
    // One table fills the display, find and order fields. Its order matters: the find and order
    // indexes of the pick are looked up in the `cols` array of rgStatementTypeClick, which lists
    // the same four columns. Index 1, set below, is the company.
    for (const auto &[column, text] : {std::pair{"ID", 3026}, {"COMPANY", 3027}, {"ADDR1", 3043}, {"PHONE", 3045}}) {
        const QString caption = LoadZarnResString(text);
        rptCustomers->DisplayFields.Add(QLatin1String(column), caption);
        rptCustomers->FindByFields.Add(rs("C.") + QLatin1String(column), caption);
        rptCustomers->OrderByFields.Add(rs("C.") + QLatin1String(column), caption);
    }
    rptCustomers->SetPickFindIndex(1);
    rptCustomers->SetPickOrderIndex(1);
    rptCustomers->SetAllChecked(true);
    rptCustType = listBox("rptCustType", 413, 51);
    rptCustType->SetSQL({rs("SELECT TYPECODE, FULLDESC"), rs("FROM CUSTTYPE"), rs("WHERE 0=0")});
    rptCustType->Loaded();
    rptCustType->SetKeyField(rs("TYPECODE"));
    rptCustType->SetDescField(rs("FULLDESC"));
    rptCustType->DisplayFields.Add(rs("TYPECODE"), LoadZarnResString(3147));
    rptCustType->DisplayFields.Add(rs("FULLDESC"), LoadZarnResString(3007));
    rptCustType->FindByFields.Add(rs("FULLDESC"), LoadZarnResString(3007));
    rptCustType->OrderByFields.Add(rs("FULLDESC"), LoadZarnResString(3007));
    rptCustType->SetAllChecked(true);
    left->addWidget(rptCustomers);
    left->addWidget(rptCustType);
    // Both lists exist in either mode and just one is shown, so Options can read both without a
    // null check.
    rptCustType->setVisible(byCustType_);
    rptCustomers->setVisible(!byCustType_);
    left->addStretch();
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *gbDate = new QGroupBox(rs("Statement Date"), this);
    auto *dl = new QVBoxLayout(gbDate);
    // The date is kept as text in the short date format; Options parses it with the same format,
    // so the two must agree.
    dbeDate = new QLineEdit(QDate::currentDate().toString(db::shortDateFormat()), gbDate);
    dbeDate->setObjectName(rs("dbeDate"));
    dl->addWidget(dbeDate);
    right->addWidget(gbDate);
    rgOrder = new reportcontrols::TKvoRptRadioGroup(this);
    rgOrder->setObjectName(rs("rgOrder"));
    rgOrder->setTitle(rs("Statement Order"));
    rgOrder->SetItems({rs("ID #"), rs("Company Name")});
    // Company name is the default order. Options treats index 0 as order by ID.
    rgOrder->SetItemIndex(1);
    right->addWidget(rgOrder);
    rptOps = new reportcontrols::TKvoRptCheckGroup(this);
    rptOps->setObjectName(rs("rptOps"));
    rptOps->setTitle(rs("Options"));
    rptOps->SetItems({rs("Include Credits")});
    right->addWidget(rptOps);
    auto *gbMin = new QGroupBox(rs("Minimum Balance"), this);
    auto *ml = new QVBoxLayout(gbMin);
    ckbMinBal = new QCheckBox(rs("All Balances"), gbMin);
    ckbMinBal->setObjectName(rs("ckbMinBal"));
    ckbMinBal->setChecked(true);
    // Starts with the stored cutoff in the price format. SetMinBalText strips commas and dollar
    // signs, so an amount shown with them can be read back. The box stays hidden while All
    // Balances is ticked.
    dbedMinBal = new QLineEdit(db::formatValue(db::FieldType::Money, mv(minBal_), priceFormat), gbMin);
    dbedMinBal->setObjectName(rs("dbedMinBal"));
    dbedMinBal->setVisible(false);
    ml->addWidget(ckbMinBal);
    ml->addWidget(dbedMinBal);
    right->addWidget(gbMin);
    right->addStretch();
    layout->addLayout(right);

    const stmt::TButtonColumn buttons = stmt::AddButtonColumn(this, layout, true);
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnPick = buttons.pick;
    bbnHelp = buttons.help;

    // Handlers that can throw run inside runGuarded, because an exception must not pass through
    // Qt's event loop.
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected to clicked, which a radio button emits for the user's action and not when code
    // checks it; setting the index above therefore does not run the handler.
    for (int i = 0; i < 3; ++i)
        if (QRadioButton *b = rgStatementType->Button(i))
            connect(b, &QRadioButton::clicked, this, [this] { rgStatementTypeClick(); });
    connect(ckbMinBal, &QCheckBox::toggled, this, [this](bool on) {
        dbedMinBal->setVisible(!on);
        checkOKChange();
    });
    connect(dbeDate, &QLineEdit::textChanged, this, [this] { checkOKChange(); });
    connect(dbedMinBal, &QLineEdit::textChanged, this, [this] { checkOKChange(); });
    // Reads the amount as soon as the user leaves the box or presses Enter, so a bad one is
    // reported before OK.
    connect(dbedMinBal, &QLineEdit::editingFinished, this,
            [this] { ui::runGuarded([this] { SetMinBalText(dbedMinBal->text()); }); });
    const auto changed = [this](QObject *) { checkOKChange(); };
    rptCustomers->OnChange = rptCustType->OnChange = changed;
    const auto enablePick = [this](QObject *) { bbnPick->setEnabled(true); };
    const auto disablePick = [this](QObject *) { bbnPick->setEnabled(false); };
    rptCustomers->OnEnablePick = rptCustType->OnEnablePick = enablePick;
    rptCustomers->OnDisablePick = rptCustType->OnDisablePick = disablePick;
    // Pick serves the date edit and the list that has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null `now` means the application lost the focus; Pick then keeps its state, so it is
        // still right when the user comes back.
        if (now && now != bbnPick)
            bbnPick->setEnabled(now == dbeDate || rptCustomers->isAncestorOf(now) || rptCustType->isAncestorOf(now));
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // This works because the Pick button never takes the focus: the edit the user was in
            // still has it during the click.
            if (dbeDate->hasFocus()) {
                // A cancelled pick returns nothing and leaves the typed date as it was.
                if (const std::optional<QDate> d = ui::prompter().pickDate(windowTitle(), QDate::fromString(dbeDate->text(), db::shortDateFormat())))
                    dbeDate->setText(d->toString(db::shortDateFormat()));
            } else if (rptCustType->isVisible() && rptCustType->GetFocused()) {
                rptCustType->CallPick();
            } else {
                (byCustType_ ? rptCustType : rptCustomers)->CallPick();
            }
        });
    });
    CenterFormOnScreen(this);
    // Sets the first state of OK, since the values filled in before the signals were connected did
    // not trigger a check.
    checkOKChange();
}

// The focus handler uses child widgets, and QWidget's destructor deletes those before QObject's
// drops the connections. Cutting the link here keeps a focus change during that teardown from
// reaching deleted widgets.
TfrmStatementsRave::~TfrmStatementsRave()
{
    disconnect(qApp, nullptr, this, nullptr);
}

// Gives the customer list the query for the chosen statement type and goes back to all balances.
void TfrmStatementsRave::rgStatementTypeClick()
{
    ckbMinBal->setChecked(true);
    // Cleared for each type, or the builder set for transaction statements would stay in force
    // after switching away.
    rptCustomers->OnSQLBuild = nullptr;
    switch (TStatementKind(rgStatementType->ItemIndex())) {
    case TStatementKind::OpenItem: rptCustomers->SetSQL(kOpenItemCustomerSql); break;
    case TStatementKind::BoughtForward:
        // Offers customers who have a STMT row at the time of picking; the aging for this print
        // runs later, in PrintStatements.
        rptCustomers->SetSQL({rs("SELECT C.ID, C.COMPANY, C.ADDR1, C.PHONE"), rs("FROM CUST C INNER JOIN STMT S ON C.ID = S.ID"),
                              rs("WHERE C.InActive = False")});
        break;
    case TStatementKind::Transaction:
        rptCustomers->SetSQL(kOpenItemCustomerSql);
        // The pick of transaction statements also offers customers with
        // unposted invoices and credits; the find text travels bound.
        rptCustomers->OnSQLBuild = [](QObject *, const QString &findText, int findIndex, int orderIndex, bool descending,
                                      QStringList &sql, db::Params &params) {
            static const char *cols[] = {"C.ID", "C.COMPANY", "C.ADDR1", "C.PHONE"};
            // Both halves of the UNION select the sort column under the name SORTFLD, so the
            // closing ORDER BY has one name to use. Order index 1 gives UPPER(C.COMPANY) SORTFLD.
            // The clamp keeps the index inside the array.
            const QString sort = rs("UPPER(%1) SORTFLD").arg(QLatin1String(cols[std::clamp(orderIndex, 0, 3)]));
            QString find;
            // The parameter is bound just when the condition that uses it is added. Both halves
            // hold the same condition, so one :FIND value serves the two.
            if (!findText.trimmed().isEmpty()) {
                find = rs(" AND UPPER(%1) LIKE :FIND").arg(QLatin1String(cols[std::clamp(findIndex, 0, 3)]));
                params.insert(rs("FIND"), db::LikePattern::Contains(findText.trimmed().toUpper()));
            }
            // UNION removes equal rows, so a customer with both an open ledger record and an
            // unposted order is listed once.
            sql << rs("SELECT C.ID, C.COMPANY, C.ADDR1, C.PHONE, ") + sort +
                       rs(" FROM (CUST C INNER JOIN AR A ON C.ID = A.ID) INNER JOIN CUSTBAL B ON C.ID = B.CUSTID"
                          " WHERE A.BAL <> 0 AND A.[TYPE] IN ('IN', 'LC')") + find
                << rs("UNION")
                << rs("SELECT C.ID, C.COMPANY, C.ADDR1, C.PHONE, ") + sort +
                       rs(" FROM (CUST C INNER JOIN OE O ON C.ID = O.ID) INNER JOIN CUSTBAL B ON C.ID = B.CUSTID"
                          " WHERE O.[TYPE] IN ('I', 'C') AND ((O.POSTED = FALSE) OR (O.POSTED IS NULL))"
                          " AND (O.SUBTOTAL + O.FEDTAX <> 0)") + find
                << (descending ? rs("ORDER BY SORTFLD DESC") : rs("ORDER BY SORTFLD"));
        };
        break;
    }
    checkOKChange();
}

// Enables OK when there is something to print for: a list set to all or with picks, a minimum or
// All Balances, and a date. It looks for text and not for valid values; bbnOKClick checks those.
void TfrmStatementsRave::checkOKChange()
{
    const reportcontrols::TKvoADSRptAllListBox *list = byCustType_ ? rptCustType : rptCustomers;
    const bool listed = list->GetAllChecked() || list->GetCount() > 0;
    const bool minimum = ckbMinBal->isChecked() || !dbedMinBal->text().trimmed().isEmpty();
    bbnOK->setEnabled(listed && minimum && !dbeDate->text().trimmed().isEmpty());
}

// Reads the minimum balance from typed text. Blank means zero and marks the minimum as not set. An
// unreadable or negative amount throws before anything is stored, so the earlier minimum stays.
void TfrmStatementsRave::SetMinBalText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        minBal_ = {};
        minBalSet_ = false;
        return;
    }
    QString plain = text.trimmed();
    // "$1,250.00" becomes "1250.00" before it is parsed.
    plain.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    const std::optional<db::Money> m = db::Money::parse(plain);
    if (!m)
        throw EZarnException(6097);
    if (*m < db::Money())
        throw EZarnException(6198);
    minBal_ = *m;
    minBalSet_ = true;
}

// Takes a snapshot of the form. Both lists are copied whichever is shown, and byCustType tells the
// reader which one counts. The minimum is copied even with All Balances on, so check allBalances
// before using it.
TStatementOptions TfrmStatementsRave::Options() const
{
    TStatementOptions o;
    // An index outside 0 to 2 is brought back to the nearest kind, so no undefined value reaches
    // the switch in PrintStatements.
    o.kind = TStatementKind(std::clamp(rgStatementType->ItemIndex(), 0, 2));
    o.byCustType = byCustType_;
    o.allCustomers = rptCustomers->GetAllChecked();
    for (int i = 0; i < rptCustomers->GetCount(); ++i)
        o.customers << rptCustomers->GetKeyValue(i);
    o.allTypes = rptCustType->GetAllChecked();
    for (int i = 0; i < rptCustType->GetCount(); ++i)
        o.custTypes << rptCustType->GetKeyValue(i);
    o.orderById = rgOrder->ItemIndex() == 0;
    o.includeCredits = rptOps->CheckBox(0) && rptOps->CheckBox(0)->isChecked();
    o.allBalances = ckbMinBal->isChecked();
    o.minBalance = minBal_;
    // Text that does not fit the format gives an invalid date here and no error; bbnOKClick tests
    // for it.
    o.date = QDate::fromString(dbeDate->text().trimmed(), db::shortDateFormat());
    return o;
}

// The checks come before hide(), so a missing printer, a bad minimum or a bad date leaves the
// dialog open with its entries for correction.
void TfrmStatementsRave::bbnOKClick()
{
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return;
    }
    // Reads the text again, because OK must not go on with the older minimum when the typed one
    // was refused on leaving the box. It has to run before Options, which copies minBal_.
    if (!ckbMinBal->isChecked())
        SetMinBalText(dbedMinBal->text());
    const TStatementOptions o = Options();
    if (!o.date.isValid())
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    hide();
    // One run, printed or not, closes the dialog.
    const auto done = qScopeGuard([this] { accept(); });
    PrintStatements(*dmSys(), o);
}

// A failure in the constructor is dealt with by runGuarded and no dialog appears. The form is
// owned here and is destroyed on return, although it has a parent.
void ShowStatements(bool byCustType)
{
    std::unique_ptr<TfrmStatementsRave> form;
    if (!ui::runGuarded([&] { form = std::make_unique<TfrmStatementsRave>(byCustType, ui::dialogOwner()); }))
        return;
    ui::prompter().runModal(*form);
}

} // namespace zarn::ar
