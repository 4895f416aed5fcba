/*
 * Searches customers, prospects or order entry by up to three field and text pairs and returns the
 * ID of the chosen row. AdvancedFind runs the dialog, whose RunFind turns the filled options into
 * AdvFindOption values, and AdvancedFindRows builds and runs the query. Field numbers are
 * positions, counted from 1, in the two tables below, and the lists on the form are filled from
 * the same tables, so both sides agree. Any change to an option empties the results, so OK can
 * only accept rows that belong to the options on screen.
 */
#include "zarn/cm/AdvFind.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

// `text` is the number of the caption's resource string. An entry's place in its table is what an
// AdvFindOption refers to, so moving one changes the meaning of stored field numbers.
struct FindField {
    int text;
    const char *column; // searched, upper-cased unless it is the ID
    const char *sort;
};

const FindField kCustomerFields[] = {{3026, "C.ID", "C.ID"},           {3028, "C.FIRSTNAME", "C.FIRSTNAME"},
                                     {3027, "C.COMPANY", "C.COMPANY"}, {3043, "C.ADDR1", "C.ADDR1"},
                                     {3044, "C.CITY", "C.CITY"},       {3059, "C.ZIP", "C.ZIP"}};
const FindField kOrderFields[] = {{3026, "C.ID", "C.ID"},           {3027, "C.COMPANY", "C.COMPANY"},
                                  {3021, "O.NUMBER", "O.NUMBER"},   {3000, "J.JOBNO", "J.JOBNO"},
                                  {3001, "J.\"DESC\"", "J.\"DESC\""}, {3226, "O.SHIPTO1", "O.SHIPTO1"},
                                  {3227, "O.SHIPTO2", "O.SHIPTO2"}};

} // namespace

// Options are joined with AND, and the rows are sorted by the searched fields in the order of the
// options. With customers and field 3 holding " ash ", the query gets "AND UPPER(C.COMPANY) LIKE
// :T1", a pattern made from "ASH" and "ORDER BY C.COMPANY". Without a usable option every row
// comes back, unsorted.
QList<QStringList> AdvancedFindRows(db::Connection &con, bool customers, bool orderEntry, const QString &entity,
                                    const QList<AdvFindOption> &options)
{
    // Prospects have no order entry search, so the flag is ignored for them.
    const bool oe = customers && orderEntry;
    QStringList sql;
    QString entityColumn;
    if (oe) {
        // The order of these columns must match the titles set in lookInChanged, because RunFind
        // fills the grid by position.
        sql << QStringLiteral("SELECT C.ID, C.COMPANY, O.TYPE, O.NUMBER, J.JOBNO, J.\"DESC\", O.SHIPTO1, O.SHIPTO2")
            << QStringLiteral("FROM CUST C INNER JOIN OE O ON C.ID = O.ID INNER JOIN JOBS J ON O.JOBNO = J.JOBNO");
        entityColumn = QStringLiteral("O.ENTITY");
    } else {
        sql << QStringLiteral("SELECT C.ID, C.FIRSTNAME, C.COMPANY, C.ADDR1, C.CITY, C.ZIP")
            << (customers ? QStringLiteral("FROM CUST C") : QStringLiteral("FROM PROSPECT C"));
        entityColumn = QStringLiteral("ENTITY");
    }
    // A condition that is always true lets each later one start with AND, whether or not another
    // stands before it.
    sql << QStringLiteral("WHERE 0=0");
    db::Params params;
    if (!entity.isEmpty() && con.scalar(QStringLiteral("SELECT MULTIACCT FROM Sys")).toBool()) {
        // Records without an entity are kept for every entity. The filter is used only when the
        // system works with several.
        sql << QStringLiteral("AND ((%1 = :ENTITY) OR ((%1 IS NULL) OR (%1 = '')))").arg(entityColumn);
        params.insert(QStringLiteral("ENTITY"), entity);
    }
    QStringList sorts;
    int n = 0;
    for (const AdvFindOption &o : options) {
        const QString text = o.text.trimmed().toUpper();
        const int count = oe ? int(std::size(kOrderFields)) : int(std::size(kCustomerFields));
        // Field 0 means no field chosen. The check also keeps the index into the table within
        // bounds, and it skips an option that has a field but no text.
        if (o.field < 1 || o.field > count || text.isEmpty())
            continue;
        const FindField &f = oe ? kOrderFields[o.field - 1] : kCustomerFields[o.field - 1];
        const QString column = QLatin1String(f.column);
        // Only accepted options are numbered, so each parameter name is used once even when an
        // earlier option was skipped.
        const QString name = QStringLiteral("T%1").arg(++n);
        // The ID is compared as stored; every other field without regard to case.
        sql << QStringLiteral("AND %1 LIKE :%2")
                   .arg(column == QLatin1String("C.ID") ? column : QStringLiteral("UPPER(%1)").arg(column), name);
        params.insert(name, db::likeContains(text));
        sorts << QLatin1String(f.sort);
    }
    if (!sorts.isEmpty())
        sql << QStringLiteral("ORDER BY ") + sorts.join(QStringLiteral(", "));
    QList<QStringList> rows;
    try {
        // The query takes shared ownership, so the connection passed in must already be held by a
        // shared pointer.
        db::Query q(con.shared_from_this(), sql.join(QLatin1Char('\n')));
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const auto &f : q.fields())
                row << (row.isEmpty() ? f->asString() : f->asString().trimmed());
            rows << row;
        }
    } catch (const std::exception &) {
        // A failing search leaves the list closed, as the form shows it.
        return {};
    }
    return rows;
}

