/*
 * Prints a year of sales by month in five layouts, one of them comparing two years. THistoryKind
 * selects the texts, controls, query shape and printing routine. The report owns its dialog;
 * pressing OK there starts TSalesGathering, whose threads fill the Entities tree, and the dialog
 * is accepted after they finish without failure. MakeReport then sorts and locks that same tree
 * and prints it, so the dialog must live as long as the report. While threads run, the dialog
 * refuses to close.
 */
#include "zarn/oe/SalesHistory.h"

#include "AnalysisKit.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::oe {

using analysis::s;

namespace {

// Widths in characters of a figure column and of the label column. The wider heading spans in
// Header are worked out from kFigure, so they must be recalculated if it changes.
constexpr int kFigure = 12;
constexpr int kLabel = 15;

// Caption of the dialog, title of the report and name of the dialog, by kind.
struct KindTexts {
    const char *caption, *title, *objectName;
};
const KindTexts &textsOf(THistoryKind kind)
{
    // Indexed by the numeric value of the kind, so the entries must stay in the order of the
    // enumerators, and a new kind needs its own entry here.
    static const KindTexts texts[] = {
        {"Sales By Sales Person History", "Sales By Sales Pesron History", "frmSalesBySalespersonHist"},
        {"Sales By Sales Person History", "Sales By Sales Pesron History Variance", "frmSalesBySalespersonHist"},
        {"Sales By Class By Sales Person History", "Sales By Class By Sales Pesron History", "frmSalesByClassBySalesPersonHist"},
        {"Sales By Category By Sales Person History", "Sales By Category By Sales Person History",
         "frmSalesByCategoryBySalesPesronHist"},
        {"Sales By Sales Person By Category History", "Sales By Sales Person By Category History",
         "frmSalesBySalesPersonByCategoryHist"},
    };
    return texts[int(kind)];
}

TSalesRows rowsOf(THistoryKind kind)
{
    switch (kind) {
    case THistoryKind::ClassBySalesperson:
        return TSalesRows::LinesByClass;
    case THistoryKind::CategoryBySalesperson:
        return TSalesRows::LinesByCategory;
    case THistoryKind::SalespersonByCategory:
        return TSalesRows::CategoryThenSales;
    // Salesperson and Variance both work from whole documents; the variance differs in gathering
    // two years, not in the rows it reads.
    default:
        return TSalesRows::Documents;
    }
}

reportcontrols::TKvoRptRadioGroup *radioGroup(QWidget *parent, const char *name, int caption, const QStringList &items)
{
    auto *g = new reportcontrols::TKvoRptRadioGroup(parent);
    g->setObjectName(QLatin1String(name));
    g->setTitle(LoadZarnResString(caption));
    g->DisplayLabel = g->title();
    g->SetItems(items);
    g->SetItemIndex(0);
    return g;
}

} // namespace

// ---- the dialog ----------------------------------------------------------------

