/*
 * Runs the GL account window: a tree of accounts with an information pane and totals on one page,
 * and a form for adding or changing one account on the other. What the buttons and setters do
 * hangs on state_, which goes from Browse to Insert or Edit and returns to Browse when the row is
 * saved or cancelled. Setters called while browsing load the selected row for editing first, and
 * nothing is written until actOK checks the fields and stores the account with its budget row in
 * one transaction. The tree is changed after the commit, through FDMAcct. Debit and credit totals
 * come from a background thread for each account shown, and results from a thread that is no
 * longer current are dropped. The last routines open this window and its two sibling editors by
 * name from the shell.
 */
#include "zarn/ad/EditAcct.h"

#include "zarn/ad/ADMain.h"
#include "zarn/ad/CodeEditors.h"
#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

namespace zarn::ad {

namespace {

QString es(const char *t) { return QLatin1String(t); }

// One account type with its stored code, the resource number of its caption, and up to three class
// codes with their captions. Unused class slots hold a null code, so each loop over classes has to
// test the code before using it.
struct AcctType {
    const char *code;
    int label;
    std::array<std::pair<const char *, int>, 3> classes;
};
// The order here is the order of the type box. EQ has no classes at all, so its class box stays
// empty and actOK stores a null class for it.
constexpr std::array<AcctType, 6> kTypes{{
    {"AS", 68, {{{"C", 74}, {"F", 75}, {"O", 77}}}},
    {"LI", 72, {{{"C", 74}, {"L", 76}, {"O", 77}}}},
    {"IN", 71, {{{"R", 79}, {"O", 77}, {nullptr, 0}}}},
    {"EX", 70, {{{"C", 74}, {"P", 78}, {"O", 77}}}},
    {"EQ", 69, {{{nullptr, 0}, {nullptr, 0}, {nullptr, 0}}}},
    {"CS", 580, {{{"C", 74}, {"P", 78}, {"O", 77}}}},
}};

// Gives null for a code that is not in the table, including the empty code that typeCode returns
// when nothing is chosen. Callers test the result before reading classes or label.
const AcctType *typeOf(const QString &code)
{
    for (const AcctType &t : kTypes)
        if (code == QLatin1String(t.code))
            return &t;
    return nullptr;
}

QString money(db::Money v)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(v), dmSys()->GetPriceDisplayFormat());
}

} // namespace

// Tells whether an account mask holds characters that are shown as they stand rather than typed.
// "99999;0;_" gives false because each 9 is a typing position, while "999-99;0;_" gives true at
// the dash. The answer decides in the constructor which of the two account boxes is used.
bool HasLiteralChars(const QString &mask)
{
    // The mask's own part ends at the first ';' (save-literals flag, blank).
    const QString body = mask.section(QLatin1Char(';'), 0, 0);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // A backslash makes the next character a literal, so one that has a follower settles the
        // answer. A backslash at the very end escapes nothing and is passed over.
        if (c == QLatin1Char('\\')) {
            if (i + 1 < body.size())
                return true;
            continue;
        }
        // The list of mask characters is written with spaces between them, so contains() also
        // accepts a space. The second test is there to count a space in the mask as a literal.
        if (!QStringLiteral("!><L l A a C c 0 9 # : / _").contains(c) || c == QLatin1Char(' '))
            return true;
        // Both separators are in the list above but still appear as fixed characters in the edit,
        // so they count as literals too.
        if (c == QLatin1Char(':') || c == QLatin1Char('/'))
            return true;
    }
    return false;
}

