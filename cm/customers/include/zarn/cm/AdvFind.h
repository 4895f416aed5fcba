#pragma once
// "Advanced Find": a customer (or prospect) found by up to three texts, each
// in a field of the user's choice, among the customers' own fields or
// through their documents and jobs.

#include "zarn/db/Connection.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zarn::cm {

// One option of a search: the position of its field in the set (1-based)
// and its text.
struct AdvFindOption {
    int field = 0;
    QString text;
};

// The rows found, each as the shown texts, the ID first. Every typed text
// is bound and matches itself ('%', '_' and quotes included).
QList<QStringList> AdvancedFindRows(db::Connection &con, bool customers, bool orderEntry, const QString &entity,
                                    const QList<AdvFindOption> &options);

class TfrmAdvFind : public QDialog {
    Q_OBJECT
public:
    TfrmAdvFind(db::ConnectionPtr con, bool customers, const QString &entity, QWidget *parent = nullptr);

    void RunFind();
    QLineEdit *findText(int option) const { return texts_[option]; }
    QComboBox *fieldList(int option) const { return fields_[option]; }
    QComboBox *lookIn() const { return lookIn_; }
    QPushButton *findButton() const { return find_; }
    QPushButton *okButton() const { return ok_; }
    QTableWidget *results() const { return results_; }
    // The ID of the chosen result row; empty when none.
    QString chosenID() const;

private:
    void optionChanged(int option);
    void rebuildLists();
    void lookInChanged();
    void closeResults();
    bool complete(int option) const;
    QStringList setTexts() const;

    db::ConnectionPtr con_;
    bool customers_;
    QString entity_;
    QLineEdit *texts_[3];
    QComboBox *fields_[3];
    QComboBox *lookIn_;
    QPushButton *find_, *ok_;
    QTableWidget *results_;
    bool rebuilding_ = false;
};

// Shows the form; on OK the chosen row's ID and true.
bool AdvancedFind(QString &id, bool customers, const QString &entity);

} // namespace zarn::cm
