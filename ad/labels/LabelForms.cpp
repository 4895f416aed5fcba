// The label wizard's pages, the presets dialog and the range pick list.
#include "zarn/ad/LabelForms.h"

#include "zarn/base/IniFile.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/layout/Barcodes.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

namespace zarn::ad {

namespace {
using lwdetail::s;
QString txt(int id) { return LoadZarnResString(id); }

// The parent owns the button. The object name is the handle by which it can be found from outside
// the form.
QPushButton *button(QWidget *parent, const char *name, int text)
{
    auto *b = new QPushButton(txt(text), parent);
    b->setObjectName(s(name));
    return b;
}

QLineEdit *numberEdit(QWidget *parent, const char *name, const QString &start)
{
    auto *e = new QLineEdit(start, parent);
    e->setObjectName(s(name));
    // Digits and "." only: other keys are dropped; the check on leaving
    // refuses what is no whole number.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(s("[0-9.]*")), e));
    return e;
}

QSpinBox *upDown(QWidget *parent, const char *name, int min, int max, int start)
{
    auto *u = new QSpinBox(parent);
    u->setObjectName(s(name));
    // The range is set before the value, because a spin box cuts a value to the range it has at
    // that moment.
    u->setRange(min, max);
    u->setValue(start);
    return u;
}

// Without an argument the message text is shown as it stands, not run through the formatter.
void refuse(int number, const QString &argument = {})
{
    ui::showMessage(ui::MessageKind::Error, number,
                    argument.isEmpty() ? txt(number) : FormatZarnMessage(number, {argument}));
}

// Turns a field name into a caption: "BARCODE" becomes "Barcode". The case is lost, so captions
// have to be compared with field names without regard to case.
QString mixedCase(const QString &name)
{
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1).toLower();
}

// A widget named as the tests and the tab order know it.
template <class W, class... Args>
W *named(const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    w->setObjectName(s(name));
    return w;
}

// The frame of every form here: its groups in a column on the left (the
// answer), its buttons to the right (see buttonColumn).
QVBoxLayout *frame(QDialog *form, const char *name, const QString &title, QHBoxLayout *&outer)
{
    // The outer layout is handed back through the reference because buttonColumn must add to it
    // after the groups, which is what puts the buttons on the right.
    form->setObjectName(s(name));
    form->setWindowTitle(title);
    outer = new QHBoxLayout(form);
    auto *groups = new QVBoxLayout;
    outer->addLayout(groups);
    return groups;
}

// A wizard page's title names the sample wizard while it labels samples.
QString pageTitle(const TLabelWizard &wizard, const char *page)
{
    return wizard.SampleMode() ? s("Sample Barcoding Wizard - ") + s(page) : s(page);
}

void buttonColumn(QHBoxLayout *outer, std::initializer_list<QPushButton *> buttons)
{
    auto *column = new QVBoxLayout;
    outer->addLayout(column);
    for (QPushButton *b : buttons)
        column->addWidget(b);
    column->addStretch();
}

// No help file is installed: Help names the form it was asked on.
void wireHelp(QPushButton *help, QObject *owner, const char *form)
{
    // The handler keeps the bare pointer, so form has to be a string that outlives the dialog,
    // such as a literal.
    QObject::connect(help, &QPushButton::clicked, owner, [form] { ui::showMessage(ui::MessageKind::Info, 2003, s(form)); });
}

// Prev stores the page and goes back.
void wirePrev(QPushButton *prev, QDialog *page, const std::function<void()> &store)
{
    // The store function is copied into the handler. It runs before done, so what was entered is
    // kept when the user comes back to this page.
    QObject::connect(prev, &QPushButton::clicked, page, [page, store] {
        store();
        page->done(kPageNo);
    });
}
} // namespace

// Keeps a reference to the wizard, which therefore has to outlive the page. The pages pass their
// data to each other through it.
TLWForm::TLWForm(TLabelWizard &wizard, QWidget *parent) : QDialog(parent), wizard_(wizard) {}

// ---- page set-up ---------------------------------------------------------------------

TfrmPageSetup::TfrmPageSetup(TLabelWizard &wizard, QWidget *parent) : TLWForm(wizard, parent)
{
    QHBoxLayout *outer = nullptr;
    QVBoxLayout *groups = frame(this, "frmPageSetup", pageTitle(wizard, "Page Setup"), outer);
    auto *paper = new QGroupBox(s("Paper Size"), this);
    auto *pf = new QFormLayout(paper);
    cbPaper = new QComboBox(paper);
    cbPaper->setObjectName(s("cbPaper"));
    // Any text can be typed as the paper type. Just the exact word Custom opens the size fields;
    // everything else is treated as A4 size.
    cbPaper->setEditable(true);
    cbPaper->addItems({s("A4"), s("Custom")});
    cbPaper->setEditText(s("A4"));
    edWidth = numberEdit(paper, "edWidth", s("210"));
    edHeight = numberEdit(paper, "edHeight", s("297"));
    edWidth->setEnabled(false);
    edHeight->setEnabled(false);
    pf->addRow(s("Type"), cbPaper);
    pf->addRow(s("Width"), edWidth);
    pf->addRow(s("Height"), edHeight);
    groups->addWidget(paper);
    auto *margins = new QGroupBox(s("Margins"), this);
    auto *mf = new QFormLayout(margins);
    edTop = numberEdit(margins, "edTop", s("10"));
    edLeft = numberEdit(margins, "edLeft", s("10"));
    edRight = numberEdit(margins, "edRight", s("10"));
    edBottom = numberEdit(margins, "edBottom", s("10"));
    mf->addRow(s("Top"), edTop);
    mf->addRow(s("Left"), edLeft);
    mf->addRow(s("Right"), edRight);
    mf->addRow(s("Bottom"), edBottom);
    groups->addWidget(margins);
    auto *lay = new QGroupBox(s("Label Layout"), this);
    auto *lf = new QFormLayout(lay);
    edLabelWidth = named<QLineEdit>("edLabelWidth", lay);
    edLabelHeight = named<QLineEdit>("edLabelHeight", lay);
    edLabelWidth->setEnabled(false);
    edLabelHeight->setEnabled(false);
    // The upper limit of 1000 is provisional: Recalculate lowers it to the number of labels that
    // fit.
    udColumns = upDown(lay, "udColumns", 1, 1000, 1);
    udRows = upDown(lay, "udRows", 1, 1000, 1);
    edCSpace = numberEdit(lay, "edCSpace", s("0"));
    edRSpace = numberEdit(lay, "edRSpace", s("0"));
    lf->addRow(s("Width"), edLabelWidth);
    lf->addRow(s("Height"), edLabelHeight);
    lf->addRow(s("Columns"), udColumns);
    lf->addRow(s("Rows"), udRows);
    lf->addRow(s("C Space"), edCSpace);
    lf->addRow(s("R Space"), edRSpace);
    groups->addWidget(lay);
    bbnNext = button(this, "bbnNext", 2040);
    bbnCancel = button(this, "bbnCancel", 2001);
    bbnPresets = button(this, "bbnPresets", 2047);
    bbnHelp = button(this, "bbnHelp", 2003);
    buttonColumn(outer, {bbnNext, bbnCancel, bbnPresets, bbnHelp});
    // Presets live in the ini file, and the presets dialog throws when the wizard has no file
    // name, so the button is hidden in that case.
    bbnPresets->setVisible(!wizard.IniFileName().isEmpty());

    // Leaving Custom puts 210 by 297 back, which overwrites sizes typed by hand. While data is
    // being loaded the handler stays out, or it would replace the stored size.
    connect(cbPaper, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (loading_)
            return;
        const bool custom = text == s("Custom");
        edWidth->setEnabled(custom);
        edHeight->setEnabled(custom);
        if (!custom) {
            edWidth->setText(s("210"));
            edHeight->setText(s("297"));
        }
        Recalculate();
    });
    const std::pair<QLineEdit *, TPageEdit> checks[] = {
        {edWidth, TPageEdit::PageWidth},   {edHeight, TPageEdit::PageHeight}, {edLeft, TPageEdit::MarginLeft},
        {edRight, TPageEdit::MarginRight}, {edTop, TPageEdit::MarginTop},      {edBottom, TPageEdit::MarginBottom},
        {edCSpace, TPageEdit::CSpace},     {edRSpace, TPageEdit::RSpace}};
    for (const auto &[e, which] : checks) {
        const TPageEdit w = which;
        connect(e, &QLineEdit::editingFinished, this, [this, w] {
            // Going to Cancel also ends the edit. Without this test a bad entry would raise a
            // refusal and pull the focus back when the user just wants to leave.
            if (!bbnCancel->hasFocus())
                CheckEdit(w);
        });
    }
    connect(udColumns, &QSpinBox::valueChanged, this, [this] {
        if (!loading_)
            Recalculate();
    });
    connect(udRows, &QSpinBox::valueChanged, this, [this] {
        if (!loading_)
            Recalculate();
    });
    connect(bbnNext, &QPushButton::clicked, this, [this] {
        // Left stands for both side margins and Top for top and bottom, since CheckPageEdit judges
        // them in pairs. The first refusal stops here with the focus in the field at fault and
        // nothing stored.
        for (TPageEdit e : {TPageEdit::PageWidth, TPageEdit::PageHeight, TPageEdit::MarginLeft, TPageEdit::MarginTop,
                            TPageEdit::CSpace, TPageEdit::RSpace})
            if (!CheckEdit(e))
                return;
        // Each check that passed has recalculated, so the label size stored here belongs to the
        // current entries.
        StoreData(true);
        done(kPageYes);
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPresets, &QPushButton::clicked, this, [this] {
        // Stored first, because the dialog saves presets from the wizard's data and not from this
        // form. The label size is left out, as it is derived and not part of a preset.
        StoreData(false);
        // The form is refilled only when the dialog changed the data or the default; after a save
        // or a cancel the entries stay as typed.
        if (ShowPresets(wizard_))
            LoadFromData();
    });
    wireHelp(bbnHelp, this, "Page Setup");
}