// Builds both pages, connects the controls and loads the tree. Order matters near the end: FDMAcct
// must exist before the signals are connected, because the handlers and enableActions call it, and
// LoadTree comes last so that selection changes find everything in place.
TfrmEditAcct::TfrmEditAcct(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setObjectName(es("frmEditAcct"));
    setWindowTitle(es("Edit GL Accounts"));
    resize(666, 361);
    TdmSys &sys = *dmSys();
    // An account number is built from an entity, a cost centre and an account part, so with no
    // entity or no cost centre on file there is nothing to edit. The constructor throws here
    // before any child control is made.
    if (con_->scalar(es("SELECT COUNT(*) FROM ENTITY")).toInt() == 0)
        throw EZarnException(6055, {81});
    if (con_->scalar(es("SELECT COUNT(*) FROM CSTCTR")).toInt() == 0)
        throw EZarnException(6055, {80});

    pcAccounts = new QTabWidget(this);
    auto *list = new QWidget;
    auto *details = new QWidget;
    pcAccounts->addTab(list, es("Account List"));
    pcAccounts->addTab(details, es("Details"));

    auto *accounts = new QGroupBox(es("Accounts"), list);
    tvAcct = new QTreeWidget(accounts);
    tvAcct->setObjectName(es("tvAcct"));
    tvAcct->setAccessibleName(accounts->title());
    tvAcct->setHeaderHidden(true);
    (new QVBoxLayout(accounts))->addWidget(tvAcct);
    auto *gbInfo = new QGroupBox(es("Information"), list);
    // One text per field of the shown account, each on its own line.
    for (const char *field :
         {"DSP_Entity", "DSP_CostCenter", "DSP_Code", "DESC", "DSP_Type", "DSP_Class", "DSP_Budget", "DSP_Options"}) {
        auto *text = new QLabel(gbInfo);
        text->setObjectName(QLatin1String(field));
        info_ << text;
    }
    lbDebits = new QLabel(gbInfo);
    lbDebits->setObjectName(es("lbDebits"));
    lbCredits = new QLabel(gbInfo);
    lbCredits->setObjectName(es("lbCredits"));
    auto *il = new QFormLayout(gbInfo);
    for (QLabel *text : std::as_const(info_))
        il->addRow(text);
    il->addRow(es("Debits :"), lbDebits);
    il->addRow(es("Credits :"), lbCredits);
    auto *findGroup = new QGroupBox(LoadZarnResString(5033), list);
    edFind = new QLineEdit(findGroup);
    edFind->setObjectName(es("edFind"));
    btFind = new QPushButton(LoadZarnResString(2007), findGroup);
    btFindAgain = new QPushButton(LoadZarnResString(2017), findGroup);
    auto *by = new QGroupBox(LoadZarnResString(5034), findGroup);
    findByDesc_ = new QRadioButton(LoadZarnResString(3051), by);
    findByAcct_ = new QRadioButton(LoadZarnResString(3050), by);
    findByDesc_->setChecked(true);
    auto *byl = new QHBoxLayout(by);
    byl->addWidget(findByDesc_);
    byl->addWidget(findByAcct_);
    auto *fl = new QHBoxLayout(findGroup);
    fl->addWidget(edFind);
    fl->addWidget(btFind);
    fl->addWidget(btFindAgain);
    fl->addWidget(by);
    auto *ll = new QGridLayout(list);
    ll->addWidget(accounts, 0, 0);
    ll->addWidget(gbInfo, 0, 1);
    ll->addWidget(findGroup, 1, 0, 1, 2);

    auto *detail = new QGroupBox(es("Account Detail"), details);
    lbDSPEntity = new QLabel(detail);
    cmbCostCenter = new QComboBox(detail);
    cmbCostCenter->setObjectName(es("cmbCostCenter"));
    cmbAcct = new QComboBox(detail);
    cmbAcct->setObjectName(es("cmbAcct"));
    cmbAcct->setEditable(true);
    // Numbers typed into the box are not added to its list, which holds just the suggestions made
    // by cmbAcctChange.
    cmbAcct->setInsertPolicy(QComboBox::NoInsert);
    cmbAcct->lineEdit()->setMaxLength(sys.AcctLen());
    // A segment mask with literals in it cannot take the suggestions: the
    // masked edit stands in for the box then.
    QString acctMask, costCentreMask, entityMask;
    sys.SplitAcctEditMask(acctMask, costCentreMask, entityMask);
    medAcct = new QLineEdit(detail);
    medAcct->setObjectName(es("medAcct"));
    // Fixed for the life of the window. From here on accountText and setAccountText use masked_ to
    // reach the box that is in use, so code that wants the number should go through them.
    masked_ = HasLiteralChars(acctMask);
    if (masked_) {
        // The stored mask ends in its save-literals field and its blank; the
        // edit takes the blank alone after its ';'.
        const QString blank = acctMask.section(QLatin1Char(';'), 2, 2);
        // Qt expects the mask, a semicolon and the blank character. A stored "999-99;0;_" has
        // "999-99" as section 0 and "_" as section 2, which gives "999-99;_". With no blank
        // stored, the mask is passed alone.
        medAcct->setInputMask(acctMask.section(QLatin1Char(';'), 0, 0) +
                              (blank.isEmpty() ? QString() : QLatin1Char(';') + blank));
    }
    medAcct->setMaxLength(sys.AcctLen());
    medAcct->setFixedWidth(sys.AcctLen() * medAcct->fontMetrics().horizontalAdvance(QLatin1Char('X')) + 8);
    cmbAcct->setVisible(!masked_);
    medAcct->setVisible(masked_);
    auto *acctBoxes = new QWidget(detail);
    auto *acctBoxesLayout = new QHBoxLayout(acctBoxes);
    acctBoxesLayout->setContentsMargins(0, 0, 0, 0);
    acctBoxesLayout->addWidget(cmbAcct);
    acctBoxesLayout->addWidget(medAcct);
    acctBoxesLayout->addStretch();
    dbeDescription = new QLineEdit(detail);
    dbeDescription->setObjectName(es("dbeDescription"));
    dbeDescription->setMaxLength(30);
    cbType = new QComboBox(detail);
    cbType->setObjectName(es("cbType"));
    // The caption is what the user sees and the code travels as item data. Lookups therefore use
    // findData with the code, never the caption.
    for (const AcctType &t : kTypes)
        cbType->addItem(LoadZarnResString(t.label), QLatin1String(t.code));
    cbClass = new QComboBox(detail);
    cbClass->setObjectName(es("cbClass"));
    dbCkbHeader = new QCheckBox(detail);
    ckbUseParent = new QCheckBox(detail);
    dbeParent = new QLineEdit(detail);
    dbeParent->setObjectName(es("dbeParent"));
    dbtDSPParent = new QLabel(detail);
    dbcBudCat = new QComboBox(detail);
    // The blank entry at index 2 means no budget category. actAdd and setHeader select it by that
    // number, so the order of the three entries must stay.
    dbcBudCat->addItems({es("IN"), es("EX"), QString()});
    dbckbInvAcct = new QCheckBox(detail);
    auto *dl = new QFormLayout(detail);
    dl->addRow(LoadZarnResString(90) + es(" :"), lbDSPEntity);
    dl->addRow(LoadZarnResString(2) + es(" :"), cmbCostCenter);
    dl->addRow(LoadZarnResString(82) + es(" :"), acctBoxes);
    dl->addRow(es("Description :"), dbeDescription);
    dl->addRow(es("Type :"), cbType);
    dl->addRow(es("Class :"), cbClass);
    dl->addRow(es("Summary :"), dbCkbHeader);
    dl->addRow(es("Use Summary :"), ckbUseParent);
    auto *parentRow = new QHBoxLayout;
    parentRow->addWidget(dbeParent);
    parentRow->addWidget(dbtDSPParent);
    dl->addRow(es("Summary Acct :"), parentRow);
    dl->addRow(es("Budget Cat :"), dbcBudCat);
    dl->addRow(es("Inv. Acct. :"), dbckbInvAcct);
    (new QVBoxLayout(details))->addWidget(detail);

    btOK = new QPushButton(LoadZarnResString(2000), this);
    btAdd = new QPushButton(LoadZarnResString(2006), this);
    btDelete = new QPushButton(LoadZarnResString(2004), this);
    btReplicate = new QPushButton(LoadZarnResString(2015), this);
    btPick = new QPushButton(LoadZarnResString(2002), this);
    btPick->setObjectName(es("actPick"));
    auto *buttons = new QVBoxLayout;
    btOK->setObjectName(es("actOK"));
    btAdd->setObjectName(es("actAdd"));
    btDelete->setObjectName(es("actDelete"));
    btReplicate->setObjectName(es("actReplicate"));
    btFind->setObjectName(es("actFind"));
    btFindAgain->setObjectName(es("actFindAgain"));
    for (QPushButton *b : {btOK, btAdd, btDelete, btReplicate, btPick})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addWidget(pcAccounts, 1);
    main->addLayout(buttons);

    FDMAcct = std::make_unique<TdmAcct>(nullptr, tvAcct, con_);
    connect(tvAcct, &QTreeWidget::currentItemChanged, this, [this] { tvAcctChange(); });
    // A changed search text ends the search in progress, since Find Again would otherwise go on
    // with the old text. The buttons are then refreshed to match.
    connect(edFind, &QLineEdit::textChanged, this, [this] {
        FDMAcct->CloseFind();
        enableActions();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (btFind->isEnabled())
            actFind();
    });
    // The signal fires whichever way the choice moves, so switching between description and
    // account number empties the search text. That in turn closes the search through the handler
    // above.
    connect(findByDesc_, &QRadioButton::toggled, this, [this] { edFind->clear(); });
    connect(btFind, &QPushButton::clicked, this, &TfrmEditAcct::actFind);
    connect(btFindAgain, &QPushButton::clicked, this, &TfrmEditAcct::actFindAgain);
    connect(cmbCostCenter, &QComboBox::activated, this, [this](int) {
        if (state_ == RowState::Insert)
            setCostCentre(chosenCostCentre());
    });
    // Catches index changes made in the box while it has the focus. The focus test keeps out the
    // changes that code causes, such as LoadDetails refilling the list during actAdd, when state_
    // is already Insert.
    connect(cmbCostCenter, &QComboBox::currentIndexChanged, this, [this](int) {
        if (state_ == RowState::Insert && cmbCostCenter->hasFocus())
            setCostCentre(chosenCostCentre());
    });
    connect(cmbAcct, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (state_ == RowState::Insert)
            cmbAcctChange(t);
    });
    // Both boxes get the same check on leaving, although just one of them is visible. It applies
    // to new accounts alone, since the number of an existing account cannot be changed here.
    for (QLineEdit *box : {cmbAcct->lineEdit(), medAcct})
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (state_ == RowState::Insert)
                ui::runGuarded([this] { cmbAcctExit(); });
        });
    // activated is sent for a choice by the user and not for setCurrentIndex, so actEdit and
    // setParent can select a type without starting setType.
    connect(cbType, &QComboBox::activated, this, [this](int) { setType(cbType->currentData().toString()); });
    connect(cbClass, &QComboBox::activated, this, [this](int i) { class_ = cbClass->itemData(i).toString(); });
    // Unticking drops the chosen parent, while ticking merely shows the boxes. actOK refuses a
    // ticked box with no parent, so one has to be typed or picked after that.
    connect(ckbUseParent, &QCheckBox::toggled, this, [this](bool on) {
        dbeParent->setVisible(on);
        dbtDSPParent->setVisible(on);
        if (!on)
            parent_.clear();
        enableActions();
    });
    // A typed parent is checked when the box is left; Pick offers the headers.
    connect(dbeParent, &QLineEdit::editingFinished, this, [this] {
        if (state_ != RowState::Browse && dbeParent->text().trimmed() != parent_)
            ui::runGuarded([this] { setParent(dbeParent->text().trimmed()); });
    });
    connect(btPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actPick(); }); });
    dbeParent->installEventFilter(this);
    connect(dbCkbHeader, &QCheckBox::toggled, this, [this](bool on) {
        dbckbInvAcct->setEnabled(!on);
        dbcBudCat->setEnabled(!on);
    });
    // The button closes the window while browsing and saves while a row is being added or changed.
    connect(btOK, &QPushButton::clicked, this, [this] {
        if (state_ == RowState::Browse) {
            close();
            return;
        }
        ui::runGuarded([this] { actOK(); });
    });
    connect(btAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { actAdd(); }); });
    // The same button deletes while browsing and cancels otherwise; enableActions changes its
    // caption to match.
    connect(btDelete, &QPushButton::clicked, this, [this] {
        if (state_ == RowState::Browse)
            ui::runGuarded([this] { actDelete(); });
        else
            actCancel();
    });
    connect(btReplicate, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            auto *a = dynamic_cast<TAccountNode *>(selectedNode());
            auto *e = dynamic_cast<TEntityNode *>(selectedNode());
            if (!a && !e)
                return;
            QString target;
            bool toEntity = true;
            if (e) {
                // An entity copied onto itself is turned down in the same way as a cancelled pick.
                if (!ui::confirm(-1, es("Are you sure you want to copy this Entites Accounts to another Entity?")) ||
                    !picklists::CallPickEntity(con_, target) || target == e->Entity)
                    return;
            } else {
                const bool manyEntities = con_->scalar(es("SELECT COUNT(*) FROM ENTITY")).toInt() > 1;
                const bool manyCentres = con_->scalar(es("SELECT COUNT(*) FROM CSTCTR")).toInt() > 1;
                if (manyEntities && manyCentres) {
                    const ui::Button b = ui::prompter().message(
                        ui::MessageKind::Confirm, -1, es("Do you wish to copy to a new Entity or Cost Centre?"),
                        ui::Button::Yes | ui::Button::No | ui::Button::Cancel,
                        {{ui::Button::Yes, es("Entity")}, {ui::Button::No, es("Cost Centre")}});
                    if (b == ui::Button::Cancel)
                        return;
                    toEntity = b == ui::Button::Yes;
                } else {
                    // With several of one kind and one of the other there is no question to ask.
                    // Three entities and one cost centre give true and lead to the entity pick,
                    // while one entity and three cost centres give false and lead to the cost
                    // centre pick.
                    toEntity = manyEntities;
                }
                const AccountLayout &L = FDMAcct->layout();
                // Each branch gives up when the pick is cancelled or names the part the account
                // already has. Picking entity 02 for an account of entity 02, for example, ends
                // here without copying.
                if (toEntity ? !picklists::CallPickEntity(con_, target) || target == EntityOfAccount(L, a->Acct)
                             : !picklists::CallPickCostCenter(con_, target) || target == CostCentreOfAccount(L, a->Acct))
                    return;
            }
            const ui::Button keep =
                ui::showMessage(ui::MessageKind::Confirm, -1, es("Do you wish to keep any existing Accounts?"),
                                ui::Button::Yes | ui::Button::No | ui::Button::Cancel);
            if (keep == ui::Button::Cancel)
                return;
            // Yes keeps the accounts that the target already has, and No passes false for
            // keepExisting. Cancel has returned above.
            actReplicate(keep == ui::Button::Yes, target, toEntity);
        });
    });

    FDMAcct->LoadTree();
    ShowInfo(false);
    enableActions();
}

