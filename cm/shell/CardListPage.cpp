// The card's "List" page: the find controls, the list grid, and the list
// statement they build.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/LikePattern.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

// Builds the text and fills in params side by side, each placeholder together with its value, so
// that neither can be present without the other. params is added to and not cleared, so the caller
// passes an empty one.
QString CardListSql(bool isCustomer, const CardListFilter &f, db::Params &params)
{
    const QString table = isCustomer ? QStringLiteral("CUST") : QStringLiteral("PROSPECT");
    const bool balance = isCustomer && f.balance;
    QString sql = QStringLiteral("SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.ADDR1, C.CITY, C.PHONE, C.BUSRES, C.Inactive");
    // The balances come with the list, in its one statement.
    if (balance)
        sql += QStringLiteral(", B.BALANCE, B.CREDIT");
    sql += QStringLiteral(" FROM ") + table + QStringLiteral(" C");
    // An outer join, so that a customer with no row in CustBal stays in the list with empty
    // balances.
    if (balance)
        sql += QStringLiteral(" LEFT JOIN CustBal B ON B.CUSTID = C.ID");
    // A negative group stands for all groups, which is the -1 behind "All" in the combo box. The
    // condition 0=0 changes nothing but gives the later parts a WHERE, so each can simply begin
    // with AND.
    if (f.group < 0) {
        sql += QStringLiteral(" WHERE 0=0");
    } else {
        // The inner join keeps just the members of the group. CUSTGRPS holds customers and
        // prospects in separate columns, hence the name filled in for %1.
        sql += QStringLiteral(" INNER JOIN CUSTGRPS G ON C.ID = G.%1 WHERE G.\"GROUP\" = :Grp")
                   .arg(isCustomer ? QStringLiteral("CUST") : QStringLiteral("ProspectID"));
        params.insert(QStringLiteral("Grp"), f.group);
    }
    // An Inactive that was not filled in counts as active; a plain comparison with false would
    // lose those rows, since NULL equals nothing in SQL. For prospects the flag is shown but does
    // not filter.
    if (isCustomer && !f.inactive) {
        sql += QStringLiteral(" AND (C.Inactive = :Off OR C.Inactive IS NULL)");
        params.insert(QStringLiteral("Off"), false);
    }
    // Both sides of the comparison are in upper case, so the case typed does not matter. A text of
    // blanks alone sets no condition.
    QString text = f.findText.trimmed().toUpper();
    if (!text.isEmpty()) {
        // Indexed by the number of the CardFindBy value, so the order here must follow that enum,
        // and so must the choices added in buildList().
        static const char *const columns[] = {"UPPER(C.ID)", "UPPER(C.COMPANY)", "UPPER(REPLACE(C.PHONE, ' ', ''))",
                                              "UPPER(C.ADDR1)", "UPPER(C.CITY)"};
        // The column has its blanks removed in the statement, so the text must lose its own: "555
        // 01 23" is looked for as "5550123" and finds the number however it was spaced.
        if (f.findBy == CardFindBy::Phone)
            text.remove(QLatin1Char(' '));
        sql += QStringLiteral(" AND ") + QLatin1String(columns[int(f.findBy)]);
        if (f.exact) {
            sql += QStringLiteral(" = :Find");
            params.insert(QStringLiteral("Find"), text);
        } else {
            sql += QStringLiteral(" LIKE :Find");
            params.insert(QStringLiteral("Find"), db::LikePattern::Contains(text));
        }
    }
    if (!f.entity.isEmpty()) {
        // Rows that carry no entity, NULL or empty, are listed under whichever entity is chosen.
        // The outer brackets keep the ORs from undoing the conditions before them.
        sql += QStringLiteral(" AND ((C.ENTITY = :Entity) OR (C.ENTITY IS NULL) OR (C.ENTITY = ''))");
        params.insert(QStringLiteral("Entity"), f.entity);
    }
    static const char *const orders[] = {"UPPER(C.ID)", "UPPER(C.COMPANY)", "UPPER(C.PHONE)"};
    // The ID comes last to settle ties, so that rows of the same company name keep a fixed order
    // from one opening to the next.
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(orders[int(f.orderBy)]) + QStringLiteral(", C.ID");
    return sql;
}

