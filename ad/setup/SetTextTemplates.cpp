// The set-text templates window: a list of templates, a template's lines in
// their order with the four moves, and a line's text and options.
#include "zarn/ad/SetupAccounts.h"
#include "zarn/ad/SetupParts.h"
#include "zarn/ad/SetupWindows.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// Lets the user edit text templates on three pages: the list, one template with its ordered lines,
// and one line with its text and options. Moving between pages, adding, previewing and closing go
// through StorePending, which saves the page's changes and stops the step when the save is
// refused. The grids show read queries that are reopened after changes; loading_ keeps that
// reopening, and page moves made by the code, from starting the signal handlers again. shownPage_
// holds the page whose data is in hand, and editingLine_ is -1 for no line, 0 for a new one,
// otherwise the line's ID.
QString st(const char *t) { return QLatin1String(t); }

// Adding the widget to the layout makes the box its parent, so the box then owns it, whatever
// parent it was created with.
QGroupBox *boxed(const QString &title, QWidget *inner, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    (new QVBoxLayout(box))->addWidget(inner);
    return box;
}

} // namespace

// Returns a reference to one shared function object, so assigning to the result installs the
// preview routine. Until then it is empty, the Preview button stays off and Preview returns at
// once.
std::function<void(db::ConnectionPtr, qint64)> &SetTextPreview()
{
    static std::function<void(db::ConnectionPtr, qint64)> routine;
    return routine;
}

