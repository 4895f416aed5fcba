/*
 * Measures whether the text a window shows fits its room, and also whether the window lies within
 * its screen, its controls have accessible names and its columns real titles. A walk checks the
 * window's placement first, then passes each visible child widget to a check chosen by its type.
 * Those checks compare the pixels needed with the pixels at hand and add to one shared list in the
 * order met. The log function runs the same walk and appends its results to the file named by
 * ZARN_FIT_LOG, or does nothing when that is unset.
 */
#include "zarn/ui/FitCheck.h"

#include "zarn/ui/DataControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace zarn::ui {

namespace {

// Rows of a view measured: enough to meet the longest values a clerk scrolls
// through, few enough that a window of thousands opens the check quickly.
constexpr int kRowsMeasured = 300;

// The name comes from the meta object, so a subclass without Q_OBJECT goes by its nearest base
// that has the macro.
QString className(const QObject &o)
{
    return QString::fromLatin1(o.metaObject()->className());
}

// The form a window shows: a child window's form, else the window itself.
const QWidget &formOf(const QWidget &window)
{
    if (auto *child = qobject_cast<const QMdiSubWindow *>(&window); child && child->widget())
        return *child->widget();
    return window;
}

QString nameOf(const QWidget &w)
{
    return w.objectName().isEmpty() ? className(w) : w.objectName();
}

// A control without a name of its own is named by its class under the
// nearest named parent, with its place among the parent's such controls.
QString objectOf(const QWidget &w, const QWidget &window)
{
    if (!w.objectName().isEmpty())
        return w.objectName();
    // The climb stops at the window even when that has no name, and nameOf then gives its class.
    // When w is the window itself, as placement passes it, the climb starts above it and may run
    // out at null, which leaves the bare class.
    const QWidget *named = w.parentWidget();
    while (named && named != &window && named->objectName().isEmpty())
        named = named->parentWidget();
    if (!named)
        return className(w);
    // Counts the unnamed widgets of exactly this class, at any depth under the named parent, that
    // findChildren meets before w: the first is #0, the third #2. Adding such a widget earlier
    // shifts the numbers of those after it.
    int place = 0;
    for (const QWidget *s : named->findChildren<QWidget *>())
        if (s == &w)
            break;
        else if (s->objectName().isEmpty() && s->metaObject() == w.metaObject())
            ++place;
    return QStringLiteral("%1>%2#%3").arg(nameOf(*named), className(w)).arg(place);
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    // horizontalAdvance measures a string as one line, so each line is measured alone: "ab\nabcd"
    // needs only the width of "abcd".
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// What a label shows: its mnemonic marks are drawn as underlines.
QString shownLabelText(const QLabel &label)
{
    QString t = label.text();
    if (!label.buddy())
        return t;
    // Qt draws mnemonics only in a label with a buddy. The doubled mark is parked as \x01 so that
    // removing the single marks spares it: "R&&D &name" ends as "R&D name".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// One pass over one window, which is held by reference and must outlive the walk. The faults
// gather in a member, so a second run on the same object would append to those of the first.
class Walk {
public:
    explicit Walk(const QWidget &window) : window_(window), windowName_(nameOf(formOf(window))) {}

    QList<FitFault> run()
    {
        placement();
        for (const QWidget *w : window_.findChildren<QWidget *>()) {
            // Dialogs parented to this window are windows of their own and are skipped.
            // isVisibleTo asks whether the widget would show if the window did, so a hidden tab
            // page is passed over while a window not yet shown can still be measured.
            if (w->isWindow() || !w->isVisibleTo(&window_) || insideChildWindowArea(*w))
                continue;
            control(*w);
        }
        return faults_;
    }

private:
    void add(const QWidget &w, const char *kind, const QString &text, int needed, int room)
    {
        // Tabs part the fields of a logged fault and a line break ends it, so neither may stay in
        // the text.
        QString shown = text;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        faults_.append({windowName_, objectOf(w, window_), QLatin1String(kind), shown, needed, room});
    }

    void cut(const QWidget &w, const QString &text, int needed, int room)
    {
        // Text exactly as wide as its room fits: 80 in 80 is no fault, 81 in 80 is one.
        if (needed > room)
            add(w, "cut", text, needed, room);
    }

    // A stored value longer than the house's widest shown text is shown in
    // part by rule once its room holds that many characters.
    static bool shownInPart(const QFontMetrics &fm, const QString &text, int room, int margin)
    {
        // The margin is the padding still counted in the room given. Edits and combos pass 0,
        // having taken theirs off before.
        return text.size() > kWidestShownChars && room - margin >= textWidthForChars(fm, kWidestShownChars);
    }

    // A frame's child windows are walked as windows of their own.
    bool insideChildWindowArea(const QWidget &w) const
    {
        // When the window walked is itself a child window, its contents are what is to be
        // measured, so nothing is left out.
        if (qobject_cast<const QMdiSubWindow *>(&window_))
            return false;
        for (const QWidget *p = w.parentWidget(); p && p != &window_; p = p->parentWidget())
            if (qobject_cast<const QMdiArea *>(p))
                return true;
        return qobject_cast<const QMdiSubWindow *>(&w) != nullptr;
    }

    void placement()
    {
        // A child window's geometry is in the coordinates of its area's viewport, so it is held
        // against that; any other window is held, frame included, against the screen's available
        // area.
        QRect room;
        QRect at = window_.frameGeometry();
        if (auto *child = qobject_cast<const QMdiSubWindow *>(&window_)) {
            if (const QMdiArea *area = child->mdiArea())
                room = area->viewport()->rect();
            at = child->geometry();
        } else if (const QScreen *screen = window_.screen()) {
            room = screen->availableGeometry();
        }
        // An empty room means no area or screen was found, or an area without size: there is
        // nothing to judge against.
        if (room.isEmpty() || room.contains(at))
            return;
        // The two sizes are the window's longer side and the room's shorter one: 1200x700 on
        // 1024x768 gives 1200 and 768. A small window pushed over the edge can thus need less than
        // its room, and the text tells the real positions.
        add(window_, "off screen",
            QStringLiteral("%1x%2 at %3,%4 on %5x%6 at %7,%8")
                .arg(at.width())
                .arg(at.height())
                .arg(at.x())
                .arg(at.y())
                .arg(room.width())
                .arg(room.height())
                .arg(room.x())
                .arg(room.y()),
            std::max(at.width(), at.height()), std::min(room.width(), room.height()));
    }

    void control(const QWidget &w)
    {
        const QWidget *parent = w.parentWidget();
        // An edit inside a combo or a spin box is part of it.
        const bool part = parent && (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent));
        // A header view is an item view too, but it is kept out of the last branch because viewFit
        // measures it together with its table or tree.
        if (auto *label = qobject_cast<const QLabel *>(&w))
            labelFit(*label);
        else if (auto *edit = qobject_cast<const QLineEdit *>(&w))
            editFit(*edit);
        else if (auto *combo = qobject_cast<const QComboBox *>(&w))
            comboFit(*combo);
        else if (auto *view = qobject_cast<const QAbstractItemView *>(&w); view && !qobject_cast<const QHeaderView *>(view))
            viewFit(*view);
        // Being part of a combo or spin box spares an inner edit only the naming check; its text
        // has been measured above all the same.
        if (!part && needsName(w))
            named(w);
    }

    static bool needsName(const QWidget &w)
    {
        // A view's own parts (its header, the corner button) and Qt's
        // scroll arrows are named by the view.
        if (qobject_cast<const QHeaderView *>(&w))
            return false;
        // The climb starts at the parent, so a view or combo is still asked for its own name while
        // whatever stands inside it, however deep, is not.
        for (const QWidget *p = w.parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p))
                return false;
        return qobject_cast<const QLineEdit *>(&w) || qobject_cast<const QComboBox *>(&w) ||
               qobject_cast<const QAbstractSpinBox *>(&w) || qobject_cast<const QAbstractItemView *>(&w) ||
               qobject_cast<const QPlainTextEdit *>(&w) || qobject_cast<const QTextEdit *>(&w) ||
               qobject_cast<const QAbstractButton *>(&w);
    }

    void named(const QWidget &w)
    {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(&w));
        // For Qt's own widgets the name may come from setAccessibleName, from a label whose buddy
        // it is or from a button's text. A missing interface counts as unnamed.
        if (a && !a->text(QAccessible::Name).trimmed().isEmpty())
            return;
        add(w, "unnamed", className(w), 0, 0);
    }

