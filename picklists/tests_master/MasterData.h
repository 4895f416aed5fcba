#pragma once
// A small shop for the purchase-order, document, customer, vendor, item,
// location, preset and kit picks: two vendors, two customers and a
// prospect, documents with jobs, purchase orders of every kind, a parent
// item with three children stocked at two locations, presets and kits.

#include "../tests/PickFixture.h"
#include "zarn/picklists/DocPickBase.h"

#include <QStringList>

class MasterData : public PickTest {
protected:
    void SetUp() override;
};

// The list as the grid shows a field, and as the query holds it.
QStringList shown(const zarn::picklists::TDocPickBase &form, const QString &field);
QStringList rows(const zarn::picklists::TDocPickBase &form, const QString &field);
// Types the text into the find box and presses Enter.
void find(zarn::picklists::TDocPickBase &form, const QString &text);
