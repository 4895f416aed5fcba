/*
 * Implements the controls with which a user picks report options: a key and description list, an
 * "All" tick box paired with a combo or with a data-bound edit, radio and check groups, and a
 * column of dialog buttons. In the two paired controls the tick decides what counts: while it is
 * on, the combo or edit is hidden and the footer shows the tick's caption instead. The owner hears
 * of changes through optional callbacks, which are tested before they are called. GetFooterStr
 * turns the current choice into one line of text that starts with DisplayLabel. The edit control
 * needs its data set before its field names.
 */
#include "zarn/reportcontrols/KvoRptChoice.h"

#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

namespace zarn::reportcontrols {

namespace {

const QString kAll = QStringLiteral("All");
const QString kSeparator = QStringLiteral(" : ");

} // namespace

// ---- value list ---------------------------------------------------------------

void TKvoRptValue::changed()
{
    if (OnChange)
        OnChange();
}

// Guards the indexed calls below, which would otherwise read past the lists. On an empty list it
// throws for every index, 0 included.
void TKvoRptValue::CheckBounds(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EZarnException(QStringLiteral("Index out of bounds."));
}

// keys_ and descs_ are parallel lists: entry i of one belongs to entry i of the other. Whatever
// adds or removes must touch both before changed() runs, or a handler would see them out of step.
// Duplicate keys are accepted.
void TKvoRptValue::Add(const QString &key, const QString &description)
{
    keys_ << key;
    descs_ << description;
    changed();
}

void TKvoRptValue::Delete(int index)
{
    CheckBounds(index);
    keys_.removeAt(index);
    descs_.removeAt(index);
    changed();
}

QString TKvoRptValue::GetKey(int index) const
{
    CheckBounds(index);
    return keys_[index];
}

// Replaces the key in place. The length stays the same and OnChange is not called, unlike in Add,
// Delete and Assign.
void TKvoRptValue::SetKey(int index, const QString &s)
{
    CheckBounds(index);
    keys_[index] = s;
}

QString TKvoRptValue::GetDescription(int index) const
{
    CheckBounds(index);
    return descs_[index];
}

void TKvoRptValue::SetDescription(int index, const QString &s)
{
    CheckBounds(index);
    descs_[index] = s;
}

void TKvoRptValue::Assign(const TKvoRptValue &source)
{
    keys_ = source.keys_;
    descs_ = source.descs_;
    changed();
}

// The box ticks itself before its owner can connect to toggled, so the starting state raises no
// change notice.
TKvoRptAllBox::TKvoRptAllBox(QWidget *parent) : QCheckBox(kAll, parent)
{
    setObjectName(QStringLiteral("ckAll"));
    setChecked(true);
    setGeometry(4, 16, 152, 14);
}

// ---- all-combo --------------------------------------------------------------------

TKvoRptAllCmb::TKvoRptAllCmb(QWidget *parent) : TKvoRptGroupBox(parent)
{
    ckAll = new TKvoRptAllBox(this);
    // With no items there is nothing to choose instead of "All", so the tick stays locked until
    // AddItem supplies the first one.
    ckAll->setEnabled(false);
    cbList = new QComboBox(this);
    cbList->setObjectName(QStringLiteral("cbList"));
    cbList->move(4, 34);
    cbList->resize(152, cbList->sizeHint().height());
    cbList->hide();
    connect(ckAll, &QCheckBox::toggled, this, &TKvoRptAllCmb::Clicked);
    connect(cbList, &QComboBox::currentIndexChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
    setMinimumSize(130, 60);
    resize(160, 60);
}

// Returns the index of the new item, which is its position both in items_ and in cbList. The two
// must keep the same order, because GetKey looks up items_ with the combo's index.
int TKvoRptAllCmb::AddItem(const QString &description, const QString &key)
{
    items_.append({description, key});
    {
        // A combo selects its first item by itself when it was empty. The blocker hides that from
        // OnChange, and the index is put back to -1 while "All" is ticked, so no item counts as
        // chosen.
        const QSignalBlocker block(cbList);
        cbList->addItem(description);
        if (cbList->count() == 1 && ckAll->isChecked())
            cbList->setCurrentIndex(-1);
    }
    ckAll->setEnabled(true);
    return int(items_.size()) - 1;
}

void TKvoRptAllCmb::DeleteItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Removing the last remaining item falls back to "All" first. That runs Clicked, which hides
    // the combo, and the tick is then disabled because items_ is empty.
    if (GetCount() == 1)
        ckAll->setChecked(true);
    cbList->removeItem(index);
    items_.removeAt(index);
    ckAll->setEnabled(!items_.isEmpty());
}

// Gives null for an index outside the list, including the -1 of a combo with no selection. The
// pointer refers into items_, so use it before items are next added or deleted.
const TKvoRptAllCmbItem *TKvoRptAllCmb::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &items_[index] : nullptr;
}

