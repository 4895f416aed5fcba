/*
 * Shows and edits the document's notes, one note field at a time, in a memo bound to tblOENote_.
 * The chosen note type decides which field is bound and whether the text menu is offered. Entering
 * the memo on the COMMENTS field adds a stamp with date, time and user; leaving the memo or the
 * page posts pending changes. Texts from the menus, a template or the default sentence pass
 * through startEdit, which refuses when the document is only being viewed. The item menus are
 * built from the lines when the page is entered and emptied when it is left.
 */
#include "zarn/orders/NewInvNotesPage.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Schema.h"
#include "zarn/orders/DocNoteRpt.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QFormLayout>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

const QString kInsertItemDesc = QStringLiteral("Insert Item Description");
const QString kInsertItemExtDesc = QStringLiteral("Insert Item Extended Description");

// Focus that comes back from a popup or another window is no entering.
bool entersOrLeaves(const QFocusEvent *e)
{
    // Without this test, opening the context menu would post the notes and closing it would add
    // another stamp.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

// An empty list gives an empty string and a single name stands alone; two give "A, and B", three
// give "A, B, and C".
QString joinProducts(const QStringList &list)
{
    if (list.size() <= 1)
        return list.value(0);
    return list.mid(0, list.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + list.last();
}

// The class of an item as the notes' ready-made texts read it.
struct LineClass {
    bool found = false;
    QString desc;
    bool mainProduct = false, secondaryProduct = false;
};

// The inner join needs both the item and its class, so found stays false and desc empty when
// either has no row.
LineClass classOfItem(const db::ConnectionPtr &con, const QString &item)
{
    db::Query q(con, QStringLiteral("SELECT C.CLASSDESC, C.MAINPROD, C.SECPROD FROM ITEM I "
                                    "JOIN ITEMCLASS C ON C.CLASS = I.CLASS WHERE I.ITEM = :I"));
    q.setParam(QStringLiteral("I"), item);
    q.open();
    LineClass c;
    if (q.isEmpty())
        return c;
    c.found = true;
    c.desc = q[QStringLiteral("CLASSDESC")].asString().trimmed();
    c.mainProduct = q[QStringLiteral("MAINPROD")].asBoolean();
    c.secondaryProduct = q[QStringLiteral("SECPROD")].asBoolean();
    return c;
}

} // namespace

QString DefaultNotesSentence(const QStringList &mainProducts, const QStringList &secondaryProducts)
{
    // Main products go on the secondary ones: Carpet and Underlay give "To supply and install
    // Carpet on Underlay." Both texts go into one arg() call, so a %2 inside a product name is not
    // taken for a placeholder.
    if (!mainProducts.isEmpty() && !secondaryProducts.isEmpty())
        return QStringLiteral("To supply and install %1 on %2.").arg(joinProducts(mainProducts), joinProducts(secondaryProducts));
    if (!mainProducts.isEmpty() || !secondaryProducts.isEmpty())
        return QStringLiteral("To supply and install %1.")
            .arg(joinProducts(mainProducts.isEmpty() ? secondaryProducts : mainProducts));
    return {};
}

TNewInvNotesPage::TNewInvNotesPage(INewInvFrame &frame, QWidget *parent) : TNewInvPage(frame, parent)
{
    setObjectName(QStringLiteral("tsNotes"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    cmbNoteType = new QComboBox(this);
    cmbNoteType->setObjectName(QStringLiteral("cmbNoteType"));
    cmbNoteType->setEditable(false);
    cmbNoteType->installEventFilter(this); // typed keys choose nothing
    // The box is filled in the order of DocNoteTypes(), since NoteField and cmbNoteTypeChange use
    // its index to look the type up.
    for (const TDocNoteType &t : DocNoteTypes())
        cmbNoteType->addItem(t.caption);
    ui::addLabeled(top, QStringLiteral("Select Note Type to Show :"), cmbNoteType);
    layout->addLayout(top);
    dbmDocNotes = new ui::DBMemo(QStringLiteral("Notes"), this);
    dbmDocNotes->setObjectName(QStringLiteral("dbmDocNotes"));
    dbmDocNotes->installEventFilter(this);
    // After the memo has loaded, a document opened for viewing stays read-only.
    connect(&dbmDocNotes->link(), &ui::FieldLink::refresh, this, [this] { applyReadOnly(); });
    layout->addWidget(dbmDocNotes, 1);

    pmSetText = new QMenu(this);
    pmSetText->setObjectName(QStringLiteral("pmSetText"));
    // The dataset has to be in edit state before the memo changes, so startEdit comes before cut;
    // Paste below does the same.
    actCut = pmSetText->addAction(QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), this, [this] {
        if (NotesWritable() && startEdit())
            dbmDocNotes->cut();
    });
    actCopy = pmSetText->addAction(QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                                   [this] { dbmDocNotes->copy(); });
    actPaste = pmSetText->addAction(QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), this, [this] {
        if (NotesWritable() && startEdit())
            dbmDocNotes->paste();
    });
    pmSetText->addSeparator();
    pmSetText->addAction(QStringLiteral("Load From Template"), this, [this] { LoadFromTemplate(); });
    pmSetText->addAction(QStringLiteral("Set to Default"), this, [this] { SetToDefault(); });
    pmSetText->addSeparator();
    mnuItemDesc = pmSetText->addMenu(kInsertItemDesc);
    mnuItemExtDesc = pmSetText->addMenu(kInsertItemExtDesc);
    connect(pmSetText, &QMenu::aboutToShow, this, [this] { pmSetTextPopup(); });
    connect(dbmDocNotes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmSetText->popup(dbmDocNotes->viewport()->mapToGlobal(at)); });

    connect(cmbNoteType, &QComboBox::currentIndexChanged, this, [this] { cmbNoteTypeChange(); });
    // Filling the box already chose its first entry before the signal was connected, so the first
    // binding is made by hand.
    cmbNoteTypeChange();
}

