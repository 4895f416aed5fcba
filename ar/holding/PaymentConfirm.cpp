// Ledger writes: ticks the held payments a confirmation takes (GL CURREC); the
// confirmation posting writes the ledger rows.
#include "zarn/ar/PaymentConfirm.h"

#include "zarn/ledgers/PostingClient.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/KvoRptForm.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ledgers/OpenItemMatch.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::ar {

namespace {

QString hq(const char *s) { return QString::fromLatin1(s); }

constexpr int kBadDate = 6023, kNoNumber = 6097, kNotFound = 6006, kPeriodLabel = 153, kClosed = 6120;
constexpr int kReportFailed = 6005;

QString money(db::Money m) { return QLocale(QLocale::English).toString(m.toDouble(), 'f', 2); }

// The report's groups in print order: title and payment-method code (empty:
// every other code).
struct TGroup {
    const char *title, *code;
};
// The entry with the empty code must stay last: groupOf answers 6 for whatever matches none of the
// first six, and MakeReport keeps seven lists indexed the same way.
constexpr TGroup kGroups[] = {{"Cash Payments", "A"},        {"Cheque Payments", "C"}, {"Credit Card Payments", "R"},
                              {"Debit Card Payments", "D"},  {"EFTPOS Payments", "E"}, {"Finance Payments", "F"},
                              {"Other Payments", ""}};

// Blanks and case do not count: " c" gives 1, the cheques, while an empty or unknown code gives 6.
int groupOf(const QString &invc)
{
    const QString code = invc.trimmed().toUpper();
    for (int g = 0; g < 6; ++g)
        if (code == QLatin1String(kGroups[g].code))
            return g;
    return 6;
}

// Without an entity the account in ARHOLDACCT is used as it stands; with one, its cost centre and
// account parts are kept and the entity is put in front of them.
QString holdingAccountFor(TdmSys &sys, const QString &entity)
{
    const QString hold = sys.Sys()[hq("ARHOLDACCT")].asString();
    return entity.trimmed().isEmpty() ? hold
                                      : BuildFullAccount(entity, CostCentreOfAccount(hold), AccountOfAccount(hold));
}

} // namespace

THoldingRules::THoldingRules(TdmSys &sys, const QString &entity)
    : sys_(sys), entity_(entity), account_(holdingAccountFor(sys, entity))
{
    // Post reaches the ledger through this function. The group flags are handed over by position,
    // so their order here must stay the one ConfirmARPayments takes them in.
    post_ = [](const QDate &date, const THoldingGroups &g, const QString &e, const QString &period) {
        return ledgers::ConfirmARPayments(date, {g.cashAndCheques, g.eftpos, g.creditCards, g.debitCards, g.finance}, e,
                                     period);
    };
    Refresh();
}