TfrmEditSetTextTemplates::TfrmEditSetTextTemplates(db::ConnectionPtr con, QWidget *parent)
    : QWidget(parent), con_(std::move(con)), templates_(std::make_unique<db::Table>(con_, st("SetTextTemplates"))),
      list_(std::make_unique<db::Query>(con_)), lines_(std::make_unique<db::Query>(con_)),
      options_(std::make_unique<db::Query>(con_))
{
    setObjectName(st("frmEditSetTextTemplates"));
    setWindowTitle(st("Edit Set Text Templates"));
    // An accepted close deletes the window. closeEvent ignores the event when pending changes
    // cannot be stored, which keeps the window and its text alive.
    setAttribute(Qt::WA_DeleteOnClose);
    templates_->setIndexName(st("PK_ID"));
    // The exception stops the post, so no template is stored with a blank description.
    // StorePending catches it and reports failure to its caller.
    templates_->beforePost = [](db::DataSet &ds) {
        if (ds.fieldByName(st("Descript")).asString().trimmed().isEmpty())
            throw EZarnException(6009, {}, {QStringLiteral("\r") + LoadZarnResString(162) + QLatin1Char('.')});
    };
    templates_->afterPost = [this](db::DataSet &ds) {
        // Taken before RefreshList, which reopens the list and lets followList move templates_ to
        // the list's row. Read afterwards, the ID could belong to another template.
        const QVariant id = ds.fieldByName(st("ID")).value();
        RefreshList();
        list_->locate(st("ID"), {id});
    };
    templates_->open();
    templates_->fieldByName(st("ID")).visible = false;
    templates_->fieldByName(st("Descript")).displayLabel = LoadZarnResString(3007);

    pages = new QTabWidget(this);
    // List.
    auto *listPage = new QWidget;
    edFind = new QLineEdit(listPage);
    edFind->setObjectName(st("edFind"));
    bbnFind = SetupButton(2007, "bbnFind", listPage);
    ckbDesc = new QCheckBox(LoadZarnResString(5036), listPage);
    auto *findBox = new QGroupBox(LoadZarnResString(5033), listPage);
    auto *fl = new QHBoxLayout(findBox);
    fl->addWidget(edFind, 1);
    fl->addWidget(bbnFind);
    fl->addWidget(ckbDesc);
    // Created without a dataset; RefreshList binds it to list_ after each reopening.
    grdTemplates = new ui::DBGrid(st("Templates"), listPage);
    grdTemplates->setObjectName(st("grdTemplates"));
    grdTemplates->horizontalHeader()->setStretchLastSection(true);
    auto *ll = new QVBoxLayout(listPage);
    ll->addWidget(boxed(st("Templates"), grdTemplates, listPage), 1);
    ll->addWidget(findBox);
    pages->addTab(listPage, st("List"));
    // Details.
    auto *detailPage = new QWidget;
    edTemplate = new QLineEdit(detailPage);
    edTemplate->setObjectName(st("edTemplate"));
    edTemplate->setMaxLength(50);
    grdLines = new ui::DBGrid(lines_.get(), st("Lines"), detailPage);
    grdLines->setObjectName(st("grdLines"));
    grdLines->horizontalHeader()->setStretchLastSection(true);
    bbnFirst = new QPushButton(st("|<"), detailPage);
    bbnBack = new QPushButton(st("<"), detailPage);
    bbnForward = new QPushButton(st(">"), detailPage);
    bbnLast = new QPushButton(st(">|"), detailPage);
    auto *moves = new QVBoxLayout;
    for (QPushButton *b : {bbnFirst, bbnBack, bbnForward, bbnLast})
        moves->addWidget(b);
    moves->addStretch();
    auto *linesBox = new QGroupBox(st("Lines"), detailPage);
    auto *lb = new QHBoxLayout(linesBox);
    lb->addWidget(grdLines, 1);
    lb->addLayout(moves);
    auto *dl = new QVBoxLayout(detailPage);
    dl->addWidget(boxed(st("Description"), edTemplate, detailPage));
    dl->addWidget(linesBox, 1);
    pages->addTab(detailPage, st("Details"));
    // Line details.
    auto *linePage = new QWidget;
    edLine = new QLineEdit(linePage);
    edLine->setObjectName(st("edLine"));
    edLine->setMaxLength(50);
    mmText = new QPlainTextEdit(linePage);
    mmText->setObjectName(st("mmText"));
    grdOptions = new ui::DBGrid(options_.get(), st("Options"), linePage);
    grdOptions->setObjectName(st("grdOptions"));
    grdOptions->horizontalHeader()->setStretchLastSection(true);
    auto *pl = new QVBoxLayout(linePage);
    pl->addWidget(boxed(st("Description"), edLine, linePage));
    pl->addWidget(boxed(st("Text"), mmText, linePage), 1);
    pl->addWidget(boxed(st("Options"), grdOptions, linePage), 1);
    pages->addTab(linePage, st("Line Details"));

    bbnClose = SetupButton(2156, "bbnClose", this);
    bbnAdd = SetupButton(2006, "bbnAdd", this);
    bbnDelete = SetupButton(2004, "bbnDelete", this);
    bbnInsertOption = new QPushButton(st("Insert Option"), this);
    bbnInsertOption->setObjectName(st("bbnInsertOption"));
    bbnPreview = new QPushButton(st("Preview"), this);
    bbnPreview->setObjectName(st("bbnPreview"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {bbnClose, bbnAdd, bbnDelete, bbnInsertOption, bbnPreview})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pages, 1);
    top->addLayout(buttons);
    resize(620, 460);

    WireFindBox(edFind, bbnFind, [this] { RefreshList(); });
    connect(ckbDesc, &QCheckBox::toggled, this, [this] { guarded([this] { RefreshList(); }); });
    connect(bbnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { guarded([this] { Add(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { guarded([this] { Delete(); }); });
    connect(bbnInsertOption, &QPushButton::clicked, this, [this] { guarded([this] { InsertOption(); }); });
    connect(bbnPreview, &QPushButton::clicked, this, [this] { guarded([this] { Preview(); }); });
    const std::pair<QPushButton *, TLineMove> moveButtons[] = {
        {bbnFirst, TLineMove::First}, {bbnBack, TLineMove::Back}, {bbnForward, TLineMove::Forward}, {bbnLast, TLineMove::Last}};
    for (const auto &[b, how] : moveButtons)
        connect(b, &QPushButton::clicked, this, [this, how] { guarded([this, how] { MoveLine(int(how)); }); });
    connect(grdOptions, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { ToggleOption(); }); });
    connect(grdLines, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { ShowPage(2); }); });
    // Fires after the tab bar has moved. ShowPage then decides whether the move stands; moves made
    // by setPage are skipped here through loading_.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (loading_)
            return;
        guarded([this, page] { ShowPage(page); });
    });
    connect(list_.get(), &db::DataSet::scrolled, this, [this] {
        if (!loading_)
            guarded([this] { followList(); });
    });
    // What the user last entered on the line's page decides Insert Option.
    for (QWidget *w : {static_cast<QWidget *>(edLine), static_cast<QWidget *>(mmText), static_cast<QWidget *>(grdOptions)})
        w->installEventFilter(this);
    connect(edTemplate, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(edLine, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    connect(mmText, &QPlainTextEdit::textChanged, this, [this] { updateButtons(); });
    connect(lines_.get(), &db::DataSet::scrolled, this, [this] {
        if (!loading_)
            guarded([this] {
                readOptions();
                updateButtons();
            });
    });
    // Comes last because it runs through followList, readLines and updateButtons, which use the
    // queries and the widgets of all three pages.
    RefreshList();
}

TfrmEditSetTextTemplates::~TfrmEditSetTextTemplates() = default;

void TfrmEditSetTextTemplates::guarded(const std::function<void()> &action) { RunShowingRefusal(action, &lastRefusal); }

// Search text and descriptions are both put in upper case, so "foo" finds "Foobar", and sorting by
// SortFld ignores case in the same way.
void TfrmEditSetTextTemplates::RefreshList()
{
    const QString text = edFind->text().trimmed().toUpper();
    const QStringList head{st("SELECT ID, Descript, UPPER(Descript) SortFld"), st("FROM SetTextTemplates")};
    const QString order = ckbDesc->isChecked() ? st("ORDER BY SortFld DESC") : st("ORDER BY SortFld");
    // The old value is kept and put back rather than set to false, because this can run inside
    // another step that has loading_ set.
    const bool was = loading_;
    loading_ = true;
    list_->close();
    // Drops a FIND value left from an earlier search, since the statement without a filter has no
    // such parameter.
    list_->clearParams();
    if (text.isEmpty()) {
        list_->setSql(head + QStringList{order});
    } else {
        // Bound as typed: "%" and "_" are plain characters.
        list_->setSql(head + QStringList{st("WHERE UPPER(Descript) LIKE :FIND"), order});
        list_->setParam(st("FIND"), db::LikePattern::Contains(text));
    }
    try {
        list_->open();
    } catch (const std::exception &) {
        list_->close();
        list_->clearParams();
        list_->setSql(head + QStringList{order});
        list_->open();
    }
    list_->fieldByName(st("ID")).visible = false;
    list_->fieldByName(st("SortFld")).visible = false;
    list_->fieldByName(st("Descript")).displayLabel = LoadZarnResString(3007);
    grdTemplates->bind(list_.get());
    loading_ = was;
    // Called directly because the scroll signals were ignored while the list was reopened.
    followList();
}

// Brings templates_ to the list's row, but only in Browse state, so a template being inserted or
// edited is not moved away from. The lines are read again either way.
void TfrmEditSetTextTemplates::followList()
{
    if (templates_->state() == db::DataSetState::Browse && !list_->isEmpty())
        templates_->locate(st("ID"), {list_->fieldByName(st("ID")).value()});
    readLines();
}

// Returns 0 for no template. During an insert the list still stands on an older row, so without
// the state check the new template would show, and add to, that other template's lines.
qint64 TfrmEditSetTextTemplates::currentTemplate() const
{
    return list_->isActive() && !list_->isEmpty() && templates_->state() != db::DataSetState::Insert
               ? list_->fieldByName(st("ID")).asLargeInt()
               : 0;
}

qint64 TfrmEditSetTextTemplates::currentLine() const
{
    return lines_->isActive() && !lines_->isEmpty() ? lines_->fieldByName(st("ID")).asLargeInt() : 0;
}

// Reopens the lines of the current template, which is an empty set when there is none, then
// everything that depends on them. Lines whose Order lies outside 0 to 99999 are not shown.
void TfrmEditSetTextTemplates::readLines()
{
    const bool was = loading_;
    loading_ = true;
    lines_->close();
    lines_->setSql(st("SELECT ID, Descript, \"Order\" FROM SetTextTemplatesLines WHERE TemplateID = :T "
                      "AND \"Order\" BETWEEN 0 AND 99999 ORDER BY \"Order\""));
    lines_->setParam(st("T"), currentTemplate());
    lines_->open();
    lines_->fieldByName(st("ID")).visible = false;
    lines_->fieldByName(st("Order")).visible = false;
    lines_->fieldByName(st("Descript")).displayLabel = LoadZarnResString(3007);
    // During an insert the description box holds what the user is typing, which exists nowhere
    // else yet, so it is left alone.
    if (templates_->state() != db::DataSetState::Insert)
        edTemplate->setText(currentTemplate() ? list_->fieldByName(st("Descript")).asString() : QString());
    loading_ = was;
    // The scroll handler was silent while loading_ was set, so the options have to be read
    // explicitly.
    readOptions();
    // Hidden on the list and while the template has no line.
    const int page = pages->currentIndex();
    pages->setTabVisible(2, page == 2 || (page != 0 && currentTemplate() && !lines_->isEmpty()));
    updateButtons();
}

// A stored line open for editing decides whose options are shown, even when the lines grid has
// been reopened and stands on another row. Without one, the grid's row decides.
void TfrmEditSetTextTemplates::readOptions()
{
    const bool was = loading_;
    loading_ = true;
    options_->close();
    options_->setSql(st("SELECT ID, Descript, Checked FROM SetTextTemplatesOps WHERE LineID = :L ORDER BY ID"));
    options_->setParam(st("L"), editingLine_ > 0 ? editingLine_ : currentLine());
    options_->open();
    options_->fieldByName(st("ID")).visible = false;
    options_->fieldByName(st("Descript")).displayLabel = LoadZarnResString(3007);
    loading_ = was;
}

// Reads the line afresh and keeps its description and text as the baseline that lineChanging
// compares with and CancelPending restores. editingLine_ has to be set before readOptions, which
// uses it.
void TfrmEditSetTextTemplates::loadLine()
{
    const qint64 id = currentLine();
    editingLine_ = id;
    const QVariantList row = con_->row(st("SELECT Descript, \"Text\" FROM SetTextTemplatesLines WHERE ID = :L"), {{st("L"), id}});
    loadedLine_ = row.value(0).toString();
    loadedText_ = row.value(1).toString();
    edLine->setText(loadedLine_);
    mmText->setPlainText(loadedText_);
    readOptions();
}

// Saves what the shown page and those above it hold: nothing on the list, the template on page 1,
// the template and then the line on page 2. Returns false after a refusal has been reported, and
// callers must then stop, leaving the typed text in place.
bool TfrmEditSetTextTemplates::StorePending()
{
    try {
        // The template's description first: lines hang on its number.
        if (shownPage_ >= 1 && templates_->isActive()) {
            const QString typed = edTemplate->text();
            const bool changed = templates_->state() == db::DataSetState::Insert ||
                                 (!templates_->isEmpty() && templates_->fieldByName(st("Descript")).asString() != typed);
            if (changed) {
                // A template being inserted already accepts values; only one that is being browsed
                // has to be switched to editing first.
                if (templates_->state() == db::DataSetState::Browse)
                    templates_->edit();
                templates_->fieldByName(st("Descript")).setValue(typed);
                templates_->post();
            }
        }
        if (shownPage_ == 2 && editingLine_ >= 0) {
            QString missing;
            if (edLine->text().trimmed().isEmpty())
                missing += QStringLiteral("\r") + LoadZarnResString(162) + QLatin1Char(',');
            if (mmText->toPlainText().trimmed().isEmpty())
                missing += st("\rText,");
            if (!missing.isEmpty()) {
                // Each missing item ends in a comma and the last one becomes a full stop. With
                // both boxes blank the message lists the description, a comma, then "Text.".
                missing.back() = QLatin1Char('.');
                throw EZarnException(6009, {}, {missing});
            }
            TSetTextLines lines(*con_);
            if (editingLine_ == 0)
                editingLine_ = lines.AddLine(currentTemplate(), edLine->text(), mmText->toPlainText());
            else
                con_->execute(st("UPDATE SetTextTemplatesLines SET Descript = :D, \"Text\" = :X WHERE ID = :L"),
                              {{st("D"), edLine->text()}, {st("X"), mmText->toPlainText()}, {st("L"), editingLine_}});
            // The saved text becomes the new baseline; otherwise lineChanging would go on
            // reporting a change and Delete would stay Cancel.
            loadedLine_ = edLine->text();
            loadedText_ = mmText->toPlainText();
        }
        return true;
    } catch (const std::exception &) {
        // The bare throw raises the exception being handled once more, so the shared routine can
        // deal with it. That works only inside a catch block.
        RunShowingRefusal([] { throw; }, &lastRefusal);
        return false;
    }
}

void TfrmEditSetTextTemplates::ShowPage(int page)
{
    // The tab bar has moved already: stand on the page left while its
    // change is stored, and stay there when the store is refused.
    setPage(shownPage_);
    // With no template to show and none being inserted, any request for another page leads back to
    // the list.
    if (page != 0 && templates_->isEmpty() && templates_->state() != db::DataSetState::Insert)
        page = 0;
    if (page == shownPage_ || !StorePending())
        return;
    setPage(page);
    if (page == 2) {
        loadLine();
    } else {
        // Cleared before readLines, because readOptions would otherwise keep showing the options
        // of the line just left.
        editingLine_ = -1;
        readLines();
    }
    updateButtons();
}

// The one place that moves the tab from code. loading_ keeps the tab signal from calling ShowPage
// again, and on a real change of page the last entered box is forgotten, so Insert Option starts
// out disabled.
void TfrmEditSetTextTemplates::setPage(int page)
{
    if (page != shownPage_)
        lastEntered_ = nullptr;
    loading_ = true;
    pages->setCurrentIndex(page);
    shownPage_ = page;
    loading_ = false;
}

// Adds whatever the current page is about: a template, a line or an option. The last two save
// first, because a line needs its template's number and an option its line's number.
void TfrmEditSetTextTemplates::Add()
{
    switch (pages->currentIndex()) {
    case 0:
        // Comes before readLines: in Insert state currentTemplate gives 0, so the new template
        // starts with an empty lines grid.
        templates_->append();
        edTemplate->clear();
        setPage(1);
        readLines();
        edTemplate->setFocus();
        break;
    case 1:
        if (!StorePending())
            return;
        // Marks the page as holding a new line. Nothing is written to the database until
        // StorePending runs.
        editingLine_ = 0;
        loadedLine_.clear();
        loadedText_.clear();
        edLine->clear();
        mmText->clear();
        // A template without lines has this tab hidden, so it is made visible before the move to
        // it.
        pages->setTabVisible(2, true);
        setPage(2);
        readOptions();
        edLine->setFocus();
        break;
    default: {
        if (!StorePending())
            return;
        const std::optional<QString> name = ui::prompter().inputText(-1, st("Options"), st("Option Description"));
        // Dismissing the prompt or leaving it blank adds no option, but the line saved just before
        // stays saved.
        if (!name || name->trimmed().isEmpty())
            return;
        TSetTextLines(*con_).AddOption(editingLine_, *name);
        readOptions();
    }
    }
    updateButtons();
}

void TfrmEditSetTextTemplates::Delete()
{
    // While the page's row is being changed the button is its Cancel.
    if ((pages->currentIndex() == 1 && templateChanging()) || (pages->currentIndex() == 2 && lineChanging())) {
        CancelPending();
        return;
    }
    switch (pages->currentIndex()) {
    case 0:
        if (!currentTemplate() || !ui::confirm(5002, FormatZarnMessage(5002, {st("Set Text Template")})))
            return;
        TSetTextLines(*con_).DeleteTemplate(currentTemplate());
        // Refreshed before RefreshList, so that followList looks for the list's row among the rows
        // that are left after the deletion.
        templates_->refresh();
        RefreshList();
        break;
    case 1:
        if (!currentLine() || !ui::confirm(5002, FormatZarnMessage(5002, {st("Detail Line")})))
            return;
        TSetTextLines(*con_).DeleteLine(currentLine());
        readLines();
        break;
    default:
        if (options_->isEmpty() || !ui::confirm(5002, FormatZarnMessage(5002, {st("Line Option")})))
            return;
        con_->execute(st("DELETE FROM SetTextTemplatesOps WHERE ID = :O"), {{st("O"), options_->fieldByName(st("ID")).asLargeInt()}});
        readOptions();
    }
    updateButtons();
}

// The ID is kept because the move changes the line's place and readLines reopens the query.
// Finding it again lets repeated clicks carry the same line along.
void TfrmEditSetTextTemplates::MoveLine(int how)
{
    const qint64 id = currentLine();
    if (!id)
        return;
    TSetTextLines(*con_).MoveLine(id, TLineMove(how));
    readLines();
    lines_->locate(st("ID"), {id});
}

// Writes the opposite of the shown value, then rereads the options and returns to the same row, so
// a second double click undoes the first.
void TfrmEditSetTextTemplates::ToggleOption()
{
    if (options_->isEmpty())
        return;
    const qint64 id = options_->fieldByName(st("ID")).asLargeInt();
    TSetTextLines(*con_).SetChecked(id, !options_->fieldByName(st("Checked")).asBoolean());
    readOptions();
    options_->locate(st("ID"), {id});
}

void TfrmEditSetTextTemplates::InsertOption()
{
    if (pages->currentIndex() != 2)
        return;
    // At the caret, in place of a selection.
    mmText->insertPlainText(st("<Option>"));
    // The click moved the focus to the button; giving it back lets the user go on typing after the
    // inserted mark.
    mmText->setFocus();
}

// A new template counts as changing even before anything is typed, so Delete acts as Cancel from
// the start. An existing one is compared with the list's row exactly, including case and spaces.
bool TfrmEditSetTextTemplates::templateChanging() const
{
    if (templates_->state() == db::DataSetState::Insert)
        return true;
    return currentTemplate() && edTemplate->text() != list_->fieldByName(st("Descript")).asString();
}

// With editingLine_ at -1 the answer is false, at 0 it is true even when both boxes are empty, and
// at 57 it is true only when a box differs from what was loaded.
bool TfrmEditSetTextTemplates::lineChanging() const
{
    return editingLine_ == 0 || (editingLine_ > 0 && (edLine->text() != loadedLine_ || mmText->toPlainText() != loadedText_));
}

// An existing template or line gets its old text back and the page stays. A new one has nothing to
// go back to, so a new line leads to the template's page and a new template to the list.
void TfrmEditSetTextTemplates::CancelPending()
{
    if (pages->currentIndex() == 2) {
        const bool wasNew = editingLine_ == 0;
        edLine->setText(loadedLine_);
        mmText->setPlainText(loadedText_);
        if (wasNew) {
            editingLine_ = -1;
            // The page changes before readLines, which leaves the line tab visible as long as that
            // tab is the current one.
            setPage(1);
            readLines();
        }
    } else if (pages->currentIndex() == 1) {
        if (templates_->state() == db::DataSetState::Insert) {
            // Cancelled before followList, which moves templates_ only in Browse state.
            templates_->cancel();
            setPage(0);
            followList();
        } else {
            edTemplate->setText(list_->fieldByName(st("Descript")).asString());
        }
    }
    updateButtons();
}

// Remembers which of the three watched boxes last got the focus. Buttons are not watched, so
// clicking Insert Option leaves mmText remembered and the button enabled. The event itself is
// passed on.
bool TfrmEditSetTextTemplates::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        lastEntered_ = watched;
        updateButtons();
    }
    return QWidget::eventFilter(watched, event);
}

