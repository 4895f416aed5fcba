#pragma once
// The generic record picker: the caller gives a SELECT, the titles of its
// columns and the fields the user may search and sort by; the dialog shows
// the rows in a grid (reading only the rows shown), narrows them by a typed
// find text, re-sorts them and answers the key field value(s) of the chosen
// row.
//
// The typed find text always reaches SQL as a bound value. Find and order
// expressions come from code and must name a column of the result or of a
// declared table; any other expression is not used.

#include "zarn/db/Connection.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStyledItemDelegate;

namespace zarn::db {
class Query;
}
namespace zarn::ui {
class DBGrid;
}

namespace zarn {

class TfrmDocPick : public QDialog, public ui::ScriptablePick {
    Q_OBJECT
public:
    explicit TfrmDocPick(db::ConnectionPtr con, QWidget *parent = nullptr);
    ~TfrmDocPick() override;

    // Loads the SQL text of the query (normal mode).
    void setSql(const QString &sql);
    // Appends a line to the query text.
    void AddSQL(const QString &line);
    // A value the caller's SQL binds (":Name"); kept for every rebuild.
    void setParam(const QString &name, const QVariant &value);
    // Union mode: the members (SELECTs without WHERE) and the WHERE text they
    // share ("WHERE 1=1" when empty).
    void setUnion(const QStringList &sqls, bool unionAll, const QString &whereSql);
    // Text placed after the find condition and before the order, e.g. a
    // GROUP BY.
    void setGroupSQL(const QString &text) { groupSql_ = text; }
    const QString &GroupSQL() const { return groupSql_; }
    // Result fields not shown.
    void setHiddenFields(const QStringList &fields) { hiddenFields_ = fields; }
    // The key field(s) a script's `pick <key>` matches ("A;B", values
    // joined by ';' in the script).
    void setKeyFields(const QString &keyFields) { keyFields_ = keyFields; }

    // Column titles by result position; for each find entry its expression,
    // the title of the column holding it and the text shown in the Find By
    // and Order By choices (the find caption when none is given).
    // Remembers the query text as the base SQL.
    void SetColumns(const QStringList &columnTitles, const QStringList &findFields, const QStringList &findCaptions,
                    const QStringList &radioCaptions = {});
    // Entry 0 in both choices, then `index` where it is one of them.
    void SelectFindIndex(int index);
    // Opens the query and sizes the dialog to its columns. No row: OK off,
    // dialog result Cancel and EZarnException 6002.
    void FitToResults();
    // The current row's value of one key field, or a list of the values of
    // "A;B" in that order; EZarnException 6024 for a field the result lacks.
    QVariant GetResult(const QString &keyFields) const;
    // Rebuilds and reopens the query for the find text, the find entry and
    // the order; a failing rebuild falls back to the base SQL without
    // message. A bad date in a date find raises EZarnException 6023 and
    // leaves the rows as they were.
    void SetUPQuery();

    bool selectKey(const QString &key) override;
    void accept() override;

    db::Query &query() const { return *qryData_; }

    QPushButton *bbnOK;
    QPushButton *bbnCancel;
    QGroupBox *gbData;
    ui::DBGrid *dbgData;
    QWidget *pnlFind;
    QGroupBox *gbFind;
    QLineEdit *edFind;
    QPushButton *bbnFind;
    QGroupBox *rgFind;
    QGroupBox *rgOrder;
    QCheckBox *cbDesc;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString unionText(const QString &condition) const;
    QString findCondition(const QString &text, db::Params &params) const;
    QString orderClause() const;
    bool isColumnExpression(const QString &expr) const;
    void reopen(const QString &sql, const db::Params &findParams);
    void afterOpen();
    void fillChoices(QGroupBox *box, QButtonGroup *group, const QStringList &captions);
    void runSearch();