// Loads the lines of the holding account whose REC is null and whose DEBIT is not zero, narrowed
// by the search. A blank search drops the condition, whatever `by` says.
void THoldingRules::Refresh(TFindBy by, const QString &find)
{
    const QString text = find.trimmed().toUpper();
    QString condition;
    db::Params params{{hq("A"), account_}};
    if (!text.isEmpty()) {
        switch (by) {
        case TFindBy::Id:
        case TFindBy::Batch:
        case TFindBy::Desc:
            // DESC and DATE are SQL keywords, hence their quotes. Text columns match anywhere in
            // the value, with both sides in upper case, while a date or an amount must be equal.
            condition = hq(" AND UPPER(G.%1) LIKE :F")
                            .arg(by == TFindBy::Id ? hq("ID") : by == TFindBy::Batch ? hq("BATCH") : hq("\"DESC\""));
            params.insert(hq("F"), db::LikePattern::Contains(text));
            break;
        case TFindBy::Date: {
            // The text must fit the short date format in full; a part of a date is refused, not
            // searched for.
            const QDate date = QDate::fromString(find.trimmed(), db::shortDateFormat());
            if (!date.isValid())
                throw EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()});
            condition = hq(" AND G.\"DATE\" = :F");
            params.insert(hq("F"), date);
            break;
        }
        case TFindBy::Debit: {
            const std::optional<db::Money> m = db::Money::parse(text);
            if (!m)
                throw EZarnException(kNoNumber);
            condition = hq(" AND G.DEBIT = :F");
            params.insert(hq("F"), QVariant::fromValue(*m));
            break;
        }
        }
    }
    // Reached only once the search text has been read, so a bad date or amount leaves the list,
    // the flags and the remembered search as they were. From here on the old lines are dropped.
    by_ = by;
    find_ = find;
    // The flags and their total belong together and are reset together, so a new search starts
    // with nothing flagged.
    queried_.clear();
    queryTotal_ = {};
    lines_.clear();
    // The left join keeps lines whose ID has no CUST row; their company is then null. The record
    // number gives a steady order and is also the key by which tick() writes back.
    db::Query q(sys_.MainCon(),
                hq("SELECT G.%1 AS RECNO, G.ID, C.COMPANY, G.INVC, G.\"DATE\", G.DEBIT, G.PERIOD, G.BATCH, G.\"DESC\", "
                   "G.CURREC, G.REF FROM GL G LEFT JOIN CUST C ON C.ID = G.ID "
                   "WHERE G.REC IS NULL AND G.DEBIT <> 0 AND G.ACCT = :A%2 ORDER BY G.%1")
                    .arg(QLatin1String(db::RecNoColumn), condition));
    // :A is there each time, :F only when a condition was added above.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (; !q.eof(); q.next()) {
        THoldingLine l;
        l.recNo = q[hq("RECNO")].value().toLongLong();
        l.id = q[hq("ID")].asString();
        l.company = q[hq("COMPANY")].asString();
        l.invc = q[hq("INVC")].asString();
        l.date = q[hq("DATE")].asDate();
        l.debit = q[hq("DEBIT")].asMoney();
        l.period = q[hq("PERIOD")].asString();
        l.batch = q[hq("BATCH")].asString();
        l.desc = q[hq("DESC")].asString();
        l.ref = qint64(q[hq("REF")].value().toDouble());
        // Anything but an X, blanks aside, counts as not ticked.
        l.ticked = q[hq("CURREC")].asString().trimmed() == QLatin1String("X");
        lines_.push_back(l);
    }
}

int THoldingRules::TickedCount() const
{
    return int(std::count_if(lines_.begin(), lines_.end(), [](const THoldingLine &l) { return l.ticked; }));
}

// The ledger row is written before the line in memory, so when the write throws the line still
// shows what it showed before. Taking a tick off writes a null string.
void THoldingRules::tick(THoldingLine &line, bool ticked)
{
    ledgers::WriteOnRow(*sys_.MainCon(), "GL", "CURREC", line.recNo, ticked ? hq("X") : QString());
    line.ticked = ticked;
}

void THoldingRules::Toggle(int row)
{
    // A row outside the list is ignored, so a grid position can be passed on unchecked.
    if (row >= 0 && row < int(lines_.size()))
        tick(lines_[std::size_t(row)], !lines_[std::size_t(row)].ticked);
}

// Goes over the loaded lines only, so a search in force limits what is ticked. Each line is a
// write of its own; an error stops the loop with the earlier lines already changed in memory.
void THoldingRules::SetAll(bool ticked)
{
    for (THoldingLine &l : lines_)
        tick(l, ticked);
}

// Turns a line's flag on or off and keeps the running total in step. Flags are kept by REF and
// stay in memory; nothing is written.
void THoldingRules::Query(int row)
{
    if (row < 0 || row >= int(lines_.size()))
        return;
    const THoldingLine &l = lines_[std::size_t(row)];
    // remove() answers whether the flag was there, so one call both tests and clears it. Flagging
    // 50 and then 20 gives 70; the 50 again leaves 20.
    if (queried_.remove(l.ref)) {
        queryTotal_ -= l.debit;
    } else {
        queried_.insert(l.ref);
        queryTotal_ += l.debit;
    }
}