// Columns and Rows are spin boxes and give null, so callers have to test the result.
QLineEdit *TfrmPageSetup::edit(TPageEdit e) const
{
    switch (e) {
    case TPageEdit::PageWidth: return edWidth;
    case TPageEdit::PageHeight: return edHeight;
    case TPageEdit::MarginLeft: return edLeft;
    case TPageEdit::MarginRight: return edRight;
    case TPageEdit::MarginTop: return edTop;
    case TPageEdit::MarginBottom: return edBottom;
    case TPageEdit::CSpace: return edCSpace;
    case TPageEdit::RSpace: return edRSpace;
    default: return nullptr;
    }
}

// The order has to match the values of TPageEdit, because CheckPageEdit and Recalculate pick the
// texts by index.
QStringList TfrmPageSetup::texts() const
{
    return {edWidth->text(),  edHeight->text(), edLeft->text(),   edRight->text(),
            edTop->text(),    edBottom->text(), edCSpace->text(), edRSpace->text(),
            QString::number(udColumns->value()), QString::number(udRows->value())};
}

// Shows the refusal itself, so a caller needs just the answer. On success the label size, the
// count limits and the Next button are brought up to date.
bool TfrmPageSetup::CheckEdit(TPageEdit e)
{
    const TPageCheck c = CheckPageEdit(e, texts());
    if (c.message != 0) {
        // Focus and selection are set before the message opens, so the user can overtype the entry
        // once it is closed.
        if (QLineEdit *ed = edit(e)) {
            ed->selectAll();
            ed->setFocus();
        }
        refuse(c.message, c.argument);
        return false;
    }
    Recalculate();
    return true;
}

// Reads the form, not the wizard's data, so the result follows every edit before anything is
// stored. Entries that do not read count as 0.
void TfrmPageSetup::Recalculate()
{
    TPageValues v;
    const QStringList t = texts();
    auto n = [&](int i) { return EditInteger(t.value(i)).value_or(0); };
    v.pageWidth = n(0);
    v.pageHeight = n(1);
    v.marginLeft = n(2);
    v.marginRight = n(3);
    v.marginTop = n(4);
    v.marginBottom = n(5);
    v.cSpace = n(6);
    v.rSpace = n(7);
    v.columns = udColumns->value();
    v.rows = udRows->value();
    // The namespace has to be named: inside the class the plain name finds this method, which
    // takes no arguments.
    const TPageGeometry g = ad::Recalculate(v);
    const bool was = loading_;
    // Lowering a maximum can cut the spin box's value, and its valueChanged would call this method
    // again from within. The former flag is put back after, not simply cleared, so a caller that
    // is loading stays so.
    loading_ = true;
    udColumns->setMaximum(std::max(1, g.columnLimit));
    udRows->setMaximum(std::max(1, g.rowLimit));
    loading_ = was;
    edLabelWidth->setText(QString::number(g.labelWidth));
    // Ten significant digits without trailing zeros, so 32.88 shows as 32.88 and 33 as 33.
    // StoreData reads this text back as the height.
    edLabelHeight->setText(QString::number(g.labelHeight, 'g', 10));
    bbnNext->setEnabled(g.nextEnabled);
}

void TfrmPageSetup::LoadFromData()
{
    const TPageOneData &d = wizard_.PageOne();
    // Keeps the paper handler from resetting the size and the spin boxes from recalculating on
    // half-loaded values.
    loading_ = true;
    cbPaper->setEditText(d.Paper());
    edWidth->setText(QString::number(d.PageWidth()));
    edHeight->setText(QString::number(d.PageHeight()));
    edTop->setText(QString::number(d.MarginTop()));
    edLeft->setText(QString::number(d.MarginLeft()));
    edRight->setText(QString::number(d.MarginRight()));
    edBottom->setText(QString::number(d.MarginBottom()));
    edCSpace->setText(QString::number(d.LabelCSpace()));
    edRSpace->setText(QString::number(d.LabelRSpace()));
    // The limits still belong to the previous page values and could cut the stored counts, so they
    // are opened up before the counts are set.
    udColumns->setMaximum(1000);
    udRows->setMaximum(1000);
    udColumns->setValue(d.LabelColumns());
    udRows->setValue(d.LabelRows());
    loading_ = false;
    // One calculation for the complete set; it restores the true limits and fills the label size.
    Recalculate();
}

// The data's setters tell its listener just for values that differ, so storing an untouched page
// raises no notice.
void TfrmPageSetup::StoreData(bool withLabel)
{
    TPageOneData &d = wizard_.PageOne();
    auto n = [](QLineEdit *e) { return EditInteger(e->text()).value_or(0); };
    d.SetPaper(cbPaper->currentText());
    d.SetPageHeight(n(edHeight));
    d.SetPageWidth(n(edWidth));
    d.SetMarginLeft(n(edLeft));
    d.SetMarginRight(n(edRight));
    d.SetMarginTop(n(edTop));
    d.SetMarginBottom(n(edBottom));
    // The presets button stores without the label size; only leaving by Next commits it.
    if (withLabel) {
        d.SetLabelWidth(n(edLabelWidth));
        d.SetLabelHeight(edLabelHeight->text().toDouble());
    }
    d.SetLabelColumns(udColumns->value());
    d.SetLabelRows(udRows->value());
    d.SetLabelCSpace(n(edCSpace));
    d.SetLabelRSpace(n(edRSpace));
}

// ---- presets -------------------------------------------------------------------------

