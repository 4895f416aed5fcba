/*
 * Lets the user mark cheques of one batch for voiding or for reprinting, in a single dialog that
 * serves both modes. The constructor opens the batch header in edit state and a live cheque list;
 * Toggle then flips one column, VOID or REPRINT, and posts it row by row. marked_ and total_
 * mirror those marks: count fills them once and Toggle keeps them current for the status line. The
 * dialog ends through done, which calls finish to post the header at most once.
 */
#include "zarn/ap/ChequeReprint.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ap/ChequePrint.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ap {

namespace {

QString rrs(const char *s) { return QString::fromLatin1(s); }

} // namespace

// flag_ names the CHECKS column this window works on, so counting, toggling and row colours share
// one code path for both modes. Throws when the batch has no header record or the header cannot be
// put into edit state.
TfrmChkReprn::TfrmChkReprn(TdmSys &sys, const QString &batch, bool voidMode, QWidget *parent)
    : QDialog(parent), sys_(sys), batch_(batch), flag_(voidMode ? rrs("VOID") : rrs("REPRINT")), void_(voidMode)
{
    setObjectName(rrs("frmChkReprn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(rrs("Select Cheques To ") + (voidMode ? rrs("Void") : rrs("Reprint")));
    header_ = std::make_unique<db::Table>(sys_.MainCon(), rrs("BATCHTTL"));
    header_->setIndexName(rrs("PK_BATCH"));
    header_->open();
    if (!header_->findKey({batch_}))
        throw EZarnException(6006, {215});
    // The header stays in edit state from here until finish posts it. A failure goes on as 6095
    // and carries the first exception along as its cause.
    try {
        header_->edit();
    } catch (const std::exception &) {
        throw EZarnException(6095, {215}, {}, std::current_exception());
    }
    // Loads names only for the payees of this batch, vendors by CHECKS.ID and customers by
    // CHECKS.CustID, so the calculated VENDOR field needs no query per row.
    for (auto [table, target] : {std::pair{"VEND", &vendors_}, std::pair{"CUST", &customers_}}) {
        db::Query q(sys_.MainCon(), rrs("SELECT ID, COMPANY FROM ") + QLatin1String(table) +
                                        rrs(" WHERE ID IN (SELECT ") + (target == &vendors_ ? rrs("ID") : rrs("CustID")) +
                                        rrs(" FROM CHECKS WHERE BATCH = :B)"));
        q.setParam(rrs("B"), batch_);
        q.open();
        for (; !q.eof(); q.next())
            target->insert(q[rrs("ID")].asString(), q[rrs("COMPANY")].asString());
    }
    // IS NOT TRUE also keeps rows where the column is null, which a comparison with FALSE would
    // drop. Void mode leaves voided cheques in the list, so a mark can be seen and taken off
    // again; reprint mode leaves them out.
    cheques_ = std::make_unique<db::Query>(
        sys_.MainCon(),
        rrs("SELECT BATCH, \"DATE\", \"CHECK\", ID, CustID, AMOUNT, \"MANUAL\", VOID, REPRINT FROM CHECKS "
           "WHERE BATCH = :B AND \"MANUAL\" IS NOT TRUE") +
            (voidMode ? QString() : rrs(" AND VOID IS NOT TRUE")) + rrs(" ORDER BY \"CHECK\""));
    cheques_->setParam(rrs("B"), batch_);
    cheques_->setRequestLive(true);
    cheques_->addCalculatedField(rrs("VENDOR"), db::FieldType::String, 35);
    cheques_->addCalculatedField(rrs("DISPREPRINT"), db::FieldType::String, 5);
    cheques_->onCalcFields = [this](db::DataSet &d) {
        const QString id = d[rrs("ID")].asString();
        // A blank ID means the payee is a customer. Only the blank test trims; the lookup uses the
        // stored text, because the maps were filled with untrimmed keys.
        d[rrs("VENDOR")].setAsString(!id.trimmed().isEmpty() ? vendors_.value(id) : customers_.value(d[rrs("CustID")].asString()));
        d[rrs("DISPREPRINT")].setAsString(d[flag_].asBoolean() ? rrs("*****") : QString());
    };
    cheques_->beforeInsert = [](db::DataSet &) { throw db::SilentAbort(); };
    cheques_->open();

    for (auto [field, label] : {std::pair{"DATE", 3002}, {"CHECK", 3118}, {"AMOUNT", 3003}, {"VENDOR", 3016}})
        (*cheques_)[QLatin1String(field)].displayLabel = LoadZarnResString(label);
    (*cheques_)[rrs("AMOUNT")].displayFormat = sys_.GetPriceDisplayFormat();
    dbgCheques = new ui::DBGrid(rrs("Cheques"));
    dbgCheques->setObjectName(rrs("dbgCheques"));
    dbgCheques->bind(cheques_.get());
    dbgCheques->dataSetModel()->setColumns({rrs("DATE"), rrs("CHECK"), rrs("VENDOR"), rrs("AMOUNT")});
    dbgCheques->dataSetModel()->rowColour = [this](const ui::DataSetModel &m, int row) {
        return m.fieldValueAt(row, flag_).toBool() ? QColor() : QColor(Qt::gray);
    };
    dbgCheques->installEventFilter(this);
    lblStatus = new QLabel;
    lblStatus->setObjectName(rrs("lblStatus"));
    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnCancel = new QPushButton(LoadZarnResString(2001));
    bbnHelp = new QPushButton(LoadZarnResString(2003));
    bbnAll = new QPushButton(rrs("Select &All"));
    bbnNone = new QPushButton(rrs("Select &None"));
    bbnHelp->setEnabled(false);
    for (auto [b, name] : {std::pair{bbnOK, "bbnOK"}, {bbnCancel, "bbnCancel"}, {bbnHelp, "bbnHelp"},
                           {bbnAll, "bbnAll"}, {bbnNone, "bbnNone"}}) {
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
    }
    bbnCancel->setVisible(!void_);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnAll, bbnNone})
        side->addWidget(b);
    side->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(dbgCheques, 1);
    body->addLayout(side);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(body);
    lay->addWidget(lblStatus);
    resize(720, 360);
    // Has to wait until here, because showStatus writes to lblStatus and bbnOK.
    count();
    connect(dbgCheques, &QAbstractItemView::doubleClicked, this, [this] { Toggle(); });
    connect(bbnAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(bbnNone, &QPushButton::clicked, this, [this] { SelectNone(); });
    connect(bbnOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a window destroyed without passing through done; finish returns at once if it has already
// run. Nothing may escape, since an exception leaving a destructor ends the program.
TfrmChkReprn::~TfrmChkReprn()
{
    try {
        finish();
    } catch (...) {
    }
}

// Walks the whole list, so marks already stored in the table are included, then returns to the
// bookmarked row to keep the user's place.
void TfrmChkReprn::count()
{
    marked_ = 0;
    total_ = {};
    db::DataSet &q = *cheques_;
    const db::Bookmark at = q.bookmark();
    for (q.first(); !q.eof(); q.next())
        if (q[flag_].asBoolean()) {
            ++marked_;
            total_ += q[rrs("AMOUNT")].asMoney();
        }
    q.gotoBookmark(at);
    showStatus();
}

void TfrmChkReprn::showStatus()
{
    lblStatus->setText(QStringLiteral("%1 cheque(s) selected, total %2")
                           .arg(marked_)
                           .arg(db::formatValue(db::FieldType::Money, QVariant::fromValue(total_),
                                                sys_.GetPriceDisplayFormat())));
    // Reprinting needs at least one marked cheque. In void mode OK stays enabled even with none,
    // as Cancel is hidden there.
    if (!void_)
        bbnOK->setEnabled(marked_ > 0);
}

// The counters change only after post, so a post that throws leaves them alone. With 2 marked and
// a total of 150.00, marking a cheque of 40.00 gives 3 and 190.00; toggling it again goes back to
// 2 and 150.00.
void TfrmChkReprn::Toggle()
{
    db::DataSet &q = *cheques_;
    if (q.isEmpty())
        return;
    ui::runGuarded([&] {
        q.edit();
        const bool on = !q[flag_].asBoolean();
        q[flag_].setAsBoolean(on);
        q.post();
        marked_ += on ? 1 : -1;
        total_ += on ? q[rrs("AMOUNT")].asMoney() : -q[rrs("AMOUNT")].asMoney();
    });
    dbgCheques->dataSetModel()->reload();
    showStatus();
}

// Skips marked rows, because Toggle would unmark them. The walk depends on Toggle leaving the
// cursor on the row it changed.
void TfrmChkReprn::SelectAll()
{
    db::DataSet &q = *cheques_;
    for (q.first(); !q.eof(); q.next())
        if (!q[flag_].asBoolean())
            Toggle();
    q.first();
}

void TfrmChkReprn::SelectNone()
{
    db::DataSet &q = *cheques_;
    for (q.first(); !q.eof(); q.next())
        if (q[flag_].asBoolean())
            Toggle();
    q.first();
}

// finished_ is set before any work, so a post that throws is not tried again by done or by the
// destructor.
void TfrmChkReprn::finish()
{
    if (finished_)
        return;
    finished_ = true;
    // The two print flags are cleared only if cheques are marked when a void window ends;
    // otherwise the header is posted with them as they were.
    if (void_ && marked_ > 0) {
        (*header_)[rrs("PRNJRNL")].setAsBoolean(false);
        (*header_)[rrs("PRINTED")].setAsBoolean(false);
    }
    if (header_->state() != db::DataSetState::Browse)
        header_->post();
}

// When reprinting, finish comes first so that the header is posted before the batch is printed.
// accept then reaches done, where the second call to finish does nothing.
void TfrmChkReprn::OKClick()
{
    if (!void_) {
        ui::runGuarded([&] { finish(); });
        ReprintChequeBatch(true, batch_);
    }
    accept();
}

// accept, reject and closing the window all pass through here, which makes it the common place to
// post the header.
void TfrmChkReprn::done(int result)
{
    ui::runGuarded([&] { finish(); });
    QDialog::done(result);
}

bool TfrmChkReprn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgCheques && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        Toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// Returns quietly if there is no data module or no batch was chosen. The form is shown without
// blocking and deletes itself on close through WA_DeleteOnClose, so it must not be deleted here.
void openWindow(bool voidMode)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    const QString batch = ledgers::SelectBatch(rrs("CK"), false, false);
    if (batch.isEmpty())
        return;
    ui::runGuarded([&] {
        auto *form = new TfrmChkReprn(*sys, batch, voidMode, ui::dialogOwner());
        if (TModuleMainWindow *main = TModuleMainWindow::Current())
            main->trackWindow(rrs("ChequeReprint"), form);
        form->show();
    });
}

} // namespace

void VoidCheques() { openWindow(true); }

void ReprintCheques() { openWindow(false); }

} // namespace zarn::ap
