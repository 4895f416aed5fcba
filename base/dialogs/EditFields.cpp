/*
 * Builds a modal editor from the visible fields of a dataset whose current row is already in Edit
 * or Insert state, and settles that row on closing: OK posts it, Cancel cancels it.
 * ShowEditFields() runs the form, whose constructor calls build() to make the controls and file
 * them in controls_ by upper-cased field name. An event filter on the grid controls notes in
 * pickField_ which edit last had the focus. runPick() then uses that name both to find the pick
 * list and to choose the field that takes the result.
 */
#include "zarn/base/EditFields.h"

#include "zarn/base/DocPick.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn {

namespace {

// True while a row is pending, which is when post() or cancel() has something to settle.
bool rowBeingChanged(const db::DataSet &ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

constexpr int kMemoBoxHeight = 96;

} // namespace

TfrmEditFields::TfrmEditFields(db::DataSet &ds, const QString &caption, int helpContext,
                               const QList<TEditFieldPick> &picks, QWidget *parent)
    : QDialog(parent), ds_(ds), picks_(picks)
{
    // Tested before the try block, so a dataset that is not being changed is refused without
    // cancel() being called on it.
    if (!rowBeingChanged(ds))
        throw EZarnException(6470);
    setObjectName(QStringLiteral("frmEditFields"));
    setProperty("HelpContext", helpContext);
    setWindowTitle(FormatZarnMessage(ds.state() == db::DataSetState::Insert ? 5357 : 5356, {caption}));
    // When build() throws, the QDialog base is already complete, so its destructor frees the child
    // widgets made so far.
    try {
        details_ = new QGroupBox(FormatZarnMessage(5226, {caption}), this);
        details_->setObjectName(QStringLiteral("gbDetails"));
        build();
    } catch (...) {
        // A half-built editor never shows; the row is left as it was.
        ds_.cancel();
        throw;
    }
}

// Walks the fields in dataset order. Memos go into boxes stacked below the grid, the rest into
// label and control pairs inside it. Only grid fields advance row: a visible String, Memo and
// Boolean take grid row 0, a memo box and grid row 1.
void TfrmEditFields::build()
{
    auto *grid = new QGridLayout(details_);
    grid->setContentsMargins(4, 16, 4, 4);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(8);
    auto *memos = new QVBoxLayout;
    int row = 0;
    for (const auto &fp : ds_.fields()) {
        db::Field &f = *fp;
        if (!f.visible)
            continue;
        const QString label = (f.displayLabel.isEmpty() ? f.name() : f.displayLabel) + QStringLiteral(" :");
        QWidget *control = nullptr;
        if (f.type() == db::FieldType::Memo || f.type() == db::FieldType::Blob) {
            // A Blob gets no control at all; only a Memo goes on from here.
            if (f.type() == db::FieldType::Blob)
                continue;
            auto *box = new QGroupBox(f.displayLabel.isEmpty() ? f.name() : f.displayLabel, this);
            box->setObjectName(QStringLiteral("gbMemo") + f.name());
            box->setFixedHeight(kMemoBoxHeight);
            auto *lay = new QVBoxLayout(box);
            lay->setContentsMargins(4, 16, 4, 4);
            auto *memo = new ui::DBMemo(&ds_, f.name(), label, box);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            lay->addWidget(memo);
            memos->addWidget(box);
            // Memos skip the shared steps at the end of the loop, so they have no event filter and
            // Enter stays a line break instead of posting the row.
            controls_.insert(f.name().toUpper(), memo);
            continue;
        }
        // The type is tested before the kind, so a Boolean field takes this branch whatever its
        // kind.
        if (f.type() == db::FieldType::Boolean) {
            auto *check = new ui::DBCheckBox(&ds_, f.name(), label, details_);
            // The caption stands on the left so that the box sits in the
            // control column.
            check->setText(QString());
            grid->addWidget(ui::buddyLabel(label, check, details_), row, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(check, row, 1);
            control = check;
        } else if (f.kind() == db::FieldKind::Lookup) {
            // Skipping here also skips ++row, so no empty grid row is left behind.
            if (!f.lookupDataSet)
                continue;
            auto *combo = new ui::DBLookupCombo(label, details_);
            // The combo writes to the key field, not to the lookup field that is being shown. Only
            // the first name of a list is bound: "CUST;SITE" binds CUST.
            combo->bind(&ds_, f.keyFields.section(QLatin1Char(';'), 0, 0));
            combo->setListSource(f.lookupDataSet, f.lookupKeyFields.section(QLatin1Char(';'), 0, 0),
                                 f.lookupResultField);
            grid->addWidget(ui::buddyLabel(label, combo, details_), row, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(combo, row, 1);
            control = combo;
        } else if (f.kind() == db::FieldKind::Data) {
            auto *edit = new ui::DBEdit(&ds_, f.name(), label, details_);
            // A String of size 0 keeps the edit's own limit, because setMaxLength(0) would bar all
            // typing.
            if (f.type() == db::FieldType::String && f.size() > 0)
                edit->setMaxLength(f.size());
            grid->addWidget(ui::buddyLabel(label, edit, details_), row, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(edit, row, 1);
            control = edit;
        } else {
            // A calculated field is shown, never typed into.
            auto *shown = new QLabel(f.displayText(), details_);
            grid->addWidget(new QLabel(label, details_), row, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(shown, row, 1);
        }
        // Calculated fields leave control null, so they get no event filter and controlFor() finds
        // nothing for them.
        if (control) {
            control->setObjectName(QStringLiteral("ed") + f.name());
            control->installEventFilter(this);
            controls_.insert(f.name().toUpper(), control);
        }
        ++row;
    }
    // Here row is one past the last used row; stretching that empty row keeps the fields together
    // at the top.
    grid->setRowStretch(row, 1);

    ok_ = new QPushButton(LoadZarnResString(2000), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(LoadZarnResString(2001), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    pick_ = new QPushButton(LoadZarnResString(2002), this);
    pick_->setObjectName(QStringLiteral("btnPick"));
    // Stays off until the event filter sees the focus enter an edit that has a pick list.
    pick_->setEnabled(false);
    // The pick runs for the edit that had the focus.
    pick_->setFocusPolicy(Qt::NoFocus);
    help_ = new QPushButton(LoadZarnResString(2003), this);
    help_->setObjectName(QStringLiteral("btnHelp"));
    connect(ok_, &QPushButton::clicked, this, &TfrmEditFields::accept);
    connect(cancel_, &QPushButton::clicked, this, &TfrmEditFields::reject);
    connect(pick_, &QPushButton::clicked, this, &TfrmEditFields::runPick);
    // Without pick lists the Help button takes the Pick List button's place.
    pick_->setVisible(!picks_.isEmpty());

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(pick_);
    buttons->addWidget(help_);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(details_);
    left->addLayout(memos);
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addLayout(left, 1);
    top->addLayout(buttons);
}

// Names are upper-cased here as they were on insertion, so case does not matter. The result is
// null for a field without a control.
QWidget *TfrmEditFields::controlFor(const QString &fieldName) const
{
    return controls_.value(fieldName.toUpper());
}

// The first match wins if a field is listed twice. The pointer leads into picks_, so it holds only
// while that list is unchanged.
const TEditFieldPick *TfrmEditFields::pickFor(const QString &fieldName) const
{
    for (const TEditFieldPick &p : picks_)
        if (p.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Watches without consuming: each event still goes on to its control. For check boxes and combos
// edit is null, so they share the Enter handling but leave the pick button alone.
bool TfrmEditFields::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<ui::DBEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter acts as OK once the control has taken what was typed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            QMetaObject::invokeMethod(this, &TfrmEditFields::accept, Qt::QueuedConnection);
        break;
    }
    case QEvent::FocusIn:
        if (edit) {
            // This name outlives the focus: FocusOut only disables the button, so a pick already
            // queued still knows its field.
            pickField_ = edit->link().fieldName();
            pick_->setEnabled(pickFor(pickField_) != nullptr);
        }
        break;
    case QEvent::FocusOut:
        if (edit)
            pick_->setEnabled(false);
        break;
    case QEvent::MouseButtonDblClick:
        // Queued, so the modal pick list opens after the mouse event has been dealt with rather
        // than inside it.
        if (edit && pickFor(edit->link().fieldName())) {
            pickField_ = edit->link().fieldName();
            QMetaObject::invokeMethod(this, &TfrmEditFields::runPick, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditFields::runPick()
{
    const TEditFieldPick *p = pickFor(pickField_);
    if (!p)
        return;
    // Runs from the event loop, where an exception must not travel up through Qt, so errors are
    // shown and the editor stays open.
    try {
        QVariant result;
        if (!PickRecordRes(ds_.connectionPtr(), p->sql, p->caption, p->keyField, result, p->defaultIndex,
                           p->columnTitles, p->findFields, p->findCaptions))
            return;
        // A pick that comes back blank, or as spaces only, leaves the field as it was.
        if (!result.toString().trimmed().isEmpty())
            ds_.fieldByName(pickField_).setValue(result);
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

void TfrmEditFields::accept()
{
    try {
        // If the row is no longer pending there is nothing to post and the form just closes.
        if (rowBeingChanged(ds_))
            ds_.post();
    } catch (const std::exception &e) {
        // A refused row keeps the editor open for mending.
        ui::showError(e);
        return;
    }
    QDialog::accept();
}

// Escape and the window's close button also end here through QDialog, so they drop the changes
// just as Cancel does.
void TfrmEditFields::reject()
{
    if (rowBeingChanged(ds_))
        ds_.cancel();
    QDialog::reject();
}

// The dataset must be in Edit or Insert beforehand, or the constructor's exception reaches the
// caller.
int ShowEditFields(db::DataSet &ds, const QString &caption, const QList<TEditFieldPick> &picks, int helpContext)
{
    TfrmEditFields form(ds, caption, helpContext, picks, ui::dialogOwner());
    return ui::prompter().runModal(form);
}

} // namespace zarn
