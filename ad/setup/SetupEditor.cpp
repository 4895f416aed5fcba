// The one list-and-edit window every set-up table member is shown in.
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupParts.h"

#include "zarn/base/EditFields.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/LikePattern.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// The position in items becomes the button's id, and RefreshList() uses that id as the index into
// the member's finds or orders. The first button starts checked, so a group with items has a
// choice from the beginning. The button group is handed back through the reference and belongs to
// the box.
QGroupBox *radioGroup(int caption, const char *name, const QList<int> &items, QButtonGroup *&group, QWidget *parent)
{
    auto *box = new QGroupBox(LoadZarnResString(caption), parent);
    box->setObjectName(QLatin1String(name));
    group = new QButtonGroup(box);
    auto *lay = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(SetupText(items[i]), box);
        radio->setObjectName(QLatin1String(name) + QString::number(i));
        group->addButton(radio, i);
        lay->addWidget(radio);
    }
    if (!items.isEmpty())
        group->button(0)->setChecked(true);
    return box;
}

} // namespace

QString SetupText(int number)
{
    // Zero stands for no text, so a member can leave a caption out without a lookup.
    return number > 0 ? LoadZarnResString(number) : QString();
}

TfrmSetupEditor::TfrmSetupEditor(const TSetupMember &member, db::ConnectionPtr con, QWidget *parent)
    : QWidget(parent), m_(member), con_(std::move(con))
{
    // Drops the first character of the form's name: "TfrmSample" gives the object name
    // "frmSample".
    setObjectName(m_.form.mid(1));
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_.rules)
        rules_ = m_.rules();
    // Two data sets are kept on one connection: list_ feeds the grid through a query, table_ holds
    // the row being edited. Both must exist before build(), which connects to their signals.
    list_ = std::make_unique<db::Query>(con_);
    table_ = std::make_unique<db::Table>(con_, m_.table);
    table_->setIndexName(m_.index);
    build();
    // The rules get their turn after the widgets exist and before the first query, so what they
    // set up can already shape the list.
    if (rules_)
        rules_->prepare(*this);
    RefreshList();
    openTables();
    if (rules_)
        rules_->opened(*this);
    // The list was filled while the table was still closed, so the table has not followed it yet.
    // This call puts it on the row the grid shows.
    followList();
}

TfrmSetupEditor::~TfrmSetupEditor()
{
    // The open unit goes first. The cancel below fires afterCancel, and endUnit() then finds
    // nothing left to close.
    unit_.reset();
    if (table_ && Changing(*table_))
        table_->cancel();
}

QString TfrmSetupEditor::caption(bool listGroup) const
{
    // A fixed text wins over a numbered one. The list's group falls back to the window's caption
    // text when the member gives no listText of its own.
    if (!listGroup && !m_.fixedCaption.isEmpty())
        return m_.fixedCaption;
    if (listGroup && !m_.fixedListCaption.isEmpty())
        return m_.fixedListCaption;
    const int text = listGroup && m_.listText ? m_.listText : m_.captionText;
    if (m_.numberedCaption)
        return LoadZarnResString(listGroup ? 5380 : 5356, {text});
    return (listGroup ? QStringLiteral("Available ") : QStringLiteral("Edit ")) + LoadZarnResString(text);
}