// Makes the grid and the find controls, and connects them last. The combo boxes are filled and
// given their first choice before that, so that building the page does not open the list over and
// over.
void TfrmContactEdt::buildList(QWidget *page)
{
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    auto *controls = new QGridLayout;
    find_ = new QLineEdit(page);
    find_->setObjectName(QStringLiteral("edtFind"));
    auto *findButton = new QPushButton(LoadZarnResString(2007), page);
    findButton->setObjectName(QStringLiteral("btnFind"));
    findBy_ = new QComboBox(page);
    findBy_->setObjectName(QStringLiteral("rgFindBy"));
    const bool customer = IsCustomer();
    // The order of these texts is the order of CardFindBy: filter() casts the chosen index
    // straight to the enum. Moving one would search a different column from the one named.
    for (int t : customer ? QList<int>{3026, 3027, 3045, 3043, 3044} : QList<int>{3031, 3032, 3048, 3046, 3047})
        findBy_->addItem(LoadZarnResString(t));
    findBy_->setCurrentIndex(int(CardFindBy::Company));
    orderBy_ = new QComboBox(page);
    orderBy_->setObjectName(QStringLiteral("rgOrderBy"));
    for (int t : customer ? QList<int>{3026, 3027, 3045} : QList<int>{3031, 3032, 3048})
        orderBy_->addItem(LoadZarnResString(t));
    orderBy_->setCurrentIndex(int(CardOrderBy::Company));
    groupsChoice_ = new QComboBox(page);
    groupsChoice_->setObjectName(QStringLiteral("cbGroups"));
    // The first item of an empty combo box becomes the current one, so the page starts with all
    // groups.
    groupsChoice_->addItem(QStringLiteral("All"), -1);
    {
        db::Query q(dmSys()->MainCon(), QStringLiteral("SELECT \"GROUP\", DESCRIPT FROM GROUPS ORDER BY zrecno"));
        q.open();
        for (; !q.eof(); q.next())
            groupsChoice_->addItem(q.fieldByName(QStringLiteral("DESCRIPT")).asString().trimmed(),
                                   q.fieldByName(QStringLiteral("GROUP")).asLargeInt());
    }
    exact_ = new QCheckBox(QStringLiteral("Exact Find"), page);
    exact_->setObjectName(QStringLiteral("cbExact"));
    showBal_ = new QCheckBox(QStringLiteral("Show Bal."), page);
    showBal_->setObjectName(QStringLiteral("cbShowBal"));
    // For prospects this box and "Inactive" are hidden and so stay unticked; CardListSql() ignores
    // both for them in any case.
    showBal_->setVisible(customer);
    inactive_ = new QCheckBox(QStringLiteral("Inactive"), page);
    inactive_->setObjectName(QStringLiteral("cbInactive"));
    inactive_->setVisible(customer);
    controls->addWidget(ui::buddyLabel(LoadZarnResString(5033), find_, page), 0, 0);
    controls->addWidget(find_, 0, 1);
    controls->addWidget(findButton, 0, 2);
    controls->addWidget(ui::buddyLabel(LoadZarnResString(5034), findBy_, page), 0, 3);
    controls->addWidget(findBy_, 0, 4);
    controls->addWidget(ui::buddyLabel(LoadZarnResString(5035), orderBy_, page), 1, 3);
    controls->addWidget(orderBy_, 1, 4);
    controls->addWidget(ui::buddyLabel(QStringLiteral("Groups"), groupsChoice_, page), 1, 0);
    controls->addWidget(groupsChoice_, 1, 1);
    controls->addWidget(exact_, 2, 1);
    controls->addWidget(showBal_, 2, 2);
    controls->addWidget(inactive_, 2, 3);
    listGrid_ = makeGrid(list_.get(), customer ? QStringLiteral("Customers") : QStringLiteral("Prospects"), QStringLiteral("grdList"),
                         page);
    InstallGridPaint(listGrid_);
    layout->addWidget(listGrid_, 1);
    layout->addLayout(controls);

    // Names, addresses and numbers only: other keys are dropped.
    find_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 &'.]*")), find_));
    findButton->setEnabled(false);
    // CurrentID() is worked out before OpenList() closes the list, so the same row can be found
    // again in the new one.
    const auto reopen = [this] { ui::runGuarded([this] { OpenList(CurrentID()); }); };
    connect(findButton, &QPushButton::clicked, this, reopen);
    connect(find_, &QLineEdit::returnPressed, this, reopen);
    // Typing alone does not search; the button or the Enter key does. Emptying the box, though,
    // brings back the unfiltered list at once.
    connect(find_, &QLineEdit::textChanged, this, [findButton, reopen](const QString &t) {
        findButton->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            reopen();
    });
    // Clearing the text reopens the list through textChanged. If the box was empty already there
    // is no signal and no need of one, since the column matters only with a text.
    connect(findBy_, &QComboBox::currentIndexChanged, this, [this] { find_->clear(); });
    connect(orderBy_, &QComboBox::currentIndexChanged, this, reopen);
    connect(groupsChoice_, &QComboBox::currentIndexChanged, this, reopen);
    connect(exact_, &QCheckBox::toggled, this, reopen);
    connect(inactive_, &QCheckBox::toggled, this, reopen);
    connect(showBal_, &QCheckBox::toggled, this, reopen);
    connect(listGrid_, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click does what the Sales button would, and does nothing while that button is
        // disabled.
        if (buttons_.value(QStringLiteral("btnSales"))->isEnabled())
            ui::runGuarded([this] { Sales(); });
    });
    connect(list_.get(), &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    connect(list_.get(), &db::DataSet::scrolled, this, [this] {
        updateButtons();
        updateCurrentCompany();
    });
}

