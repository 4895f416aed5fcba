#pragma once
// The engine's demo-shop fixture with rows for commission, totals and
// validation: customers of each commission type, sellers, an item on a
// commission scale, and documents written straight into OE and OEDet.

#include "../../engine/tests/EngineFixture.h"

#include "zarn/db/Table.h"

#include <memory>

namespace zarn::orders::test {

// A money value as the data layer takes it.
QVariant m(double v);

struct Band {
    double margin, rate; // rate of column A; the other columns pay nothing
};

class CommissionTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces every margin band.
    void setBands(std::initializer_list<Band> bands);
    // A document header (number "T1") of the type letter; opens `header`.
    void addHeader(const QString &type, const QString &customer, QVariantMap more = {});
    // A line of the document; ParentRec set for a kit component.
    void addDetail(double recordNo, const QString &itemCode, double qty, Money price, QVariantMap more = {});
    // Opens the header on the document and its lines.
    void openDocument();
    Money stored(const char *field);

    db::ConnectionPtr con;
    std::unique_ptr<db::Table> header, lines;
    // The lines carry a calculated DiscPrice: Price less this percent.
    double discountPercent = -1;
    QString type = QStringLiteral("I");
    int scale = 0; // the ItemComm row of CPROD
};

// The same with the program's system data module made.
class ProgramTest : public CommissionTest {
protected:
    void SetUp() override;
};

} // namespace zarn::orders::test