// ---- note type -------------------------------------------------------------------

void TNewInvNotesPage::SetNoteType(int index)
{
    cmbNoteType->setCurrentIndex(index);
}

int TNewInvNotesPage::NoteType() const
{
    return cmbNoteType->currentIndex();
}

QString TNewInvNotesPage::NoteField() const
{
    return DocNoteTypes().value(NoteType()).field;
}

void TNewInvNotesPage::cmbNoteTypeChange()
{
    const TDocNoteType type = DocNoteTypes().value(NoteType());
    // The policy is reset first and set to custom only for types with the text menu. The memo
    // emits customContextMenuRequested only under that policy, so other types keep its standard
    // menu.
    dbmDocNotes->setContextMenuPolicy(Qt::DefaultContextMenu);
    dbmDocNotes->bind(&frame_.DataModule().tblOENote_, type.field);
    if (type.setTextMenu)
        dbmDocNotes->setContextMenuPolicy(Qt::CustomContextMenu);
    applyReadOnly();
}

// ---- page hooks -------------------------------------------------------------------

void TNewInvNotesPage::DocumentOpened()
{
    cmbNoteTypeChange();
}

void TNewInvNotesPage::PageEntered()
{
    // The menus are emptied first so that entries from an earlier build are not mixed with the
    // current lines.
    clearItemMenus();
    BuildItemMenus();
    applyReadOnly();
}

void TNewInvNotesPage::PageLeaving()
{
    clearItemMenus();
    PostPending();
}

void TNewInvNotesPage::PostPending()
{
    // Does nothing unless an edit or insert is pending, so leaving, printing and focus loss can
    // all call it freely.
    db::DataSet &notes = frame_.DataModule().tblOENote_;
    if (notes.state() == db::DataSetState::Edit || notes.state() == db::DataSetState::Insert)
        notes.post();
}

bool TNewInvNotesPage::PrintPage()
{
    // What was just typed is stored before the report runs.
    PostPending();
    TDocNoteRpt report(frame_);
    report.RunReportB();
    return true;
}

// ---- the memo -------------------------------------------------------------------------

