/*
 * Runs the dialog that books lent samples back in. A tick is not kept in memory: it is the
 * "Return" flag of the SAMPLEIO row, written at once by setTick, while count_ only follows how
 * many are set and enables the Return button. Openings of the list go through openList, which
 * rebuilds the query from the borrower, the out or lost choice and an optional sample number.
 * ReturnTicked gathers the ticked rows and hands them one by one to ReturnLoan, which has its own
 * transaction. Because ticks outlive the dialog in the table, clearTicks runs when it opens, after
 * a return and when it is destroyed.
 */
#include "zarn/cm/Samples.h"
#include "SamplesLocal.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardSamples.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::cm::samples {

using cm::local::s;

namespace {

// The borrower's condition on SAMPLEIO, bound as :B; none for everybody.
QString borrowerCondition(const QString &id, bool isCustomer, const QString &alias)
{
    // With a blank ID the text holds no :B, so callers bind B under the same test; openList and
    // clearTicks both repeat it.
    if (id.trimmed().isEmpty())
        return {};
    // The alias carries its own dot: "S." with a customer gives " AND S.ID = :B", and an empty
    // alias with a prospect gives " AND ProspectID = :B" for the UPDATE, which has no alias.
    return s(" AND %1%2 = :B").arg(alias, isCustomer ? s("ID") : s("ProspectID"));
}

} // namespace