int TKvoRptAllCmb::GetItemIndex() const
{
    return cbList->currentIndex();
}

// An index out of range clears the selection rather than failing. With 3 items, 2 selects the last
// one, while 3 and -1 both give -1.
void TKvoRptAllCmb::SetItemIndex(int index)
{
    cbList->setCurrentIndex(index >= 0 && index < GetCount() ? index : -1);
}

bool TKvoRptAllCmb::GetAllChecked() const
{
    return ckAll->isChecked();
}

// Goes through the toggled signal, so a call that changes the state has the same effects as a
// user's click, OnChange included. Setting the state it already has does nothing.
void TKvoRptAllCmb::SetAllChecked(bool checked)
{
    ckAll->setChecked(checked);
}

// An empty result means that "All" is ticked or nothing is selected, so callers can read it as "no
// restriction by key".
QString TKvoRptAllCmb::GetKey() const
{
    const TKvoRptAllCmbItem *item = GetItem(GetItemIndex());
    return ckAll->isChecked() || !item ? QString() : item->Key;
}

QString TKvoRptAllCmb::GetText() const
{
    const TKvoRptAllCmbItem *item = GetItem(GetItemIndex());
    return ckAll->isChecked() || !item ? QString() : item->Description;
}

void TKvoRptAllCmb::SetAllCaption(const QString &s)
{
    allCaption_ = s;
    ckAll->setText(kAll + QLatin1Char(' ') + s);
}

// Runs whenever the tick changes. Unticking shows the combo with its first item selected; ticking
// hides it and clears the selection.
void TKvoRptAllCmb::Clicked()
{
    const bool shown = !ckAll->isChecked();
    cbList->setVisible(shown);
    {
        // Without the blocker the combo's own signal would call OnChange here, and the owner would
        // be told twice about one click.
        const QSignalBlocker block(cbList);
        cbList->setCurrentIndex(shown && cbList->count() > 0 ? 0 : -1);
    }
    if (OnChange)
        OnChange(this);
}

QString TKvoRptAllCmb::GetFooterStr() const
{
    // With DisplayLabel "Region" and the caption "Regions", a ticked box gives "Region : All
    // Regions"; an unticked one gives "Region : " and the combo's text.
    return DisplayLabel + kSeparator + (ckAll->isChecked() ? ckAll->text() : cbList->currentText());
}

void TKvoRptAllCmb::resizeEvent(QResizeEvent *event)
{
    TKvoRptGroupBox::resizeEvent(event);
    ckAll->resize(width() - 8, ckAll->height());
    cbList->resize(width() - 8, cbList->height());
}

// ---- all-edit ----------------------------------------------------------------------