bool THoldingRules::Queried(int row) const
{
    return row >= 0 && row < int(lines_.size()) && queried_.contains(lines_[std::size_t(row)].ref);
}

// Turns flags into ticks. Lines already ticked are passed over and cost no write, and the flags go
// last, so an error on the way keeps them.
void THoldingRules::MoveFlagged()
{
    for (THoldingLine &l : lines_)
        if (queried_.contains(l.ref) && !l.ticked)
            tick(l, true);
    ClearFlags();
}

void THoldingRules::ClearFlags()
{
    queried_.clear();
    queryTotal_ = {};
}

// Asks only for a tick among the loaded lines and some text as the date. Whether that text reads
// as a date is settled in bbnPostClick.
bool THoldingRules::CanPost(const QString &dateText) const
{
    return TickedCount() > 0 && !dateText.trimmed().isEmpty();
}

bool THoldingRules::Post(const QDate &date, const THoldingGroups &groups, const QString &period)
{
    // When the posting answers false, the list, the flags and the search stay as they are.
    if (!post_(date, groups, entity_, period))
        return false;
    // Reads the account again under the same search. find_ goes in by reference and is assigned to
    // itself there, so Refresh must not clear find_ before it has used its argument.
    Refresh(by_, find_);
    return true;
}

// ---- the report ------------------------------------------------------------------

namespace {

const TWidths &reportWidths()
{
    // The widths add up to 110 within the ReportWidth of 115. They pair by position with the
    // alignments below, the headings in Header and the texts of each line, so a new column needs
    // all four.
    static const TWidths w{10, 35, 8, 10, 35, 12};
    return w;
}
const TAligns &reportAligns()
{
    using enum TAlignment;
    static const TAligns a{taRightJustify, taLeftJustify, taRightJustify, taCenter, taLeftJustify, taRightJustify};
    return a;
}

} // namespace

TPaymentsInHoldingRpt::TPaymentsInHoldingRpt(TdmSys &sys, const QString &account) : sys_(sys), account_(account)
{
    Title = hq("Payments in Holding Account");
    ReportWidth = 115;
    auto form = std::make_unique<TKvoRptForm>(ui::dialogOwner());
    auto *line = new reportcontrols::TKvoRptNVC(form.get());
    line->DisplayLabel = hq("Account");
    // The account is read through `this` when the footer is asked for, not copied when the form is
    // built.
    line->OnGetFooter = [this](QObject *, QString &text) { text = account_; };
    AdoptForm(std::move(form));
}

void TPaymentsInHoldingRpt::Header()
{
    // The base header comes first, so the column headings stand beneath it.
    TKvoReport::Header();
    AddColsFixedWidths(reportWidths(), reportAligns(),
                       {hq("Cust #"), hq("Company"), hq("Batch #"), hq("Date"), hq("Description"), hq("Amount")}, true);
    AddSeparators(reportWidths(), hq("======"));
}

