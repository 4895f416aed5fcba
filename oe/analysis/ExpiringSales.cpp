/*
 * Lists the sales lines sold on special for specials that have expired, are running or are about
 * to expire. The dialog turns the choice of one of these into a start and end date, which the user
 * may edit and which are read back and checked on OK. The report then selects the specials by
 * those dates and, for each of them, the order lines sold at its price, with the customer's normal
 * price from NormalPrice() beside it. Dates live both in the edit fields and in start_ and end_;
 * SetDates() and readEdits() carry them from one to the other.
 */
#include "zarn/oe/ExpiringSales.h"

#include "AnalysisKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

using analysis::s;

namespace {

// Nine columns, in the order shared by aligns(), the heads in Header() and the values in
// MakeReport(). A new column has to go into all four at the same place.
const TWidths &widths()
{
    static const TWidths w{6, 20, 1, 8, 20, 12, 12, 10, 20};
    return w;
}
const TAligns &aligns()
{
    using enum TAlignment;
    static const TAligns a{taRightJustify, taLeftJustify, taCenter,      taRightJustify, taLeftJustify,
                           taRightJustify, taRightJustify, taCenter, taLeftJustify};
    return a;
}

} // namespace

// Price the customer would pay without the special, by the price level in the customer's record.
db::Money NormalPrice(db::Connection &con, const QString &item, const QString &priceCode)
{
    // Only the five levels name a price column; anything else is level A.
    QString level = priceCode.trimmed().toUpper();
    // The level becomes part of a column name, which cannot be a bound value, so only A to E may
    // reach the SQL text. " c " gives C, while an empty code or F gives A.
    if (level.size() != 1 || level.at(0) < QLatin1Char('A') || level.at(0) > QLatin1Char('E'))
        level = s("A");
    const QVariantList row = con.row(s("SELECT PRICE_%1, PRICE FROM ITEM WHERE ITEM = :I").arg(level), {{s("I"), item}});
    // No row for this item: the result is a default amount.
    if (row.size() < 2)
        return {};
    const db::Money levelPrice = VariantToMoney(row[0]);
    // A level without a price of its own falls back to the general one: with PRICE_C at 0 and
    // PRICE at 19.95 the result is 19.95.
    return levelPrice.isZero() ? VariantToMoney(row[1]) : levelPrice;
}

