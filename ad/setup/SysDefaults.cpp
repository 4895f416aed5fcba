// The system defaults window: the settings row shown under its captions, the
// output folders and letter templates maintained, and a save that writes only
// what this window changed, so that what another program changed meanwhile
// stays.
#include "PrefTable.h"
#include "zarn/ad/SetupForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/OverridePassword.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace zarn::ad {

using detail::PrefKind;

// Ties one row of the settings table to the widgets that show it. load() and saved() are opposite
// conversions for each kind, so a new PrefKind needs a case in both, a look at sameAs(), and a
// widget of the matching type in TfrmPrefs::build(). The widgets belong to their Qt parents; this
// struct only points at them.
struct PrefControl {
    // Points into the static table detail::kPrefs, so it outlives the control and is never freed
    // here.
    const detail::PrefDef *def = nullptr;
    QWidget *widget = nullptr;
    QWidget *second = nullptr; // the day count or the layer list
    QLabel *secondLabel = nullptr;
    QLabel *label = nullptr;

    PrefKind kind() const { return def->kind; }
    QString column() const { return QLatin1String(def->column); }
    // Only these kinds stay enabled as typed fields after TfrmPrefs::load(), and Save() treats
    // their changes as typed by the user.
    bool editable() const
    {
        return kind() == PrefKind::Path || kind() == PrefKind::Program;
    }
    // These casts give null when the widget is of another type, so a caller that does not know the
    // kind must test the result.
    QLineEdit *edit() const { return qobject_cast<QLineEdit *>(widget); }
    QComboBox *combo() const { return qobject_cast<QComboBox *>(widget); }
    QCheckBox *check() const { return qobject_cast<QCheckBox *>(widget); }