TfrmSalesHistory::TfrmSalesHistory(THistoryKind kind, QWidget *parent) : TKvoRptForm(parent), kind_(kind)
{
    setObjectName(QLatin1String(textsOf(kind).objectName));
    setWindowTitle(QLatin1String(textsOf(kind).caption));
    TdmSys *sys = dmSys();
    const db::ConnectionPtr con = sys->MainCon();
    multiAcct_ = sys->MultiAcct();

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *middle = new QVBoxLayout;

    gbYear = new QGroupBox(s("Year"), this);
    gbYear->setObjectName(s("gbYear"));
    auto *years = new QGridLayout(gbYear);
    lbYear1 = new QLabel(CompareMode() ? s("Year 1 :") : s("Year :"), gbYear);
    edYear = new QLineEdit(gbYear);
    edYear->setObjectName(s("edYear"));
    lbYear2 = new QLabel(s("Year 2 :"), gbYear);
    edYear2 = new QLineEdit(gbYear);
    edYear2->setObjectName(s("edYear2"));
    for (QLineEdit *e : {edYear, edYear2}) {
        // Years come from the pick of the years the periods use.
        e->setReadOnly(true);
        // The filter turns focus and double clicks on the year boxes into Pick button states and
        // calls to pick(), which a plain QLineEdit has no signals for.
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] { SetOK(); });
    }
    years->addWidget(lbYear1, 0, 0);
    years->addWidget(edYear, 0, 1);
    years->addWidget(lbYear2, 1, 0);
    years->addWidget(edYear2, 1, 1);
    // The second year's controls exist in each kind and are merely hidden, so code that reads
    // edYear2 needs no null test.
    lbYear2->setVisible(CompareMode());
    edYear2->setVisible(CompareMode());
    left->addWidget(gbYear);

    rptDateType = radioGroup(this, "rptDateType", 5274, analysis::Messages({5271, 5272, 5273}));
    rptDocType = radioGroup(this, "rptDocType", 5275, analysis::Messages({5282, 5283, 5284}));
    rptPosted = radioGroup(this, CrossTab() ? "rptPostedStatus" : "rptPosted", 5276, analysis::Messages({5277, 5278, 5279}));
    rptOptions = new reportcontrols::TKvoRptCheckGroup(this);
    rptOptions->setObjectName(CrossTab() ? s("rptOps") : s("rptOptions"));
    rptOptions->setTitle(LoadZarnResString(5280));
    rptOptions->DisplayLabel = CrossTab() ? rptOptions->title() : s("Other Options");
    if (kind == THistoryKind::CategoryBySalesperson) {
        // This kind has an extra box in front, which moves the "completed" box from index 0 to 1.
        // Code that wants that box must ask completedIndex() instead of using a fixed number.
        rptOptions->SetItems({s("One Sales Pesron Per Page"), LoadZarnResString(5281)});
        rptOptions->CheckBox(0)->setChecked(true);
    } else {
        rptOptions->SetItems({LoadZarnResString(5281)});
    }
    rptOptions->CheckBox(completedIndex())->setVisible(false);
    for (QWidget *w : std::initializer_list<QWidget *>{rptDateType, rptDocType, rptPosted, rptOptions})
        left->addWidget(w);
    left->addStretch();

    // Salesperson and Variance get no group list, which is why uses of rptGroups elsewhere test
    // the pointer first.
    if (kind == THistoryKind::ClassBySalesperson)
        rptGroups = analysis::ItemClassList(this, con);
    else if (CrossTab())
        rptGroups = analysis::ItemCategoryList(this, con);
    if (rptGroups) {
        rptGroups->OnChange = [this](QObject *) { SetOK(); };
        middle->addWidget(rptGroups);
    }
    // The cross-tab lists leave out a salesperson never marked either way;
    // with "all" ticked such a salesperson is reported all the same.
    rptSalesPerson = analysis::SalesPersonList(this, con, !CrossTab());
    rptSalesPerson->OnChange = [this](QObject *) { SetOK(); };
    middle->addWidget(rptSalesPerson);
    rptEntity = analysis::EntityCombo(this, *con, CrossTab() ? LoadZarnResString(81) : s("Entities"));
    rptEntity->setVisible(multiAcct_);
    middle->addWidget(rptEntity);
    middle->addStretch();

    // These three controls are not placed in a layout. They supply text for the report's footer,
    // and their callbacks read the value when the footer is asked for, not when the dialog is
    // built.
    rptTrueCosts = new reportcontrols::TKvoRptNVC(this);
    rptTrueCosts->setObjectName(CrossTab() ? s("rptTrueCosts") : s("rptNVCCosts"));
    rptTrueCosts->DisplayLabel = s("Costs");
    rptTrueCosts->OnGetFooter = [](QObject *, QString &text) {
        text = LoadZarnResString(analysis::UseTrueCosts() ? 5072 : 5073);
    };
    rptYear = new reportcontrols::TKvoRptNVC(this);
    rptYear->setObjectName(s("rptYear"));
    rptYear->DisplayLabel = s("Year");
    rptYear->OnGetFooter = [this](QObject *, QString &text) { text = edYear->text(); };
    rptYear2 = new reportcontrols::TKvoRptNVC(this);
    rptYear2->setObjectName(s("rptYear2"));
    rptYear2->DisplayLabel = s("Second Year");
    rptYear2->Enabled = CompareMode();
    rptYear2->OnGetFooter = [this](QObject *, QString &text) { text = edYear2->text(); };

    auto *buttons = new QVBoxLayout;
    bbnOK = analysis::Button(this, 2000, "bbnOK");
    bbnCancel = analysis::Button(this, 2001, "bbnCancel");
    bbnHelp = analysis::Button(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false); // help files are not shipped
    bbnPick = analysis::Button(this, 2002, "bbnPick");
    // The button must not take the focus when clicked: pick() finds its target by looking for the
    // focused control, and a year box losing focus would disable the button.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnPick->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnCancel, bbnHelp, bbnPick})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    const auto enablePick = [this](QObject *) { bbnPick->setEnabled(true); };
    const auto disablePick = [this](QObject *) { bbnPick->setEnabled(false); };
    rptSalesPerson->OnEnablePick = enablePick;
    rptSalesPerson->OnDisablePick = disablePick;
    if (rptGroups) {
        rptGroups->OnEnablePick = enablePick;
        rptGroups->OnDisablePick = disablePick;
    }
    rptDocType->OnClick = [this](QObject *) { rptDocTypeClick(); };
    rptPosted->OnClick = [this](QObject *) { rptPostedClick(); };
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &TfrmSalesHistory::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });

    // Setting the text fires textChanged and so SetOK, which uses the salesperson list and the OK
    // button. It therefore has to come after both are made.
    edYear->setText(analysis::DefaultYear(*sys));
    gathering_ = new TSalesGathering(con, Entities, this);
    // This connection is made before the one in bbnOKClick that ends the waiting loop. Qt serves
    // connections in the order they were made, so gatheringEnded has done its work by the time the
    // loop is told to quit.
    connect(gathering_, &TSalesGathering::Finished, this, &TfrmSalesHistory::gatheringEnded);
    connect(gathering_, &TSalesGathering::PeriodEnded, this, [this](int finished) {
        // The cross-tab kinds alone open the box with twelve steps; the others show a plain wait
        // message that has no progress to update.
        if (CrossTab())
            UpdateWorking(finished);
    });
    SetOK();
    adjustSize();
}