TfrmPresets::TfrmPresets(TLabelWizard *wizard, QWidget *parent) : QDialog(parent), wizard_(wizard)
{
    // Both conditions are tested before any widget is made. Callers have to expect the exception,
    // as the constructor does not show it.
    if (!wizard_)
        throw EZarnException(6172);
    if (wizard_->IniFileName().trimmed().isEmpty())
        throw EZarnException(6173);
    QHBoxLayout *outer = nullptr;
    QVBoxLayout *left = frame(this, "frmPresets", s("Presets"), outer);
    edName = named<QLineEdit>("edName", this);
    lbPresets = named<QListWidget>("lbPresets", this);
    left->addWidget(edName);
    left->addWidget(lbPresets);
    bbnLoad = button(this, "bbnLoad", 2042);
    bbnSave = button(this, "bbnSave", 2043);
    bbnDelete = button(this, "bbnDelete", 2044);
    bbnCancel = button(this, "bbnCancel", 2001);
    bbnHelp = button(this, "bbnHelp", 2003);
    bbnSetDefault = button(this, "bbnSetDefault", 2045);
    bbnRestore = button(this, "bbnRestore", 2046);
    buttonColumn(outer, {bbnLoad, bbnSave, bbnDelete, bbnCancel, bbnHelp, bbnSetDefault, bbnRestore});
    reload();

    // The row is the preset number. Row 0 is the default, which can be loaded but not deleted.
    connect(lbPresets, &QListWidget::currentRowChanged, this, [this](int row) {
        bbnLoad->setEnabled(row >= 0);
        bbnDelete->setEnabled(row > 0);
    });
    connect(edName, &QLineEdit::textChanged, this, [this](const QString &name) {
        // The file is read again at each change of the name, so the button goes by the presets as
        // they are stored now. An empty name is never free.
        bbnSave->setEnabled(PresetNameFree(IniFile(wizard_->IniFileName()), name));
    });
    auto load = [this] {
        const int row = lbPresets->currentRow();
        if (row < 0)
            return;
        // The wizard's page is filled first and accept comes after, because the set-up page
        // reloads from it as soon as the dialog reports success.
        LoadPreset(IniFile(wizard_->IniFileName()), row, wizard_->PageOne());
        accept();
    };
    connect(bbnLoad, &QPushButton::clicked, this, load);
    connect(lbPresets, &QListWidget::itemDoubleClicked, this, load);
    connect(bbnSave, &QPushButton::clicked, this, [this] {
        IniFile ini(wizard_->IniFileName());
        // Asked again on the file object that will be written, so a name taken since the last
        // keystroke is not saved twice.
        if (!PresetNameFree(ini, edName->text()))
            return;
        SavePreset(ini, edName->text(), wizard_->PageOne());
        // Ends as rejected on purpose of the result: nothing in the wizard's data changed, so the
        // page has no need to reload.
        reject();
    });
    connect(bbnDelete, &QPushButton::clicked, this, [this] {
        const int row = lbPresets->currentRow();
        if (row == 0) {
            refuse(6174);
            return;
        }
        if (row < 0)
            return;
        if (!ui::confirm(5002, FormatZarnMessage(5002, {}, {txt(220)})))
            return;
        IniFile ini(wizard_->IniFileName());
        DeletePreset(ini, row);
        // takeItem hands the item to the caller, hence the delete. Removing the row shifts later
        // rows up just as DeletePreset moved their sections down, so row and number still agree.
        delete lbPresets->takeItem(row);
        // Taking the item may move the selection to a neighbour and enable the buttons again, so
        // both are switched off after it.
        lbPresets->setCurrentRow(-1);
        bbnLoad->setEnabled(false);
        bbnDelete->setEnabled(false);
    });
    connect(bbnSetDefault, &QPushButton::clicked, this, [this] {
        IniFile ini(wizard_->IniFileName());
        // Writes the values the set-up page stored when it opened this dialog; the named presets
        // are not touched.
        wizard_->PageOne().WriteSection(ini, kLWDefault);
        accept();
    });
    connect(bbnRestore, &QPushButton::clicked, this, [this] {
        // The start values go into the wizard's page first and are then written from there, so the
        // page and the default section end up the same.
        wizard_->PageOne().SetStartValues();
        IniFile ini(wizard_->IniFileName());
        wizard_->PageOne().WriteSection(ini, kLWDefault);
        accept();
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    wireHelp(bbnHelp, this, "Presets");
}

// Refills the list from the file and starts with nothing to load, save or delete until a row or a
// name is chosen.
void TfrmPresets::reload()
{
    lbPresets->clear();
    lbPresets->addItems(PresetNames(IniFile(wizard_->IniFileName())));
    bbnLoad->setEnabled(false);
    bbnSave->setEnabled(false);
    bbnDelete->setEnabled(false);
}

// True after loading, setting the default or restoring it, which all accept. False after saving or
// cancelling, where the page has nothing to take over.
bool ShowPresets(TLabelWizard &wizard)
{
    TfrmPresets dialog(&wizard, ui::dialogOwner());
    return ui::prompter().runModal(dialog) == QDialog::Accepted;
}

// ---- data set-up ---------------------------------------------------------------------

namespace {
// Paints the sample barcode; the text lines are labels placed on top as children. Its members are
// plain values, so whoever sets them has to ask for a repaint, as refreshExample does.
class TExamplePanel : public QWidget {
public:
    explicit TExamplePanel(QWidget *parent) : QWidget(parent) {}
    QString barcode;
    QRect barcodeRect;
    bool showBarcode = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!showBarcode || barcode.isEmpty())
            return;
        QPainter p(this);
        const std::vector<QRectF> bars = layout::Code39Bars(barcode, 1.0, 1.0);
        double total = layout::Code39Width(barcode, 1.0);
        // Guards the division below against a text that yields no bars.
        if (total <= 0)
            return;
        // Stretches the unit-wide bars to the rectangle. With a total of 100 units and 200 pixels
        // k is 2, so a bar at 10 that is 3 wide is drawn 20 from the left edge and 6 wide.
        const double k = barcodeRect.width() / total;
        for (const QRectF &b : bars)
            p.fillRect(QRectF(barcodeRect.left() + b.left() * k, barcodeRect.top(), b.width() * k, barcodeRect.height()),
                       Qt::black);
    }
};
} // namespace