TKvoRptAllEdit::TKvoRptAllEdit(QWidget *parent)
    : TKvoRptGroupBox(parent), editLink_(new ui::FieldLink(this)), labelLink_(new ui::FieldLink(this))
{
    ckAll = new TKvoRptAllBox(this);
    edValue = new ui::MaskEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setGeometry(4, 34, 150, edValue->sizeHint().height());
    edValue->hide();
    // The edit stays disabled until SetDataSource receives a data set.
    edValue->setEnabled(false);
    // The filter sees the edit's key, focus and mouse events before the edit does; committing and
    // cancelling both depend on it.
    edValue->installEventFilter(this);
    connect(ckAll, &QCheckBox::toggled, this, [this] {
        edValue->setVisible(!ckAll->isChecked());
        // The label text is painted by paintEvent and is no child widget, so hiding it or showing
        // it again takes a repaint.
        update();
        if (OnChange)
            OnChange(this);
    });
    connect(editLink_, &ui::FieldLink::refresh, this, &TKvoRptAllEdit::showField);
    connect(labelLink_, &ui::FieldLink::refresh, this, qOverload<>(&QWidget::update));
    setMinimumSize(130, 78);
    resize(160, 78);
}

// Moving to another data set keeps the field names already set, while null drops them, so the
// fields must be named again afterwards. Both links follow the same data set, and DataSource reads
// it from editLink_.
void TKvoRptAllEdit::SetDataSource(db::DataSet *dataSet)
{
    editLink_->bind(dataSet, dataSet ? editLink_->fieldName() : QString());
    labelLink_->bind(dataSet, dataSet ? labelLink_->fieldName() : QString());
    edValue->setEnabled(dataSet != nullptr);
}

db::DataSet *TKvoRptAllEdit::DataSource() const
{
    return editLink_->dataSet();
}

// Both checks come before bind, so a call that throws leaves the link as it was.
void TKvoRptAllEdit::bindChecked(ui::FieldLink *link, const QString &field)
{
    db::DataSet *ds = DataSource();
    if (!ds)
        throw EZarnException(QStringLiteral("Data Sourse must be set first."));
    if (!ds->findField(field))
        throw EZarnException(QStringLiteral("Field not found in Data Source"));
    link->bind(ds, field);
}

void TKvoRptAllEdit::SetEditData(const QString &field)
{
    bindChecked(editLink_, field);
}

void TKvoRptAllEdit::SetLabelData(const QString &field)
{
    bindChecked(labelLink_, field);
}

bool TKvoRptAllEdit::GetAllChecked() const
{
    return ckAll->isChecked();
}

void TKvoRptAllEdit::SetAllChecked(bool checked)
{
    ckAll->setChecked(checked);
}

void TKvoRptAllEdit::SetAllCaption(const QString &s)
{
    ckAll->setText(kAll + QLatin1Char(' ') + s);
}

bool TKvoRptAllEdit::IsFocused() const
{
    return edValue->hasFocus();
}

// Fills the edit from the field. While the edit has the focus and the field can be modified it
// shows the plain asString text, which CommitEdit compares against; otherwise it shows the
// formatted display text. No field or a null value gives an empty edit.
void TKvoRptAllEdit::showField()
{
    const db::Field *f = editLink_->field();
    edValue->setEditMask(f ? f->editMask : QString());
    if (!f || f->isNull())
        edValue->setValue(QString());
    else
        edValue->setValue(edValue->hasFocus() && editLink_->canModify() ? f->asString() : f->displayText());
}

// Writes the typed text to the field when the edit loses the focus. If anything fails, the text is
// selected, the focus returns to the edit and the exception goes on to the caller.
void TKvoRptAllEdit::CommitEdit()
{
    db::Field *f = editLink_->field();
    // Taken before the dataset edits: entering edit state shows the field
    // again in the edit.
    const QString typed = edValue->value();
    // Shown through a mask and left alone, it writes nothing: its edit text
    // need not be the value stored (" 9:30" for "9:30").
    const bool untouched = edValue->isMasked() && !edValue->isEdited();
    // Leaving before ds.edit() keeps the data set out of edit state when the user only passed
    // through the control.
    if (!f || !editLink_->canModify() || untouched || typed == f->asString())
        return;
    try {
        // Inside the try block, so that an incomplete entry also brings the focus back. The
        // message names the field when DisplayLabel is empty.
        edValue->requireComplete(DisplayLabel.isEmpty() ? f->name() : DisplayLabel);
        db::DataSet &ds = f->dataSet();
        // A data set already in Edit or Insert keeps that state, and the new text joins the
        // changes pending there.
        if (ds.state() != db::DataSetState::Edit && ds.state() != db::DataSetState::Insert)
            ds.edit();
        f->setText(typed);
    } catch (...) {
        edValue->selectAll();
        edValue->setFocus();
        throw;
    }
}

