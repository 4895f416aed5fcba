/*
 * Lets the user replace the extended cost of one purchase order line by keeping the difference as
 * a correction row in APBtchDtExtra, tied to the line's RecID. ExecuteCorrectCost runs the dialog
 * and, by its answer, passes the new figure to CorrectLineCost or removes the row through
 * ClearLineCost. The IPDet row itself is not changed. The dialog and the saving both read the line
 * with readLine and work out its plain extension with extendOf, so the figure shown and the figure
 * the difference is taken from follow one formula.
 */
#include "zarn/ip/EditPOCorrectCost.h"

#include "EditPOShared.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

using poedit::rs;
using poedit::sysModule;

struct LineCost {
    double qty = 0, arrived = 0;
    db::Money cost;
    QString unit;
};

// Throws 6006 when the line no longer exists, so callers can use the result without checking it.
LineCost readLine(db::Connection &con, qint64 recId)
{
    const QVariantList r = con.row(rs("SELECT QTY, QtyArrived, COST, UOfM FROM IPDet WHERE RecID = :R"), {{rs("R"), recId}});
    if (r.isEmpty())
        throw EZarnException(6006, {263});
    return {r[0].toDouble(), r[1].toDouble(), db::Money::fromDouble(r[2].toDouble()), r[3].toString().trimmed()};
}

// The extension goes by what has arrived, not by what was ordered: with 10 ordered, 8 arrived and
// a cost of 2.50 it is 20.00.
db::Money extendOf(const LineCost &l) { return RoundTo2DP(l.cost.multipliedBy(l.arrived)); }

} // namespace