TfrmEditAcct::~TfrmEditAcct()
{
    // A thread must not outlive the program that started it. Asked to stop,
    // it ends at its next account or lock wait, or its statement is broken
    // off; asked again while it waits, a statement begun since goes too.
    detachThread();
    // Each thread gets at most 20 waits of 250 ms, so about five seconds, before the loop goes on
    // to the next one. started_ is needed here because FThread knows the latest thread alone,
    // while earlier ones may still be winding down after detachThread asked them to stop.
    for (const QPointer<TAcctThread> &t : started_)
        for (int tries = 0; t && tries < 20; ++tries) {
            t->requestStop();
            if (t->wait(250))
                break;
        }
}

// Lets go of the running totals thread without waiting for it. Its signals are disconnected and
// FThread is emptied, so a late result no longer matches in AcctTotals. The thread stays in
// started_ for the destructor to wait on.
void TfrmEditAcct::detachThread()
{
    if (FThread) {
        FThread->requestStop();
        disconnect(FThread, nullptr, this, nullptr);
    }
    FThread = nullptr;
}

void TfrmEditAcct::closeEvent(QCloseEvent *event)
{
    // An unfinished row is saved on closing. If the save fails, for example because the
    // description is blank, the window stays open with state_ unchanged and the fields as they
    // were.
    if (state_ != RowState::Browse && !ui::runGuarded([this] { actOK(); })) {
        event->ignore();
        return;
    }
    detachThread();
    event->accept();
}

