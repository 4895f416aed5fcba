// The mailing-label dialog: the list of active customers or vendors with its
// find, order and ticks, and the address labels printed for the ticked rows.
#include "zarn/ad/MailLabels.h"

#include "zarn/base/GridUtil.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

QString ml(const char *t) { return QString::fromLatin1(t); }

// The columns Find By, Order By and the list name, in their order.
const char *const kColumns[] = {"D.ID", "D.COMPANY", "D.ADDR1"};

QPushButton *mlButton(QWidget *parent, const char *name, int text)
{
    auto *b = new QPushButton(LoadZarnResString(text), parent);
    b->setObjectName(ml(name));
    // Enter belongs to the find edit; no button takes it.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

TLabelRadioGroup mlRadioGroup(QWidget *parent, const char *name, int caption, int items)
{
    // The buttons come without text, which SetItems supplies later. Each is named after the group
    // and its position, such as rgFindBy0. A caption of 0 leaves the title empty for the caller to
    // set.
    TLabelRadioGroup g;
    g.box = new QGroupBox(caption ? LoadZarnResString(caption) : QString(), parent);
    g.box->setObjectName(ml(name));
    auto *lay = new QVBoxLayout(g.box);
    for (int i = 0; i < items; ++i) {
        auto *b = new QRadioButton(g.box);
        b->setObjectName(ml(name) + QString::number(i));
        lay->addWidget(b);
        g.buttons << b;
    }
    return g;
}

} // namespace

int TLabelRadioGroup::ItemIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    // No button is checked; openList turns this into 0 before using it as an array index.
    return -1;
}

void TLabelRadioGroup::SetItemIndex(int index)
{
    // An index out of range leaves the choice as it is.
    if (index >= 0 && index < buttons.size())
        buttons[index]->setChecked(true);
}

void TLabelRadioGroup::SetItems(const QStringList &texts)
{
    // Stops at the shorter of the two lists, so surplus texts are dropped and surplus buttons keep
    // their text.
    for (int i = 0; i < buttons.size() && i < texts.size(); ++i)
        buttons[i]->setText(texts[i]);
}

QStringList MailingLabelLines(const db::DataSet &row, bool customer)
{
    // Fields are read trimmed, so padding neither shows on the label nor makes a blank ADDR2 look
    // filled.
    const auto t = [&row](const char *f) { return row[ml(f)].asString().trimmed(); };
    QStringList lines;
    // A customer without BUSRES set gets title, first name and COMPANY on one line; the others get
    // COMPANY alone. BUSRES is read only for customers, so a vendor row needn't have that field.
    if (customer && !row[ml("BUSRES")].asBoolean())
        lines << ConcatWithSeperator(QStringList{t("TITLE"), t("FIRSTNAME"), t("COMPANY")}, ml(" "));
    else
        lines << t("COMPANY");
    lines << t("ADDR1");
    // A blank second address line is left out, not printed empty, so a label has three or four
    // lines.
    if (!t("ADDR2").isEmpty())
        lines << t("ADDR2");
    lines << ConcatWithSeperator(QStringList{t("CITY"), t("ZIP"), t("STATE")}, ml(" "));
    return lines;
}