TfrmReturnSamples::TfrmReturnSamples(db::ConnectionPtr con, const QString &id, bool isCustomer, bool firstFoundRight,
                                     QWidget *parent)
    : QDialog(parent), con_(std::move(con)), id_(id), isCustomer_(isCustomer)
{
    setObjectName(s("frmReturnSamples"));
    setWindowTitle(s("Return Samples"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    invSample_ = con_->scalar(s("SELECT INVSAMPLE FROM Sys")).toBool();
    multiLoc_ = con_->scalar(s("SELECT MULTILOC FROM Sys")).toBool();

    auto *gbSample = new QGroupBox(s("Sample"));
    auto *sampleLayout = new QFormLayout(gbSample);
    edSample = new QLineEdit;
    edSample->setObjectName(s("edSample"));
    edSample->setMaxLength(15);
    sampleLayout->addRow(s("Sample # :"), edSample);

    gbWhat = new QGroupBox(s("Return What"));
    auto *whatLayout = new QVBoxLayout(gbWhat);
    rbOut = new QRadioButton(s("Samples Out"));
    rbOut->setObjectName(s("rbOut"));
    rbLost = new QRadioButton(s("Lost Samples"));
    rbLost->setObjectName(s("rbLost"));
    rbOut->setChecked(true);
    whatLayout->addWidget(rbOut);
    whatLayout->addWidget(rbLost);
    gbOptions = new QGroupBox(s("Options"));
    ckbReturnFirst = new QCheckBox(s("First Found"));
    ckbReturnFirst->setObjectName(s("ckbReturnFirst"));
    (new QVBoxLayout(gbOptions))->addWidget(ckbReturnFirst);
    // Just one of the two groups is shown, depending on INVSAMPLE. The First Found box is
    // therefore left unticked when its group is hidden, and SampleEntered tests invSample_ as
    // well.
    gbWhat->setVisible(invSample_);
    gbOptions->setVisible(!invSample_);
    ckbReturnFirst->setChecked(!invSample_ && firstFoundRight);

    auto *gbReturns = new QGroupBox(s("Samples to Return"));
    dbgReturns = new ui::DBGrid(s("Samples to Return"));
    dbgReturns->setObjectName(s("dbgReturns"));
    dbgReturns->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgReturns->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *selectAll = new QAction(s("Select All"), dbgReturns);
    auto *selectNone = new QAction(s("Select None"), dbgReturns);
    dbgReturns->addAction(selectAll);
    dbgReturns->addAction(selectNone);
    dbgReturns->installEventFilter(this);
    (new QVBoxLayout(gbReturns))->addWidget(dbgReturns);

    bbnOK = new QPushButton(LoadZarnResString(2000));
    bbnOK->setObjectName(s("bbnOK"));
    bbnReturn = new QPushButton(LoadZarnResString(2098));
    bbnReturn->setObjectName(s("bbnReturn"));
    auto *bbnHelp = new QPushButton(LoadZarnResString(2003));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnReturn);
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnHelp);

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(gbSample, 1);
    topRow->addWidget(gbWhat);
    topRow->addWidget(gbOptions);
    auto *top = new QVBoxLayout(this);
    top->addLayout(topRow);
    top->addWidget(gbReturns, 1);
    top->addLayout(buttons);
    resize(860, 420);

    list_ = std::make_unique<db::Query>(con_);
    const QString priceFormat = dmSys() ? dmSys()->GetPriceDisplayFormat() : s("#,##0.00");
    const bool prospect = !isCustomer_;
    // Set before the first openList, so the labels, widths and display texts are in place from the
    // first opening. The format and the prospect flag are captured by value because the handler is
    // kept by list_ and runs long after the constructor's locals are gone.
    list_->afterOpen = [priceFormat, prospect](db::DataSet &d) {
        const auto label = [&](const char *field, int text) { d[QLatin1String(field)].displayLabel = LoadZarnResString(text); };
        label("ID", prospect ? 3031 : 3026);
        label("Company", 3027);
        label("Item", 3204);
        label("Desc", 3007);
        label("Price", 3205);
        label("DateOut", 3206);
        label("Return", 3207);
        // Widths in digits, so that they hold whenever the list is read
        // again; the company and the description take their stored widths.
        for (const auto &[field, digits] :
             {std::pair{"ID", 7}, {"Item", 15}, {"Price", 10}, {"DateOut", 11}, {"Return", 8}})
            d[QLatin1String(field)].displayWidth = digits;
        // Hidden but still selected: RecordID keys each write, Lost is passed on to ReturnLoan,
        // and ProspectID supplies the ID column's text for a prospect's loan.
        for (const char *hidden : {"DateReturn", "Lost", "ProspectID", "ItemLoc", "RecordID"})
            d[QLatin1String(hidden)].visible = false;
        // A loan without a customer ID shows the prospect's ID in the same column, which matters
        // when everybody's loans are listed together.
        d[s("ID")].onGetText = [](const db::Field &f) {
            const QString id = f.asString();
            return id.trimmed().isEmpty() ? f.dataSet().fieldByName(s("ProspectID")).asString() : id;
        };
        d[s("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
        // A null price is shown as "(N/A)", so it can be told apart from a price of zero.
        d[s("Price")].onGetText = [priceFormat](const db::Field &f) {
            return f.isNull() ? s("(N/A)") : db::formatValue(db::FieldType::Money, f.value(), priceFormat);
        };
    };

    connect(edSample, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText moves the cursor to the end, so the position is taken first and put back
        // afterwards; otherwise a letter typed in the middle of the number would throw the cursor
        // to its end. setText does not emit textEdited, so this handler does not call itself.
        const int at = edSample->cursorPosition();
        if (text != text.toUpper())
            edSample->setText(text.toUpper());
        edSample->setCursorPosition(at);
    });
    // Unlike textEdited, textChanged also fires when code clears the box. SampleEntered relies on
    // that: clearing the box after a tick brings back the whole list, read again with the new
    // tick.
    connect(edSample, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            openList();
    });
    connect(edSample, &QLineEdit::returnPressed, this, [this] { ui::runGuarded([this] { SampleEntered(); }); });
    // The two radio buttons exclude each other, so rbOut toggles on either choice and one
    // connection covers both.
    connect(rbOut, &QRadioButton::toggled, this, [this] { openList(); });
    connect(dbgReturns, &QAbstractItemView::doubleClicked, this, [this] { ui::runGuarded([this] { ToggleTick(); }); });
    connect(selectAll, &QAction::triggered, this, [this] { ui::runGuarded([this] { SelectAll(true); }); });
    connect(selectNone, &QAction::triggered, this, [this] { ui::runGuarded([this] { SelectAll(false); }); });
    connect(bbnReturn, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { ReturnTicked(); }); });
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        // Closing with OK returns nothing. Ticks still set would be dropped by the destructor, so
        // the user is asked first.
        if (count_ != 0 && !ui::confirm(11012, LoadZarnResString(11012)))
            return;
        accept();
    });

    // The query is opened before the grid is bound, so that the columns exist when their widths
    // are fitted. clearTicks then removes flags left in the table by an earlier session and brings
    // count_ and the Return button to their starting state.
    openList();
    dbgReturns->bind(list_.get());
    ui::widenToColumns(*dbgReturns);
    clearTicks();
    edSample->setFocus();
    CenterFormOnScreen(this);
}

