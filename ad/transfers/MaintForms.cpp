// The dialogs of the maintenance moves: they take the user's choices, check
// each as it is entered and hand the write to its unit of work.
#include "zarn/ad/ADMain.h"
#include "zarn/ad/ADPosting.h"
#include "zarn/ad/MaintTransfers.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/NewInvItemPicture.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/ItemPicks.h"
#include "zarn/picklists/LocationPresetKitPicks.h"
#include "zarn/picklists/PurchaseOrderPicks.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString sl(const char *t) { return QLatin1String(t); }

// The width does double duty: it limits typing here, and entered() later pads the key to it
// through maxLength(). Changing a width therefore changes the key that is looked up, not just the
// look of the edit.
QLineEdit *edit(const char *name, int width, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(width);
    return e;
}

// The caption comes from the string resources by number. Auto-default is switched off because a
// QDialog otherwise lets Enter in an edit click one of its buttons, which would start OK or Pick
// while the user is still filling in entries.
QPushButton *button(const char *name, int message, QWidget *parent)
{
    auto *b = new QPushButton(LoadZarnResString(message), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The entry as it is stored: trimmed, upper case, right-justified.
QString entered(const QLineEdit *e)
{
    // With a width of 6, " ab12 " becomes "AB12" and is then padded on the left to "  AB12". A
    // blank entry stays an empty string and is not padded, since the callers test isEmpty() to
    // tell whether anything was entered.
    const QString t = e->text().trimmed().toUpper();
    return t.isEmpty() ? QString() : RightJustify(t, e->maxLength());
}

// A blank ID returns an empty name without asking the database, so a label is cleared when its
// edit is. The ID is bound in its stored, padded form, as the edits keep it.
QString companyOf(db::Connection &con, const QString &id)
{
    if (id.trimmed().isEmpty())
        return {};
    return con.scalar(sl("SELECT COMPANY FROM CUST WHERE ID = :ID"), {{sl("ID"), id}}).toString().trimmed();
}

// Runs a check of an entry; a refusal is shown and the edit gets its stored
// value back.
bool checked(QLineEdit *e, QString &stored, const std::function<void(const QString &)> &check)
{
    // The stored value is passed by reference and is what the dialog works with; the edit's text
    // is only its display. True means that both now agree on a value that was accepted.
    const QString v = entered(e);
    // An unchanged entry passes without a new check. This matters because one entry can arrive
    // several times: from Enter, from the edit losing the focus and again from OK. The text is
    // still rewritten, so "ab12" typed over a stored "  AB12" returns to the padded form.
    if (v == stored) {
        e->setText(v);
        return true;
    }
    try {
        check(v);
    } catch (const std::exception &ex) {
        // The edit shows its stored value before the box takes the focus, so
        // the focus leaving it does not check the refused text again.
        e->setText(stored);
        ui::showError(ex);
        return false;
    }
    // The stored value changes only after the check has returned, so a refused entry never reaches
    // it. Callers rely on this when they compare it with its earlier value to decide whether
    // dependent data must be cleared or reloaded.
    stored = v;
    e->setText(v);
    return true;
}

// Without a main form the entity is empty, so the dialogs can also run where the main window does
// not exist.
QString userEntity()
{
    TfrmAdMain *main = TfrmAdMain::Instance();
    return main ? main->UserEntity : QString();
}

bool multiAcct()
{
    TdmSys *dm = dmSys();
    return dm && dm->MultiAcct();
}

QStringList texts(const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out << LoadZarnResString(n);
    return out;
}

// A record pick whose values are bound, never written into its SQL.
bool pickBound(const db::ConnectionPtr &con, const QString &sql, const db::Params &params, const QString &title,
               const QString &key, QVariant &result, int defaultIndex, const QList<int> &titles,
               const QStringList &findFields, const QList<int> &radioCaptions, const QList<int> &findCaptions)
{
    // The column titles and captions arrive as resource numbers and are loaded here; the field
    // names go through unchanged. The chosen key is returned in result, and callers leave their
    // edit alone when the call returns false.
    DocPickSetup setup;
    setup.sql = sql;
    setup.params = params;
    setup.title = title;
    setup.keyFields = key;
    setup.defaultIndex = defaultIndex;
    setup.columnTitles = texts(titles);
    setup.findFields = findFields;
    setup.radioCaptions = texts(radioCaptions);
    setup.findCaptions = texts(findCaptions);
    return RunDocPick(con, setup, result);
}

// The Pick button serves the edit that has the focus, and only while one has.
void trackPickFocus(QDialog *dialog, const QList<QLineEdit *> &edits, QPushButton *pick, QLineEdit *&picked)
{
    // The edit last focused is kept in picked, a reference captured by the connection. It must
    // therefore be a member of the dialog and not a local. The dialog is the connection's context,
    // so Qt drops the connection when the dialog is destroyed.
    pick->setEnabled(false);
    QObject::connect(qApp, &QApplication::focusChanged, dialog, [edits, pick, &picked](QWidget *, QWidget *now) {
        if (auto *e = qobject_cast<QLineEdit *>(now); e && edits.contains(e)) {
            picked = e;
            pick->setEnabled(true);
        } else if (now && now != pick) {
            // Two moves leave the button as it is: the focus going to Pick itself, and the focus
            // leaving the application, when now is null. Without the first exception, the press on
            // Pick would take the focus and disable the button before its click arrived.
            pick->setEnabled(false);
        }
    });
}

// A quantity or amount in the format the system data sets for it.
QString shown(double v, const QString &format)
{
    return db::formatValue(db::FieldType::Double, QVariant(v), format);
}

// A double click in one of the edits picks for it, as the Pick button does.
class PickOnDoubleClick : public QObject {
public:
    PickOnDoubleClick(QObject *parent, std::function<void(QLineEdit *)> pick) : QObject(parent), pick_(std::move(pick)) {}
    // Event filters run ahead of the widget, so returning true keeps the edit from selecting the
    // word under the mouse. The enabled test keeps a closed edit from being picked for, such as
    // the quote number while no From customer is stored.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (e && event->type() == QEvent::MouseButtonDblClick && e->isEnabled()) {
            pick_(e);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QLineEdit *)> pick_;
};

void pickOnDoubleClick(QDialog *dialog, const QList<QLineEdit *> &edits, QLineEdit *&picked,
                       const std::function<void()> &pick)
{
    // One filter serves all the edits and is owned by the dialog. It sets picked before calling
    // pick, because the pick handlers read that member to know which edit they serve. As in
    // trackPickFocus, picked is held by reference and must outlive the filter.
    auto *filter = new PickOnDoubleClick(dialog, [&picked, pick](QLineEdit *e) {
        picked = e;
        pick();
    });
    for (QLineEdit *e : edits)
        e->installEventFilter(filter);
}

// Enter in an edit keeps the entry and goes on to the next control, as Tab
// does; a refused entry keeps the focus.
void enterMovesOn(QLineEdit *e, const std::function<bool()> &accept)
{
    QObject::connect(e, &QLineEdit::returnPressed, e, [e, accept] {
        if (!accept())
            return;
        // Sending a Tab key to the edit lets Qt find the next control, so the tab order alone
        // decides where Enter leads. The event is handled before sendEvent returns, so it can live
        // on the stack. The focus change fires editingFinished again, which checked() answers
        // without a second check.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &tab);
    });
}

// The leading stretch pushes the buttons to the right. The layout is created without a parent, so
// the caller has to add it to another layout, which then owns it.
QHBoxLayout *buttonsRow(const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

// ---- copy quotes ----------------------------------------------------------------

TfrmCopyQuoteGroup::TfrmCopyQuoteGroup(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(sl("frmCopyQuoteGroup"));
    setWindowTitle(sl("Copy Quote "));
    auto *box = new QGroupBox(sl("Options"), this);
    auto *form = new QFormLayout(box);
    dbeFrom = edit("dbeFrom", 6, box);
    dbeTo = edit("dbeTo", 6, box);
    dbeInv = edit("dbeInv", 8, box);
    lblFromDsp = new QLabel(box);
    lblToDsp = new QLabel(box);
    for (QLabel *l : {lblFromDsp, lblToDsp})
        l->setMinimumWidth(240);
    dbeInv->setMaximumWidth(110);
    auto pair = [box](QLineEdit *e, QLabel *l) {
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        if (l)
            h->addWidget(l, 1);
        return h;
    };
    form->addRow(sl("From Customer :"), pair(dbeFrom, lblFromDsp));
    form->addRow(sl("To Customer :"), pair(dbeTo, lblToDsp));
    form->addRow(LoadZarnResString(11) + sl(" :"), pair(dbeInv, nullptr));
    bbnOK = button("bbnOK", 2000, this);
    bbnCancel = button("bbnCancel", 2001, this);
    bbnPick = button("bbnPick", 2002, this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(box);
    lay->addLayout(buttonsRow({bbnPick, bbnOK, bbnCancel}));
    bbnPick->setEnabled(false);
    for (QLineEdit *e : {dbeFrom, dbeTo, dbeInv}) {
        // editingFinished comes on Enter and when the edit loses the focus, so an entry is checked
        // as the user leaves it. Setting text from code does not raise it, which is why the pick
        // handler calls acceptEdit itself.
        connect(e, &QLineEdit::editingFinished, this, [this, e] { acceptEdit(e); });
    }
    trackPickFocus(this, {dbeFrom, dbeTo, dbeInv}, bbnPick, picked_);
    pickOnDoubleClick(this, {dbeFrom, dbeTo, dbeInv}, picked_, [this] { bbnPickClick(); });
    for (QLineEdit *e : {dbeFrom, dbeTo, dbeInv})
        enterMovesOn(e, [this, e] { return acceptEdit(e); });
    // Only the number's edit updates OK while typing. The two customers count once they are
    // stored, and acceptEdit refreshes the button for them.
    connect(dbeInv, &QLineEdit::textChanged, this, &TfrmCopyQuoteGroup::UpdateCopyOK);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmCopyQuoteGroup::bbnPickClick);
    connect(bbnOK, &QPushButton::clicked, this, &TfrmCopyQuoteGroup::bbnOKClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateCopyOK();
}

// Routes an edit to its own check and refreshes what depends on it. Each customer is checked
// together with the other one, as stored so far. The result tells Enter and OK whether they may go
// on.
bool TfrmCopyQuoteGroup::acceptEdit(QLineEdit *e)
{
    db::Connection &c = *con_;
    bool ok = true;
    if (e == dbeFrom) {
        const QString before = from_;
        ok = checked(e, from_, [&](const QString &v) { CheckTransferCustomer(c, v, to_); });
        if (ok && from_ != before) {
            // A quote number belongs to the From customer it was checked against, so a different
            // customer drops it. The stored number is cleared along with the edit; otherwise OK
            // could still find the previous customer's number in inv_.
            inv_.clear();
            dbeInv->clear();
        }
        // The name is read for the stored customer, not for the typed text. After a refusal the
        // edit and the label therefore both show the previous customer again.
        lblFromDsp->setText(companyOf(c, from_));
    } else if (e == dbeTo) {
        ok = checked(e, to_, [&](const QString &v) { CheckTransferCustomer(c, v, from_); });
        lblToDsp->setText(companyOf(c, to_));
    } else {
        // An empty number is accepted here without a check, so the user can leave the edit blank.
        // OK stops on it later.
        ok = checked(e, inv_, [&](const QString &v) {
            if (!v.isEmpty())
                CheckCopyNumber(c, v, from_);
        });
    }
    UpdateCopyOK();
    return ok;
}

void TfrmCopyQuoteGroup::UpdateCopyOK()
{
    // The number can be entered only once a From customer is stored, because both its check and
    // its pick are limited to that customer.
    dbeInv->setEnabled(!from_.isEmpty());
    // The number counts as soon as it is typed; OK checks it before copying.
    bbnOK->setEnabled(!from_.isEmpty() && !to_.isEmpty() && (!dbeInv->isVisible() || !entered(dbeInv).isEmpty()));
}

void TfrmCopyQuoteGroup::bbnPickClick()
{
    if (!picked_)
        return;
    if (picked_ == dbeInv) {
        QVariant result;
        // Offers the From customer's orders of type G or Q. The type is trimmed before it is
        // compared, so padding in the column does not hide a record. The customer is bound as a
        // parameter.
        const QString sql = sl("SELECT O.TYPE, O.NUMBER, O.SALESMAN, O.\"DATE\", O.SUBTOTAL + O.FEDTAX TOTAL, "
                              "O.SHIPTO1 FROM OE O WHERE O.ID = :FROMID AND (TRIM(O.TYPE) = 'G' OR TRIM(O.TYPE) = 'Q')");
        if (!pickBound(con_, sql, {{sl("FROMID"), from_}}, LoadZarnResString(11), sl("NUMBER"), result, 1,
                             {3022, 3021, 3082, 3002, 3024, 3083},
                             {sl("O.TYPE"), sl("O.NUMBER"), sl("O.SALESMAN"), sl("O.\"DATE\""), sl("O.SHIPTO1")},
                             {3022, 3021, 3082, 3002, 3083}, {3022, 3021, 3025, 3002, 3083}))
            return;
        dbeInv->setText(result.toString());
    } else {
        // The picker gets the stored customer in id and writes the choice back to it. As id is a
        // copy, a cancelled pick leaves from_ and to_ untouched.
        QString id = picked_ == dbeFrom ? from_ : to_;
        if (!picklists::CallCustomerPick(con_, id, multiAcct(), userEntity(), false, false))
            return;
        picked_->setText(id);
    }
    // A picked value goes through the same check as a typed one and can be refused in the same
    // way. Until this call the choice is only text in the edit, and the stored member still has
    // its old value.
    acceptEdit(picked_);
}

void TfrmCopyQuoteGroup::bbnOKClick()
{
    // Checks once more what stands in the edits, because OK is enabled as soon as a number is
    // typed. The tests stop at the first refusal, so the user sees one message and not two. An
    // empty number ends the click without a message.
    if (!acceptEdit(dbeTo) || !acceptEdit(dbeInv) || inv_.isEmpty())
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, 8139, LoadZarnResString(8139), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    // When the copy fails, the dialog stays open with its entries, so the user can correct them
    // and try again. The closing message and accept() are reached only after CopyQuoteGroup has
    // returned normally.
    if (!ui::runGuarded([this] { CopyQuoteGroup(con_, from_, to_, inv_); }))
        return;
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    accept();
}

// ---- issued samples ------------------------------------------------------------

TfrmTransferSamples::TfrmTransferSamples(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(sl("frmTransferSamples"));
    setWindowTitle(sl("Transfer Samples"));
    auto *opts = new QGroupBox(sl("Customers"), this);
    auto *form = new QFormLayout(opts);
    dbedFrom = edit("dbedFrom", 6, opts);
    dbedTo = edit("dbedTo", 6, opts);
    lblFromDsp = new QLabel(opts);
    lblToDsp = new QLabel(opts);
    for (auto [e, l, label] : {std::tuple{dbedFrom, lblFromDsp, "From :"}, std::tuple{dbedTo, lblToDsp, "To :"}}) {
        auto *h = new QHBoxLayout;
        h->addWidget(e);
        h->addWidget(l, 1);
        form->addRow(QLatin1String(label), h);
    }
    auto *box = new QGroupBox(sl("Issued Samples"), this);
    auto *bl = new QVBoxLayout(box);
    // Seven columns show the record and the last one, column 7, shows the tick. loadSamples and
    // Toggle address the columns by position, so a change in their order has to be made in the
    // titles, the widths and both methods.
    dbgSamples = new QTableWidget(0, 8, box);
    dbgSamples->setObjectName(sl("dbgSamples"));
    dbgSamples->setAccessibleName(box->title());
    QStringList titles;
    for (int m : {3204, 3007, 3086, 3182, 3184, 3183, 3185, 3202})
        titles << LoadZarnResString(m);
    dbgSamples->setHorizontalHeaderLabels(titles);
    dbgSamples->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSamples->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSamples->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgSamples->setWordWrap(false);
    dbgSamples->verticalHeader()->hide();
    for (auto [col, width] : {std::pair{0, 110}, std::pair{2, 70}, std::pair{3, 95}, std::pair{4, 105},
                              std::pair{5, 95}, std::pair{6, 50}, std::pair{7, 60}})
        dbgSamples->setColumnWidth(col, width);
    dbgSamples->setMinimumSize(820, 220);
    bl->addWidget(dbgSamples);
    bbnOK = button("bbnOK", 2000, this);
    bbnCancel = button("bbnCancel", 2001, this);
    bbnPick = button("bbnPick", 2002, this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(opts);
    lay->addWidget(box, 1);
    lay->addLayout(buttonsRow({bbnPick, bbnOK, bbnCancel}));
    bbnPick->setEnabled(false);
    for (QLineEdit *e : {dbedFrom, dbedTo})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { acceptEdit(e); });
    trackPickFocus(this, {dbedFrom, dbedTo}, bbnPick, picked_);
    pickOnDoubleClick(this, {dbedFrom, dbedTo}, picked_, [this] { bbnPickClick(); });
    connect(dbgSamples, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Toggle(row); });
    // The dialog filters the table's events to catch the space key there. Double clicks come
    // through the signal connected above; both end in Toggle.
    dbgSamples->installEventFilter(this);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmTransferSamples::bbnPickClick);
    connect(bbnOK, &QPushButton::clicked, this, &TfrmTransferSamples::bbnOKClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateOK();
}

bool TfrmTransferSamples::acceptEdit(QLineEdit *e)
{
    db::Connection &c = *con_;
    bool ok;
    if (e == dbedFrom) {
        const QString before = from_;
        ok = checked(e, from_, [&](const QString &v) { CheckTransferCustomer(c, v, to_); });
        lblFromDsp->setText(companyOf(c, from_));
        if (from_ != before) {
            // Ticks of another From match none of its rows; an empty From clears them.
            if (from_.isEmpty())
                ticks_.clear();
            // The list is read again only when the stored From has changed. Leaving the edit
            // without a change, or a refused entry, keeps the rows and the current line as they
            // are.
            loadSamples();
        }
    } else {
        ok = checked(e, to_, [&](const QString &v) { CheckTransferCustomer(c, v, from_); });
        lblToDsp->setText(companyOf(c, to_));
    }
    updateOK();
    return ok;
}

void TfrmTransferSamples::loadSamples()
{
    // The rows go first, so an empty From leaves an empty table. ticks_ is not touched here: it
    // holds record IDs, and the rows loaded below take their tick marks from it.
    dbgSamples->setRowCount(0);
    if (from_.isEmpty())
        return;
    db::Query q(con_, sl("SELECT RecordID, Item, [Desc], Price, DateOut, DateReturn, Due, Lost FROM SAMPLEIO "
                        "WHERE ID = :ID ORDER BY ID, RecordID"));
    q.setParam(sl("ID"), from_);
    q.open();
    const QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const QString priceFormat = dmSys() ? dmSys()->GetPriceDisplayFormat() : sl(",0.00");
    int row = 0;
    for (q.first(); !q.eof(); q.next(), ++row) {
        dbgSamples->insertRow(row);
        const qint64 id = q[sl("RecordID")].value().toLongLong();
        auto date = [&](const char *f) {
            const QDate d = q[QLatin1String(f)].value().toDate();
            // Only valid dates later than the year 1900 are shown. A date such as 30 December 1899
            // gives an empty cell, while 1 January 1901 is printed in the user's short format.
            return d.isValid() && d.year() > 1900 ? d.toString(dateFormat) : QString();
        };
        const QStringList cells{q[sl("Item")].value().toString(), q[sl("Desc")].value().toString(),
                                shown(q[sl("Price")].asFloat(), priceFormat), date("DateOut"),
                                date("DateReturn"), date("Due"), q[sl("Lost")].value().toBool() ? sl("Yes") : sl("No"),
                                ticks_.contains(id) ? QString(QChar(0x2714)) : QString()};
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            // The record ID travels with the cells, so a row can be traced back to its record
            // without a parallel list. Toggle reads it from column 0.
            item->setData(Qt::UserRole, id);
            if (col >= 6)
                item->setTextAlignment(Qt::AlignCenter);
            else if (col == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgSamples->setItem(row, col, item);
        }
    }
    if (row > 0)
        dbgSamples->setCurrentCell(0, 0);
}

bool TfrmTransferSamples::eventFilter(QObject *watched, QEvent *event)
{
    // The space key ticks as a double click does.
    if (watched == dbgSamples && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // With no current row the table reports -1, which Toggle ignores. The key is then
        // consumed, so the table does not also use it for its own selection.
        Toggle(dbgSamples->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Switches one record between ticked and not ticked. For ID 42, the first call appends 42 and
// shows the mark, and the second removes it and blanks the cell. The mark is written from the list
// afterwards, so the display follows ticks_.
void TfrmTransferSamples::Toggle(int row)
{
    if (row < 0 || row >= dbgSamples->rowCount())
        return;
    const qint64 id = dbgSamples->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (ticks_.contains(id))
        ticks_.removeAll(id);
    else
        ticks_.append(id);
    dbgSamples->item(row, 7)->setText(ticks_.contains(id) ? QString(QChar(0x2714)) : QString());
    updateOK();
}

void TfrmTransferSamples::updateOK()
{
    bbnOK->setEnabled(!from_.isEmpty() && !to_.isEmpty() && !ticks_.isEmpty());
}

void TfrmTransferSamples::bbnPickClick()
{
    if (!picked_)
        return;
    QString id = picked_ == dbedFrom ? from_ : to_;
    if (!picklists::CallCustomerPick(con_, id, multiAcct(), userEntity(), false, false))
        return;
    picked_->setText(id);
    acceptEdit(picked_);
}

void TfrmTransferSamples::bbnOKClick()
{
    // The To entry is accepted first, so a value still being typed is checked before the question
    // is put. The other conditions repeat those of updateOK, because a refusal puts the stored
    // value back and that may be empty.
    if (!acceptEdit(dbedTo) || from_.isEmpty() || to_.isEmpty() || ticks_.isEmpty())
        return;
    const QString text = FormatZarnMessage(8141, {lblFromDsp->text(), lblToDsp->text()});
    if (ui::showMessage(ui::MessageKind::Confirm, 8141, text, ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    // While disabled, the table takes neither double clicks nor the space key, so the ticks stay
    // as the user confirmed them until the move has ended.
    dbgSamples->setEnabled(false);
    // The wait box goes before any refusal is shown; done is told only once
    // the move has been kept.
    std::exception_ptr failure;
    PleaseWait(LoadZarnResString(5365));
    try {
        MoveSamples(con_, from_, to_, ticks_, MoveStep);
    } catch (...) {
        // The exception is kept and not shown at once, so that PleaseWaitEnd runs on success and
        // failure alike. It is thrown again below inside runGuarded, which reports it and returns
        // false. Without a failure runGuarded is not called at all.
        failure = std::current_exception();
    }
    PleaseWaitEnd();
    const bool moved = !failure || ui::runGuarded([&] { std::rethrow_exception(failure); });
    dbgSamples->setEnabled(true);
    if (!moved) {
        // After a failure the rows are read again, so the table shows what the database now holds.
        // ticks_ is still intact, so the marks come back and the user can try again.
        loadSamples();
        return;
    }
    ticks_.clear();
    dbgSamples->setRowCount(0);
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    accept();
}

// ---- purchase order transfer --------------------------------------------------

TfrmTransferPO::TfrmTransferPO(db::ConnectionPtr con, QWidget *parent) : QDialog(parent), con_(std::move(con))
{
    setObjectName(sl("frmTransferPO"));
    setWindowTitle(sl("Transfer Purchase Order"));
    auto *box = new QGroupBox(sl("Details"), this);
    auto *form = new QFormLayout(box);
    dbedPO = edit("dbedPO", 10, box);
    dbedVend = edit("dbedVend", 6, box);
    form->addRow(sl("Purchase Order # :"), dbedPO);
    form->addRow(sl("New Vendor :"), dbedVend);
    btnPick = button("actPick", 2002, this);
    btnOK = button("actOK", 2000, this);
    btnCancel = button("actCancel", 2001, this);
    auto *side = new QVBoxLayout;
    side->addWidget(btnPick);
    side->addWidget(btnOK);
    side->addWidget(btnCancel);
    side->addStretch();
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(box, 1);
    lay->addLayout(side);
    btnPick->setEnabled(false);
    for (QLineEdit *e : {dbedPO, dbedVend}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] { acceptEdit(e); });
        // Unlike the customers in the quote dialog, both entries here count as soon as they are
        // typed. updateOK looks at the text in the edits and not at po_ and vend_, so OK can be
        // enabled before either has been checked.
        connect(e, &QLineEdit::textChanged, this, &TfrmTransferPO::updateOK);
    }
    trackPickFocus(this, {dbedPO, dbedVend}, btnPick, picked_);
    pickOnDoubleClick(this, {dbedPO, dbedVend}, picked_, [this] { actPickExecute(); });
    connect(btnPick, &QPushButton::clicked, this, &TfrmTransferPO::actPickExecute);
    connect(btnOK, &QPushButton::clicked, this, &TfrmTransferPO::actOKExecute);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateOK();
}

// An empty order number is stored without a check, while the vendor's check receives its value
// even when that is empty. OK needs text in both edits in any case.
bool TfrmTransferPO::acceptEdit(QLineEdit *e)
{
    db::Connection &c = *con_;
    if (e == dbedPO)
        return checked(e, po_, [&](const QString &v) {
            if (!v.isEmpty())
                CheckPOToTransfer(c, v);
        });
    return checked(e, vend_, [&](const QString &v) { CheckPONewVendor(c, v); });
}

void TfrmTransferPO::updateOK()
{
    btnOK->setEnabled(!dbedPO->text().trimmed().isEmpty() && !dbedVend->text().trimmed().isEmpty());
}

void TfrmTransferPO::actPickExecute()
{
    if (!picked_)
        return;
    QString value;
    if (picked_ == dbedPO) {
        // Orders with an AP docket or cancelled are not offered.
        const picklists::TPOStates excluded{picklists::TPOState::poPaid, picklists::TPOState::poCancelled};
        if (!picklists::CallPickPO(con_, {}, excluded, value, QString()))
            return;
    } else {
        // The vendor picker starts from the stored vendor. The order picker above starts from an
        // empty value instead.
        value = vend_;
        if (!picklists::CallVendorPick(con_, value, picklists::TVendorWhat::vwVendNoSerice))
            return;
    }
    picked_->setText(value);
    acceptEdit(picked_);
}

void TfrmTransferPO::actOKExecute()
{
    // Brings po_ and vend_ up to date with the edits before they are used. The order comes first,
    // and its refusal keeps the vendor from being checked in the same click.
    if (!acceptEdit(dbedPO) || !acceptEdit(dbedVend))
        return;
    // Reads the vendor the order has now, so that a transfer to the same vendor is refused before
    // the user is asked to confirm. The comparison is exact: both sides must be in the padded
    // form, as entered() makes it for vend_.
    const QString current = con_->scalar(sl("SELECT ID FROM IP WHERE NUMBER = :N"), {{sl("N"), po_}}).toString();
    if (current == vend_) {
        ui::showError(EZarnException(6553));
        return;
    }
    if (ui::showMessage(ui::MessageKind::Confirm, 8464, LoadZarnResString(8464), ui::Button::Yes | ui::Button::No) !=
        ui::Button::Yes)
        return;
    if (!ui::runGuarded([this] { TransferPurchaseOrder(con_, po_, vend_); }))
        return;
    ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    accept();
}

// ---- change product -------------------------------------------------------------

TfrmChangeProduct::TfrmChangeProduct(db::ConnectionPtr con, QWidget *parent, ChangeRollCall changeRoll)
    : QDialog(parent), con_(std::move(con)), changeRoll_(std::move(changeRoll))
{
    setObjectName(sl("frmChangeProduct"));
    setWindowTitle(sl("Change Product"));
    // A caller may supply its own way to change a roll; otherwise this default calls
    // CallADChangeRoll. It looks up the user when it runs and falls back to the connection's user
    // name when there is no main form.
    if (!changeRoll_)
        changeRoll_ = [this](const QString &number, const QString &type, const QString &item, int rec, int loc) {
            TfrmAdMain *main = TfrmAdMain::Instance();
            return CallADChangeRoll(main ? main->UserName : con_->userName(), con_->path(), number, type, item, rec,
                                    loc);
        };
    auto *opts = new QGroupBox(sl("Options"), this);
    auto *form = new QFormLayout(opts);
    dbeCustomer = edit("dbeCustomer", 6, opts);
    dbeInvNo = edit("dbeInvNo", 8, opts);
    lblCompany = new QLabel(opts);
    auto *h = new QHBoxLayout;
    h->addWidget(dbeCustomer);
    h->addWidget(new QLabel(sl("(Leave Blank for all)"), opts));
    h->addWidget(lblCompany, 1);
    form->addRow(sl("Customer :"), h);
    form->addRow(sl("Invoice :"), dbeInvNo);
    auto *box = new QGroupBox(sl("OE Detail Lines"), this);
    auto *bl = new QVBoxLayout(box);
    dbgOEDet = new QTableWidget(0, 7, box);
    dbgOEDet->setObjectName(sl("dbgOEDet"));
    dbgOEDet->setAccessibleName(box->title());
    QStringList titles;
    // A zero in this list stands for a column without a title, here the narrow one for the
    // picture. It gets a blank and no string is loaded for it.
    for (int m : {3008, 0, 3131, 3037, 3038, 3086, 3040})
        titles << (m ? LoadZarnResString(m) : sl(" "));
    dbgOEDet->setHorizontalHeaderLabels(titles);
    dbgOEDet->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgOEDet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgOEDet->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // The kind of each line's item, as a 15 x 15 picture beside its number.
    dbgOEDet->setItemDelegateForColumn(1, new orders::TItemPictureDelegate(dbgOEDet, [this](int row) {
        return PictureOf(row);
    }));
    // The minimum has to be lowered before the width is set. A header does not make a section
    // narrower than its minimum size, so the 16-pixel picture column would otherwise come out
    // wider.
    dbgOEDet->horizontalHeader()->setMinimumSectionSize(16);
    dbgOEDet->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    dbgOEDet->setColumnWidth(1, 16);
    // The location column exists in either case and is merely hidden without multiple locations,
    // so the column numbers used elsewhere stay the same. Without the system data module it is
    // hidden too.
    dbgOEDet->setColumnHidden(2, !(dmSys() && dmSys()->MultiLoc()));
    // A location's short name is five letters; the numbers need no more than this.
    for (auto [col, width] : {std::pair{0, 110}, std::pair{2, 64}, std::pair{4, 80}, std::pair{5, 80}, std::pair{6, 90}})
        dbgOEDet->setColumnWidth(col, width);
    dbgOEDet->setWordWrap(false);
    dbgOEDet->verticalHeader()->hide();
    dbgOEDet->setMinimumSize(620, 220);
    dbeCustomer->setMaximumWidth(90);
    dbeInvNo->setMaximumWidth(110);
    bl->addWidget(dbgOEDet);
    pmuAssign = new QMenu(this);
    mniChangeRoll = pmuAssign->addAction(sl("Change &Roll"));
    mniChangeRoll->setObjectName(sl("mniChangeRoll"));
    mniReplaceWith = pmuAssign->addAction(sl("Replace With"));
    mniReplaceWith->setObjectName(sl("mniReplaceWith"));
    addAction(mniChangeRoll);
    addAction(mniReplaceWith);
    bbnPick = button("bbnPick", 2002, this);
    bbnOK = button("bbnOK", 2000, this);
    auto *help = button("bbnHelp", 2003, this);
    help->setEnabled(false); // no help file is installed
    auto *side = new QVBoxLayout;
    side->addWidget(bbnPick);
    side->addWidget(bbnOK);
    side->addWidget(help);
    side->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(opts);
    left->addWidget(box, 1);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(side);
    bbnPick->setEnabled(false);
    for (QLineEdit *e : {dbeCustomer, dbeInvNo})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { acceptEdit(e); });
    trackPickFocus(this, {dbeCustomer, dbeInvNo}, bbnPick, picked_);
    pickOnDoubleClick(this, {dbeCustomer, dbeInvNo}, picked_, [this] { bbnPickClick(); });
    dbgOEDet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgOEDet, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu opens only when there are lines. The position arrives in the viewport's
        // coordinates, below the header, so it is mapped from the viewport and not from the table.
        if (!lines_.isEmpty())
            pmuAssign->popup(dbgOEDet->viewport()->mapToGlobal(at));
    });
    connect(dbgOEDet, &QTableWidget::currentCellChanged, this, [this] { lineChanged(); });
    connect(mniChangeRoll, &QAction::triggered, this, &TfrmChangeProduct::mniChangeRollClick);
    connect(mniReplaceWith, &QAction::triggered, this, &TfrmChangeProduct::mniReplaceWithClick);
    connect(bbnPick, &QPushButton::clicked, this, &TfrmChangeProduct::bbnPickClick);
    // OK only closes this dialog. Changes are made one line at a time through changeRoll_ while it
    // is open, so nothing is left to write here.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    lineChanged();
}

bool TfrmChangeProduct::acceptEdit(QLineEdit *e)
{
    db::Connection &c = *con_;
    if (e == dbeCustomer) {
        const QString before = customer_;
        const bool ok = checked(e, customer_, [&](const QString &v) {
            // A blank customer is a valid choice and means all customers. Otherwise the record
            // must exist and must not be inactive; the two cases give different messages.
            if (v.isEmpty())
                return;
            const QVariantList r = c.row(sl("SELECT InActive FROM CUST WHERE ID = :ID"), {{sl("ID"), v}});
            if (r.isEmpty())
                throw EZarnException(6006, {27});
            if (r[0].toBool())
                throw EZarnException(6545);
        });
        // An invoice chosen earlier need not belong to the new customer, so it is dropped.
        // invoice_ must be empty before LoadLines runs, because LoadLines reads it to decide what
        // to show and so empties the table here.
        if (customer_ != before && !invoice_.isEmpty()) {
            invoice_.clear();
            dbeInvNo->clear();
            LoadLines();
        }
        lblCompany->setText(companyOf(c, customer_));
        return ok;
    }
    const QString before = invoice_;
    const bool ok = checked(e, invoice_, [&](const QString &v) {
        if (!v.isEmpty())
            CheckChangeProductInvoice(c, v);
    });
    if (invoice_ != before)
        LoadLines();
    return ok;
}

void TfrmChangeProduct::LoadLines()
{
    // lines_ and the table's rows run in parallel: lines_[row] describes the table's row of that
    // number. Both are emptied together. Changing rows can move the current cell and call
    // lineChanged while the two differ in length, which is why lineChanged checks the row against
    // lines_.size().
    lines_.clear();
    dbgOEDet->setRowCount(0);
    if (!invoice_.isEmpty()) {
        // The left joins keep a detail line even when its item has no record in ITEM or its
        // location is not found. Such a line still shows, with an empty location or an empty item
        // type, and an empty type keeps both menu actions disabled.
        db::Query q(con_, sl("SELECT D.Item, D.[Desc], D.QtyShip, D.Price, D.Extend, D.Type, D.Number, D.RecordNo, "
                            "I.TYPE ITEMTYPE, L.ShortName FROM OEDet D LEFT JOIN ITEM I ON I.ITEM = D.Item "
                            "LEFT JOIN ItemLocations L ON L.ID = D.ItemLoc "
                            "WHERE D.Type = 'I' AND D.Number = :N ORDER BY D.ListOrder, D.RecordNo"));
        q.setParam(sl("N"), invoice_);
        q.open();
        TdmSys *dm = dmSys();
        const QString qtyFormat = dm ? dm->GetQtyDisplayFormat() : sl(",0.00");
        const QString priceFormat = dm ? dm->GetPriceDisplayFormat() : sl(",0.00");
        for (q.first(); !q.eof(); q.next()) {
            const int row = dbgOEDet->rowCount();
            dbgOEDet->insertRow(row);
            Line l{q[sl("Item")].value().toString(), q[sl("Number")].value().toString(), q[sl("Type")].value().toString(),
                   q[sl("ITEMTYPE")].value().isNull() ? QString() : q[sl("ITEMTYPE")].value().toString(),
                   q[sl("RecordNo")].value().toInt()};
            lines_ << l;
            const QStringList cells{l.item.trimmed(),
                                    QString(),
                                    q[sl("ShortName")].value().toString(),
                                    q[sl("Desc")].value().toString(),
                                    shown(q[sl("QtyShip")].asFloat(), qtyFormat),
                                    shown(q[sl("Price")].asFloat(), priceFormat),
                                    shown(q[sl("Extend")].asFloat(), priceFormat)};
            for (int col = 0; col < cells.size(); ++col) {
                auto *item = new QTableWidgetItem(cells[col]);
                if (col == 0 || col >= 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                dbgOEDet->setItem(row, col, item);
            }
        }
    }
    if (!lines_.isEmpty())
        dbgOEDet->setCurrentCell(0, 0);
    // Called directly because an invoice without lines sets no current cell, and the two actions
    // must still be disabled then.
    lineChanged();
}

// Returns -1 for a row outside the list or a line without an item. Any other line gets an index of
// at least 0: an empty type, or one for which ItemPictureIndex returns a negative number, falls
// back to 0.
int TfrmChangeProduct::PictureOf(int row) const
{
    if (row < 0 || row >= lines_.size() || lines_[row].item.trimmed().isEmpty())
        return -1;
    // A kind without a picture of its own shows the first one.
    const int index = lines_[row].itemType.isEmpty() ? -1 : orders::ItemPictureIndex(lines_[row].itemType.toInt());
    return index < 0 ? 0 : index;
}

void TfrmChangeProduct::SelectLine(int row)
{
    dbgOEDet->setCurrentCell(row, 0);
    // Setting a cell that is already current raises no signal, so the actions are refreshed here
    // in every case.
    lineChanged();
}

void TfrmChangeProduct::lineChanged()
{
    const int row = dbgOEDet->currentRow();
    // Both actions need a line with an item whose type is known and counts as stock. The tests run
    // from left to right, so lines_ is not read with a row of -1 and an empty type is not turned
    // into the number 0.
    const bool stock = row >= 0 && row < lines_.size() && !lines_[row].item.trimmed().isEmpty() &&
                       !lines_[row].itemType.isEmpty() && IsStock(lines_[row].itemType.toInt());
    mniChangeRoll->setEnabled(stock);
    mniReplaceWith->setEnabled(stock);
}

void TfrmChangeProduct::mniChangeRollClick()
{
    const int row = dbgOEDet->currentRow();
    if (row < 0 || row >= lines_.size() || !mniChangeRoll->isEnabled())
        return;
    // The line is copied because LoadLines rebuilds lines_ after a change. The row number is not
    // used again once the pickers are open.
    const Line l = lines_[row];
    ui::runGuarded([&] {
        // The replacement roll must come from the same parent item, so the parent is looked up
        // first and limits either picker. A missing item record is reported through runGuarded
        // like other failures.
        const QVariantList it = con_->row(sl("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{sl("I"), l.item}});
        if (it.isEmpty())
            throw EZarnException(6006, {139});
        const QString parent = it[0].toString();
        QString item;
        int loc = 0;
        // With multiple locations one picker returns both the roll and its location. Otherwise the
        // choice is limited to rolls with a quantity on hand, and loc stays 0. Cancelling either
        // picker just leaves the lambda, and nothing is changed.
        if (dmSys() && dmSys()->MultiLoc()) {
            if (!picklists::CallPickItemAndLocation(parent, con_, item, loc))
                return;
        } else {
            QVariant result;
            const QString sql = sl("SELECT I.ITEM, I.\"DESC\", I.ONHAND, I.SUPPLYLOT, I.LOCALREFNO FROM ITEM I "
                                  "WHERE I.PARENTITEM = :PARENT AND I.ONHAND <> 0 AND I.TYPE = :KIND");
            const QList<int> finds{3008, 3037, 3088, 3089};
            if (!pickBound(con_, sql, {{sl("PARENT"), parent}, {sl("KIND"), ITToString(1).toInt()}},
                           LoadZarnResString(143), sl("ITEM"), result, 1, {3008, 3037, 3087, 3088, 3089},
                           {sl("I.ITEM"), sl("I.\"DESC\""), sl("I.SUPPLYLOT"), sl("I.LOCALREFNO")}, finds, finds))
                return;
            item = result.toString();
            if (item.isEmpty())
                return;
        }
        // The lines are read again only when the call reports a change. The reload builds the
        // table anew and makes its first line current, not the one that was changed.
        if (changeRoll_(l.number, l.type, item, l.recordNo, loc))
            LoadLines();
    });
}

void TfrmChangeProduct::mniReplaceWithClick()
{
    const int row = dbgOEDet->currentRow();
    if (row < 0 || row >= lines_.size() || !mniReplaceWith->isEnabled())
        return;
    const Line l = lines_[row];
    ui::runGuarded([&] {
        QString item;
        // Unlike Change Roll, this pick is not limited by the line's parent item. The line's own
        // item is passed in, and an item left empty means that nothing was chosen.
        orders::PickStockItem(l.item, QString(), item);
        if (item.isEmpty())
            return;
        int loc = 0;
        // The location is asked for after the item, because the picker needs to know which item it
        // is for. Without multiple locations the question is skipped and loc stays 0.
        if (dmSys() && dmSys()->MultiLoc() && !picklists::CallPickLocation(item, con_, loc, true))
            return;
        if (changeRoll_(l.number, l.type, item, l.recordNo, loc))
            LoadLines();
    });
}

void TfrmChangeProduct::bbnPickClick()
{
    if (!picked_)
        return;
    if (picked_ == dbeCustomer) {
        QString id = customer_;
        if (!picklists::CallCustomerPick(con_, id, multiAcct(), userEntity(), false, false))
            return;
        dbeCustomer->setText(id);
    } else {
        QVariant result;
        bool ok;
        // With a customer stored, only that customer's posted invoices are offered, and the ID is
        // bound. Without one, the list covers all customers that are not inactive and adds company
        // and ID columns to tell them apart. That query contains no user input, so it needs no
        // parameters.
        if (!customer_.isEmpty())
            ok = pickBound(con_,
                           sl("SELECT O.NUMBER, O.SALESMAN, O.\"DATE\", O.SUBTOTAL FROM OE O WHERE O.ID = :CUST "
                             "AND O.TYPE = 'I' AND O.POSTED = TRUE"),
                           {{sl("CUST"), customer_}}, sl("Invoice"), sl("NUMBER"), result, 0, {3036, 3082, 3002, 3011},
                           {sl("O.NUMBER"), sl("O.SALESMAN"), sl("O.\"DATE\"")}, {3036, 3082, 3002}, {3036, 3082, 3002});
        else
            ok = PickRecordRes(con_,
                               sl("SELECT C.COMPANY, O.ID, O.NUMBER, O.SALESMAN, O.\"DATE\", O.SUBTOTAL FROM (OE O "
                                 "INNER JOIN CUST C ON O.ID=C.ID) WHERE TYPE = 'I' AND POSTED = TRUE AND "
                                 "C.Inactive = False"),
                               sl("Invoice"), sl("NUMBER"), result, 0, {3027, 3026, 3036, 3082, 3002, 3011},
                               {sl("C.COMPANY"), sl("O.ID"), sl("O.NUMBER"), sl("O.SALESMAN"), sl("O.\"DATE\"")},
                               {3027, 3026, 3036, 3082, 3002});
        if (!ok)
            return;
        dbeInvNo->setText(result.toString());
    }
    acceptEdit(picked_);
}

// ---- the menu's entries -----------------------------------------------------------

template <class Form>
static void runForm()
{
    // Without the system data module there is no connection to work on, so the menu entry does
    // nothing.
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    // The form lives on the stack for the length of the modal run. It is destroyed on return,
    // before its parent, and each opening starts with empty entries.
    Form form(dm->MainCon(), TfrmAdMain::Instance());
    ui::prompter().runModal(form);
}

// Registers the dialogs under the names by which the shell runs them. Nothing is opened or looked
// up here: runForm asks for the data module and the main form each time an entry is run, so
// registration does not depend on either being there yet.
void InstallADMaintTransfers()
{
    RegisterShellRoutine(sl("ShowCopyQuotes"), std::function<void()>([] { runForm<TfrmCopyQuoteGroup>(); }));
    RegisterShellRoutine(sl("ShowTransferSamples"), std::function<void()>([] { runForm<TfrmTransferSamples>(); }));
    RegisterShellRoutine(sl("ShowPurchaseOrderTransfer"), std::function<void()>([] { runForm<TfrmTransferPO>(); }));
    RegisterShellRoutine(sl("ShowChangeProduct"), std::function<void()>([] { runForm<TfrmChangeProduct>(); }));
}

} // namespace zarn::ad
