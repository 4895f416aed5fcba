/*
 * Finds a customer through one of its documents: a modal dialog searches OE joined to Jobs and
 * Cust, lists the hits and hands the chosen row's customer ID, number and type back to the caller.
 * Input signals lead to search(), which runs RunSearch() under a guard; that reads the controls,
 * calls SearchDocuments() and fills rows_ and the grid together, so grid row i stands for
 * rows_[i]. selected() and selectKey() rely on that pairing. InstallCustomerByDocument() registers
 * the picker with the order editor dialogs.
 */
#include "zarn/cm/CustByDoc.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Per choice: the column searched and sorted on.
const char *const kColumns[] = {"C.Company", "O.Type", "O.JobNo", "J.\"Desc\"", "O.Number", "O.\"Date\""};
// Captions for the same choices, in the same order as kColumns and DocFindBy. A combo box index is
// cast to DocFindBy and then used to index kColumns, so a choice added or moved in one of the
// three must change in the others.
constexpr int kChoiceTexts[] = {3027, 3084, 3000, 3001, 3021, 3002};

// Tries the locale's short format first, then three fixed ones, and takes the first that parses,
// so the locale decides the order of day and month where its format fits. Returns nullopt when
// none fits, which callers turn into message 6023.
std::optional<QDate> typedDate(const QString &text)
{
    const QLocale locale;
    for (const QString &format : {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("d/M/yyyy"),
                                  QStringLiteral("d/M/yy"), QStringLiteral("yyyy-MM-dd")}) {
        QDate d = QDate::fromString(text, format);
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx, so years 00 to 49 are moved on a century: 5/3/24
            // parses as 1924 and becomes 2024, while 5/3/50 stays 1950. Counting the y's leaves a
            // year typed in full, such as 1924, as it is.
            if (d.year() < 1950 && format.count(QLatin1Char('y')) == 2)
                d = d.addYears(100);
            return d;
        }
    }
    return std::nullopt;
}

} // namespace

