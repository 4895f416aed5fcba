/*
 * A small word processor window: a page with menu, toolbar, ruler and status bar that opens RTF or
 * plain text, saves, prints, and copies its text into a Word document. Toolbar and ruler change
 * the page through the Set methods; the page's signals lead back to SelectionChange, which sets
 * the controls from the format at the cursor. The document's modified flag decides whether
 * CheckFileSave asks before text is dropped. ShowZarnWriter keeps one window in g_writer, and
 * closing it empties and hides it for the next use.
 */
#include "LetterText.h"
#include "zarn/cm/ZarnWriter.h"

#include "zarn/base/Print.h"
#include "zarn/cm/RichText.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/PrivateFiles.h"
#include "zarn/docx/Document.h"
#include "zarn/ui/Prompt.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace zarn::cm {

namespace {

using letters::s;

// Also the sign that no file has been chosen yet: FileSave compares the current name with it.
const QString Untitled = QStringLiteral("Untitled");
// The default indents are in points, as QTextBlockFormat is given them in ResetPage.
constexpr double DefaultFirstIndent = 43;
constexpr double DefaultLeftIndent = 0;
constexpr double DefaultRightIndent = 43;
constexpr int Gutter = 6;

QString fileFilter()
{
    return s("Rich Text Files (*.RTF *.rtf);;Text Files (*.TXT *.txt);;All Files (*)");
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

// The window belongs to its parent and may be deleted with it; the destructor then clears this
// pointer.
TfrmZarnWP *g_writer = nullptr;

} // namespace

// The ruler above the page: three markers for the first, left and right
// indents, placed from the paragraph and dragged to set it.
class TWriterRuler : public QWidget {
public:
    explicit TWriterRuler(TfrmZarnWP *writer) : QWidget(writer), writer_(writer)
    {
        setObjectName(s("Ruler"));
        setFixedHeight(22);
        RulerLine = new QFrame(this);
        RulerLine->setObjectName(s("RulerLine"));
        RulerLine->setFrameShape(QFrame::HLine);
        FirstInd = marker(s("FirstInd"), 2);
        LeftInd = marker(s("LeftInd"), 12);
        RightInd = marker(s("RightInd"), 7);
    }

    // Markers from the paragraph's indents (points, 4/3 pixels each).
    void Place(double first, double left, double right)
    {
        // A first indent of 43 points is 57.33 pixels, cut to 57, so the marker goes to x 59.
        FirstInd->move(int(std::trunc(first * 4 / 3)) + 2, FirstInd->y());
        // The left marker is placed from the sum of both indents, so Release has to subtract the
        // first one again.
        LeftInd->move(int(std::trunc((left + first) * 4 / 3)) + 2, LeftInd->y());
        // Measured from the right edge, so the marker's place depends on the ruler's current
        // width. With a width of 640 and 43 points, 49 * 4 / 3 is cut to 65 and x becomes 569.
        RightInd->move(width() - int(std::trunc((right + Gutter) * 4 / 3)) - Gutter, RightInd->y());
        RulerLine->setGeometry(RulerLine->x() < 0 ? 0 : 4, 10, width() - 8, 2);
    }

    QFrame *FirstInd, *LeftInd, *RightInd, *RulerLine;

protected:
    // Handles the mouse for the three markers, which are plain frames. A handled event returns
    // true and doesn't reach the frame; others pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *m = qobject_cast<QFrame *>(watched);
        if (!m)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            // Half the marker's width, 4 for its 9 pixels, so that its middle follows the pointer.
            // Release uses the same value to work back from the left edge to the middle.
            offset_ = m->width() / 2;
            dragging_ = true;
            return true;
        }
        if (event->type() == QEvent::MouseMove && dragging_) {
            // Taken from the global position, because coordinates within the marker would shift as
            // the marker itself moves.
            const QPoint p = mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            m->move(p.x() - offset_, m->y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            Release(m);
            return true;
        }
        return false;
    }

private:
    // The markers differ in height so that they stay apart when their x positions coincide. Place
    // sets x later.
    QFrame *marker(const QString &name, int y)
    {
        auto *m = new QFrame(this);
        m->setObjectName(name);
        m->setFrameShape(QFrame::Box);
        m->setGeometry(0, y, 9, 8);
        m->installEventFilter(this);
        return m;
    }