bool TKvoRptAllEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edValue)
        return TKvoRptGroupBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Escape drops the typed text and shows the field's value again. Returning true ends
            // the event here, so it does not go on to close a surrounding dialog.
            showField();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (OnEnter)
            OnEnter(this);
        break;
    case QEvent::FocusOut:
        // OnExit runs only if runGuarded reports success, so the owner's exit code does not act on
        // a value that was refused.
        if (ui::runGuarded([this] { CommitEdit(); }) && OnExit)
            OnExit(this);
        break;
    case QEvent::MouseButtonDblClick:
        if (OnDblClick)
            OnDblClick(this);
        break;
    default: break;
    }
    return TKvoRptGroupBox::eventFilter(watched, event);
}

void TKvoRptAllEdit::paintEvent(QPaintEvent *event)
{
    TKvoRptGroupBox::paintEvent(event);
    const db::Field *label = labelLink_->field();
    if (!label || ckAll->isChecked())
        return;
    QPainter painter(this);
    // The band starts 5 pixels below the edit and is one text line high, so it moves with the
    // edit's height and the font.
    const QRect band(4, edValue->geometry().bottom() + 5, width() - 12, fontMetrics().height() + 3);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, label->displayText());
}

void TKvoRptAllEdit::resizeEvent(QResizeEvent *event)
{
    TKvoRptGroupBox::resizeEvent(event);
    ckAll->resize(width() - 8, ckAll->height());
    edValue->resize(width() - 8, edValue->height());
}

QString TKvoRptAllEdit::GetFooterStr() const
{
    if (ckAll->isChecked())
        return DisplayLabel + kSeparator + ckAll->text();
    // With the label "Dept", the entry "100" and a label field holding "Sales", the line reads
    // "Dept : 100 - Sales". Without a label field it ends after the entry.
    QString line = DisplayLabel + kSeparator + edValue->value().trimmed();
    if (const db::Field *label = labelLink_->field())
        line += QStringLiteral(" - ") + label->asString();
    return line;
}

// ---- radio group ---------------------------------------------------------------------

TKvoRptRadioGroup::TKvoRptRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    // The layout belongs to the group box, and rebuild casts layout() to QGridLayout without a
    // check, so it must stay of this type.
    new QGridLayout(this);
}

void TKvoRptRadioGroup::SetItems(const QStringList &items)
{
    items_ = items;
    rebuild();
}

void TKvoRptRadioGroup::SetColumns(int columns)
{
    // At least one column, since rebuild divides by columns_.
    columns_ = std::max(1, columns);
    rebuild();
}

// Replaces all the buttons, so pointers obtained from Button() before this call are dead. The
// choice is kept by position, not by text; if the new list is too short for it, nothing is ticked.
void TKvoRptRadioGroup::rebuild()
{
    const int chosen = ItemIndex();
    qDeleteAll(buttons_);
    buttons_.clear();
    auto *grid = static_cast<QGridLayout *>(layout());
    // Rounds up, then fills column by column. With 5 items in 2 columns, (5 + 1) / 2 gives 3 rows;
    // item 3 lands in row 0 of column 1 and item 4 below it.
    const int rows = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto *b = new QRadioButton(items_[i], this);
        b->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        grid->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
        connect(b, &QRadioButton::clicked, this, [this] {
            if (OnClick)
                OnClick(this);
        });
        buttons_ << b;
    }
    SetItemIndex(chosen);
}

