/*
 * Looks for existing customers and prospects that resemble a newly entered name or address, and
 * shows the matches in a modal grid. CheckDuplicateCustomers builds the dialog, lets
 * FindDuplicates fill it, and shows it only when that returns true. The search itself is a free
 * function that takes a connection and gives back plain rows, so it does not depend on the dialog.
 * A non-empty address decides the search alone; company and first name count only without one.
 */
#include "zarn/cm/DupCust.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/Prompt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// Splits at the first blank only and drops that blank, so "12 MAIN ST" returns "12" and leaves
// "MAIN ST" in rest. Without a blank the whole text is the word and rest is cleared, which callers
// use to detect the end.
QString firstWord(const QString &text, QString *rest)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        *rest = QString();
        return text;
    }
    *rest = text.mid(blank + 1);
    return text.left(blank);
}

// a, blank, b when a is not empty; else b.
QString join(const QString &a, const QString &b)
{
    return a.trimmed().isEmpty() ? b : a.trimmed() + QLatin1Char(' ') + b;
}

} // namespace

// Reduces an address to house number and first street word, in upper case to match the UPPER() in
// the query: " 12 Main St" becomes "12 MAIN", and "12" stays "12". Nullopt means the address does
// not start with a digit and cannot be searched.
std::optional<QString> DuplicateAddressPattern(const QString &address)
{
    const QString text = address.trimmed().toUpper();
    // isDigit() also accepts digits of other scripts; the comparison with '9' limits the test to 0
    // to 9. The empty test must come first, because at(0) needs a character.
    if (text.isEmpty() || !text.at(0).isDigit() || text.at(0).unicode() > '9')
        return std::nullopt;
    QString rest;
    const QString number = firstWord(text, &rest);
    if (rest.isEmpty())
        return number;
    QString after;
    const QString street = firstWord(rest, &after);
    // Two blanks after the number make street empty; trimming then removes the joining blank and
    // leaves the number alone.
    return (number + QLatin1Char(' ') + street).trimmed();
}