    void Release(QFrame *m)
    {
        // Starts from the paragraph's own values, so an indent whose marker was not involved keeps
        // its exact value.
        const QTextBlockFormat bf = writer_->ThePage->textCursor().blockFormat();
        double first = bf.textIndent(), left = bf.leftMargin(), right = bf.rightMargin();
        // Turns the marker's middle back into whole points: x 64 gives (64 + 4 - 6) / 1.333 =
        // 46.5, cut to 46.
        if (m == FirstInd)
            first = std::trunc((FirstInd->x() + offset_ - Gutter) / (4.0 / 3));
        // Dragging the first marker leaves the left one where it is. As left is the distance
        // between the two, it has to be worked out again with the new first indent.
        if (m == FirstInd || m == LeftInd)
            left = std::trunc((LeftInd->x() + offset_ - Gutter) / (4.0 / 3)) - first;
        if (m == RightInd)
            right = std::trunc((width() + offset_ - RightInd->x() - 2) / (4.0 / 3)) - 12;
        writer_->SetIndents(first, left, right);
    }

    TfrmZarnWP *writer_;
    int offset_ = 0;
    bool dragging_ = false;
};

TfrmZarnWP::TfrmZarnWP(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(s("frmZarnWP"));
    setWindowFlag(Qt::Window);
    resize(640, 480);

    ThePage = new QTextEdit(this);
    ThePage->setObjectName(s("ThePage"));
    ThePage->setTabChangesFocus(false);
    ThePage->setAcceptRichText(true);
    ThePage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ThePage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Ruler = new TWriterRuler(this);
    auto *centre = new QWidget(this);
    auto *box = new QVBoxLayout(centre);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(Ruler);
    box->addWidget(ThePage);
    setCentralWidget(centre);

    // Makes one menu action, named for lookup and tied to a member function. The toolbar buttons
    // reuse these actions, so text, enabling and effect are set in one place.
    const auto action = [this](const QString &name, const QString &text, const QKeySequence &key, void (TfrmZarnWP::*slot)()) {
        auto *a = new QAction(text, this);
        a->setObjectName(name);
        // The hint the status bar shows in place of its panels while pointed at.
        QString hint = text;
        // "Save &As..." gives the hint "Save As".
        a->setStatusTip(hint.remove(QLatin1Char('&')).remove(s("...")));
        if (!key.isEmpty())
            a->setShortcut(key);
        // Slots such as FileOpen report failure by throwing, and an exception must not pass
        // through Qt's signal delivery, so each runs inside runGuarded.
        connect(a, &QAction::triggered, this, [this, slot] { ui::runGuarded([this, slot] { (this->*slot)(); }); });
        return a;
    };
    QMenu *file = menuBar()->addMenu(s("&File"));
    QAction *actNew = action(s("FileNew"), s("&New"), QKeySequence(s("Ctrl+N")), &TfrmZarnWP::FileNew);
    QAction *actOpen = action(s("FileOpen"), s("&Open..."), QKeySequence(s("Ctrl+O")), &TfrmZarnWP::FileOpen);
    QAction *actSave = action(s("FileSave"), s("&Save"), QKeySequence(s("Ctrl+S")), &TfrmZarnWP::FileSave);
    QAction *actSaveAs = action(s("FileSaveAs"), s("Save &As..."), {}, &TfrmZarnWP::FileSaveAs);
    QAction *actPrint = action(s("FilePrint"), s("&Print"), QKeySequence(s("Ctrl+P")), &TfrmZarnWP::FilePrint);
    QAction *actExit = action(s("FileExit"), s("E&xit"), QKeySequence(s("Alt+X")), &TfrmZarnWP::FileExit);
    file->addActions({actNew, actOpen, actSave, actSaveAs});
    file->addSeparator();
    file->addAction(actPrint);
    file->addSeparator();
    file->addAction(actExit);
    QMenu *edit = menuBar()->addMenu(s("&Edit"));
    actUndo = action(s("EditUndo"), s("&Undo"), QKeySequence(s("Ctrl+Z")), &TfrmZarnWP::EditUndo);
    actCut = action(s("EditCut"), s("Cu&t"), QKeySequence(s("Ctrl+X")), &TfrmZarnWP::EditCut);
    actCopy = action(s("EditCopy"), s("&Copy"), QKeySequence(s("Ctrl+C")), &TfrmZarnWP::EditCopy);
    actPaste = action(s("EditPaste"), s("&Paste"), QKeySequence(s("Ctrl+V")), &TfrmZarnWP::EditPaste);
    QAction *actFont = action(s("SelectFont"), s("&Font..."), {}, &TfrmZarnWP::SelectFont);
    QAction *actWord = action(s("CopytoWord1Click"), s("Copy to &Word"), {}, &TfrmZarnWP::CopytoWord1Click);
    edit->addActions({actUndo});
    edit->addSeparator();
    edit->addActions({actCut, actCopy, actPaste});
    edit->addSeparator();
    edit->addActions({actFont, actWord});
    // The page's own keys would take the short cuts first; the menu owns them.
    for (QAction *a : {actUndo, actCut, actCopy, actPaste})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    QToolBar *bar = addToolBar(s("Tools"));
    bar->setObjectName(s("ToolBar"));
    // A button given an action takes its caption and enabled state from it, and the text argument
    // is then not used.
    const auto toolButton = [bar, this](const QString &name, const QString &text, QAction *a = nullptr) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        if (a)
            b->setDefaultAction(a);
        else
            b->setText(text);
        bar->addWidget(b);
        return b;
    };
    toolButton(s("OpenButton"), {}, actOpen);
    toolButton(s("SaveButton"), {}, actSave);
    toolButton(s("PrintButton"), {}, actPrint);
    bar->addSeparator();
    toolButton(s("UndoButton"), {}, actUndo);
    CutButton = toolButton(s("CutButton"), {}, actCut);
    CopyButton = toolButton(s("CopyButton"), {}, actCopy);
    toolButton(s("PasteButton"), {}, actPaste);
    bar->addSeparator();
    FontName = new QFontComboBox(this);
    FontName->setObjectName(s("FontName"));
    bar->addWidget(FontName);
    FontSize = new QLineEdit(this);
    FontSize->setObjectName(s("FontSize"));
    FontSize->setMaximumWidth(40);
    bar->addWidget(FontSize);
    bar->addSeparator();
    const auto toggle = [&](const QString &name, const QString &text) {
        QToolButton *b = toolButton(name, text);
        b->setCheckable(true);
        return b;
    };
    BoldButton = toggle(s("BoldButton"), s("B"));
    ItalicButton = toggle(s("ItalicButton"), s("I"));
    UnderlineButton = toggle(s("UnderlineButton"), s("U"));
    bar->addSeparator();
    LeftAlign = toggle(s("LeftAlign"), s("Left"));
    CenterAlign = toggle(s("CenterAlign"), s("Centre"));
    RightAlign = toggle(s("RightAlign"), s("Right"));
    // Auto-exclusive buttons with the same parent release one another. The other toggles of the
    // toolbar are not auto-exclusive and stay independent.
    for (QToolButton *b : {LeftAlign, CenterAlign, RightAlign})
        b->setAutoExclusive(true);
    bar->addSeparator();
    BulletsButton = toggle(s("BulletsButton"), s("Bullets"));

    // Uses clicked and not toggled: clicked comes from the user alone, while SelectionChange's
    // setChecked calls would also send toggled and write the format back.
    connect(BoldButton, &QToolButton::clicked, this, &TfrmZarnWP::SetBold);
    connect(ItalicButton, &QToolButton::clicked, this, &TfrmZarnWP::SetItalic);
    connect(UnderlineButton, &QToolButton::clicked, this, &TfrmZarnWP::SetUnderline);
    connect(LeftAlign, &QToolButton::clicked, this, [this] { SetAlignment(Qt::AlignLeft); });
    connect(CenterAlign, &QToolButton::clicked, this, [this] { SetAlignment(Qt::AlignHCenter); });
    connect(RightAlign, &QToolButton::clicked, this, [this] { SetAlignment(Qt::AlignRight); });
    connect(BulletsButton, &QToolButton::clicked, this, &TfrmZarnWP::SetBullets);
    connect(FontSize, &QLineEdit::editingFinished, this, [this] { SetFontSizeText(FontSize->text()); });
    connect(FontName, &QFontComboBox::textActivated, this, &TfrmZarnWP::SetFontName);

    PositionPanel = new QLabel(this);
    PositionPanel->setObjectName(s("PositionPanel"));
    PositionPanel->setFixedWidth(120);
    ModifiedPanel = new QLabel(this);
    ModifiedPanel->setObjectName(s("ModifiedPanel"));
    ModifiedPanel->setFixedWidth(60);
    ModifiedPanel->setAlignment(Qt::AlignCenter);
    auto *third = new QLabel(this);
    third->setFixedWidth(50);
    statusBar()->setObjectName(s("StatusBar"));
    statusBar()->addWidget(PositionPanel);
    statusBar()->addWidget(ModifiedPanel);
    statusBar()->addWidget(third);

    connect(ThePage, &QTextEdit::cursorPositionChanged, this, &TfrmZarnWP::SelectionChange);
    connect(ThePage, &QTextEdit::selectionChanged, this, &TfrmZarnWP::SelectionChange);
    connect(ThePage, &QTextEdit::textChanged, this, &TfrmZarnWP::ChangeTracking);
    // Bound to this document object. Loading a file must fill it in place, as ReadRichText does,
    // because a document set anew would not be connected.
    connect(ThePage->document(), &QTextDocument::modificationChanged, this, &TfrmZarnWP::ChangeTracking);
    connect(ThePage, &QTextEdit::undoAvailable, actUndo, &QAction::setEnabled);
    // The clipboard tells every change; Paste follows what it holds.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmZarnWP::ClipboardChanged);

    // Must follow the creation of the controls, since it ends in SelectionChange, which touches
    // the ruler, the buttons, the font boxes and the panels.
    ResetPage();
    // The clipboard signal tells only of later changes, so the first state of Paste is set here.
    ClipboardChanged();
}

