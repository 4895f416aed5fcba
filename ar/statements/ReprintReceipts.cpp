/*
 * Lists receipts from the posted and the unposted tables in one grid and prints the chosen one
 * again through a layout. ShowReprintReceipts builds and runs the dialog; Reload turns the find
 * box and radio groups into a TReceiptFind, and LoadReceiptRows answers one row vector for both
 * sources. The dialog keeps that vector in rows_, where the index is also the grid row, so the two
 * must be refilled together. bbnOKClick copies the current row and hands it to PrintReceiptRow,
 * which reads the customer and order document and runs the layout with one record.
 */
#include "StatementSupport.h"
#include "zarn/ar/DailyBanking.h"

#include "zarn/ar/Statements.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ar {

using stmt::rs;
using stmt::mv;

namespace {

// The posted and the unposted part's column of each find and order choice.
struct TChoiceCols {
    const char *posted, *unposted;
    // True reads the find text as a date and sorts by the bare column; false matches part of the
    // text and sorts in upper case.
    bool date;
};
// The position in this table is the numeric value of the find or order choice, and it must follow
// the order of the dialog's radio buttons: index 3, for example, is "Receipt #" there and
// B.RECEIPT or P.[CHECK] here.
constexpr TChoiceCols kChoices[] = {{"B.ID", "P.ID", false},         {"C.COMPANY", "C.COMPANY", false},
                                    {"B.INVNO", "D.INVNO", false},   {"B.RECEIPT", "P.[CHECK]", false},
                                    {"B.[DATE]", "P.[DATE]", true},  {"B.REFERENCE", "P.REFERENCE", false}};

} // namespace

// Builds one UNION ALL of posted rows (source B) and unposted rows (source P), with the same find
// condition on both halves. Blank find text lists everything. A date search whose text does not
// parse throws 6023 before any query is opened.
std::vector<TReceiptRow> LoadReceiptRows(db::Connection &con, const TReceiptFind &find)
{
    const QString text = find.text.trimmed().toUpper();
    QDate findDate;
    // The clamp keeps an out-of-range choice inside the six table entries: 9 would read the last
    // one, REFERENCE.
    const TChoiceCols &by = kChoices[std::clamp(int(find.findBy), 0, 5)];
    const TChoiceCols &order = kChoices[std::clamp(int(find.orderBy), 0, 5)];
    if (!text.isEmpty() && by.date) {
        findDate = QDate::fromString(text, db::shortDateFormat());
        if (!findDate.isValid())
            throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    }
    db::Params params;
    // Runs once for each half. Both halves use the same parameter name, so the second call only
    // stores the same value again.
    const auto part = [&](bool posted) {
        const char *col = posted ? by.posted : by.unposted;
        QString where;
        if (!text.isEmpty()) {
            if (by.date) {
                where = rs(" WHERE %1 = :FD").arg(QLatin1String(col));
                params.insert(rs("FD"), findDate);
            } else {
                // The text is bound: a quote matches itself.
                where = rs(" WHERE UPPER(%1) LIKE :FT").arg(QLatin1String(col));
                params.insert(rs("FT"), db::LikePattern::Contains(text));
            }
        }
        const QString o = QLatin1String(posted ? order.posted : order.unposted);
        // Text sorts in upper case so that letter case does not split the list; a date stays a
        // bare column and sorts as a date.
        const QString sort = order.date ? o : rs("UPPER(%1)").arg(o);
        // The two SELECT lists must keep the same twelve columns in the same order. The names of
        // the union come from this first half, which is why only it carries the SORTFLD alias.
        if (posted)
            return rs("SELECT B.ID, B.REFERENCE, B.INVNO, B.[DATE], B.AMT, B.PAYMETHOD, B.RECEIPT, 'X' AS PTYPE, "
                      "'B' AS SOURCE, C.COMPANY, B.OEDT, %1 AS SORTFLD FROM BANKING B INNER JOIN CUST C ON B.ID = C.ID%2")
                .arg(sort, where);
        // An unposted payment gives one row for each PAYDET line, with that line's own invoice and
        // amount. The literal only fills the PAYMETHOD position; the text shown for these rows
        // comes from PAYOPS below.
        return rs("SELECT P.ID, P.REFERENCE, D.INVNO, P.[DATE], D.PDTODAY, '123456789', P.[CHECK], P.[TYPE], 'P', "
                  "C.COMPANY, D.OEDT, %1 FROM PAYDET D INNER JOIN PAYMENTS P ON D.PAYREF = P.REFERENCE "
                  "INNER JOIN CUST C ON P.ID = C.ID%2")
            .arg(sort, where);
    };
    // A union can be ordered only as a whole, so the sort expression travels as the last column
    // and is named here by its alias.
    const QString sql = part(true) + rs(" UNION ALL ") + part(false) +
                        (find.descending ? rs(" ORDER BY SORTFLD DESC") : rs(" ORDER BY SORTFLD"));
    // Payment type to description, with trimmed keys because the rows' types are trimmed too. The
    // inner block ends this query before the main one opens.
    QHash<QString, QString> payOps;
    {
        db::Query p(con.shared_from_this(), rs("SELECT [TYPE], [DESC] FROM PAYOPS"));
        p.open();
        for (; !p.eof(); p.next())
            payOps.insert(p[rs("TYPE")].asString().trimmed(), p[rs("DESC")].asString());
    }
    db::Query q(con.shared_from_this(), sql);
    stmt::bindAll(q, params);
    q.open();
    std::vector<TReceiptRow> out;
    for (; !q.eof(); q.next()) {
        // Fields are read by position, so a column added to the SELECT lists shifts these indexes.
        // Type, source and oedt are trimmed because they are compared or looked up later.
        TReceiptRow r;
        r.id = (*q.fields()[0]).asString();
        r.reference = (*q.fields()[1]).asString();
        r.invno = (*q.fields()[2]).asString();
        r.date = (*q.fields()[3]).asDate();
        r.amount = (*q.fields()[4]).asMoney();
        r.payMethod = (*q.fields()[5]).asString();
        r.receipt = (*q.fields()[6]).asString();
        r.type = (*q.fields()[7]).asString().trimmed();
        r.source = (*q.fields()[8]).asString().trimmed();
        r.company = (*q.fields()[9]).asString();
        r.oedt = (*q.fields()[10]).asString().trimmed();
        // Posted rows carry their payment method; unposted rows look theirs up by type, and a type
        // that PAYOPS lacks shows blank.
        r.dspPayMethod = r.source == QLatin1String("B") ? r.payMethod : payOps.value(r.type);
        out.push_back(std::move(r));
    }
    return out;
}