TfrmSalesHistory::~TfrmSalesHistory()
{
    // Every thread ends before the tree it fills goes.
    delete gathering_;
    gathering_ = nullptr;
}

int TfrmSalesHistory::completedIndex() const { return kind_ == THistoryKind::CategoryBySalesperson ? 1 : 0; }

bool TfrmSalesHistory::OnePersonPerPage() const
{
    // The kind is tested first because box 0 is the "completed" box in the other kinds.
    return kind_ == THistoryKind::CategoryBySalesperson && rptOptions->CheckBox(0)->isChecked();
}

// Copies the controls into plain values, so the query can be built without touching widgets again.
// SalesPeople and Groups stay empty when "all" is ticked; SetOK does not allow an empty list
// otherwise, so empty can be read as no restriction.
TSalesChoices TfrmSalesHistory::Choices() const
{
    TSalesChoices c;
    c.DateType = rptDateType->ItemIndex();
    c.DocType = rptDocType->ItemIndex();
    c.Posted = rptPosted->ItemIndex();
    c.Completed = rptOptions->CheckBox(completedIndex())->isChecked();
    if (!rptSalesPerson->GetAllChecked())
        for (int i = 0; i < rptSalesPerson->GetCount(); ++i)
            c.SalesPeople << rptSalesPerson->GetKeyValue(i);
    if (rptGroups && !rptGroups->GetAllChecked())
        for (int i = 0; i < rptGroups->GetCount(); ++i)
            c.Groups << rptGroups->GetKeyValue(i);
    if (multiAcct_ && !rptEntity->GetAllChecked())
        c.Entity = rptEntity->GetKey();
    return c;
}

// OK needs a first year, a usable salesperson list and, where there is one, a usable group list.
// In a comparison the second year must be given and differ after trimming, so "2024" against "2024
// " keeps OK off. A running gathering disables it whatever the choices are.
void TfrmSalesHistory::SetOK()
{
    const QString y1 = edYear->text().trimmed(), y2 = edYear2->text().trimmed();
    bool ok = !y1.isEmpty() && (rptSalesPerson->GetAllChecked() || rptSalesPerson->GetCount() > 0);
    if (CompareMode())
        ok = ok && !y2.isEmpty() && y2 != y1;
    if (rptGroups)
        ok = ok && (rptGroups->GetAllChecked() || rptGroups->GetCount() > 0);
    bbnOK->setEnabled(ok && !Running());
}

// Document types after the first lose the third date type and the choice of posted status. Both
// indexes go back to 0, so no selection is left pointing at an item that is gone, and the last
// call clears the "completed" box to match.
void TfrmSalesHistory::rptDocTypeClick()
{
    const bool invoices = rptDocType->ItemIndex() == 0;
    rptPosted->SetItemIndex(0);
    rptPosted->setEnabled(invoices);
    rptDateType->SetItems(invoices ? analysis::Messages({5271, 5272, 5273}) : analysis::Messages({5271, 5272}));
    rptDateType->SetItemIndex(0);
    rptPostedClick();
}