QRadioButton *TKvoRptRadioGroup::Button(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

int TKvoRptRadioGroup::ItemIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return i;
    return -1;
}

// Any index without a button, such as -1, unticks them all. OnClick stays silent, because it hangs
// on clicked, which setChecked does not emit.
void TKvoRptRadioGroup::SetItemIndex(int index)
{
    for (int i = 0; i < buttons_.size(); ++i) {
        // Exclusive buttons cannot be all unticked one by one.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
}

QString TKvoRptRadioGroup::GetFooterStr() const
{
    const int i = ItemIndex();
    if (i < 0)
        return DisplayLabel + QStringLiteral(" : Nothing Selected.");
    return DisplayLabel + kSeparator + items_[i];
}

// ---- check group -------------------------------------------------------------------------

TKvoRptCheckBox::TKvoRptCheckBox(const QString &caption, TKvoRptCheckGroup *group) : QCheckBox(caption, group)
{
    setTristate(false);
}

TKvoRptCheckGroup::TKvoRptCheckGroup(QWidget *parent) : TKvoRptGroupBox(parent) {}

void TKvoRptCheckGroup::SetItems(const QStringList &items)
{
    items_ = items;
    UpdateChecks(false);
}

void TKvoRptCheckGroup::LoadTicks(const QString &ticks)
{
    ticks_ = ticks;
    UpdateChecks(true);
}

// Rebuilds the boxes from items_. With restoring set, ticks_ is read by position, where '1' means
// ticked; for three items "01" ticks the second one only, as missing places count as unticked.
// Otherwise ticks_ restarts with one '0' per item.
void TKvoRptCheckGroup::UpdateChecks(bool restoring)
{
    qDeleteAll(boxes_);
    boxes_.clear();
    if (!restoring)
        ticks_.clear();
    const QFontMetrics fm = fontMetrics();
    int bottom = 0;
    for (int i = 0; i < items_.size(); ++i) {
        auto *box = new TKvoRptCheckBox(items_[i], this);
        box->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i + 1));
        // Rows are stacked by this height. If h is 20, three boxes start at 16, 36 and 56, the
        // last one ends at 75, and the minimum height becomes 81.
        const int h = std::max(14, box->sizeHint().height());
        box->setGeometry(4, 16 + h * i, fm.horizontalAdvance(items_[i]) + 25, h);
        box->setEnabled(enabled_);
        if (restoring && ticks_.size() > i && ticks_[i] == QLatin1Char('1'))
            box->setChecked(true);
        if (!restoring)
            ticks_ += QLatin1Char('0');
        // The index passed to OnClick counts from 0, whereas the object names above count from 1.
        connect(box, &QCheckBox::clicked, this, [this, i] {
            if (OnClick)
                OnClick(this, i);
        });
        box->show();
        boxes_ << box;
        bottom = box->geometry().bottom();
    }
    setMinimumHeight(bottom + 6);
    SetMyEnabled(enabled_);
}

TKvoRptCheckBox *TKvoRptCheckGroup::CheckBox(int index) const
{
    return index >= 0 && index < boxes_.size() ? boxes_[index] : nullptr;
}

// Remembers the state in enabled_, so boxes created by a later UpdateChecks receive it too.
void TKvoRptCheckGroup::SetMyEnabled(bool enabled)
{
    enabled_ = enabled;
    setEnabled(enabled);
    for (TKvoRptCheckBox *b : boxes_)
        b->setEnabled(enabled);
}

QString TKvoRptCheckGroup::GetFooterStr() const
{
    QStringList ticked;
    for (const TKvoRptCheckBox *b : boxes_)
        if (b->isChecked())
            ticked << b->text();
    return DisplayLabel + kSeparator
           + (ticked.isEmpty() ? QStringLiteral("No Options selected.") : ticked.join(QStringLiteral(", ")));
}

// ---- buttons ----------------------------------------------------------------------------------