// Prints one receipt, to the file when pdfPath is given and otherwise to the run's own
// destination. Throws 6006 if the customer no longer exists, and 6547 if paper is wanted but no
// printer is installed. Answers the result of the layout run.
bool PrintReceiptRow(TdmSys &sys, const TReceiptRow &row, const QString &pdfPath)
{
    db::ConnectionPtr con = sys.MainCon();
    const QVariantList cust = con->row(rs("SELECT COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, CONTACT, PHONE, ZIP, "
                                          "STATE, TITLE, ZIPCODE FROM Cust WHERE ID = :I"),
                                       {{rs("I"), row.id}});
    if (cust.isEmpty())
        throw EZarnException(6006, QList<int>{27});
    if (pdfPath.isEmpty() && !PrinterInstalled())
        throw EZarnException(6547);
    // Reads a customer column by its position in the SELECT above: 0 is COMPANY, 2 BUSRES, 10
    // TITLE.
    const auto c = [&cust](int i) { return cust.value(i).toString(); };
    QString name;
    // With BUSRES set the name is the company alone. Otherwise title, first name and company are
    // joined and blank parts skipped, so "Dr", blank and "Lake" give "Dr Lake" without a double
    // space.
    if (cust.value(2).toBool()) {
        name = c(0).trimmed();
    } else {
        QStringList parts;
        for (int i : {10, 1, 0})
            if (!c(i).trimmed().isEmpty())
                parts << c(i).trimmed();
        name = parts.join(QLatin1Char(' '));
    }
    // Ten empty values stand in for the order document, so the indexing below holds when the
    // receipt has no document, its type is P, or OE has no such row.
    QVariantList doc(10);
    if (!row.invno.trimmed().isEmpty() && row.oedt != QLatin1String("P")) {
        const QVariantList d = con->row(rs("SELECT TERMS, SHIPTO1, SHIPTO2, SHIPTO3, SHIPTO4, SHIPTO5, SHIPTO6, SALESMAN, "
                                           "[TYPE], [DATE] FROM OE WHERE NUMBER = :N AND [TYPE] = :T"),
                                        {{rs("N"), row.invno}, {rs("T"), row.oedt}});
        if (!d.isEmpty())
            doc = d;
    }
    EnsureStatementLayouts();
    layout::TLayoutRun run(&sys);
    if (!pdfPath.isEmpty()) {
        run.SetDestination(layout::TLayoutDestination::File);
        run.SetOutputFile(pdfPath);
    }
    // Names and values are paired by position, 26 of each. A field added to one list needs its
    // partner at the same place in the other.
    const QStringList cols{rs("CustomerID"),       rs("ARReference"),       rs("DocumentNo"),        rs("DatePaid"),
                           rs("AmountPaid"),       rs("ReceiptNumber"),     rs("PaymentMethod"),     rs("CustomerName"),
                           rs("CustomerState"),    rs("CustomerArea"),      rs("CustomerPhone"),     rs("CustomerContact"),
                           rs("CustomerCity"),     rs("CustomerAddress1"),  rs("CustomerAddress2"),  rs("TermsOfSale"),
                           rs("ShippingAdrLine1"), rs("ShippingAdrLine2"),  rs("ShippingAdrLine3"),  rs("ShippingAdrLine4"),
                           rs("ShippingAdrLine5"), rs("ShippingAdrLine6"),  rs("SalesPerson"),       rs("DocumentType"),
                           rs("DocumentDate"),     rs("CustomerZipCode")};
    const QVariantList values{row.id.trimmed(), row.reference, row.invno, row.date, QVariant::fromValue(row.amount),
                              row.receipt,      row.dspPayMethod, name,    c(9),     c(8),
                              c(7),             c(6),             c(5),    c(3),     c(4),
                              doc[0],           doc[1],           doc[2],  doc[3],   doc[4],
                              doc[5],           doc[6],           doc[7],  doc[8],   doc[9],
                              c(11)};
    run.SetConnection(rs("rvARReprintReceipts"), std::make_shared<stmt::TRows>(cols, std::vector<QVariantList>{values}));
    return run.Execute(kLayoutReprintReceipt);
}

