/*
 * Opens a batch's BATCHTTL record for editing and hooks its fields, so that changing the period
 * checks it and moves the date, and changing the total resets PRNJRNL. The rest serves picking and
 * Escape: BatchPickOn tells whether a pick is possible at the focused control, and RunBatchPick
 * carries it out by the same order of cases. Both find the control through HeaderPickField and
 * focusedEditor, so a new case has to go into both.
 */
#include "zarn/ledgers/BatchHeader.h"

#include "zarn/ledgers/Batch.h"
#include "zarn/ledgers/BatchFind.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractItemView>
#include <QEvent>
#include <algorithm>

namespace zarn::ledgers {

namespace {

QString hs(const char *s) { return QString::fromLatin1(s); }
constexpr int kBatchLabel = 215;

} // namespace

// Returns the header positioned on the batch and already in edit, or throws. The handlers are
// hooked up last, so creating a new batch does not run them.
std::unique_ptr<db::Table> OpenBatchHeader(TdmSys &sys, const TBatchHeaderOpen &open)
{
    auto header = std::make_unique<db::Table>(sys.MainCon(), hs("BATCHTTL"));
    header->setIndexName(hs("PK_BATCH"));
    new TBatchHeaderRules(*header, sys, hs("AR"), open.type);
    header->open();
    // "NEW" in any letter case creates a batch. It is posted at once, so the code below can put an
    // existing record into edit whichever way the batch was reached.
    if (open.batch.trimmed().compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0) {
        try {
            header->append();
            header->post();
        } catch (const std::exception &) {
            // A failed append or post can leave the table in insert state; cancelling drops the
            // half-made record before the error is wrapped.
            if (header->state() != db::DataSetState::Browse)
                header->cancel();
            throw EZarnException(6232, {kBatchLabel}, {}, std::current_exception());
        }
    } else if (!header->findKey({RightAligned(open.batch, 8)})) {
        // The typed number was right-aligned to eight characters to match the key, so "123" is
        // looked up with five leading blanks.
        throw EZarnException(6006, {kBatchLabel});
    }
    // Zero leaves the edit, and its error, to EditRecord; another number is the message shown with
    // the batch number when the record cannot be edited.
    if (open.lockedMessage == 0) {
        sys.EditRecord(*header);
    } else {
        try {
            header->edit();
        } catch (const std::exception &) {
            throw EZarnException(open.lockedMessage, {}, {(*header)[hs("BATCH")].asString().trimmed()},
                                 std::current_exception());
        }
    }
    // The handlers outlive this call, so they hold the table's address, which stays the same when
    // the unique_ptr is returned, and copies of the values from open. They refer to sys directly,
    // so sys must outlive the header.
    db::Table *h = header.get();
    const std::function<bool()> hasRows = open.hasRows;
    const int rowsLabel = open.rowsLabel;
    (*h)[hs("PERIOD")].onValidate = [&sys, hasRows, rowsLabel](db::Field &f) {
        // Refuses a period that is unknown, then one that is closed, then any change while the
        // batch has rows. A missing hasRows function skips the last test.
        db::Query q(sys.MainCon(), hs("SELECT CLOSED FROM PERIODS WHERE PERIOD = :P"));
        q.setParam(hs("P"), f.asString());
        q.open();
        if (q.isEmpty())
            throw EZarnException(6006, {153});
        if (q[hs("CLOSED")].asString().trimmed() == QLatin1String("Y"))
            throw EZarnException(6120);
        if (hasRows && hasRows())
            throw EZarnException(6235, {153, rowsLabel});
    };
    const bool keep = open.keepDateInPeriod;
    (*h)[hs("PERIOD")].onChange = [&sys, h, keep](db::Field &f) {
        db::Query q(sys.MainCon(), hs("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"));
        q.setParam(hs("P"), f.asString());
        q.open();
        if (q.isEmpty())
            return;
        db::Field &date = (*h)[hs("DATE")];
        // An invalid date makes DateInPeriod work from today. That happens when the field is null
        // or the caller did not ask to keep the date.
        const QDate placed = DateInPeriod(date.isNull() || !keep ? QDate() : date.asDate(), q[hs("START")].asDate(),
                                          q[hs("END")].asDate(), QDate::currentDate());
        // Writing an equal date would count as a change to the field.
        if (placed != date.asDate())
            date.setAsDate(placed);
    };
    // A changed control total is a change to the batch: its journal again.
    (*h)[hs("TOTAL")].onChange = [h](db::Field &) {
        if (h->state() == db::DataSetState::Edit)
            (*h)[hs("PRNJRNL")].setAsBoolean(false);
    };
    return header;
}

// Null gives a default Money. Text that Money cannot parse falls back to its value as a double,
// which is 0 for text that is no number.
db::Money MoneyOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.userType() == qMetaTypeId<db::Money>())
        return v.value<db::Money>();
    return db::Money::parse(v.toString()).value_or(db::Money::fromDouble(v.toDouble()));
}

