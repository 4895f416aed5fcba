/*
 * Prints the appro docket, the list of samples a customer or prospect has on loan. RunApproDocket
 * reads the person and the loans, for a new docket takes a number and stamps it on the loans, then
 * works out prices and sale notes. The results go as rows in memory to a layout run, through two
 * RowsSource objects under the connection names used by ApproDocketLayout. An empty docket number
 * means a new docket; any other number prints that docket again. Layout items find their values by
 * column name, while the rows are filled by position, so column lists and rows must change
 * together.
 */
#include "zarn/cm/Samples.h"
#include "SamplesLocal.h"

#include "zarn/base/Print.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/Prompt.h"

#include <QDate>

namespace zarn::cm::samples {

using cm::local::num;
using cm::local::s;

using namespace zarn::layout;

// The first name is the key under which the layout is registered and executed. The other two tie
// layout items to the sources set in RunApproDocket.
const QString kApproDocketReport = QStringLiteral("CM_ApproDocket");
const QString kApproCustomerConnection = QStringLiteral("rvCMApproCustomer");
const QString kApproDetailsConnection = QStringLiteral("rvCMApproDetails");

namespace {

// 21 columns, in the same order as the values of `header` in RunApproDocket. A column added in one
// place alone shifts all values after it.
const QStringList kHeaderColumns{
    s("ID"),       s("Company"),   s("FirstName"), s("BusinessRes"), s("Address1"),      s("Address2"),
    s("City"),     s("State"),     s("Area"),      s("ZipCode"),     s("Title"),         s("Contact"),
    s("Phone"),    s("ApproNotes"), s("Name"),     s("ApproDocketNo"), s("IsCustomer"),  s("SaleNotes"),
    s("ApproDate"), s("Salesperson"), s("ShowPrices")};
// Eleven columns, in the order in which RunApproDocket appends to `details`. Price is the loan's
// own price and may be null; DisplayPrice is the one the layout prints.
const QStringList kDetailColumns{s("ID"),          s("Item"),        s("DateOut"), s("Salesperson"),
                                 s("ApproDate"),   s("Description"), s("Price"),   s("DisplayPrice"),
                                 s("DueDate"),     s("UofMeasure"),  s("ShowPrices")};

// Builds the page in three bands: a header with the person and the column titles, a data band fed
// by the loans, and a footer with the notes. The titles at 1.9 use the same x positions as the
// data items below them, so move both together.
TLayout ApproDocketLayout()
{
    const QString hdr = kApproCustomerConnection;
    const QString det = kApproDetailsConnection;
    const QString money = s("#,##0.00");
    TLayout l;
    l.name = kApproDocketReport;
    l.title = s("Appro Docket");
    l.pageSize = QPageSize(QPageSize::A4);
    // The width between the margins. The page size must be set before this line, since PageWidth()
    // depends on it; right-hand items take what remains, such as w - 6.3 for the price.
    const double w = l.PageWidth() - l.marginLeft - l.marginRight;
    const auto field = [&](double x, double y, double width, const char *name, bool bold = false) {
        return DataText(x, y, width, QLatin1String(name), {}, Font(9, bold), TJustify::Left, hdr);
    };
    // Built apart from the band because it needs a connection and a condition. The title tests
    // ShowPrices in the header row and the amount tests it in the detail row, so both rows must
    // carry the flag.
    TLayoutItem price = Text(6.3, 1.9, s("Price"), Font(8, true), TJustify::Right, w - 6.3);
    price.connection = hdr;
    price.showWhen = s("ShowPrices");
    l.bands.push_back(Band(TBandKind::PageHeader, 2.15,
                           {DataText(0, 0, 4.5, s("CompanyInfo_CompanyName"), {}, Font(14, true), TJustify::Left, s("rvSys")),
                            Text(4.5, 0, s("Appro Docket"), Font(14, true), TJustify::Right, w - 4.5),
                            PageNumber(4.5, 0.3, w - 4.5, s("Page %p of %c"), Font(8)),
                            HLine(0, 0.5, w, 0.02),
                            Text(4.5, 0.6, s("Docket No :"), Font(9, true)),
                            DataText(5.6, 0.6, w - 5.6, s("ApproDocketNo"), {}, Font(9, true), TJustify::Left, hdr),
                            Text(4.5, 0.8, s("Date :"), Font(9, true)),
                            DataText(5.6, 0.8, w - 5.6, s("ApproDate"), s("dd/MM/yyyy"), Font(9), TJustify::Left, hdr),
                            Text(4.5, 1.0, s("Salesperson :"), Font(9, true)),
                            field(5.6, 1.0, w - 5.6, "Salesperson"),
                            field(0, 0.6, 4.3, "Name", true), field(0, 0.8, 4.3, "Address1"), field(0, 1.0, 4.3, "Address2"),
                            field(0, 1.2, 1.8, "City"), field(1.85, 1.2, 0.6, "State"), field(2.5, 1.2, 1.8, "Area"),
                            Text(0, 1.45, s("Phone :"), Font(9, true)), field(0.7, 1.45, 1.6, "Phone"),
                            Text(2.4, 1.45, s("Contact :"), Font(9, true)), field(3.2, 1.45, 1.6, "Contact"),
                            Text(0, 1.9, s("Item #"), Font(8, true)), Text(1.35, 1.9, s("Description"), Font(8, true)),
                            Text(3.8, 1.9, s("Unit"), Font(8, true)), Text(4.4, 1.9, s("Date Out"), Font(8, true)),
                            Text(5.3, 1.9, s("Due"), Font(8, true)), price, HLine(0, 2.1, w)}));
    TLayoutItem shown = DataText(6.3, 0, w - 6.3, s("DisplayPrice"), money, Font(9), TJustify::Right);
    shown.connection = det;
    shown.showWhen = s("ShowPrices");
    l.bands.push_back(Band(TBandKind::Data, 0.22,
                           {DataText(0, 0, 1.3, s("Item"), {}, Font(9)), DataText(1.35, 0, 2.4, s("Description"), {}, Font(9)),
                            DataText(3.8, 0, 0.55, s("UofMeasure"), {}, Font(9)),
                            DataText(4.4, 0, 0.85, s("DateOut"), s("dd/MM/yyyy"), Font(9)),
                            DataText(5.3, 0, 0.85, s("DueDate"), s("dd/MM/yyyy"), Font(9)), shown},
                           det, s("dbDetail")));
    // Both memos read the header row, not the loans, so the sale notes arrive there already joined
    // into one text.
    l.bands.push_back(Band(TBandKind::ReportFooter, 1.0,
                           {HLine(0, 0.04, w), Memo(0, 0.1, w, s("SaleNotes"), Font(8), hdr),
                            Memo(0, 0.5, w, s("ApproNotes"), Font(8), hdr)}));
    return l;
}

// Called through the registration macro, and by RunApproDocket when the layout is not yet in the
// registry.
void declareApproLayouts(LayoutRegistry &r)
{
    r.add(kApproDocketReport, ApproDocketLayout);
}

// Rows made here, each column of its own type, so that dates and amounts
// print through the layout's formats.
class RowsSource : public TLayoutSource {
public:
    RowsSource(QStringList columns, QList<QVariantList> rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}
    QStringList Columns() const override { return columns_; }
    // The first value in the column that isn't null decides the type. If the first loan has no due
    // date and the second has one, the column is still a Date. A column of nulls, or a source
    // without rows, counts as String.
    db::FieldType ColumnType(int column) const override
    {
        for (const QVariantList &row : rows_) {
            const QVariant &v = row.value(column);
            if (v.isNull() || !v.isValid())
                continue;
            switch (v.typeId()) {
            case QMetaType::QDate: return db::FieldType::Date;
            case QMetaType::Double: return db::FieldType::Double;
            case QMetaType::Bool: return db::FieldType::Boolean;
            default: return db::FieldType::String;
            }
        }
        return db::FieldType::String;
    }
    void Restart() override { at_ = 0; }
    // Hands out the row at at_ and moves on; at the end it returns false and leaves `row`
    // untouched. Restart allows another pass over the same rows.
    bool NextRow(QVariantList &row) override
    {
        if (at_ >= rows_.size())
            return false;
        row = rows_.at(at_++);
        return true;
    }

private:
    QStringList columns_;
    QList<QVariantList> rows_;
    qsizetype at_ = 0;
};

QString dateText(const QVariant &v)
{
    return v.toDate().toString(s("dd/MM/yyyy"));
}

} // namespace

ZARN_REGISTER_LAYOUTS(declareApproLayouts)

bool RunApproDocket(TdmSys &sys, const QString &id, const QString &docketNo, bool isCustomer, bool showPrices,
                    const QString &file)
{
    const bool reprint = !docketNo.trimmed().isEmpty();
    // Checked before anything is written, so a new docket without a printer uses up no number and
    // stamps no loan. Output to a file skips the check, and so does a reprint.
    if (!reprint && file.isEmpty() && !PrinterInstalled()) {
        ui::showMessage(ui::MessageKind::Error, 6547, LoadZarnResString(6547));
        return false;
    }
    db::Connection &con = *sys.MainCon();
    const db::Params byId{{s("B"), id}};
    // The columns are read by position below, for example 3 for BUSRES, 13 for TITLE and 15 for
    // TAXINC, so add new ones at the end.
    const QVariantList who = con.row(s("SELECT ID, COMPANY, FIRSTNAME, BUSRES, ADDR1, ADDR2, CITY, STATE, ZIP, CONTACT, PHONE, "
                                       "NOTES, APPRONOTES, TITLE, ZIPCODE, TAXINC FROM %1 WHERE ID = :B")
                                         .arg(isCustomer ? s("CUST") : s("PROSPECT")),
                                     byId);
    // value(i) gives an empty QVariant beyond the end of the list, so a missing row leads to blank
    // texts.
    const auto w = [&](int i) { return who.value(i).toString().trimmed(); };
    // A business shows COMPANY, then FIRSTNAME; a person shows TITLE, FIRSTNAME, COMPANY. The
    // inner trim avoids a double blank: "Dr", no first name and "Hill" give "Dr Hill".
    const QString name = who.value(3).toBool()
                             ? (w(1) + QLatin1Char(' ') + w(2)).trimmed()
                             : ((w(13) + QLatin1Char(' ') + w(2)).trimmed() + QLatin1Char(' ') + w(1)).trimmed();
    const bool taxInc = who.value(15).toBool();

    // A reprint takes the loans stamped with the number, returned or not; a new docket takes those
    // not yet returned. The outer join keeps loans whose item is not in ITEM. The columns are read
    // by position below, from 0 for RecordID to 12 for PARENTITEM.
    const QString loansSql = s("SELECT S.RecordID, S.Item, S.DateOut, S.SalesMan, S.ApproDockt, S.ApproDate, S.\"Desc\", "
                               "S.Price, S.Due, I.UOFMSALES, I.PRICE_A, I.TAXABLE, I.PARENTITEM FROM SAMPLEIO S "
                               "LEFT OUTER JOIN ITEM I ON I.ITEM = S.Item WHERE S.%1 = :B AND %2 ORDER BY S.RecordID")
                                 .arg(isCustomer ? s("ID") : s("ProspectID"),
                                      reprint ? s("S.ApproDockt = :N") : s("S.DateReturn IS NULL"));
    // :N is added for a reprint alone, as the other form of the SQL has no such parameter.
    db::Params loanParams = byId;
    if (reprint)
        loanParams.insert(s("N"), docketNo);
    const QDate today = QDate::currentDate();
    QString number = docketNo;
    QList<QVariantList> loans;
    {
        // The docket number and the stamps of its loans commit together,
        // before anything is printed.
        db::Transaction unit(con);
        db::Query q(sys.MainCon(), loansSql);
        for (auto it = loanParams.begin(); it != loanParams.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        for (; !q.eof(); q.next()) {
            QVariantList row;
            for (const auto &f : q.fields())
                row << f->value();
            // The rows are copied out, so the query can be closed before the updates write to the
            // same table.
            loans << row;
        }
        q.close();
        // Without loans no number is taken; the docket still runs, with an empty number and no
        // detail rows.
        if (!reprint && !loans.isEmpty()) {
            TSysNumbers numbers(sys.MainCon());
            number = NumberText(numbers.TakeSysNumber(QLatin1String(counters::App.field), counters::App.limit), 8);
            QList<QVariantList> stamped;
            for (QVariantList &loan : loans) {
                // Checked again by the write: a loan returned meanwhile is left off.
                if (con.execute(s("UPDATE SAMPLEIO SET ApproDockt = :N, ApproDate = :D WHERE RecordID = :R AND "
                                  "DateReturn IS NULL"),
                                {{s("N"), number}, {s("D"), today}, {s("R"), loan.value(0)}}) != 1)
                    continue;
                // The copy was read before the update, so the new number and date are put into it
                // as well, at the places of ApproDockt and ApproDate.
                loan[4] = number;
                loan[5] = today;
                stamped << loan;
            }
            // From here on the docket lists just the loans that were really stamped.
            loans = stamped;
        }
        unit.commit();
    }

    QStringList saleNotes;
    QList<QVariantList> details;
    for (const QVariantList &loan : loans) {
        QVariant price = loan.value(7);
        // A loan without a price falls back to the item's PRICE_A. A stored price of 0 is not null
        // and stays 0.
        double shown = price.isNull() || !price.isValid() ? num(loan.value(10)) : num(price);
        // For a person with TAXINC set, the rate named by the item's TAXABLE code is added: 100 at
        // a rate of 10 shows as 110. A code without a rate leaves the price as it is, and the
        // Price column stays without tax.
        if (taxInc && !loan.value(11).toString().trimmed().isEmpty()) {
            const QVariant r = con.scalar(s("SELECT RATE FROM GSTRATES WHERE ID = :I"), {{s("I"), loan.value(11)}});
            if (r.isValid() && !r.isNull())
                shown *= 1 + num(r) / 100;
        }
        details << QVariantList{id, loan.value(1).toString().trimmed(), loan.value(2), loan.value(3), loan.value(5), loan.value(6),
                                price.isNull() ? QVariant() : QVariant(num(price)), shown, loan.value(8), loan.value(9),
                                showPrices};
        // Looks for a sale running on the day the loan went out, not today, and matches it on the
        // parent item.
        const QVariantList sale = con.row(s("SELECT S.ITEM, S.SALEDESC, S.STARTDT, S.ENDDT FROM SALE S WHERE :D BETWEEN "
                                            "S.STARTDT AND S.ENDDT AND TRIM(S.ITEM) = :I"),
                                          {{s("D"), loan.value(2)}, {s("I"), loan.value(12).toString().trimmed()}});
        if (!sale.isEmpty())
            saleNotes << s("Item : '") + loan.value(6).toString().trimmed() + s("' is part of the Sale : '") +
                             sale.value(1).toString().trimmed() + s("' running between ") + dateText(sale.value(2)) +
                             s(" and ") + dateText(sale.value(3));
    }
    // Follows kHeaderColumns value by value. Area is filled from ZIP (8) and ZipCode from ZIPCODE
    // (14). The salesperson is the one of the last loan, which is the one with the highest
    // RecordID.
    const QVariantList header{w(0),     w(1),           w(2),       who.value(3).toBool(), w(4), w(5),
                              w(6),     w(7),           w(8),       w(14),                 w(13), w(9),
                              w(10),    who.value(12), name,       number.trimmed(),      isCustomer,
                              saleNotes.join(QLatin1Char('\n')),     today,
                              loans.isEmpty() ? QString() : loans.last().value(3).toString(), showPrices};

    if (!LayoutRegistry::instance().has(kApproDocketReport))
        declareApproLayouts(LayoutRegistry::instance());
    try {
        TLayoutRun run(&sys);
        run.SetConnection(kApproCustomerConnection, std::make_shared<RowsSource>(kHeaderColumns, QList<QVariantList>{header}));
        run.SetConnection(kApproDetailsConnection, std::make_shared<RowsSource>(kDetailColumns, details));
        // A file name overrides the other destinations. Otherwise a reprint goes straight to the
        // printer, and a new docket to the dialog.
        if (!file.isEmpty()) {
            run.SetDestination(TLayoutDestination::File);
            run.SetOutputFile(file);
        } else {
            run.SetDestination(reprint ? TLayoutDestination::Printer : TLayoutDestination::Dialog);
        }
        run.Execute(kApproDocketReport);
        return true;
    } catch (const std::exception &) {
        // The number and stamps are already committed by now, so a new docket that fails here can
        // be printed later with ReprintApproDocket and its number.
        return false;
    }
}

// The empty docket number is what asks for a new docket.
bool PrintApproDocket(const QString &id, bool isCustomer, bool showPrices)
{
    return RunApproDocket(*dmSys(), id, {}, isCustomer, showPrices);
}

// A blank docketNo would not reprint: RunApproDocket would take a new number and stamp the open
// loans.
bool ReprintApproDocket(const QString &id, const QString &docketNo, bool isCustomer, bool showPrices)
{
    return RunApproDocket(*dmSys(), id, docketNo, isCustomer, showPrices);
}

} // namespace zarn::cm::samples