void TfrmSalesHistory::rptPostedClick()
{
    QCheckBox *completed = rptOptions->CheckBox(completedIndex());
    // Choices() reads this box without looking at whether it is visible, so a hidden box must
    // never stay ticked.
    completed->setChecked(false);
    completed->setVisible(rptPosted->ItemIndex() == 2);
}

// Opens the pick of whichever control has the focus: group list, salesperson list or one of the
// year boxes. With none of them focused nothing happens.
void TfrmSalesHistory::pick()
{
    if (rptGroups && rptGroups->GetFocused()) {
        rptGroups->CallPick();
        return;
    }
    if (rptSalesPerson->GetFocused()) {
        rptSalesPerson->CallPick();
        return;
    }
    for (QLineEdit *e : {edYear, edYear2})
        if (e->hasFocus()) {
            QString year = e->text();
            // The year is passed in as the current choice and changed by the pick; the box is
            // updated only when the call reports true. Setting the text also refreshes OK through
            // textChanged.
            if (picklists::CallPickUsedPeriodYear(dmSys()->MainCon(), year))
                e->setText(year);
        }
}

bool TfrmSalesHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edYear || watched == edYear2) {
        if (event->type() == QEvent::FocusIn)
            bbnPick->setEnabled(true);
        else if (event->type() == QEvent::FocusOut)
            bbnPick->setEnabled(false);
        else if (event->type() == QEvent::MouseButtonDblClick)
            ui::runGuarded([this] { pick(); });
    }
    // The events are only observed, never swallowed, so the year boxes keep their normal focus and
    // mouse behaviour.
    return TKvoRptForm::eventFilter(watched, event);
}

// Changes the buttons only; whether threads are at work is answered by Running(). Switching off
// enables Cancel at once, while OK is left to SetOK, which may still refuse it.
void TfrmSalesHistory::setRunning(bool on)
{
    bbnOK->setEnabled(!on);
    bbnCancel->setEnabled(!on);
    if (!on)
        SetOK();
}