// True means a value was picked and stored; a dismissed pick or a field other than DATE and PERIOD
// gives false.
bool PickBatchHeaderField(db::Table &header, const QString &field)
{
    if (field == QLatin1String("DATE")) {
        const auto date = ui::prompter().pickDate(LoadZarnResString(3002), header[hs("DATE")].asDate());
        if (date)
            header[hs("DATE")].setAsDate(*date);
        return date.has_value();
    }
    if (field != QLatin1String("PERIOD"))
        return false;
    DocPickSetup setup;
    // CLOSED may be null, and null <> 'Y' is not true in SQL, so open periods without a mark need
    // the second test.
    setup.sql = hs("SELECT P.PERIOD, P.START, P.\"END\" FROM PERIODS P WHERE ((CLOSED <> 'Y') OR (CLOSED IS NULL))");
    setup.title = hs("AR Period");
    setup.keyFields = hs("PERIOD");
    setup.columnTitles = ResStrings({3054, 3055, 3056});
    setup.findFields = {hs("PERIOD"), hs("START"), hs("END")};
    setup.findCaptions = setup.columnTitles;
    setup.radioCaptions = setup.columnTitles;
    QVariant picked;
    if (!RunDocPick(header.connectionPtr(), setup, picked))
        return false;
    header[hs("PERIOD")].setText(picked.toString());
    return true;
}

// Empty unless w is an edit bound to this very header on DATE or PERIOD. A null widget is
// accepted.
QString HeaderPickField(const QWidget *w, const db::Table &header)
{
    const auto *edit = qobject_cast<const ui::DBEdit *>(w);
    if (!edit || edit->link().dataSet() != &header)
        return {};
    const QString field = edit->link().fieldName().toUpper();
    return field == QLatin1String("DATE") || field == QLatin1String("PERIOD") ? field : QString();
}

bool HeaderDoubleClicked(QObject *watched, const QEvent *event, const db::Table &header,
                         const std::function<void()> &pick)
{
    auto *edit = qobject_cast<QWidget *>(watched);
    if (event->type() != QEvent::MouseButtonDblClick || HeaderPickField(edit, header).isEmpty())
        return false;
    // The clicked box gets the focus first, so a pick that goes by the focused control finds it.
    edit->setFocus();
    pick();
    return true;
}

namespace {

// The editor of the grid that has `focus` (or its cell editor); null for none.
ui::LineGridEditor *focusedEditor(const QWidget *focus, const QList<ui::LineGridEditor *> &editors)
{
    for (ui::LineGridEditor *editor : editors) {
        const QWidget *grid = editor->view();
        if (focus && grid && (focus == grid || grid->isAncestorOf(focus)))
            return editor;
    }
    return nullptr;
}

} // namespace

bool BatchPickOn(const QWidget *focus, const db::Table &header, const QList<ui::LineGridEditor *> &editors,
                 bool firstEmpty)
{
    if (!focus)
        return false;
    if (!HeaderPickField(focus, header).isEmpty())
        return true;
    ui::LineGridEditor *editor = focusedEditor(focus, editors);
    // An empty editor list gives null from value(0), which cannot equal the editor found.
    return editor && (editor->currentHasPick() || (editor == editors.value(0) && firstEmpty));
}

void RunBatchPick(const QWidget *focus, db::Table &header, const QList<ui::LineGridEditor *> &editors,
                  bool firstEmpty, const std::function<void(const QString &)> &begin)
{
    if (const QString field = HeaderPickField(focus, header); !field.isEmpty()) {
        PickBatchHeaderField(header, field);
        return;
    }
    ui::LineGridEditor *editor = focusedEditor(focus, editors);
    if (!editor)
        return;
    // While the first grid is empty there is no row to pick into, so a customer is chosen and
    // begin starts the entry with it.
    if (editor == editors.value(0) && firstEmpty) {
        if (const auto id = PickBatchCustomer(*dmSys(), QString()))
            begin(*id);
        return;
    }
    editor->pickCurrent();
}

// The handler returns false when nothing is being edited, leaving Escape to its usual meaning. It
// keeps the grid pointer and a reference to rows, so both must outlive it.
std::function<bool(int row)> EscapeBy(QAbstractItemView *grid, db::DataSet &rows, std::function<void()> cancel)
{
    return [grid, &rows, cancel = std::move(cancel)](int) {
        if (rows.state() == db::DataSetState::Browse)
            return false;
        // Read before cancel, which moves the cursor.
        const int column = grid->currentIndex().column();
        cancel();
        // The rows read again put the cursor on the first column.
        if (column >= 0 && grid->model() && grid->model()->rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(std::max(0, grid->currentIndex().row()), column));
        return true;
    };
}

// The current ID goes in as the starting point; nullopt means the pick was dismissed.
std::optional<QString> PickBatchCustomer(TdmSys &sys, const QString &current)
{
    QString id = current.trimmed();
    if (!picklists::CallCustomerPick(sys.MainCon(), id, sys.MultiAcct(), CurrentModuleUser().entity, false, true))
        return std::nullopt;
    return id;
}

} // namespace zarn::ledgers