TfrmZarnWP::~TfrmZarnWP()
{
    if (g_writer == this)
        g_writer = nullptr;
}

// Returns the page to an empty, untitled letter with default font and indents. The constructor,
// FileNew, FileOpen and closeEvent all start over through it, so a new page default belongs here.
void TfrmZarnWP::ResetPage()
{
    updating_ = true;
    // Lifts the read-only state a previously opened file may have left.
    ThePage->setReadOnly(false);
    ThePage->clear();
    QFont font(s("Arial"), 10);
    ThePage->document()->setDefaultFont(font);
    QTextCharFormat cf;
    cf.setFontFamilies(QStringList{font.family()});
    cf.setFontPointSize(10);
    cf.setFontWeight(QFont::Normal);
    cf.setFontItalic(false);
    cf.setFontUnderline(false);
    QTextCursor c(ThePage->document());
    QTextBlockFormat bf;
    bf.setTextIndent(DefaultFirstIndent);
    bf.setLeftMargin(DefaultLeftIndent);
    bf.setRightMargin(DefaultRightIndent);
    // The formats go onto the one empty block, so that the first text typed takes them. Later
    // paragraphs inherit them when the user presses Enter.
    c.setBlockFormat(bf);
    c.setBlockCharFormat(cf);
    ThePage->setTextCursor(c);
    ThePage->setCurrentCharFormat(cf);
    // Only after the formats are set: otherwise Undo could take the defaults away, and the blank
    // page would count as modified.
    ThePage->document()->clearUndoRedoStacks();
    ThePage->document()->setModified(false);
    updating_ = false;
    SetFileName(Untitled);
    SelectionChange();
    ChangeTracking();
}

