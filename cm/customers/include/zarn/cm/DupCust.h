#pragma once
// The duplicate check of a new customer or prospect: customers and
// prospects together that look like the one being typed, by the start of the
// address or by company and first initial, listed in "Duplicate Customers
// Found". The list only informs; it never blocks the entry.

#include "zarn/db/Connection.h"

#include <QDialog>
#include <QList>
#include <optional>

class QTableWidget;

namespace zarn::cm {

struct DuplicateRow {
    QString id;
    QString dspName; // company for a business, else title, first name, company
    QString dspAddr; // address lines and suburb
    bool isCust = false;
    bool inactive = false;
};

// The address pattern: the house number and the next word, upper-cased;
// none when the address does not start with a digit.
std::optional<QString> DuplicateAddressPattern(const QString &address);

// Searches by address when it is not empty, else by company (and the first
// name's initial); ordered by company.
QList<DuplicateRow> FindDuplicateCustomers(db::Connection &con, const QString &firstName, const QString &company,
                                           const QString &address);

class TfrmDupCust : public QDialog {
    Q_OBJECT
public:
    TfrmDupCust(const QString &firstName, const QString &company, const QString &address, QWidget *parent = nullptr);
    // Runs the search on the program's connection; true when rows were found.
    bool FindDuplicates();
    const QList<DuplicateRow> &rows() const { return rows_; }
    QTableWidget *grid() const { return grid_; }

private:
    QString firstName_, company_, address_;
    QList<DuplicateRow> rows_;
    QTableWidget *grid_;
};

// Shows the list modally only when the search finds rows.
void CheckDuplicateCustomers(const QString &firstName, const QString &company, const QString &address);

} // namespace zarn::cm