void TfrmSalesHistory::bbnOKClick()
{
    // The event loop further down keeps delivering events, so this handler can be entered again
    // during a run; a second start has to be turned away here.
    if (Running() || !bbnOK->isEnabled())
        return;
    TdmSys *sys = dmSys();
    runTrueCost_ = analysis::UseTrueCosts();
    // With several entities and all of them, each entity is its own group.
    Entities.SetGroupByEntity(multiAcct_ && rptEntity->GetAllChecked());
    // The query is built completely before any thread starts, because Qt widgets may be read from
    // the GUI thread only. The grouping by entity is likewise set before the tree begins to fill.
    const TSalesQuery query = BuildSalesQuery(rowsOf(kind_), Choices(), runTrueCost_);
    if (CrossTab())
        ShowWorking(LoadZarnResString(5000), 12);
    else
        PleaseWait(LoadZarnResString(5000));
    setRunning(true);
    try {
        // The last argument is the year's place in the tree, 0 for the first and 1 for the second.
        // The reports use the same number when they ask a node for Sum(year, month).
        std::vector<TPeriodRun> periods = TSalesGathering::PeriodsOf(*sys->MainCon(), edYear->text(), 0);
        if (CompareMode())
            for (const TPeriodRun &p : TSalesGathering::PeriodsOf(*sys->MainCon(), edYear2->text(), 1))
                periods.push_back(p);
        gathering_->Start(query, periods);
    } catch (...) {
        if (CrossTab())
            WorkingEnd();
        else
            PleaseWaitEnd();
        setRunning(false);
        throw;
    }
    // The window stays live while the threads run; the press of OK ends
    // with the run, so whatever follows it sees the dialog closed.
    if (Running()) {
        QEventLoop wait;
        connect(gathering_, &TSalesGathering::Finished, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // The program is quitting: the threads are stopped and waited for.
    if (Running()) {
        gathering_->Stop();
        if (CrossTab())
            WorkingEnd();
        else
            PleaseWaitEnd();
        setRunning(false);
    }
}

// Runs once for each gathering, good or failed, and closes the wait box before anything else. On
// success the dialog is accepted, which lets runHistory print. On failure it stays open with the
// choices intact, and the message names the period that failed.
void TfrmSalesHistory::gatheringEnded(bool ok)
{
    if (CrossTab())
        WorkingEnd();
    else
        PleaseWaitEnd();
    setRunning(false);
    if (ok) {
        // done() returns without effect while Running() is true, so this relies on the gathering
        // counting as ended by the time it emits Finished.
        done(QDialog::Accepted);
        return;
    }
    ui::showError(EZarnException(6005, {}, {QStringLiteral("period %1: %2").arg(gathering_->FailedPeriod(), gathering_->FailureText())}));
}

void TfrmSalesHistory::reject()
{
    // While threads fill the tree the dialog stays: they end first.
    if (Running())
        return;
    TKvoRptForm::reject();
}

// QDialog's accept and reject both go through done, so this test also covers ways of closing that
// do not pass through reject() above.
void TfrmSalesHistory::done(int result)
{
    if (Running())
        return;
    TKvoRptForm::done(result);
}

void TfrmSalesHistory::closeEvent(QCloseEvent *event)
{
    if (Running()) {
        // Ignoring the event keeps the window open; otherwise Qt would go on and hide it while the
        // threads are still filling its tree.
        event->ignore();
        return;
    }
    TKvoRptForm::closeEvent(event);
}

// ---- the reports -------------------------------------------------------------------

QString FitFigure(const QString &text, int width)
{
    // A figure that is too long is replaced by asterisks, since a cut number would look like a
    // smaller valid one. At width 12, "1,234,567.89" just fits, while "-1,234,567.89" has 13
    // characters and becomes twelve asterisks.
    return text.size() > width ? QString(width, QLatin1Char('*')) : text;
}

TSalesHistoryReport::TSalesHistoryReport(THistoryKind kind) : kind_(kind)
{
    Title = QLatin1String(textsOf(kind).title);
    // The variance prints five months of three figures, 15 columns; the other kinds print twelve
    // months and a total, 13 columns. The page is set for the widest section, so the variance's
    // last section with 9 columns fits as well.
    const int columns = kind == THistoryKind::Variance ? 15 : 13;
    TWidths widths{kLabel};
    for (int i = 0; i < columns; ++i)
        widths << kFigure;
    ReportWidth = CalcWidth(widths);
    SetOrientation(TKvoReportOrientation::roLandscape);
    auto dialog = std::make_unique<TfrmSalesHistory>(kind, ui::dialogOwner());
    // The pointer is taken before ownership moves to the report through AdoptForm. It stays usable
    // because the form, with the tree inside it, lives on in the report.
    dialog_ = dialog.get();
    AdoptForm(std::move(dialog));
    ShowCosts = CheckRights(CurrentModuleUser().userName, 3);
}

void TSalesHistoryReport::Header()
{
    TKvoReport::Header();
    // Gives a label column followed by n equal columns. The width is narrowed to quint8, so it
    // must not exceed 255.
    const auto repeat = [](int n, int width) {
        TWidths w{kLabel};
        for (int i = 0; i < n; ++i)
            w << quint8(width);
        return w;
    };
    const TAligns centre;
    if (kind_ != THistoryKind::Variance) {
        // 155 spans the twelve month columns: 12 times 12 characters plus the 11 single gaps
        // between them.
        AddCols({kLabel, 155, kFigure}, centre, {QString(), s("Periods"), QString()}, true);
        QStringList numbers{QString()};
        for (int m = 1; m <= 12; ++m)
            numbers << QString::number(m);
        numbers << s("Totals");
        AddCols(repeat(13, kFigure), centre, numbers, true);
        // The pattern has one character per column, label first. A blank leaves the label column
        // without a rule, so 13 figure columns need 14 characters.
        AddSeparators(repeat(13, kFigure), kind_ == THistoryKind::Salesperson ? s(" =============") : s("=============="));
        return;
    }
    QStringList spans{QString()}, yearHeads{QString()};
    if (Section < 3) {
        // 194 covers 15 columns of 12 and their 14 gaps. Below it, each month takes 38, which is
        // three columns and two gaps, and five of those with four gaps are 194 again.
        AddCols({kLabel, 194}, centre, {QString(), s("Periods")}, true);
        for (int m = 1; m <= 5; ++m)
            spans << QString::number((Section - 1) * 5 + m);
        AddCols(repeat(5, 38), centre, spans, true);
        for (int i = 0; i < 5; ++i)
            yearHeads << s("Year 1") << s("Year 2") << s("Variance");
        AddCols(repeat(15, kFigure), centre, yearHeads, true);
        AddSeparators(repeat(15, kFigure), s(" ==============="));
    } else {
        // The last section has months 11 and 12 under "Periods" and the year's total beside them.
        // 77 is six columns with five gaps, and 38 is the three columns of the total.
        AddCols({kLabel, 77, 38}, centre, {QString(), s("Periods"), QString()}, true);
        AddCols(repeat(3, 38), centre, {QString(), s("11"), s("12"), s("Totals")}, true);
        for (int i = 0; i < 3; ++i)
            yearHeads << s("Year 1") << s("Year 2") << s("Variance");
        AddCols(repeat(9, kFigure), centre, yearHeads, true);
        AddSeparators(repeat(9, kFigure), s(" ========="));
    }
}

// Moves to a new page when a block would not fit on the rest of this one. A block is its caption
// plus three rows, or four with costs. At 60 lines per page and 56 used, 4 remain, so a block of 5
// starts a new page; at 55 used it still fits.
void TSalesHistoryReport::keepTogether(bool blankOtherwise)
{
    const int need = ShowCosts ? 5 : 4;
    // At least 1, because the value is the divisor of the remainder below.
    const int perPage = std::max(1, LinesPerPage());
    if (perPage - (LineCount() % perPage) < need)
        FillOut();
    else if (blankOtherwise)
        AddLine(QString());
}

namespace {

struct RowTexts {
    QString label;
    std::function<QString(const TMonthCell &)> text;
};

} // namespace

// Prints one block of rows for a single year. The callback supplies the cell for a year and month,
// which lets the same code serve a salesperson, a group or an entity total. Month 0 stands for the
// whole year and fills the last column.
void TSalesHistoryReport::rows(const std::function<TMonthCell(int year, int month)> &cell)
{
    TWidths widths{kLabel};
    TAligns aligns{TAlignment::taRightJustify};
    for (int i = 0; i < 13; ++i) {
        widths << kFigure;
        aligns << TAlignment::taRightJustify;
    }
    const QString format = priceFormat_;
    const auto money = [&format](db::Money m) { return FitFigure(analysis::MoneyText(m, format), kFigure); };
    // The margin is worked out from the cell's own sales and cost, so the total column shows the
    // margin of the year's sums and not an average of the monthly margins.
    const auto margin = [](const TMonthCell &c) { return FitFigure(analysis::PercentText(CalcMargin(c.Sales, c.Cost)), kFigure); };
    QList<RowTexts> rowList{{s("Price (Ex)"), [&](const TMonthCell &c) { return money(c.Sales); }}};
    if (ShowCosts)
        rowList << RowTexts{s("Cost (Ex)"), [&](const TMonthCell &c) { return money(c.Cost); }};
    rowList << RowTexts{s("Profit"), [&](const TMonthCell &c) { return money(c.Sales - c.Cost); }}
            << RowTexts{s("Margin"), margin};
    for (const RowTexts &r : rowList) {
        QStringList texts{r.label};
        for (int m = 1; m <= 12; ++m)
            texts << r.text(cell(0, m));
        texts << r.text(cell(0, 0));
        AddColsFixedWidths(widths, aligns, texts);
    }
}

void TSalesHistoryReport::compareRows(const std::function<TMonthCell(int year, int month)> &cell)
{
    // The months of each section must match the headings that Header writes for it. Month 0 is the
    // year's total, so section 3 has three entries and 9 figure columns.
    const QList<int> months = Section == 1 ? QList<int>{1, 2, 3, 4, 5}
                              : Section == 2 ? QList<int>{6, 7, 8, 9, 10}
                                             : QList<int>{11, 12, 0};
    TWidths widths{kLabel};
    TAligns aligns{TAlignment::taRightJustify};
    for (int i = 0; i < months.size() * 3; ++i) {
        widths << kFigure;
        aligns << TAlignment::taRightJustify;
    }
    const QString format = priceFormat_;
    const auto money = [&format](db::Money m) { return FitFigure(analysis::MoneyText(m, format), kFigure); };
    using Figure = std::function<db::Money(const TMonthCell &)>;
    QList<std::pair<QString, Figure>> figures{{s("Price (Ex)"), [](const TMonthCell &c) { return c.Sales; }}};
    if (ShowCosts)
        figures << std::pair<QString, Figure>{s("Cost (Ex)"), [](const TMonthCell &c) { return c.Cost; }};
    figures << std::pair<QString, Figure>{s("Profit"), [](const TMonthCell &c) { return c.Sales - c.Cost; }};
    for (const auto &[label, figure] : figures) {
        QStringList texts{label};
        for (int m : months) {
            const db::Money a = figure(cell(0, m)), b = figure(cell(1, m));
            // The variance is the first year minus the second: 500 against 400 gives 100, and a
            // first year that is lower gives a negative figure.
            texts << money(a) << money(b) << money(a - b);
        }
        AddColsFixedWidths(widths, aligns, texts);
    }
    // The margin is kept out of the loop above because its variance is the difference of two
    // percentages, 40 against 35 giving 5, and not a margin computed from the differences in
    // money.
    QStringList texts{s("Margin")};
    for (int m : months) {
        const TMonthCell a = cell(0, m), b = cell(1, m);
        const db::Money ma = CalcMargin(a.Sales, a.Cost), mb = CalcMargin(b.Sales, b.Cost);
        texts << FitFigure(analysis::PercentText(ma), kFigure) << FitFigure(analysis::PercentText(mb), kFigure)
              << FitFigure(analysis::PercentText(ma - mb), kFigure);
    }
    AddColsFixedWidths(widths, aligns, texts);
}

QString TSalesHistoryReport::entityText(const QString &code) const
{
    const QString desc = analysis::LookupText(*dmSys()->MainCon(), s("ENTITY"), s("ENTITY"), s("\"DESC\""), code);
    // A code without a description is printed as it stands, so the heading is never left blank.
    return desc.isEmpty() ? code : desc;
}

QString TSalesHistoryReport::groupText(const QString &code) const
{
    const db::Connection &con = *dmSys()->MainCon();
    if (kind_ == THistoryKind::ClassBySalesperson) {
        const QString desc = analysis::LookupText(con, s("ITEMCLASS"), s("CLASS"), s("CLASSDESC"), code);
        return s("Class : ") + (desc.isEmpty() ? code : desc);
    }
    const QString desc = analysis::LookupText(con, s("ITEMCAT"), s("CATID"), s("DESCRIPT"), code);
    // makeCrossTab cuts this prefix off again by its length of 11 characters, so the text here and
    // the number there must change together.
    return s("Category : ") + (desc.isEmpty() ? code : desc);
}

bool TSalesHistoryReport::MakeReport()
{
    // Kept in a member because rows and compareRows format their figures with it; it has to be set
    // before any of them runs.
    priceFormat_ = dmSys()->GetPriceDisplayFormat();
    // Records whether the tree is locked at the moment, so the handler below releases it when
    // printing fails halfway and leaves it alone when the failure came before the lock or after
    // the release.
    bool locked = false;
    try {
        PleaseWait(LoadZarnResString(5001));
        TEntityList &tree = dialog_->Entities;
        tree.Sort();
        std::vector<std::unique_ptr<TSalesNode>> &entities = tree.LockList();
        locked = true;
        if (kind_ == THistoryKind::Salesperson)
            makeHistory(entities);
        else if (kind_ == THistoryKind::Variance)
            makeVariance(entities);
        else
            makeCrossTab(entities);
        tree.UnlockList();
        locked = false;
        FillOut();
        PleaseWaitEnd();
    } catch (const std::exception &e) {
        if (locked)
            dialog_->Entities.UnlockList();
        // The page is filled out and the wait message closed on failure too. The original text
        // then travels on inside exception 6005.
        FillOut();
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
    return true;
}

void TSalesHistoryReport::makeHistory(std::vector<std::unique_ptr<TSalesNode>> &entities)
{
    const bool multi = dmSys()->MultiAcct();
    for (const auto &entity : entities) {
        entity->SortByCode();
        // Looked up once per entity and used for both its heading and its total. Without several
        // entities no lookup is made and the total is just called "Totals".
        const QString text = multi ? entityText(entity->Code) : QString();
        if (multi)
            AddLine(s("Entity : ") + text);
        for (const auto &sp : entity->Children) {
            keepTogether(false);
            AddLine(s("Salesperson : ") + sp->Code);
            rows([&sp](int year, int month) { return sp->Sum(year, month); });
            AddLine(QString());
        }
        // An entity without salespeople gets no total block, as there would be nothing above it to
        // add up.
        if (!entity->Children.empty()) {
            keepTogether(true);
            AddLine(multi ? s("Total for : ") + text : s("Totals"));
            rows([&entity](int year, int month) { return entity->Sum(year, month); });
        }
    }
}

void TSalesHistoryReport::makeVariance(std::vector<std::unique_ptr<TSalesNode>> &entities)
{
    const bool multi = dmSys()->MultiAcct();
    // Sorted once before the loop, since the same tree is printed three times and each section
    // must list the salespeople in the same order.
    for (const auto &entity : entities)
        entity->SortByCode();
    Section = 1;
    FillOut(); // the header made so far was of another run's section
    // Section is a member because Header and compareRows both read it, so heading and figures
    // change together. The whole tree is walked once per section: months 1 to 5, then 6 to 10,
    // then 11, 12 and the totals.
    for (Section = 1; Section <= 3; ++Section) {
        for (const auto &entity : entities) {
            const QString text = multi ? entityText(entity->Code) : QString();
            if (multi)
                AddLine(s("Entity : ") + text);
            for (const auto &sp : entity->Children) {
                keepTogether(false);
                AddLine(s("Salesperson : ") + sp->Code);
                compareRows([&sp](int year, int month) { return sp->Sum(year, month); });
                AddLine(QString());
            }
            if (!entity->Children.empty()) {
                keepTogether(true);
                AddLine(multi ? s("Total for : ") + text : s("Totals"));
                compareRows([&entity](int year, int month) { return entity->Sum(year, month); });
            }
            // Each section's entity ends its page, so the next page's header
            // shows the columns of what it holds.
            FillOut();
        }
    }
    // The loop leaves Section at 4. It is put back to the last printed section because MakeReport
    // still calls FillOut after this.
    Section = 3;
}

// Prints three levels: entity, then a middle level, then leaves. For SalespersonByCategory the
// middle level is the category and the leaves are salespeople; the other two kinds have
// salespeople in the middle and classes or categories below them.
void TSalesHistoryReport::makeCrossTab(std::vector<std::unique_ptr<TSalesNode>> &entities)
{
    const bool multi = dmSys()->MultiAcct();
    const bool byCategory = kind_ == THistoryKind::SalespersonByCategory;
    for (const auto &entity : entities) {
        entity->SortByCode();
        const QString text = multi ? entityText(entity->Code) : QString();
        if (multi)
            AddLine(s("Entity : ") + text);
        // The first salesperson follows the entity heading directly; a page break there would
        // leave that heading alone on its page.
        bool first = true;
        for (const auto &level2 : entity->Children) {
            if (byCategory)
                AddLine(QString());
            else if (!first) {
                // By class each further salesperson starts a new page; by category that depends on
                // the box in the dialog, and a blank line separates them when it is not ticked.
                if (kind_ == THistoryKind::ClassBySalesperson || dialog_->OnePersonPerPage())
                    FillOut();
                else
                    AddLine(QString());
            }
            first = false;
            level2->SortByCode();
            const QString heading = byCategory ? groupText(level2->Code) : s("Salesperson : ") + level2->Code;
            AddLine(heading);
            for (const auto &leaf : level2->Children) {
                keepTogether(false);
                AddLine(byCategory ? s("Salesperson : ") + leaf->Code : groupText(leaf->Code));
                rows([&leaf](int year, int month) { return leaf->Sum(year, month); });
            }
            if (byCategory)
                AddLine(QString());
            if (!level2->Children.empty()) {
                keepTogether(false);
                // Drops the 11 characters of "Category : " that groupText put in front, so
                // "Category : Tools" gives "Total for : Tools".
                AddLine(s("Total for : ") + (byCategory ? heading.mid(11) : level2->Code));
                rows([&level2](int year, int month) { return level2->Sum(year, month); });
            }
        }
        AddLine(QString());
        if (!entity->Children.empty()) {
            AddLine(multi ? s("Total for : ") + text : s("Totals"));
            rows([&entity](int year, int month) { return entity->Sum(year, month); });
        }
    }
}

// ---- entry routines ------------------------------------------------------------------

namespace {

// The report is built first because it creates and owns the dialog. An accepted dialog means the
// tree has been filled, so printing needs no further gathering; any other result leaves without a
// report.
void runHistory(THistoryKind kind)
{
    TSalesHistoryReport report(kind);
    if (ui::prompter().runModal(*report.Dialog()) == QDialog::Accepted)
        report.RunReportB();
}

} // namespace

// The five entry routines differ in nothing but the kind they pass, from which the dialog and the
// report derive their layout.
void ShowSalesBySalespersonHistory() { runHistory(THistoryKind::Salesperson); }
void ShowSalesBySalespersonVariance() { runHistory(THistoryKind::Variance); }
void ShowSalesByClassBySalespersonHistory() { runHistory(THistoryKind::ClassBySalesperson); }
void ShowSalesByCategoryBySalespersonHistory() { runHistory(THistoryKind::CategoryBySalesperson); }
void ShowSalesBySalespersonByCategoryHistory() { runHistory(THistoryKind::SalespersonByCategory); }

} // namespace zarn::oe
