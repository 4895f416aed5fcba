// The transfer dialogs of the Administration program's Maintenance menu and
// their entry routines.
#include "zarn/ad/ADMain.h"
#include "zarn/ad/Transfers.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/common/Format.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

namespace zarn::ad {

namespace {

// Turns a literal into a QString as Latin-1, so characters outside that set cannot go through it;
// that is why the tick mark is built from its code point 0x2713 instead.
QString ft(const char *s) { return QString::fromLatin1(s); }

// Formats an amount with the price format of the data module, falling back to a plain two-decimal
// format when there is no data module to ask.
QString money(Money m)
{
    TdmSys *dm = dmSys();
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm ? dm->GetPriceDisplayFormat() : ft(",0.00"));
}
// Uses the short date format of the user's locale; an invalid date gives an empty string and so an
// empty cell.
QString date(const QDate &d) { return QLocale().toString(d, QLocale::ShortFormat); }

// A grid of rows ticked by a double click or the space key; the ticks are
// kept beside the data as row numbers.
class TickGrid : public QTableWidget {
public:
    // The titles are resource numbers for the data columns, and one more column, headed T, is
    // appended for the tick. The other methods find the tick cell as columnCount() - 1, so the
    // tick column has to stay last.
    TickGrid(const QString &name, const QList<int> &titles, QWidget *parent) : QTableWidget(parent)
    {
        setObjectName(name);
        QStringList heads;
        for (int t : titles)
            heads << LoadZarnResString(t);
        heads << ft("T");
        setColumnCount(int(heads.size()));
        setHorizontalHeaderLabels(heads);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        verticalHeader()->hide();
        horizontalHeader()->setStretchLastSection(false);
        // A double click anywhere in the row ticks it, so the column is ignored.
        connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
        // The pop-up: every row ticked, or none.
        setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *all = new QAction(ft("Select &All"), this);
        all->setObjectName(name + ft("All"));
        auto *none = new QAction(ft("Select &None"), this);
        none->setObjectName(name + ft("None"));
        addAction(all);
        addAction(none);
        connect(all, &QAction::triggered, this, [this] { tickAll(true); });
        connect(none, &QAction::triggered, this, [this] { tickAll(false); });
    }
    // Ticks or unticks the whole grid and calls onToggle once at the end, not once a row, so the
    // owner works out its totals a single time. It relies on fill having put an item in the tick
    // cell of each row, since item() would otherwise return null.
    void tickAll(bool on)
    {
        ticks.clear();
        for (int r = 0; r < rowCount(); ++r) {
            if (on)
                ticks.insert(r);
            item(r, columnCount() - 1)->setText(on ? QString(QChar(0x2713)) : QString());
        }
        if (onToggle)
            onToggle();
    }
    // Replaces the contents and drops the old ticks, as row numbers mean nothing for new data. It
    // does not call onToggle, so the owner refreshes its own state afterwards. Row r of the grid
    // is rows[r], which lets owners use a tick as an index into the vector they built the rows
    // from.
    void fill(const std::vector<QStringList> &rows)
    {
        ticks.clear();
        setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
            for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
                setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
            // The tick cell is created even though it is empty, because toggle and tickAll write
            // to it without testing for null. Seven titles make eight columns: cells 0 to 6 come
            // from the row and cell 7 is this one.
            setItem(r, columnCount() - 1, new QTableWidgetItem());
        }
        resizeColumnsToContents();
        // An empty grid is disabled, so it takes neither keys nor clicks; with rows, the first
        // becomes current so that the space key has a row to act on at once.
        setEnabled(!rows.empty());
        if (!rows.empty())
            setCurrentCell(0, 0);
    }
    // Flips the tick of one row, in the set first and then in the cell, and tells the owner last
    // so that it reads the new set. Toggling row 2 with ticks {0, 2} leaves {0}; toggling it again
    // gives {0, 2}.
    void toggle(int row)
    {
        // With no current row, currentRow() is -1 and the space key passes that on, so the range
        // test must come before item() is used.
        if (row < 0 || row >= rowCount())
            return;
        if (ticks.count(row))
            ticks.erase(row);
        else
            ticks.insert(row);
        item(row, columnCount() - 1)->setText(ticks.count(row) ? QString(QChar(0x2713)) : QString());
        if (onToggle)
            onToggle();
    }
    // Ticked row numbers, counted from 0. Being a std::set it holds no duplicates and is walked in
    // ascending order, so ticked rows are handed to a transfer in the order the grid shows them.
    std::set<int> ticks;
    // Called after the ticks have changed by toggle or tickAll; it may be unset, so both test it
    // first.
    std::function<void()> onToggle;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Space) {
            toggle(currentRow());
            return;
        }
        QTableWidget::keyPressEvent(e);
    }
};

// An ID typed by hand: trimmed, upper-cased, right-justified to 6.
QString idOf(const QLineEdit *e)
{
    const QString t = e->text().trimmed().toUpper();
    return t.isEmpty() ? QString() : RightJustify(t, 6);
}

// Shows why an entry or a transfer was refused; true when it ran.
bool guarded(const std::function<void()> &work) { return ui::runGuarded(work); }

// One side of the transfer. The text in edit can be anything the user is typing, while value is
// the last ID that passed the checks, or empty. Code that loads or transfers must read value, not
// the edit.
struct Party {
    QLineEdit *edit;
    QLabel *name;
    QString value;
};