TfrmReturnSamples::~TfrmReturnSamples()
{
    // A destructor is noexcept by default, so a database error escaping from here would end the
    // program.
    try {
        clearTicks();
    } catch (...) {
        // The ticks are cleared again when the dialog next opens.
    }
}

bool TfrmReturnSamples::lostList() const
{
    // The lost choice counts only when INVSAMPLE is set; otherwise its group is hidden and the
    // list is that of the samples out.
    return invSample_ && rbLost->isChecked();
}

void TfrmReturnSamples::openList(const QString &item)
{
    QString sql = s("SELECT S.ID, S.Company, S.Item, S.\"Desc\", S.Price, S.DateOut, S.\"Return\", S.DateReturn, S.Lost, "
                    "S.ProspectID, S.ItemLoc, S.RecordID FROM SAMPLEIO S WHERE S.DateReturn IS NULL") +
                  borrowerCondition(id_, isCustomer_, s("S."));
    // A null Lost counts as not lost, the same reading ReturnLoan makes with COALESCE.
    sql += lostList() ? s(" AND S.Lost = TRUE") : s(" AND (S.Lost IS NULL OR S.Lost = FALSE)");
    if (!item.isEmpty())
        sql += s(" AND S.Item = :I");
    // RecordID as the second key fixes which loan comes first among several of the same sample,
    // and that is the one First Found ticks.
    sql += s(" ORDER BY S.Item, S.RecordID");
    list_->close();
    list_->clearParams();
    list_->setSql(sql);
    if (!id_.trimmed().isEmpty())
        list_->setParam(s("B"), id_);
    if (!item.isEmpty())
        list_->setParam(s("I"), item);
    list_->open();
    // The constructor's first call comes before the grid is bound, hence the test for a model.
    if (dbgReturns->dataSetModel())
        dbgReturns->dataSetModel()->reload();
}

void TfrmReturnSamples::clearTicks()
{
    db::Params p;
    if (!id_.trimmed().isEmpty())
        p.insert(s("B"), id_);
    // The reset goes by borrower, not by what is listed: ticks on rows hidden by a sample number
    // or by the out or lost choice are cleared too, which is what allows count_ to go back to
    // zero. A blank ID covers every loan still out.
    con_->execute(s("UPDATE SAMPLEIO SET \"Return\" = FALSE WHERE DateReturn IS NULL") + borrowerCondition(id_, isCustomer_, {}), p);
    count_ = 0;
    // The open list still holds the old flags, so it is read again before the grid is redrawn.
    if (list_->isActive()) {
        list_->refresh();
        if (dbgReturns->dataSetModel())
            dbgReturns->dataSetModel()->reload();
    }
    bbnReturn->setEnabled(false);
}

// Writes the tick of the list's current row. count_ moves by one on every call, so callers must
// call it only for a real change: with two ticked, unticking one gives 1, but unticking a row that
// was not ticked would also give 1. The row held by list_ is not changed here; callers read the
// list again when they are done.
void TfrmReturnSamples::setTick(bool on)
{
    const qint64 id = (*list_)[s("RecordID")].value().toLongLong();
    con_->execute(s("UPDATE SAMPLEIO SET \"Return\" = :V WHERE RecordID = :R"), {{s("V"), on}, {s("R"), id}});
    count_ += on ? 1 : -1;
    bbnReturn->setEnabled(count_ != 0);
}

void TfrmReturnSamples::SampleEntered()
{
    const QString key = SampleItemKey(edSample->text());
    if (key.isEmpty()) {
        edSample->clear();
        // Needed besides the clear above: if the box was already empty, clearing it emits no
        // textChanged and the list would stay as it was.
        openList();
        return;
    }
    edSample->setText(key);
    openList(key);
    const qint64 rows = list_->recordCount();
    // Says which loan to take when the number matches several. With three loans of one sample and
    // First Found ticked, the one with the lowest RecordID is used; without it the list stays
    // narrowed to those three for the user to choose from. With no match the empty list and the
    // typed number stay.
    const bool first = rows > 1 && !invSample_ && ckbReturnFirst->isChecked();
    if (rows != 1 && !first)
        return;
    list_->first();
    // A row already ticked is left alone, or count_ would count it twice.
    if (!(*list_)[s("Return")].asBoolean())
        setTick(true);
    edSample->clear();
}