// A template still being inserted has ID 0 here, so nothing happens. Otherwise pending changes are
// saved first, and the routine can read them over the same connection.
void TfrmEditSetTextTemplates::Preview()
{
    const qint64 id = currentTemplate();
    if (!SetTextPreview() || !id || !StorePending())
        return;
    // What was stored shows in the lines' grid as well.
    if (shownPage_ == 2)
        loadLine();
    SetTextPreview()(con_, id);
    updateButtons();
}

// Works out every button from the current page and the pending changes. It runs on typing, focus
// and scrolling as well as after each action, so it must not change any data.
void TfrmEditSetTextTemplates::updateButtons()
{
    const int page = pages->currentIndex();
    const bool templateNamed = !edTemplate->text().trimmed().isEmpty();
    const bool lineFilled = !edLine->text().trimmed().isEmpty() && !mmText->toPlainText().trimmed().isEmpty();
    bbnInsertOption->setEnabled(page == 2 && lastEntered_ == mmText);
    // Counted in the database rather than taken from lines_, which leaves out lines with an Order
    // outside 0 to 99999.
    const bool hasLines = currentTemplate() && con_->scalar(st("SELECT COUNT(*) FROM SetTextTemplatesLines WHERE TemplateID = :T"),
                                                            {{st("T"), currentTemplate()}})
                                                       .toLongLong() > 0;
    bbnPreview->setEnabled(SetTextPreview() && hasLines);
    const bool cancels = (page == 1 && templateChanging()) || (page == 2 && lineChanging());
    bbnDelete->setText(LoadZarnResString(cancels ? 2005 : 2004));
    // While the button means Cancel it is always enabled. Otherwise it needs something to delete
    // on the current page: a template, a line or an option.
    bbnDelete->setEnabled(cancels || (page == 0   ? currentTemplate() != 0
                                      : page == 1 ? currentLine() != 0
                                                  : !options_->isEmpty()));
    // Adding a line or an option saves the page first, so the button waits until the required
    // boxes are filled and that save would not be refused for a blank one.
    bbnAdd->setEnabled(page == 0 ? templates_->isActive()
                       : page == 1 ? lines_->isActive() && templateNamed
                                   : options_->isActive() && lineFilled);
    // Closing saves as well, so a changed row with a blank required box blocks it; the user fills
    // the box or cancels the change.
    bbnClose->setEnabled(page == 0 || (page == 1 && (!templateChanging() || templateNamed)) ||
                         (page == 2 && (!lineChanging() || lineFilled)));
    grdLines->setEnabled(templateNamed);
    const qint64 p = lines_->isActive() && !lines_->isEmpty() ? lines_->recNo() : 0;
    const qint64 n = lines_->isActive() ? lines_->recordCount() : 0;
    bbnFirst->setEnabled(page == 1 && p > 1);
    bbnBack->setEnabled(page == 1 && p > 1);
    bbnForward->setEnabled(page == 1 && p > 0 && p < n);
    bbnLast->setEnabled(page == 1 && p > 0 && p < n);
}

void TfrmEditSetTextTemplates::closeEvent(QCloseEvent *event)
{
    if (!StorePending()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zarn::ad