    void labelFit(const QLabel &label)
    {
        // A wrapping label grows in height instead of width, and one with a pixmap shows no text.
        if (label.wordWrap() || !label.pixmap().isNull() || label.text().isEmpty())
            return;
        const QFontMetrics fm(label.font());
        int needed = 0;
        // With AutoText Qt chooses by this same test. Measured as plain text, the tags would count
        // as drawn characters.
        const bool rich = label.textFormat() == Qt::RichText ||
                          (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label.font());
            // The document's default margin would count as text width if left in.
            doc.setDocumentMargin(0);
            doc.setHtml(label.text());
            // Rounded up, so that a text of 80.2 pixels asks for 81.
            needed = int(std::ceil(doc.idealWidth()));
        } else {
            needed = widestLine(fm, shownLabelText(label));
        }
        int indent = label.indent();
        // A negative indent leaves the choice to Qt: half an "x" in a framed label, otherwise
        // none. An "x" of 7 pixels gives 3.
        if (indent < 0)
            indent = label.frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        // contentsRect already leaves out the frame; the margin goes off both sides and the indent
        // once. A width of 100 with margin 2 and indent 3 leaves 93.
        const int room = label.contentsRect().width() - 2 * label.margin() - indent;
        cut(label, rich ? label.text() : shownLabelText(label), needed, room);
    }

    void editFit(const QLineEdit &edit)
    {
        // The text as painted: a password edit gives its mask characters here, not its value.
        const QString text = edit.displayText();
        if (text.isEmpty())
            return;
        // As the edit lays its text out: within its frame, its margins and
        // two pixels each side.
        const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
        const QMargins m = edit.textMargins();
        // A line edit draws its frame inside its contents rectangle, so the frame is taken off by
        // hand. A width of 120 with a frame of 2 and no text margins leaves 120 - 4 - 4 = 112.
        const int room = edit.contentsRect().width() - 2 * frame - m.left() - m.right() - 4;
        const QFontMetrics fm(edit.font());
        if (!shownInPart(fm, text, room, 0))
            cut(edit, text, fm.horizontalAdvance(text), room);
    }

    void comboFit(const QComboBox &combo)
    {
        // Only the current entry is measured, not longer ones waiting in the list.
        const QString text = combo.currentText();
        if (text.isEmpty())
            return;
        // QComboBox keeps its own initStyleOption protected, so the option is filled by hand
        // before the style is asked where the text goes beside the arrow.
        QStyleOptionComboBox opt;
        opt.initFrom(&combo);
        opt.editable = combo.isEditable();
        opt.frame = combo.hasFrame();
        opt.currentText = text;
        const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
        const QFontMetrics fm(combo.font());
        int needed = fm.horizontalAdvance(text);
        if (!combo.itemIcon(combo.currentIndex()).isNull())
            needed += combo.iconSize().width() + 4;
        if (!shownInPart(fm, text, field.width() - 4, 0))
            cut(combo, text, needed, field.width() - 4);
    }

    void viewFit(const QAbstractItemView &view)
    {
        const QAbstractItemModel *model = view.model();
        if (!model)
            return;
        const QHeaderView *header = nullptr;
        if (auto *table = qobject_cast<const QTableView *>(&view))
            header = table->horizontalHeader();
        else if (auto *tree = qobject_cast<const QTreeView *>(&view))
            header = tree->header();
        // Without a header to ask, as in a list view, every column counts as shown.
        const auto shown = [&](int column) {
            return !header || (!header->isSectionHidden(column) && header->sectionSize(column) > 0);
        };
        const int columns = model->columnCount();
        if (header && header->isVisibleTo(&window_)) {
            headerFit(view, *header);
            // Its columns within its view: none hidden behind a scroll.
            if (header->length() > view.viewport()->width())
                add(view, "wide", QStringLiteral("%1 columns").arg(columns), header->length(), view.viewport()->width());
        }
        // Assistive technology reads a column by its title: a model that
        // gives none reads its columns out as numbers.
        int numbered = 0, titled = 0;
        for (int c = 0; c < columns; ++c)
            if (shown(c)) {
                ++titled;
                if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QString::number(c + 1))
                    ++numbered;
            }
        // QAbstractItemModel's own headerData answers with the section number plus one. Titles 1,
        // 2, 3 are reported; a single real title among them, or a view of one column, is not.
        if (titled > 1 && numbered == titled)
            add(view, "numbered", QStringLiteral("%1 columns titled 1..%1").arg(titled), 0, 0);

        // The same margin setColumnChars adds when it sizes a column, so the two must change
        // together. A style margin of 2 gives 2 * (2 + 1) = 6.
        const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        const auto cell = [&](const QModelIndex &index) {
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                return;
            // A bare True or False is taken for a tick and judged by its accessible text alone,
            // never by width. "Paid" passes; an empty text or the same word again is a fault.
            if (text == QLatin1String("True") || text == QLatin1String("False")) {
                const QString read = index.data(Qt::AccessibleTextRole).toString();
                if (read.isEmpty() || read == text)
                    add(view, "reads", QStringLiteral("a tick read as \"%1\" (column %2)").arg(text).arg(index.column() + 1),
                        0, 0);
                return;
            }
            const QRect r = view.visualRect(index);
            if (r.isEmpty())
                return;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : view.font());
            int needed = widestLine(fm, text) + margin;
            // A view's icon size is invalid until one is set; a flat 20 pixels then covers the
            // icon and its gap.
            if (!index.data(Qt::DecorationRole).isNull())
                needed += view.iconSize().isValid() ? view.iconSize().width() + 4 : 20;
            if (index.data(Qt::CheckStateRole).isValid())
                needed += view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) + 4;
            // A cell of several lines' height wraps its words.
            if (r.height() >= 2 * fm.lineSpacing() + 2) {
                // With a line spacing of 15 a cell counts as tall from 32 pixels. The great height
                // lets the text wrap freely, and the width is tested too because one long word can
                // still stick out. Text that fails here goes on to the one-line measure.
                const QRect wrapped = fm.boundingRect(QRect(0, 0, r.width() - margin, 100000), Qt::TextWordWrap, text);
                if (wrapped.height() <= r.height() && wrapped.width() <= r.width() - margin)
                    return;
            }
            // The needed width already includes the margin, so it is compared with the whole cell.
            if (needed > r.width() && !shownInPart(fm, text, r.width(), margin))
                add(view, "cut", text, needed, r.width());
        };
        if (auto *tree = qobject_cast<const QTreeView *>(&view)) {
            int n = 0;
            // indexBelow follows the rows as the tree shows them, so closed branches are not
            // measured, and the limit counts rows of all depths together. An empty model gives an
            // invalid first index and ends the loop at once.
            for (QModelIndex i = model->index(0, 0, tree->rootIndex()); i.isValid() && n < kRowsMeasured;
                 i = tree->indexBelow(i), ++n)
                for (int c = 0; c < model->columnCount(i.parent()); ++c)
                    if (shown(c))
                        cell(i.siblingAtColumn(c));
            return;
        }
        const QTableView *table = qobject_cast<const QTableView *>(&view);
        // Hidden rows use up the limit as well, since it bounds the row number and not the rows
        // measured.
        const int rows = std::min(model->rowCount(), kRowsMeasured);
        for (int r = 0; r < rows; ++r) {
            if (table && table->isRowHidden(r))
                continue;
            for (int c = 0; c < columns; ++c)
                if (shown(c) && !(table && table->columnSpan(r, c) > 1))
                    cell(model->index(r, c));
        }
    }

    void headerFit(const QAbstractItemView &view, const QHeaderView &header)
    {
        const QAbstractItemModel *model = view.model();
        const int margin = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header.isSectionHidden(c) || header.sectionSize(c) <= 0)
                continue;
            const QString text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = model->headerData(c, Qt::Horizontal, Qt::FontRole);
            QFont f = font.isValid() ? font.value<QFont>() : header.font();
            // A header that highlights its selection draws the titles of
            // the selected columns bold.
            if (header.highlightSections() && view.selectionModel() &&
                view.selectionModel()->columnIntersectsSelection(c, view.rootIndex()))
                f.setBold(true);
            int needed = widestLine(QFontMetrics(f), text) + margin;
            // The sort arrow shares the section with the title, so only the column sorted by needs
            // the extra room.
            if (header.isSortIndicatorShown() && header.sortIndicatorSection() == c)
                needed += header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
            // The suffix on the object keeps the key of a cut title apart from that of a cut cell
            // in the same view.
            if (needed > header.sectionSize(c))
                faults_.append({windowName_, objectOf(view, window_) + QStringLiteral(" header"), QStringLiteral("cut"),
                                text, needed, header.sectionSize(c)});
        }
    }

    const QWidget &window_;
    const QString windowName_;
    QList<FitFault> faults_;
};

} // namespace