// The part every transfer dialog shares: From and To with their names, the
// Pick, OK and Cancel buttons.
class TransferDialog : public QDialog {
public:
    // Builds the common frame; a derived constructor then adds its own rows to form and its grids
    // to body. The vendors flag decides whether the IDs are looked up among vendors or customers.
    TransferDialog(const QString &objectName, const QString &caption, bool vendors)
        : QDialog(ui::dialogOwner()), vendors_(vendors)
    {
        setObjectName(objectName);
        setWindowTitle(caption);
        auto *outer = new QHBoxLayout(this);
        body = new QVBoxLayout;
        outer->addLayout(body, 1);
        auto *options = new QGroupBox(ft("Options"), this);
        // The grid layout has to exist before the two party calls below, which place their widgets
        // in rows 0 and 1; derived dialogs continue from row 2.
        form = new QGridLayout(options);
        body->addWidget(options);
        from = party(ft("dbeFrom"), ft("From :"), 0);
        to = party(ft("dbeTo"), ft("To :"), 1);
        auto *buttons = new QVBoxLayout;
        outer->addLayout(buttons);
        ok = new QPushButton(LoadZarnResString(2000), this);
        ok->setObjectName(ft("btnOK"));
        // OK starts disabled and is enabled by the derived dialog when its own conditions hold, so
        // okClicked can take the parties and ticks as already checked.
        ok->setEnabled(false);
        auto *cancel = new QPushButton(LoadZarnResString(2001), this);
        cancel->setObjectName(ft("btnCancel"));
        pick = new QPushButton(LoadZarnResString(2002), this);
        pick->setObjectName(ft("btnPick"));
        // The pick is for the edit that has the focus: the button never takes it.
        pick->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addWidget(pick);
        buttons->addStretch();
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // These two slots go through lambdas to virtual methods, so a click reaches the override
        // of the derived dialog.
        connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
        connect(pick, &QPushButton::clicked, this, [this] { pickClicked(); });
        pick->setEnabled(false);
    }

protected:
    // Pick serves the edit that has the focus: it is on only while one of
    // these edits has it, and a double click on one picks for it.
    void pickServes(QLineEdit *e) { e->installEventFilter(this); }
    // Watches the edits passed to pickServes. When focus moves from one of them to another, the
    // loss arrives before the gain, so the Pick button ends up enabled; when it moves to a grid,
    // only the loss arrives and the button goes off.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *e = qobject_cast<QLineEdit *>(watched)) {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                pick->setEnabled(event->type() == QEvent::FocusIn);
            else if (event->type() == QEvent::MouseButtonDblClick && e->isEnabled()) {
                // Focus is set before the pick because pickClicked works out which field it serves
                // from hasFocus(). Returning true then keeps the double click from the edit, which
                // would otherwise select a word.
                e->setFocus();
                pickClicked();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

    // Creates label, edit and name label in one row of form and returns them with an empty value.
    // The edit reports through editingFinished, that is on Enter or when it loses focus, not at
    // each keystroke.
    Party party(const QString &name, const QString &label, int row)
    {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(6);
        auto *n = new QLabel(this);
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(e, row, 1);
        form->addWidget(n, row, 2);
        connect(e, &QLineEdit::editingFinished, this, [this, e] { partyEntered(e); });
        pickServes(e);
        return {e, n, {}};
    }
    // The company of an active customer or vendor, else the refusal.
    QString company(const QString &id, const QString &other)
    {
        const QVariantList row = dmSys()->MainCon()->row(
            vendors_ ? ft("SELECT COMPANY, InActive FROM Vend WHERE ID = :I") : ft("SELECT COMPANY, InActive FROM Cust WHERE ID = :I"),
            {{ft("I"), id}});
        if (row.isEmpty())
            throw EZarnException(6006, {vendors_ ? 29 : 27});
        if (row.value(1).toBool())
            throw EZarnException(vendors_ ? 6564 : 6545);
        if (id == other)
            throw EZarnException(6088, {vendors_ ? 155 : 27});
        return row.value(0).toString();
    }
    // Takes in what was typed on one side. An unchanged ID returns at once, which makes repeated
    // editingFinished signals harmless; an empty one clears the side; a new one is checked by
    // company first. The derived dialog hears of it through changed only after value has been
    // updated.
    void partyEntered(QLineEdit *e)
    {
        Party &p = e == from.edit ? from : to;
        Party &other = e == from.edit ? to : from;
        const QString id = idOf(e);
        if (id == p.value)
            return;
        if (id.isEmpty()) {
            p.value.clear();
            p.name->clear();
            changed(&p == &from);
            return;
        }
        QString name;
        // On a refusal value and name are left alone and the edit goes back to the last accepted
        // ID, so what is shown and what is used agree again.
        if (!guarded([&] { name = company(id, other.value); })) {
            e->setText(p.value);
            return;
        }
        p.value = id;
        e->setText(id);
        p.name->setText(name);
        changed(&p == &from);
    }
    // Starts from the accepted ID and runs the customer or vendor pick inside guarded, so a
    // failing pick is reported and leaves picked false.
    void pickParty(Party &p)
    {
        QString id = p.value;
        bool picked = false;
        guarded([&] {
            TfrmAdMain *main = TfrmAdMain::Instance();
            picked = vendors_ ? picklists::CallVendorPick(dmSys()->MainCon(), id, picklists::TVendorWhat::vwAll)
                              : picklists::CallCustomerPick(dmSys()->MainCon(), id, dmSys()->MultiAcct(),
                                                            main ? main->UserEntity : QString(), false, false);
        });
        if (picked && !id.trimmed().isEmpty()) {
            // setText does not raise editingFinished, so partyEntered is called by hand. A picked
            // ID thereby passes the same checks as a typed one, including the one against the
            // other side.
            p.edit->setText(id);
            partyEntered(p.edit);
        }
    }
    // Called after a party's value was accepted or cleared; fromSide is true for From. The
    // overrides use it to drop data that belonged to the previous party and to set the OK button
    // again.
    virtual void changed(bool fromSide) = 0;
    virtual void okClicked() = 0;
    // To is served when it has the focus and From in all other cases. This works because the Pick
    // button does not take the focus away when clicked. Dialogs with a number field override it to
    // serve that field too.
    virtual void pickClicked()
    {
        if (to.edit->hasFocus())
            pickParty(to);
        else
            pickParty(from);
    }
    // Asks with the two company names, not the IDs, so the user can notice a wrong party. Any
    // answer but Yes counts as a refusal.
    bool confirmParties()
    {
        return ui::showMessage(ui::MessageKind::Confirm, 8095,
                               ZarnFormat(LoadZarnResString(8095), {from.name->text(), to.name->text()}),
                               ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
    }
    // The name the transfer is recorded under: the user of the main form, or the user of the
    // database connection when there is no main form.
    QString userName() const
    {
        TfrmAdMain *main = TfrmAdMain::Instance();
        return main ? main->UserName : dmSys()->MainCon()->userName();
    }

    bool vendors_;
    QVBoxLayout *body;
    QGridLayout *form;
    Party from, to;
    QPushButton *ok, *pick;
};

// ---- customer transfer -------------------------------------------------------

class TfrmARTransfer : public TransferDialog {
public:
    TfrmARTransfer(TransferMode mode)
        : TransferDialog(ft("frmARTransfer"),
                         mode == TransferMode::Receivables ? ft("Accounts Receivable Customer Transfer.")
                                                           : ft("Order Entry Document Transfer."),
                         false),
          mode_(mode)
    {
        numberLabel_ = new QLabel(mode == TransferMode::Quotes   ? ft("Quote / Quote Group :")
                                  : mode == TransferMode::Orders ? ft("Orders :")
                                                                 : ft("Invoice / Credit :"),
                                  this);
        number_ = new QLineEdit(this);
        number_->setObjectName(ft("dbeInv"));
        number_->setMaxLength(8);
        // The number is looked up under the From customer, so the field stays off until changed
        // sees that From has been accepted.
        number_->setEnabled(false);
        form->addWidget(numberLabel_, 2, 0);
        form->addWidget(number_, 2, 1);
        connect(number_, &QLineEdit::editingFinished, this, [this] { numberEntered(); });
        pickServes(number_);
        if (mode == TransferMode::Receivables) {
            auto *what = new QGroupBox(ft("What"), this);
            what->setObjectName(ft("rgWhat"));
            auto *wl = new QHBoxLayout(what);
            const char *names[] = {"OE Invoices", "AR Invoices", "Un-Assigned"};
            // The button's index is cast straight to TransferWhat, so the order of the names must
            // match the order of that enumeration.
            for (int i = 0; i < 3; ++i) {
                whats_[i] = new QRadioButton(ft(names[i]), what);
                whats_[i]->setObjectName(ft("rbWhat%1").arg(i));
                wl->addWidget(whats_[i]);
                connect(whats_[i], &QRadioButton::toggled, this, [this, i](bool on) {
                    // toggled fires for the button going off as well as for the one going on;
                    // without this test each choice would be handled twice, once with the old
                    // value.
                    if (on)
                        whatChosen(TransferWhat(i));
                });
            }
            form->addWidget(what, 3, 0, 1, 3);
        }
        docBox_ = box(ft("Documents"), docGrid_ = new TickGrid(ft("dbgOE"), {3070, 3021, 3072, 3082, 3002, 3023, 3083}, this));
        arBox_ = box(ft("Accounts Receivable"),
                     arGrid_ = new TickGrid(ft("dbgAR"), {3036, 3002, 3084, 3007, 3076, 3003, 3079}, this));
        glBox_ = box(ft("General Ledger"),
                     glGrid_ = new TickGrid(ft("dbgGL"), {3036, 3002, 3080, 3081, 3079, 3007, 3050}, this));
        balance_ = new QLabel(this);
        balance_->setObjectName(ft("lbBalance"));
        balance_->setStyleSheet(ft("color: red"));
        body->addWidget(balance_);
        for (TickGrid *g : {docGrid_, arGrid_, glGrid_})
            g->onToggle = [this] { updateOK(); };
        // The documents grid also reports a move of the current row, since updateOK passes on
        // whether the current document is posted, ticked or not.
        connect(docGrid_, &QTableWidget::currentCellChanged, this, [this] { updateOK(); });
        arBox_->setVisible(mode == TransferMode::Receivables);
        glBox_->setVisible(mode == TransferMode::Receivables);
        // "OE Invoices" is the first choice, once the grids it lays out exist.
        if (whats_[0])
            whats_[0]->setChecked(true);
        resize(900, 640);
    }

private:
    QGroupBox *box(const QString &title, TickGrid *grid)
    {
        auto *b = new QGroupBox(title, this);
        (new QVBoxLayout(b))->addWidget(grid);
        grid->setEnabled(false);
        body->addWidget(b);
        return b;
    }
    // A new From makes the entered number meaningless, so it is cleared, which also reloads. For
    // Un-Assigned there is no number and the rows depend on From alone, so they are loaded
    // directly. A new To affects only the OK button.
    void changed(bool fromSide) override
    {
        number_->setEnabled(!from.value.isEmpty());
        if (fromSide) {
            if (what_ == TransferWhat::UnAssigned && mode_ == TransferMode::Receivables)
                load();
            else
                clearNumber();
        }
        updateOK();
    }
    void clearNumber()
    {
        number_->clear();
        numberValue_.clear();
        load();
    }
    // what_ is set before clearNumber, because the load at its end reads it to decide which rows
    // to fetch.
    void whatChosen(TransferWhat w)
    {
        what_ = w;
        docBox_->setVisible(w == TransferWhat::OEInvoices);
        glBox_->setVisible(w != TransferWhat::UnAssigned);
        number_->setVisible(w != TransferWhat::UnAssigned);
        numberLabel_->setVisible(w != TransferWhat::UnAssigned);
        clearNumber();
    }
    // Brings the number to its stored form, width 8 and upper case, and accepts it only if the
    // From customer has it. For AR Invoices the AR table is asked; otherwise it counts as found
    // when LoadTransferDocs returns at least one document. A refusal restores the previous number.
    void numberEntered()
    {
        const QString n = number_->text().trimmed().isEmpty() ? QString() : RightJustify(number_->text().trimmed().toUpper(), 8);
        if (n == numberValue_)
            return;
        if (!n.isEmpty() && !guarded([&] {
                const bool found = mode_ == TransferMode::Receivables && what_ == TransferWhat::ARInvoices
                                       ? !dmSys()->MainCon()->row(ft("SELECT INVNO FROM AR WHERE TYPE = 'IN' AND ID = :F AND INVNO = :N"),
                                                                  {{ft("F"), from.value}, {ft("N"), n}}).isEmpty()
                                       : !LoadTransferDocs(*dmSys()->MainCon(), mode_, from.value, n).empty();
                if (!found)
                    throw EZarnException(6091, {26, 27});
            })) {
            number_->setText(numberValue_);
            return;
        }
        numberValue_ = n;
        number_->setText(n);
        load();
    }
    // Empties the three vectors, fetches what the current choice calls for and refills the grids.
    // The vectors and the grids are filled in the same order, because updateOK and okClicked use a
    // tick's row number as an index into docs_, ar_ and gl_.
    void load()
    {
        docs_.clear();
        ar_.clear();
        gl_.clear();
        db::Connection &con = *dmSys()->MainCon();
        const bool unassigned = mode_ == TransferMode::Receivables && what_ == TransferWhat::UnAssigned;
        guarded([&] {
            // This return leaves the lambda, not load, so the grids below are still refilled, now
            // with no rows. Un-Assigned is the one choice that loads without a number.
            if (from.value.isEmpty() || (numberValue_.isEmpty() && !unassigned))
                return;
            if (mode_ != TransferMode::Receivables || what_ == TransferWhat::OEInvoices)
                docs_ = LoadTransferDocs(con, mode_, from.value, numberValue_);
            // Each stage depends on the one before: for OE Invoices the AR rows are fetched only
            // when a document was found, and ledger rows only when there are AR rows. Un-Assigned
            // gets no ledger rows at all.
            if (mode_ == TransferMode::Receivables &&
                (what_ != TransferWhat::OEInvoices || !docs_.empty())) {
                ar_ = LoadTransferARRows(con, what_, from.value, numberValue_);
                if (!ar_.empty() && !unassigned)
                    gl_ = LoadTransferGLRows(con, from.value, numberValue_);
            }
        });
        std::vector<QStringList> rows;
        for (const TransferDoc &d : docs_)
            rows.push_back({d.Type, d.Number, d.Posted ? QString(QChar(0x2713)) : QString(), d.Salesman, date(d.Date),
                            money(d.Total()), d.ShipTo1});
        docGrid_->fill(rows);
        rows.clear();
        for (const TransferARRow &r : ar_)
            rows.push_back({r.InvNo, date(r.Date), r.Type, r.Desc, money(r.Bal), money(r.Amt), r.Batch});
        arGrid_->fill(rows);
        rows.clear();
        for (const TransferGLRow &g : gl_)
            rows.push_back({g.InvC, date(g.Date), money(g.Debit), money(g.Credit), g.Batch, g.Desc, g.Acct});
        glGrid_->fill(rows);
        updateOK();
    }
    // Gathers the counts and totals of the ticked rows into a TransferTicks and leaves the
    // decision to ARTransferOK, so the rules are kept apart from the widgets.
    void updateOK()
    {
        TransferTicks t;
        t.fromSet = !from.value.isEmpty();
        t.toSet = !to.value.isEmpty();
        // isVisible() is false until the dialog itself is shown, so the mode and the choice are
        // tested as well; calls made during construction then get the same answer as later ones.
        t.numberNeeded = number_->isVisible() || mode_ != TransferMode::Receivables || what_ != TransferWhat::UnAssigned;
        t.numberSet = !numberValue_.isEmpty();
        t.docs = int(docGrid_->ticks.size());
        t.ar = int(arGrid_->ticks.size());
        t.gl = int(glGrid_->ticks.size());
        for (int i : docGrid_->ticks)
            t.docTotal += docs_[size_t(i)].Total();
        for (int i : arGrid_->ticks)
            t.arTotal += ar_[size_t(i)].Bal;
        for (int i : glGrid_->ticks)
            t.glTotal += gl_[size_t(i)].Credit - gl_[size_t(i)].Debit;
        const int cur = docGrid_->currentRow() >= 0 ? docGrid_->currentRow() : 0;
        t.currentPosted = !docs_.empty() && docs_[size_t(cur)].Posted;
        const TransferOK r = ARTransferOK(mode_, what_, t);
        // 1 shows the balance message and 0 clears it; any other value leaves the label as it was.
        if (r.balanceLabel == 1)
            balance_->setText(LoadZarnResString(5044));
        else if (r.balanceLabel == 0)
            balance_->clear();
        ok->setEnabled(r.ok);
    }
    // Serves the number field when it has the focus and otherwise hands over to the party pick of
    // the base class.
    void pickClicked() override
    {
        if (!number_->hasFocus()) {
            TransferDialog::pickClicked();
            return;
        }
        // The From customer is one already checked against Cust; it enters
        // the pick's text with its quotes doubled, as the pick takes no
        // bound values.
        const QString f = ft("'") + AddQuotes(from.value) + ft("'");
        QVariant picked;
        bool chosen = false;
        guarded([&] {
            if (mode_ == TransferMode::Receivables && what_ == TransferWhat::ARInvoices) {
                // Lists the customer's invoices whose balance still equals their amount, leaving
                // out those whose description starts with "Order Entry ". DATE and DESC are SQL
                // keywords, hence the quoted column names.
                chosen = PickRecordExRes(dmSys()->MainCon(),
                                         ft("SELECT A.INVNO, A.\"DATE\", A.\"DESC\", A.BAL FROM AR A WHERE TYPE = 'IN' AND "
                                            "NOT (A.\"DESC\" LIKE 'Order Entry %') AND A.BAL = A.AMT AND A.ID = ") + f,
                                         ft("Accounts Receivable Invoice."), ft("INVNO"), picked, 2,
                                         {3036, 3002, 3007, 3076},
                                         {ft("A.INVNO"), ft("A.\"DATE\""), ft("A.\"DESC\""), ft("A.BAL")},
                                         {3036, 3002, 3085, 3076}, {3036, 3002, 3085, 3076});
                return;
            }
            const QString types = mode_ == TransferMode::Quotes   ? ft(" AND (O.TYPE = 'G' OR O.TYPE = 'Q')")
                                  : mode_ == TransferMode::Orders ? ft(" AND O.TYPE = 'O' ")
                                                                  : ft(" AND (O.TYPE = 'I' OR O.TYPE = 'C')");
            chosen = PickRecordExRes(dmSys()->MainCon(),
                                     ft("SELECT O.TYPE, O.NUMBER, O.SALESMAN, O.\"DATE\", O.SUBTOTAL + O.FEDTAX TOTAL, "
                                        "O.SHIPTO1, O.POSTED FROM OE O WHERE O.ID = ") + f + types,
                                     ft("Document Number."), ft("NUMBER"), picked, 1,
                                     {3022, 3021, 3082, 3002, 3024, 3083, 3072},
                                     {ft("O.TYPE"), ft("O.NUMBER"), ft("O.SALESMAN"), ft("O.\"DATE\""), ft("O.SHIPTO1"),
                                      ft("O.POSTED")},
                                     {3022, 3021, 3025, 3002, 3083, 3072}, {3022, 3021, 3025, 3002, 3083, 3072});
        });
        if (chosen && !picked.toString().trimmed().isEmpty()) {
            // As with the parties, setText raises no editingFinished, so the picked number is
            // passed to numberEntered by hand and is justified and checked like a typed one.
            number_->setText(picked.toString());
            numberEntered();
        }
    }
    // Asks for confirmation, copies the ticked rows into the input, builds the statements and runs
    // them. Both steps sit in one guarded call, so if building throws, nothing is run.
    void okClicked() override
    {
        if (!confirmParties())
            return;
        // The journal question is asked before the transfer and only for AR Invoices and
        // Un-Assigned; in the other cases the && stops first and no message appears.
        const bool journalWanted = mode_ == TransferMode::Receivables && what_ != TransferWhat::OEInvoices &&
                                   ui::showMessage(ui::MessageKind::Confirm, 8096, LoadZarnResString(8096),
                                                   ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
        ARTransferInput in;
        in.mode = mode_;
        in.what = what_;
        in.from = from.value;
        in.to = to.value;
        in.userName = userName();
        for (int i : docGrid_->ticks)
            in.docs.push_back(docs_[size_t(i)]);
        for (int i : arGrid_->ticks)
            in.ar.push_back(ar_[size_t(i)]);
        for (int i : glGrid_->ticks)
            in.gl.push_back(gl_[size_t(i)]);
        TransferJournal journal;
        const bool done = guarded([&] {
            sqlstatements::TSQLLines lines;
            BuildARTransfer(*dmSys(), in, lines, journal);
            RunTransferLines(lines, *dmSys()->MainCon());
        });
        if (done) {
            ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
            if (journalWanted && !journal.empty())
                guarded([&] { PrintARTransferJournal(journal); });
        }
        // Reached on both paths, so the dialog also closes after a transfer that was refused.
        accept();
    }

    TransferMode mode_;
    TransferWhat what_ = TransferWhat::OEInvoices;
    QLabel *numberLabel_, *balance_;
    QLineEdit *number_;
    // The last accepted number, justified to 8, or empty; the edit may hold unchecked text.
    QString numberValue_;
    // Null outside Receivables, which the constructor relies on when it tests whats_[0].
    QRadioButton *whats_[3] = {};
    QGroupBox *docBox_, *arBox_, *glBox_;
    TickGrid *docGrid_, *arGrid_, *glGrid_;
    // The loaded rows behind the three grids; position in the vector is the row number in the
    // grid.
    std::vector<TransferDoc> docs_;
    std::vector<TransferARRow> ar_;
    std::vector<TransferGLRow> gl_;
};

// ---- vendor invoice transfer -------------------------------------------------

class TfrmAPTransfer : public TransferDialog {
public:
    TfrmAPTransfer() : TransferDialog(ft("frmAPTransfer"), ft("Accounts Payable Vendor Transfer."), true)
    {
        inv_ = new QLineEdit(this);
        inv_->setObjectName(ft("dbeInv"));
        inv_->setMaxLength(8);
        inv_->setEnabled(false);
        form->addWidget(new QLabel(ft("Invoice :"), this), 2, 0);
        form->addWidget(inv_, 2, 1);
        pickServes(inv_);
        balance_ = new QLabel(this);
        balance_->setObjectName(ft("lbBalance"));
        balance_->setStyleSheet(ft("color: red"));
        form->addWidget(balance_, 2, 2);
        connect(inv_, &QLineEdit::editingFinished, this, [this] { invEntered(); });
        apGrid_ = grid(ft("Accounts Payable"), ft("dbgAp"), {3036, 3002, 3007, 3076, 3003, 3078, 3079});
        glGrid_ = grid(ft("General Ledger"), ft("dbgGL"), {3036, 3002, 3080, 3081, 3079, 3007, 3050});
        resize(900, 560);
    }

private:
    TickGrid *grid(const QString &title, const QString &name, const QList<int> &titles)
    {
        auto *b = new QGroupBox(title, this);
        auto *g = new TickGrid(name, titles, this);
        (new QVBoxLayout(b))->addWidget(g);
        body->addWidget(b);
        g->setEnabled(false);
        // Set at creation, so any change of ticks in either grid works out both totals again.
        g->onToggle = [this] { updateOK(); };
        return g;
    }
    // The invoice belongs to the From vendor, so a new From clears it and reloads, which empties
    // both grids. A new To keeps the invoice and its ticks.
    void changed(bool fromSide) override
    {
        inv_->setEnabled(!from.value.isEmpty());
        if (fromSide) {
            inv_->clear();
            invValue_.clear();
            load();
        }
        updateOK();
    }
    void invEntered()
    {
        // A supplier's own invoice number: taken as typed, blanks trimmed.
        const QString n = inv_->text().trimmed();
        if (n == invValue_)
            return;
        // CheckAPTransferInvoice refuses by throwing; the edit then returns to the previous
        // invoice and the loaded rows stay as they are.
        if (!n.isEmpty() && !guarded([&] { CheckAPTransferInvoice(*dmSys()->MainCon(), from.value, n); })) {
            inv_->setText(invValue_);
            return;
        }
        invValue_ = n;
        inv_->setText(n);
        load();
    }
    // With no invoice both vectors stay empty and the grids are emptied. Ledger rows are fetched
    // only when payable rows were found. The rows are shown in vector order, since ticks are used
    // as indexes into ap_ and gl_.
    void load()
    {
        ap_.clear();
        gl_.clear();
        if (!invValue_.isEmpty())
            guarded([&] {
                ap_ = LoadTransferAPRows(*dmSys()->MainCon(), from.value, invValue_);
                if (!ap_.empty())
                    gl_ = LoadTransferAPGLRows(*dmSys()->MainCon(), from.value, invValue_);
            });
        std::vector<QStringList> rows;
        for (const TransferAPRow &r : ap_)
            rows.push_back({r.InvNo, date(r.Date), r.Desc, money(r.Bal), money(r.Amt), date(r.DueDate), r.Batch});
        apGrid_->fill(rows);
        rows.clear();
        for (const TransferGLRow &g : gl_)
            rows.push_back({g.InvC, date(g.Date), money(g.Debit), money(g.Credit), g.Batch, g.Desc, g.Acct});
        glGrid_->fill(rows);
        updateOK();
    }
    // Compares the ticked payable balances with the ticked ledger rows taken as debit less credit.
    // A balance of 250.00 against debits of 200.00 and 50.00 is equal and clears the label;
    // without the second debit the message appears. With nothing ticked the totals are equal too,
    // so the counts are passed on as well.
    void updateOK()
    {
        Money apTotal, glTotal;
        for (int i : apGrid_->ticks)
            apTotal += ap_[size_t(i)].Bal;
        for (int i : glGrid_->ticks)
            glTotal += gl_[size_t(i)].Debit - gl_[size_t(i)].Credit;
        if (apTotal == glTotal)
            balance_->clear();
        else
            balance_->setText(LoadZarnResString(5044));
        ok->setEnabled(APTransferOK(!from.value.isEmpty() && !to.value.isEmpty() && !invValue_.isEmpty(),
                                    int(apGrid_->ticks.size()), int(glGrid_->ticks.size()), apTotal, glTotal));
    }
    // From: only active vendors with an untouched invoice; To: any active
    // vendor; the invoice: the From vendor's untouched ones.
    void pickClicked() override
    {
        const QList<int> vendCols{3015, 3016, 3017, 3065};
        const QStringList vendFind{ft("ID"), ft("COMPANY"), ft("ADDR1"), ft("PHONE")};
        QString picked;
        // Stays null when the invoice field is served; the code after the guard uses that to tell
        // an invoice from a vendor. If a pick fails or is left without a choice, picked stays
        // empty and nothing is entered.
        Party *target = nullptr;
        guarded([&] {
            if (inv_->hasFocus()) {
                QVariant v;
                if (PickRecordRes(dmSys()->MainCon(),
                                  ft("SELECT P.INVNO, P.\"DATE\", P.\"DESC\", P.BAL, P.DUEDATE FROM AP P WHERE P.BAL = P.AMT "
                                     "AND P.ID = '") + AddQuotes(from.value) + ft("'"),
                                  ft("Invoice Number."), ft("INVNO"), v, 2, {3036, 3002, 3007, 3076, 3077},
                                  {ft("P.INVNO"), ft("P.\"DATE\""), ft("P.\"DESC\""), ft("P.BAL"), ft("P.\"DUEDATE\"")},
                                  {3036, 3002, 3007, 3076, 3077}))
                    picked = v.toString();
                return;
            }
            if (to.edit->hasFocus()) {
                target = &to;
                QVariant v;
                if (PickRecordRes(dmSys()->MainCon(),
                                  ft("SELECT V.ID, V.COMPANY, V.ADDR1 ,V.PHONE FROM VEND V WHERE V.InActive = FALSE"),
                                  ft("Vendor."), ft("ID"), v, 1, vendCols, vendFind, vendCols))
                    picked = v.toString();
                return;
            }
            target = &from;
            // The join gives one row for each matching invoice, so the GROUP BY is needed to list
            // a vendor with several of them once.
            picked = ExecuteDocPick(dmSys()->MainCon(),
                                    ft("SELECT V.ID, V.COMPANY, V.ADDR1 ,V.PHONE FROM VEND V INNER JOIN AP P ON V.ID = P.ID "
                                       "WHERE P.BAL = P.AMT AND V.InActive = FALSE"),
                                    ft("GROUP BY V.ID, V.COMPANY, V.ADDR1, V.PHONE"), ft("Vendor."), 1,
                                    ResStrings(vendCols), ResStrings(vendCols), vendFind, ft("ID"));
        });
        if (picked.trimmed().isEmpty())
            return;
        if (!target) {
            inv_->setText(picked);
            invEntered();
            return;
        }
        target->edit->setText(picked);
        partyEntered(target->edit);
    }
    // Follows the same course as the customer transfer: confirm, ask about the journal, collect
    // the ticked rows, then build and run under one guard. The journal is printed only after a
    // transfer that ran.
    void okClicked() override
    {
        if (!confirmParties())
            return;
        const bool journalWanted = ui::showMessage(ui::MessageKind::Confirm, 8096, LoadZarnResString(8096),
                                                   ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
        APTransferInput in;
        in.from = from.value;
        in.to = to.value;
        in.userName = userName();
        for (int i : apGrid_->ticks)
            in.ap.push_back(ap_[size_t(i)]);
        for (int i : glGrid_->ticks)
            in.gl.push_back(gl_[size_t(i)]);
        TransferJournal journal;
        const bool done = guarded([&] {
            sqlstatements::TSQLLines lines;
            BuildAPTransfer(*dmSys(), in, lines, journal);
            RunTransferLines(lines, *dmSys()->MainCon());
        });
        if (done) {
            ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
            if (journalWanted)
                guarded([&] { PrintAPTransferJournal(journal); });
        }
        accept();
    }

    QLineEdit *inv_;
    QLabel *balance_;
    // The last accepted invoice number, trimmed but with its case and width as typed; empty when
    // there is none.
    QString invValue_;
    TickGrid *apGrid_, *glGrid_;
    std::vector<TransferAPRow> ap_;
    std::vector<TransferGLRow> gl_;
};

// ---- vendor payment transfer -------------------------------------------------

class TfrmAPPayTransfer : public TransferDialog {
public:
    TfrmAPPayTransfer() : TransferDialog(ft("frmAPPayTransfer"), ft("AP Payment Transfer"), true)
    {
        payGrid_ = grid(ft("Payments"), ft("dbgAp"), {3036, 3002, 3007, 3118, 3003, 3079});
        invGrid_ = grid(ft("Invoices"), ft("dbgInvoices"), {3036, 3002, 3007, 3076, 3003, 3079});
        resize(860, 560);
    }

private:
    // A grid row together with the AP reference that identifies it; the reference is not shown
    // among the cells.
    struct Row {
        QString ref;
        QStringList cells;
    };
    TickGrid *grid(const QString &title, const QString &name, const QList<int> &titles)
    {
        auto *b = new QGroupBox(title, this);
        auto *g = new TickGrid(name, titles, this);
        (new QVBoxLayout(b))->addWidget(g);
        body->addWidget(b);
        g->setEnabled(false);
        return g;
    }
    // Runs one of the two queries given by changed. The payments flag must match the SQL, because
    // the payments query selects CHECK and no BAL, and the invoices query the reverse. Either way
    // six cells result, one for each title.
    std::vector<Row> rows(const QString &sql, const QString &id, bool payments)
    {
        std::vector<Row> out;
        db::Query q(dmSys()->MainCon(), sql);
        // The queries compare with TRIM(ID), so the justified ID has to lose its padding before it
        // is bound.
        q.setParam(ft("I"), id.trimmed());
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList c{q[ft("INVNO")].asString(), date(q[ft("DATE")].asDate()), q[ft("DESC")].asString()};
            if (payments)
                c << q[ft("CHECK")].asString() << money(q[ft("AMT")].asMoney());
            else
                c << money(q[ft("BAL")].asMoney()) << money(q[ft("AMT")].asMoney());
            c << q[ft("BATCH")].asString();
            out.push_back({q[ft("REFERENCE")].asString(), c});
        }
        return out;
    }
    // Stores the rows before filling the grid, so that the row numbers chosen later looks up refer
    // to the new ones.
    void show(TickGrid *g, std::vector<Row> &store, std::vector<Row> fresh)
    {
        store = std::move(fresh);
        std::vector<QStringList> cells;
        for (const Row &r : store)
            cells.push_back(r.cells);
        g->fill(cells);
        g->onToggle = [this, g] { chosen(g); };
    }
    // The choice on the changed side is dropped before its query runs, so a failing query cannot
    // leave a reference of the previous vendor selected. The other side keeps its choice.
    void changed(bool fromSide) override
    {
        guarded([&] {
            if (fromSide) {
                payRef_.clear();
                show(payGrid_, pays_,
                     from.value.isEmpty() ? std::vector<Row>{}
                                          : rows(ft("SELECT REFERENCE, INVNO, \"DATE\", \"DESC\", AMT, \"CHECK\", BATCH FROM AP "
                                                    "WHERE TYPE = 'PA' AND TRIM(ID) = :I ORDER BY REFERENCE"),
                                                 from.value, true));
            } else {
                invRef_.clear();
                show(invGrid_, invs_,
                     to.value.isEmpty() ? std::vector<Row>{}
                                        : rows(ft("SELECT REFERENCE, INVNO, \"DATE\", \"DESC\", AMT, BAL, BATCH FROM AP "
                                                  "WHERE TYPE = 'IN' AND BAL > 0 AND TRIM(ID) = :I ORDER BY REFERENCE"),
                                               to.value, false));
            }
        });
        // One of the two references has just been cleared, so OK must wait until chosen has both
        // again.
        ok->setEnabled(false);
    }
    // One row of each grid is chosen; a choice the amounts do not allow is
    // refused and nothing is chosen.
    void chosen(TickGrid *g)
    {
        const bool payments = g == payGrid_;
        std::vector<Row> &store = payments ? pays_ : invs_;
        // The choice is taken from the current row, not from the ticks the grid has just changed,
        // so even Select All ends with at most one row chosen.
        const int row = g->currentRow();
        const QString ref = row >= 0 ? store[size_t(row)].ref : QString();
        // The pair as it would be with the new choice; the fields themselves are not touched until
        // the check has passed.
        const QString payRef = payments ? ref : payRef_, invRef = payments ? invRef_ : ref;
        const bool fits = guarded([&] {
            if (!payRef.isEmpty())
                CheckPaymentTransfer(*dmSys()->MainCon(), payRef, invRef.isEmpty() ? payRef : invRef);
        });
        (payments ? payRef_ : invRef_) = fits ? ref : QString();
        // The grid's own ticks are rebuilt from the outcome. The cells are written directly and
        // not through toggle, which would call onToggle and so come back into this method.
        g->ticks.clear();
        for (int r = 0; r < g->rowCount(); ++r) {
            const bool tick = fits && store[size_t(r)].ref == ref;
            if (tick)
                g->ticks.insert(r);
            g->item(r, g->columnCount() - 1)->setText(tick ? QString(QChar(0x2713)) : QString());
        }
        ok->setEnabled(!payRef_.isEmpty() && !invRef_.isEmpty());
    }
    void okClicked() override
    {
        if (!confirmParties())
            return;
        // The dialog closes only when the payment transfer ran; after a refusal it stays open with
        // the choices in place.
        if (guarded([&] { RunPaymentTransfer(*dmSys()->MainCon(), payRef_, invRef_); })) {
            ui::showMessage(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
            accept();
        }
    }

    TickGrid *payGrid_, *invGrid_;
    std::vector<Row> pays_, invs_;
    // References of the chosen payment and invoice, empty when none is chosen; OK is enabled only
    // when both are set.
    QString payRef_, invRef_;
};

// Shared start of the menu entries: without a data module it does nothing, then it warns and needs
// a Yes. The dialog comes from a factory so that it is built only after that answer, and it is
// destroyed when this function returns.
void runDialog(int ledgerWord, const std::function<std::unique_ptr<QDialog>()> &make)
{
    if (!dmSys())
        return;
    if (ui::showMessage(ui::MessageKind::Warning, 8094, LoadZarnResString(8094, {ledgerWord}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    std::unique_ptr<QDialog> d = make();
    ui::prompter().runModal(*d);
}

} // namespace

// Maps the word used by InstallADTransfers to a dialog. The payment dialog is the fallback, so
// "Pay" has no test of its own and any unknown word leads there too; a new word needs its own test
// above that line.
std::unique_ptr<QDialog> MakeTransferDialog(const QString &which)
{
    if (which == ft("AR"))
        return std::make_unique<TfrmARTransfer>(TransferMode::Receivables);
    if (which == ft("Quotes"))
        return std::make_unique<TfrmARTransfer>(TransferMode::Quotes);
    if (which == ft("Orders"))
        return std::make_unique<TfrmARTransfer>(TransferMode::Orders);
    if (which == ft("AP"))
        return std::make_unique<TfrmAPTransfer>();
    return std::make_unique<TfrmAPPayTransfer>();
}

// Registers the menu routines by name. Nothing is built here; each routine opens its dialog
// through runDialog when it is called.
void InstallADTransfers()
{
    const auto reg = [](const char *routine, int word, const char *which) {
        // which is captured as a bare pointer and read when the routine runs, long after this
        // function has returned, so callers must pass string literals. word fills in the warning:
        // 27 for the customer transfers and 29 for the vendor ones.
        RegisterShellRoutine(QLatin1String(routine), std::function<void()>([word, which] {
                                 runDialog(word, [which] { return MakeTransferDialog(QLatin1String(which)); });
                             }));
    };
    reg("ShowARCustomerTransfer", 27, "AR");
    reg("ShowQuoteTransfer", 27, "Quotes");
    reg("ShowOrderTransfer", 27, "Orders");
    reg("ShowAPVendorInvoiceTransfer", 29, "AP");
    reg("ShowAPPaymentTransfer", 29, "Pay");
}

} // namespace zarn::ad