TfrmDataSetup::TfrmDataSetup(TLabelWizard &wizard, QWidget *parent) : TLWForm(wizard, parent)
{
    QHBoxLayout *outer = nullptr;
    QVBoxLayout *groups = frame(this, "frmDataSetup", pageTitle(wizard, "Data Setup"), outer);
    auto *tableGroup = new QGroupBox(s("Table"), this);
    auto *tl = new QVBoxLayout(tableGroup);
    cbTable = named<QComboBox>("cbTable", tableGroup);
    QStringList tables;
    for (const db::TableDef *t : db::SchemaRegistry::instance().tables()) {
        const QString up = t->name.toUpper();
        // Tables of log-on secrets are never offered.
        if (up == s("NAMES") || up == s("LOGONTICKETS") || up == s("LOGONFAILS"))
            continue;
        tables << t->name;
    }
    tables.sort(Qt::CaseInsensitive);
    // The empty entry at index 0 means no table. refreshButtons and StoreData both test for an
    // index above 0 because of it.
    cbTable->addItem(QString());
    cbTable->addItems(tables);
    tl->addWidget(cbTable);
    groups->addWidget(tableGroup);
    // Samples come from a fixed table, so there is nothing to choose; LoadFromData sets it.
    tableGroup->setVisible(!wizard.SampleMode());
    auto *fieldGroup = new QGroupBox(s("Fields"), this);
    auto *fl = new QHBoxLayout(fieldGroup);
    lbAvailable = named<QListWidget>("lbAvailable", fieldGroup);
    lbSelected = named<QListWidget>("lbSelected", fieldGroup);
    auto *mid = new QVBoxLayout;
    bbnAdd = button(fieldGroup, "bbnAdd", 2048);
    bbnRemove = button(fieldGroup, "bbnRemove", 2049);
    bbnUp = named<QPushButton>("bbnUp", s("Up"), fieldGroup);
    bbnDown = named<QPushButton>("bbnDown", s("Down"), fieldGroup);
    bbnAdd->setText(s("Add >"));
    bbnRemove->setText(s("< Remove"));
    for (QPushButton *b : {bbnAdd, bbnRemove, bbnUp, bbnDown})
        mid->addWidget(b);
    fl->addWidget(lbAvailable);
    fl->addLayout(mid);
    fl->addWidget(lbSelected);
    groups->addWidget(fieldGroup);
    auto *options = new QGroupBox(s("Options"), this);
    auto *ol = new QHBoxLayout(options);
    cbCompany = named<QCheckBox>("cbCompany", s("C&ompany Name"), options);
    cbBarcode = named<QCheckBox>("cbBarcode", s("Barcode"), options);
    ol->addWidget(cbCompany);
    ol->addWidget(cbBarcode);
    groups->addWidget(options);
    gbBarcode = new QGroupBox(s("Barcode Options"), this);
    auto *bl = new QFormLayout(gbBarcode);
    cbBarcodeField = named<QComboBox>("cbBarcodeField", gbBarcode);
    udBarcodeWidth = upDown(gbBarcode, "udBarcodeWidth", 20, 200, 56);
    udBarcodeWidth->setSingleStep(3);
    bl->addRow(s("Field"), cbBarcodeField);
    bl->addRow(s("Width"), udBarcodeWidth);
    groups->addWidget(gbBarcode);
    auto *example = new QGroupBox(s("Example"), this);
    auto *el = new QVBoxLayout(example);
    pnlExample = named<TExamplePanel>("pnlExample", example);
    pnlExample->setMinimumSize(420, 200);
    pnlExample->setAutoFillBackground(true);
    el->addWidget(pnlExample);
    lblCompany = named<QLabel>("lblCompany", pnlExample);
    lblCompany->setAlignment(Qt::AlignCenter);
    lblBarcode = named<QLabel>("lblBarcode", pnlExample);
    // Four lines match the four fields TDataFit allows. A higher limit there needs more labels
    // here and in refreshExample.
    for (int i = 0; i < 4; ++i) {
        lblField[i] = new QLabel(pnlExample);
        lblField[i]->setObjectName(s("lblField") + QString::number(i + 1));
    }
    groups->addWidget(example);
    bbnNext = button(this, "bbnNext", 2040);
    bbnPrev = button(this, "bbnPrev", 2041);
    bbnCancel = button(this, "bbnCancel", 2001);
    bbnHelp = button(this, "bbnHelp", 2003);
    buttonColumn(outer, {bbnNext, bbnPrev, bbnCancel, bbnHelp});
    bbnNext->setEnabled(false);

    connect(cbTable, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!loading_)
            ChooseTable(t);
    });
    connect(lbAvailable, &QListWidget::currentRowChanged, this, [this] { refreshButtons(); });
    connect(lbSelected, &QListWidget::currentRowChanged, this, [this] { refreshButtons(); });
    connect(bbnAdd, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(lbAvailable, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(bbnRemove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(lbSelected, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    // Swaps the selected field with its neighbour; the list order is the order of the lines on the
    // label. The number of fields stays the same, so fit_ needs no update.
    auto move = [this](int by) {
        const int row = lbSelected->currentRow();
        const int to = row + by;
        if (row < 0 || to < 0 || to >= lbSelected->count())
            return;
        QListWidgetItem *item = lbSelected->takeItem(row);
        lbSelected->insertItem(to, item);
        lbSelected->setCurrentRow(to);
        refreshExample();
        refreshButtons();
    };
    connect(bbnUp, &QPushButton::clicked, this, [move] { move(-1); });
    connect(bbnDown, &QPushButton::clicked, this, [move] { move(1); });
    // An option the label has no room for is turned off again.
    const auto option = [this](QCheckBox *box, const std::function<bool(bool)> &set,
                               const std::function<void()> &after) {
        connect(box, &QCheckBox::toggled, this, [this, box, set, after](bool on) {
            // While data is loaded the room is booked by the loading code itself, and doing it
            // here too would count it twice.
            if (loading_)
                return;
            if (!set(on)) {
                // The box is cleared without a signal. Otherwise this handler would run again and
                // try to release room that was never booked.
                const QSignalBlocker block(box);
                box->setChecked(false);
            }
            refreshExample();
            refreshButtons();
            after();
        });
    };
    option(cbCompany, [this](bool on) { return fit_.SetCompany(on); }, [] {});
    option(cbBarcode, [this](bool on) { return fit_.SetBarcode(on); },
           [this] {
               if (cbBarcode->isChecked())
                   cbBarcodeField->setFocus();
           });
    connect(cbBarcodeField, &QComboBox::currentTextChanged, this, [this] { barcodeFieldChanged(); });
    connect(udBarcodeWidth, &QSpinBox::valueChanged, this, [this] { refreshExample(); });
    connect(bbnNext, &QPushButton::clicked, this, [this] {
        // A barcode needs a field to encode, so the page is not left while the choice is blank.
        // Prev does not ask for this and stores the page as it is.
        if (cbBarcode->isChecked() && cbBarcodeField->currentText().isEmpty()) {
            cbBarcodeField->setFocus();
            refuse(6170);
            return;
        }
        StoreData();
        done(kPageYes);
    });
    wirePrev(bbnPrev, this, [this] { StoreData(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    wireHelp(bbnHelp, this, "Data Setup");
}

// Starts the page afresh for a table: field lists, barcode and used room are reset, while the
// company line is kept. Everything that depends on the table is rebuilt before the example and the
// buttons are refreshed.
void TfrmDataSetup::ChooseTable(const QString &table)
{
    const bool was = loading_;
    loading_ = true;
    lbSelected->clear();
    lbAvailable->clear();
    cbBarcodeField->clear();
    {
        const QSignalBlocker b1(cbBarcode), b2(cbCompany);
        const bool company = cbCompany->isChecked();
        cbBarcode->setChecked(false);
        // A new TDataFit drops the room taken by the previous table's fields and barcode. The
        // company line is booked again because its box stays checked.
        fit_ = TDataFit(wizard_.PageOne().LabelWidth(), wizard_.PageOne().LabelHeight());
        fit_.SetCompany(company);
    }
    row_.clear();
    const db::TableDef *def = DeclaredTable(table);
    if (def) {
        // The same fields are offered for the label lines and for the barcode, so one field can be
        // used for both.
        const QStringList fields = OfferedFields(def->name);
        lbAvailable->addItems(fields);
        cbBarcodeField->addItem(QString());
        cbBarcodeField->addItems(fields);
        // The example shows the table's first row.
        try {
            db::Query q(wizard_.DM().LWCon);
            QStringList cols;
            for (const QString &f : fields)
                cols << def->name + s(".[") + f + s("]");
            // The field names are in brackets so that names that are reserved words still work. No
            // condition is set and just the first row is read, as it serves the example alone.
            q.setSql(s("SELECT ") + cols.join(s(", ")) + s(" FROM ") + def->name);
            q.open();
            q.first();
            if (!q.eof())
                for (const auto &f : q.fields())
                    row_[f->name().toUpper()] = f->value();
        } catch (const std::exception &) {
            // A table that cannot be read is no reason to refuse the page. The example lines stay
            // blank, and a row read halfway is dropped.
            row_.clear();
        }
    }
    loading_ = was;
    cbBarcode->setEnabled(def != nullptr);
    refreshExample();
    refreshButtons();
}

void TfrmDataSetup::AddSelected()
{
    QListWidgetItem *item = lbAvailable->currentItem();
    // Double-clicking gets here even when the Add button is off, so the room is tested again.
    if (!item || !fit_.CanAdd())
        return;
    fit_.Add();
    // takeItem gives up the item and addItem takes it over, so the field moves between the lists
    // and is in exactly one of them.
    lbSelected->addItem(lbAvailable->takeItem(lbAvailable->row(item)));
    lbAvailable->setCurrentRow(-1);
    // The next name typed into the list is a new search.
    lbAvailable->keyboardSearch(QString());
    bbnNext->setEnabled(true);
    refreshExample();
    refreshButtons();
}

void TfrmDataSetup::RemoveSelected()
{
    QListWidgetItem *item = lbSelected->currentItem();
    if (!item)
        return;
    // Releases the line that AddSelected booked. Both methods change the list and fit_ together,
    // which keeps the field count and the list length equal.
    fit_.Remove();
    lbAvailable->addItem(lbSelected->takeItem(lbSelected->row(item)));
    lbSelected->setCurrentRow(-1);
    // A label without fields cannot be continued, so removing the last one turns Next off.
    bbnNext->setEnabled(lbSelected->count() > 0);
    refreshExample();
    refreshButtons();
}

// Brings the buttons in line with the selection and the room left. Called after each change of
// either, since adding one thing can leave no room for another.
void TfrmDataSetup::refreshButtons()
{
    bbnAdd->setEnabled(lbAvailable->currentItem() != nullptr && fit_.CanAdd());
    const int row = lbSelected->currentRow();
    bbnRemove->setEnabled(row >= 0);
    bbnUp->setEnabled(row > 0);
    bbnDown->setEnabled(row >= 0 && row < lbSelected->count() - 1);
    // A checked box stays enabled, because CanCompany and CanBarcode weigh the room for what is
    // not on yet. A full label can therefore still be thinned out.
    cbCompany->setEnabled(fit_.CanCompany());
    cbBarcode->setEnabled(cbTable->currentIndex() > 0 || wizard_.SampleMode() ? fit_.CanBarcode() : false);
    bbnNext->setEnabled(lbSelected->count() > 0);
}

// Takes the example's barcode and the stored length from the chosen field. A blank choice leaves
// the text empty, which paints nothing, and the length 0.
void TfrmDataSetup::barcodeFieldChanged()
{
    auto *panel = static_cast<TExamplePanel *>(pnlExample);
    panel->barcode.clear();
    const QString field = cbBarcodeField->currentText();
    BarcodeLength = 0;
    if (!field.isEmpty()) {
        // Code 39 has no lower-case letters, so the value is turned to capitals before it is
        // encoded.
        panel->barcode = row_.value(field.toUpper()).toString().toUpper();
        BarcodeLength = BarcodeLengthOf(wizard_.PageTwo().TableName.isEmpty() ? cbTable->currentText()
                                                                                : wizard_.PageTwo().TableName,
                                        field);
        // Outside sample mode the table chosen on this page decides, since the wizard's data may
        // still hold the one from an earlier visit.
        if (!wizard_.SampleMode())
            BarcodeLength = BarcodeLengthOf(cbTable->currentText(), field);
    }
    refreshExample();
}

// Lays out the sample at the label's pixel size: company line, then barcode, then fields. For 62
// by 32.88 mm w is 234 and h is 124, so the panel is at least 242 by 132.
void TfrmDataSetup::refreshExample()
{
    auto *panel = static_cast<TExamplePanel *>(pnlExample);
    const int w = MmToPixels(wizard_.PageOne().LabelWidth());
    const int h = fit_.H();
    pnlExample->setMinimumSize(std::max(w + 8, 200), std::max(h + 8, 60));
    QPalette pal = pnlExample->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlExample->setPalette(pal);
    // y runs down the label. With the company line on it goes from 4 to 17, and a barcode on top
    // moves it on to 87, where the first field starts.
    int y = 4;
    lblCompany->setVisible(cbCompany->isChecked());
    if (cbCompany->isChecked()) {
        lblCompany->setText(wizard_.DM().Company.toString());
        lblCompany->setGeometry(0, y, w, 13);
        y += 13;
    }
    int x = 12;
    const bool bar = cbBarcode->isChecked();
    gbBarcode->setVisible(bar);
    udBarcodeWidth->setVisible(bar && !fit_.TopMode());
    panel->showBarcode = bar;
    if (bar) {
        if (fit_.TopMode()) {
            // On top the barcode spans the label less 6 pixels at each side, so the chosen width
            // does not apply and its spin box is hidden.
            panel->barcodeRect = QRect(6, y, std::max(10, w - 12), 66);
            y += 70;
        } else {
            // Beside the fields the chosen width counts: 56 mm are 212 pixels, so the bars end at
            // 217 and the text starts at 221. Below a company line the bars run from 17 to 83, in
            // keeping with the height above 82 that CanBarcode asks for.
            panel->barcodeRect = QRect(6, y, MmToPixels(udBarcodeWidth->value()), 66);
            x = panel->barcodeRect.right() + 4;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const bool shown = i < lbSelected->count();
        lblField[i]->setVisible(shown);
        if (shown) {
            const QString f = lbSelected->item(i)->text();
            // A field without a value in row_ gives an empty text, so the lines still work when no
            // row could be read.
            lblField[i]->setText(row_.value(f.toUpper()).toString());
            lblField[i]->setGeometry(x, y + 13 * i, std::max(10, w - x), 13);
        }
    }
    // The panel's own members were changed directly, which does not trigger a repaint.
    pnlExample->update();
}

// Rebuilds the page in a fixed order: boxes off, table, company line, barcode, then fields. Each
// step books room in fit_, so the order decides what is kept when the label has become smaller.
void TfrmDataSetup::LoadFromData()
{
    const TPageTwoData d = wizard_.PageTwo();
    loading_ = true;
    {
        const QSignalBlocker b1(cbCompany), b2(cbBarcode);
        // Cleared before ChooseTable, which would otherwise carry a company line over from the
        // last visit.
        cbCompany->setChecked(false);
        cbBarcode->setChecked(false);
    }
    fit_ = TDataFit(wizard_.PageOne().LabelWidth(), wizard_.PageOne().LabelHeight());
    const QString table = wizard_.SampleMode() ? s("ITEM") : d.TableName;
    const db::TableDef *def = DeclaredTable(table);
    // Done while loading_ is set, so the table handler stays quiet and ChooseTable runs once, from
    // the call below.
    cbTable->setCurrentIndex(def ? cbTable->findText(def->name) : 0);
    loading_ = false;
    ChooseTable(def ? def->name : QString());
    // Set again because the option boxes and lists are now filled from stored data, not by the
    // user.
    loading_ = true;
    if (d.CompanyName && fit_.CompanyVisible()) {
        fit_.SetCompany(true);
        const QSignalBlocker b(cbCompany);
        cbCompany->setChecked(true);
    }
    // The box is checked just if the room was really granted, so the box and fit_ agree.
    if (d.Barcode && fit_.BarcodeVisible() && fit_.SetBarcode(true)) {
        const QSignalBlocker b(cbBarcode);
        cbBarcode->setChecked(true);
    }
    for (const QString &f : d.Fields) {
        // Matches the whole name without regard to case. A stored field the table does not offer
        // is skipped.
        const auto found = lbAvailable->findItems(f, Qt::MatchFixedString);
        if (found.isEmpty())
            continue;
        lbAvailable->setCurrentItem(found.first());
        // Uses the same path as the button, so fields beyond the room left are not added and the
        // last ones in the list are the ones lost.
        AddSelected();
    }
    cbBarcode->setVisible(fit_.BarcodeVisible());
    cbCompany->setVisible(fit_.CompanyVisible());
    // The barcode may take three quarters of the label's width. For 62 mm that is 46.5, rounded to
    // the even 46, so a stored width of 56 is cut to 46 by the next line.
    udBarcodeWidth->setMaximum(std::max(20, int(RoundHalfEven(wizard_.PageOne().LabelWidth() * 0.75, 0))));
    udBarcodeWidth->setValue(d.BarcodeWidth);
    loading_ = false;
    if (cbBarcode->isChecked())
        cbBarcodeField->setCurrentText(d.BarcodeField);
    // Called directly, since setting the text already shown sends no signal and the example would
    // keep its old barcode.
    barcodeFieldChanged();
    refreshExample();
    refreshButtons();
}

// Hands the page over in one Store, which tells its listener even when nothing differs. The
// selected list is read from top to bottom, so the user's order is kept.
void TfrmDataSetup::StoreData()
{
    QStringList fields;
    for (int i = 0; i < lbSelected->count(); ++i)
        fields << lbSelected->item(i)->text();
    const QString table = wizard_.SampleMode() ? s("Item") : (cbTable->currentIndex() > 0 ? cbTable->currentText() : QString());
    wizard_.PageTwo().Store(table, fields, cbBarcode->isChecked(), cbBarcodeField->currentText(),
                            cbCompany->isChecked(), fit_.TopMode(), udBarcodeWidth->value(), BarcodeLength);
}

// ---- print options -------------------------------------------------------------------

namespace {
// The "Layout" group of the last pages: where on the sheet and how often.
void layoutGroup(QDialog *page, QVBoxLayout *groups, QSpinBox *&start, QSpinBox *&copies, QSpinBox *&each)
{
    auto *lay = new QGroupBox(s("Layout"), page);
    auto *f = new QFormLayout(lay);
    // The range is 1 to 1 until LoadFromData knows how many labels a sheet has.
    start = upDown(lay, "udStartLabel", 1, 1, 1);
    copies = upDown(lay, "udCopies", 1, 999, 1);
    each = upDown(lay, "udEach", 1, 999, 1);
    f->addRow(s("Start on Label :"), start);
    f->addRow(s("Number of copies :"), copies);
    f->addRow(s("Number of each label :"), each);
    groups->addWidget(lay);
}

// Shows a report's failure to the user and then throws it on, so the caller can tell a failed run
// from a finished one without showing it again.
void runReport(TLabelWizard &wizard, const std::function<void()> &what)
{
    try {
        what();
    } catch (const std::exception &e) {
        QString text = QString::fromUtf8(e.what());
        // The program's own exceptions give their text through message, which is taken in place of
        // the plain what text.
        if (const auto *z = dynamic_cast<const EZarnException *>(&e))
            text = z->message();
        ui::showMessage(ui::MessageKind::Error, 6476, FormatZarnMessage(6476, {text}));
        throw;
    }
    (void)wizard;
}

// Preview and Print of a last page, each once `ready` agrees and the page is
// stored; a report's refusal is shown; printed (`printed` then told), the
// wizard is done.
void wireOutput(QPushButton *preview, QPushButton *print, QDialog *page, TLabelWizard &wizard,
                const std::function<bool()> &ready, const std::function<void()> &store,
                const std::function<void()> &printed)
{
    // Preview leaves the page open whatever happens. The failure has been shown by runReport
    // already, so it ends here and does not escape into the event loop.
    QObject::connect(preview, &QPushButton::clicked, page, [&wizard, ready, store] {
        if (!ready())
            return;
        store();
        try {
            runReport(wizard, [&wizard] { PreviewLabels(wizard); });
        } catch (const std::exception &) {
        }
    });
    QObject::connect(print, &QPushButton::clicked, page, [page, &wizard, ready, store, printed] {
        if (!ready())
            return;
        // Stored before the run, because the report functions get the wizard alone and not this
        // page.
        store();
        bool done = false;
        try {
            runReport(wizard, [&] {
                // False means nothing was printed: printed is not called and the page stays open
                // for another try.
                done = PrintLabels(wizard);
                // Called inside runReport, so a failure in this step is shown as well and keeps
                // the wizard open.
                if (done)
                    printed();
            });
        } catch (const std::exception &) {
            return;
        }
        if (done)
            page->accept();
    });
}
} // namespace

TfrmPrintOptions::TfrmPrintOptions(TLabelWizard &wizard, QWidget *parent) : TLWForm(wizard, parent)
{
    QHBoxLayout *outer = nullptr;
    QVBoxLayout *groups = frame(this, "frmPrintOptions", s("Print Options"), outer);
    layoutGroup(this, groups, udStartLabel, udCopies, udEach);
    auto *opt = new QGroupBox(s("Options"), this);
    auto *ol = new QVBoxLayout(opt);
    cbBorders = named<QCheckBox>("cbBorders", s("Print borders"), opt);
    cbPrintAll = named<QCheckBox>("cbPrintAll", s("Print all"), opt);
    cbBorders->setChecked(true);
    cbPrintAll->setChecked(true);
    ol->addWidget(cbBorders);
    ol->addWidget(cbPrintAll);
    groups->addWidget(opt);
    rgRangeOrder = named<QGroupBox>("rgRangeOrder", s("Range Order"), this);
    // Left empty here; LoadFromData fills it with one radio button for each field of the label.
    new QVBoxLayout(rgRangeOrder);
    groups->addWidget(rgRangeOrder);
    gbRange = new QGroupBox(s("Range"), this);
    auto *rf = new QFormLayout(gbRange);
    edStart = named<QLineEdit>("edStart", gbRange);
    edEnd = named<QLineEdit>("edEnd", gbRange);
    // The bounds come from the pick list only.
    edStart->setReadOnly(true);
    edEnd->setReadOnly(true);
    rf->addRow(s("Start :"), edStart);
    rf->addRow(s("End :"), edEnd);
    groups->addWidget(gbRange);
    rgRangeOrder->setVisible(false);
    gbRange->setVisible(false);
    bbnPick = button(this, "bbnPick", 2002);
    // Without focus of its own the button can be clicked while the cursor stays in the start or
    // end field, so that field remains the target.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    bbnPreview = button(this, "bbnPreview", 2010);
    bbnPrint = button(this, "bbnPrint", 2009);
    bbnPrev = button(this, "bbnPrev", 2041);
    bbnCancel = button(this, "bbnCancel", 2001);
    bbnHelp = button(this, "bbnHelp", 2003);
    buttonColumn(outer, {bbnPick, bbnPreview, bbnPrint, bbnPrev, bbnCancel, bbnHelp});

    connect(cbPrintAll, &QCheckBox::toggled, this, [this] { printAllChanged(); });
    connect(edStart, &QLineEdit::textChanged, this, [this] { rangeEdited(); });
    connect(edEnd, &QLineEdit::textChanged, this, [this] { rangeEdited(); });
    // Remembers which bound was entered last and offers Pick just there. When the whole
    // application loses the focus, now is null and the button is left as it was.
    auto focus = [this](QWidget *, QWidget *now) {
        if (now == edStart || now == edEnd) {
            pickTarget_ = static_cast<QLineEdit *>(now);
            bbnPick->setEnabled(true);
        } else if (now && now != bbnPick) {
            bbnPick->setEnabled(false);
        }
    };
    // The signal comes from the application, which outlives the page; naming this as the receiver
    // ends the connection when the page is destroyed.
    connect(qApp, &QApplication::focusChanged, this, focus);
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        if (pickTarget_)
            Pick(pickTarget_);
    });
    wirePrev(bbnPrev, this, [this] { StoreData(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    wireOutput(bbnPreview, bbnPrint, this, wizard_, [this] { return CheckRange(); }, [this] { StoreData(); }, [] {});
    wireHelp(bbnHelp, this, "Print Options");
}

// Returns the caption in mixed case, not the declared field name, and an empty text when no button
// is checked.
QString TfrmPrintOptions::rangeField() const
{
    for (QRadioButton *r : rbOrder)
        if (r->isChecked())
            return r->text();
    return {};
}

// Switches between the whole table and a range. The bounds are emptied in both directions, so
// after choosing a range both output buttons stay off until it is filled.
void TfrmPrintOptions::printAllChanged()
{
    const bool all = cbPrintAll->isChecked();
    gbRange->setVisible(!all);
    rgRangeOrder->setVisible(!all);
    edStart->clear();
    edEnd->clear();
    // Set after the clearing above, whose signals run rangeEdited, so this state is the one that
    // stands.
    bbnPreview->setEnabled(all);
    bbnPrint->setEnabled(all);
    adjustSize();
}

void TfrmPrintOptions::rangeEdited()
{
    if (cbPrintAll->isChecked())
        return;
    // A range needs both ends before it can be previewed or printed.
    const bool both = !edStart->text().isEmpty() && !edEnd->text().isEmpty();
    bbnPreview->setEnabled(both);
    bbnPrint->setEnabled(both);
}

void TfrmPrintOptions::LoadFromData()
{
    const TPageTwoData &two = wizard_.PageTwo();
    const TPageThreeData d = wizard_.PageThree();
    // The fields can differ at each visit, so the old buttons are deleted and made anew. The list
    // is emptied at once, as it would hold dangling pointers.
    qDeleteAll(rbOrder);
    rbOrder.clear();
    QStringList items;
    for (const QString &f : two.Fields)
        items << mixedCase(f);
    // The barcode's field is offered for the range too, unless it is already among the printed
    // lines, which would give two equal buttons.
    if (two.Barcode && !two.Fields.contains(two.BarcodeField, Qt::CaseInsensitive) && !two.BarcodeField.isEmpty())
        items << mixedCase(two.BarcodeField);
    for (const QString &item : items) {
        auto *r = new QRadioButton(item, rgRangeOrder);
        r->setObjectName(s("rbOrder") + item);
        rgRangeOrder->layout()->addWidget(r);
        // The bounds are values of the previous field and mean nothing for another one, so they
        // are cleared and output waits for new ones.
        connect(r, &QRadioButton::clicked, this, [this] {
            edStart->clear();
            edEnd->clear();
            if (rgRangeOrder->isVisible()) {
                bbnPreview->setEnabled(false);
                bbnPrint->setEnabled(false);
            }
        });
        rbOrder << r;
    }
    if (!rbOrder.isEmpty())
        rbOrder.first()->setChecked(true);
    // A sheet of 3 by 8 labels allows starting on 1 to 24. The limit is set before the stored
    // start label, which would otherwise be cut to the old one.
    udStartLabel->setMaximum(std::max(1, wizard_.PageOne().LabelColumns() * wizard_.PageOne().LabelRows()));
    cbPrintAll->setChecked(d.PrintAll);
    // Called directly, because setChecked sends no signal when the state is unchanged. It empties
    // the bounds, so the stored ones have to be set after it.
    printAllChanged();
    edStart->setText(d.RangeStart);
    edEnd->setText(d.RangeStop);
    if (!d.RangeField.isEmpty())
        for (QRadioButton *r : rbOrder)
            if (r->text().compare(d.RangeField, Qt::CaseInsensitive) == 0)
                r->setChecked(true);
    cbBorders->setChecked(d.Borders);
    udStartLabel->setValue(d.StartLabel);
    udCopies->setValue(d.Copies);
    udEach->setValue(d.LabelsEach);
}

// The bounds are stored as shown text; their type follows from RangeField, which is stored with
// them.
void TfrmPrintOptions::StoreData()
{
    TPageThreeData &d = wizard_.PageThree();
    d.PrintAll = cbPrintAll->isChecked();
    d.RangeStart = edStart->text();
    d.RangeStop = edEnd->text();
    d.RangeField = rangeField();
    d.Borders = cbBorders->isChecked();
    d.StartLabel = udStartLabel->value();
    d.Copies = udCopies->value();
    d.LabelsEach = udEach->value();
}

// Refuses a range whose start lies behind its end. Printing everything passes, and so does a range
// with an open end.
bool TfrmPrintOptions::CheckRange()
{
    if (cbPrintAll->isChecked() || edStart->text().isEmpty() || edEnd->text().isEmpty())
        return true;
    const db::TableDef *def = DeclaredTable(wizard_.PageTwo().TableName);
    const db::FieldDef *f = def ? def->field(rangeField()) : nullptr;
    // A field that is not declared is compared as text.
    const db::FieldType type = f ? f->type : db::FieldType::String;
    const auto a = ReadTypedValue(type, edStart->text());
    const auto b = ReadTypedValue(type, edEnd->text());
    bool after = false;
    // Compared by value, not as text: 9 to 10 is in order as numbers, although "9" sorts after
    // "10". If either end does not read as the type, no refusal is made here.
    if (a && b)
        after = QVariant::compare(*a, *b) == QPartialOrdering::Greater;
    // Text is compared in capitals. "apple" to "Banana" is thus in order, while the plain texts
    // would sort the small a after the capital B.
    if (type == db::FieldType::String || type == db::FieldType::Memo)
        after = edStart->text().trimmed().toUpper() > edEnd->text().trimmed().toUpper();
    if (after) {
        edStart->setFocus();
        edStart->selectAll();
        refuse(6171);
        return false;
    }
    return true;
}

void TfrmPrintOptions::Pick(QLineEdit *target)
{
    const TPageTwoData &two = wizard_.PageTwo();
    QStringList names = two.Fields;
    // The same fields as the range order offers, so the pick list has a column for whichever one
    // is checked.
    if (two.Barcode && !two.BarcodeField.isEmpty() && !names.contains(two.BarcodeField, Qt::CaseInsensitive))
        names << two.BarcodeField;
    try {
        const auto v = PickRangeValue(wizard_, target == edStart ? s("Range Start") : s("Range End"), names,
                                      two.TableName, rangeField());
        // A cancelled list gives nothing and leaves the bound as it was. Setting the text runs
        // rangeEdited, which may release the output buttons.
        if (v)
            target->setText(v->toString());
    } catch (const std::exception &e) {
        // An empty or undeclared table makes the pick list throw; the message is shown and the
        // page goes on.
        ui::showError(e);
    }
}

// ---- sample print page ---------------------------------------------------------------

TfrmLWSamplePrintSetup::TfrmLWSamplePrintSetup(TLabelWizard &wizard, QWidget *parent) : TLWForm(wizard, parent)
{
    QHBoxLayout *outer = nullptr;
    QVBoxLayout *groups = frame(this, "frmLWSamplePrintSetup", s("Sample Barcoding Wizard - Print Setup"), outer);
    layoutGroup(this, groups, udStartLabel, udCopies, udEach);
    cbBorders = named<QCheckBox>("cbBorders", s("Print borders"), this);
    groups->addWidget(cbBorders);
    auto *which = new QGroupBox(s("Print"), this);
    auto *wl = new QVBoxLayout(which);
    rbAll = named<QRadioButton>("rbAll", s("All"), which);
    rbPrinted = named<QRadioButton>("rbPrinted", s("Printed"), which);
    rbUnprinted = named<QRadioButton>("rbUnprinted", s("Unprinted"), which);
    // The page starts with Unprinted, the same as the data's reset value of 2.
    rbUnprinted->setChecked(true);
    for (QRadioButton *r : {rbAll, rbPrinted, rbUnprinted})
        wl->addWidget(r);
    groups->addWidget(which);
    bbnPick = button(this, "bbnPick", 2002);
    bbnPick->setEnabled(false);
    bbnPreview = button(this, "bbnPreview", 2010);
    bbnPrint = button(this, "bbnPrint", 2009);
    bbnPrev = button(this, "bbnPrev", 2041);
    bbnCancel = button(this, "bbnCancel", 2001);
    bbnHelp = button(this, "bbnHelp", 2003);
    buttonColumn(outer, {bbnPick, bbnPreview, bbnPrint, bbnPrev, bbnCancel, bbnHelp});

    wirePrev(bbnPrev, this, [this] { StoreData(); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Printed unprinted samples are marked printed in the same run.
    wireOutput(bbnPreview, bbnPrint, this, wizard_, [] { return true; }, [this] { StoreData(); },
               [this] {
                   // The choice was stored just before printing, so this is the one the run used.
                   // Printing all samples or the printed ones marks nothing.
                   if (wizard_.PageThree().PrintWhich == 2)
                       MarkPrintedSamples(wizard_);
               });
    wireHelp(bbnHelp, this, "Print Setup");
}

void TfrmLWSamplePrintSetup::LoadFromData()
{
    const TPageThreeData &d = wizard_.PageThree();
    // As on the print options page, the sheet's label count becomes the limit before the stored
    // start label is set.
    udStartLabel->setMaximum(std::max(1, wizard_.PageOne().LabelColumns() * wizard_.PageOne().LabelRows()));
    cbBorders->setChecked(d.Borders);
    udStartLabel->setValue(d.StartLabel);
    udCopies->setValue(d.Copies);
    udEach->setValue(d.LabelsEach);
    (d.PrintWhich == 0 ? rbAll : d.PrintWhich == 1 ? rbPrinted : rbUnprinted)->setChecked(true);
}

void TfrmLWSamplePrintSetup::StoreData()
{
    TPageThreeData &d = wizard_.PageThree();
    // Uses the numbers LoadFromData reads back; there any value other than 0 and 1 selects
    // Unprinted.
    d.PrintWhich = rbAll->isChecked() ? 0 : rbPrinted->isChecked() ? 1 : 2;
    d.RangeField = s("Item");
    d.Borders = cbBorders->isChecked();
    d.StartLabel = udStartLabel->value();
    d.Copies = udCopies->value();
    d.LabelsEach = udEach->value();
}

// ---- range pick list -----------------------------------------------------------------

TfrmLWRangePick::TfrmLWRangePick(TLabelWizard &wizard, const QString &caption, const QStringList &fields,
                                 const QString &table, QWidget *parent)
    : QDialog(parent), wizard_(wizard), def_(DeclaredTable(table))
{
    // Without a declared table there is nothing to query; the methods below use def_ without
    // testing it again.
    if (!def_)
        throw EZarnException(6002);
    // Names the table does not have are dropped and the declared spelling is kept. Every name in
    // fields_ therefore resolves in def_, which BuildQuery relies on.
    for (const QString &f : fields)
        if (const db::FieldDef *fd = def_->field(f))
            fields_ << fd->name;
    QHBoxLayout *outer = nullptr;
    QVBoxLayout *left = frame(this, "frmLWRangePick", s("Select ") + caption, outer);
    auto *find = new QGroupBox(txt(5033), this);
    auto *fl = new QHBoxLayout(find);
    edFind = named<QLineEdit>("edFind", find);
    bbnFind = button(find, "bbnFind", 2007);
    bbnFind->setEnabled(false);
    fl->addWidget(edFind);
    fl->addWidget(bbnFind);
    left->addWidget(find);
    auto *findBy = new QGroupBox(txt(5034), this);
    auto *fbl = new QVBoxLayout(findBy);
    auto *orderBy = new QGroupBox(txt(5035), this);
    auto *obl = new QVBoxLayout(orderBy);
    // Both button lists grow in step with fields_, so the index of a checked button is also the
    // index of its field and column.
    for (const QString &f : fields_) {
        auto *a = new QRadioButton(mixedCase(f), findBy);
        a->setObjectName(s("rbFind") + f);
        fbl->addWidget(a);
        rbFindBy << a;
        auto *b = new QRadioButton(mixedCase(f), orderBy);
        b->setObjectName(s("rbOrder") + f);
        obl->addWidget(b);
        rbOrderBy << b;
        // The text was meant for the previous field. Clearing it runs the text handler, which
        // lists all rows again.
        connect(a, &QRadioButton::clicked, this, [this] { edFind->clear(); });
        connect(b, &QRadioButton::clicked, this, [this] { BuildQuery(); });
    }
    // Without any known field there are no buttons to check, and first on an empty list must not
    // be called.
    if (!rbFindBy.isEmpty()) {
        rbFindBy.first()->setChecked(true);
        rbOrderBy.first()->setChecked(true);
    }
    left->addWidget(findBy);
    left->addWidget(orderBy);
    cbDescending = named<QCheckBox>("cbDescending", txt(5036), this);
    left->addWidget(cbDescending);
    auto *results = new QGroupBox(s("Results"), this);
    auto *rl = new QVBoxLayout(results);
    grdResults = named<QTableWidget>("grdResults", results);
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rl->addWidget(grdResults);
    outer->addWidget(results, 1);
    bbnOK = button(this, "bbnOK", 2000);
    bbnCancel = button(this, "bbnCancel", 2001);
    bbnOK->setEnabled(false);
    buttonColumn(outer, {bbnOK, bbnCancel});
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Find is off for blank text, but only a fully emptied field brings back the unfiltered
        // list without a click.
        bbnFind->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            BuildQuery();
    });
    connect(bbnFind, &QPushButton::clicked, this, [this] { BuildQuery(); });
    connect(cbDescending, &QCheckBox::toggled, this, [this] { BuildQuery(); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdResults, &QTableWidget::cellDoubleClicked, this, [this] {
        if (grdResults->rowCount() > 0)
            accept();
    });
    // The query runs before the dialog is shown, so an empty table ends in an exception and not in
    // an empty list.
    BuildQuery();
    if (grdResults->rowCount() == 0)
        throw EZarnException(6002);
}

// Gives -1 when no button is checked; callers have to handle that before using it as an index.
int TfrmLWRangePick::checked(const QList<QRadioButton *> &group) const
{
    for (int i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return i;
    return -1;
}

// Builds the statement from the checked buttons and the find text and fills the grid. User input
// goes in as the parameter find; only declared table and field names are joined into the text.
void TfrmLWRangePick::BuildQuery()
{
    QStringList cols;
    for (const QString &f : fields_)
        cols << def_->name + s(".[") + f + s("]");
    // The condition that is true for every row lets a filter be added with AND. This first line is
    // also a complete statement, used alone as the fallback below.
    const QString first = s("SELECT ") + cols.join(s(", ")) + s(" FROM ") + def_->name + s(" WHERE 0=0");
    QStringList lines{first};
    db::Params params;
    const int by = checked(rbFindBy);
    const QString findText = edFind->text().trimmed();
    if (by >= 0 && !findText.isEmpty()) {
        const db::FieldDef &f = *def_->field(fields_[by]);
        const QString column = cols[by];
        if (f.type == db::FieldType::String || f.type == db::FieldType::Memo) {
            // Both sides are in capitals and the pattern may stand anywhere in the value, so "son"
            // finds "Johnson".
            lines << s("AND UPPER(") + column + s(") LIKE :find");
            params[s("find")] = db::LikePattern::Contains(findText.toUpper());
        } else {
            const auto v = ReadTypedValue(f.type, findText);
            // A text that does not read as the field's type is refused and the method ends here,
            // with the rows of the last query still in the grid.
            if (!v) {
                if (f.type == db::FieldType::Date || f.type == db::FieldType::DateTime)
                    refuse(6023, QLocale().dateFormat(QLocale::ShortFormat).toUpper());
                else
                    refuse(6097);
                return;
            }
            // Other types are matched exactly, with a value of the field's own type and not with
            // its text.
            lines << s("AND ") + column + s(" = :find");
            params[s("find")] = *v;
        }
    }
    // With no order button checked the first column is used; checked would give -1.
    const int order = std::max(0, checked(rbOrderBy));
    if (!cols.isEmpty())
        lines << s("ORDER BY ") + cols[order] + (cbDescending->isChecked() ? s(" DESC") : QString());
    auto run = [&](const QString &sql, const db::Params &p) {
        db::Query q(wizard_.DM().LWCon);
        q.setSql(sql);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        // clear also drops the headers, so the column count and titles are set again at each run.
        grdResults->clear();
        grdResults->setColumnCount(int(fields_.size()));
        QStringList titles;
        for (const QString &f : fields_)
            titles << mixedCase(f);
        grdResults->setHorizontalHeaderLabels(titles);
        int row = 0;
        grdResults->setRowCount(0);
        for (q.first(); !q.eof(); q.next()) {
            grdResults->insertRow(row);
            int c = 0;
            for (const auto &f : q.fields()) {
                auto *item = new QTableWidgetItem(f->asString().trimmed());
                // The cell shows trimmed text while the value itself is kept beside it, so Value
                // can return it with its type and not as display text.
                item->setData(Qt::UserRole, f->value());
                const db::FieldType t = f->type();
                if (t == db::FieldType::Boolean)
                    item->setTextAlignment(Qt::AlignCenter);
                else if (t != db::FieldType::String && t != db::FieldType::Memo && t != db::FieldType::Date &&
                         t != db::FieldType::Time && t != db::FieldType::DateTime)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grdResults->setItem(row, c++, item);
            }
            ++row;
        }
    };
    try {
        run(lines.join(QLatin1Char('\n')), params);
    } catch (const std::exception &) {
        // If the full statement fails, the plain list is shown without filter and order. An error
        // in this second run goes on to the caller.
        run(first, {});
    }
    grdResults->resizeColumnsToContents();
    // The first row is selected, so OK has a row to return from the start.
    if (grdResults->rowCount() > 0)
        grdResults->selectRow(0);
    bbnOK->setEnabled(grdResults->rowCount() > 0);
}

// Returns the typed value of the range field in the selected row, or of the first row if none is
// current. When the field has no column the result is an invalid QVariant.
QVariant TfrmLWRangePick::Value(const QString &rangeField) const
{
    const int row = std::max(0, grdResults->currentRow());
    for (int c = 0; c < fields_.size(); ++c)
        if (fields_[c].compare(rangeField, Qt::CaseInsensitive) == 0 && grdResults->item(row, c))
            return grdResults->item(row, c)->data(Qt::UserRole);
    return {};
}

// Runs the list and returns nothing on cancel. The constructor's exceptions for an undeclared or
// empty table pass through to the caller.
std::optional<QVariant> PickRangeValue(TLabelWizard &wizard, const QString &caption, const QStringList &fields,
                                       const QString &table, const QString &rangeField)
{
    TfrmLWRangePick pick(wizard, caption, fields, table, ui::dialogOwner());
    if (ui::prompter().runModal(pick) != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, since the value lives in its grid.
    return pick.Value(rangeField);
}

} // namespace zarn::ad