// Keeps the full path for saving and shows just the file name in the title.
void TfrmZarnWP::SetFileName(const QString &name)
{
    fileName_ = name;
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(name).fileName(), QGuiApplication::applicationDisplayName()));
}

// Brings ruler, toolbar, font boxes, position and Cut and Copy in line with the cursor. The Set
// methods that don't move the cursor call it themselves.
void TfrmZarnWP::SelectionChange()
{
    // While this is set, mergeFormat, SetAlignment and SetBullets do nothing, so a control that
    // signals when filled here can't change the page.
    updating_ = true;
    const QTextCursor c = ThePage->textCursor();
    const QTextBlockFormat bf = c.blockFormat();
    Ruler->Place(bf.textIndent(), bf.leftMargin(), bf.rightMargin());
    const QTextCharFormat cf = ThePage->currentCharFormat();
    BoldButton->setChecked(cf.fontWeight() >= QFont::Bold);
    ItalicButton->setChecked(cf.fontItalic());
    UnderlineButton->setChecked(cf.fontUnderline());
    BulletsButton->setChecked(c.block().textList() != nullptr);
    // Text without a point size shows the document's default. The box holds whole numbers, so 10.5
    // appears as 11.
    const double size = cf.fontPointSize() > 0 ? cf.fontPointSize() : ThePage->document()->defaultFont().pointSizeF();
    FontSize->setText(QString::number(int(std::lround(size))));
    const QStringList families = cf.fontFamilies().toStringList();
    FontName->setCurrentFont(QFont(families.isEmpty() ? ThePage->document()->defaultFont().family() : families.first()));
    // Justified text has no button of its own and falls to Left.
    const Qt::Alignment h = bf.alignment() & Qt::AlignHorizontal_Mask;
    (h & Qt::AlignHCenter ? CenterAlign : h & Qt::AlignRight ? RightAlign : LeftAlign)->setChecked(true);
    // A second cursor at the start of the selection, because the page's own cursor may stand at
    // its end.
    const QTextCursor start = [&] {
        QTextCursor sc(ThePage->document());
        sc.setPosition(c.selectionStart());
        return sc;
    }();
    // Both numbers count from 1. Line counts paragraphs, so a paragraph wrapped over three rows is
    // still one line.
    PositionPanel->setText(QString::asprintf("Line: %3d   Col: %3d", start.blockNumber() + 1, start.positionInBlock() + 1));
    const bool selected = c.hasSelection();
    actCut->setEnabled(selected);
    actCopy->setEnabled(selected);
    updating_ = false;
}

