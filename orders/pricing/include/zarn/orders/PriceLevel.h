#pragma once
// Price level choice for a document line: "Select Price Category." lists
// the five levels A to E with their descriptions and prices (tax included on
// a tax-inclusive document when the item's code has a rate); "Pick Price
// Code A to E" is the bare choice of letter for a kit line. A current level
// outside A to E opens on A, and Cancel still answers that level.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDialog>
#include <QList>

class QButtonGroup;

namespace zarn::orders {

class TfrmPriceA_E : public QDialog {
    Q_OBJECT
public:
    TfrmPriceA_E(const db::ConnectionPtr &con, QChar level, const QList<db::Money> &prices, const QString &item,
                 bool taxIncl, QWidget *parent = nullptr);
    QChar GetLevel() const;
    void SetLevel(QChar level);
    QStringList Lines() const;

private:
    QButtonGroup *rgPrice_;
};

class TfrmPickAE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPickAE(QChar current, QWidget *parent = nullptr);
    QChar GetCode() const;
    void SetCode(QChar code);

private:
    QButtonGroup *rgLevel_;
};

// "A" to "E", else "A".
QChar PriceLevelOrA(QChar level);

bool ExecutePriceCategoryDialog(QChar current, QChar &level, const QString &item, const QList<db::Money> &prices,
                                bool taxIncl);
bool ExecutePickPriceCodeDialog(QChar current, QChar &code);

} // namespace zarn::orders
