#pragma once
// "Change Unit Of Measure": switches a document line (never a kit) between
// its item's units. Only the line's display factor and unit change; stored
// quantity and price stay. The first choice is the sales unit (factor 1);
// then the order unit, or for products and stock items their ItemFactors
// rows whose factor is not offered yet.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QGroupBox;

namespace zarn::orders {

struct TUOMChoice {
    QString uofm;
    db::Money factor;
    QString caption;
};

class TfrmChangeUOM : public QDialog {
public:
    // A document line: 6006 (161) when missing, 6006 (139) when its item is,
    // 6310 ("The Item cannot be a Kit.") for a kit.
    TfrmChangeUOM(const db::ConnectionPtr &con, const QString &docNumber, const QString &docType, double recordNo,
                  QWidget *parent = nullptr);
    // An item alone.
    TfrmChangeUOM(const db::ConnectionPtr &con, const QString &item, QWidget *parent = nullptr);
    const QList<TUOMChoice> &Choices() const { return choices_; }
    int Selected() const;
    void Select(int index);
    db::Money GetFactor() const;
    QString GetUOFM() const;
    // OK: a document line takes the chosen factor and unit.
    void bbnOKClick();

private:
    void build();
    void FillChoices(const QString &item, const QString &current);
    db::ConnectionPtr con_;
    QString number_, type_;
    double recordNo_ = 0;
    bool forLine_ = false;
    QList<TUOMChoice> choices_;
    QGroupBox *rgUOM_ = nullptr;
    QButtonGroup *group_ = nullptr;
};

// Installed behind ExecuteChangeLineUOM.
bool ExecuteChangeLineUOMDialog(const QString &docNumber, const QString &docType, double recordNo);
// The same for an item alone: True with the chosen factor and unit on OK.
bool ExecuteChangeItemUOM(const QString &item, db::Money &factor, QString &uofm);

} // namespace zarn::orders