void TfrmSetupEditor::build()
{
    setWindowTitle(caption(false));

    QList<int> findCaptions, orderCaptions;
    for (const TSetupFind &f : m_.finds)
        findCaptions << f.caption;
    for (const TSetupOrder &o : m_.orders)
        orderCaptions << o.caption;

    gbFind = new QGroupBox(LoadZarnResString(5033), this);
    gbFind->setObjectName(QStringLiteral("gbFind"));
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(QStringLiteral("edFind"));
    bbnFind = SetupButton(2007, "bbnFind", gbFind);
    bbnFind->setEnabled(false);
    rgFindBy = radioGroup(5034, "rgFindBy", findCaptions, findBy, gbFind);
    rgOrderBy = radioGroup(5035, "rgOrderBy", orderCaptions, orderBy, gbFind);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), gbFind);
    ckbDesc->setObjectName(QStringLiteral("ckbDesc"));
    auto *findLay = new QGridLayout(gbFind);
    findLay->addWidget(edFind, 0, 0, 1, 2);
    findLay->addWidget(bbnFind, 0, 2);
    optionsRow_ = new QHBoxLayout;
    optionsRow_->addWidget(rgFindBy);
    optionsRow_->addWidget(rgOrderBy);
    findLay->addLayout(optionsRow_, 1, 0, 1, 3);
    findLay->addWidget(ckbDesc, 2, 0, 1, 3);

    gbAvailable = new QGroupBox(caption(true), this);
    gbAvailable->setObjectName(QStringLiteral("gbAvailable"));
    grid = new ui::DBGrid(gbAvailable->title(), gbAvailable);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->horizontalHeader()->setStretchLastSection(true);
    auto *listLay = new QVBoxLayout(gbAvailable);
    listLay->addWidget(grid);

    auto *pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    bbnOK = SetupButton(2000, "bbnOK", pnlButtons);
    bbnEdit = SetupButton(2027, "bbnEdit", pnlButtons);
    bbnAdd = SetupButton(2006, "bbnAdd", pnlButtons);
    bbnDelete = SetupButton(2004, "bbnDelete", pnlButtons);
    bbnHelp = SetupButton(2003, "bbnHelp", pnlButtons);
    // Members that allow no adding or deleting don't show the button at all; updateButtons() looks
    // after the enabling of the others.
    bbnAdd->setVisible(m_.canAdd);
    bbnDelete->setVisible(m_.canDelete);
    bbnEdit->setEnabled(false);
    bbnDelete->setEnabled(false);
    auto *buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {bbnOK, bbnEdit, bbnAdd, bbnDelete, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(gbFind);
    left->addWidget(gbAvailable, 1);
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->addLayout(left, 1);
    top->addWidget(pnlButtons);
    resize(520, 420);

    WireFindBox(edFind, bbnFind, [this] { RefreshList(); });
    // Another find column empties the entry, since text typed for one column seldom suits the
    // next. Another order keeps the text and queries again.
    connect(findBy, &QButtonGroup::idClicked, edFind, &QLineEdit::clear);
    connect(orderBy, &QButtonGroup::idClicked, this, [this] { guarded([this] { RefreshList(); }); });
    connect(ckbDesc, &QCheckBox::toggled, this, [this] { guarded([this] { RefreshList(); }); });
    // OK just closes the window. Storing a pending row is left to closeEvent(), so each way of
    // closing gets the same treatment.
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { guarded([this] { Add(); }); });
    connect(bbnEdit, &QPushButton::clicked, this, [this] { guarded([this] { Edit(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { guarded([this] { Delete(); }); });
    connect(list_.get(), &db::DataSet::scrolled, this, &TfrmSetupEditor::followList);
    connect(table_.get(), &db::DataSet::stateChanged, this, &TfrmSetupEditor::updateButtons);
}

void TfrmSetupEditor::guarded(const std::function<void()> &action)
{
    // Actions started from a button run through here, so an exception ends as a shown message,
    // with its text kept in lastRefusal, and does not escape into Qt's event loop.
    RunShowingRefusal(action, &lastRefusal);
}

void TfrmSetupEditor::openTables()
{
    // The hooks are in place before the table opens. They give the rules their say and tie a
    // transaction to each store: beforePost begins it and checks, afterPost commits it, and a
    // failure or cancel gives it up.
    table_->onNewRecord = [this](db::DataSet &ds) {
        if (rules_)
            rules_->newRecord(*this, ds);
    };
    table_->beforeEdit = [this](db::DataSet &ds) {
        if (rules_)
            rules_->beforeEdit(*this, ds);
    };
    table_->beforePost = [this](db::DataSet &ds) {
        // The unit starts before the checks, so what they read and what is then written belong to
        // the same transaction. A failed check ends it at once and lets the refusal go on to the
        // caller.
        beginUnit();
        try {
            checkRow(ds);
        } catch (...) {
            endUnit(false);
            throw;
        }
        // A write the database refuses after the checks never reaches the
        // after-post step; its unit is given up as soon as control returns,
        // not held while the refusal is shown.
        QTimer::singleShot(0, this, [this] {
            // After a successful store the unit is already closed and this does nothing. The flag
            // covers rules that let events run while stored() is at work: the timer could fire in
            // the middle and would otherwise end a unit still in use.
            if (!inAfterPost_)
                endUnit(false);
        });
    };
    table_->afterPost = [this](db::DataSet &ds) {
        // The key is read before the rules run. They may set storedKey when the row ends up under
        // another key, and clearing it first keeps a value from an earlier store from being taken
        // for a new one.
        QVariant key = ds.fieldByName(m_.keyField).value();
        storedKey = QVariant();
        inAfterPost_ = true;
        try {
            if (rules_)
                rules_->stored(*this, ds);
            endUnit(true);
            inAfterPost_ = false;
        } catch (...) {
            // The row and what the rules wrote with it are gone again.
            inAfterPost_ = false;
            // The rollback has to come before the refresh, so the table reads the row as the
            // database now has it.
            endUnit(false);
            table_->refresh();
            throw;
        }
        if (storedKey.isValid()) {
            key = storedKey;
            table_->refresh();
        }
        // Fetches the list again, as the stored row may be new or sort elsewhere, and moves to it.
        ShowKey(key);
    };
    table_->afterCancel = [this](db::DataSet &) { endUnit(false); };
    table_->open();
    // Everything is hidden first and only the member's own fields are shown again, so a column the
    // member doesn't name stays out of view.
    for (const auto &f : table_->fields())
        f->visible = false;
    for (const TSetupField &sf : m_.fields) {
        db::Field &f = table_->fieldByName(sf.name);
        f.visible = sf.shown;
        f.readOnly = sf.readOnly;
        f.displayLabel = sf.label ? LoadZarnResString(sf.label) : sf.fixedLabel;
    }
}

void TfrmSetupEditor::beginUnit()
{
    // A store that failed between its checks and its write left its unit
    // open; it is given up before a new one starts.
    unit_.reset();
    unit_.emplace(*con_);
}

void TfrmSetupEditor::endUnit(bool commit)
{
    // Does nothing without an open unit. The timer, the cancel hook and the failure paths can thus
    // all call it without knowing which came first. Dropping a unit that was not committed undoes
    // its writes.
    if (!unit_)
        return;
    if (commit)
        unit_->commit();
    unit_.reset();
}

void TfrmSetupEditor::RefreshList()
{
    // checkedId() is -1 when no button is checked, which happens for a member without finds or
    // orders. Zero then stands in, and the tests for empty lists below keep it from being used as
    // an index.
    const int order = std::max(0, orderBy->checkedId());
    const int findIndex = std::max(0, findBy->checkedId());
    QStringList head;
    QString select = QStringLiteral("SELECT ") + m_.select.join(QStringLiteral(", "));
    // The sort expression travels as an extra column, so the order can name it simply. With the
    // columns CODE and NAME and the expression UPPER(NAME), the text reads "SELECT CODE, NAME,
    // UPPER(NAME) SORTFLD" and ends in "ORDER BY SORTFLD".
    if (!m_.orders.isEmpty())
        select += QStringLiteral(", ") + m_.orders.value(order).sortExpr + QStringLiteral(" SORTFLD");
    head << select << m_.from << m_.where;
    // The conditions begin with AND, so the member's where text must already hold a condition they
    // can extend.
    QStringList conditions;
    db::Params params;
    const QString text = edFind->text().trimmed();
    if (!text.isEmpty() && findIndex < m_.finds.size()) {
        const TSetupFind &f = m_.finds[findIndex];
        if (f.kind == FindKind::Like) {
            // Bound as typed: quotes, "%" and "_" are plain characters.
            conditions << QStringLiteral("AND UPPER(%1) LIKE :FIND").arg(f.column);
            params.insert(QStringLiteral("FIND"), db::LikePattern::Contains(text.toUpper()));
        } else {
            bool ok = false;
            // The C locale reads a point as the decimal sign whatever the user's settings are.
            const double number = QLocale::c().toDouble(text, &ok);
            const bool whole = ok && number == double(qint64(number));
            // Take "12.5" as the typed text: a Number column searches for 12.5, WholeOrRefused
            // throws, and the remaining kind for whole numbers gets "0=1" and an empty list. "abc"
            // gives an empty list for a Number column too.
            if (f.kind == FindKind::WholeOrRefused && !whole)
                throw EZarnException(6097);
            if (!ok || (f.kind != FindKind::Number && !whole)) {
                conditions << QStringLiteral("AND 0=1");
            } else {
                conditions << QStringLiteral("AND %1 = :FIND").arg(f.column);
                params.insert(QStringLiteral("FIND"), f.kind != FindKind::Number ? QVariant(qint64(number))
                                                                                  : QVariant(number));
            }
        }
    }
    if (rules_)
        rules_->listConditions(*this, conditions, params);
    const QString orderLine = m_.orders.isEmpty()
                                  ? QString()
                                  : (ckbDesc->isChecked() ? QStringLiteral("ORDER BY SORTFLD DESC")
                                                          : QStringLiteral("ORDER BY SORTFLD"));
    QStringList sql = head + conditions;
    if (!orderLine.isEmpty())
        sql << orderLine;
    // The closing waits until the find has been accepted. A refused number throws before this
    // point and leaves the old list on the screen.
    list_->close();
    list_->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        list_->setParam(it.key(), it.value());
    list_->setSql(sql);
    try {
        list_->open();
    } catch (const std::exception &) {
        // Shown again without the find, as the whole table.
        list_->close();
        // The second try is built from head alone, so the conditions and parameters of the rules
        // are left out along with the find.
        list_->clearParams();
        sql = head;
        if (!orderLine.isEmpty())
            sql << orderLine;
        list_->setSql(sql);
        list_->open();
    }
    lastSql_ = sql;
    // Set before the grid is bound, so it starts with the right columns. Names are compared
    // without regard to case, and SORTFLD stays hidden unless the member lists it.
    for (const auto &f : list_->fields()) {
        f->visible = false;
        for (const QString &col : m_.gridColumns)
            if (col.compare(f->name(), Qt::CaseInsensitive) == 0)
                f->visible = true;
    }
    for (const TSetupField &sf : m_.fields)
        if (db::Field *f = list_->findField(sf.name))
            f->displayLabel = sf.label ? LoadZarnResString(sf.label) : sf.fixedLabel;
    // Skipped during construction, when the table is still closed; the constructor then calls
    // opened() itself.
    if (rules_ && table_->isActive())
        rules_->opened(*this);
    grid->bind(list_.get());
    // A column of ticks or numbers shows its whole title too.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        grid->setColumnTextWidth(c, grid->columnWidth(c));
    ui::widenToColumns(*grid);
    followList();
}

bool TfrmSetupEditor::ShowKey(const QVariant &key)
{
    RefreshList();
    // The find still applies to the new list. A row that was just stored but doesn't match the
    // find text is not there, and the result is false.
    const bool found = list_->locate(m_.keyField, {key});
    followList();
    return found;
}

void TfrmSetupEditor::followList()
{
    const bool rows = list_->isActive() && !list_->isEmpty();
    // The table follows the grid while browsing. During an edit it must stay on its row, so
    // movements of the list are ignored until the edit is over.
    if (rows && table_->isActive() && !Changing(*table_))
        table_->locate(m_.keyField, {list_->fieldByName(m_.keyField).value()});
    updateButtons();
}

void TfrmSetupEditor::updateButtons()
{
    const bool browsing = table_->isActive() && table_->state() == db::DataSetState::Browse;
    const bool rows = list_->isActive() && !list_->isEmpty();
    bbnAdd->setEnabled(m_.canAdd && browsing);
    bbnEdit->setEnabled(browsing && rows);
    bbnDelete->setEnabled(m_.canDelete && browsing && rows);
    // The rules come last, so they can overrule the enabling done above.
    if (rules_)
        rules_->buttonsUpdated(*this);
}

void TfrmSetupEditor::checkRow(db::DataSet &ds)
{
    QString missing;
    // Each empty field adds a carriage return, its name and a comma. Two of them give
    // "\rCode,\rName,", and the last comma becomes a full stop. Text added by the rules' missing()
    // must end in a character that may be replaced in the same way.
    for (const TSetupRequired &r : m_.required)
        if (ds.fieldByName(r.field).asString().trimmed().isEmpty())
            missing += QStringLiteral("\r") + LoadZarnResString(r.text) + QLatin1Char(',');
    if (rules_)
        rules_->missing(*this, ds, missing);
    if (!missing.isEmpty()) {
        missing.back() = QLatin1Char('.');
        throw EZarnException(6009, {}, {missing});
    }
    if (m_.duplicateCheck)
        CheckDuplicate(ds);
    if (rules_)
        rules_->check(*this, ds);
}

void TfrmSetupEditor::CheckDuplicate(db::DataSet &ds)
{
    // The key column may carry the alias of the list query, which this query doesn't have.
    // section() keeps what follows the last point, so "c.CODE" becomes "CODE".
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :K").arg(m_.table, m_.keyColumn.section(QLatin1Char('.'), -1));
    db::Params params{{QStringLiteral("K"), ds.fieldByName(m_.keyField).value()}};
    // A row being edited is itself in the table under its key, so it is left out by its record
    // number. A new row has nothing to leave out.
    if (ds.state() == db::DataSetState::Edit) {
        sql += QStringLiteral(" AND %1 <> :R").arg(QLatin1String(db::RecNoColumn));
        params.insert(QStringLiteral("R"), ds.recordNumber());
    }
    if (con_->scalar(sql, params).toLongLong() > 0)
        throw EZarnException(6004, {m_.duplicateArg ? m_.duplicateArg : m_.itemText});
}

void TfrmSetupEditor::editRow()
{
    // The rules may show a dialog of their own; when there are none, or they decline, the general
    // field editor is used.
    if (!rules_ || !rules_->showDetails(*this))
        ShowEditFields(*table_, LoadZarnResString(m_.itemText), m_.picks);
    // The dialogs store the row themselves. One that is still in edit afterwards was left without
    // storing, so it is cancelled.
    if (Changing(*table_))
        table_->cancel();
    updateButtons();
}

void TfrmSetupEditor::Add()
{
    if (!m_.canAdd || !table_->isActive() || table_->state() != db::DataSetState::Browse)
        return;
    try {
        table_->append();
    } catch (const EZarnException &) {
        if (table_->state() == db::DataSetState::Insert)
            table_->cancel();
        throw;
    } catch (const db::SilentAbort &) {
        // Caught ahead of the general handler, so a silent abort is passed on as it is and not
        // wrapped into a message.
        throw;
    } catch (const std::exception &) {
        if (table_->state() == db::DataSetState::Insert)
            table_->cancel();
        if (!m_.wrapFailures)
            throw;
        // The cause is kept inside the new exception, so the message names the item and the reason
        // isn't lost.
        throw EZarnException(6543, {m_.itemText}, {}, std::current_exception());
    }
    editRow();
}

void TfrmSetupEditor::Edit()
{
    if (!table_->isActive() || table_->state() != db::DataSetState::Browse || list_->isEmpty())
        return;
    // The grid's row decides what is edited, so the table is moved to it again right before the
    // edit starts.
    table_->locate(m_.keyField, {list_->fieldByName(m_.keyField).value()});
    try {
        if (TdmSys *dm = dmSys())
            dm->EditRecord(*table_);
        else
            table_->edit();
    } catch (const EZarnException &) {
        if (table_->state() == db::DataSetState::Edit)
            table_->cancel();
        throw;
    } catch (const std::exception &) {
        if (table_->state() == db::DataSetState::Edit)
            table_->cancel();
        throw EZarnException(6544, {m_.itemText}, {}, std::current_exception());
    }
    editRow();
}

void TfrmSetupEditor::checkReferences(db::DataSet &ds)
{
    const QVariant key = ds.fieldByName(m_.keyField).value();
    // Counts the rows of other tables that use this key and stops at the first table with any. The
    // message names the item, the count and the table.
    for (const TSetupReference &r : m_.references) {
        const qint64 used = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :K").arg(r.table, r.column),
                                         {{QStringLiteral("K"), key}})
                                .toLongLong();
        if (used > 0)
            throw EZarnException(6047, {}, {LoadZarnResString(m_.itemText), QString::number(used),
                                            LoadZarnResString(r.tableText)});
    }
    if (rules_)
        rules_->checkDelete(*this, ds);
}

void TfrmSetupEditor::Delete()
{
    if (!m_.canDelete || !table_->isActive() || table_->state() != db::DataSetState::Browse || list_->isEmpty())
        return;
    const QVariant key = list_->fieldByName(m_.keyField).value();
    // The row may have gone since the list was read; there is then nothing to confirm or delete.
    if (!table_->locate(m_.keyField, {key}))
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {m_.itemText})))
        return;
    const bool checks = !m_.references.isEmpty() || rules_;
    if (checks)
        PleaseWait(LoadZarnResString(5014, {m_.itemText}));
    // When an exception leaves this block, the unit is destroyed before a handler runs. The
    // refresh in the handlers therefore sees the table after the rollback. The wait notice is
    // ended there as well, before the refusal is shown.
    try {
        // The checks read what the delete decides on inside its own unit.
        db::Transaction unit(*con_);
        checkReferences(*table_);
        table_->deleteRecord();
        unit.commit();
    } catch (const EZarnException &) {
        if (checks)
            PleaseWaitEnd();
        table_->refresh();
        throw;
    } catch (const std::exception &) {
        if (checks)
            PleaseWaitEnd();
        table_->refresh();
        if (!m_.wrapFailures)
            throw;
        throw EZarnException(6169, {m_.itemText}, {}, std::current_exception());
    }
    if (checks)
        PleaseWaitEnd();
    RefreshList();
    if (list_->isActive())
        list_->first();
    followList();
}

bool TfrmSetupEditor::StorePending()
{
    // True means that nothing stands in the way of closing: either no row was pending or it has
    // been stored. After a refusal the row stays in edit and the window stays open.
    if (!Changing(*table_))
        return true;
    try {
        table_->post();
    } catch (const db::SilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        lastRefusal = QString::fromUtf8(e.what());
        ui::showError(e);
        return false;
    }
    return true;
}

void TfrmSetupEditor::closeEvent(QCloseEvent *event)
{
    if (!StorePending()) {
        // The window deletes itself once a close is accepted, so ignoring the event is what keeps
        // the refused row and its message in reach of the user.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zarn::ad