// Blank findText adds no search condition, which leaves just the entity filter. The connection
// must be held by a shared_ptr, since the query is built from shared_from_this().
QList<DocSearchRow> SearchDocuments(db::Connection &con, const QString &entity, DocFindBy findBy, const QString &findText,
                                    DocFindBy orderBy, bool descending)
{
    const QString text = findText.trimmed();
    db::Params params;
    QString condition;
    if (!text.isEmpty()) {
        if (findBy == DocFindBy::Date) {
            const std::optional<QDate> d = typedDate(text);
            if (!d)
                throw EZarnException(6023, {}, {QLocale().dateFormat(QLocale::ShortFormat).toUpper()});
            condition = QStringLiteral(" AND O.\"Date\" = :D");
            params.insert(QStringLiteral("D"), *d);
        } else {
            // The column name comes from the fixed kColumns table, while what the user typed is
            // bound as a parameter. Both sides are upper-cased, so the match ignores case.
            condition = QStringLiteral(" AND UPPER(%1) LIKE :T").arg(QLatin1String(kColumns[int(findBy)]));
            params.insert(QStringLiteral("T"), db::LikePattern::Contains(text.toUpper()));
        }
    }
    // Every document is kept whatever the order; a missing customer or job
    // leaves its columns empty.
    QString sql = QStringLiteral("SELECT O.Type, O.Number, O.SubTotal, O.FedTax, O.\"Date\", O.Posted, O.ID, O.JobNo, "
                                 "C.Company, J.\"Desc\" AS JobDesc, %1 AS SortFld "
                                 "FROM OE O LEFT JOIN Jobs J ON O.JobNo = J.JobNo LEFT JOIN Cust C ON O.ID = C.ID WHERE 0=0")
                      .arg(QLatin1String(kColumns[int(orderBy)]));
    // Sys is asked only when an entity was given; with MULTIACCT off the entity is ignored and no
    // filter is added.
    if (!entity.isEmpty() && con.scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool()) {
        sql += QStringLiteral(" AND O.ENTITY = :E");
        params.insert(QStringLiteral("E"), entity);
    }
    // 11 is the position of SortFld in the select list and 2 that of Number, so adding or moving a
    // selected column means changing these numbers. DESC applies to the chosen column alone:
    // documents with the same sort value still run by rising number.
    sql += condition + QStringLiteral(" ORDER BY 11") + (descending ? QStringLiteral(" DESC") : QString()) +
           QStringLiteral(", 2");
    db::Query q(con.shared_from_this(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<DocSearchRow> rows;
    for (; !q.eof(); q.next()) {
        DocSearchRow r;
        r.type = q.fieldByName(QStringLiteral("Type")).asString().trimmed();
        r.number = q.fieldByName(QStringLiteral("Number")).asString().trimmed();
        r.id = q.fieldByName(QStringLiteral("ID")).asString().trimmed();
        r.jobNo = q.fieldByName(QStringLiteral("JobNo")).asString().trimmed();
        r.company = q.fieldByName(QStringLiteral("Company")).asString().trimmed();
        r.jobDesc = q.fieldByName(QStringLiteral("JobDesc")).asString().trimmed();
        const db::Money total =
            q.fieldByName(QStringLiteral("SubTotal")).asMoney() + q.fieldByName(QStringLiteral("FedTax")).asMoney();
        r.total = total.toString();
        r.date = q.fieldByName(QStringLiteral("Date")).value().toDate();
        r.posted = q.fieldByName(QStringLiteral("Posted")).asBoolean();
        rows.append(r);
    }
    return rows;
}

// The combo boxes are filled and preset before the signals are connected, so nothing searches
// until the explicit search() at the end, when the widgets RunSearch() touches exist.
TfrmCustByDoc::TfrmCustByDoc(const QString &entity, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), entity_(entity)
{
    setObjectName(QStringLiteral("frmCustByDoc"));
    setWindowTitle(QStringLiteral("Customer by Document Number"));
    auto *layout = new QVBoxLayout(this);
    auto *results = new QGroupBox(QStringLiteral("Results"), this);
    auto *resultsLayout = new QVBoxLayout(results);
    grid_ = new QTableWidget(0, 9, results);
    grid_->setObjectName(QStringLiteral("grdResults"));
    // These nine headings must keep the order of the cells list in RunSearch().
    grid_->setHorizontalHeaderLabels({LoadZarnResString(3147), LoadZarnResString(3021), LoadZarnResString(3023),
                                      LoadZarnResString(3002), LoadZarnResString(3072), LoadZarnResString(3026),
                                      LoadZarnResString(3000), LoadZarnResString(3027), LoadZarnResString(3001)});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    resultsLayout->addWidget(grid_);
    layout->addWidget(results, 1);

    auto *controls = new QHBoxLayout;
    auto *findGroup = new QGroupBox(LoadZarnResString(5033), this);
    auto *findLayout = new QHBoxLayout(findGroup);
    find_ = new QLineEdit(findGroup);
    find_->setObjectName(QStringLiteral("edtFind"));
    findButton_ = new QPushButton(LoadZarnResString(2007), findGroup);
    findButton_->setObjectName(QStringLiteral("btnFind"));
    findLayout->addWidget(find_);
    findLayout->addWidget(findButton_);
    controls->addWidget(findGroup, 1);
    const auto choices = [&](int title, const QString &name) {
        auto *group = new QGroupBox(LoadZarnResString(title), this);
        auto *l = new QVBoxLayout(group);
        auto *box = new QComboBox(group);
        box->setObjectName(name);
        for (int t : kChoiceTexts)
            box->addItem(LoadZarnResString(t));
        box->setCurrentIndex(int(DocFindBy::Number));
        l->addWidget(box);
        controls->addWidget(group);
        return box;
    };
    findBy_ = choices(5034, QStringLiteral("cbFindBy"));
    orderBy_ = choices(5035, QStringLiteral("cbOrderBy"));
    descending_ = new QCheckBox(LoadZarnResString(5036), this);
    descending_->setObjectName(QStringLiteral("cbDescending"));
    controls->addWidget(descending_);
    layout->addLayout(controls);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(LoadZarnResString(2000), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(findButton_, &QPushButton::clicked, this, [this] { search(); });
    connect(find_, &QLineEdit::returnPressed, this, [this] {
        if (findButton_->isEnabled())
            search();
    });
    // Text made of blanks turns the Find button off but does not search; emptying the field
    // completely brings the full list back at once.
    connect(find_, &QLineEdit::textChanged, this, [this](const QString &t) {
        findButton_->setEnabled(!t.trimmed().isEmpty());
        if (t.isEmpty())
            search();
    });
    // clear() reports a change only if there was text, and that change runs the search. With an
    // empty field no search is needed, as the list does not depend on this choice.
    connect(findBy_, &QComboBox::currentIndexChanged, this, [this] { find_->clear(); });
    connect(orderBy_, &QComboBox::currentIndexChanged, this, [this] { search(); });
    connect(descending_, &QCheckBox::toggled, this, [this] { search(); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ok_->isEnabled())
            accept();
    });
    findButton_->setEnabled(false);
    resize(820, 460);
    search();
    find_->setFocus();
}

void TfrmCustByDoc::search()
{
    ui::runGuarded([this] { RunSearch(); });
}

void TfrmCustByDoc::RunSearch()
{
    TdmSys *dm = dmSys();
    QList<DocSearchRow> found;
    // The date is checked before anything is changed: an unreadable one throws while the earlier
    // rows, selection and OK button are still as they were. SearchDocuments() makes the same test
    // for callers that come without this form.
    if (findBy_->currentIndex() == int(DocFindBy::Date) && !find_->text().trimmed().isEmpty() &&
        !typedDate(find_->text().trimmed()))
        throw EZarnException(6023, {}, {QLocale().dateFormat(QLocale::ShortFormat).toUpper()});
    ok_->setEnabled(false);
    if (dm && dm->MainCon()) {
        try {
            found = SearchDocuments(*dm->MainCon(), entity_, DocFindBy(findBy_->currentIndex()), find_->text(),
                                    DocFindBy(orderBy_->currentIndex()), descending_->isChecked());
        } catch (const db::DbError &) {
            found.clear(); // a statement that cannot run leaves the list empty
        }
    }
    rows_ = found;
    grid_->setRowCount(int(rows_.size()));
    const QLocale locale;
    for (int i = 0; i < rows_.size(); ++i) {
        const DocSearchRow &r = rows_.at(i);
        const QStringList cells{r.type, r.number, r.total, locale.toString(r.date, QLocale::ShortFormat),
                                r.posted ? QStringLiteral("\u2714") : QString(), r.id, r.jobNo, r.company, r.jobDesc};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    if (!rows_.isEmpty())
        grid_->selectRow(0);
    ok_->setEnabled(!rows_.isEmpty());
}

// Points into rows_, so the result holds only until the next search or the end of the form. Null
// when no row is current.
const DocSearchRow *TfrmCustByDoc::selected() const
{
    const int row = grid_->currentRow();
    return row >= 0 && row < rows_.size() ? &rows_.at(row) : nullptr;
}

bool TfrmCustByDoc::selectKey(const QString &key)
{
    const QString type = key.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString number = key.section(QLatin1Char(';'), 1).trimmed();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_.at(i).type.trimmed() == type && rows_.at(i).number.trimmed() == number) {
            grid_->selectRow(i);
            return true;
        }
    return false;
}

// The three outputs are written only when the result is true; cancelling or having no row leaves
// them untouched.
bool PickCustomerByDocument(const QString &entity, QString &customerID, QString &docNumber, QString &docType)
{
    TfrmCustByDoc form(entity);
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    const DocSearchRow *row = form.selected();
    if (!row)
        return false;
    customerID = row->id;
    docNumber = row->number;
    docType = row->type;
    return true;
}

void InstallCustomerByDocument()
{
    orders::EditorDialogAnswers().customerByDocument = &PickCustomerByDocument;
}

} // namespace zarn::cm