TfrmExpiringSales::TfrmExpiringSales(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(s("frmExpiringSales"));
    setWindowTitle(s("Specials / Sales Info"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    rgType = new reportcontrols::TKvoRptRadioGroup(this);
    rgType->setObjectName(s("rgType"));
    rgType->setTitle(s("What to get"));
    rgType->DisplayLabel = s("Showing");
    // Showing() casts the index of the choice to TShowing, so these texts must stand in the order
    // of its values.
    rgType->SetItems({s("Expired"), s("Current"), s("Expiring")});
    rgType->SetItemIndex(Current);
    auto *gbEnding = new QGroupBox(s("Ending"), this);
    gbEnding->setObjectName(s("gbEnding"));
    auto *grid = new QGridLayout(gbEnding);
    lbStart = new QLabel(gbEnding);
    lbDate = new QLabel(gbEnding);
    dbeStart = new QLineEdit(gbEnding);
    dbeStart->setObjectName(s("dbeStart"));
    dbeEnd = new QLineEdit(gbEnding);
    dbeEnd->setObjectName(s("dbeEnd"));
    for (QLineEdit *e : {dbeStart, dbeEnd})
        e->installEventFilter(this);
    grid->addWidget(lbStart, 0, 0);
    grid->addWidget(dbeStart, 0, 1);
    grid->addWidget(lbDate, 1, 0);
    grid->addWidget(dbeEnd, 1, 1);
    left->addWidget(rgType);
    left->addWidget(gbEnding);
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    // Pick must leave the focus in the date field, as pick() finds the field to fill by its focus.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnPick, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(left);
    layout->addLayout(buttons);
    rptNVC = new reportcontrols::TKvoRptNVC(this);
    rptNVC->setObjectName(s("rptNVC"));
    rptNVC->DisplayLabel = s("Dates");
    // Asked for at print time. Current works with a single date, so only the start is named; the
    // other two choices name both ends.
    rptNVC->OnGetFooter = [this](QObject *, QString &text) {
        const QString longFormat = s("dd MMMM yyyy");
        text = Showing() == Current ? start_.toString(longFormat)
                                    : FormatZarnMessage(5352, {start_.toString(longFormat), end_.toString(longFormat)});
    };
    rgType->OnClick = [this](QObject *) { rgTypeClick(); };
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    // The choice was set before OnClick was connected, so the labels, dates and visible fields are
    // set up by this direct call.
    rgTypeClick();
    adjustSize();
}

// The index is held between 0 and 2, so having nothing chosen (-1) counts as the first entry.
TfrmExpiringSales::TShowing TfrmExpiringSales::Showing() const { return TShowing(qBound(0, rgType->ItemIndex(), 2)); }

// Sets the stored dates and the fields together. What the user types afterwards reaches the stored
// dates only through readEdits().
void TfrmExpiringSales::SetDates(const QDate &start, const QDate &end)
{
    start_ = start;
    end_ = end;
    showDates();
}

// An invalid date shows as an empty field.
void TfrmExpiringSales::showDates()
{
    dbeStart->setText(start_.isValid() ? start_.toString(db::shortDateFormat()) : QString());
    dbeEnd->setText(end_.isValid() ? end_.toString(db::shortDateFormat()) : QString());
}

// Text that is no date becomes an invalid QDate, which bbnOKClick() then reports as missing.
void TfrmExpiringSales::readEdits()
{
    const auto read = [](const QLineEdit *e) {
        const std::optional<QDate> d = db::readShortDate(e->text());
        return d ? *d : QDate();
    };
    start_ = read(dbeStart);
    // With Current the end field is hidden and end_ keeps its value. isHidden() tells whether the
    // field itself was hidden, whereas isVisible() would also be false while the dialog is not on
    // screen.
    if (!dbeEnd->isHidden())
        end_ = read(dbeEnd);
}

// Each change of the choice sets fresh dates and replaces what was typed before.
void TfrmExpiringSales::rgTypeClick()
{
    const QDate today = QDate::currentDate();
    switch (Showing()) {
    case Expired:
        lbStart->setText(s("Start :"));
        lbDate->setText(s("End :"));
        // From the first of this month up to today. The report leaves out the end date itself
        // here, so a special ending today is not yet listed as expired.
        SetDates(FirstOfThisMonth(today), today);
        break;
    case Current:
        lbStart->setText(s("Date :"));
        // Only the start matters for Current; the end is passed through unchanged and does not
        // reach the query.
        SetDates(today, end_);
        break;
    case Expiring:
        lbStart->setText(s("Now :"));
        lbDate->setText(s("Then :"));
        // Both ends count in the report: on 10 March it lists specials that end from 10 to 17
        // March.
        SetDates(today, today.addDays(7));
        break;
    }
    lbDate->setVisible(Showing() != Current);
    dbeEnd->setVisible(Showing() != Current);
}

// Pick is enabled only while one of the two date fields has the focus, and a double click in a
// field opens the calendar directly.
bool TfrmExpiringSales::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbeStart || watched == dbeEnd) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            ui::runGuarded([this] { pick(); });
    }
    return TKvoRptForm::eventFilter(watched, event);
}

void TfrmExpiringSales::pick()
{
    // The field with the focus receives the date; without one there is nothing to fill.
    QLineEdit *edit = dbeStart->hasFocus() ? dbeStart : dbeEnd->hasFocus() ? dbeEnd : nullptr;
    if (!edit)
        return;
    const QDate picked = PickCalendar2(edit->text());
    // An invalid result leaves the field alone. Only the text changes here; start_ and end_ follow
    // on OK.
    if (picked.isValid())
        edit->setText(picked.toString(db::shortDateFormat()));
}

// Reads the fields first, then checks them, and closes the dialog only if nothing was thrown.
void TfrmExpiringSales::bbnOKClick()
{
    readEdits();
    QString missing;
    // Gathers the names of the missing dates, each on a line of its own and followed by a comma,
    // so that one message can report them together.
    const auto need = [&missing](bool ok, int message) {
        if (!ok)
            missing += QLatin1Char('\r') + LoadZarnResString(message) + QLatin1Char(',');
    };
    if (Showing() == Current) {
        need(start_.isValid(), 4);
    } else {
        need(start_.isValid(), 32);
        need(end_.isValid(), 33);
    }
    if (!missing.isEmpty()) {
        // The last comma gives way to a full stop: two names X and Y end up as "X," and "Y." on
        // separate lines.
        missing.chop(1);
        throw EZarnException(6009, {}, {missing + QLatin1Char('.')});
    }
    // Equal dates pass; only an end before the start is refused.
    if (Showing() != Current && end_ < start_)
        throw EZarnException(6007, {32, 33});
    accept();
}

TExpiringSalesReport::TExpiringSalesReport()
{
    Title = s("Specials / Sales Information");
    ReportWidth = CalcWidth(widths());
    auto dialog = std::make_unique<TfrmExpiringSales>(ui::dialogOwner());
    // Kept for reading the choices in MakeReport(); the dialog itself goes over to the report in
    // the next step.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TExpiringSalesReport::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(widths(), aligns(),
                       {s("Cust #"), s("Customer"), s("T"), s("Doc #"), s("Sales Person"), s("Sale Price"), s("Price"),
                        s(" Expires"), s("Sale Description")},
                       true);
    AddSeparators(widths(), s("========="));
}