// ---- the dialog ---------------------------------------------------------------------------

TfrmReprintReceipts::TfrmReprintReceipts(QWidget *parent) : QDialog(parent)
{
    setObjectName(rs("frmReprintReceipts"));
    setWindowTitle(rs("Reprint Receipts"));
    auto *layout = new QHBoxLayout(this);
    auto *gbPayments = new QGroupBox(rs("Payments"), this);
    auto *pl = new QVBoxLayout(gbPayments);
    dbgPayments = new QTableWidget(gbPayments);
    dbgPayments->setObjectName(rs("dbgPayments"));
    dbgPayments->setAccessibleName(gbPayments->title());
    dbgPayments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPayments->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPayments->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPayments->verticalHeader()->setVisible(false);
    QStringList titles;
    // Eight titles, in the same order as the widths below and the texts that Reload writes into
    // each row.
    for (int t : {3026, 3027, 3036, 3135, 3002, 3136, 3134, 3003})
        titles << LoadZarnResString(t);
    dbgPayments->setColumnCount(titles.size());
    dbgPayments->setHorizontalHeaderLabels(titles);
    QFont bold = dbgPayments->horizontalHeader()->font();
    bold.setBold(true);
    dbgPayments->horizontalHeader()->setFont(bold);
    // Every column in view at once, each as wide as its title and the
    // company as wide as its stored name.
    const int widths[] = {60, 170, 75, 85, 80, 75, 100, 80};
    for (int c = 0; c < 8; ++c)
        ui::setColumnTextWidth(*dbgPayments, c, widths[c]);
    ui::setColumnStored(*dbgPayments, 1, rs("CUST"), rs("COMPANY"));
    ui::widenToColumns(*dbgPayments);
    pl->addWidget(dbgPayments);
    layout->addWidget(gbPayments, 1);

    auto *findPanel = new QVBoxLayout;
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    auto *fl = new QHBoxLayout(gbFind);
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(rs("edFind"));
    edFind->setMinimumWidth(140);
    bbnFind = new QPushButton(LoadZarnResString(2007), gbFind);
    bbnFind->setObjectName(rs("bbnFind"));
    bbnFind->setEnabled(false);
    // Stops Find from becoming the dialog's Enter button; Enter in the find box has its own
    // handler below.
    bbnFind->setAutoDefault(false);
    fl->addWidget(edFind);
    fl->addWidget(bbnFind);
    findPanel->addWidget(gbFind);
    const QStringList choices{rs("ID #"), rs("Customer"), rs("Doc. #"), rs("Receipt #"), rs("Date"), rs("Reference")};
    // Makes the find and the order group alike, both preset to index 1, Customer. The click
    // handlers are connected later, so presetting loads nothing.
    const auto radio = [this, &choices, findPanel](const char *name, int title) {
        auto *g = new reportcontrols::TKvoRptRadioGroup(this);
        g->setObjectName(QLatin1String(name));
        g->setTitle(LoadZarnResString(title));
        g->SetItems(choices);
        g->SetItemIndex(1);
        findPanel->addWidget(g);
        return g;
    };
    rgFindBy = radio("rgFindBy", 5034);
    rgOrderBy = radio("rgOrderBy", 5035);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), this);
    ckbDesc->setObjectName(rs("ckbDesc"));
    findPanel->addWidget(ckbDesc);
    findPanel->addStretch();
    layout->addLayout(findPanel);

    const stmt::TButtonColumn buttons = stmt::AddButtonColumn(this, layout, false);
    bbnOK = buttons.ok;
    bbnCancel = buttons.cancel;
    bbnHelp = buttons.help;

    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Emptying the box brings the full list back at once, while typing waits for Find or Enter. A
    // box holding only spaces disables Find but does not reload.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            ui::runGuarded([this] { Reload(); });
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            ui::runGuarded([this] { Reload(); });
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { Reload(); }); });
    for (int i = 0; i < choices.size(); ++i) {
        // A new find field clears the old text, which reloads through textChanged. If the box is
        // already empty no signal comes, and none is needed, since the field has no effect without
        // text.
        if (QRadioButton *b = rgFindBy->Button(i))
            connect(b, &QRadioButton::clicked, this, [this] { edFind->clear(); });
        if (QRadioButton *b = rgOrderBy->Button(i))
            connect(b, &QRadioButton::clicked, this, [this] { ui::runGuarded([this] { Reload(); }); });
    }
    connect(ckbDesc, &QCheckBox::toggled, this, [this] { ui::runGuarded([this] { Reload(); }); });
    connect(dbgPayments, &QTableWidget::cellDoubleClicked, this, [this] {
        if (bbnOK->isEnabled())
            ui::runGuarded([this] { bbnOKClick(); });
    });
    // The first load runs inside the constructor, so an error here reaches the guard in
    // ShowReprintReceipts and the dialog never opens.
    Reload();
    CenterFormOnScreen(this);
}