void TfrmReturnSamples::ToggleTick()
{
    if (list_->isEmpty())
        return;
    // Reading the list again can lose the current row, so its RecordID is kept and located
    // afterwards.
    const qint64 id = (*list_)[s("RecordID")].value().toLongLong();
    setTick(!(*list_)[s("Return")].asBoolean());
    list_->refresh();
    list_->locate(s("RecordID"), {id});
    dbgReturns->dataSetModel()->reload();
}

void TfrmReturnSamples::SelectAll(bool on)
{
    // Zero stands for an empty list, where there is no row to go back to.
    const qint64 at = list_->isEmpty() ? 0 : (*list_)[s("RecordID")].value().toLongLong();
    // Only listed rows are touched, and of those only the ones whose tick differs. With five
    // listed and two ticked, Select All writes three rows and count_ goes from 2 to 5. The refresh
    // waits until the loop is over so that it does not disturb the walk.
    for (list_->first(); !list_->eof(); list_->next())
        if ((*list_)[s("Return")].asBoolean() != on)
            setTick(on);
    list_->refresh();
    if (at)
        list_->locate(s("RecordID"), {at});
    dbgReturns->dataSetModel()->reload();
}

bool ReturnLoan(db::Connection &con, const TSampleRules &rules, qint64 recordId, bool lostAsShown)
{
    // The loan's row and its stock commit together, or neither.
    db::Transaction unit(con);
    const QVariantList loan =
        con.row(s("SELECT Item, ItemLoc, Lost FROM SAMPLEIO WHERE RecordID = :R AND DateReturn IS NULL"), {{s("R"), recordId}});
    // No row means the loan has been returned; a different Lost means it changed since the list
    // was read. Both leave before the commit. A null Lost converts to false.
    if (loan.isEmpty() || loan.value(2).toBool() != lostAsShown)
        return false;
    const bool lost = lostAsShown;
    // Checked again by the write: a loan another program returned meanwhile is passed over.
    if (con.execute(s("UPDATE SAMPLEIO SET DateReturn = :D, Lost = FALSE, \"Return\" = FALSE WHERE RecordID = :R "
                      "AND DateReturn IS NULL AND COALESCE(Lost, FALSE) = :L"),
                    {{s("D"), QDate::currentDate()}, {s("R"), recordId}, {s("L"), lost}}) != 1)
        return false;
    // A lost loan's unit was written off: it comes back to neither the item nor its location.
    if (!lost) {
        // The holding describes the loan as it was, with its item and location and marked as out;
        // Move gets it first and an empty holding second. It runs before the commit, so an
        // exception from it also leaves the SAMPLEIO row as it was.
        SampleHolding out;
        out.item = loan.value(0).toString();
        out.itemLoc = loan.value(1).toInt();
        out.out = true;
        rules.Move(out, {});
    }
    unit.commit();
    return true;
}

void TfrmReturnSamples::ReturnTicked()
{
    // Made once for all the loans and outside the try block: if the settings cannot be read, the
    // error goes to the caller and no loan is touched.
    TSampleRules rules(*con_, SampleSettings::Read(*con_, {}));
    QList<std::pair<qint64, bool>> ticked;
    // The rows are copied out before anything is written, so the returns do not depend on the
    // list's position. Lost is taken as the user saw it, which lets ReturnLoan pass over a loan
    // that changed since.
    for (list_->first(); !list_->eof(); list_->next())
        if ((*list_)[s("Return")].asBoolean())
            ticked << std::pair{(*list_)[s("RecordID")].value().toLongLong(), (*list_)[s("Lost")].asBoolean()};
    for (const auto &[id, lost] : ticked) {
        try {
            ReturnLoan(*con_, rules, id, lost);
        } catch (const std::exception &) {
            // The loan stays out and listed; the others go on.
        }
    }
    // Loans that were refused or failed lose their ticks as well, so trying again means ticking
    // them again.
    clearTicks();
    edSample->clear();
    openList();
    edSample->setFocus();
}

bool TfrmReturnSamples::eventFilter(QObject *o, QEvent *e)
{
    if (o == dbgReturns && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        ui::runGuarded([this] { ToggleTick(); });
        // The key is consumed, so the grid does not also act on the space bar.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void ShowReturnSamples(const QString &id, bool isCustomer)
{
    const ModuleUser &user = CurrentModuleUser();
    // The right only presets First Found; the user can still change the box. The dialog lives on
    // the stack, so its destructor clears the ticks as soon as the modal run ends.
    TfrmReturnSamples form(dmSys()->MainCon(), id, isCustomer, CheckRights(user.userName, 36), ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::cm::samples