void TfrmZarnWP::ChangeTracking()
{
    ModifiedPanel->setText(ThePage->document()->isModified() ? s("Modified") : QString());
    actUndo->setEnabled(ThePage->document()->isUndoAvailable());
}

void TfrmZarnWP::ClipboardChanged()
{
    actPaste->setEnabled(ThePage->canPaste());
}

// Merging changes only the properties set in the given format. Bold over a selection with mixed
// sizes therefore keeps the sizes, which is why each caller fills in just its own property.
void TfrmZarnWP::mergeFormat(const QTextCharFormat &format)
{
    if (updating_)
        return;
    ThePage->mergeCurrentCharFormat(format);
}

void TfrmZarnWP::SetBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

void TfrmZarnWP::SetItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

void TfrmZarnWP::SetUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

void TfrmZarnWP::SetFontSizeText(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Text that is no whole number above zero, such as "10.5" or "abc", is ignored. The box shows
    // it until the next SelectionChange.
    if (!ok || size <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeFormat(f);
}

void TfrmZarnWP::SetFontName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeFormat(f);
}

void TfrmZarnWP::SetAlignment(Qt::Alignment alignment)
{
    if (!updating_)
        ThePage->setAlignment(alignment);
}

void TfrmZarnWP::SetBullets(bool on)
{
    if (updating_)
        return;
    QTextCursor c = ThePage->textCursor();
    // The paragraph at the cursor decides alone whether a list is there; nothing happens when it
    // already matches the button.
    QTextList *list = c.block().textList();
    if (on && !list) {
        c.createList(QTextListFormat::ListDisc);
    } else if (!on && list) {
        // Removing a block from its list passes the list's indent on to the block, so the indent
        // is set to 0 to bring the text back to the margin. The format must be read after the
        // removal, as before it still names the list.
        list->remove(c.block());
        QTextBlockFormat bf = c.blockFormat();
        bf.setIndent(0);
        c.setBlockFormat(bf);
    }
    // Changing a list need not move the cursor, so the controls are refreshed by hand.
    SelectionChange();
}

void TfrmZarnWP::SetIndents(double first, double left, double right)
{
    QTextCursor c = ThePage->textCursor();
    QTextBlockFormat bf;
    bf.setTextIndent(first);
    bf.setLeftMargin(left);
    bf.setRightMargin(right);
    // Merges the three indents into all paragraphs of the selection; alignment and list membership
    // stay. The refresh after it moves the markers to the stored values.
    c.mergeBlockFormat(bf);
    SelectionChange();
}

