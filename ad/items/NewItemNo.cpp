/*
 * Chooses and checks the number for a new ITEM row. AutogenItemNumber builds one from the counter
 * and prefix that fit the item type, while the dialog lets the user type one or have it generated
 * into the same edit. Both ways end in leaveEdit, which brings the text to the key width and looks
 * it up in a read-only ITEM table, when the edit loses focus and again from accept.
 */
#include "zarn/ad/NewItemNo.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/ui/Prompt.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::ad {

// Picks only the counter and prefix; taking a number is left to AutogenItemNumber. Types can share
// a prefix but not a counter: itStockItem and itRollStock both give R, so both may arrive at R500.
ItemNumberSource ItemNumberSourceOf(int itemType)
{
    switch (itemType) {
    case itProduct:
    case itLabour:
    case itNonInventory:
    case itExpenseItem: // as the save numbers them
        return {counters::Item, ""};
    case itStockItem:
        return {counters::Item, "R"};
    case itKit:
        return {counters::Kit, ""};
    case itRollStock:
        return {counters::SubGroup, "R"};
    case itSample:
        return {counters::SubGroup, "Z"};
    case itShortEnd:
        return {counters::SubGroup, "S"};
    default: // any other type
        return {counters::SubGroup, ""};
    }
}

QString AutogenItemNumber(int itemType, TSysNumbers &numbers)
{
    const ItemNumberSource src = ItemNumberSourceOf(itemType);
    // Each pass takes a fresh value from the counter, and the loop returns only when no ITEM row
    // has that number, so numbers typed by hand or reached through another counter are stepped
    // over.
    for (;;) {
        const double value = numbers.TakeSysNumber(QLatin1String(src.counter.field), src.counter.limit);
        QString number = NumberText(value, 15);
        // With prefix Z and value 57 the number becomes Z57, justified to 15. The trim comes first
        // so that padding from NumberText can't end up between prefix and digits.
        if (*src.prefix)
            number = RightJustify(QLatin1String(src.prefix) + number.trimmed(), 15);
        if (numbers.connection()->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"),
                                         {{QStringLiteral("I"), number}})
                .toInt() == 0)
            return number;
    }
}

TfrmNewItemNo::TfrmNewItemNo(int itemType, db::ConnectionPtr con, QWidget *parent, const QString &currentItem)
    : QDialog(parent), itemType_(itemType), con_(con), items_(std::make_unique<db::Table>(con, QStringLiteral("ITEM")))
{
    // leaveEdit calls findKey with the item number as its only value, so the table has to be on
    // this index.
    items_->setIndexName(QStringLiteral("PK_ITEM"));
    items_->setReadOnly(true);
    items_->open();
    width_ = items_->fieldByName(QStringLiteral("ITEM")).size();
    // Kept in key form so leaveEdit can compare it directly; blank input leaves it empty, which no
    // key compared there equals.
    current_ = currentItem.trimmed().isEmpty() ? QString() : RightJustify(currentItem.trimmed().toUpper(), width_);

    setObjectName(QStringLiteral("frmNewItemNo"));
    setWindowTitle(QStringLiteral("New Item Number"));
    gbItemNumber = new QGroupBox(QStringLiteral("Item Number"), this);
    gbItemNumber->setObjectName(QStringLiteral("gbItemNumber"));
    lbMessage = new QLabel(QStringLiteral("Please enter the new Item Number"), gbItemNumber);
    lbMessage->setObjectName(QStringLiteral("lbMessage"));
    lbItemNumber = new QLabel(QStringLiteral("Item Number :"), gbItemNumber);
    lbItemNumber->setObjectName(QStringLiteral("lbItemNumber"));
    edItemNumber = new QLineEdit(gbItemNumber);
    edItemNumber->setObjectName(QStringLiteral("edItemNumber"));
    edItemNumber->setMaxLength(width_);
    edItemNumber->setAccessibleName(QStringLiteral("Item Number"));
    lbItemNumber->setBuddy(edItemNumber);
    bbnAutogen = new QPushButton(LoadZarnResString(2008), this);
    bbnAutogen->setObjectName(QStringLiteral("bbnAutogen"));
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setEnabled(false);
    bbnOK->setDefault(true);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));

    auto *groupLayout = new QVBoxLayout(gbItemNumber);
    groupLayout->addWidget(lbMessage);
    auto *row = new QHBoxLayout;
    row->addWidget(lbItemNumber);
    row->addWidget(edItemNumber, 1);
    groupLayout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnAutogen);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(gbItemNumber);
    outer->addLayout(buttons);
    adjustSize();
    setFixedSize(size());
    CenterForm(this);

    // Typed letters are capitals, as the number is stored.
    connect(edItemNumber, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typing b after the A of AC gives AbC with the cursor at 2; setText moves the cursor to
        // the end, so it is put back. setText does not emit textEdited, so this handler is not
        // re-entered.
        if (text != text.toUpper()) {
            const int pos = edItemNumber->cursorPosition();
            edItemNumber->setText(text.toUpper());
            edItemNumber->setCursorPosition(pos);
        }
    });
    // textChanged also fires for setText, so a generated number enables OK just as a typed one
    // does.
    connect(edItemNumber, &QLineEdit::textChanged, this,
            [this](const QString &text) { bbnOK->setEnabled(!text.trimmed().isEmpty()); });
    connect(edItemNumber, &QLineEdit::returnPressed, this, [this] {
        if (!edItemNumber->text().trimmed().isEmpty())
            accept();
    });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmNewItemNo::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmNewItemNo::reject);
    connect(bbnAutogen, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { autogen(); }); });
    edItemNumber->installEventFilter(this);
    edItemNumber->setFocus();
}