    db::ConnectionPtr con_;
    db::Query *qryData_;
    QButtonGroup *findGroup_;
    QButtonGroup *orderGroup_;
    QStyledItemDelegate *tickDelegate_;
    QStringList columnTitles_, findFields_, findCaptions_, radioCaptions_, hiddenFields_;
    QStringList unionSql_;
    bool unionPick_ = false;
    bool unionAll_ = false;
    QString whereSql_;
    QString groupSql_;
    QString baseSql_;
    db::Params baseParams_;
    QString keyFields_;
    QList<int> columnWidths_; // taken the first time the grid was sized
};

// Narrows the columns marked `shrinkable` so that `excess` pixels go: each
// by trunc(width x excess / the sum of their widths) + 1.
QList<int> ShrinkColumnsToFit(QList<int> widths, const QList<bool> &shrinkable, int excess);

// Everything one pick needs; the entry routines below fill it.
struct DocPickSetup {
    QString sql;                // normal mode
    QStringList unionSqls;      // union mode when not empty
    bool unionAll = false;
    QString whereSql;           // union mode
    QString groupSql;
    db::Params params;          // values the SQL binds
    QString title;              // appended to "Select"
    QString keyFields;          // "A" or "A;B"
    int defaultIndex = 0;
    QStringList columnTitles;
    QStringList findFields;
    QStringList radioCaptions;
    QStringList findCaptions;
    QStringList hiddenFields;
};

// Clears `result` to an empty text, shows the picker and, on OK, puts the
// key value (a list for "A;B") into `result` and answers true. No row at
// all raises EZarnException 6002 without showing the dialog.
bool RunDocPick(db::ConnectionPtr con, const DocPickSetup &setup, QVariant &result);

// `captions` serve as both the choice texts and the find captions.
bool PickRecord(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                QVariant &result, int defaultIndex, const QStringList &columnTitles, const QStringList &findFields,
                const QStringList &captions);
// `params` are the values `sql` binds.
bool PickRecordEx(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                  QVariant &result, int defaultIndex, const QStringList &columnTitles, const QStringList &findFields,
                  const QStringList &radioCaptions, const QStringList &findCaptions, const db::Params &params = {});
bool PickRecordHidden(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                      QVariant &result, int defaultIndex, const QStringList &columnTitles,
                      const QStringList &findFields, const QStringList &captions, const QStringList &hiddenFields);
bool PickRecordUnion(db::ConnectionPtr con, const QStringList &sqls, const QString &title, const QString &keyFields,
                     QVariant &result, bool unionAll, int defaultIndex, const QString &whereText,
                     const QStringList &columnTitles, const QStringList &findFields, const QStringList &captions);

// The same with message numbers for the column titles and captions.
bool PickRecordRes(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                   QVariant &result, int defaultIndex, const QList<int> &columnTitles,
                   const QStringList &findFields, const QList<int> &captions);
bool PickRecordExRes(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                     QVariant &result, int defaultIndex, const QList<int> &columnTitles,
                     const QStringList &findFields, const QList<int> &radioCaptions, const QList<int> &findCaptions,
                     const db::Params &params = {});
bool PickRecordHiddenRes(db::ConnectionPtr con, const QString &sql, const QString &title, const QString &keyFields,
                         QVariant &result, int defaultIndex, const QList<int> &columnTitles,
                         const QStringList &findFields, const QList<int> &captions, const QStringList &hiddenFields);
bool PickRecordUnionRes(db::ConnectionPtr con, const QStringList &sqls, const QString &title,
                        const QString &keyFields, QVariant &result, bool unionAll, int defaultIndex,
                        const QString &whereText, const QList<int> &columnTitles, const QStringList &findFields,
                        const QList<int> &captions);

// The record pick with a group clause after the find condition: the key
// field's value of the chosen row, empty when cancelled; EZarnException
// 6002 when the SQL has no rows.
QString ExecuteDocPick(db::ConnectionPtr con, const QString &sql, const QString &groupClause, const QString &caption,
                       int defaultItem, const QStringList &columnTitles, const QStringList &findCaptions,
                       const QStringList &findFields, const QString &keyField);
// The same with message numbers for the caption, column titles and find
// captions.
QString ExecuteDocPickRes(db::ConnectionPtr con, const QString &sql, const QString &groupClause, int caption,
                          int defaultItem, const QList<int> &columnTitles, const QList<int> &findCaptions,
                          const QStringList &findFields, const QString &keyField);

// The texts of message numbers, in order.
QStringList ResStrings(const QList<int> &numbers);

// A document of the customer: true with its type letter and number on OK;
// false, leaving both as they were, otherwise.
bool PickCustomerDocument(db::ConnectionPtr con, const QString &title, const QString &custId, QString &docType,
                          QString &docNumber);

} // namespace zarn
