/*
 * Runs the modal dialog for invoice templates: page 0 lists them, page 1 shows one template's
 * description and lines. key_ names the current template and templateLock_ holds it while it is
 * open. A changed cell goes through takeCell(), which checks it, and putLine(), which stores the
 * line or keeps it in newLine_ until it is complete. Changing page, adding a line and leaving the
 * dialog first save the template through PostTemplate(), because lines need its key.
 * updateButtons() then fits the buttons to the page, the row and the edit state.
 */
#include "zarn/ad/KitForms.h"

#include "FormParts.h"
#include "KitFormParts.h"
#include "KitLineParts.h"
#include "zarn/ad/ItemDetDM.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QKeyEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

using forms::button;
using forms::openList;
using forms::t;
using namespace kitparts;

namespace {

// The item types a template line's default item may be picked from.
const TItemTypes kDefaultItemTypes{itProduct, itLabour, itNonInventory, itStockItem, itKit};

} // namespace

// ================================================================ invoice templates

TfrmInvTemplateControls::TfrmInvTemplateControls(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), con_(std::move(con))
{
    setObjectName(L("TfrmInvTemplateControls"));
    setWindowTitle(L("Invoice Template Controls"));
    auto *v = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    tsTemplates = addPage(pages, "tsTemplates", L("Templates"));
    tsDetails = addPage(pages, "tsDetails", L("Details"));
    v->addWidget(pages);

    auto *lv = new QVBoxLayout(tsTemplates);
    list_ = std::make_unique<db::Query>(con_);
    grid = namedGrid(list_.get(), t(395), tsTemplates, "grdList");
    lv->addWidget(grid);
    lv->addWidget(descriptionFind(tsTemplates, this, edFind, bbnFind, ckbDesc, t(3091), [this] { RefreshList(); }));
    openOnDoubleClick(grid, pages);

    auto *dv = new QVBoxLayout(tsDetails);
    edDescription = descriptionGroup(dv, tsDetails, L("Template Description"), L("Description : "), 50);
    auto *gbLines = new QGroupBox(L("Details"), tsDetails);
    auto *ll = new QVBoxLayout(gbLines);
    lines_ = std::make_unique<db::Query>(con_);
    gridLines = namedGrid(lines_.get(), gbLines->title(), gbLines, "grdLines");
    ll->addWidget(gridLines);
    dv->addWidget(gbLines);
    // A double click on "P" turns it over; on the default item it acts as
    // Pick while Pick is on.
    wireLineClicks(gridLines, this, [this](int column) { return ToggleUsePick(column); });

    bbnPick = button(2002, this, "bbnPick");
    bbnOK = button(2000, this, "bbnOK");
    bbnDelete = button(2004, this, "bbnDelete");
    bbnHelp = helpButton(this);
    bbnCopy = button(2030, this, "bbnCopy");
    bbnAdd = button(2006, this, "bbnAdd");
    auto *editLine = editLineButton(this);
    v->addLayout(buttonRow({bbnPick, bbnOK, bbnDelete, bbnHelp, bbnCopy, bbnAdd, editLine}));
    // "P" is visited by Enter but takes no typing (a blank turns it over);
    // with "P" the default item is picked when the template is used, so the
    // default cell takes neither typing nor Pick.
    linesEditor_ = new ui::LineGridEditor(
        gridLines,
        {ui::LineGridColumn(L("DESC")), ui::LineGridColumn(L("USEPICK")).untyped(),
         ui::LineGridColumn(L("DEFAULT")).picked(itemPick(kDefaultItemTypes), ui::PickByButton | ui::PickByDoubleClick),
         ui::LineGridColumn(L("CLASS"), ui::CellKind::Choice)});
    linesEditor_->setTabMoves(false);
    // The rules look at a line as a whole, so the current row is read, one cell replaced and the
    // result put back. If takeCell() throws, putLine() is not reached and the line stays as it
    // was.
    linesEditor_->setStore([this](int, const QString &field, const QString &text) {
        TInvTemplateLine line = lineAt();
        takeCell(line, field, text);
        putLine(line);
    });
    linesEditor_->setAllowed([this](int, const QString &field) {
        return field.compare(L("DEFAULT"), Qt::CaseInsensitive) != 0 || !lines_->fieldByName(L("USEPICK")).value().toBool();
    });
    // The class is chosen from the item classes, in the cell itself.
    linesEditor_->setChoices([this](const QString &) {
        QList<QPair<QString, QString>> classes;
        // Queried at each call and not kept, so the choices are those in the table at that moment.
        db::Query q(con_, L("SELECT CLASS, CLASSDESC FROM ITEMCLASS ORDER BY CLASS"));
        q.open();
        for (; !q.eof(); q.next())
            classes.append({q.fieldByName(L("CLASS")).value().toString(), q.fieldByName(L("CLASSDESC")).value().toString()});
        return classes;
    });
    // Enter goes column by column, from the class to the next line's first
    // column and to a new line after the last.
    typeNewRows(linesEditor_, newLine_, *lines_, "DK", [this] { Add(); }, [this] { RefreshLines(); });
    wireLinePick(bbnPick, this, *linesEditor_);
    // After the editor's, so that this window's keys of the grid come first.
    gridLines->installEventFilter(this);
    // accept() is overridden below and saves before it closes.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    onClick(bbnAdd, this, [this] { Add(); });
    onClick(editLine, this, [this] { EditLine(); });
    onClick(bbnDelete, this, [this] { Delete(); });
    onClick(bbnCopy, this, [this] { Copy(); });
    markEdits(edDescription, this, dirty_, [this] { updateButtons(); });
    // Adding the first tab emits currentChanged too; connected earlier, showPage() would run
    // before the lists and buttons it works on were there.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) { showPage(page); });
    RefreshList();
    edFind->setFocus();
    resize(560, 400);
}

