#pragma once
// A new dataset with what purchase orders and work orders are made of: two
// vendors (A and B), a 15 % tax code, a customer and one order document, and
// short ways to add its lines, cuts, notes and specials; the dialogs of the
// folder installed behind the entry routines.

#include "../../picks/tests/OutputFixture.h"

#include "zarn/db/Money.h"

#include <QStringList>

class PurchaseOrderTest : public OutputTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QString vend(const char *id) { return QString::fromLatin1(id).rightJustified(6); }
    // A ticked line of the document (or `status`); its record number.
    double line(double recordNo, const QString &item, double cost, double qty, const QString &taxable = {},
                const QString &status = QStringLiteral("T"), const QString &parentVend = {});
    void cut(double recordNo, const QString &item, double qty, const QString &vendor, double cutId,
             const QString &location = {});
    QString status(double recordNo) const;
    QString poNumberOf(double recordNo) const;
    QStringList orders() const; // IP numbers, in number order
    QVariant ip(const QString &number, const QString &field) const;
    // The system row read again after setSys.
    void reloadSys();

    QString docNumber = QStringLiteral("  T00001");
    QString docType = QStringLiteral("O");
    QString customer = QStringLiteral("CUST01").rightJustified(6);
};