// Walks the selected specials in an outer query and opens a query on the order lines for each.
bool TExpiringSalesReport::MakeReport()
{
    const QString format = dmSys()->GetPriceDisplayFormat();
    analysis::GuardedBody(
        [&] {
            db::Connection &con = *dmSys()->MainCon();
            const TfrmExpiringSales::TShowing showing = dialog_->Showing();
            // Expired excludes the end date and the other choices include it: with an end of 15
            // March, a special ending that day is not expired but does count as expiring. Current
            // needs the start date only, and uses it for both comparisons.
            QString where;
            if (showing == TfrmExpiringSales::Expired)
                where = s("WHERE S.ENDDT < :E AND S.ENDDT >= :S");
            else if (showing == TfrmExpiringSales::Current)
                where = s("WHERE S.STARTDT <= :S AND S.ENDDT >= :S");
            else
                where = s("WHERE S.ENDDT >= :S AND S.ENDDT <= :E");
            // The left join keeps a special whose item has no ITEM row; it is then listed without
            // a description.
            db::Query specials(con.shared_from_this(),
                               s("SELECT S.ITEM, S.STARTDT, S.ENDDT, S.SALEDESC, I.\"DESC\" FROM SALE S LEFT JOIN ITEM I "
                                 "ON I.ITEM = S.ITEM ") +
                                   where + s(" ORDER BY S.ITEM"));
            specials.setParam(s("S"), dialog_->Start());
            // The SQL for Current has no :E, so the value is bound for the other two choices only.
            if (showing != TfrmExpiringSales::Current)
                specials.setParam(s("E"), dialog_->End());
            specials.open();
            PleaseWait(LoadZarnResString(5001));
            bool first = true;
            for (; !specials.eof(); specials.next()) {
                const QString item = specials[s("ITEM")].asString();
                // The lines are limited by the special's own start and end, not by the dates in
                // the dialog. A line whose customer has no CUST row stays in, without a company
                // name, and is priced at level A.
                db::Query lines(con.shared_from_this(),
                                s("SELECT D.TYPE, D.NUMBER, D.PRICE, O.ID, O.SALESMAN, C.COMPANY, C.PRICE_CODE "
                                  "FROM OEDET D INNER JOIN OE O ON O.NUMBER = D.NUMBER AND O.TYPE = D.TYPE "
                                  "LEFT JOIN CUST C ON C.ID = O.ID "
                                  "WHERE D.ONSALE = TRUE AND D.ITEM = :I AND D.SALEDATE BETWEEN :S AND :E "
                                  "ORDER BY D.NUMBER, D.TYPE"));
                lines.setParam(s("I"), item);
                lines.setParam(s("S"), specials[s("STARTDT")].asDate());
                lines.setParam(s("E"), specials[s("ENDDT")].asDate());
                // The item heading waits for the first line, so a special that sold nothing leaves
                // no trace on the page.
                bool headed = false;
                for (lines.open(); !lines.eof(); lines.next()) {
                    if (!headed) {
                        // The blank line separates items, so none is printed above the first.
                        if (!first)
                            AddLine(QString());
                        AddLine(item.trimmed() + s(" - ") + specials[s("DESC")].asString().trimmed());
                        headed = true;
                        first = false;
                    }
                    // Wraps long texts such as company and sale description within their columns.
                    // The price from the order line stands to the left of the normal price, for
                    // comparison.
                    AddColsWrapped(
                        widths(), aligns(),
                        {lines[s("ID")].asString().trimmed(), lines[s("COMPANY")].asString().trimmed(),
                         lines[s("TYPE")].asString().trimmed(), lines[s("NUMBER")].asString().trimmed(),
                         lines[s("SALESMAN")].asString().trimmed(), analysis::MoneyText(lines[s("PRICE")].asMoney(), format),
                         analysis::MoneyText(NormalPrice(con, item, lines[s("PRICE_CODE")].asString()), format),
                         specials[s("ENDDT")].asDate().toString(db::shortDateFormat()),
                         specials[s("SALEDESC")].asString().trimmed()});
                }
            }
        },
        [this] { FillOut(); });
    return true;
}

// The report owns the dialog and lives until this function ends, so the choices can still be read
// while RunReportB() prints.
void ShowExpiringSalesReport()
{
    TExpiringSalesReport report;
    if (ui::prompter().runModal(*report.Dialog()) == QDialog::Accepted)
        report.RunReportB();
}

} // namespace zarn::oe