bool TPaymentsInHoldingRpt::MakeReport()
{
    PleaseWait(LoadZarnResString(5000));
    // Runs on each way out, also when the catch below throws, so the wait message does not stay up
    // and the report is filled out.
    const auto ended = qScopeGuard([this] {
        FillOut();
        PleaseWaitEnd();
    });
    try {
        const QString format = sys_.GetPriceDisplayFormat();
        const auto shown = [&format](db::Money m) {
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
        };
        // The date and the amount are kept beside their texts: formatted dates would not sort by
        // time, and totals need the exact money.
        struct Item {
            QStringList texts;
            QDate date;
            db::Money amount;
        };
        std::vector<Item> groups[7];
        {
            // The same conditions as in THoldingRules::Refresh but without its search, so the
            // report covers the whole account even while the dialog shows a part of it. The block
            // ends the query before printing starts.
            db::Query q(sys_.MainCon(), hq("SELECT G.ID, G.INVC, G.BATCH, G.\"DATE\", G.\"DESC\", G.DEBIT, C.COMPANY "
                                           "FROM GL G LEFT JOIN CUST C ON C.ID = G.ID "
                                           "WHERE G.REC IS NULL AND G.DEBIT <> 0 AND G.ACCT = :A ORDER BY G.%1")
                                            .arg(QLatin1String(db::RecNoColumn)));
            q.setParam(hq("A"), account_);
            q.open();
            for (; !q.eof(); q.next()) {
                const db::Money amount = q[hq("DEBIT")].asMoney();
                const QDate date = q[hq("DATE")].asDate();
                groups[groupOf(q[hq("INVC")].asString())].push_back(
                    {{q[hq("ID")].asString().trimmed(), q[hq("COMPANY")].asString().trimmed(),
                      q[hq("BATCH")].asString().trimmed(), date.toString(db::shortDateFormat()),
                      q[hq("DESC")].asString().trimmed(), shown(amount)},
                     date,
                     amount});
            }
        }
        PleaseWait(LoadZarnResString(5001));
        db::Money grand;
        bool any = false;
        // Six empty cells, one for each column; the total lines fill just the last.
        const QStringList empty(6);
        for (int g = 0; g < 7; ++g) {
            std::vector<Item> &items = groups[g];
            if (items.empty())
                continue;
            // Earliest first; lines of one date keep the order they were read in.
            std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.date < b.date; });
            // A blank line goes between groups, not before the first, and groups without lines
            // print nothing at all.
            if (any)
                AddLine(QString());
            any = true;
            AddLine(QLatin1String(kGroups[g].title));
            AddLine(QString());
            db::Money total;
            for (const Item &i : items) {
                AddColsFixedWidths(reportWidths(), reportAligns(), i.texts);
                total += i.amount;
            }
            // One character for each of the six columns, so the rule stands under the amounts
            // alone.
            AddSeparators(reportWidths(), hq("     -"));
            QStringList totals = empty;
            totals.back() = shown(total);
            AddColsFixedWidths(reportWidths(), reportAligns(), totals);
            // Cash lines of 100 and 50 and a cheque of 25 print group totals of 150 and 25 and a
            // grand total of 175.
            grand += total;
        }
        if (any) {
            AddLine(QString());
            AddSeparators(reportWidths(), hq("     ="));
            QStringList totals = empty;
            totals.back() = shown(grand);
            AddColsFixedWidths(reportWidths(), reportAligns(), totals);
        } else {
            // No group had a line and nothing was added, so a page is asked for directly.
            NewPage();
        }
    } catch (const std::exception &e) {
        // Whatever went wrong in reading or printing reaches the user as one message that carries
        // the original text.
        throw EZarnException(kReportFailed, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

// ---- the dialog ------------------------------------------------------------------

TfrmPaymentConfirm::TfrmPaymentConfirm(TdmSys &sys, const QString &entity, QWidget *parent)
    : TOpenItemDialog(parent), sys_(sys), rules_(sys, entity)
{
    // rules_ has already read the account in its own constructor, so the controls are built first
    // and filled once at the end.
    setObjectName(hq("frmPaymentConfirm"));
    setWindowTitle(hq("Payments in Holding Account"));
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *payments = new QGroupBox(hq("Payments"), this);
    auto *pl = new QVBoxLayout(payments);
    // Eight columns, in the order in which Fill builds its cells; the headings, the widths and the
    // alignments chosen there go by the same numbers.
    dbgGL_ = new QTableWidget(0, 8, payments);
    dbgGL_->setObjectName(hq("dbgGL"));
    dbgGL_->setAccessibleName(payments->title());
    dbgGL_->setHorizontalHeaderLabels({LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3079),
                                       LoadZarnResString(3002), LoadZarnResString(3007), LoadZarnResString(3003), hq("?"),
                                       LoadZarnResString(3202)});
    // With editing off, a double click is free to tick a line.
    dbgGL_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgGL_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgGL_->verticalHeader()->hide();
    // The company, the batch and the description as wide as they are
    // stored, and every column in view at once.
    ui::setColumnTextWidth(*dbgGL_, 0, 58);
    ui::setColumnStored(*dbgGL_, 1, hq("CUST"), hq("COMPANY"));
    ui::setColumnStored(*dbgGL_, 2, hq("GL"), hq("BATCH"));
    ui::setColumnStored(*dbgGL_, 4, hq("GL"), hq("DESC"));
    dbgGL_->setColumnWidth(6, 16);
    dbgGL_->setColumnWidth(7, 36);
    ui::widenToColumns(*dbgGL_);
    // Qt builds the context menu from the actions added to the grid, so menuItem needs no popup
    // code of its own.
    dbgGL_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto menuItem = [this](const char *name, const char *text, auto slot) {
        auto *a = new QAction(QLatin1String(text), dbgGL_);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        dbgGL_->addAction(a);
    };
    // Fill stands after the guarded call, not in it, so the grid is drawn again from whatever the
    // writes left in the rules.
    menuItem("mniAll", "&All", [this] { ui::runGuarded([this] { rules_.SetAll(true); }); Fill(); });
    menuItem("mniNone", "&None", [this] { ui::runGuarded([this] { rules_.SetAll(false); }); Fill(); });
    menuItem("mniMoveFlag", "Move Flagged", [this] { ui::runGuarded([this] { rules_.MoveFlagged(); }); Fill(); });
    // Clearing flags writes nothing, so it needs no guard.
    menuItem("mniClearFlags", "Clear Flags", [this] { rules_.ClearFlags(); Fill(); });
    // The tick goes to the ledger row at once, not when the dialog closes.
    connect(dbgGL_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        ui::runGuarded([&] { rules_.Toggle(row); });
        Fill();
    });
    pl->addWidget(dbgGL_);
    lbQuery_ = new QLabel(payments);
    lbQuery_->setObjectName(hq("lbQuery"));
    pl->addWidget(lbQuery_, 0, Qt::AlignRight);
    left->addWidget(payments, 1);
    auto *bottom = new QHBoxLayout;
    auto *options = new QGroupBox(hq("Options"), this);
    auto *of = new QFormLayout(options);
    edDate_ = new QLineEdit(options);
    edDate_->setObjectName(hq("edDate"));
    of->addRow(hq("Date :"), edDate_);
    edPeriod_ = new QLineEdit(options);
    edPeriod_->setObjectName(hq("edPeriod"));
    of->addRow(hq("Period :"), edPeriod_);
    const auto check = [&](const char *name, const char *label) {
        auto *c = new QCheckBox(options);
        c->setObjectName(QLatin1String(name));
        of->addRow(QLatin1String(label), c);
        return c;
    };
    ckbCash_ = check("ckbCash", "Group Cash and Cheques :");
    ckbEFTPos_ = check("ckbEFTPos", "Group EFTPOS :");
    ckbCreditCard_ = check("ckbCreditCard", "Group Credit Cards :");
    ckbDebitCard_ = check("ckbDebitCard", "Group Debit Cards :");
    ckbFinance_ = check("ckbFinance", "Group Finance :");
    bottom->addWidget(options);
    auto *find = new QGroupBox(LoadZarnResString(5033), this);
    auto *fl = new QVBoxLayout(find);
    edFind_ = new QLineEdit(find);
    edFind_->setObjectName(hq("edFind"));
    fl->addWidget(edFind_);
    auto *by = new QGroupBox(LoadZarnResString(5034), find);
    auto *bl = new QVBoxLayout(by);
    // The buttons' order is the meaning of the choice: bbnFindClick casts the index of the checked
    // one to TFindBy, so these labels must follow the order of its values.
    for (int n : {3026, 3079, 3002, 3007, 3003}) {
        auto *r = new QRadioButton(LoadZarnResString(n), by);
        bl->addWidget(r);
        findBy_.push_back(r);
        // Clearing text that was there fires textChanged, which loads the whole list again; an
        // already empty field fires nothing.
        connect(r, &QRadioButton::clicked, edFind_, &QLineEdit::clear);
    }
    findBy_.front()->setChecked(true);
    fl->addWidget(by);
    bottom->addWidget(find);
    left->addLayout(bottom);
    outer->addLayout(left, 1);
    ledgers::TButtonColumn buttons(this);
    // Only closes the dialog. Ticks were written as they were made, so there is nothing to save or
    // take back here.
    connect(buttons.Add("bbnOK", 2000), &QPushButton::clicked, this, &QDialog::accept);
    bbnPost_ = buttons.Add("bbnPost", 2035);
    connect(bbnPost_, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPostClick(); }); });
    QPushButton *pick = buttons.AddPick([this](QWidget *now) { return now == edDate_ || now == edPeriod_; });
    connect(pick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            // One pick button serves both fields: the focused period gets the list of periods,
            // closed ones included, otherwise the calendar opens for the date. Leaving either
            // without a choice keeps the text.
            if (edPeriod_->hasFocus()) {
                QString period = edPeriod_->text();
                if (picklists::CallPickPeriod(sys_.MainCon(), picklists::PeriodScope::IncludeClosed, period))
                    edPeriod_->setText(period.trimmed());
            } else if (const QString picked = PickCalendar1(edDate_->text()); !picked.isEmpty()) {
                edDate_->setText(picked);
            }
        });
    });
    bbnFind_ = buttons.Add("bbnFind", 2007);
    connect(bbnFind_, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnFindClick(); }); });
    connect(buttons.Add("bbnPrint", 2009), &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnPrintClick(); }); });
    buttons.AddHelp();
    outer->addLayout(buttons.Layout());
    connect(edDate_, &QLineEdit::textChanged, this, &TfrmPaymentConfirm::enablePost);
    connect(edPeriod_, &QLineEdit::textChanged, this, &TfrmPaymentConfirm::enablePost);
    connect(edFind_, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Blanks alone switch the button off but leave the list; only a truly empty field brings
        // all the lines back.
        bbnFind_->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            ui::runGuarded([this] { bbnFindClick(); });
    });
    connect(edFind_, &QLineEdit::returnPressed, this, [this] {
        // Enter does not go through the button, so its state is asked here to keep a blank search
        // from running.
        if (bbnFind_->isEnabled())
            ui::runGuarded([this] { bbnFindClick(); });
    });
    connect(edDate_, &QLineEdit::editingFinished, this, [this] {
        // An empty date passes, since it is needed only for posting and CanPost holds the button
        // back until then. A bad one is reported and selected for retyping, but not cleared.
        if (!edDate_->text().trimmed().isEmpty() && !QDate::fromString(edDate_->text().trimmed(), db::shortDateFormat()).isValid()) {
            ui::showError(EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()}));
            edDate_->selectAll();
        }
    });
    connect(edPeriod_, &QLineEdit::editingFinished, this, [this] {
        const QString p = edPeriod_->text().trimmed();
        // The period may stay empty; it is then handed to the posting as an empty text.
        if (p.isEmpty())
            return;
        // No row means the period does not exist, and a Y means it is closed. Either is reported
        // and the text selected, while an open period returns before that.
        const QVariantList row = sys_.MainCon()->row(hq("SELECT CLOSED FROM PERIODS WHERE PERIOD = :P"), {{hq("P"), p}});
        if (row.isEmpty())
            ui::showError(EZarnException(kNotFound, {kPeriodLabel}));
        else if (row.first().toString().trimmed().toUpper() == QLatin1String("Y"))
            ui::showError(EZarnException(kClosed));
        else
            return;
        edPeriod_->selectAll();
    });
    // The search field starts empty without a textChanged, so the button's first state is set by
    // hand.
    bbnFind_->setEnabled(false);
    // Must come after the grid, the total label, the date field and the Post button exist, as Fill
    // and enablePost use them all.
    Fill();
    resize(860, 560);
}