    // Turns minutes since midnight into two-digit hours and minutes: 510 gives 510 / 60 = 8 and
    // 510 % 60 = 30, so "08:30".
    static QString timeText(int minutes) { return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')); }

    // Rebuilds the list in steps of the given minutes, 24 entries for 60 and 48 for 30. The text
    // shown is read before clear() and put back afterwards, so a change of step does not change
    // the time chosen.
    void fillTimes(int interval)
    {
        QComboBox *c = combo();
        const QString shown = c->currentText();
        c->clear();
        // 1440 is the minutes of a day; the last entry is 23:00 for a step of 60 and 23:30 for a
        // step of 30.
        for (int m = 0; m < 1440; m += interval)
            c->addItem(timeText(m));
        showTime(shown);
    }

    // A stored time off the interval's steps is still shown as stored.
    void showTime(const QString &text)
    {
        QComboBox *c = combo();
        if (!text.isEmpty() && c->findText(text) < 0)
            c->addItem(text);
        c->setCurrentText(text);
    }

    // Shows a stored value in the form its kind needs. A null arrives as an invalid QVariant,
    // which converts to empty text, 0 or false, so the kinds that must tell null from 0 test
    // isNull() first.
    void load(const QVariant &v)
    {
        switch (kind()) {
        case PrefKind::Text:
        case PrefKind::Path:
        case PrefKind::Program:
        case PrefKind::Period:
            edit()->setText(v.toString());
            break;
        case PrefKind::Account:
            static_cast<ui::MaskEdit *>(widget)->setValue(v.toString());
            break;
        case PrefKind::Secret:
            // The stored value is a hash, never shown: the field stays empty
            // for a new value, and only whether one is set shows.
            edit()->clear();
            edit()->setPlaceholderText(v.toString().trimmed().isEmpty() ? LoadZarnResString(8090) : QStringLiteral("********"));
            break;
        case PrefKind::Check:
            check()->setChecked(v.toBool());
            break;
        case PrefKind::Counter:
            // Goes through llround to a 64-bit number, because a counter may pass the 2147483647
            // that toInt() can hold.
            edit()->setText(QString::number(qint64(std::llround(v.toDouble()))));
            break;
        case PrefKind::Amount:
        case PrefKind::Margin: {
            // For amounts the table's items text is a number picture, and the characters after its
            // point give the decimals: "0.00" has size 4 and its point at 1, so 4 - 1 - 1 = 2.
            const QString f = QLatin1String(def->items);
            const int decimals = int(f.size() - f.indexOf(QLatin1Char('.')) - 1);
            edit()->setText(QString::number(v.toDouble(), 'f', decimals));
            break;
        }
        case PrefKind::Whole:
            edit()->setText(QString::number(v.toInt()));
            break;
        case PrefKind::UpDown:
            // A value outside the box's range is clamped, so 150 shows as 100. saved() then
            // differs from the row and Save() counts the setting as changed.
            static_cast<QSpinBox *>(widget)->setValue(qBound(0, v.toInt(), 100));
            break;
        case PrefKind::Choice: {
            // The stored number is the position in the list. With three entries a stored 7 shows
            // the last one, index 2, and a negative number selects nothing; null converts to 0 and
            // shows the first.
            const int n = v.toInt();
            combo()->setCurrentIndex(n < 0 ? -1 : qMin(n, combo()->count() - 1));
            break;
        }
        case PrefKind::Month: {
            // Months are stored from 0 for January to 11 for December. Null and numbers outside
            // that range give index -1, which Save() refuses for YEARSTART.
            const int n = v.isNull() ? -1 : v.toInt();
            combo()->setCurrentIndex(n >= 0 && n <= 11 ? n : -1);
            break;
        }
        case PrefKind::Periods13:
            // The column holds the number of periods, not a flag: 13 ticks the box, and null or
            // another number leaves it clear, which saves as 12.
            check()->setChecked(v.toInt() == 13);
            break;
        case PrefKind::Interval:
            // Entry 0 is 30 minutes and entry 1 is 60, so a stored value other than 30 shows as 60
            // minutes.
            combo()->setCurrentIndex(v.toInt() == 30 ? 0 : 1);
            break;
        case PrefKind::Time: {
            // Times are stored as minutes since midnight. A null or a number outside 0 to 1439
            // falls back to the default time text kept in the table's items.
            const int m = v.isNull() ? -1 : v.toInt();
            showTime(m >= 0 && m < 1440 ? timeText(m) : QString::fromLatin1(def->items));
            break;
        }
        case PrefKind::DaysCheck:
            // One column carries both the tick and the day count: 0 or null means off, and a
            // positive number means on with that many days.
            check()->setChecked(v.toInt() > 0);
            static_cast<QSpinBox *>(second)->setValue(qMax(0, v.toInt()));
            break;
        case PrefKind::Layers:
            check()->setChecked(v.toInt() > 0);
            // The column is 0 for off, 1 for the first list entry and 2 for the second; saved()
            // gets the same number back as the index plus 1.
            static_cast<QComboBox *>(second)->setCurrentIndex(v.toInt() == 2 ? 1 : 0);
            break;
        case PrefKind::Memo:
            static_cast<QPlainTextEdit *>(widget)->setPlainText(v.toString());
            break;
        }
    }

    // The value this control saves.
    QVariant saved() const
    {
        switch (kind()) {
        case PrefKind::Text:
        case PrefKind::Path:
        case PrefKind::Program:
        case PrefKind::Period:
        case PrefKind::Account:
            return edit()->text();
        case PrefKind::Secret:
            // A new value, in upper case as the gate asks it; empty keeps the
            // one set.
            return edit()->text().toUpper();
        case PrefKind::Check:
            return check()->isChecked();
        case PrefKind::Counter:
            return edit()->text().trimmed().toLongLong();
        case PrefKind::Amount:
        case PrefKind::Margin:
            // Rounds to four decimals, so 12.34567 becomes 12.3457. sameAs() compares with a
            // tolerance of half that last digit.
            return std::round(edit()->text().toDouble() * 10000.0) / 10000.0;
        case PrefKind::Whole:
            return edit()->text().trimmed().toInt();
        case PrefKind::UpDown:
            return static_cast<QSpinBox *>(widget)->value();
        case PrefKind::Choice:
        case PrefKind::Month:
            return combo()->currentIndex();
        case PrefKind::Periods13:
            return check()->isChecked() ? 13 : 12;
        case PrefKind::Interval:
            return combo()->currentIndex() == 0 ? 30 : 60;
        case PrefKind::Time: {
            // "08:30" splits into 8 and 30 and gives 8 * 60 + 30 = 510. value() returns an empty
            // string for a missing part, which counts as 0.
            const QStringList hm = combo()->currentText().split(QLatin1Char(':'));
            return hm.value(0).toInt() * 60 + hm.value(1).toInt();
        }
        case PrefKind::DaysCheck: {
            const int n = static_cast<QSpinBox *>(second)->value();
            // A ticked box with 0 days is saved as 0, the same as an unticked one, so load() shows
            // it unticked the next time.
            return check()->isChecked() && n > 0 ? n : 0;
        }
        case PrefKind::Layers:
            return check()->isChecked() ? static_cast<QComboBox *>(second)->currentIndex() + 1 : 0;
        case PrefKind::Memo:
            return static_cast<QPlainTextEdit *>(widget)->toPlainText();
        }
        return {};
    }

    // Whether the value saved equals the one stored: texts with null as
    // empty, numbers with null as 0, counters as 64-bit numbers.
    bool sameAs(const QVariant &stored) const
    {
        const QVariant now = saved();
        switch (kind()) {
        case PrefKind::Text:
        case PrefKind::Path:
        case PrefKind::Program:
        case PrefKind::Period:
        case PrefKind::Account:
        case PrefKind::Memo:
            return now.toString() == stored.toString();
        case PrefKind::Check:
            return now.toBool() == stored.toBool();
        case PrefKind::Counter:
            return now.toLongLong() == qint64(std::llround(stored.toDouble()));
        case PrefKind::Amount:
        case PrefKind::Margin:
            return std::abs(now.toDouble() - stored.toDouble()) < 0.00005;
        case PrefKind::Secret:
            // An empty password field means that nothing was typed, so the stored hash counts as
            // unchanged whatever it is.
            return now.toString().isEmpty();
        default:
            // For the remaining kinds null equals no number, not even 0. A null column that the
            // window shows as 0 or as a default thus counts as changed, and Save() fills it in;
            // sameWhole() lifts this for whole numbers.
            return !stored.isNull() && now.toInt() == stored.toInt() ? true : (stored.isNull() ? false : false);
        }
    }
};

namespace {

// Whole numbers stored null count as changed only when the window shows
// another number than 0.
bool sameWhole(const PrefControl &c, const QVariant &stored)
{
    if (c.kind() == PrefKind::Whole)
        return c.saved().toInt() == stored.toInt();
    return c.sameAs(stored);
}

// What goes into the column: a password as its hash, never as typed.
QVariant stored(const PrefControl &c)
{
    // saved() has already put the password in upper case, so the hash is made from the upper-case
    // form. Both the INSERT and the UPDATE in Save() take the password from here.
    return c.kind() == PrefKind::Secret ? QVariant(EncodeOverridePassword(c.saved().toString())) : c.saved();
}

// An account that holds nothing but mask characters counts as blank: "  -  -" loses its spaces and
// dashes and ends empty. Without this, two unfilled accounts would be reported as duplicates.
bool blankAccount(const QString &text)
{
    QString t = text;
    t.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return t.isEmpty();
}

// Checked first on saving, when the payroll program is installed.
const char *const kPayrollDuplicates[] = {"LIABACCT", "FICAACCT", "MEDIACCT", "FUTAACCT", "SUTAACCT"};

// WarnDuplicateAccounts() walks these in order and stops at the first repeat. WHOLDTAXGL is
// compared only on leaving the ledger tab, not on saving.
const char *const kGLDuplicates[] = {"CSHACCT",   "PtyCshAcct", "REACCT",    "ARACCT",     "APACCT",    "LATEACCT",
                                     "ARDISCACCT", "ARHOLDACCT", "INVSRKACCT", "FEDTXACCT",  "FEDTXACCTI", "SLSTXACCT",
                                     "WHOLDTAXGL", "SUSPACCT",   "APHoldAcct", "APDiscountAcct"};

} // namespace

// The MACROS table must exist before build(), because build() ends in tabChanging(), which closes
// it, and load() needs the controls that build() makes. The window deletes itself on close, so its
// destructor runs soon after a save.
TfrmPrefs::TfrmPrefs(db::ConnectionPtr con, QWidget *parent) : QWidget(parent), con_(std::move(con))
{
    setObjectName(QStringLiteral("frmPrefs"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Set System Defaults"));
    macros_ = std::make_unique<db::Table>(con_, QStringLiteral("MACROS"));
    // One trailing folder separator of a save path is not stored.
    macros_->beforePost = [](db::DataSet &ds) {
        db::Field &f = ds[QStringLiteral("SavePath")];
        QString path = f.asString();
        if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) {
            path.chop(1);
            f.setAsString(path);
        }
    };
    build();
    load();
    resize(662 + 120, 440);
}

// Re-reads the program's shared settings row and applies its date format, so that the rest of the
// program sees what was saved here. It runs after a cancel as well, which also brings in changes
// made by other programs meanwhile.
TfrmPrefs::~TfrmPrefs()
{
    if (TdmSys *dm = dmSys(); dm && dm->SysOpen())
        ui::runGuarded([&] {
            dm->Sys().refresh();
            db::setShortDateFormat(DatePictureToQt(dm->Sys()[QStringLiteral("DATEFORMAT")].asString()));
        });
}

// Makes the tabs, then one control for each table row, and after that the links between controls,
// the template grid and the buttons. Values are not loaded here, except for the account mask and
// length, which shape the edits.
void TfrmPrefs::build()
{
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    QMap<QString, QWidget *> pages;
    QMap<QString, QGridLayout *> grids;
    for (int i = 0; i < int(std::size(detail::kTabs)); ++i) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(detail::kTabNames[i]));
        // Pages past kShownTabs are made but never added to the tab widget. Their settings still
        // get controls, so they are loaded and compared in Save() like the others.
        if (i < detail::kShownTabs) {
            pcMain->addTab(page, QLatin1String(detail::kTabs[i]));
        } else {
            page->setParent(this);
            page->hide();
        }
        pages.insert(QLatin1String(detail::kTabs[i]), page);
        grids.insert(QLatin1String(detail::kTabs[i]), new QGridLayout(page));
    }
    QString editMask;
    int length = 40;
    // Without an open settings row the account edits get no mask and a length of 40. A stored
    // length of 0 or less is raised to 1.
    if (TdmSys *dm = dmSys(); dm && dm->SysOpen()) {
        editMask = dm->Sys()[QStringLiteral("EDITMASK")].asString().trimmed();
        length = qMax(1, dm->Sys()[QStringLiteral("LENGTH")].asInteger());
    }
    QMap<QString, QFormLayout *> groups;
    QSet<QFormLayout *> shownGroups;
    QMap<QString, int> groupCount;
    cmbMessage = nullptr;
    QGroupBox *messageGroup = nullptr;
    // Table order decides the layout: the first row of a group makes its box, and later rows join
    // it through the key of tab and group. A row's tab must be one of kTabs, because the page and
    // the grid are looked up by that text.
    for (const detail::PrefDef &def : detail::kPrefs) {
        const QString tab = QLatin1String(def.tab);
        const QString key = tab + QLatin1Char('/') + QLatin1String(def.group);
        QWidget *page = pages.value(tab);
        if (!groups.contains(key)) {
            auto *box = new QGroupBox(QLatin1String(def.group), page);
            // Boxes fill two columns from left to right: the fourth group of a tab has n = 3 and
            // goes to row 3 / 2 = 1, column 3 % 2 = 1.
            const int n = groupCount[tab]++;
            grids.value(tab)->addWidget(box, n / 2, n % 2);
            groups.insert(key, new QFormLayout(box));
            // The first row of a message group must be a Memo, since it makes the picker that each
            // later memo adds its caption to. The group's box moves down to row 1 to leave row 0
            // for the picker.
            if (def.kind == PrefKind::Memo) {
                messageGroup = box;
                auto *avail = new QGroupBox(QStringLiteral("Availbale Messages"), page);
                cmbMessage = new QComboBox(avail);
                cmbMessage->setObjectName(QStringLiteral("cmbMessage"));
                (new QVBoxLayout(avail))->addWidget(cmbMessage);
                grids.value(tab)->addWidget(avail, 0, 0);
                grids.value(tab)->addWidget(box, 1, 0);
            }
        }
        QFormLayout *form = groups.value(key);
        QWidget *parent = form->parentWidget();
        auto c = std::make_unique<PrefControl>();
        c->def = &def;
        const QString caption = QLatin1String(def.caption);
        switch (def.kind) {
        case PrefKind::Check:
        case PrefKind::Periods13:
        case PrefKind::DaysCheck:
        case PrefKind::Layers: {
            c->widget = new QCheckBox(caption, parent);
            form->addRow(c->widget);
            if (def.kind == PrefKind::Periods13)
                form->addRow(new QLabel(QStringLiteral("(If Not Checked, Will Use 12 Periods)"), parent));
            if (def.kind == PrefKind::DaysCheck) {
                auto *days = new QSpinBox(parent);
                days->setRange(0, 365);
                c->second = days;
                c->secondLabel = new QLabel(QLatin1String(def.items), parent);
                form->addRow(c->secondLabel, days);
            }
            if (def.kind == PrefKind::Layers) {
                auto *list = new QComboBox(parent);
                list->setObjectName(QStringLiteral("cmbSDLayers"));
                list->addItems({QStringLiteral("Generic Layers"), QStringLiteral("Real Layers")});
                c->second = list;
                c->secondLabel = new QLabel(QStringLiteral("Book :"), parent);
                form->addRow(c->secondLabel, list);
            }
            if (c->second) {
                QCheckBox *box = c->check();
                QWidget *second = c->second;
                QLabel *label = c->secondLabel;
                // The extra field shows only while its box is ticked. The signal comes only when
                // the tick changes, so load() sets the first state itself.
                connect(box, &QCheckBox::toggled, this, [second, label](bool on) {
                    second->setVisible(on);
                    label->setVisible(on);
                });
            }
            break;
        }
        case PrefKind::Account: {
            auto *e = new ui::MaskEdit(parent);
            if (!editMask.isEmpty())
                e->setEditMask(editMask);
            e->setMaxLength(length);
            c->widget = e;
            c->label = ui::addLabeled(form, caption, e);
            break;
        }
        case PrefKind::UpDown: {
            auto *s = new QSpinBox(parent);
            s->setRange(0, 100);
            c->widget = s;
            c->label = ui::addLabeled(form, caption, s);
            break;
        }
        case PrefKind::Choice:
        case PrefKind::Month:
        case PrefKind::Interval:
        case PrefKind::Time: {
            auto *b = new QComboBox(parent);
            // The entries come from the items text, split at the vertical bar. Their position is
            // the number stored, so reordering that text would change the meaning of rows already
            // saved.
            if (def.kind == PrefKind::Choice)
                b->addItems(QString::fromLatin1(def.items).split(QLatin1Char(0x7c)));
            if (def.kind == PrefKind::Month) {
                for (int m = 1; m <= 12; ++m)
                    b->addItem(QLocale(QLocale::English).standaloneMonthName(m));
                // The placeholder shows while the index is -1, the state load() sets for a missing
                // month; it is the same text an unset password shows.
                b->setPlaceholderText(LoadZarnResString(8090));
            }
            if (def.kind == PrefKind::Interval)
                b->addItems({QStringLiteral("30 Minutes"), QStringLiteral("60 Minutes")});
            c->widget = b;
            if (caption.isEmpty())
                form->addRow(b);
            else
                c->label = ui::addLabeled(form, caption, b);
            break;
        }
        case PrefKind::Memo: {
            auto *m = new QPlainTextEdit(parent);
            c->widget = m;
            form->addRow(m);
            // Memos lie in one form and start hidden; the picker shows one at a time. Captions are
            // added in the same order as the memos, which is what links an entry to its memo.
            m->setVisible(false);
            cmbMessage->addItem(caption);
            break;
        }
        default: {
            auto *e = new QLineEdit(parent);
            c->widget = e;
            c->label = ui::addLabeled(form, caption, e);
            // The filter sends the edit's focus and double-click events to eventFilter(), which
            // checks folders on leaving and opens the picker.
            if (def.kind == PrefKind::Path || def.kind == PrefKind::Program)
                e->installEventFilter(this);
            if (def.kind == PrefKind::Secret)
                e->setEchoMode(QLineEdit::Password);
            break;
        }
        }
        c->widget->setObjectName(QLatin1String(def.name));
        // Hides the label together with the field. The control stays in controls_, so a hidden
        // setting is still loaded and compared on saving.
        if (def.hidden)
            form->setRowVisible(c->widget, false);
        else
            shownGroups.insert(form);
        // Held by unique_ptr, so a control keeps its address while the vector grows; the handlers
        // connected below keep plain pointers to some of them.
        controls_.push_back(std::move(c));
    }
    // A group of hidden controls only is hidden whole.
    for (QFormLayout *form : std::as_const(groups))
        if (!shownGroups.contains(form))
            form->parentWidget()->hide();
    // The booking interval decides the times offered.
    PrefControl *interval = nullptr;
    for (auto &c : controls_)
        if (c->kind() == PrefKind::Interval)
            interval = c.get();
    // A table with a Time row must also have an Interval row, because its combo box is used here
    // without a test.
    for (auto &c : controls_)
        if (c->kind() == PrefKind::Time) {
            PrefControl *time = c.get();
            time->fillTimes(60);
            connect(interval->combo(), &QComboBox::currentIndexChanged, this,
                    [time](int i) { time->fillTimes(i == 0 ? 30 : 60); });
        }
    if (cmbMessage)
        connect(cmbMessage, &QComboBox::currentIndexChanged, this, [this](int index) {
            // The count goes up for each memo, shown or not, so n runs in step with the picker's
            // entries and exactly the memo at that index is shown.
            int n = 0;
            for (auto &c : controls_)
                if (c->kind() == PrefKind::Memo)
                    c->widget->setVisible(n++ == index);
        });
    Q_UNUSED(messageGroup);