TKvoButtons::TKvoButtons(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvoButtons"));
    captions_[0] = QStringLiteral("&OK");
    captions_[1] = QStringLiteral("&Cancel");
    captions_[2] = QStringLiteral("&Pick");
    captions_[3] = QStringLiteral("&Help");
    setFixedWidth(83);
    MakeButtons();
    okEnabled_ = false;
}

// Deletes and recreates the buttons named in options_, so button pointers kept from earlier are
// invalid afterwards. Buttons left out stay null, which is why the setters test for null.
void TKvoButtons::MakeButtons()
{
    for (QPushButton **b : {&bbnOK, &bbnCancel, &bbnPick, &bbnHelp}) {
        delete *b;
        *b = nullptr;
    }
    int y = 4;
    auto make = [&](int op, QPushButton *&button, const char *name, int caption, void (TKvoButtons::*click)()) {
        if (!(options_ & op))
            return;
        button = new QPushButton(captions_[caption], this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(4, y, 75, 25);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, click);
        button->show();
        // Only a button that is made moves y on, so the column has no gaps. With just OK and
        // Cancel they sit at 4 and 30, y ends at 56 and the minimum height is 60.
        y += 26;
    };
    make(btOK, bbnOK, "bbnOK", 0, &TKvoButtons::OKClick);
    make(btCancel, bbnCancel, "bbnCancel", 1, &TKvoButtons::CanClick);
    make(btPick, bbnPick, "bbnPick", 2, &TKvoButtons::PickClick);
    make(btHelp, bbnHelp, "bbnHelp", 3, &TKvoButtons::HelpClick);
    if (bbnOK)
        bbnOK->setDefault(true);
    if (bbnPick) {
        // Pressing Pick must leave the focus in the control it is meant for.
        bbnPick->setFocusPolicy(Qt::NoFocus);
        bbnPick->setEnabled(pickEnabled_);
    }
    setMinimumHeight(y + 4);
}

void TKvoButtons::SetOps(int options)
{
    if (options == options_)
        return;
    options_ = options;
    MakeButtons();
}

void TKvoButtons::SetOK(bool enabled)
{
    if (!bbnOK)
        return;
    bbnOK->setEnabled(enabled);
    okEnabled_ = enabled;
}

void TKvoButtons::SetPick(bool enabled)
{
    if (!bbnPick)
        return;
    bbnPick->setEnabled(enabled);
    pickEnabled_ = enabled;
}

// The caption is stored even without a button, and MakeButtons uses it once SetOps adds one. The
// other caption setters work the same way.
void TKvoButtons::SetOKCaption(const QString &s)
{
    captions_[0] = s;
    if (bbnOK)
        bbnOK->setText(s);
}

void TKvoButtons::SetCancelCaption(const QString &s)
{
    captions_[1] = s;
    if (bbnCancel)
        bbnCancel->setText(s);
}

void TKvoButtons::SetPickCaption(const QString &s)
{
    captions_[2] = s;
    if (bbnPick)
        bbnPick->setText(s);
}

void TKvoButtons::SetHelpCaption(const QString &s)
{
    captions_[3] = s;
    if (bbnHelp)
        bbnHelp->setText(s);
}

void TKvoButtons::OKClick()
{
    // An owner's handler closes the dialog itself once its checks pass: a
    // refused OK leaves the dialog open.
    if (OnOKClick) {
        OnOKClick(this);
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->accept();
}

// Unlike OK, Cancel closes the dialog even when a handler is set; the handler runs first and
// cannot hold it open.
void TKvoButtons::CanClick()
{
    if (OnCancelClick)
        OnCancelClick(this);
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->reject();
}

void TKvoButtons::HelpClick()
{
    if (OnHelpClick)
        OnHelpClick(this);
}

void TKvoButtons::PickClick()
{
    // Since the button takes no focus, focusWidget() still names the control the user was in. It
    // is null when no widget of the application has the focus.
    if (OnPickClick)
        OnPickClick(this, QApplication::focusWidget());
}

} // namespace zarn::reportcontrols