// Returns matches from CUST and PROSPECT, sorted by company and then ID. The list is empty both
// when nothing matches and when the input gives no usable pattern; in the latter case no query is
// run. The connection must already be owned by a shared pointer, since the query takes
// shared_from_this().
QList<DuplicateRow> FindDuplicateCustomers(db::Connection &con, const QString &firstName, const QString &company,
                                           const QString &address)
{
    QString where;
    db::Params params;
    // The test is on the untrimmed text, so an address of blanks still takes this branch, yields
    // no pattern and ends the search without trying the name.
    if (!address.isEmpty()) {
        const std::optional<QString> pattern = DuplicateAddressPattern(address);
        if (!pattern)
            return {};
        where = QStringLiteral("WHERE UPPER(C.ADDR1) LIKE :P");
        params.insert(QStringLiteral("P"), db::LikePattern::Contains(*pattern));
    } else {
        const QString name = company.trimmed().toUpper();
        if (name.isEmpty())
            return {};
        where = QStringLiteral("WHERE UPPER(C.COMPANY) LIKE :P");
        params.insert(QStringLiteral("P"), db::LikePattern::Contains(name));
        const QString first = firstName.trimmed().toUpper();
        if (!first.isEmpty()) {
            where += QStringLiteral(" AND UPPER(C.FIRSTNAME) LIKE :F");
            // Only the initial is compared, so "Robert" also finds "R." and "Rob" within the same
            // company match.
            params.insert(QStringLiteral("F"), db::LikePattern::StartsWith(first.left(1)));
        }
    }
    const QString columns = QStringLiteral("SELECT C.ID, C.TITLE, C.FIRSTNAME, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.BUSRES, ");
    // Every row is looked at (the patterns start with a wildcard), so a scan
    // and one sort is cheapest; SQLite would otherwise walk the company index
    // for the order and fetch the rows out of order.
    const QString scan = con.backend() == db::Backend::SQLite ? QStringLiteral("NOT INDEXED ") : QString();
    // The same condition is pasted into both halves, so P and F serve both tables. Both halves
    // must keep the same columns in the same order: UNION ALL pairs them by position, and ORDER BY
    // 4, 1 means COMPANY, then ID. The literal ISCUST records which table a row came from.
    const QString sql = columns + QStringLiteral("1 AS ISCUST, C.Inactive FROM CUST C ") + scan + where +
                        QStringLiteral(" UNION ALL ") + columns + QStringLiteral("0 AS ISCUST, C.Inactive FROM PROSPECT C ") +
                        scan + where + QStringLiteral(" ORDER BY 4, 1");
    db::Query q(con.shared_from_this(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<DuplicateRow> rows;
    for (; !q.eof(); q.next()) {
        const auto text = [&](const char *f) { return q.fieldByName(QLatin1String(f)).asString().trimmed(); };
        DuplicateRow r;
        r.id = text("ID");
        // Rows flagged BUSRES show the company alone; others put title and first name before it,
        // as in "MR JOHN SMITH". The nested join adds no leading blank when the title is missing.
        r.dspName = q.fieldByName(QStringLiteral("BUSRES")).asBoolean()
                        ? text("COMPANY")
                        : join(join(text("TITLE"), text("FIRSTNAME")), text("COMPANY"));
        r.dspAddr = join(join(text("ADDR1"), text("ADDR2")), text("CITY"));
        r.isCust = q.fieldByName(QStringLiteral("ISCUST")).asInteger() != 0;
        r.inactive = q.fieldByName(QStringLiteral("Inactive")).asBoolean();
        rows.append(r);
    }
    return rows;
}

// Builds an empty grid only; no data is read until FindDuplicates is called. Without a parent, the
// dialog attaches to the current dialog owner.
TfrmDupCust::TfrmDupCust(const QString &firstName, const QString &company, const QString &address, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), firstName_(firstName), company_(company), address_(address)
{
    setObjectName(QStringLiteral("frmDupCust"));
    setWindowTitle(QStringLiteral("Duplicate Customers Found"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Existsing Customers"), this);
    auto *groupLayout = new QVBoxLayout(group);
    grid_ = new QTableWidget(0, 5, group);
    grid_->setObjectName(QStringLiteral("grdDups"));
    grid_->setHorizontalHeaderLabels({LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3043),
                                      LoadZarnResString(3120), QStringLiteral("I")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(false);
    groupLayout->addWidget(grid_);
    layout->addWidget(group);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(640, 320);
}

// Runs the search and refills the grid, returning whether there is anything to show. False also
// covers the case of no open data module or connection, so the caller then shows no dialog.
bool TfrmDupCust::FindDuplicates()
{
    TdmSys *dm = dmSys();
    if (!dm || !dm->MainCon())
        return false;
    rows_ = FindDuplicateCustomers(*dm->MainCon(), firstName_, company_, address_);
    // The row count has to be set first, because setItem ignores positions outside the table. The
    // table owns the items and deletes earlier ones when they are replaced.
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const DuplicateRow &r = rows_.at(i);
        auto *id = new QTableWidgetItem(r.id);
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(i, 0, id);
        grid_->setItem(i, 1, new QTableWidgetItem(r.dspName));
        grid_->setItem(i, 2, new QTableWidgetItem(r.dspAddr));
        grid_->setItem(i, 3, new QTableWidgetItem(r.isCust ? QStringLiteral("\u2714") : QString()));
        grid_->setItem(i, 4, new QTableWidgetItem(r.inactive ? QStringLiteral("\u2714") : QString()));
    }
    grid_->resizeColumnsToContents();
    return !rows_.isEmpty();
}

void CheckDuplicateCustomers(const QString &firstName, const QString &company, const QString &address)
{
    TfrmDupCust form(firstName, company, address);
    if (form.FindDuplicates())
        ui::prompter().runModal(form);
}

} // namespace zarn::cm