TfrmInvTemplateControls::~TfrmInvTemplateControls() = default;

// Stores the pending line before the template is left, and reports false when the user must stay.
// Add() starts a line with all cells blank, so a single filled cell or a set "P" makes it count as
// typed; an untouched row does not.
bool TfrmInvTemplateControls::postNewLine()
{
    const bool typed = newLine_ && (!newLine_->desc.trimmed().isEmpty() || !newLine_->defaultItem.trimmed().isEmpty() ||
                                    !newLine_->cls.trimmed().isEmpty() || newLine_->usePick);
    return postNewRow<TInvTemplateLine>(*con_, newLine_, typed,
                                        [](db::Connection &c, TInvTemplateLine &l) { StoreInvTemplateLine(c, l); });
}

void TfrmInvTemplateControls::RefreshList()
{
    openList(*list_, InvTemplateListQuery(edFind->text(), ckbDesc->isChecked()));
    hideFields(*list_, {"KEY", "SORTFLD"});
    label(*list_, "DESC", L("Description"));
    grid->bind(list_.get());
    // Key 0 stands for no current template, as after a deletion; otherwise the template last
    // worked on is selected again, since reopening loses the row.
    if (key_ != 0)
        list_->locate(L("KEY"), {key_});
    updateButtons();
}

void TfrmInvTemplateControls::RefreshLines()
{
    lines_->close();
    lines_->clearParams();
    // DESC, DEFAULT and KEY are words of SQL itself, so as column names they need the brackets.
    QString sql = L("SELECT DK, [DESC], USEPICK, [DEFAULT], CLASS, 0 AS NEWROW FROM InvTempD WHERE [KEY] = :K");
    // The line being typed shows as the last row, DK 0, until it is stored.
    if (newLine_) {
        // The casts give the typed row the column types of the stored ones; a bare parameter in a
        // select list has no type of its own. The lengths 50, 15 and 3 are those to which the
        // cells are cut when typed.
        sql += L(" UNION ALL SELECT 0, CAST(:N1 AS VARCHAR(50)), CAST(:N2 AS BOOLEAN), CAST(:N3 AS VARCHAR(15)), "
                 "CAST(:N4 AS VARCHAR(3)), 1");
        lines_->setParam(L("N1"), newLine_->desc);
        lines_->setParam(L("N2"), newLine_->usePick);
        lines_->setParam(L("N3"), newLine_->defaultItem);
        lines_->setParam(L("N4"), newLine_->cls);
    }
    lines_->setSql(sql + L(" ORDER BY NEWROW, DK"));
    lines_->setParam(L("K"), key_);
    lines_->open();
    hideFields(*lines_, {"DK", "NEWROW"});
    label(*lines_, "DESC", L("Description"));
    label(*lines_, "USEPICK", t(3095));
    label(*lines_, "DEFAULT", t(3093));
    label(*lines_, "CLASS", L("Class"));
    widths(*lines_, {{"DESC", 30}, {"USEPICK", 2}, {"DEFAULT", 15}, {"CLASS", 5}});
    gridLines->bind(lines_.get());
    followCell(*gridLines, this, cellMoved_, columnMoved_, [this] { updateButtons(); });
    updateButtons();
}