TNode *TfrmEditAcct::selectedNode() const
{
    return FDMAcct->NodeOf(tvAcct->currentItem());
}

QString TfrmEditAcct::selectedAcct() const
{
    auto *a = dynamic_cast<TAccountNode *>(selectedNode());
    return a ? a->Acct : QString();
}

QString TfrmEditAcct::debitsText() const { return lbDebits->text(); }
QString TfrmEditAcct::creditsText() const { return lbCredits->text(); }

void TfrmEditAcct::ShowInfo(bool visible)
{
    for (QLabel *text : std::as_const(info_))
        text->setVisible(visible);
    lbDebits->setVisible(visible);
    lbCredits->setVisible(visible);
}

// Runs on each change of the current item and also after a delete. Entity nodes give an empty
// account number, so the information pane is hidden for them.
void TfrmEditAcct::tvAcctChange()
{
    const QString acct = selectedAcct();
    if (acct.isEmpty())
        ShowInfo(false);
    else
        ShowAccountInfo(acct);
    enableActions();
}

// Fills the pane from the database rather than from the tree node, then starts a thread for the
// totals. An account that has gone from the table hides the pane instead of leaving old values in
// it.
void TfrmEditAcct::ShowAccountInfo(const QString &acct)
{
    const QVariantList r = con_->row(
        es("SELECT A.Acct, A.[Desc], A.[Type], A.Class, A.BdgtCat, A.Header, A.InvAcct FROM Acct A WHERE A.Acct = :A"),
        {{es("A"), acct}});
    if (r.isEmpty()) {
        ShowInfo(false);
        return;
    }
    const AccountLayout &L = FDMAcct->layout();
    const QString ent = con_->scalar(es("SELECT \"DESC\" FROM ENTITY WHERE ENTITY = :E"), {{es("E"), EntityOfAccount(L, acct)}})
                            .toString();
    const QString cc = con_->scalar(es("SELECT \"DESC\" FROM CSTCTR WHERE CSTCTR = :C"), {{es("C"), CostCentreOfAccount(L, acct)}})
                           .toString();
    // A code that is not in kTypes leaves both the type and the class text blank, because class
    // captions can be found only through the type.
    const AcctType *type = typeOf(r.value(2).toString());
    QString cls;
    if (type)
        for (const auto &[code, label] : type->classes)
            if (code && r.value(3).toString() == QLatin1String(code))
                cls = LoadZarnResString(label);
    QString options;
    if (r.value(5).toBool())
        options += es("Summary Account\n");
    if (r.value(6).toBool())
        options += es("Inventory Account\n");
    const QString budget = r.value(4).toString() == es("IN") ? es("Income") : r.value(4).toString() == es("EX") ? es("Expense") : QString();
    // These follow the order of the field names in the constructor, since the loop below matches
    // them by index.
    const QStringList values{ent, cc, AccountOfAccount(L, acct), r.value(1).toString(),
                             type ? LoadZarnResString(type->label) : QString(), cls, budget, options.trimmed()};
    for (qsizetype i = 0; i < info_.size(); ++i)
        info_[i]->setText(values.value(i));
    ShowInfo(true);
    // Zeros stand in until the thread reports, so the totals of the previously shown account are
    // not seen beside the new one.
    lbDebits->setText(money(db::Money()));
    lbCredits->setText(money(db::Money()));
    // The former thread is let go before the new one becomes FThread. Moving quickly through five
    // accounts can start five threads, but just the last is listened to.
    detachThread();
    auto *t = new TAcctThread(con_->path(), acct);
    t->setHeader(r.value(5).toBool());
    connect(t, &TAcctThread::Totals, this, &TfrmEditAcct::AcctTotals, Qt::QueuedConnection);
    // The pointer t is compared and never followed, so the test holds even if the thread object is
    // gone by then. It keeps an older thread from clearing the entry of a newer one.
    connect(t, &QThread::finished, this, [this, t] {
        if (FThread == t)
            FThread = nullptr;
    });
    FThread = t;
    // Entries whose thread object has been destroyed turn null by themselves. They are removed
    // here so that the list does not grow with each account looked at.
    started_.removeAll(nullptr);
    started_ << t;
    t->start();
}

void TfrmEditAcct::AcctTotals(TAcctThread *sender, double debits, double credits)
{
    // Totals arrive through the event queue, and one already queued can still be delivered after
    // detachThread has disconnected its sender. Without this test the figures of the account shown
    // before could land in the pane of the current one.
    if (sender != FThread.data())
        return;
    db::Money dr = db::Money::fromDouble(debits), cr = db::Money::fromDouble(credits);
    NormalizeCurrDRCR(dr, cr);
    lbDebits->setText(money(dr));
    lbCredits->setText(money(cr));
}

// The one place that decides which buttons may be used, worked out from state_, the selected node
// and the search text. Call it after changing any of these; the handlers rely on it, and Replicate
// for one does not test again that the account is a header.
void TfrmEditAcct::enableActions()
{
    TNode *n = selectedNode();
    auto *a = dynamic_cast<TAccountNode *>(n);
    auto *e = dynamic_cast<TEntityNode *>(n);
    const bool browsing = state_ == RowState::Browse;
    btFind->setEnabled(!edFind->text().trimmed().isEmpty());
    btFindAgain->setEnabled(findAgainEnabled());
    btAdd->setEnabled(browsing && (e || (a && a->Header)));
    btDelete->setText(LoadZarnResString(browsing ? 2004 : 2005));
    // While a row is open this is the cancel button and stays available. While browsing it needs
    // an account with nothing below it in the tree.
    btDelete->setEnabled(!browsing || (a && a->TreeNode->childCount() == 0));
    btReplicate->setEnabled(browsing && (e || (a && a->Header)));
    btPick->setEnabled(!browsing && ckbUseParent->isChecked());
}

// The radio button has to be set before the text, because switching it empties the search box. In
// the other order the text would be lost whenever the choice changes. Here 0 means description and
// other values mean account number.
void TfrmEditAcct::setFindText(const QString &text, int findBy)
{
    (findBy == 0 ? findByDesc_ : findByAcct_)->setChecked(true);
    edFind->setText(text);
}

void TfrmEditAcct::actFind()
{
    // FindAccount numbers the choice the other way round from setFindText: 1 is description and 0
    // is account number.
    FDMAcct->FindAccount(edFind->text(), findByDesc_->isChecked() ? 1 : 0);
    enableActions();
}

void TfrmEditAcct::actFindAgain()
{
    FDMAcct->FindNextAccount();
    enableActions();
}

bool TfrmEditAcct::findAgainEnabled() const
{
    return !edFind->text().trimmed().isEmpty() && FDMAcct->CanFindNext();
}