// True means the caller may drop the text: it was unmodified, was saved, or the user chose No.
// Cancel gives false. A failed save throws out of here, so the caller doesn't go on to clear the
// page.
bool TfrmZarnWP::CheckFileSave()
{
    if (!ThePage->document()->isModified())
        return true;
    switch (ui::prompter().message(ui::MessageKind::Confirm, 0, QStringLiteral("Save changes to %1?").arg(fileName_),
                                   ui::Button::Yes | ui::Button::No | ui::Button::Cancel)) {
    case ui::Button::Yes:
        FileSave();
        // A Save As the user cancelled leaves the text unsaved: stop too.
        return !ThePage->document()->isModified();
    case ui::Button::No:
        return true;
    default:
        return false;
    }
}

void TfrmZarnWP::FileNew()
{
    if (!CheckFileSave())
        return;
    ResetPage();
}

void TfrmZarnWP::FileOpen()
{
    if (!CheckFileSave())
        return;
    const auto opened = ui::prompter().openFileOfferingReadOnly(s("Open"), programFolder(), fileFilter());
    if (!opened)
        return;
    const QString &chosen = opened->path;
    QFile f(chosen);
    if (!f.open(QIODevice::ReadOnly))
        throw EZarnException(6317, {}, {QFileInfo(chosen).fileName(), f.errorString()});
    // Read as UTF-8, the encoding WriteFile uses.
    const QString text = QString::fromUtf8(f.readAll());
    // The old page is cleared only after the new file has been read, so a failed open leaves the
    // current letter in place.
    ResetPage();
    // Both the extension and the content must say RTF. An .rtf file that doesn't begin with {\rtf
    // is shown as plain text.
    if (QFileInfo(chosen).suffix().compare(s("rtf"), Qt::CaseInsensitive) == 0 && LooksLikeRichText(text))
        ReadRichText(text, *ThePage->document());
    else
        ThePage->setPlainText(text);
    // Has to follow ResetPage, which sets the name back to Untitled.
    SetFileName(chosen);
    ThePage->setFocus();
    ThePage->moveCursor(QTextCursor::Start);
    ThePage->document()->setModified(false);
    // Also has to follow ResetPage, which makes the page writable again.
    ThePage->setReadOnly(opened->readOnly);
    SelectionChange();
}

void TfrmZarnWP::WriteFile(const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the earlier file whole. The exception also skips the line that clears the modified
    // flag, and the text still counts as unsaved.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(WriteRichText(*ThePage->document()).toUtf8()) < 0 || !f.commit())
        throw EZarnException(6317, {}, {QFileInfo(path).fileName(), f.errorString()});
    ThePage->document()->setModified(false);
}

// A letter without a file goes through Save As. If the user cancels there, the modified flag stays
// set, which is how CheckFileSave notices.
void TfrmZarnWP::FileSave()
{
    if (fileName_ == Untitled) {
        FileSaveAs();
        return;
    }
    WriteFile(fileName_);
}

void TfrmZarnWP::FileSaveAs()
{
    const auto chosen = ui::prompter().saveFile(s("Save As"), programFolder(), fileFilter());
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    // The dialog's default extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += s(".TXT");
    // Both No and Cancel end the save without writing and without offering another name.
    if (QFileInfo::exists(path)
        && ui::prompter().message(ui::MessageKind::Confirm, 0, QStringLiteral("OK to overwrite %1").arg(path),
                                  ui::Button::Yes | ui::Button::No | ui::Button::Cancel)
               != ui::Button::Yes)
        return;
    // Written before the name is taken over, so after a failure the window keeps its former file.
    WriteFile(path);
    SetFileName(path);
}

void TfrmZarnWP::FilePrint()
{
    // Made at the first print and kept, so the choices made in the dialog hold for the next print.
    if (!Printer) {
        Printer = std::make_unique<QPrinter>();
        // With a PDF declared, the printer writes to that file.
        if (!DeclaredPdfPrinter().isEmpty())
            Printer->setOutputFileName(DeclaredPdfPrinter());
    }
    // Named before the dialog, so that a print to file is offered under it.
    Printer->setDocName(fileName_);
    QPrintDialog dialog(Printer.get(), this);
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return;
    ThePage->print(Printer.get());
}