// Draws the grid, the flag total and the Post button anew from the rules. The handlers call it
// after a change, as the grid holds no state of its own.
void TfrmPaymentConfirm::Fill()
{
    const std::vector<THoldingLine> &lines = rules_.Lines();
    dbgGL_->setRowCount(int(lines.size()));
    const QString tick(QChar(0x2713));
    for (int r = 0; r < int(lines.size()); ++r) {
        const THoldingLine &l = lines[std::size_t(r)];
        const QStringList cells{l.id.trimmed(), l.company, l.batch.trimmed(), l.date.toString(db::shortDateFormat()),
                                l.desc, money(l.debit), rules_.Queried(r) ? tick : QString(), l.ticked ? tick : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Numbers, batch and amount go right, company and description keep the default left,
            // and the date and the two tick columns are centred.
            if (c == 0 || c == 2 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if (c != 1 && c != 4)
                item->setTextAlignment(Qt::AlignCenter);
            // The table takes over the item and deletes the one it held in that cell.
            dbgGL_->setItem(r, c, item);
        }
    }
    lbQuery_->setText(money(rules_.QueryTotal()));
    // Ticks may have changed along with the rows, and CanPost depends on them.
    enablePost();
}

void TfrmPaymentConfirm::enablePost()
{
    bbnPost_->setEnabled(rules_.CanPost(edDate_->text()));
}

void TfrmPaymentConfirm::bbnFindClick()
{
    // Falls back to the first choice if none is checked.
    int by = 0;
    for (std::size_t i = 0; i < findBy_.size(); ++i)
        if (findBy_[i]->isChecked())
            by = int(i);
    // Throws on a date or amount that does not read; Fill is then skipped and the grid keeps its
    // rows.
    rules_.Refresh(TFindBy(by), edFind_->text());
    Fill();
}

void TfrmPaymentConfirm::bbnPostClick()
{
    // Read again here, because the check on leaving the field only reports and lets the text
    // stand.
    const QDate date = QDate::fromString(edDate_->text().trimmed(), db::shortDateFormat());
    if (!date.isValid())
        throw EZarnException(kBadDate, {}, {db::shortDateFormat().toUpper()});
    const THoldingGroups groups{ckbCash_->isChecked(), ckbEFTPos_->isChecked(), ckbCreditCard_->isChecked(),
                                ckbDebitCard_->isChecked(), ckbFinance_->isChecked()};
    // The answer is not needed: after a true the rules have read the account again, after a false
    // they are unchanged, and Fill shows either.
    rules_.Post(date, groups, edPeriod_->text().trimmed());
    Fill();
}

void TfrmPaymentConfirm::bbnPrintClick()
{
    // Takes the account the dialog works on, so an entity's own holding account is the one
    // printed.
    TPaymentsInHoldingRpt report(sys_, rules_.Account());
    report.RunReportB();
}

void ShowPaymentsInHoldingAccount()
{
    ui::runGuarded([] {
        TdmSys *sys = dmSys();
        if (!sys)
            return;
        QString entity;
        // Without several entities the entity stays empty and holdingAccountFor uses ARHOLDACCT
        // unchanged.
        if (sys->MultiAcct()) {
            entity = EntityOfAccount(sys->Sys()[hq("ARHOLDACCT")].asString());
            // An entity part beginning with E is not used as it is: the user's own entity takes
            // its place, and when that is blank too the user picks one. Any other entity part is
            // taken straight from the account.
            if (entity.startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
                entity = CurrentModuleUser().entity;
                if (entity.trimmed().isEmpty()) {
                    QVariant picked;
                    if (!PickRecordRes(sys->MainCon(), hq("SELECT E.ENTITY, E.[DESC] FROM ENTITY E WHERE 0=0"),
                                       LoadZarnResString(90), hq("ENTITY"), picked, 0, {3006, 3007},
                                       {hq("E.ENTITY"), hq("E.[DESC]")}, {3006, 3007}))
                        return;
                    entity = picked.toString();
                }
            }
            // Still no entity, so the dialog does not open; an empty one would fall back to the
            // plain ARHOLDACCT.
            if (entity.trimmed().isEmpty())
                return;
        }
        TfrmPaymentConfirm dlg(*sys, entity, ui::dialogOwner());
        ui::prompter().runModal(dlg);
    });
}

} // namespace zarn::ar
