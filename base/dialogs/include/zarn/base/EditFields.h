#pragma once
// The field editor: a modal dialog that lays itself out for the visible
// fields of a row its caller has put into edit or insert state, one label
// and one control per field (memo fields in boxes of their own below the
// others), and posts or cancels that row. Set-up editors of every program
// use it for their Add and Edit.

#include "zarn/db/DataSet.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QPushButton;

namespace zarn {

// A pick list one field offers: the field it serves (matched without regard
// to case), the pick's SQL, caption and returned key field, its find fields,
// the message numbers of the find captions and column titles, and the find
// index it starts on.
struct TEditFieldPick {
    QString fieldName;
    QString sql;
    QString caption;
    QString keyField;
    QStringList findFields;
    QList<int> findCaptions;
    QList<int> columnTitles;
    int defaultIndex = 0;
};

class TfrmEditFields : public QDialog {
    Q_OBJECT
public:
    // Raises EZarnException 6470 when the row is neither edited nor
    // inserted; any other failure while building cancels the row's change
    // and is passed on.
    TfrmEditFields(db::DataSet &ds, const QString &caption, int helpContext, const QList<TEditFieldPick> &picks,
                   QWidget *parent = nullptr);

    void accept() override;
    void reject() override;

    QGroupBox *detailsBox() const { return details_; }
    // The control made for a field; null for a field that got none.
    QWidget *controlFor(const QString &fieldName) const;
    QPushButton *pickButton() const { return pick_; }
    QPushButton *okButton() const { return ok_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void runPick();
    const TEditFieldPick *pickFor(const QString &fieldName) const;

    db::DataSet &ds_;
    QList<TEditFieldPick> picks_;
    QHash<QString, QWidget *> controls_;
    QString pickField_;
    QGroupBox *details_ = nullptr;
    QPushButton *ok_ = nullptr, *cancel_ = nullptr, *help_ = nullptr, *pick_ = nullptr;
};

// Builds the editor for the row, shows it modally and frees it; answers the
// dialog's result. A row neither edited nor inserted is reported with 6470
// and nothing is shown; the caller reads the row's state afterwards.
int ShowEditFields(db::DataSet &ds, const QString &caption, const QList<TEditFieldPick> &picks = {},
                   int helpContext = 0);

} // namespace zarn
