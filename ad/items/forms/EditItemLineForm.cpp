/*
 * Edits one line in a dialog whose rules come from the caller: checkItem vets a code and yields
 * its description, qty reads the quantity, store keeps the result. item holds the last accepted
 * code while edItem may hold newer text; setItem brings the two together, whether called on
 * leaving the edit, from Pick or from accept.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/Prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::t;
using namespace kitparts;

// ================================================================ line dialog

TfrmEditItemLine::TfrmEditItemLine(const QString &caption, Rules rules, QWidget *parent)
    : QDialog(parent), rules_(std::move(rules))
{
    setObjectName(L("TfrmEditItemLine"));
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGroupBox(caption, this);
    auto *f = new QFormLayout(g);
    edItem = new QLineEdit(g);
    edItem->setObjectName(L("edLineItem"));
    edDescript = new QLineEdit(g);
    edDescript->setObjectName(L("edLineDescript"));
    edDescript->setMaxLength(35);
    edQty = new QLineEdit(g);
    edQty->setObjectName(L("edLineQty"));
    ckbPickItem = new QCheckBox(L("I"), g);
    ckbPickItem->setObjectName(L("ckbPickItem"));
    ckbPickQty = new QCheckBox(L("Q"), g);
    ckbPickQty->setObjectName(L("ckbPickQty"));
    f->addRow(t(3008) + L(" :"), edItem);
    f->addRow(t(3037) + L(" :"), edDescript);
    f->addRow(t(3038) + L(" :"), edQty);
    auto *picks = new QHBoxLayout;
    picks->addWidget(ckbPickItem);
    picks->addWidget(ckbPickQty);
    f->addRow(picks);
    v->addWidget(g);
    bbnPick = button(2002, this, "bbnLinePick");
    bbnOK = button(2000, this, "bbnLineOK");
    bbnCancel = button(2001, this, "bbnLineCancel");
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnCancel}));
    // Clicking this button leaves the focus in edItem, so a half-typed code isn't checked before
    // the pick list opens.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    // editingFinished can fire with the text unchanged; the comparison keeps setItem from then
    // overwriting a description edited by hand.
    connect(edItem, &QLineEdit::editingFinished, this, [this] {
        if (edItem->text().trimmed() != item.trimmed())
            setItem(edItem->text());
    });
    connect(bbnPick, &QPushButton::clicked, this, &TfrmEditItemLine::Pick);
    // accept is virtual, so this reaches the override below.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmEditItemLine::setItem(const QString &text)
{
    const QString code = typed(text, 15);
    QString desc;
    const bool ok = ui::runGuarded([&] { desc = rules_.checkItem(code); });
    if (ok) {
        item = code;
        if (!code.isEmpty())
            edDescript->setText(desc.trimmed());
    }
    // With A1 accepted and ZZ refused, item is still A1 and the edit goes back to it.
    edItem->setText(item.trimmed());
    return ok;
}

void TfrmEditItemLine::Pick()
{
    QString picked;
    orders::PickItem(item, rules_.pickTypes, false, true, {}, picked);
    if (!picked.isEmpty())
        setItem(picked);
}

void TfrmEditItemLine::accept()
{
    if (edItem->text().trimmed() != item.trimmed() && !setItem(edItem->text()))
        return;
    // store takes no arguments, so qty must be set first; if either call fails, the dialog stays
    // open with the text as entered.
    const bool stored = ui::runGuarded([this] {
        qty = rules_.qty(edQty->text());
        rules_.store();
    });
    if (stored)
        QDialog::accept();
}

} // namespace zarn::ad