// Rebuilds rows_ and the grid from the current controls. It is called for every change of text,
// order or direction that needs new data.
void TfrmReprintReceipts::Reload()
{
    TReceiptFind f;
    f.text = edFind->text();
    f.findBy = TReceiptField(std::clamp(rgFindBy->ItemIndex(), 0, 5));
    f.orderBy = TReceiptField(std::clamp(rgOrderBy->ItemIndex(), 0, 5));
    f.descending = ckbDesc->isChecked();
    // The assignment happens only after the load succeeds: a mistyped date throws first and leaves
    // the old rows and grid in step.
    rows_ = LoadReceiptRows(*dmSys()->MainCon(), f);
    const QString format = dmSys()->GetPriceDisplayFormat();
    dbgPayments->setRowCount(int(rows_.size()));
    // Grid row r shows rows_[r]. bbnOKClick relies on this, so turning on sorting in the grid
    // itself would make it print the wrong receipt.
    for (int r = 0; r < int(rows_.size()); ++r) {
        const TReceiptRow &p = rows_[size_t(r)];
        const QStringList texts{p.id.trimmed(), p.company.trimmed(), p.invno.trimmed(), p.receipt.trimmed(),
                                p.date.toString(db::shortDateFormat()), p.reference.trimmed(), p.dspPayMethod.trimmed(),
                                db::formatValue(db::FieldType::Money, QVariant::fromValue(p.amount), format)};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == 0 || c == 2 || c == 3 || c == 5 || c == 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (c == 4)
                item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            dbgPayments->setItem(r, c, item);
        }
    }
    // Selecting the first row gives OK something to print straight away; with no rows OK is
    // disabled, which also blocks the double click.
    if (!rows_.empty())
        dbgPayments->selectRow(0);
    bbnOK->setEnabled(!rows_.empty());
}

// Prints the current row and closes the dialog. The customer and the printer are checked here,
// before hide(), although PrintReceiptRow checks them again, so that these errors appear while the
// dialog is still open for another choice.
void TfrmReprintReceipts::bbnOKClick()
{
    const int r = dbgPayments->currentRow();
    // currentRow() is -1 when nothing is current, and then the click does nothing.
    if (r < 0 || r >= int(rows_.size()))
        return;
    const TReceiptRow row = rows_[size_t(r)];
    if (!dmSys()->MainCon()->row(rs("SELECT ID FROM Cust WHERE ID = :I"), {{rs("I"), row.id}}).size())
        throw EZarnException(6006, QList<int>{27});
    if (!PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return;
    }
    hide();
    PrintReceiptRow(*dmSys(), row);
    accept();
}

void ShowReprintReceipts()
{
    // The form is built under the guard because its constructor reads the database. When that
    // fails there is no form to run, so the method returns before using the pointer.
    std::unique_ptr<TfrmReprintReceipts> form;
    if (!ui::runGuarded([&] { form = std::make_unique<TfrmReprintReceipts>(ui::dialogOwner()); }))
        return;
    ui::prompter().runModal(*form);
}

} // namespace zarn::ar