QString FitFault::line() const
{
    return QStringList{window, object, kind, text, QString::number(needed), QString::number(room)}.join(QLatin1Char('\t'));
}

// Text and sizes are left out, so a control keeps its key whatever value it held when measured;
// two cut cells of one view share a key.
QString FitFault::key() const
{
    return QStringList{window, object, kind}.join(QLatin1Char('\t'));
}

QList<FitFault> fitFaults(const QWidget &window)
{
    return Walk(window).run();
}

void logFitFaults(const QWidget &window)
{
    const QString file = qEnvironmentVariable("ZARN_FIT_LOG");
    if (file.isEmpty())
        return;
    // The window as the window system has it: on a loaded X server the
    // configure event of a window's first, default size can still be on its
    // way after the window took its own, and would squeeze it for a moment.
    const QPointer<const QWidget> alive(&window);
    // Syncing handles pending events, and these may close and delete the window. The guarded
    // pointer tells, and the reference must not be used after that.
    QGuiApplication::sync();
    if (!alive)
        return;
    QFile f(file);
    // Appending gathers the walks of several windows in one file. A file that cannot be opened
    // ends the call without a word.
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    // A line for the window itself, so a reader knows what was walked.
    f.write((QStringLiteral("window\t") + nameOf(formOf(window)) + QLatin1Char('\n')).toUtf8());
    for (const FitFault &fault : fitFaults(window))
        f.write((fault.line() + QLatin1Char('\n')).toUtf8());
}

} // namespace zarn::ui