    // The template list of the Output tab.
    QWidget *output = pages.value(QStringLiteral("Output"));
    auto *templates = new QGroupBox(QStringLiteral("Templates"), output);
    dbgTemplates = new ui::DBGrid(QStringLiteral("Templates"), templates);
    dbgTemplates->setObjectName(QStringLiteral("dbgTemplates"));
    (new QVBoxLayout(templates))->addWidget(dbgTemplates);
    // Row 1 is free only while this tab has at most two setting groups, which both fall in row 0;
    // a third group would land in the same cell.
    grids.value(QStringLiteral("Output"))->addWidget(templates, 1, 0, 1, 2);

    auto button = [this](int text, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    actOK = button(2000, "actOK");
    actCancel = button(2001, "actCancel");
    actAdd = button(2083, "actAdd");
    actEdit = button(2026, "actEdit");
    actDelete = button(2044, "actDelete");
    actPick = button(2002, "actPick");
    actHelp = button(2003, "actHelp");
    actHelp->setEnabled(false); // no help file is installed
    actPick->setEnabled(false);
    auto *panel = new QVBoxLayout;
    for (QPushButton *b : {actOK, actCancel, actAdd, actEdit, actDelete, actPick, actHelp})
        panel->addWidget(b);
    panel->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(pcMain, 1);
    top->addLayout(panel);

    // The buttons only set result_ and close; the saving is done in closeEvent(), which can still
    // refuse to close.
    connect(actOK, &QPushButton::clicked, this, [this] {
        result_ = 1;
        close();
    });
    connect(actCancel, &QPushButton::clicked, this, [this] {
        result_ = 0;
        close();
    });
    connect(actAdd, &QPushButton::clicked, this, &TfrmPrefs::AddTemplate);
    connect(actEdit, &QPushButton::clicked, this, &TfrmPrefs::EditTemplate);
    connect(actDelete, &QPushButton::clicked, this, &TfrmPrefs::DeleteTemplate);
    connect(actPick, &QPushButton::clicked, this, &TfrmPrefs::pick);
    connect(dbgTemplates, &QAbstractItemView::doubleClicked, this, &TfrmPrefs::EditTemplate);
    // Connected only now, because adding the first page also changes the current tab, and
    // tabChanging() uses buttons and a grid that did not exist then. The first tab is therefore
    // handled by the direct call below.
    connect(pcMain, &QTabWidget::currentChanged, this, &TfrmPrefs::tabChanging);
    tabChanging(0);
}

// Fills the controls from the settings row and keeps each raw value in loaded_, where Save() finds
// what the column held at open. Without a row, or for a column the row lacks, the value kept is
// null.
void TfrmPrefs::load()
{
    ui::runGuarded([&] {
        db::Query q(con_, QStringLiteral("SELECT * FROM Sys"));
        q.open();
        hadRow_ = !q.eof();
        for (auto &c : controls_) {
            const db::Field *f = hadRow_ ? q.findField(c->column()) : nullptr;
            const QVariant v = f && !f->isNull() ? f->value() : QVariant();
            // The value is kept as read, not as shown, since load() may clamp or round it and
            // Save() must compare the database with what was really there.
            loaded_.insert(c->column(), v);
            c->load(v);
        }
    });
    for (auto &c : controls_) {
        // A box that stays unticked during loading sends no toggled signal, so the visibility of
        // its second field is set here by hand.
        if (c->second) {
            const bool on = c->check()->isChecked();
            c->second->setVisible(on);
            c->secondLabel->setVisible(on);
        }
        // Only the folders, the word processor, the templates and the
        // message list can be worked; the margin once enabled.
        if (!c->editable() && c->kind() != PrefKind::Memo)
            c->widget->setEnabled(false);
        if (c->second)
            c->second->setEnabled(false);
        // Read-only instead of disabled, so that a long message can still be scrolled and copied.
        if (c->kind() == PrefKind::Memo)
            static_cast<QPlainTextEdit *>(c->widget)->setReadOnly(true);
    }
    if (QWidget *prefix = ControlOf(QStringLiteral("ARINVPREFX")))
        Q_UNUSED(prefix);
}

// Ignores case, as the column names are written in mixed case. Gives null for a column without a
// control; qobject_cast passes that null on, so the callers test only the result of the cast.
QWidget *TfrmPrefs::ControlOf(const QString &column) const
{
    for (const auto &c : controls_)
        if (c->column().compare(column, Qt::CaseInsensitive) == 0)
            return c->widget;
    return nullptr;
}

// Compares the account texts and shows one warning at the first repeat: if CSHACCT and ARACCT both
// hold "1000", the second one triggers it. The result only tells whether a message was shown;
// neither caller stops for it.
bool TfrmPrefs::WarnDuplicateAccounts(bool onSave)
{
    QStringList columns;
    const int payroll = ModuleIndex(QStringLiteral("PR"));
    if (onSave && payroll >= 0 && ModuleInstalled(payroll))
        for (const char *column : kPayrollDuplicates)
            columns << QLatin1String(column);
    for (const char *column : kGLDuplicates)
        if (!onSave || QLatin1String(column) != QLatin1String("WHOLDTAXGL"))
            columns << QLatin1String(column);
    QStringList seen;
    for (const QString &column : std::as_const(columns)) {
        auto *e = qobject_cast<QLineEdit *>(ControlOf(column));
        if (!e)
            continue;
        const QString text = e->text();
        if (blankAccount(text))
            continue;
        if (seen.contains(text)) {
            ui::showMessage(ui::MessageKind::Warning, 8089, LoadZarnResString(8089));
            return true;
        }
        seen << text;
    }
    return false;
}

// An empty folder is allowed and means that none is set; other text must name an existing
// directory. The message is shown here, so callers only act on the result.
bool TfrmPrefs::CheckFolder(QLineEdit *edit)
{
    const QString text = edit->text();
    if (text.isEmpty() || QFileInfo(text).isDir())
        return true;
    ui::showMessage(ui::MessageKind::Error, 6090, LoadZarnResString(6090));
    return false;
}

// Runs after the tab has changed, so tab_ still holds the tab being left and index the new one.
// AddTemplate() and DeleteTemplate() call it with tab_ itself to re-read the list; the tests on
// index != tab_ keep the leaving checks out of that.
void TfrmPrefs::tabChanging(int index)
{
    if (pcMain->widget(tab_)->objectName() == QLatin1String("tsGL") && index != tab_)
        WarnDuplicateAccounts(false);
    if (pcMain->widget(tab_)->objectName() == QLatin1String("tsInvoices") && index != tab_) {
        auto *allow = qobject_cast<QCheckBox *>(ControlOf(QStringLiteral("INVMARGIN")));
        // Once set, marginEnabled_ stays set while the window lives. It opens the minimum margin
        // field below and makes Save() treat that margin as typed.
        if (allow && allow->isChecked())
            marginEnabled_ = true;
    }
    if (marginEnabled_)
        if (QWidget *margin = ControlOf(QStringLiteral("MININVMGN")))
            margin->setEnabled(true);
    tab_ = index;
    const QString name = pcMain->widget(index)->objectName();
    // The templates are open only while the Output tab is in front. Closing first and opening
    // again also makes a refresh read the rows anew.
    macros_->close();
    const bool output = name == QLatin1String("tsOutput");
    if (output)
        ui::runGuarded([&] {
            macros_->open();
            dbgTemplates->bind(macros_.get());
            dbgTemplates->dataSetModel()->setColumns({QStringLiteral("DESCRIPT"), QStringLiteral("SavePath")});
            (*macros_)[QStringLiteral("DESCRIPT")].displayLabel = LoadZarnResString(3074);
            (*macros_)[QStringLiteral("SavePath")].displayLabel = LoadZarnResString(3075);
            // The save path takes the rest of the grid's width.
            dbgTemplates->horizontalHeader()->setStretchLastSection(true);
        });
    if (name == QLatin1String("tsMessages") && cmbMessage->currentIndex() < 0)
        cmbMessage->setCurrentIndex(0);
    actAdd->setEnabled(output);
    // Editing and deleting need a current row, so both stay off while the list is empty or could
    // not be opened.
    actEdit->setEnabled(output && macros_->isActive() && !macros_->isEmpty());
    actDelete->setEnabled(actEdit->isEnabled());
}

// Works on the path edit that last had the focus or was double-clicked, and does nothing before
// there is one. A cancelled prompt returns no value and leaves the text as it was.
void TfrmPrefs::pick()
{
    QLineEdit *edit = pathFocus_;
    if (!edit)
        return;
    for (auto &c : controls_) {
        if (c->widget != edit)
            continue;
        if (c->kind() == PrefKind::Program) {
            if (const auto file = ui::prompter().openFile(QLatin1String(c->def->caption), QFileInfo(edit->text()).path(),
                                                          QStringLiteral("winword.exe|winword.exe")))
                edit->setText(*file);
        } else {
            // For a folder the table's items text is the number of the message used as title and
            // prompt, whereas a program uses its caption as title.
            const int title = QString::fromLatin1(c->def->items).toInt();
            if (const auto folder = ui::prompter().inputText(title, LoadZarnResString(title), LoadZarnResString(title),
                                                             edit->text()))
                edit->setText(*folder);
        }
    }
}

bool TfrmPrefs::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            pathFocus_ = edit;
            actPick->setEnabled(true);
        }
        if (event->type() == QEvent::FocusOut) {
            actPick->setEnabled(false);
            // OK checks the folders itself; one refusal is enough.
            if (QApplication::focusWidget() != actOK)
                for (auto &c : controls_)
                    if (c->widget == edit && c->kind() == PrefKind::Path)
                        CheckFolder(edit);
        }
        // Sets the edit itself before picking, so that pick() works on the one clicked.
        if (event->type() == QEvent::MouseButtonDblClick) {
            pathFocus_ = edit;
            pick();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs in three stages: a warning that does not stop, then two checks that can refuse, then one
// transaction for all writes. A false result makes closeEvent() keep the window open.
bool TfrmPrefs::Save()
{
    WarnDuplicateAccounts(true);
    if (auto *month = qobject_cast<QComboBox *>(ControlOf(QStringLiteral("YEARSTART"))); month && month->currentIndex() < 0) {
        ui::showMessage(ui::MessageKind::Error, 6089, LoadZarnResString(6089));
        return false;
    }
    // A folder refused on leaving its edit is refused again here, so that it is never stored.
    for (auto &c : controls_) {
        QLineEdit *edit = c->edit();
        if (c->kind() != PrefKind::Path || !edit || CheckFolder(edit))
            continue;
        // Brings the tab with the refused folder to the front before setting the focus, since an
        // edit on a tab behind cannot be seen.
        for (int i = 0; i < pcMain->count(); ++i)
            if (pcMain->widget(i)->isAncestorOf(edit))
                pcMain->setCurrentIndex(i);
        edit->setFocus();
        return false;
    }
    return ui::runGuarded([&] {
        db::Transaction t(*con_);
        // Counted again here instead of trusting the read at open, so that a row added by another
        // program meanwhile is updated and not doubled.
        const bool hasRow = con_->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys")).toInt() > 0;
        if (!hasRow) {
            // The first row, from the controls; what is not shown stays null.
            QStringList names, places;
            db::Params p;
            for (auto &c : controls_) {
                names << con_->quoteIdent(c->column());
                places << QLatin1Char(':') + c->column();
                p.insert(c->column(), stored(*c));
            }
            con_->execute(QStringLiteral("INSERT INTO Sys (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))), p);
            t.commit();
            return;
        }
        // What the user changed is written only over the value shown at open;
        // a value the window only normalised gives way to another's change.
        QStringList sets, guards;
        db::Params p;
        struct Guard {
            QString caption, condition;
            db::Params params;
        };
        // Keeps each condition with its caption, since the joined UPDATE below can only tell that
        // some condition failed, not which one.
        QList<Guard> typedGuards;
        for (auto &c : controls_) {
            const QString col = c->column();
            const QVariant was = loaded_.value(col);
            if (sameWhole(*c, was))
                continue;
            const QString ident = con_->quoteIdent(col);
            if (c->kind() == PrefKind::Secret) {
                // A new password replaces whatever is set, through its hash.
                con_->execute(QStringLiteral("UPDATE Sys SET %1 = :H").arg(ident), {{QStringLiteral("H"), stored(*c)}});
                continue;
            }
            if (c->kind() == PrefKind::Counter) {
                // A counter goes only up, never below another program's.
                con_->execute(QStringLiteral("UPDATE Sys SET %1 = :V WHERE COALESCE(%1, 0) < :V").arg(ident),
                              {{QStringLiteral("V"), c->saved()}});
                continue;
            }
            // Typed settings go into one joint UPDATE that must succeed. The others get here
            // because load() changed their form, and each gets an UPDATE of its own that may match
            // nothing.
            const bool typed = c->editable() || (c->kind() == PrefKind::Margin && marginEnabled_);
            // A text stored empty or null reads the same.
            const bool text = c->saved().typeId() == QMetaType::QString;
            // In SQL a comparison with null is never true, so a number that was null needs IS
            // NULL. Texts use COALESCE on both sides instead, which lets null and empty match each
            // other.
            const QString guard = text ? QStringLiteral("COALESCE(%1, '') = COALESCE(:O_%2, '')").arg(ident, col)
                                  : was.isNull() ? QStringLiteral("%1 IS NULL").arg(ident)
                                                 : QStringLiteral("%1 = :O_%2").arg(ident, col);
            // N_ marks the new value and O_ the one read at open. The column in the name keeps the
            // parameters apart when several settings are merged into p.
            db::Params one{{QStringLiteral("N_") + col, c->saved()}};
            if (text)
                one.insert(QStringLiteral("O_") + col, was.toString());
            else if (!was.isNull())
                one.insert(QStringLiteral("O_") + col, was);
            if (typed) {
                sets << QStringLiteral("%1 = :N_%2").arg(ident, col);
                guards << guard;
                for (auto it = one.cbegin(); it != one.cend(); ++it)
                    p.insert(it.key(), it.value());
                typedGuards.append({QLatin1String(c->def->caption).trimmed(), guard, one});
            } else {
                con_->execute(QStringLiteral("UPDATE Sys SET %1 = :N_%2 WHERE %3").arg(ident, col, guard), one);
            }
        }
        if (!sets.isEmpty()) {
            // The conditions are joined with AND, so the update writes all typed settings or none:
            // if two folders were edited and another user changed one of them, neither is written.
            const int n = con_->execute(QStringLiteral("UPDATE Sys SET %1 WHERE %2")
                                            .arg(sets.join(QStringLiteral(", ")), guards.join(QStringLiteral(" AND "))),
                                        p);
            if (n == 0) {
                // Name the setting another user changed.
                QString changedBy;
                for (const Guard &g : typedGuards) {
                    // The condition uses only the O_ parameters, so the N_ ones are left out of
                    // the query.
                    db::Params only;
                    for (auto it = g.params.cbegin(); it != g.params.cend(); ++it)
                        if (it.key().startsWith(QLatin1String("O_")))
                            only.insert(it.key(), it.value());
                    // Repeats each condition alone; a count of 0 means that the column no longer
                    // holds the value read at open. Only the first such caption is kept for the
                    // message.
                    if (changedBy.isEmpty() &&
                        con_->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys WHERE ") + g.condition, only).toInt() == 0)
                        changedBy = g.caption;
                }
                // Also takes back the passwords, counters and single updates made earlier in the
                // loop, so a refused save leaves the row as it was.
                t.rollback();
                throw EZarnException(8081, {}, {changedBy});
            }
        }
        t.commit();
    });
}

// OK, Cancel and the close box all end here, and result_ tells them apart. When Save() refuses,
// the event is ignored and the window stays open with its entries.
void TfrmPrefs::closeEvent(QCloseEvent *event)
{
    if (result_ == 1 && !Save()) {
        event->ignore();
        return;
    }
    // Saved once: the frame's own close that follows writes nothing again.
    result_ = 0;
    macros_->close();
    event->accept();
}

void TfrmPrefs::AddTemplate()
{
    if (GetWordVersion() == -1) {
        ui::showMessage(ui::MessageKind::Error, -1, QStringLiteral("MS Word is not installed."));
        return;
    }
    if (!macros_->isActive())
        return;
    EditLetterTemplate(LoadZarnResString(11000), *macros_);
    // Reads the list again and sets the buttons anew, since a first template turns Edit and Delete
    // on.
    tabChanging(tab_);
}

void TfrmPrefs::EditTemplate()
{
    // Also reached by a double click on the grid, where no disabled button guards it, so the tests
    // are repeated here.
    if (!macros_->isActive() || macros_->isEmpty())
        return;
    EditLetterTemplate(LoadZarnResString(11001), *macros_);
}

void TfrmPrefs::DeleteTemplate()
{
    if (!macros_->isActive() || macros_->isEmpty())
        return;
    if (!ui::confirm(5002, LoadZarnResString(5002, {154})))
        return;
    ui::runGuarded([&] { macros_->deleteRecord(); });
    tabChanging(tab_);
}

// ---- the template dialog ----------------------------------------------------------

TfrmPrefMod::TfrmPrefMod(const QString &caption, bool isNew, db::Table &table, QWidget *parent)
    : QDialog(parent), table_(table)
{
    setObjectName(QStringLiteral("frmPrefMod"));
    setWindowTitle(caption);
    // Remembered so that the destructor closes the table only when this dialog opened it.
    wasOpen_ = table_.isActive();
    if (!wasOpen_)
        table_.open();
    auto *details = new QGroupBox(QStringLiteral("Details"), this);
    auto *form = new QFormLayout(details);
    dbeDescript = new ui::DBEdit(&table_, QStringLiteral("DESCRIPT"), QStringLiteral("Letter :"), details);
    dbeDescript->setObjectName(QStringLiteral("dbeDescript"));
    dbeMacroName = new ui::DBEdit(&table_, QStringLiteral("MacroName"), QStringLiteral("Template Name :"), details);
    dbeMacroName->setObjectName(QStringLiteral("dbeMacroName"));
    dbeSavePath = new ui::DBEdit(&table_, QStringLiteral("SavePath"), QStringLiteral("Save Path :"), details);
    dbeSavePath->setObjectName(QStringLiteral("dbeSavePath"));
    ui::addLabeled(form, QStringLiteral("Letter :"), dbeDescript);
    ui::addLabeled(form, QStringLiteral("Template Name :"), dbeMacroName);
    ui::addLabeled(form, QStringLiteral("Save Path :"), dbeSavePath);
    details->setMinimumWidth(420);
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(QStringLiteral("bbnPick"));
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(QStringLiteral("bbnHelp"));
    bbnHelp->setEnabled(false); // no help file is installed
    bbnPick->setEnabled(false);
    auto *panel = new QVBoxLayout;
    for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
        panel->addWidget(b);
    panel->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addWidget(details, 1);
    top->addLayout(panel);

    // The table must be open by now, which the lines at the top ensure.
    if (isNew)
        table_.append();
    else
        table_.edit();
    for (ui::DBEdit *e : {dbeDescript, dbeMacroName, dbeSavePath})
        connect(e, &QLineEdit::textChanged, this, &TfrmPrefMod::updateOK);
    for (ui::DBEdit *e : {dbeMacroName, dbeSavePath})
        e->installEventFilter(this);
    // The dialog closes only after the row was posted; if that fails it stays open with the
    // entries still in place.
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        if (ui::runGuarded([&] { table_.post(); }))
            QDialog::done(QDialog::Accepted);
    });
    // reject() goes through the virtual done() below, which drops the row's changes.
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        if (dbeMacroName->hasFocus() || focusWidget() == dbeMacroName) {
            // Our writer makes letters from .dotx and .docx templates.
            const QString filter = GetWordVersion() > 11 ? QStringLiteral("Word Template|*.dotx|Word Document|*.docx")
                                                         : QStringLiteral("Word Template|*.dotx");
            if (const auto file = ui::prompter().openFile(windowTitle(), QFileInfo(dbeMacroName->text()).path(), filter))
                dbeMacroName->setText(*file), dbeMacroName->link().write([&](db::Field &f) { f.setAsString(*file); });
        } else if (const auto folder = ui::prompter().inputText(-1, QStringLiteral("Select Save Path"),
                                                                 QStringLiteral("Select Save Path"), dbeSavePath->text())) {
            dbeSavePath->link().write([&](db::Field &f) { f.setAsString(*folder); });
        }
    });
    // Sets the first state of OK by hand, because the handlers were connected only after the row
    // was brought into edit state.
    updateOK();
    adjustSize();
}

