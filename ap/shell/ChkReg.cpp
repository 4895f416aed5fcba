/*
 * Prints a register of cheque payments chosen by date range or by cheque number range.
 * PrintChequeRegister shows the dialog that belongs to the report and, once it is accepted, runs
 * the report, which reads its limits back from that dialog. Payments are AP rows of type PA; they
 * are gathered per cheque in memory before the rows are written, then split by payee with
 * subtotals. Headings, rows and separators share one set of nine columns.
 */
#include "zarn/ap/ChkReg.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <map>

namespace zarn::ap {

// Named apart from the other units of the library, which share a unity unit.
namespace chkreg {

QString cs(const char *text)
{
    return QString::fromLatin1(text);
}

constexpr int kLowest = 1, kHighest = 999999;
constexpr int kChequeNumber = 226, kDate = 4, kStartDate = 32, kEndDate = 33;

using enum TAlignment;
// Widths, alignments, the heading list and the cells of a full row belong together by position, so
// a column added to one needs its match in all of them. The separator strings also hold one
// character per column.
const TWidths kWidths{8, 10, 6, 1, 33, 8, 33, 12, 12};
const TAligns kAligns{taRightJustify, taCenter,      taRightJustify, taCenter,      taLeftJustify,
                      taRightJustify, taLeftJustify, taRightJustify, taRightJustify};

} // namespace chkreg

using namespace chkreg;

TfrmChkReg::TfrmChkReg(QWidget *parent) : TKvoRptForm(parent)
{
    setObjectName(cs("frmChkReg"));
    setWindowTitle(cs("Cheque Register"));
    auto *select = new QGroupBox(cs("Select By"));
    auto *selLay = new QHBoxLayout(select);
    rbDate = new QRadioButton(cs("Date"));
    rbDate->setObjectName(cs("rbDate"));
    rbNumber = new QRadioButton(cs("Cheque Number"));
    rbNumber->setObjectName(cs("rbNumber"));
    auto *group = new QButtonGroup(this);
    group->addButton(rbDate);
    group->addButton(rbNumber);
    rbDate->setChecked(true);
    selLay->addWidget(rbDate);
    selLay->addWidget(rbNumber);
    gbDates = new QGroupBox(cs("Date Range"));
    auto *dates = new QFormLayout(gbDates);
    const QDate today = QDate::currentDate();
    edStart = new QDateEdit(QDate(today.year(), today.month(), 1));
    edStart->setObjectName(cs("edStart"));
    edEnd = new QDateEdit(today);
    edEnd->setObjectName(cs("edEnd"));
    for (QDateEdit *e : {edStart, edEnd})
        e->setDisplayFormat(db::shortDateFormat());
    dates->addRow(LoadZarnResString(kStartDate), edStart);
    dates->addRow(LoadZarnResString(kEndDate), edEnd);
    gbRange = new QGroupBox(cs("Cheque Range"));
    auto *range = new QFormLayout(gbRange);
    edFirst = new QLineEdit(QString::number(kLowest));
    edFirst->setObjectName(cs("edFirst"));
    edLast = new QLineEdit(QString::number(kHighest));
    edLast->setObjectName(cs("edLast"));
    range->addRow(cs("Start :"), edFirst);
    range->addRow(cs("End :"), edLast);
    gbRange->setVisible(false);
    // rbDate and rbNumber are in one exclusive group, so a single toggled signal is enough to swap
    // the two range boxes.
    connect(rbNumber, &QRadioButton::toggled, this, [this](bool on) {
        gbRange->setVisible(on);
        gbDates->setVisible(!on);
    });
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnOK->setObjectName(cs("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnCancel->setObjectName(cs("bbnCancel"));
    connect(bbnOK, &QPushButton::clicked, this, &TfrmChkReg::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(select);
    lay->addWidget(gbDates);
    lay->addWidget(gbRange);
    lay->addLayout(buttons);
    // The range is printed on page 1 only when chosen by number.
    auto *line = new reportcontrols::TKvoRptNVC(this);
    line->DisplayLabel = cs("Cheque Number Range");
    // Reads the edits at the moment the text is asked for, so the footer shows the numbers entered
    // last and not those present at construction.
    line->OnGetFooter = [this, line](QObject *, QString &text) {
        line->Enabled = ByNumber();
        text = edFirst->text().trimmed() + cs(" to ") + edLast->text().trimmed();
    };
    connect(rbNumber, &QRadioButton::toggled, line, [line](bool on) { line->Enabled = on; });
    line->Enabled = false;
}

bool TfrmChkReg::ByNumber() const
{
    return rbNumber->isChecked();
}
QDate TfrmChkReg::Start() const
{
    return edStart->date();
}
QDate TfrmChkReg::End() const
{
    return edEnd->date();
}
// toInt gives 0 for text that is not a number, so the result means something only after Check has
// passed.
int TfrmChkReg::FirstCheque() const
{
    return edFirst->text().trimmed().toInt();
}
int TfrmChkReg::LastCheque() const
{
    return edLast->text().trimmed().toInt();
}

// Checks only the range in use; the hidden one may hold anything. It throws at the first limit
// that fails. Equal limits pass, so a range of one day or one cheque is allowed.
void TfrmChkReg::Check() const
{
    if (!ByNumber()) {
        if (!Start().isValid())
            throw EZarnException(6042, {kStartDate});
        if (!End().isValid())
            throw EZarnException(6042, {kEndDate});
        if (Start() > End())
            throw EZarnException(6007, {kDate, kDate});
        return;
    }
    // Parses with a success flag of its own, since FirstCheque and LastCheque cannot tell bad text
    // from 0. Both limits must lie within 1 to 999999 before they are compared with each other.
    for (QLineEdit *e : {edFirst, edLast}) {
        bool number = false;
        const int n = e->text().trimmed().toInt(&number);
        if (!number || n < kLowest || n > kHighest)
            throw EZarnException(224, {}, {kLowest, kHighest});
    }
    if (FirstCheque() > LastCheque())
        throw EZarnException(6007, {kChequeNumber, kChequeNumber});
}

// The dialog closes only when Check got through; after a throw it stays open with the entries
// still in place.
void TfrmChkReg::accept()
{
    if (ui::runGuarded([this] { Check(); }))
        TKvoRptForm::accept();
}

TChequeRegister::TChequeRegister()
{
    Title = cs("Cheque Register");
    ReportWidth = TKvoReport::CalcWidth(kWidths);
    // The plain pointer is taken before ownership goes to AdoptForm. Moving the unique_ptr does
    // not move the dialog itself, so dialog_ stays valid for as long as the adopted form is kept.
    auto dialog = std::make_unique<TfrmChkReg>(ui::dialogOwner());
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
}

void TChequeRegister::Header()
{
    TKvoReport::Header();
    AddColsFixedWidths(kWidths, kAligns,
                       {cs("Cheque #"), cs("Cheque Date"), cs("ID #"), cs("C"), cs("Company"), cs("Invoice"),
                        cs("Description"), cs("Inv Amt Pd"), cs("Chk Amt")},
                       true);
    AddSeparators(kWidths, cs("========="));
}

bool TChequeRegister::MakeReport()
{
    db::Connection &con = *dmSys()->MainCon();
    const QString format = dmSys()->GetPriceDisplayFormat();
    const auto money = [&format](db::Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format); };
    PleaseWait(LoadZarnResString(5001));
    try {
        QHash<QString, QString> names;
        // The V or C in front of the key keeps apart a vendor and a customer with the same ID. The
        // ID is not trimmed, so the lookup further down has to use the untrimmed code too.
        for (const auto &[table, key] : {std::pair{"VEND", "V"}, std::pair{"CUST", "C"}}) {
            db::Query q(con.shared_from_this(), cs("SELECT ID, COMPANY FROM %1").arg(QLatin1String(table)));
            q.open();
            for (; !q.eof(); q.next())
                names.insert(QLatin1String(key) + q[cs("ID")].asString(), q[cs("COMPANY")].asString().trimmed());
        }
        struct Payment {
            QString id, custId, invNo, desc;
            QDate date;
            db::Money amount;
        };
        // The payments of every cheque at once, by cheque number as a number.
        std::map<qint64, std::pair<QString, std::vector<Payment>>> cheques;
        const bool byNumber = dialog_->ByNumber();
        // Dates are filtered by the SQL, but numbers in the loop below, because CHECK is read as
        // text and must be converted first. Sorting by ID and CUSTID puts the payments of one
        // payee next to each other within a cheque, which the payee subtotals depend on.
        db::Query q(con.shared_from_this(),
                    cs("SELECT \"CHECK\", ID, CKDATE, AMT, CUSTID, INVNO, \"DESC\" FROM AP WHERE \"TYPE\" = 'PA'%1 "
                       "ORDER BY ID, CUSTID")
                        .arg(byNumber ? QString() : cs(" AND CKDATE >= :S AND CKDATE <= :E")));
        // S and E occur in the statement only when selecting by date.
        if (!byNumber) {
            q.setParam(cs("S"), dialog_->Start());
            q.setParam(cs("E"), dialog_->End());
        }
        q.open();
        for (; !q.eof(); q.next()) {
            const QString cheque = q[cs("CHECK")].asString();
            bool numeric = false;
            // Spaces and leading zeros do not matter: 00120 is compared and filed as 120.
            const qint64 n = cheque.trimmed().toLongLong(&numeric);
            if (byNumber && (!numeric || n < dialog_->FirstCheque() || n > dialog_->LastCheque()))
                continue;
            // The map sorts by value, so cheque 9 comes before 10, which text order would reverse.
            // Text that is not a number is filed under -1, ahead of the positive numbers.
            auto &entry = cheques[numeric ? n : -1];
            entry.first = cheque;
            entry.second.push_back({q[cs("ID")].asString(), q[cs("CUSTID")].asString(), q[cs("INVNO")].asString(),
                                    q[cs("DESC")].asString(), q[cs("CKDATE")].asDate(), q[cs("AMT")].asMoney()});
        }
        db::Money grand;
        for (const auto &[number, entry] : cheques) {
            // Summed before any row is written, because the total is printed on the first row of
            // the cheque.
            db::Money chequeTotal;
            for (const Payment &p : entry.second)
                chequeTotal += p.amount;
            QString payee;
            db::Money sub;
            bool first = true;
            // Writes the subtotal of the payee just finished. A null payee means that none has
            // begun yet, so the first call writes nothing.
            const auto closePayee = [&] {
                if (payee.isNull())
                    return;
                // The dash stands in eighth place, so only the Inv Amt Pd column is ruled off.
                AddSeparators(kWidths, cs("       - "));
                AddColsFixedWidths(kWidths, kAligns,
                                   {QString(), QString(), QString(), QString(), QString(), QString(), QString(), money(sub), QString()});
                AddLine(QString());
            };
            for (const Payment &p : entry.second) {
                const bool isCustomer = p.id.trimmed().isEmpty() && !p.custId.trimmed().isEmpty();
                const QString code = isCustomer ? p.custId : p.id;
                // Qt treats a null and an empty string as equal, so the isNull test is what opens
                // the first group when its code is empty.
                if (code != payee || payee.isNull()) {
                    closePayee();
                    payee = code;
                    sub = db::Money();
                }
                sub += p.amount;
                // For cheque 101 paying one vendor 40.00 and 60.00, the first row shows 101, 40.00
                // and the total 100.00. The second shows 60.00 with number and total left blank,
                // and closePayee then writes the subtotal 100.00.
                AddColsFixedWidths(kWidths, kAligns,
                                   {first ? entry.first.trimmed() : QString(), p.date.toString(db::shortDateFormat()),
                                    code.trimmed(), isCustomer ? cs("*") : QString(),
                                    names.value((isCustomer ? cs("C") : cs("V")) + code), p.invNo.trimmed(), p.desc.trimmed(),
                                    money(p.amount), first ? money(chequeTotal) : QString()});
                first = false;
            }
            // The loop closes a payee only when the next one begins, so the last one is closed
            // here.
            closePayee();
            grand += chequeTotal;
        }
        // The sign stands in ninth place, under the cheque amounts, where the grand total follows.
        AddSeparators(kWidths, cs("        ="));
        // The label is wider than its column: it ends where "Inv Amt Pd" ends.
        AddColsFixedWidths({quint8(TKvoReport::CalcWidth(kWidths.mid(0, 8))), 12}, {taRightJustify, taRightJustify},
                           {cs("Total Cheques:"), money(grand)});
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        // The normal ending was skipped by the throw, so the page is filled out and the wait
        // message taken down here as well, before the error goes on as 6005 with its text.
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

// The report must outlive both the prompt and the run, since MakeReport still reads the closed
// dialog. Cancelling returns false before any payment is read.
bool PrintChequeRegister()
{
    TChequeRegister report;
    if (ui::prompter().runModal(report.dialog()) != QDialog::Accepted)
        return false;
    return report.RunReportB();
}

} // namespace zarn::ap