TfrmNewItemNo::~TfrmNewItemNo() = default;

QString TfrmNewItemNo::ItemNo() const
{
    return RightJustify(edItemNumber->text().trimmed().toUpper(), width_);
}

bool TfrmNewItemNo::leaveEdit()
{
    const QString text = edItemNumber->text().trimmed();
    if (text.isEmpty())
        return true;
    // The message and setFocus below can move the focus while this runs; the flag keeps
    // eventFilter from calling back in here or trimming the key. The scope guard clears it on
    // every return that follows.
    checking_ = true;
    const auto done = qScopeGuard([this] { checking_ = false; });
    const QString key = RightJustify(text.toUpper(), width_);
    if (edItemNumber->text() != key)
        edItemNumber->setText(key);
    // current_ is tested first, as an item keeping its number would otherwise be found as its own
    // duplicate.
    if (key == current_ || !items_->findKey({key}))
        return true;
    ui::showError(EZarnException(6004, {123}));
    edItemNumber->selectAll();
    edItemNumber->setFocus();
    return false;
}

void TfrmNewItemNo::accept()
{
    // Return reaches this without the edit losing focus, so the check can't be left to
    // eventFilter.
    if (edItemNumber->text().trimmed().isEmpty() || !leaveEdit())
        return;
    QDialog::accept();
}

void TfrmNewItemNo::enterText(const QString &text)
{
    edItemNumber->setText(text.toUpper());
    accept();
}

void TfrmNewItemNo::autogen()
{
    TSysNumbers numbers(con_);
    edItemNumber->setText(AutogenItemNumber(itemType_, numbers));
}

bool TfrmNewItemNo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edItemNumber && !checking_) {
        // A padded key already fills the edit's maximum length, so the blanks must go before more
        // can be typed.
        if (event->type() == QEvent::FocusIn)
            edItemNumber->setText(edItemNumber->text().trimmed());
        else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Only the user's move to another control counts as leaving the edit.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                leaveEdit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true only after an accepted dialog; on cancel, or when dmSys gives null, itemNo keeps
// its old value.
bool AskNewItemNo(int itemType, QString &itemNo, const QString &currentItem)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return false;
    TfrmNewItemNo dlg(itemType, sys->MainCon(), ui::dialogOwner(), currentItem);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    itemNo = dlg.ItemNo();
    return true;
}

} // namespace zarn::ad