QString TfrmEditAcct::chosenCostCentre() const
{
    return cmbCostCenter->currentIndex() >= 0 ? cmbCostCenter->currentData().toString() : QString();
}

// Rebuilds the class list for the chosen type and selects class_ in it. If class_ is empty or does
// not belong to the type, findData gives -1 and nothing is selected. class_ must therefore be set
// or cleared before this is called.
void TfrmEditAcct::FillClassItems()
{
    cbClass->clear();
    if (const AcctType *t = typeOf(typeCode()))
        for (const auto &[code, label] : t->classes)
            if (code)
                cbClass->addItem(LoadZarnResString(label), QLatin1String(code));
    cbClass->setCurrentIndex(cbClass->findData(class_));
}

void TfrmEditAcct::LoadDetails()
{
    cmbCostCenter->clear();
    for (const QVariantList &r : QueryRows(*con_, es("SELECT CSTCTR, \"DESC\" FROM CSTCTR ORDER BY CSTCTR")))
        cmbCostCenter->addItem(r.value(1).toString(), r.value(0));
}

// Opens an empty form for a new account under the selected entity or header. The entity is taken
// from that node and cannot be chosen on the form. The account boxes stay disabled until
// setCostCentre has a cost centre, and the header box until cmbAcctExit accepts the number.
void TfrmEditAcct::actAdd()
{
    TNode *n = selectedNode();
    auto *a = dynamic_cast<TAccountNode *>(n);
    auto *e = dynamic_cast<TEntityNode *>(n);
    if (!e && !(a && a->Header))
        return;
    // Set before the controls are touched, because setParent below would call actEdit and load the
    // selected row if state_ were still Browse.
    state_ = RowState::Insert;
    FOldAcct.clear();
    FOldDesc.clear();
    FOldHeader = false;
    FOldParent = es("-1");
    FOldType.clear();
    class_.clear();
    parent_.clear();
    pcAccounts->setCurrentIndex(1);
    LoadDetails();
    cbType->setCurrentIndex(-1);
    cbClass->clear();
    cmbCostCenter->setEnabled(true);
    cmbCostCenter->setCurrentIndex(-1);
    cmbCostCenter->setFocus();
    dbCkbHeader->setChecked(false);
    dbCkbHeader->setEnabled(false);
    cmbAcct->clear();
    medAcct->clear();
    enableAcctBoxes(false);
    dbeDescription->clear();
    dbcBudCat->setCurrentIndex(2);
    dbckbInvAcct->setChecked(false);
    ckbUseParent->setChecked(false);
    const AccountLayout &L = FDMAcct->layout();
    if (e) {
        FEntity = e->Entity;
        cbType->setEnabled(true);
    } else {
        FEntity = EntityOfAccount(L, a->Acct);
        // Ticked first, which shows the parent boxes, and then filled. setParent also takes over
        // the type of the header and locks the type box, so the type is enabled by hand only in
        // the entity case above.
        ckbUseParent->setChecked(true);
        setParent(a->Acct);
    }
    lbDSPEntity->setText(
        con_->scalar(es("SELECT \"DESC\" FROM ENTITY WHERE ENTITY = :E"), {{es("E"), FEntity}}).toString());
    enableActions();
}

// Loads the selected account into the form and remembers its stored values in the FOld fields,
// which actOK and setHeader compare with later. Gives false and leaves state_ alone when no
// account is selected or its row is gone.
bool TfrmEditAcct::actEdit()
{
    const QString acct = selectedAcct();
    const QVariantList r = con_->row(
        es("SELECT Acct, [Desc], [Type], Class, BdgtCat, Parent, Header, InvAcct FROM Acct WHERE Acct = :A"),
        {{es("A"), acct}});
    if (r.isEmpty())
        return false;
    state_ = RowState::Edit;
    FOldAcct = acct;
    FOldDesc = r.value(1).toString();
    FOldType = r.value(2).toString();
    FOldParent = r.value(5).toString();
    FOldHeader = r.value(6).toBool();
    const AccountLayout &L = FDMAcct->layout();
    FEntity = EntityOfAccount(L, acct);
    pcAccounts->setCurrentIndex(1);
    LoadDetails();
    cmbCostCenter->setCurrentIndex(cmbCostCenter->findData(CostCentreOfAccount(L, acct)));
    cmbCostCenter->setEnabled(false);
    cmbAcct->setEditText(AccountOfAccount(L, acct));
    medAcct->setText(AccountOfAccount(L, acct));
    // The number is the key that actOK uses to find the row, so it is shown but cannot be changed.
    // The cost centre is part of that number and is locked above for the same reason.
    enableAcctBoxes(false);
    dbeDescription->setText(FOldDesc);
    class_ = r.value(3).toString();
    cbType->setCurrentIndex(cbType->findData(FOldType));
    FillClassItems();
    dbcBudCat->setCurrentIndex(std::max(0, dbcBudCat->findText(r.value(4).toString())));
    parent_ = FOldParent;
    ckbUseParent->setChecked(!parent_.isEmpty());
    dbeParent->setText(parent_);
    // An account below a header has the type of that header, so the type can be chosen freely only
    // where there is no parent.
    cbType->setEnabled(parent_.isEmpty());
    dbCkbHeader->setChecked(FOldHeader);
    // A header that still has accounts below it must stay a header, so the box can be changed only
    // when the current item has no children.
    dbCkbHeader->setEnabled(tvAcct->currentItem() && tvAcct->currentItem()->childCount() == 0);
    dbckbInvAcct->setChecked(r.value(7).toBool());
    lbDSPEntity->setText(
        con_->scalar(es("SELECT \"DESC\" FROM ENTITY WHERE ENTITY = :E"), {{es("E"), FEntity}}).toString());
    enableActions();
    return true;
}

// Selects a cost centre for a new account and starts the number afresh. A number typed before was
// checked against another cost centre and may already be in use under this one, so both boxes are
// emptied and the header box is locked again until cmbAcctExit has passed the new number.
void TfrmEditAcct::setCostCentre(const QString &code)
{
    {
        // Blocked so that the index change does not call this method again through the handler in
        // the constructor.
        const QSignalBlocker block(cmbCostCenter);
        cmbCostCenter->setCurrentIndex(cmbCostCenter->findData(code));
    }
    const bool on = !FEntity.isEmpty() && cmbCostCenter->currentIndex() >= 0;
    enableAcctBoxes(on);
    cmbAcct->clear();
    medAcct->clear();
    dbCkbHeader->setChecked(false);
    dbCkbHeader->setEnabled(false);
}

void TfrmEditAcct::setAccountText(const QString &text)
{
    if (masked_)
        medAcct->setText(text);
    else
        cmbAcct->setEditText(text);
}

QString TfrmEditAcct::accountText() const { return masked_ ? medAcct->text() : cmbAcct->currentText(); }

