/*
 * Lets the user choose one of the price levels A to E, either from a list with descriptions and
 * prices or from the bare letters. Both dialogs are built by buildChoice(), which numbers the
 * radio buttons from zero, and select() and chosen() translate between those numbers and the
 * letters. PriceLevelOrA() brings a level into range before it is used. The two Execute routines
 * run the dialogs and hand the chosen letter back through a reference.
 */
#include "zarn/orders/PriceLevel.h"

#include "PricingSupport.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {


// A radio group of five rows beside an OK / Cancel column.
QButtonGroup *buildChoice(QDialog *dlg, const QString &caption, const QString &objectName, const QStringList &rows)
{
    auto *outer = new QHBoxLayout(dlg);
    auto *box = new QGroupBox(caption, dlg);
    auto *inner = new QVBoxLayout(box);
    auto *group = new QButtonGroup(dlg);
    group->setObjectName(objectName);
    for (int i = 0; i < rows.size(); ++i) {
        auto *b = new QRadioButton(rows[i], box);
        // The row's letter is added to the group's name, so the third button of rgPrice is called
        // rgPriceC.
        b->setObjectName(QStringLiteral("%1%2").arg(objectName).arg(QChar(u'A' + i)));
        inner->addWidget(b);
        // The id is the row's distance from A, which select() and chosen() rely on.
        group->addButton(b, i);
    }
    outer->addWidget(box);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, dlg);
    buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole)->setObjectName(s("btnOK"));
    buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole)->setObjectName(s("btnCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    outer->addWidget(buttons);
    return group;
}

void select(QButtonGroup *g, QChar level)
{
    // A level of c becomes C and checks button 2. A group without that button is left as it is.
    if (QAbstractButton *b = g->button(PriceLevelOrA(level).unicode() - u'A'))
        b->setChecked(true);
}

// checkedId() is -1 when nothing is checked; that is raised to 0 and read as A.
QChar chosen(const QButtonGroup *g) { return QChar(u'A' + qMax(0, g->checkedId())); }

} // namespace

// Accepts either case and falls back to A for whatever lies outside A to E: d gives D, while Z or
// a null character gives A.
QChar PriceLevelOrA(QChar level)
{
    const QChar up = level.toUpper();
    return up >= u'A' && up <= u'E' ? up : QChar(u'A');
}

TfrmPriceA_E::TfrmPriceA_E(const db::ConnectionPtr &con, QChar level, const QList<db::Money> &prices,
                           const QString &item, bool taxIncl, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(s("frmPriceA_E"));
    setWindowTitle(s("Select Price Category."));
    // The left join keeps the item row even when its TAXABLE code has no rate. FoundRate is null
    // in that case, which tells a missing rate from a rate of zero.
    db::Query q(con, QStringLiteral("SELECT i.DESC_A, i.DESC_B, i.DESC_C, i.DESC_D, i.DESC_E, g.RATE, g.ID AS FoundRate "
                                    "FROM ITEM i LEFT JOIN GSTRATES g ON g.ID = i.TAXABLE WHERE i.ITEM = :I"));
    q.setParam(s("I"), item);
    q.open();
    // Prices are shown with tax only if taxIncl is set and both item and rate are found. A RATE of
    // 5 gives the factor 1.05, so 20.00 appears as 21.00; otherwise the factor stays 1.
    double factor = 1;
    if (taxIncl && !q.isEmpty() && !q[s("FoundRate")].isNull())
        factor = 1 + q[s("RATE")].asFloat() / 100;
    TdmSys *sys = dmSys();
    const QString format = sys ? sys->GetPriceDisplayFormat() : QString();
    QStringList rows;
    // Five rows are made in every case, so the button ids keep matching the letters. An unknown
    // item gets blank descriptions, and a price list that is too short is filled with default
    // Money values.
    for (int i = 0; i < 5; ++i) {
        const QString desc = q.isEmpty() ? QString() : q[QStringLiteral("DESC_%1").arg(QChar(u'A' + i))].asString();
        const db::Money price = prices.value(i).multipliedBy(factor);
        // The catalogue's "Level %s" takes one place: the description and the price.
        rows << FormatZarnMessage(5320, {QStringLiteral("%1  %2").arg(desc.trimmed(),
                                                                       db::formatValue(db::FieldType::Money,
                                                                                       QVariant::fromValue(price), format))});
    }
    rgPrice_ = buildChoice(this, s("Category"), s("rgPrice"), rows);
    select(rgPrice_, level);
}

QChar TfrmPriceA_E::GetLevel() const { return chosen(rgPrice_); }
void TfrmPriceA_E::SetLevel(QChar level) { select(rgPrice_, level); }

QStringList TfrmPriceA_E::Lines() const
{
    QStringList out;
    for (QAbstractButton *b : rgPrice_->buttons())
        out << b->text();
    return out;
}

TfrmPickAE::TfrmPickAE(QChar current, QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmPickAE"));
    setWindowTitle(s("Pick Price Code A to E"));
    rgLevel_ = buildChoice(this, s("Price Code"), s("rgLevel"), {s("A"), s("B"), s("C"), s("D"), s("E")});
    select(rgLevel_, current);
}

QChar TfrmPickAE::GetCode() const { return chosen(rgLevel_); }
void TfrmPickAE::SetCode(QChar code) { select(rgLevel_, code); }

// level is set to the corrected current level before the dialog opens, so it may change even when
// the user cancels and the result is false.
bool ExecutePriceCategoryDialog(QChar current, QChar &level, const QString &item, const QList<db::Money> &prices,
                                bool taxIncl)
{
    level = PriceLevelOrA(current);
    TfrmPriceA_E form(programConnection(), level, prices, item, taxIncl, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    level = form.GetLevel();
    return true;
}

// Unlike the price dialog above, this leaves code untouched when the user cancels.
bool ExecutePickPriceCodeDialog(QChar current, QChar &code)
{
    TfrmPickAE form(current, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    code = form.GetCode();
    return true;
}

} // namespace zarn::orders