TfrmPrefMod::~TfrmPrefMod()
{
    // Closed by the close box: the row's changes are dropped.
    if (table_.state() == db::DataSetState::Edit || table_.state() == db::DataSetState::Insert)
        table_.cancel();
    if (!wasOpen_)
        table_.close();
}

// Cancels the pending row before the dialog ends with anything but Accepted. The state test skips
// a row that is no longer being edited, so the destructor's own cancel does not repeat this one.
void TfrmPrefMod::done(int r)
{
    if (r != QDialog::Accepted && (table_.state() == db::DataSetState::Edit || table_.state() == db::DataSetState::Insert))
        table_.cancel();
    QDialog::done(r);
}

// OK needs all three fields, and a field of blanks only counts as empty. It runs on each change of
// text.
void TfrmPrefMod::updateOK()
{
    bool all = true;
    for (ui::DBEdit *e : {dbeDescript, dbeMacroName, dbeSavePath})
        all = all && !e->text().trimmed().isEmpty();
    bbnOK->setEnabled(all);
}

// Whether a row is added or edited is decided by the caption alone: it must equal message 11000
// for a new one. The texts of 11000 and 11001 must therefore differ, and a caller that adds must
// pass exactly the first.
void EditLetterTemplate(const QString &caption, db::Table &table)
{
    TfrmPrefMod form(caption, caption == LoadZarnResString(11000), table, ui::dialogOwner());
    ui::prompter().runModal(form);
}

} // namespace zarn::ad