TfrmLabels::TfrmLabels(db::ConnectionPtr con, QWidget *parent)
    : QDialog(parent), con_(con), printer_(QPrinter::HighResolution), qtPrinter_(&printer_), qryData_(con),
      qryPrint_(con), tblCust_(con, ml("CUST")), tblVend_(con, ml("VEND"))
{
    setObjectName(ml("frmLabels"));
    setWindowTitle(ml("Print Mailing Labels"));
    setProperty("HelpContext", 114);
    PrepareLabelPrinter(printer_);

    // The sheet: A4, three across and eleven down.
    LabelPrint.LabelAcross = 3;
    LabelPrint.LabelDown = 11;
    LabelPrint.PaperCode = 9;
    // The sizes are in thousandths of an inch: an A4 sheet of 210 by 297 mm is 8.268 by 11.693
    // inches, hence 8268 and 11693 below.
    LabelPrint.SetLabelWidth(2700);
    LabelPrint.SetLabelLength(1100);
    LabelPrint.SetLabelLeftMargin(500);
    LabelPrint.SetLabelTopMargin(650);
    LabelPrint.SetLabelHPitch(2700);
    LabelPrint.SetLabelVPitch(1000);
    LabelPrint.SetLabelPLength(11693);
    LabelPrint.SetLabelPWidth(8268);
    LabelPrint.LabelLandscape = false;
    LabelPrint.SkipPartial = false;
    LabelPrint.PrintAcross = true;
    QFont font(ml("Arial"));
    font.setBold(true);
    font.setPointSizeF(13 * 72.0 / 96); // 13 pixels on a 96 to the inch screen
    LabelPrint.SetFont(font);
    // The label printer draws through qtPrinter_, which refers to printer_. The setup dialog works
    // on that same printer_.
    LabelPrint.SetPrinter(&qtPrinter_);

    // The find.
    auto *gbFind = new QGroupBox(LoadZarnResString(5033), this);
    gbFind->setObjectName(ml("gbFind"));
    edFind = new QLineEdit(gbFind);
    edFind->setObjectName(ml("edFind"));
    edFind->setAccessibleName(LoadZarnResString(5033));
    btnFind = mlButton(gbFind, "btnFind", 2007);
    // The textChanged handler below switches the button on as soon as the edit holds more than
    // spaces.
    btnFind->setEnabled(false);
    auto *findLay = new QHBoxLayout(gbFind);
    findLay->addWidget(edFind, 1);
    findLay->addWidget(btnFind);

    rgFindBy = mlRadioGroup(this, "rgFindBy", 5034, 3);
    rgOrderBy = mlRadioGroup(this, "rgOrderBy", 5035, 3);
    rgGroup = mlRadioGroup(this, "rgGroup", 0, 2);
    rgPrintOrder = mlRadioGroup(this, "rgPrintOrder", 0, 2);
    rgGroup.box->setTitle(ml("Select Group"));
    rgPrintOrder.box->setTitle(ml("Print Order"));
    // These two texts are fixed. The texts of the other groups depend on the chosen group and come
    // from setTitles.
    rgGroup.SetItems({LoadZarnResString(52), LoadZarnResString(155)});
    cbDescending = new QCheckBox(LoadZarnResString(5036), this);
    cbDescending->setObjectName(ml("cbDescending"));
    // The first choices are made before any signal is connected, so they start no query. The list
    // is loaded once, at the end of the constructor.
    rgFindBy.SetItemIndex(1);
    rgOrderBy.SetItemIndex(1);
    rgGroup.SetItemIndex(0);
    rgPrintOrder.SetItemIndex(1);

    // The list.
    gbCustomers = new QGroupBox(LoadZarnResString(52), this);
    gbCustomers->setObjectName(ml("gbCustomers"));
    grdData = new ui::DBGrid(LoadZarnResString(52), gbCustomers);
    grdData->setObjectName(ml("grdData"));
    grdData->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    // The dialog watches the grid's keys so that the space bar ticks a row; see eventFilter.
    grdData->installEventFilter(this);
    grdData->setMinimumSize(600, 300);
    auto *gridLay = new QVBoxLayout(gbCustomers);
    gridLay->addWidget(grdData);
    mniSelectAll = new QAction(ml("Select &All"), this);
    mniSelectAll->setObjectName(ml("mniSelectAll"));
    mniSelectNone = new QAction(ml("Select &None"), this);
    mniSelectNone->setObjectName(ml("mniSelectNone"));
    // With this policy Qt builds the grid's context menu from the actions added to it.
    grdData->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdData->addAction(mniSelectAll);
    grdData->addAction(mniSelectNone);

    btnOK = mlButton(this, "btnOK", 2000);
    // Stays off until a row is ticked; tickedChanged and GroupChanged keep it in step with the
    // ticked set.
    btnOK->setEnabled(false);
    btnCancel = mlButton(this, "btnCancel", 2001);
    btnCancel->setProperty("modalResult", ml("Cancel"));
    btnTest = mlButton(this, "btnTest", 2022);
    btnSetup = mlButton(this, "btnSetup", 2023);
    btnHelp = mlButton(this, "btnHelp", 2003);
    btnHelp->setProperty("buttonKind", ml("Help"));

    auto *options = new QVBoxLayout;
    options->addWidget(gbFind);
    auto *radios = new QHBoxLayout;
    radios->addWidget(rgFindBy.box);
    auto *orderCol = new QVBoxLayout;
    orderCol->addWidget(rgOrderBy.box);
    orderCol->addWidget(cbDescending);
    radios->addLayout(orderCol);
    radios->addWidget(rgGroup.box);
    radios->addWidget(rgPrintOrder.box);
    options->addLayout(radios);
    options->addWidget(gbCustomers, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnOK, btnCancel, btnTest, btnSetup, btnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(options, 1);
    outer->addLayout(buttons);

    // The two queries' tick, from the ticked set.
    for (db::Query *q : {&qryData_, &qryPrint_}) {
        q->addCalculatedField(ml("TICKED"), db::FieldType::Boolean);
        q->onCalcFields = [this](db::DataSet &ds) {
            ds[ml("TICKED")].setAsBoolean(ticked_.contains(ds[ml("ID")].asString()));
        };
    }
    // Labels and widths are put on the fields after each opening, since setTitles passes over them
    // while the query is closed.
    qryData_.afterOpen = [this](db::DataSet &) { setTitles(); };
    // Each address table follows the current row of the print query by ID. That is how the fill
    // methods find the right address without searching for it.
    for (db::Table *t : {&tblCust_, &tblVend_}) {
        t->setIndexName(ml("PK_ID"));
        t->setMasterSource(&qryPrint_, ml("ID"), ml("ID"));
    }

    // Typing alone doesn't search; that waits for the button or Enter. Emptying the edit brings
    // the full list back at once. An edit with only spaces disables the button but doesn't reload.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        btnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.isEmpty())
            ui::runGuarded([this] { RunList(); });
    });
    // Enter obeys the same condition as the button, so it does nothing while the edit is blank.
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (btnFind->isEnabled())
            FindClick();
    });
    connect(btnFind, &QPushButton::clicked, this, [this] { FindClick(); });
    // Clearing a filled edit emits textChanged, and that handler reloads the list. If the edit was
    // already empty, nothing is reloaded.
    for (QRadioButton *b : rgFindBy.buttons)
        connect(b, &QRadioButton::clicked, this, [this] { edFind->clear(); });
    // The clicked signal comes once for a click, whereas toggled would come from the button
    // switched off as well and run the list twice.
    for (QRadioButton *b : rgOrderBy.buttons)
        connect(b, &QRadioButton::clicked, this, [this] { ui::runGuarded([this] { RunList(); }); });
    connect(cbDescending, &QCheckBox::clicked, this, [this] { ui::runGuarded([this] { RunList(); }); });
    // The toggled signal fires for both buttons, so only the one switched on acts. A click on the
    // group already chosen changes nothing and keeps the ticks.
    for (QRadioButton *b : rgGroup.buttons)
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::runGuarded([this] { GroupChanged(); });
        });
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { ToggleCurrent(); });
    connect(mniSelectAll, &QAction::triggered, this, [this] { SelectAll(); });
    connect(mniSelectNone, &QAction::triggered, this, [this] { SelectNone(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { PrintLabels(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTest, &QPushButton::clicked, this, [this] { TestPage(); });
    connect(btnSetup, &QPushButton::clicked, this, [this] { PrintSetup(); });
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { ui::showMessage(ui::MessageKind::Info, 2003, windowTitle()); });

    // This first call only sets the radio texts, as the query is not open yet. The fields get
    // theirs when RunList opens it.
    setTitles();
    RunList();
    InstallGridPaint(grdData);
    resize(sizeHint().expandedTo(QSize(760, 520)));
    CenterForm(this);
}

TfrmLabels::~TfrmLabels()
{
    // The tables follow the print query: let go of them first.
    tblCust_.close();
    tblVend_.close();
    qryPrint_.close();
    qryData_.close();
}

void TfrmLabels::setTitles()
{
    // The three texts stand in the order of kColumns: ID, company, address. The radio positions
    // index that array, so the orders must match.
    const QList<int> numbers = Customers() ? QList<int>{3026, 3027, 3043} : QList<int>{3015, 3016, 3017};
    QStringList titles;
    for (int n : numbers)
        titles << LoadZarnResString(n);
    rgFindBy.SetItems(titles);
    rgOrderBy.SetItems(titles);
    // PrintLabels sorts by ID or company only, so the third text is not offered.
    rgPrintOrder.SetItems(titles.mid(0, 2));
    if (!qryData_.isActive())
        return;
    // Widths in digits, so that the tick column shows beside the address.
    const std::pair<const char *, int> columns[] = {{"ID", 8}, {"COMPANY", 28}, {"ADDR1", 24}};
    for (int i = 0; i < 3; ++i)
        if (db::Field *f = qryData_.findField(ml(columns[i].first))) {
            f->displayLabel = titles[i];
            f->displayWidth = columns[i].second;
        }
    if (db::Field *f = qryData_.findField(ml("TICKED"))) {
        f->displayLabel = ml(" ");
        f->displayWidth = 3;
    }
}

void TfrmLabels::openList(bool withFind)
{
    // With no button checked ItemIndex is -1, which must not reach kColumns; the first column is
    // used then.
    const int order = std::max(0, rgOrderBy.ItemIndex());
    const int by = std::max(0, rgFindBy.ItemIndex());
    const QString find = edFind->text().trimmed().toUpper();
    QStringList sql;
    // The sort key is the chosen column in capitals, so upper and lower case sort together.
    if (withFind)
        sql << ml("SELECT D.ID, D.COMPANY, D.ADDR1, UPPER(%1) SORTFLD").arg(ml(kColumns[order]));
    else
        sql << ml("SELECT D.ID, D.COMPANY, D.ADDR1");
    sql << (Customers() ? ml("FROM CUST D") : ml("FROM VEND D"));
    sql << ml("WHERE Inactive = FALSE");
    // A FIND value from an earlier search must not stay behind when the new statement has no such
    // parameter.
    qryData_.clearParams();
    if (withFind) {
        // Searching "abc" by company gives AND UPPER(D.COMPANY) LIKE :FIND, with ABC as the text
        // to be contained. A blank edit adds no condition.
        if (!find.isEmpty()) {
            // The typed text as itself: bound, with its wildcards escaped.
            sql << ml("AND UPPER(%1) LIKE :FIND").arg(ml(kColumns[by]));
            qryData_.setParam(ml("FIND"), db::likeContains(find));
        }
        sql << (cbDescending->isChecked() ? ml("ORDER BY SORTFLD DESC") : ml("ORDER BY SORTFLD"));
    }
    qryData_.close();
    qryData_.setSql(sql);
    qryData_.open();
}

void TfrmLabels::RunList()
{
    // The grid lets go of the query while it is closed and reopened. If the plain list fails too,
    // the exception goes to the caller and the grid stays unbound.
    grdData->bind(nullptr);
    try {
        openList(true);
    } catch (const std::exception &) {
        // The plain list of the group, as it stands in the table.
        openList(false);
    }
    grdData->bind(&qryData_);
    // Set after binding, and only these four columns are named, so the helper column SORTFLD
    // doesn't appear in the grid. The ticked set is untouched, so ticks survive a new search or
    // order.
    grdData->dataSetModel()->setColumns({ml("ID"), ml("COMPANY"), ml("ADDR1"), ml("TICKED")});

}

void TfrmLabels::FindClick()
{
    ui::runGuarded([this] { RunList(); });
}

void TfrmLabels::GroupChanged()
{
    // Ticks are plain IDs without a table, so a customer's tick could fall on a vendor with the
    // same ID. They are dropped before the other list opens.
    ticked_.clear();
    btnOK->setEnabled(false);
    gbCustomers->setTitle(LoadZarnResString(Customers() ? 52 : 155));
    setTitles();
    RunList();
}

void TfrmLabels::tickedChanged()
{
    // TICKED is a calculated field, so the query must be refreshed before the grid shows a change
    // in the set.
    qryData_.refresh();
    btnOK->setEnabled(!ticked_.isEmpty());
}

void TfrmLabels::ToggleCurrent()
{
    // An empty list has no current row whose ID could be read.
    if (!qryData_.isActive() || qryData_.isEmpty())
        return;
    const QString id = qryData_[ml("ID")].asString();
    if (ticked_.contains(id))
        ticked_.removeAll(id);
    else
        ticked_ << id;
    tickedChanged();
}

void TfrmLabels::SelectAll()
{
    if (!qryData_.isActive())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, including an exception during the walk.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The walk moves the query's current row, so the place is remembered and taken up again
    // afterwards.
    const db::Bookmark here = qryData_.bookmark();
    for (qryData_.first(); !qryData_.eof(); qryData_.next()) {
        const QString id = qryData_[ml("ID")].asString();
        // Only rows of the current list are added, and ticks from earlier searches remain. The
        // check keeps an ID from entering the set twice.
        if (!ticked_.contains(id))
            ticked_ << id;
    }
    qryData_.gotoBookmark(here);
    tickedChanged();
}

void TfrmLabels::SelectNone()
{
    if (!qryData_.isActive())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const db::Bookmark here = qryData_.bookmark();
    for (qryData_.first(); !qryData_.eof(); qryData_.next())
        ticked_.removeAll(qryData_[ml("ID")].asString());
    qryData_.gotoBookmark(here);
    tickedChanged();
}

bool TfrmLabels::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdData && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        ToggleCurrent();
        // The key is reported as handled, so the grid doesn't act on the space bar as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmLabels::printWithWait(const std::function<void()> &print)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PleaseWait(LoadZarnResString(8079));
    // The box goes before any message about the failure shows.
    ui::runGuarded([&] {
        // The guard lives inside the guarded function, so it runs while an exception leaves it,
        // before runGuarded deals with the failure.
        const auto done = qScopeGuard([] {
            QApplication::restoreOverrideCursor();
            PleaseWaitEnd();
        });
        print();
    });
}

void TfrmLabels::PrintLabels()
{
    printWithWait([this] {
        const bool customers = Customers();
        // TestPage sets these same callbacks on the shared LabelPrint, so each print sets its own
        // again. The group is captured by value and stays fixed for the run.
        LabelPrint.OnFillLabel = [this, customers](void *) {
            if (customers)
                FillCustomerLabel();
            else
                FillVendorLabel();
        };
        LabelPrint.QueryMore = [this](void *) { return NextTickedRow(); };
        LabelPrint.Title = customers ? ml("Customer Mailing Labels") : ml("Vendor Mailing Labels");
        qryPrint_.close();
        // The query takes all active rows of the group, not just those found, so rows ticked in
        // earlier searches are printed as well. NextTickedRow passes over the others.
        qryPrint_.setSql(QStringList{
            ml("SELECT D.ID ") + (rgPrintOrder.ItemIndex() == 0 ? ml(", UPPER(D.ID) SORTFLD") : ml(", UPPER(D.COMPANY) SORTFLD")),
            customers ? ml("FROM CUST D") : ml("FROM VEND D"), ml("WHERE Inactive = FALSE"), ml("ORDER BY SORTFLD")});
        qryPrint_.open();
        // The address table stands on the print query's row.
        (customers ? tblCust_ : tblVend_).open();
        qryPrint_.first();
        // Must be set after first() and before Print: it tells NextTickedRow that the current row
        // has not been looked at yet.
        firstRow_ = true;
        LabelPrint.Print([] { QCoreApplication::processEvents(); });
    });
    accept();
}

bool TfrmLabels::NextTickedRow()
{
    QCoreApplication::processEvents();
    // The first call tests the row it stands on; later calls step off the label just printed. With
    // rows A, B, C, D and B and D ticked, the calls stop at B, then D, then return false.
    if (!firstRow_)
        qryPrint_.next();
    while (!qryPrint_.eof() && !qryPrint_[ml("TICKED")].asBoolean())
        qryPrint_.next();
    firstRow_ = false;
    return !qryPrint_.eof();
}

void TfrmLabels::FillCustomerLabel()
{
    // The table already stands on the row of the print query through its master link, so nothing
    // is looked up here. The position in the list is the line number on the label.
    const QStringList lines = MailingLabelLines(tblCust_, true);
    for (int i = 0; i < lines.size(); ++i)
        LabelPrint.PrintLine(quint16(i), 0, lines[i]);
}

void TfrmLabels::FillVendorLabel()
{
    const QStringList lines = MailingLabelLines(tblVend_, false);
    for (int i = 0; i < lines.size(); ++i)
        LabelPrint.PrintLine(quint16(i), 0, lines[i]);
}

void TfrmLabels::FillTestLabel()
{
    // Four lines, as many as the longest address from MailingLabelLines, so the test page shows a
    // full label.
    LabelPrint.PrintLine(0, 0, ml("xxxxxxxxxxxx xxxxxxxxxxxxxxxxxxxx"));
    LabelPrint.PrintLine(1, 0, ml("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    LabelPrint.PrintLine(2, 0, ml("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"));
    LabelPrint.PrintLine(3, 0, ml("xxxxxxxxxxxxxxxxx, xx xxxxxx"));
}

bool TfrmLabels::TestPageMore()
{
    QCoreApplication::processEvents();
    ++testCount_;
    // The count is raised first, so calls 1 to 30 answer true and the 31st ends the page: 30
    // labels on a sheet with 33 places.
    return testCount_ <= 30;
}

void TfrmLabels::TestPage()
{
    // Starts again at zero, or a second test page would print nothing.
    testCount_ = 0;
    LabelPrint.OnFillLabel = [this](void *) { FillTestLabel(); };
    LabelPrint.QueryMore = [this](void *) { return TestPageMore(); };
    LabelPrint.Title = ml("Mailing Labels Test Page");
    ui::runGuarded([this] { LabelPrint.Print([] { QCoreApplication::processEvents(); }); });
}

void TfrmLabels::PrintSetup()
{
    // The dialog changes printer_ itself, so its choices hold for later label and test prints from
    // this dialog.
    QPrintDialog dialog(&printer_, this);
    ui::prompter().runModal(dialog);
}

void ShowMailingLabels()
{
    // Without the system module there is no connection to work on, and nothing is shown.
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    ui::runGuarded([sys] {
        // The form is built inside the guard because its constructor already runs the list query,
        // which can throw.
        TfrmLabels form(sys->MainCon(), ui::dialogOwner());
        ui::prompter().runModal(form);
    });
}

} // namespace zarn::ad
