#pragma once
// Picks of the item master and of stock: an item at a location among the
// children of a parent item, an item category or class, a cost layer of an
// item, a period with stock history of parent items, an item factor preset.

#include "zarn/picklists/DocPickBase.h"

class QCheckBox;

namespace zarn::picklists {

// A stock row (item and location) of the child items of a parent item; the
// find matches values that end with the typed text.
class TfrmPickItemAndLocation : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickItemAndLocation(const QString &parentItem, db::ConnectionPtr conn);
    QString GetItemNo() const;
    int GetLocation() const;

    QCheckBox *ckbZero;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString ParentItem;
};

class TfrmPickItemCat : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickItemCat(db::ConnectionPtr conn);
    QString GetItemCat() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickItemClass : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickItemClass(db::ConnectionPtr conn);
    QString GetItemClass() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// A cost layer of one item; the location column and choice exist only when
// the system keeps several stock locations.
class TfrmPickItemCost : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickItemCost(db::ConnectionPtr conn, const QString &itemNo);
    int GetKey() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString ItemNo;
};

// A period with stock history of parent items, once per parent item.
class TfrmPickItemHistPeriod : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickItemHistPeriod(db::ConnectionPtr conn);
    QString GetPeriod() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickItemFactorPreset : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickItemFactorPreset(db::ConnectionPtr conn);
    int GetID() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// Item is emptied first; on OK Item and LocID are those of the picked row,
// LocID is kept as it was otherwise.
bool CallPickItemAndLocation(const QString &parentItem, const db::ConnectionPtr &conn, QString &item, int &locID);
// CatID is emptied first.
bool CallPickItemCat(const db::ConnectionPtr &conn, QString &catID);
// ItemClass is emptied first.
bool CallPickItemClass(const db::ConnectionPtr &conn, QString &itemClass);
// Key is kept as it was unless a layer is picked.
bool CallPickItemCost(const db::ConnectionPtr &conn, const QString &itemNo, int &key);
// Period is emptied first.
bool CallPickItemHistPeriod(const db::ConnectionPtr &conn, QString &period);
// ID is kept as it was unless a preset is picked.
bool CallPickItemFactor(const db::ConnectionPtr &conn, int &id);

} // namespace zarn::picklists