void TfrmEditAcct::enableAcctBoxes(bool on)
{
    cmbAcct->setEnabled(on);
    medAcct->setEnabled(on);
}

QStringList TfrmEditAcct::suggestions() const
{
    QStringList out;
    for (int i = 0; i < cmbAcct->count(); ++i)
        out << cmbAcct->itemText(i);
    return out;
}

// Offers unused account numbers as the user types. The list is built at one point, when all but
// the last three digits are there, because then exactly 1000 numbers remain; with three-digit
// accounts it is built on each change.
void TfrmEditAcct::cmbAcctChange(const QString &text)
{
    const QString cc = chosenCostCentre();
    if (cc.isEmpty())
        return;
    const int len = FDMAcct->layout().acctLen;
    const QString typed = text.trimmed();
    if (!(len == 3 || typed.size() == len - 3))
        return;
    bool ok = true;
    // Moves the typed digits to the front of the number. With a length of 7 and "1234" typed, the
    // factor is 10 to the power 3, so start is 1234000 and the list runs to 1234999. An empty text
    // starts at 0.
    const qint64 start = typed.isEmpty() ? 0 : typed.toLongLong(&ok) * qint64(std::pow(10, len - typed.size()));
    if (!ok)
        throw EZarnException(es("'%1' is not a valid whole number.").arg(typed));
    QStringList items;
    // Zeros are added on the left so that the texts compare equal to stored account parts: with a
    // length of 7, 45000 becomes "0045000".
    for (int i = 0; i < 1000; ++i)
        items << QString::number(start + i).rightJustified(len, QLatin1Char('0'));
    const AccountLayout &L = FDMAcct->layout();
    // Takes out the numbers already used under this entity and cost centre. The codes go through
    // likeEscape because they become part of a LIKE pattern.
    for (const QVariantList &r : QueryRows(*con_, es("SELECT Acct FROM Acct WHERE Acct LIKE :Acct"),
                                           {{es("Acct"), AccountPattern(L, db::likeEscape(FEntity), db::likeEscape(cc),
                                                                       db::LikePattern::StartsWith(typed).text())}}))
        items.removeAll(AccountOfAccount(L, r.value(0).toString()));
    // Clearing and refilling the box changes its edit text, which would call this method again
    // through editTextChanged. The blocker has to stay until the text and the caret are back as
    // the user left them.
    const QSignalBlocker block(cmbAcct);
    const int caret = cmbAcct->lineEdit()->cursorPosition();
    cmbAcct->clear();
    cmbAcct->addItems(items);
    cmbAcct->setEditText(text);
    cmbAcct->lineEdit()->setCursorPosition(caret);
    cmbAcct->lineEdit()->setSelection(caret, len - caret);
}

// Checks a new number when its box is left. The header box is locked first and opened at the end,
// so it stays locked after an incomplete or duplicate number.
void TfrmEditAcct::cmbAcctExit()
{
    dbCkbHeader->setEnabled(false);
    dbCkbHeader->setChecked(false);
    const QString cc = chosenCostCentre(), text = accountText().trimmed();
    if (cc.isEmpty() || text.isEmpty())
        return;
    const QString full = BuildFullAccount(FDMAcct->layout(), FEntity, cc, text);
    if (con_->scalar(es("SELECT COUNT(*) FROM Acct WHERE Acct = :A"), {{es("A"), full}}).toInt() > 0) {
        // The focus goes back to the box before the throw, since nothing after the throw would
        // run. The whole number is selected so that typing replaces it.
        if (masked_) {
            medAcct->setFocus();
            medAcct->selectAll();
        } else {
            cmbAcct->setFocus();
            cmbAcct->lineEdit()->selectAll();
        }
        throw EZarnException(6004, {82});
    }
    dbCkbHeader->setEnabled(true);
}

QWidget *TfrmEditAcct::focusedControl() const
{
    if (medAcct->hasFocus())
        return medAcct;
    return cmbAcct->hasFocus() || cmbAcct->lineEdit()->hasFocus() ? cmbAcct : focusWidget();
}

void TfrmEditAcct::setDescription(const QString &text) { dbeDescription->setText(text); }

QString TfrmEditAcct::typeCode() const
{
    return cbType->currentIndex() >= 0 ? cbType->currentData().toString() : QString();
}

QStringList TfrmEditAcct::classItems() const
{
    QStringList out;
    for (int i = 0; i < cbClass->count(); ++i)
        out << cbClass->itemText(i);
    return out;
}

// Changes the type and drops the class, since a class code has meaning only within its type. While
// browsing, the selected account is opened for editing first.
void TfrmEditAcct::setType(const QString &code)
{
    if (state_ == RowState::Browse)
        actEdit();
    // actEdit has just put the stored type back in the box, so the wanted one is selected again
    // here. An unknown code leaves the box as it is.
    const int i = cbType->findData(code);
    if (i >= 0)
        cbType->setCurrentIndex(i);
    class_.clear();
    FillClassItems();
}

void TfrmEditAcct::setClass(const QString &code)
{
    if (state_ == RowState::Browse)
        actEdit();
    // Comes after actEdit, which loads class_ from the table and would overwrite a value set
    // earlier.
    class_ = code;
    cbClass->setCurrentIndex(cbClass->findData(code));
}

void TfrmEditAcct::setBudget(const QString &category)
{
    if (state_ == RowState::Browse)
        actEdit();
    dbcBudCat->setCurrentIndex(std::max(0, dbcBudCat->findText(category)));
}

// Puts the account below a header, or takes it out again when parent is empty. All checks come
// before the first assignment, so a refused parent leaves parent_, type and class as they were. An
// accepted one passes its type on and clears the class, which then has to be chosen again.
void TfrmEditAcct::setParent(const QString &parent)
{
    if (state_ == RowState::Browse)
        actEdit();
    if (!parent.isEmpty()) {
        const AccountLayout &L = FDMAcct->layout();
        const QVariantList p =
            con_->row(es("SELECT Acct, Header, [Type], Parent, [Desc] FROM Acct WHERE Acct = :A"), {{es("A"), parent}});
        // A new account has no number of its own yet and nothing below it. The empty value makes
        // the test against itself and the walk up the tree fall away.
        const QString own = state_ == RowState::Insert ? QString() : FOldAcct;
        if (p.isEmpty())
            throw EZarnException(6006, {82});
        if (!p.value(1).toBool())
            throw EZarnException(6057);
        if (parent == own)
            throw EZarnException(6058, {82});
        // An account and its header must belong to the same entity when the layout has several.
        if (L.multiAcct && EntityOfAccount(L, parent) != FEntity)
            throw EZarnException(6059, {82, 82});
        if (!own.isEmpty()) {
            QString up = p.value(3).toString();
            // Walks up from the new parent to see that the account is not above it. If 1000 is the
            // header of 1100, then putting 1000 below 1100 reads 1000 as the parent of 1100 and is
            // refused. The limit of 1000 steps ends the walk if the stored parents already form a
            // ring.
            for (int guard = 0; !up.isEmpty() && guard < 1000; ++guard) {
                if (up == own)
                    throw EZarnException(6060);
                up = con_->scalar(es("SELECT Parent FROM Acct WHERE Acct = :A"), {{es("A"), up}}).toString();
            }
        }
        parent_ = parent;
        dbeParent->setText(parent);
        dbtDSPParent->setText(p.value(4).toString());
        cbType->setCurrentIndex(cbType->findData(p.value(2).toString()));
        class_.clear();
        FillClassItems();
    } else {
        parent_.clear();
        dbeParent->clear();
        dbtDSPParent->clear();
    }
    cbType->setEnabled(parent_.isEmpty());
}

