/*
 * Lets the user search for items by text, kind, on-hand range and class, lists the hits in a
 * dialog and prints that same list. The dialog builds one query from its fields, keeps the result
 * in rows_ and draws both the grid and the labels under it from there. Changing a search field
 * empties rows_ and turns OK off, so the printed rows belong to the criteria on screen. The report
 * takes ownership of the dialog and, after OK, settles its columns and reads rows and costs back
 * from it. Cost options only alter how loaded rows are shown, so they need no new search.
 */
#include "zarn/cm/SalesItemQuery.h"
#include "zarn/cm/ContactReportKit.h"
#include "zarn/cm/LeadReports.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

namespace zarn::cm {

namespace {

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Suffixes of the price and cost columns, also used in the label text. The position is the index
// into prices, costs and buffCosts, so index 2 reads PRICE_C into prices[2]; reordering the
// letters would move the amounts.
const char *const kLetters[] = {"A", "B", "C", "D", "E"};

// The picture of an item's type in the grid: a 15 x 15 tile, its colour and
// letter by type (product, roll stock, stock item, short end).
QIcon typePicture(int type)
{
    struct Look {
        int type;
        QColor colour;
        char letter;
    };
    // The type numbers are the same ones the WHERE clause in FindClick selects. A type admitted
    // there without an entry here falls through to the empty icon, which leaves its picture cell
    // blank.
    static const Look looks[] = {{0, QColor(70, 130, 180), 'P'}, {1, QColor(46, 139, 87), 'R'},
                                 {5, QColor(205, 133, 63), 'S'}, {8, QColor(147, 112, 219), 'E'}};
    for (const Look &l : looks) {
        if (l.type != type)
            continue;
        QPixmap tile(15, 15);
        tile.fill(l.colour);
        QPainter p(&tile);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(tile.rect(), Qt::AlignCenter, QString(QLatin1Char(l.letter)));
        return QIcon(tile);
    }
    return {};
}

} // namespace

// Location mode and the right to see costs are read once here and hold for the life of the dialog.
// The handlers are attached only after the controls have their starting values, so those
// assignments do not run changed() on a half-built form.
TfrmSPItemQry::TfrmSPItemQry(const db::ConnectionPtr &con, QWidget *parent)
    : TKvoRptForm(parent), con_(con), multiLoc_(dmSys()->MultiLoc()), costRight_(ContactUserSeesCosts())
{
    setObjectName(QStringLiteral("frmSPItemQry"));
    setWindowTitle(QStringLiteral("Sales Item Query"));
    auto *main = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *top = new QHBoxLayout;

    auto *gbLike = new QGroupBox(QStringLiteral("Find all items that start with"), this);
    auto *like = new QVBoxLayout(gbLike);
    edLike = new QLineEdit(gbLike);
    edLike->setObjectName(QStringLiteral("edLike"));
    like->addWidget(edLike);
    rgItemType = new reportcontrols::TKvoRptRadioGroup(this);
    rgItemType->setObjectName(QStringLiteral("rgItemType"));
    rgItemType->setTitle(QStringLiteral("Item Type"));
    rgItemType->DisplayLabel = QStringLiteral("Item Types");
    rgItemType->SetItems({QStringLiteral("Products Only"), QStringLiteral("Stock Only")});
    rgItemType->SetItemIndex(1);
    gbOnHand = new QGroupBox(QStringLiteral("On Hand Values"), this);
    auto *onHand = new QFormLayout(gbOnHand);
    edGT = new QLineEdit(QStringLiteral("0.01"), gbOnHand);
    edGT->setObjectName(QStringLiteral("edGT"));
    edLT = new QLineEdit(QStringLiteral("999999"), gbOnHand);
    edLT->setObjectName(QStringLiteral("edLT"));
    onHand->addRow(QStringLiteral("Greater or Equal to :"), edGT);
    onHand->addRow(QStringLiteral("Less or Equal to :"), edLT);
    rgAnd = NewChoiceWithoutOption(this, "rgAnd");
    rgAnd->setTitle(QStringLiteral("Limit Upper Value"));
    rgAnd->SetItems({QStringLiteral("Greater Than"), QStringLiteral("And Less Than")});
    rgAnd->SetItemIndex(0);
    rptClasses = new reportcontrols::TKvoRptAllCmb(this);
    rptClasses->setObjectName(QStringLiteral("rptClasses"));
    rptClasses->setTitle(LoadZarnResString(57));
    rptClasses->DisplayLabel = LoadZarnResString(57);
    rptClasses->SetAllCaption(LoadZarnResString(140));
    {
        db::Query q(con_, QStringLiteral("SELECT CLASS, CLASSDESC FROM ITEMCLASS"));
        // The description is what the user sees and the class code is the key; FindClick compares
        // that key with I.CLASS.
        for (q.open(); !q.eof(); q.next())
            rptClasses->AddItem(q[QStringLiteral("CLASSDESC")].asString(), q[QStringLiteral("CLASS")].asString());
    }
    rptClasses->SetAllChecked(true);
    rptPrintOptions = new reportcontrols::TKvoRptCheckGroup(this);
    rptPrintOptions->setObjectName(QStringLiteral("rptPrintOptions"));
    rptPrintOptions->setTitle(QStringLiteral("Print Options"));
    rptPrintOptions->DisplayLabel = QStringLiteral("Options");
    rptPrintOptions->SetItems({QStringLiteral("Show Costs")});
    // Hiding the group is only the visible half of the rule: ShowCosts also tests costRight_, so
    // the box has no effect for a user without the right.
    rptPrintOptions->setVisible(costRight_);
    rptCosts = new reportcontrols::TKvoRptRadioGroup(this);
    rptCosts->setObjectName(QStringLiteral("rptCosts"));
    rptCosts->setTitle(QStringLiteral("Which Costs"));
    rptCosts->DisplayLabel = QStringLiteral("Which Cost");
    rptCosts->SetItems({LoadZarnResString(5072), LoadZarnResString(5073)});
    rptCosts->SetItemIndex(0);
    rptCosts->hide();
    // "On Hand Quantity", last in the options block, for stock only.
    auto *onHandLine = new reportcontrols::TKvoRptNVC(this);
    // changed() looks this object up by its name to enable or disable it, since no member points
    // to it. Renaming it in one place only would silently leave the line enabled for products.
    onHandLine->setObjectName(QStringLiteral("rptOnHand"));
    onHandLine->DisplayLabel = QStringLiteral("On Hand Quantity");
    // The text is built when the footer is asked for, so it follows the fields at that moment.
    // Text that is no number is printed as 0, and the upper limit is mentioned only when the
    // second choice of rgAnd is set.
    onHandLine->OnGetFooter = [this](QObject *, QString &text) {
        text = QStringLiteral("More then ") + QtyText(number(edGT->text()).value_or(0));
        if (rgAnd->ItemIndex() == 1)
            text += QStringLiteral(" and less then ") + QtyText(number(edLT->text()).value_or(0));
    };
    auto *col1 = new QVBoxLayout;
    col1->addWidget(gbLike);
    col1->addWidget(rgItemType);
    auto *col2 = new QVBoxLayout;
    col2->addWidget(gbOnHand);
    col2->addWidget(rgAnd);
    auto *col3 = new QVBoxLayout;
    col3->addWidget(rptClasses);
    col3->addWidget(rptPrintOptions);
    col3->addWidget(rptCosts);
    for (QVBoxLayout *c : {col1, col2, col3}) {
        c->addStretch();
        top->addLayout(c);
    }
    left->addLayout(top);

    auto *gbItems = new QGroupBox(QStringLiteral("Items"), this);
    auto *items = new QVBoxLayout(gbItems);
    dbgItems = new QTableWidget(gbItems);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    dbgItems->setAccessibleName(gbItems->title());
    // The eight columns are filled by position from the list in fillGrid. Column 1 is the type
    // picture and has no heading, column 2 is the location and column 3 the description, so a new
    // column means adjusting these indexes as well as the list.
    dbgItems->setColumnCount(8);
    dbgItems->setHorizontalHeaderLabels({LoadZarnResString(3008), QString(), LoadZarnResString(3131), LoadZarnResString(3037),
                                         LoadZarnResString(3087), LoadZarnResString(3114), LoadZarnResString(3088),
                                         LoadZarnResString(3154)});
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItems->verticalHeader()->hide();
    dbgItems->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    dbgItems->setColumnWidth(1, 22);
    // The location column is hidden, not removed, which keeps the column numbers the same with and
    // without multiple locations.
    dbgItems->setColumnHidden(2, !multiLoc_);
    dbgItems->setMinimumSize(700, 220);
    items->addWidget(dbgItems);
    auto *labels = new QHBoxLayout;
    lblCompany = new QLabel(gbItems);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblOnOrder = new QLabel(gbItems);
    lblOnOrder->setObjectName(QStringLiteral("lblOnOrder"));
    lblDesc = new QLabel(gbItems);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblPrices = new QLabel(gbItems);
    lblPrices->setObjectName(QStringLiteral("lblPrices"));
    lblPrices->setMinimumWidth(220);
    // Five prices, and five costs beside them when shown.
    lblPrices->setMinimumHeight(lblPrices->fontMetrics().lineSpacing() * 6);
    lblPrices->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *words = new QVBoxLayout;
    words->addWidget(lblCompany);
    words->addWidget(lblOnOrder);
    words->addWidget(lblDesc);
    words->addStretch();
    labels->addLayout(words, 1);
    labels->addWidget(lblPrices);
    items->addLayout(labels);
    left->addWidget(gbItems, 1);

    auto *buttons = new QVBoxLayout;
    bbnOK = ContactRptButton(this, 2000, "bbnOK");
    bbnFind = ContactRptButton(this, 2007, "bbnFind");
    bbnCancel = ContactRptButton(this, 2001, "bbnCancel");
    bbnHelp = ContactRptButton(this, 2003, "bbnHelp");
    bbnHelp->setEnabled(false);
    for (QPushButton *b : {bbnOK, bbnFind, bbnCancel, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    main->addLayout(left, 1);
    main->addLayout(buttons);

    for (QLineEdit *e : {edLike, edGT, edLT})
        connect(e, &QLineEdit::textChanged, this, [this] { changed(); });
    // Only one or two characters bring up the message: "ab" does, "abc" does not, and an empty
    // field means no text filter at all. It does not block the search, because FindRefusal does
    // not look at this field.
    connect(edLike, &QLineEdit::editingFinished, this, [this] {
        const int n = int(edLike->text().trimmed().size());
        if (n == 1 || n == 2)
            ui::showMessage(ui::MessageKind::Warning, 6432, LoadZarnResString(6432));
    });
    connect(edLike, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            bbnFind->click();
    });
    rgItemType->OnClick = [this](QObject *) { changed(); };
    rgAnd->OnClick = [this](QObject *) { changed(); };
    rptClasses->OnChange = [this](QObject *) { changed(); };
    // Rows carry both sets of costs from the query, so ticking the box or switching the kind of
    // cost only redraws the labels. Calling changed() here would throw away the list the user has
    // just found.
    rptPrintOptions->OnClick = [this](QObject *, int) {
        rptCosts->setVisible(ShowCosts());
        showCurrent();
    };
    rptCosts->OnClick = [this](QObject *) { showCurrent(); };
    connect(dbgItems, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
    // FindClick reports refused input by throwing, and Qt does not support exceptions leaving a
    // slot, so the call goes through runGuarded.
    connect(bbnFind, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { FindClick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Brings visibility, the Find button and the empty grid in line with the starting values. It
    // touches nearly every control, so it has to come after all of them exist; afterwards OK is
    // off and the upper limit is hidden.
    changed();
    CenterFormOnScreen(this);
}

bool TfrmSPItemQry::ShowCosts() const
{
    return costRight_ && rptPrintOptions->CheckBox(0)->isChecked();
}

bool TfrmSPItemQry::BufferedCosts() const
{
    return rptCosts->ItemIndex() == 1;
}

// Returns 0 when a search may run, otherwise the number of the message that explains why not. Both
// changed() and FindClick use it, so the button state and the check at run time follow the same
// rules. Products ignore the on-hand limits, so whatever is in those hidden fields cannot hold up
// a product search.
int TfrmSPItemQry::FindRefusal() const
{
    if (rgItemType->ItemIndex() == 0)
        return 0;
    const bool upper = rgAnd->ItemIndex() == 1;
    // The upper field counts only while the upper limit is chosen. With "0.01" and an empty upper
    // field, the first choice of rgAnd passes and the second gives 6042. Callers show the text of
    // 6097 for 6042, so the two cases look alike to the user.
    if (edGT->text().trimmed().isEmpty() || (upper && edLT->text().trimmed().isEmpty()))
        return 6042;
    const auto low = number(edGT->text());
    if (!low)
        return 6097;
    if (!upper)
        return 0;
    const auto high = number(edLT->text());
    if (!high)
        return 6097;
    // Compared to four decimals.
    if (qRound64(*low * 10000) > qRound64(*high * 10000))
        return 6171;
    return 0;
}

// Runs after every change to a search criterion. It first adapts the form to the chosen item kind,
// then judges the limits, then drops the old result.
void TfrmSPItemQry::changed()
{
    const bool stock = rgItemType->ItemIndex() == 1;
    if (auto *line = findChild<reportcontrols::TKvoRptNVC *>(QStringLiteral("rptOnHand")))
        line->Enabled = stock;
    gbOnHand->setVisible(stock);
    rgAnd->setVisible(stock);
    edLT->setVisible(rgAnd->ItemIndex() == 1);
    // Hiding a field does not hide its label in the form layout, so the label is looked up and
    // switched along with edLT.
    if (auto *form = qobject_cast<QFormLayout *>(gbOnHand->layout()))
        if (QWidget *label = form->labelForField(edLT))
            label->setVisible(rgAnd->ItemIndex() == 1);
    const int refusal = FindRefusal();
    bbnFind->setEnabled(refusal == 0);
    bbnFind->setToolTip(refusal == 0 ? QString() : LoadZarnResString(refusal == 6042 ? 6097 : refusal));
    // Any change closes the list until Find runs again.
    open_ = false;
    // The rows go before the grid is redrawn, because fillGrid takes both the row count and the
    // state of OK from them.
    rows_.clear();
    fillGrid();
}

// Checks the limits again before touching the database, as a caller may arrive by a way other than
// the button. Then it puts the statement together from the fields, loads every hit into rows_ and
// only then opens the list.
void TfrmSPItemQry::FindClick()
{
    if (const int refusal = FindRefusal())
        throw EZarnException(refusal == 6042 ? 6097 : refusal);
    // The destructor ends the wait message on every way out, including an exception from the
    // query. It is declared after the refusal check, so a refused search does not end a wait that
    // was never started.
    struct WaitEnd {
        ~WaitEnd() { PleaseWaitEnd(); }
    } waitEnd;
    PleaseWait(LoadZarnResString(5000));
    // With several locations, types 1 and 5 take their quantity from the location detail, so an
    // item held in three places gives three rows, each with its own quantity. Other types do not
    // join the detail and keep the single quantity of the item. A type 1 or 5 item with no detail
    // has a NULL quantity, which fails the lower limit and drops out.
    const QString onHand = multiLoc_ ? QStringLiteral("CASE WHEN I.TYPE IN (1, 5) THEN D.ONHAND ELSE I.ONHAND END")
                                     : QStringLiteral("I.ONHAND");
    QStringList sql = {
        QStringLiteral("SELECT I.ITEM, I.\"DESC\", %1 ONHAND, I.ONORDER, I.LOCALREFNO, I.SUPPLYLOT, %2 BINLOC, I.VENDOR, "
                       "%3 LOCNAME, I.TYPE, I.COST, I.BUFFCOST, I.PARENTITEM, I.PRICE_A, I.PRICE_B, I.PRICE_C, I.PRICE_D, "
                       "I.PRICE_E, I.COST_A, I.COST_B, I.COST_C, I.COST_D, I.COST_E, I.BUFFCOST_A, I.BUFFCOST_B, I.BUFFCOST_C, "
                       "I.BUFFCOST_D, I.BUFFCOST_E, V.COMPANY, P.\"DESC\" PARENTDESC, P.ONORDER PARENTONORDER, "
                       "UPPER(I.\"DESC\") SORTFLD")
            .arg(onHand, multiLoc_ ? QStringLiteral("CASE WHEN I.TYPE IN (1, 5) THEN D.BinLocation ELSE I.BinLocation END")
                                   : QStringLiteral("I.BinLocation"),
                 multiLoc_ ? QStringLiteral("L.ShortName") : QStringLiteral("''")),
        multiLoc_ ? QStringLiteral("FROM ITEM I LEFT OUTER JOIN ItemDet D ON I.ITEM = D.Item AND I.TYPE IN (1, 5) "
                                   "LEFT OUTER JOIN ItemLocations L ON D.ItemLoc = L.ID")
                  : QStringLiteral("FROM ITEM I"),
        QStringLiteral("LEFT OUTER JOIN VEND V ON I.VENDOR = V.ID"),
        QStringLiteral("LEFT OUTER JOIN ITEM P ON I.PARENTITEM = P.ITEM"),
        QStringLiteral("WHERE COALESCE(I.DISCONTD, FALSE) = FALSE"),
    };
    // User input goes in as bound parameters, never as part of the SQL text. Each parameter is
    // added together with the clause that names it, so the two lists stay in step.
    db::Params params;
    if (!edLike->text().trimmed().isEmpty()) {
        // Both sides are upper-cased, which makes the match ignore case.
        sql << QStringLiteral("AND UPPER(I.\"DESC\") LIKE :LIKE");
        params.insert(QStringLiteral("LIKE"), db::likeContains(edLike->text().trimmed().toUpper()));
    }
    if (rgItemType->ItemIndex() == 0) {
        sql << QStringLiteral("AND I.TYPE = 0");
    } else {
        // The stock kinds: roll stock, stock items and short ends.
        sql << QStringLiteral("AND I.TYPE IN (1, 5, 8)");
        // The whole expression is repeated because a column alias from the SELECT list cannot be
        // used in WHERE. The limit thus tests the same per-location quantity that is displayed.
        sql << QStringLiteral("AND %1 >= :LOW").arg(onHand);
        // Dereferencing relies on FindRefusal having returned 0: for stock that means this field
        // parses, and the upper one too whenever its clause is added below.
        params.insert(QStringLiteral("LOW"), *number(edGT->text()));
        if (rgAnd->ItemIndex() == 1) {
            sql << QStringLiteral("AND %1 <= :HIGH").arg(onHand);
            params.insert(QStringLiteral("HIGH"), *number(edLT->text()));
        }
    }
    // With a single class chosen but an empty key there is no class clause, so the search then
    // covers all classes.
    if (!rptClasses->GetAllChecked() && !rptClasses->GetKey().isEmpty()) {
        sql << QStringLiteral("AND I.CLASS = :CLASS");
        params.insert(QStringLiteral("CLASS"), rptClasses->GetKey());
    }
    // SORTFLD is the upper-cased description, so case does not affect the order. Item and location
    // follow, which keeps the location rows of one item together when descriptions are equal.
    sql << QStringLiteral("ORDER BY SORTFLD, I.ITEM, LOCNAME");
    db::Query q(con_, sql.join(QLatin1Char('\n')));
    BindContactParams(q, params);
    rows_.clear();
    for (q.open(); !q.eof(); q.next()) {
        TSalesItemRow r;
        auto text = [&](const char *name) { return q[QLatin1String(name)].asString(); };
        r.item = text("ITEM");
        r.desc = text("DESC");
        r.loc = text("LOCNAME");
        r.rollNo = text("LOCALREFNO");
        r.dyeBatch = text("SUPPLYLOT");
        r.bin = text("BINLOC");
        r.vendor = text("VENDOR");
        r.company = text("COMPANY");
        r.parentItem = text("PARENTITEM");
        r.type = q[QStringLiteral("TYPE")].asInteger();
        r.onHand = q[QStringLiteral("ONHAND")].asFloat();
        r.onOrder = q[QStringLiteral("ONORDER")].asFloat();
        r.cost = q[QStringLiteral("COST")].asMoney();
        r.buffCost = q[QStringLiteral("BUFFCOST")].asMoney();
        for (int i = 0; i < 5; ++i) {
            r.prices[i] = q[QStringLiteral("PRICE_") + QLatin1String(kLetters[i])].asMoney();
            r.costs[i] = q[QStringLiteral("COST_") + QLatin1String(kLetters[i])].asMoney();
            r.buffCosts[i] = q[QStringLiteral("BUFFCOST_") + QLatin1String(kLetters[i])].asMoney();
        }
        // The grid and the report print desc and onOrder; the shown pair feeds only the labels
        // under the grid. For type 1 these come from the parent item, so the label can differ from
        // the description in the row.
        r.shownDesc = r.desc;
        r.shownOnOrder = r.onOrder;
        if (r.type == 1) {
            r.shownDesc = text("PARENTDESC");
            r.shownOnOrder = q[QStringLiteral("PARENTONORDER")].asFloat();
            // Without a parent the joined column is NULL. The flag then leaves the quantity blank,
            // where asFloat alone could not tell "no parent" from a real zero.
            r.hasShownOnOrder = !q[QStringLiteral("PARENTONORDER")].isNull();
        } else if (r.type == 8) {
            r.hasShownOnOrder = false;
        }
        rows_.push_back(r);
    }
    open_ = true;
    fillGrid();
}

// Makes the grid match rows_, one grid row per entry in the same order. showCurrent uses the grid
// row as an index into rows_, so the table must not be sorted or filtered on its own.
void TfrmSPItemQry::fillGrid()
{
    dbgItems->setRowCount(int(rows_.size()));
    for (int i = 0; i < int(rows_.size()); ++i) {
        const TSalesItemRow &r = rows_[size_t(i)];
        const QStringList texts = {r.item.trimmed(), QString(), r.loc, r.desc, QtyText(r.onHand), r.rollNo, r.dyeBatch, r.bin};
        for (int c = 0; c < texts.size(); ++c) {
            auto *cell = new QTableWidgetItem(texts[c]);
            if (c == 0 || c == 4)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 1)
                cell->setIcon(typePicture(r.type));
            // The table takes ownership of the cell and deletes the one it replaces, so refilling
            // needs no clean-up.
            dbgItems->setItem(i, c, cell);
        }
    }
    bbnOK->setEnabled(open_ && !rows_.empty());
    if (!rows_.empty())
        dbgItems->setCurrentCell(0, 0);
    // Called directly because the current cell may already be 0, 0 from the previous list. Qt then
    // sends no change signal, and the labels would still describe the old item.
    showCurrent();
}

// Gives the one cost used for the report's cost and value. Types 0 and 5 take the first of their
// five costs, others the single cost field: with buffered costs a type 5 row gives buffCosts[0]
// and a type 1 row gives buffCost.
db::Money TfrmSPItemQry::ShownCost(const TSalesItemRow &row) const
{
    const bool buffered = BufferedCosts();
    if (row.type == 0 || row.type == 5)
        return buffered ? row.buffCosts[0] : row.costs[0];
    return buffered ? row.buffCost : row.cost;
}

// Always five price lines. With costs on, a row that has a value adds one line with ShownCost, the
// same figure the report prints; any other row adds all five costs, ten lines in total.
QString TfrmSPItemQry::PricesText(const TSalesItemRow &row) const
{
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("Price %1 : %2").arg(QLatin1String(kLetters[i]), PriceText(row.prices[i]));
    if (ShowCosts()) {
        if (HasValue(row)) {
            lines << QStringLiteral("Cost : %1").arg(PriceText(ShownCost(row)));
        } else {
            for (int i = 0; i < 5; ++i)
                lines << QStringLiteral("Cost %1 : %2").arg(QLatin1String(kLetters[i]),
                                                           PriceText(BufferedCosts() ? row.buffCosts[i] : row.costs[i]));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void TfrmSPItemQry::showCurrent()
{
    const int i = dbgItems->currentRow();
    // The current row is -1 in an empty grid. It can also point past the end of rows_ for a
    // moment, because rows_ changes before the grid does and the grid signals while it is being
    // resized.
    if (i < 0 || i >= int(rows_.size())) {
        for (QLabel *l : {lblCompany, lblOnOrder, lblDesc, lblPrices})
            l->clear();
        return;
    }
    const TSalesItemRow &r = rows_[size_t(i)];
    lblCompany->setText(QStringLiteral("Vendor : ") + r.company);
    lblOnOrder->setText(QStringLiteral("On Order : ") + (r.hasShownOnOrder ? QtyText(r.shownOnOrder) : QString()));
    lblDesc->setText(r.shownDesc);
    lblPrices->setText(PricesText(r));
}

// Reads the quantity and unit cost pairs of one item, buffered or not as chosen in the dialog. It
// queries the database on each call, and an item without entries gives an empty list, so the
// report adds no lines for it.
std::vector<std::pair<double, db::Money>> TfrmSPItemQry::CostLayers(const QString &item) const
{
    std::vector<std::pair<double, db::Money>> layers;
    db::Query q(con_, QStringLiteral("SELECT QTY, UNITCOST, UNITBUFF FROM ITEMCOST WHERE ITEM = :ITEM"));
    q.setParam(QStringLiteral("ITEM"), item);
    for (q.open(); !q.eof(); q.next())
        layers.emplace_back(q[QStringLiteral("QTY")].asFloat(),
                            BufferedCosts() ? q[QStringLiteral("UNITBUFF")].asMoney() : q[QStringLiteral("UNITCOST")].asMoney());
    return layers;
}

TSalesItemQueryReport::TSalesItemQueryReport(const db::ConnectionPtr &con, QWidget *parent)
{
    Title = QStringLiteral("Sales Item Query");
    SetOrientation(TKvoReportOrientation::roLandscape);
    auto form = std::make_unique<TfrmSPItemQry>(con, parent);
    // The plain pointer is kept for later calls and must be taken before the move empties the
    // unique_ptr. ChooseLayout already needs it.
    form_ = form.get();
    AdoptForm(std::move(form));
    ChooseLayout();
}

void TSalesItemQueryReport::ChooseLayout()
{
    // Bit 0 stands for the location column and bit 1 for the two cost columns, giving 0 to 3.
    // Hence "layout_ >= 2" elsewhere means costs are shown, with or without locations.
    layout_ = (form_->MultiLoc() ? 1 : 0) + (form_->ShowCosts() ? 2 : 0);
    ReportWidth = CalcWidth(widths());
}

// Drops the columns the current layout does not show. Widths, alignments, headings and data rows
// all pass through here, which keeps them aligned; each list must hold all eleven entries in this
// order, since columns are recognised by position. Layout 0 leaves eight columns and layout 3 all
// eleven.
QStringList TSalesItemQueryReport::fit(const QStringList &all) const
{
    // All columns: Item #, Loc., Description, On Hand, On Order, Roll
    // Number, Dye Batch, Bin, Cost, Value, Vendor.
    QStringList out;
    for (int i = 0; i < all.size(); ++i) {
        if (i == 1 && (layout_ & 1) == 0)
            continue;
        if ((i == 8 || i == 9) && layout_ < 2)
            continue;
        out << all[i];
    }
    return out;
}

TWidths TSalesItemQueryReport::widths() const
{
    // The full set adds up to 188. Without the location (5) and the two cost columns (12 each) it
    // is 159. Each width is stored in a quint8, so none may exceed 255.
    const QStringList all = {"15", "5", "25", "12", "12", "20", "25", "25", "12", "12", "25"};
    TWidths w;
    for (const QString &s : fit(all))
        w << quint8(s.toInt());
    return w;
}

TAligns TSalesItemQueryReport::aligns() const
{
    const QStringList all = {"R", "L", "L", "R", "R", "L", "L", "L", "R", "R", "L"};
    TAligns a;
    for (const QString &s : fit(all))
        a << (s == QLatin1String("R") ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
    return a;
}

void TSalesItemQueryReport::Header()
{
    TKvoReport::Header();
    const QStringList headings = fit({QStringLiteral("Item #"), QStringLiteral("Loc."), QStringLiteral("Description"),
                                      QStringLiteral("On Hand"), QStringLiteral("On Order"), QStringLiteral("Roll Number"),
                                      QStringLiteral("Dye Batch"), QStringLiteral("Bin"), QStringLiteral("Cost"),
                                      QStringLiteral("Value"), QStringLiteral("Vendor")});
    AddColsFixedWidths(widths(), aligns(), headings, true);
    // One "=" per heading left after fit, so the separator line has as many parts as there are
    // columns.
    AddSeparators(widths(), QString(headings.size(), QLatin1Char('=')));
}

// Prints one line per row found, and with costs on also the cost layers under each type 5 row. Any
// standard exception on the way still fills out the page and is then passed on as message 6005
// with the original text.
bool TSalesItemQueryReport::MakeReport()
{
    struct WaitEnd {
        ~WaitEnd() { PleaseWaitEnd(); }
    } waitEnd;
    try {
        PleaseWait(LoadZarnResString(5001));
        const bool costs = layout_ >= 2;
        for (const TSalesItemRow &r : form_->Rows()) {
            const db::Money cost = form_->ShownCost(r);
            // A type 5 row shows roll number, dye batch and bin only while costs are off. With
            // costs on, those cells stay blank and the layer lines follow beneath it.
            const bool stockDetails = r.type == 1 || r.type == 8 || (r.type == 5 && !costs);
            // The value is the shown cost times the quantity of this row: 10 on hand at 2.50 makes
            // 25.00. Rows without a value print a blank cell, not a zero.
            const QString value = form_->HasValue(r) ? PriceText(cost.multipliedBy(r.onHand)) : QString();
            AddColsFixedWidths(widths(), aligns(),
                               fit({r.item.trimmed(), r.type == 1 || r.type == 5 ? r.loc : QString(), r.desc, QtyText(r.onHand),
                                    r.type == 0 || r.type == 5 ? QtyText(r.onOrder) : QString(),
                                    stockDetails ? r.rollNo : QString(), stockDetails ? r.dyeBatch : QString(),
                                    stockDetails ? r.bin : QString(), PriceText(cost), value, r.company}));
            // Each layer line fills only quantity, cost and value, for example 4 at 2.40 with
            // 9.60. The blanks keep the list at eleven entries, as fit needs.
            if (costs && r.type == 5)
                for (const auto &[qty, layerCost] : form_->CostLayers(r.item))
                    AddColsFixedWidths(widths(), aligns(),
                                       fit({QString(), QString(), QString(), QtyText(qty), QString(), QString(), QString(),
                                            QString(), PriceText(layerCost), PriceText(layerCost.multipliedBy(qty)), QString()}));
        }
        FillOut();
        return true;
    } catch (const std::exception &e) {
        FillOut();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())});
    }
}

void TSalesItemQueryReport::Run()
{
    if (ui::prompter().runModal(*form_) != QDialog::Accepted)
        return;
    // The user may have ticked the cost option since the constructor ran, so columns and report
    // width are worked out again before printing starts.
    ChooseLayout();
    Print_bRun(*this);
}

// The report lives on the stack together with the dialog it owns. That works because Run does not
// return until the dialog is closed and Print_bRun has come back.
void ShowSalesItemQuery()
{
    TSalesItemQueryReport report(dmSys()->MainCon(), ui::dialogOwner());
    report.Run();
}

} // namespace zarn::cm