void TfrmZarnWP::FileExit()
{
    close();
}

void TfrmZarnWP::EditUndo()
{
    ThePage->undo();
}

void TfrmZarnWP::EditCut()
{
    ThePage->cut();
}

void TfrmZarnWP::EditCopy()
{
    ThePage->copy();
}

void TfrmZarnWP::EditPaste()
{
    ThePage->paste();
}

void TfrmZarnWP::SelectFont()
{
    QFontDialog dialog(ThePage->currentFont(), this);
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return;
    QTextCharFormat f;
    // Passes on only the properties explicitly set in the chosen font, so others in the text are
    // left as they are.
    f.setFont(dialog.selectedFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    mergeFormat(f);
}

void TfrmZarnWP::CopytoWord1Click()
{
    // A new folder of the user's own for each copy (mkdtemp: made 0700 and
    // new, so nobody else can own it or have put a link in it), never a
    // fixed name another local user could make first. It outlives the
    // program: the word processor reads the letter from it.
    QTemporaryDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                             .filePath(s("zarn-writer-XXXXXX")));
    if (!folder.isValid())
        throw EZarnException(6317, {}, {s("Word document"), folder.errorString()});
    // Without this the folder and the letter in it would be deleted when the function returns.
    folder.setAutoRemove(false);
    const QString path = folder.filePath(s("Letter.docx"));
    // Made new and only the user's: the save keeps the mode of the file it
    // replaces.
    try {
        db::CreatePrivateFile(path);
    } catch (const db::DbError &e) {
        throw EZarnException(6317, {}, {s("Word document"), e.message()});
    }
    auto doc = docx::Document::New();
    docx::Selection &sel = doc->selection();
    QStringList lines;
    // Shift+Enter in the page leaves a line separator within the block. It becomes a vertical tab,
    // Word's character for a line break inside a paragraph.
    for (QTextBlock b = ThePage->document()->begin(); b.isValid(); b = b.next())
        lines << b.text().replace(QChar::LineSeparator, QLatin1Char('\v'));
    // Only the plain text of each line goes across, one paragraph a line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        sel.TypeText(lines[i]);
        // Between lines only, so the document gets no empty paragraph at its end.
        if (i + 1 < lines.size())
            sel.TypeParagraph();
    }
    doc->SaveAs(path);
    // The copy counts as a save: closing the writer afterwards doesn't ask. The file name stays as
    // it was, and the Word file doesn't become the writer's own.
    ThePage->document()->setModified(false);
    docx::ShowDocument(path);
    ui::showMessage(ui::MessageKind::Info, 0, s("Word Transfer Completed"));
}

// A refused close keeps window and text. An accepted one only hides the window, as it is not set
// to be deleted on close, so the page is emptied for the next ShowZarnWriter.
void TfrmZarnWP::closeEvent(QCloseEvent *event)
{
    if (!CheckFileSave()) {
        event->ignore();
        return;
    }
    event->accept();
    ResetPage();
}

void TfrmZarnWP::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    emit shownChanged(true);
}

void TfrmZarnWP::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    emit shownChanged(false);
}

TfrmZarnWP *ZarnWriter()
{
    return g_writer;
}

// Makes the writer at the first call and later shows the same one again, with its text if it was
// still open. Any exception is caught here and the writer is deleted, so callers see no error and
// the next call starts afresh.
void ShowZarnWriter()
{
    try {
        if (!g_writer) {
            g_writer = new TfrmZarnWP(ui::dialogOwner());
            g_writer->setWindowFlag(Qt::Window);
            // Closing the program asks about an unsaved letter as closing the writer does.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_writer, [] {
                // A hidden writer was emptied when it closed and has nothing to ask about. As the
                // writer is the connection's context, the connection ends with it and each new
                // writer makes its own.
                if (g_writer && g_writer->isVisible())
                    g_writer->close();
            });
        }
        g_writer->show();
        g_writer->raise();
    } catch (...) {
        FreeZarnWriter();
    }
}

void FreeZarnWriter()
{
    // Deletes without asking about unsaved text; a caller that wants the question has to close the
    // window first. With no writer it does nothing.
    delete g_writer;
    g_writer = nullptr;
}

} // namespace zarn::cm