bool TfrmInvTemplateControls::eventFilter(QObject *watched, QEvent *event)
{
    // Pick is on only while the default item's column is being worked in, so the buttons are
    // checked again when the focus comes or goes. The event still goes its normal way.
    if (watched == gridLines && focusMoves(event)) {
        const bool r = QDialog::eventFilter(watched, event);
        updateButtons();
        return r;
    }
    // A blank on "P" turns the mark over and is used up here; in other columns the key is passed
    // on, so it can be typed into the cell.
    if (watched == gridLines && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && usePickAt(gridLines->currentIndex().column())) {
        ui::runGuarded([this] { ToggleUsePick(gridLines->currentIndex().column()); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Tells whether a grid column is the "P" mark, by field name and not by position, so the test
// holds if columns are added or moved. Before the grid has a model, the answer is no.
bool TfrmInvTemplateControls::usePickAt(int column) const
{
    const db::Field *f = gridLines->dataSetModel() ? gridLines->dataSetModel()->fieldAt(column) : nullptr;
    return f && f->name().compare(QLatin1String("USEPICK"), Qt::CaseInsensitive) == 0;
}

// Used by the double click and by the space key. False means the column was not "P" or there is no
// line, and nothing was changed.
bool TfrmInvTemplateControls::ToggleUsePick(int column)
{
    if (!usePickAt(column) || lines_->isEmpty())
        return false;
    TInvTemplateLine line = lineAt();
    line.usePick = !line.usePick;
    putLine(line);
    // With "P" the class is what is left to fill; without, the item.
    const QLatin1String next(line.usePick ? "CLASS" : "DEFAULT");
    // The target column is looked up after putLine(), because storing may have refreshed the rows.
    // Moving there takes the user straight to the cell still to be filled.
    if (ui::DataSetModel *m = gridLines->dataSetModel())
        for (int c = 0; c < m->columnCount(); ++c)
            if (const db::Field *f = m->fieldAt(c); f && f->name().compare(next, Qt::CaseInsensitive) == 0)
                gridLines->setCurrentIndex(gridLines->model()->index(gridLines->currentIndex().row(), c));
    updateButtons();
    return true;
}

// Puts an item into the current line's default cell from outside the grid. It answers false away
// from the Details page, without a line, or when "P" is set, since such a line has its item picked
// later.
bool TfrmInvTemplateControls::PickLineDefault(const QString &item)
{
    if (pages->currentIndex() != 1 || lines_->isEmpty() || lines_->fieldByName(L("USEPICK")).value().toBool())
        return false;
    // Taken as if typed: the line takes the item's class.
    TInvTemplateLine line = lineAt();
    takeCell(line, L("DEFAULT"), item);
    putLine(line);
    return true;
}

// Applies one typed cell to the line. A field that is neither DEFAULT nor CLASS is taken as the
// description; "P" does not come this way, as its column is untyped and ToggleUsePick() handles
// it.
void TfrmInvTemplateControls::takeCell(TInvTemplateLine &line, const QString &field, const QString &text) const
{
    if (field.compare(L("DEFAULT"), Qt::CaseInsensitive) == 0) {
        const QString code = typed(text, 15);
        // Checked before the line is touched, so a refused item leaves both the old item and the
        // old class in place.
        const QString cls = CheckInvTemplateDefault(*con_, code, line.usePick);
        line.defaultItem = code;
        // An item without a class does not wipe out the one already chosen: with class "A" in the
        // line and an empty answer, "A" stays.
        if (!cls.isEmpty())
            line.cls = cls;
    } else if (field.compare(L("CLASS"), Qt::CaseInsensitive) == 0) {
        line.cls = text.trimmed().left(3);
    } else {
        line.desc = text.trimmed().left(50);
    }
}

// Copies the current row into a line under the current template. For the row still being typed DK
// reads as 0, the value the union in RefreshLines() gives it.
TInvTemplateLine TfrmInvTemplateControls::lineAt() const
{
    TInvTemplateLine line;
    line.key = key_;
    line.dk = lines_->fieldByName(L("DK")).value().toDouble();
    line.desc = lines_->fieldByName(L("DESC")).value().toString().trimmed();
    line.usePick = lines_->fieldByName(L("USEPICK")).value().toBool();
    line.defaultItem = lines_->fieldByName(L("DEFAULT")).value().toString();
    line.cls = lines_->fieldByName(L("CLASS")).value().toString();
    return line;
}

void TfrmInvTemplateControls::putLine(TInvTemplateLine line)
{
    // The new row waits until the cells the rules require are filled.
    const bool whole = !line.desc.trimmed().isEmpty() && (line.usePick || !line.defaultItem.trimmed().isEmpty()) &&
                       !line.cls.trimmed().isEmpty();
    // With "P" set, a description and a class make the line whole; without it, the default item is
    // needed as well. An incomplete new row is kept in newLine_ and not sent to the table.
    putGridLine<TInvTemplateLine>(
        *con_, *gridLines, *lines_, line, &TInvTemplateLine::dk, newLine_, whole, "InvTempD", "DK",
        [](db::Connection &c, TInvTemplateLine &l) { StoreInvTemplateLine(c, l); }, [this] { RefreshLines(); });
    updateButtons();
}

void TfrmInvTemplateControls::updateButtons()
{
    const bool details = pages->currentIndex() == 1;
    const bool listAny = list_->isActive() && !list_->isEmpty();
    const bool linesAny = details && lines_->isActive() && !lines_->isEmpty();
    // Delete has three uses: a template on the list, a line on Details, or cancelling while the
    // description is edited or the template is new. The last one must work without lines, hence
    // the extra flags here.
    bbnDelete->setEnabled(details ? (linesAny || dirty_ || inserting_) : listAny);
    bbnDelete->setText(details && (dirty_ || inserting_) ? t(2005) : t(2004));
    bbnCopy->setEnabled(!details && listAny);
    // linesAny stands first because USEPICK can be read only when there is a current row.
    bbnPick->setEnabled(linesAny && !lines_->fieldByName(L("USEPICK")).value().toBool() &&
                        workingInColumn(*gridLines, "DEFAULT"));
    if (auto *edit = findChild<QPushButton *>(L("bbnEditLine")))
        edit->setEnabled(linesAny && !onNewRow(*lines_, "DK"));
}

// Saves the description when the template is new or changed. Callers take false as not saved and
// stay where they are. StoreInvTemplate() returns the key, so a template just made can receive
// lines afterwards.
bool TfrmInvTemplateControls::PostTemplate()
{
    return postRecord<double>(
        *con_, dirty_, inserting_, key_, templateLock_, "InvTempM", "KEY",
        [this](double key) { return StoreInvTemplate(*con_, key, edDescription->text().trimmed()); },
        [this] { updateButtons(); });
}

// Moves the page on the program's own account, with the buttons brought into line at once.
void TfrmInvTemplateControls::setPage(int page)
{
    quietly(pages, page);
    updateButtons();
}

void TfrmInvTemplateControls::showPage(int page)
{
    // The template is saved before its pending line, and a failure of either stops the move. On
    // the way in, the record is held and key_ set first, since RefreshLines() selects by key_.
    showListOrRecord(
        page, [this](int p) { setPage(p); }, templateLock_, inserting_, *list_,
        [this] { return PostTemplate() && postNewLine(); }, [this] { RefreshList(); },
        [this] {
            holdListRecord(*con_, *list_, "InvTempM", "KEY", "DESC", templateLock_, key_, newLine_, edDescription, dirty_);
            RefreshLines();
        });
}

// Edits one line in a small dialog and returns true once it is stored. It works on a copy, so
// after Cancel the caller's line is unchanged. The handlers capture local variables by reference,
// which is sound because runModal() returns before these go out of scope.
bool TfrmInvTemplateControls::editLine(TInvTemplateLine &line, bool inserting)
{
    QDialog dlg;
    dlg.setObjectName(L("TfrmInvTemplateLine"));
    dlg.setWindowTitle(t(172));
    auto *v = new QVBoxLayout(&dlg);
    auto *g = new QGroupBox(t(172), &dlg);
    auto *f = new QFormLayout(g);
    auto *edDesc = new QLineEdit(line.desc, g);
    edDesc->setObjectName(L("edLineDesc"));
    edDesc->setMaxLength(50);
    auto *ckbPick = new QCheckBox(t(3095), g);
    ckbPick->setObjectName(L("ckbUsePick"));
    ckbPick->setChecked(line.usePick);
    auto *edDefault = new QLineEdit(line.defaultItem.trimmed(), g);
    edDefault->setObjectName(L("edDefault"));
    auto *cbClass = new QComboBox(g);
    cbClass->setObjectName(L("cbLineClass"));
    fillChoice(cbClass, con_, L("SELECT CLASS, CLASS FROM ITEMCLASS ORDER BY CLASS"));
    choose(cbClass, line.cls);
    f->addRow(L("Description :"), edDesc);
    f->addRow(QString(), ckbPick);
    f->addRow(t(3093) + L(" :"), edDefault);
    f->addRow(L("Class :"), cbClass);
    v->addWidget(g);
    auto *pick = button(2002, &dlg, "bbnLinePick");
    auto *ok = button(2000, &dlg, "bbnLineOK");
    auto *cancel = button(2001, &dlg, "bbnLineCancel");
    // Were Pick to take the focus, leaving the item box would first check whatever was half typed
    // in it.
    pick->setFocusPolicy(Qt::NoFocus);
    v->addLayout(buttonRow({pick, ok, cancel}));
    // The last accepted item. The box may hold other text for a while, but only this value is
    // stored.
    QString item = line.defaultItem;
    const auto setDefault = [&](const QString &text) {
        const QString code = typed(text, 15);
        QString cls;
        const bool accepted = ui::runGuarded([&] { cls = CheckInvTemplateDefault(*con_, code, ckbPick->isChecked()); });
        if (accepted) {
            item = code;
            if (!cls.isEmpty())
                choose(cbClass, cls);
        }
        // Written back in both cases: if "A100" was accepted before and "ZZZ" is refused, the box
        // returns to "A100". An accepted code is shown trimmed.
        edDefault->setText(item.trimmed());
        return accepted;
    };
    const auto pickState = [&] {
        // With "P" the item is picked when the template is used.
        pick->setEnabled(!ckbPick->isChecked());
        edDefault->setReadOnly(ckbPick->isChecked());
    };
    pickState();
    QObject::connect(ckbPick, &QCheckBox::toggled, &dlg, pickState);
    QObject::connect(edDefault, &QLineEdit::editingFinished, &dlg, [&] {
        // editingFinished also comes when the text was not changed; comparing first avoids a
        // needless check, which could also replace a class the user had just chosen by hand.
        if (edDefault->text().trimmed() != item.trimmed())
            setDefault(edDefault->text());
    });
    QObject::connect(pick, &QPushButton::clicked, &dlg, [&] {
        QString picked;
        orders::PickItem(item, kDefaultItemTypes, false, true, {}, picked);
        // Nothing picked means the user gave up, and the present item stays.
        if (!picked.isEmpty())
            setDefault(picked);
    });
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    TInvTemplateLine edited = line;
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&] {
        // Text not yet accepted is checked now; otherwise OK would store the previous item without
        // a word. A refusal keeps the dialog open.
        if (edDefault->text().trimmed() != item.trimmed() && !setDefault(edDefault->text()))
            return;
        edited.desc = edDesc->text().trimmed();
        edited.usePick = ckbPick->isChecked();
        edited.defaultItem = item;
        edited.cls = cbClass->currentData().toString();
        // The dialog closes only after the line is stored, so after an error the entries are still
        // there to correct.
        if (ui::runGuarded([&] { StoreInvTemplateLine(*con_, edited); }))
            dlg.accept();
    });
    Q_UNUSED(inserting);
    if (ui::prompter().runModal(dlg) != QDialog::Accepted)
        return false;
    line = edited;
    return true;
}

// On the list this starts a new template, on Details a new line. The line is not stored here; it
// is opened as the grid's last row and typed in its cells.
void TfrmInvTemplateControls::Add()
{
    if (pages->currentIndex() == 0) {
        startNewRecord(key_, templateLock_, inserting_, newLine_, edDescription, [this](int p) { setPage(p); },
                       [this] { RefreshLines(); });
        updateButtons();
        return;
    }
    // A template still being made is saved first, so the line has its key.
    if (!PostTemplate())
        return;
    TInvTemplateLine fresh;
    fresh.key = key_;
    openNewRow(newLine_, fresh, *linesEditor_, L("DESC"), [this] { RefreshLines(); });
    updateButtons();
}

void TfrmInvTemplateControls::EditLine()
{
    // A row not yet stored is completed in the grid, since the line window works on an existing
    // record.
    if (pages->currentIndex() != 1 || lines_->isEmpty() || onNewRow(*lines_, "DK"))
        return;
    TInvTemplateLine line = lineAt();
    if (editGridLine<TInvTemplateLine, double>(
            *con_, line, &TInvTemplateLine::dk, *lines_, "InvTempD", "DK",
            [this](TInvTemplateLine &l) { return editLine(l, false); }, [this] { RefreshLines(); }))
        updateButtons();
}

void TfrmInvTemplateControls::Delete()
{
    const bool details = pages->currentIndex() == 1;
    if (details && (dirty_ || inserting_)) {
        // Kept before the flags are cleared, because the two cases differ: a new template is given
        // up and the list shown, a stored one gets its description back from the table. Lines
        // already stored are not undone by this.
        const bool wasNew = inserting_;
        inserting_ = dirty_ = false;
        if (wasNew) {
            setPage(0);
            RefreshList();
        } else {
            edDescription->setText(
                con_->scalar(L("SELECT [DESC] FROM InvTempM WHERE [KEY] = :K"), {{L("K"), key_}}).toString().trimmed());
        }
        updateButtons();
        return;
    }
    if (!details) {
        if (list_->isEmpty() || !ui::confirm(5002, LoadZarnResString(5002, {154})))
            return;
        const double key = list_->fieldByName(L("KEY")).value().toDouble();
        // The template is locked while it is deleted; the lock goes when this block is left, after
        // the list has been refreshed.
        TRowLock held(*con_, L("InvTempM"), L("KEY"), key);
        DeleteInvTemplate(*con_, key);
        // Back to no current template, so the refresh does not search for the deleted one.
        key_ = 0;
        RefreshList();
        return;
    }
    deleteGridLine<double>(
        *con_, newLine_, *lines_, "InvTempD", "DK", 172,
        [](db::Connection &c, double dk) { DeleteInvTemplateLine(c, dk); }, [this] { RefreshLines(); });
}

void TfrmInvTemplateControls::Copy()
{
    if (list_->isEmpty() || !ui::confirm(5047, LoadZarnResString(5047, {154})))
        return;
    // The copy becomes the current template, so RefreshList() places the list on it and not on the
    // one it was made from.
    key_ = CopyInvTemplate(*con_, list_->fieldByName(L("KEY")).value().toDouble());
    RefreshList();
}

// Closes only when the template and then its pending line are stored; if either fails, the dialog
// stays open.
void TfrmInvTemplateControls::accept()
{
    if (!PostTemplate() || !postNewLine())
        return;
    QDialog::accept();
}

// Escape and the window's close box end here, and they save just as OK does. An edit is given up
// with the cancel button on the Details page, not by closing.
void TfrmInvTemplateControls::reject()
{
    if (!PostTemplate() || !postNewLine())
        return;
    QDialog::reject();
}

void ShowInvTemplateControls()
{
    TdmSys *dm = dmSys();
    if (!dm)
        return;
    ui::runGuarded([&] {
        // Built inside the guard because the constructor already opens the list query, and an
        // error there should be reported in the same way as one that comes later.
        TfrmInvTemplateControls dlg(dm->MainCon());
        ui::prompter().runModal(dlg);
    });
}

} // namespace zarn::ad