void TfrmEditAcct::setHeader(bool header)
{
    if (state_ == RowState::Browse)
        actEdit();
    // An existing account that is in use may not become a header. A new account has no uses, so
    // the search is skipped for it.
    if (header && state_ == RowState::Edit) {
        PleaseWait(ZarnFormat(LoadZarnResString(5014), {LoadZarnResString(82)}));
        // The destructor takes the wait notice down on each way out of the block, including the
        // throw below.
        struct End {
            ~End() { PleaseWaitEnd(); }
        } end;
        QString usage;
        if (FDMAcct->AccountUsage(FOldAcct, usage))
            throw EZarnException(6061, {}, {usage});
    }
    dbCkbHeader->setChecked(header);
    // A header carries no budget category and is no inventory account, so both are reset. Index 2
    // is the blank category.
    if (header) {
        dbcBudCat->setCurrentIndex(2);
        dbckbInvAcct->setChecked(false);
    }
}

// Gives up the open row. A new one returns to the list page, while a changed one stays on the
// details page with its stored values read in again.
void TfrmEditAcct::actCancel()
{
    const bool inserting = state_ == RowState::Insert;
    state_ = RowState::Browse;
    cmbCostCenter->setEnabled(false);
    enableAcctBoxes(false);
    if (inserting)
        pcAccounts->setCurrentIndex(0);
    else
        actEdit(), state_ = RowState::Browse;
    enableActions();
}

// Saves the open row. Missing fields are reported together, then the account, its budget row and
// the types below it are written as one unit. state_ returns to Browse after the commit, so any
// throw leaves the row open for correction.
void TfrmEditAcct::actOK()
{
    if (state_ == RowState::Browse)
        return;
    const bool inserting = state_ == RowState::Insert;
    QString missing;
    // Each missing field adds a line break, its caption and a comma. Two missing fields give two
    // lines, and the comma of the last is turned into a full stop below.
    const auto need = [&missing](bool ok, int label) {
        if (!ok)
            missing += QLatin1Char('\r') + LoadZarnResString(label) + QLatin1Char(',');
    };
    need(!FEntity.isEmpty(), 84);
    need(!cmbCostCenter->currentText().isEmpty(), 85);
    need(!accountText().trimmed().isEmpty(), 86);
    need(!dbeDescription->text().trimmed().isEmpty(), 87);
    need(!typeCode().isEmpty(), 88);
    need(!ckbUseParent->isChecked() || !parent_.isEmpty(), 89);
    if (!missing.isEmpty()) {
        missing[missing.size() - 1] = QLatin1Char('.');
        throw EZarnException(6009, {}, {missing});
    }
    const AccountLayout &L = FDMAcct->layout();
    // A new number is put together from the fields, while an existing account keeps the number it
    // was loaded with.
    const QString acct =
        inserting ? BuildFullAccount(L, FEntity, chosenCostCentre(), accountText().trimmed()) : FOldAcct;
    const bool header = dbCkbHeader->isChecked();
    // A header is stored without a category whatever the box says, which also makes the budget
    // step below delete any row it had.
    const QString type = typeCode(), budget = header ? QString() : dbcBudCat->currentText();
    // A null of text type, so that an empty class, category or parent is stored as NULL and not as
    // an empty string.
    const QVariant nullText(QMetaType::fromType<QString>());
    const db::Params row{{es("A"), acct},
                         {es("D"), dbeDescription->text().trimmed()},
                         {es("T"), type},
                         {es("C"), class_.isEmpty() ? nullText : QVariant(class_)},
                         {es("B"), budget.isEmpty() ? nullText : QVariant(budget)},
                         {es("P"), parent_.isEmpty() ? nullText : QVariant(parent_)},
                         {es("H"), header},
                         {es("I"), !header && dbckbInvAcct->isChecked()}};
    {
        db::Transaction unit(*con_);
        // The parent chosen earlier may have been renamed or removed by another
        // program since: the guarded touch waits for that program's unit and
        // finds no row then.
        if (!parent_.isEmpty() &&
            con_->execute(es("UPDATE Acct SET Header = Header WHERE Acct = :P AND Header = TRUE"), {{es("P"), parent_}}) == 0)
            throw EZarnException(6006, {82});
        if (inserting) {
            if (con_->scalar(es("SELECT COUNT(*) FROM Acct WHERE Acct = :A"), {{es("A"), acct}}).toInt() > 0)
                throw EZarnException(6004, {82});
            // Another program adding the same number meanwhile is waited for
            // by the insert itself, which then adds nothing.
            if (con_->execute(es("INSERT INTO Acct (Acct, [Desc], [Type], Class, BdgtCat, Parent, Header, InvAcct) "
                                "VALUES (:A, :D, :T, :C, :B, :P, :H, :I) ON CONFLICT (Acct) DO NOTHING"),
                              row) == 0)
                throw EZarnException(6004, {82});
        } else {
            // A use that came after the box was ticked still keeps a header out.
            QString usage;
            if (header && !FOldHeader && FDMAcct->AccountUsage(acct, usage))
                throw EZarnException(6061, {}, {usage});
            // No row changed means that the account was removed or renamed after it was loaded.
            if (con_->execute(es("UPDATE Acct SET [Desc] = :D, [Type] = :T, Class = :C, BdgtCat = :B, Parent = :P, "
                                "Header = :H, InvAcct = :I WHERE Acct = :A"),
                              row) == 0)
                throw EZarnException(6006, {82});
        }
        // Keeps BUDGET in step with the category: a row exists only while there is one. Going from
        // IN to EX updates the row, going to blank deletes it, a first category inserts it, and an
        // unchanged one writes nothing. The count says whether there is a row, and had serves just
        // to compare.
        const QVariant had = con_->scalar(es("SELECT BDGTCAT FROM BUDGET WHERE ACCT = :A"), {{es("A"), acct}});
        const bool hasRow =
            con_->scalar(es("SELECT COUNT(*) FROM BUDGET WHERE ACCT = :A"), {{es("A"), acct}}).toInt() > 0;
        if (hasRow && budget.isEmpty())
            con_->execute(es("DELETE FROM BUDGET WHERE ACCT = :A"), {{es("A"), acct}});
        else if (hasRow && had.toString() != budget)
            con_->execute(es("UPDATE BUDGET SET BDGTCAT = :B WHERE ACCT = :A"), {{es("A"), acct}, {es("B"), budget}});
        else if (!hasRow && !budget.isEmpty())
            con_->execute(es("INSERT INTO BUDGET (ACCT, BDGTCAT) VALUES (:A, :B)"), {{es("A"), acct}, {es("B"), budget}});
        // Accounts below a header share its type, so a changed type is handed down within the same
        // transaction. FOldType is empty for a new account, which makes this true for each new
        // header.
        if (header && type != FOldType)
            UpdateChildTypes(*con_, acct, type);
        unit.commit();
    }
    state_ = RowState::Browse;
    cmbCostCenter->setEnabled(false);
    enableAcctBoxes(false);
    // The tree is touched only now, so a save that fails leaves it showing what is stored.
    FDMAcct->UpdateAccountNode(acct, inserting);
    // The node moves only when the parent differs from the one loaded. FOldParent is set by
    // actEdit for this, and for a new account the comparison is skipped.
    if (!inserting && parent_ != FOldParent) {
        FDMAcct->MoveAccountNode(acct, true);
        ShowAccountInfo(acct);
    }
    if (QTreeWidgetItem *item = tvAcct->currentItem(); item && item->childCount() > 0 && !item->isExpanded())
        item->setExpanded(true);
    FOldAcct = acct;
    enableActions();
}

