#pragma once
// "Customer by Document Number": finds a customer through one of its order
// documents, searched by company, type, job, job description, number or
// date, and hands back the document's customer, number and type. The
// customer card and the document editor's Find Doc use it.

#include "zarn/db/Connection.h"
#include "zarn/ui/Prompt.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::cm {

// Find-by and order-by choices, in the order the form lists them.
enum class DocFindBy { Company, Type, JobNo, Description, Number, Date };

struct DocSearchRow {
    QString type, number, id, jobNo, company, jobDesc;
    QString total; // SubTotal + FedTax, for display
    QDate date;
    bool posted = false;
};

// The documents matching `findText` by `findBy`, ordered by `orderBy`;
// `entity` limits them when the system keeps several entities. A date
// search with text that is no date raises EZarnException 6023.
QList<DocSearchRow> SearchDocuments(db::Connection &con, const QString &entity, DocFindBy findBy, const QString &findText,
                                    DocFindBy orderBy, bool descending);

// A script picks a row with `pick <type>;<number>`.
class TfrmCustByDoc : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    explicit TfrmCustByDoc(const QString &entity, QWidget *parent = nullptr);

    // Runs the search; a bad date leaves the previous list and raises.
    void RunSearch();
    const QList<DocSearchRow> &rows() const { return rows_; }
    // The chosen row; null when none.
    const DocSearchRow *selected() const;
    bool selectKey(const QString &key) override;

    QLineEdit *findText() const { return find_; }
    QComboBox *findBy() const { return findBy_; }
    QComboBox *orderBy() const { return orderBy_; }
    QCheckBox *descending() const { return descending_; }
    QTableWidget *grid() const { return grid_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *findButton() const { return findButton_; }

private:
    void search();
    QString entity_;
    QList<DocSearchRow> rows_;
    QLineEdit *find_;
    QComboBox *findBy_, *orderBy_;
    QCheckBox *descending_;
    QTableWidget *grid_;
    QPushButton *ok_, *findButton_;
};

// Shows the form modally; on OK the chosen document's customer, number and
// type letter, and true; otherwise false and the values untouched.
bool PickCustomerByDocument(const QString &entity, QString &customerID, QString &docNumber, QString &docType);

// Makes the document editor's Find Doc use the form.
void InstallCustomerByDocument();

} // namespace zarn::cm