bool TNewInvNotesPage::NotesWritable() const
{
    // Viewing never changes the notes; a posted document opened to work on does.
    return !frame_.ViewOnly() && dbmDocNotes->link().canModify();
}

// Repeated after each binding, field refresh and page entry, so that viewing stays read-only after
// a reload. It only sets the flag and never clears it.
void TNewInvNotesPage::applyReadOnly()
{
    if (frame_.ViewOnly())
        dbmDocNotes->setReadOnly(true);
}

QString TNewInvNotesPage::NotesText() const
{
    return dbmDocNotes->toPlainText();
}

// Puts the dataset into edit state if the notes may be changed; false tells the caller to leave
// the memo alone.
bool TNewInvNotesPage::startEdit()
{
    return NotesWritable() && dbmDocNotes->link().startEdit();
}

void TNewInvNotesPage::NotesEnter()
{
    // The field is tested first, so entering the memo on another note type starts no edit.
    if (NoteField() != QLatin1String("COMMENTS") || !startEdit())
        return;
    // The time in the user's short time format, as the report headers show it.
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.date().toString(db::shortDateFormat()) + QStringLiteral("  ") +
                          QLocale().toString(now.time(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                          frame_.FrameUserName().toUpper();
    const QString old = dbmDocNotes->toPlainText();
    QTextCursor c(dbmDocNotes->document());
    if (dmSys()->Sys()[QStringLiteral("ReverseNotes")].asBoolean()) {
        // Newest on top: the stamp, then two empty lines, the caret on the first.
        dbmDocNotes->setPlainText(stamp + QStringLiteral("\n\n") + (old.isEmpty() ? QString() : QStringLiteral("\n") + old));
        // Position stamp.size() is the end of the stamp's line, and one more is the start of the
        // empty line under it. The caret is set after setPlainText, which replaces the whole text.
        c.setPosition(int(stamp.size()) + 1);
    } else {
        // An old text X becomes X, a line break and the stamp, with the caret behind the stamp.
        dbmDocNotes->setPlainText(old.isEmpty() ? stamp : old + QStringLiteral("\n") + stamp);
        c.movePosition(QTextCursor::End);
    }
    dbmDocNotes->setTextCursor(c);
    dbmDocNotes->ensureCursorVisible();
}

void TNewInvNotesPage::NotesExit()
{
    PostPending();
}

bool TNewInvNotesPage::eventFilter(QObject *watched, QEvent *event)
{
    // Keys with visible text are swallowed; arrow keys carry no text, so they still change the
    // choice.
    if (watched == cmbNoteType && event->type() == QEvent::KeyPress &&
        !static_cast<QKeyEvent *>(event)->text().trimmed().isEmpty())
        return true;
    // Focus events are only watched, not swallowed. NotesExit is guarded because an exception from
    // posting must not escape through Qt's event handling.
    if (watched == dbmDocNotes) {
        if (event->type() == QEvent::FocusIn && entersOrLeaves(static_cast<QFocusEvent *>(event)))
            NotesEnter();
        else if (event->type() == QEvent::FocusOut && entersOrLeaves(static_cast<QFocusEvent *>(event)))
            ui::runGuarded([this] { NotesExit(); });
    }
    return TNewInvPage::eventFilter(watched, event);
}

void TNewInvNotesPage::InsertAtCaret(const QString &text)
{
    if (!startEdit())
        return;
    dbmDocNotes->insertPlainText(text);
}

void TNewInvNotesPage::appendLine(const QString &text)
{
    // Empty text is turned away before startEdit, so no edit is opened for nothing.
    if (text.isEmpty() || !startEdit())
        return;
    dbmDocNotes->appendPlainText(text);
}

// ---- ready-made texts -----------------------------------------------------------------

void TNewInvNotesPage::pmSetTextPopup()
{
    // Worked out each time the menu opens, as selection and clipboard change in between. The other
    // entries are not touched here; their handlers check for themselves whether the notes are
    // writable.
    const bool writable = NotesWritable();
    const bool selected = dbmDocNotes->textCursor().hasSelection();
    actCut->setEnabled(selected && writable);
    actCopy->setEnabled(selected);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    actPaste->setEnabled(writable && clip && clip->hasText());
}

void TNewInvNotesPage::clearItemMenus()
{
    mnuItemDesc->clear();
    mnuItemExtDesc->clear();
}

// Puts a caption under the submenu of its class, making the submenu on first use. A caption
// already there is not added again: two lines of class Tile both described as White give one
// entry.
void TNewInvNotesPage::addMenuItem(QMenu *parent, const QString &submenu, const QString &caption)
{
    QMenu *sub = nullptr;
    for (QAction *a : parent->actions())
        if (a->menu() && a->text() == submenu)
            sub = a->menu();
    if (!sub)
        sub = parent->addMenu(submenu);
    for (QAction *a : sub->actions())
        if (a->text() == caption)
            return;
    QAction *item = sub->addAction(caption);
    // Captions are texts of the document, not mnemonics or shortcuts.
    item->setText(caption);
    connect(item, &QAction::triggered, this, [this, caption] { InsertAtCaret(caption); });
}

// Walks the line query itself, so its current line changes; it ends on the first line, whichever
// was current before. Lines whose item has no class share the submenu with the empty name.
void TNewInvNotesPage::BuildItemMenus()
{
    TdmNewInv &dm = frame_.DataModule();
    db::DataSet &lines = dm.qryOEDet_;
    if (!lines.isActive())
        return;
    const db::ConnectionPtr con = dmSys()->MainCon();
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString className = classOfItem(con, lines[QStringLiteral("Item")].asString()).desc;
        addMenuItem(mnuItemDesc, className, lines[QStringLiteral("Desc")].asString().trimmed());
        db::DataSet &lineNote = dm.tblOEDTNote_;
        if (lineNote.isActive() && !lineNote.isEmpty()) {
            const QString note = lineNote[QStringLiteral("Notes")].asString();
            if (!note.trimmed().isEmpty())
                addMenuItem(mnuItemExtDesc, className, note);
        }
    }
    lines.first();
}

// Collects main and secondary products from the lines; an item flagged as both goes into both
// lists. A bookmark brings the query back to the line it stood on.
QString TNewInvNotesPage::DefaultSentence()
{
    db::DataSet &lines = frame_.DataModule().qryOEDet_;
    if (!lines.isActive() || lines.isEmpty())
        return {};
    const db::ConnectionPtr con = dmSys()->MainCon();
    const db::Bookmark here = lines.bookmark();
    QStringList mainProducts, secondaryProducts;
    // From the last line to the first, each description put in front.
    for (lines.last(); !lines.bof(); lines.prior()) {
        const LineClass c = classOfItem(con, lines[QStringLiteral("Item")].asString());
        const QString desc = lines[QStringLiteral("Desc")].asString().trimmed();
        if (c.found && c.mainProduct)
            mainProducts.prepend(desc);
        if (c.found && c.secondaryProduct)
            secondaryProducts.prepend(desc);
    }
    lines.gotoBookmark(here);
    return DefaultNotesSentence(mainProducts, secondaryProducts);
}

void TNewInvNotesPage::SetToDefault()
{
    appendLine(DefaultSentence());
}

void TNewInvNotesPage::LoadFromTemplate()
{
    // Checked before the picker opens, so that no template is chosen that could not be inserted.
    if (!NotesWritable())
        return;
    // The templates come with the set-text viewer; until their table exists
    // there is nothing to choose.
    if (!db::SchemaRegistry::instance().find(QStringLiteral("SetTextTemplates")))
        return;
    QVariant id;
    if (!PickRecordHidden(dmSys()->MainCon(), QStringLiteral("SELECT ID, Descript FROM SetTextTemplates WHERE 0=0"),
                          QStringLiteral("Set Text Template"), QStringLiteral("ID"), id, 0,
                          {QStringLiteral("Description")}, {QStringLiteral("Descript")},
                          {QStringLiteral("Description")}, {QStringLiteral("ID")}))
        return;
    QString text;
    // If text stays empty, appendLine changes nothing.
    ExecuteSetTextTemplate(id.toInt(), text);
    appendLine(text);
}

} // namespace zarn::orders