TfrmEditPOCorrectCost::TfrmEditPOCorrectCost(qint64 recId, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditPOCorrectCost"));
    setWindowTitle(QStringLiteral("Correct Extended PO Cost"));
    TdmSys &sys = sysModule();
    db::Connection &con = *sys.MainCon();
    const LineCost l = readLine(con, recId);
    const QVariantList extra = con.row(rs("SELECT QtyShip, Cost FROM APBtchDtExtra WHERE DetailID = :R"), {{rs("R"), recId}});
    const QString pf = sys.GetPriceDisplayFormat();
    const auto m = [&](db::Money v) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(v), pf); };
    auto *box = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const auto row = [&](int r, const char *caption, QLabel *&value, const QString &text) {
        grid->addWidget(new QLabel(QLatin1String(caption), this), r, 0);
        value = new QLabel(text, this);
        grid->addWidget(value, r, 1);
    };
    row(0, "Order Amount :", lblOrder, QString::asprintf("%f %s", l.qty, qPrintable(l.unit)));
    row(1, "Cost :", lblCost, m(l.cost));
    row(2, "Receipted Amount :", lblReceipted, QString::asprintf("%f %s", l.arrived, qPrintable(l.unit)));
    row(3, "Extend :", lblExtend, m(extendOf(l)));
    // A correction is kept as a sign in QtyShip and a positive amount in Cost. With an extension
    // of 20.00, QtyShip -1 and Cost 1.50, the current figure is 20.00 - 1.50 = 18.50.
    const db::Money current = extra.isEmpty() ? db::Money()
                                              : extendOf(l) + db::Money::fromDouble(extra[1].toDouble()).multipliedBy(extra[0].toDouble());
    row(4, "Current Extended :", lblCurrent, m(current));
    lblCurrent->setObjectName(QStringLiteral("lblCurrent"));
    lblCurrent->setVisible(!extra.isEmpty() && !current.isZero());
    // The caption in column 0 is hidden along with its value. isVisibleTo(this) is asked because
    // the dialog is not on screen yet, and isVisible() would be false for any child at this point.
    grid->itemAtPosition(4, 0)->widget()->setVisible(lblCurrent->isVisibleTo(this));
    grid->addWidget(new QLabel(QStringLiteral("New Extended :"), this), 5, 0);
    edNewExtended = new QLineEdit(this);
    edNewExtended->setObjectName(QStringLiteral("edNewExtended"));
    // No minus sign can be typed. The pattern still lets through text that is no number, such as
    // two points in a row; NewExtended() deals with that.
    edNewExtended->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edNewExtended));
    grid->addWidget(edNewExtended, 5, 1);
    box->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnClear = new QPushButton(LoadZarnResString(2033), this);
    bbnClear->setObjectName(QStringLiteral("bbnClear"));
    // Without a correction row there is nothing to clear.
    bbnClear->setEnabled(!extra.isEmpty());
    bbnOK->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnClear})
        buttons->addWidget(b);
    box->addLayout(buttons);
    // OK follows the text, so a blank, unreadable or zero amount cannot be accepted.
    connect(edNewExtended, &QLineEdit::textChanged, this, [this] { bbnOK->setEnabled(NewExtended() > db::Money()); });
    connect(edNewExtended, &QLineEdit::returnPressed, this, [this] {
        if (bbnOK->isEnabled())
            bbnOK->click();
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        answer_ = crOK;
        accept();
    });
    // Clear also ends with accept(), so the caller has to look at Answer() to tell it from OK.
    connect(bbnClear, &QPushButton::clicked, this, [this] {
        answer_ = crClear;
        accept();
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// Text that does not parse gives zero, which keeps OK disabled.
db::Money TfrmEditPOCorrectCost::NewExtended() const
{
    const auto m = db::Money::parse(edNewExtended->text().trimmed());
    return m ? *m : db::Money();
}

void CorrectLineCost(qint64 recId, db::Money newExtended)
{
    TdmSys &sys = sysModule();
    db::Connection &con = *sys.MainCon();
    const LineCost l = readLine(con, recId);
    db::Money diff = RoundTo2DP(newExtended) - extendOf(l);
    const int sign = diff >= db::Money() ? 1 : -1;
    if (sign < 0)
        diff = -diff;
    db::Transaction tx(con);
    const db::Params key{{rs("R"), recId}};
    // A line keeps one correction row: a second correction overwrites sign and amount and leaves
    // the descriptive columns as they were first written.
    if (con.scalar(rs("SELECT COUNT(*) FROM APBtchDtExtra WHERE DetailID = :R"), key).toInt() > 0) {
        con.execute(rs("UPDATE APBtchDtExtra SET QtyShip = :Q, Cost = :C WHERE DetailID = :R"),
                    {{rs("Q"), sign}, {rs("C"), QVariant::fromValue(diff)}, {rs("R"), recId}});
    } else {
        // The new row takes its description from the document line that the cut belongs to. A line
        // without such a match gets nulls in those columns, and the correction is stored all the
        // same.
        const QVariantList d = con.row(
            rs("SELECT C.TYPE, C.NUMBER, D.\"DESC\", D.ITEM, D.ItemLoc FROM IPDet I INNER JOIN ITEMCUTS C ON (I.CUTID = C.CUTID) "
               "INNER JOIN OEDET D ON (C.NUMBER = D.NUMBER AND C.TYPE = D.TYPE AND C.PARENTREC = D.RECORDNO) "
               "WHERE I.RecID = :R"),
            key);
        con.execute(rs("INSERT INTO APBtchDtExtra (DetailID, NumberFrom, TypeFrom, Item, Descript, QtyShip, Cost, ItemLoc) "
                       "VALUES (:R, :N, :T, :I, :D, :Q, :C, :L)"),
                    {{rs("R"), recId},
                     {rs("N"), d.isEmpty() ? QVariant() : d[1]},
                     {rs("T"), d.isEmpty() ? QVariant() : d[0]},
                     {rs("I"), d.isEmpty() ? QVariant() : d[3]},
                     {rs("D"), d.isEmpty() ? QVariant() : d[2]},
                     {rs("Q"), sign},
                     {rs("C"), QVariant::fromValue(diff)},
                     {rs("L"), d.isEmpty() || d[4].isNull() ? QVariant() : d[4]}});
    }
    tx.commit();
}

void ClearLineCost(qint64 recId)
{
    sysModule().MainCon()->execute(rs("DELETE FROM APBtchDtExtra WHERE DetailID = :R"), {{rs("R"), recId}});
}

void ExecuteCorrectCost(qint64 recId, QWidget *parent)
{
    TfrmEditPOCorrectCost form(recId, parent);
    // The form lives on this stack frame, so its answer and amount stay readable after the modal
    // run.
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return;
    if (form.Answer() == TfrmEditPOCorrectCost::crOK)
        CorrectLineCost(recId, form.NewExtended());
    else if (form.Answer() == TfrmEditPOCorrectCost::crClear)
        ClearLineCost(recId);
}

} // namespace zarn::ip