// Reads the tree again after entities or cost centres were changed elsewhere, and finds the
// selected account under its new number. The number is kept as text beforehand, because LoadTree
// builds the tree afresh.
void TfrmEditAcct::ChartChanged(const std::function<QString(const QString &)> &renamed)
{
    // A row being added or changed keeps its page; the tree is read when it is saved.
    if (state_ != RowState::Browse)
        return;
    const QString shown = selectedAcct();
    detachThread();
    FDMAcct->LoadTree();
    if (!shown.isEmpty())
        FDMAcct->LocateAccount(renamed(shown));
    enableActions();
}

// Tells each open account window that a code was renamed. entity says which part of the number is
// meant: with true, "01" and "05", an account of entity 01 is looked up under entity 05, while a
// cost centre that also happens to be 01 stays as it is.
void RefreshOpenCharts(bool entity, const QString &oldCode, const QString &newCode)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *chart = qobject_cast<TfrmEditAcct *>(w)) {
            const AccountLayout &L = chart->dm().layout();
            chart->ChartChanged([&](const QString &a) {
                const QString e = EntityOfAccount(L, a), c = CostCentreOfAccount(L, a);
                return BuildFullAccount(L, entity && e == oldCode ? newCode : e,
                                        !entity && c == oldCode ? newCode : c, AccountOfAccount(L, a));
            });
        }
}

void TfrmEditAcct::actPick()
{
    if (state_ == RowState::Browse || !ckbUseParent->isChecked())
        return;
    QString picked;
    // The pick is given the entity of the account, as a header from another one would be refused
    // by setParent. With nothing picked, or the same header again, the type and class stay
    // untouched.
    acctpick::PickHeaderAcct(parent_, FEntity, picked);
    if (!picked.isEmpty() && picked != parent_)
        setParent(picked);
}

bool TfrmEditAcct::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the parent box picks, as the Pick button does.
    if (watched == dbeParent && event->type() == QEvent::MouseButtonDblClick) {
        ui::runGuarded([this] { actPick(); });
        // Reported as handled, so the line edit does not also act on the double click by selecting
        // a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Deletes the selected account if it has nothing below it and is not in use. Both points are
// tested inside the transaction just before the delete, since the tree and the question to the
// user may be some time old.
void TfrmEditAcct::actDelete()
{
    const QString acct = selectedAcct();
    auto *a = dynamic_cast<TAccountNode *>(selectedNode());
    if (acct.isEmpty() || !a || a->TreeNode->childCount() > 0)
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, 5002, ZarnFormat(LoadZarnResString(5002), {LoadZarnResString(82)}),
                        ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
        return;
    {
        db::Transaction unit(*con_);
        QString usage;
        {
            PleaseWait(ZarnFormat(LoadZarnResString(5014), {LoadZarnResString(82)}));
            // Closes the wait notice at the end of this inner block, before the remaining
            // statements run, and also when the usage test throws.
            struct End {
                ~End() { PleaseWaitEnd(); }
            } end;
            if (FDMAcct->AccountUsage(acct, usage))
                throw EZarnException(6056, {82}, {usage});
        }
        // A header may have gained an account below it meanwhile.
        if (con_->scalar(es("SELECT COUNT(*) FROM Acct WHERE Parent = :A"), {{es("A"), acct}}).toInt() > 0)
            throw EZarnException(6056, {82}, {LoadZarnResString(261)});
        con_->execute(es("DELETE FROM Acct WHERE Acct = :A"), {{es("A"), acct}});
        unit.commit();
    }
    FDMAcct->RemoveAccountNode(acct);
    // Called directly so that the pane and the buttons follow whatever is selected now that the
    // node is gone.
    tvAcctChange();
}

void TfrmEditAcct::actReplicate(bool keepExisting, const QString &target, bool toEntity)
{
    FDMAcct->ReplicateAccounts(selectedNode(), target, toEntity, keepExisting);
}

// ---- entry routines

QWidget *OpenGLAccounts()
{
    TfrmAdMain *main = TfrmAdMain::Instance();
    TdmSys *dm = dmSys();
    if (!main || !dm)
        return nullptr;
    auto *form = new TfrmEditAcct(dm->MainCon());
    main->trackWindow(QStringLiteral("EditAcct"), main->ShowChildCentred(form));
    return form;
}

// Makes the three editors known to the shell by name. Main window and connection are looked up
// when a routine is called, not here, so registering can happen before either exists.
void InstallADAccounts()
{
    // The wrapper drops the returned widget, because a shell routine takes and returns nothing.
    RegisterShellRoutine(QStringLiteral("OpenGLAccounts"), std::function<void()>([] { OpenGLAccounts(); }));
    RegisterShellRoutine(QStringLiteral("ShowEditCostCenters"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        auto *form = new TfrmEditCostCenters(dm->MainCon());
        main->trackWindow(QStringLiteral("EditCostCenters"), main->ShowChildCentred(form));
    }));
    RegisterShellRoutine(QStringLiteral("ShowEditEntities"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        auto *form = new TfrmEditEntities(dm->MainCon());
        main->trackWindow(QStringLiteral("EditEntities"), main->ShowChildCentred(form));
    }));
}

} // namespace zarn::ad