TfrmAdvFind::TfrmAdvFind(db::ConnectionPtr con, bool customers, const QString &entity, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), customers_(customers), entity_(entity)
{
    setObjectName(QStringLiteral("frmAdvFind"));
    setWindowTitle(QStringLiteral("Advanced Find"));
    auto *optionsBox = new QGroupBox(this);
    auto *grid = new QGridLayout(optionsBox);
    lookIn_ = new QComboBox(optionsBox);
    lookIn_->setObjectName(QStringLiteral("cbLookIn"));
    lookIn_->addItem(QStringLiteral("Customers"));
    // Only customers get this second entry, so index 1 means order entry wherever it is tested.
    // For prospects the list holds one entry and is disabled.
    if (customers)
        lookIn_->addItem(QStringLiteral("Order Entry"));
    lookIn_->setEnabled(customers);
    grid->addWidget(ui::buddyLabel(QStringLiteral("Look in"), lookIn_, optionsBox), 0, 0);
    grid->addWidget(lookIn_, 0, 1);
    for (int i = 0; i < 3; ++i) {
        texts_[i] = new QLineEdit(optionsBox);
        texts_[i]->setObjectName(QStringLiteral("edFind%1").arg(i + 1));
        fields_[i] = new QComboBox(optionsBox);
        fields_[i]->setObjectName(QStringLiteral("cbIn%1").arg(i + 1));
        grid->addWidget(new QLabel(QStringLiteral("Option %1").arg(i + 1), optionsBox), i + 1, 0);
        grid->addWidget(ui::buddyLabel(QStringLiteral("Find :"), texts_[i], optionsBox), i + 1, 1);
        grid->addWidget(texts_[i], i + 1, 2);
        grid->addWidget(ui::buddyLabel(QStringLiteral("In :"), fields_[i], optionsBox), i + 1, 3);
        grid->addWidget(fields_[i], i + 1, 4);
    }
    results_ = new QTableWidget(this);
    results_->setObjectName(QStringLiteral("dbgResults"));
    // No caption stands over the grid: it is read by what it holds.
    results_->setAccessibleName(QStringLiteral("Found"));
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->verticalHeader()->hide();
    ok_ = new QPushButton(LoadZarnResString(2000), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(LoadZarnResString(2001), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    find_ = new QPushButton(LoadZarnResString(2007), this);
    find_->setObjectName(QStringLiteral("btnFind"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ok_, cancel, find_, help})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(optionsBox);
    left->addWidget(results_, 1);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    resize(760, 460);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(find_, &QPushButton::clicked, this, &TfrmAdvFind::RunFind);
    connect(lookIn_, &QComboBox::currentIndexChanged, this, &TfrmAdvFind::lookInChanged);
    for (int i = 0; i < 3; ++i) {
        connect(texts_[i], &QLineEdit::textChanged, this, [this, i] { optionChanged(i); });
        // Refilling a list emits the same signal as a choice by the user; without the flag,
        // rebuildLists would call optionChanged, which calls rebuildLists again.
        connect(fields_[i], &QComboBox::currentIndexChanged, this, [this, i] {
            if (!rebuilding_)
                optionChanged(i);
        });
        connect(texts_[i], &QLineEdit::returnPressed, this, [this] {
            if (find_->isEnabled())
                RunFind();
        });
    }
    // The lists were filled before the signals were connected, so the first setup has to be called
    // by hand. It needs the grid and the buttons and therefore comes last.
    lookInChanged();
}

// Captions in table order, so that a caption's index plus 1 is its field number. Prospects get
// their own caption for the ID.
QStringList TfrmAdvFind::setTexts() const
{
    QStringList out;
    const bool oe = lookIn_->currentIndex() == 1;
    if (oe)
        for (const FindField &f : kOrderFields)
            out << LoadZarnResString(f.text);
    else
        for (const FindField &f : kCustomerFields)
            out << LoadZarnResString(!customers_ && f.text == 3026 ? 3031 : f.text);
    return out;
}

// Index 0 is the blank entry and -1 an empty list, so only an index above 0 is a chosen field.
bool TfrmAdvFind::complete(int option) const
{
    return !texts_[option]->text().trimmed().isEmpty() && fields_[option]->currentIndex() > 0;
}

void TfrmAdvFind::closeResults()
{
    results_->setRowCount(0);
    ok_->setEnabled(false);
}

void TfrmAdvFind::rebuildLists()
{
    // Each list offers the set's fields less those the other options chose.
    rebuilding_ = true;
    const QStringList all = setTexts();
    QStringList chosen[3];
    // All choices are saved before any list is cleared, since each list is built from what the
    // other two have chosen. If option 1 holds Company, the lists of options 2 and 3 leave it out
    // while its own keeps it.
    for (int i = 0; i < 3; ++i)
        chosen[i] = QStringList{fields_[i]->currentIndex() > 0 ? fields_[i]->currentText() : QString()};
    for (int i = 0; i < 3; ++i) {
        const QString keep = chosen[i].first();
        fields_[i]->clear();
        fields_[i]->addItem(QString());
        for (const QString &t : all) {
            bool taken = false;
            for (int j = 0; j < 3; ++j)
                if (j != i && chosen[j].first() == t)
                    taken = true;
            if (!taken)
                fields_[i]->addItem(t);
        }
        fields_[i]->setCurrentIndex(std::max(0, fields_[i]->findText(keep)));
        if (keep.isEmpty())
            fields_[i]->setCurrentIndex(0);
    }
    rebuilding_ = false;
}

void TfrmAdvFind::optionChanged(int option)
{
    // Setting the field back to blank drops its text. The sender is checked because typing text
    // before choosing a field arrives here in the same state and must not lose what was typed.
    // Clearing the text calls this method once more, now with an empty text, so it goes no deeper.
    if (fields_[option]->currentIndex() <= 0 && !texts_[option]->text().isEmpty() &&
        sender() == fields_[option])
        texts_[option]->clear();
    // An option opens only when the one before it is filled in. Going upwards makes this cascade:
    // emptying option 1 clears and disables option 2, which then counts as incomplete and closes
    // option 3 in the same pass.
    for (int i = 1; i < 3; ++i) {
        const bool on = complete(i - 1) && texts_[i - 1]->isEnabled();
        texts_[i]->setEnabled(on);
        fields_[i]->setEnabled(on);
        if (!on) {
            const QSignalBlocker bt(texts_[i]);
            texts_[i]->clear();
            rebuilding_ = true;
            fields_[i]->setCurrentIndex(0);
            rebuilding_ = false;
        }
    }
    // The first option must be complete, and a later one with text needs a field as well. A later
    // field without text does not hold Find off, as the search skips it.
    bool findOn = complete(0);
    for (int i = 1; i < 3; ++i)
        if (texts_[i]->isEnabled() && !texts_[i]->text().trimmed().isEmpty())
            findOn = findOn && complete(i);
    find_->setEnabled(findOn);
    closeResults();
    // Comes last, because fields released by the options cleared above are on offer again in the
    // other lists.
    rebuildLists();
}

void TfrmAdvFind::lookInChanged()
{
    closeResults();
    rebuilding_ = true;
    // The old choices belong to the other set of fields, so they are emptied before rebuildLists
    // would try to keep them.
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker b(texts_[i]);
        texts_[i]->clear();
        fields_[i]->clear();
    }
    rebuilding_ = false;
    const bool oe = lookIn_->currentIndex() == 1;
    QStringList titles;
    if (oe)
        titles = {LoadZarnResString(3026), LoadZarnResString(3027), LoadZarnResString(3147), LoadZarnResString(3021),
                  LoadZarnResString(3000), LoadZarnResString(3001), LoadZarnResString(3226), LoadZarnResString(3227)};
    else
        titles = {LoadZarnResString(customers_ ? 3026 : 3031), LoadZarnResString(3028), LoadZarnResString(3027),
                  LoadZarnResString(3043), LoadZarnResString(3044), LoadZarnResString(3041)};
    results_->setColumnCount(int(titles.size()));
    results_->setHorizontalHeaderLabels(titles);
    rebuildLists();
    // With everything empty, this call disables options 2 and 3 and Find.
    optionChanged(0);
}

void TfrmAdvFind::RunFind()
{
    const bool oe = lookIn_->currentIndex() == 1;
    const QStringList all = setTexts();
    QList<AdvFindOption> options;
    for (int i = 0; i < 3; ++i)
        if (fields_[i]->currentIndex() > 0)
            options << AdvFindOption{int(all.indexOf(fields_[i]->currentText())) + 1, texts_[i]->text()};
    const QList<QStringList> rows = AdvancedFindRows(*con_, customers_, oe, entity_, options);
    results_->setRowCount(0);
    for (const QStringList &r : rows) {
        const int row = results_->rowCount();
        results_->insertRow(row);
        for (int c = 0; c < r.size() && c < results_->columnCount(); ++c)
            results_->setItem(row, c, new QTableWidgetItem(c == 0 ? r.at(c).trimmed() : r.at(c)));
        // The cell shows the ID trimmed, while the stored form travels along as user data for
        // chosenID.
        results_->item(row, 0)->setData(Qt::UserRole, r.value(0));
    }
    if (!rows.isEmpty())
        results_->selectRow(0);
    ok_->setEnabled(!rows.isEmpty());
}

QString TfrmAdvFind::chosenID() const
{
    const int row = results_->currentRow();
    return row >= 0 && results_->item(row, 0) ? results_->item(row, 0)->data(Qt::UserRole).toString() : QString();
}

// `id` is changed only when true is returned; a cancelled dialog, an empty ID or an absent system
// object leaves it as it was.
bool AdvancedFind(QString &id, bool customers, const QString &entity)
{
    TdmSys *dm = dmSys();
    if (!dm)
        return false;
    TfrmAdvFind form(dm->MainCon(), customers, entity, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted || form.chosenID().isEmpty())
        return false;
    id = form.chosenID();
    return true;
}

} // namespace zarn::cm