// Gathers the state of the controls for CardListSql(), so buildList() must have run. The find and
// order choices are plain index casts.
CardListFilter TfrmContactEdt::filter() const
{
    CardListFilter f;
    f.findText = find_->text();
    f.findBy = CardFindBy(findBy_->currentIndex());
    f.orderBy = CardOrderBy(orderBy_->currentIndex());
    f.exact = exact_->isChecked();
    f.inactive = inactive_->isChecked();
    f.group = groupsChoice_->currentData().toLongLong();
    f.balance = showBal_->isChecked();
    // Otherwise entity stays empty, and the statement gets no condition on it.
    if (multiAccount())
        f.entity = entity_;
    return f;
}


// Opens the list anew from the controls and goes to the row with the given ID; an empty one leaves
// the row where opening put it. Titles and columns are set again after each opening.
void TfrmContactEdt::OpenList(const QString &id)
{
    db::Params params;
    const CardListFilter f = filter();
    const QString sql = CardListSql(IsCustomer(), f, params);
    list_->close();
    list_->setSql(sql);
    list_->clearParams();
    for (auto it = params.begin(); it != params.end(); ++it)
        list_->setParam(it.key(), it.value());
    list_->open();
    const std::pair<const char *, std::pair<int, int>> labels[] = {
        {"ID", {3026, 3031}}, {"DISPLAYNAME", {3027, 3032}}, {"ADDR1", {3043, 3046}}, {"CITY", {3044, 3047}}, {"PHONE", {3045, 3048}}};
    for (const auto &[name, texts] : labels)
        if (db::Field *fld = list_->findField(QLatin1String(name)))
            fld->displayLabel = LoadZarnResString(IsCustomer() ? texts.first : texts.second);
    if (db::Field *fld = list_->findField(QStringLiteral("Inactive")))
        fld->displayLabel = QStringLiteral("I");
    if (db::Field *fld = list_->findField(QStringLiteral("OWED"))) {
        fld->displayLabel = LoadZarnResString(3076);
        fld->displayFormat = dmSys()->GetPriceDisplayFormat();
    }
    // Read before setColumns(), while the old columns still stand. A width of 0 means there was no
    // visible fifth column to take it from, and then nothing is set below.
    const int phoneWidth = listGrid_->columnWidth(4);
    listGrid_->dataSetModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DISPLAYNAME"), QStringLiteral("ADDR1"),
                                           QStringLiteral("CITY"), f.balance && IsCustomer() ? QStringLiteral("OWED") : QStringLiteral("PHONE"),
                                           QStringLiteral("Inactive")});
    // The fifth column keeps its width whichever it shows; its title sits
    // where its values do.
    if (phoneWidth > 0)
        listGrid_->setColumnWidth(4, phoneWidth);
    // The card is as wide as its list's columns, none behind a sideways scroll.
    ui::widenToColumns(*listGrid_);
    if (!id.isEmpty())
        list_->locate(QStringLiteral("ID"), {id}, {true, false});
    // Called outright as well as through the signals, so that the buttons and the company are
    // right even if no move to another row was reported.
    updateButtons();
    updateCurrentCompany();
}

QString TfrmContactEdt::CurrentID() const
{
    // An empty result means that nobody is chosen, whether the list is closed or has no rows.
    // ToggleGroup() and EnterNotes() rely on this to do nothing.
    if (!list_->isActive() || list_->isEmpty())
        return QString();
    return list_->fieldByName(QStringLiteral("ID")).asString();
}

} // namespace zarn::cm
