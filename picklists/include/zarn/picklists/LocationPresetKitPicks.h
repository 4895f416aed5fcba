#pragma once
// Picks of a place or an option while documents and stock are worked on: the
// stock location of one item, any stock location, a cut location, an item
// preset, and the item to use for a preset line or a kit line.

#include "zarn/picklists/DocPickBase.h"

class QCheckBox;

namespace zarn::picklists {

// The stock rows of one item with their quantity and bin; rows with nothing
// on hand only when asked for. The find matches names and bins that end with
// the typed text.
class TfrmPickItemLocation : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickItemLocation(const QString &itemNo, db::ConnectionPtr conn, bool includeZero);
    int GetLocation() const;

    QCheckBox *ckbZero;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString ItemNo;
    bool IncludeZero;
};

// Any stock location, or those holding a stock row of the item given. A find
// by ID that is no whole number is refused with a message and lists all.
class TfrmPickLocation : public TDocPickBase {
    Q_OBJECT
public:
    TfrmPickLocation(db::ConnectionPtr conn, const QString &itemNo);
    int GetLocation() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;

private:
    QString ItemNo;
};

class TfrmPickCutLocations : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickCutLocations(db::ConnectionPtr conn);
    QString GetCutLoc() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

class TfrmPickItemPreset : public TDocPickBase {
    Q_OBJECT
public:
    explicit TfrmPickItemPreset(db::ConnectionPtr conn);
    int GetPreset() const;

protected:
    void SetUpColumns() override;
    void SetSQL() override;
};

// The options of a preset line or a kit line: the items it may use, each
// with the picture of its item type; the list opens on the default option.
class TfrmPickItemOptions : public TDocPickBase {
    Q_OBJECT
public:
    QString GetSelectedItem() const;

    // How the two option lists differ.
    struct Source {
        const char *alias;         // of the option table in the statement
        const char *from;          // the option table joined to the items
        const char *keyColumn;     // the option table's column holding the line's key
        const char *captionSql;    // reads the line's description by :Key
        const char *captionFound;  // caption before the description
        const char *captionAlone;  // caption when the line is not found
        const char *listCaption;
    };

protected:
    TfrmPickItemOptions(db::ConnectionPtr conn, int key, const Source &source);
    void SetUpColumns() override;
    void SetSQL() override;

private:
    int key_;
    const Source &source_;
    bool positioned_ = false;
};

class TfrmPickItemPresetDetail : public TfrmPickItemOptions {
    Q_OBJECT
public:
    TfrmPickItemPresetDetail(db::ConnectionPtr conn, int lineID);
};

class TfrmPickKitDetail : public TfrmPickItemOptions {
    Q_OBJECT
public:
    TfrmPickKitDetail(db::ConnectionPtr conn, int kitID);
};

// The stock location of one item; LocID is kept as it was unless a row is
// picked. IncludeZero false lists only the locations holding stock.
bool CallPickLocation(const QString &itemNo, const db::ConnectionPtr &conn, int &locID, bool includeZero);
// Any location, or those of the item when one is given; LocID is kept as it
// was unless a location is picked.
bool CallPickLocation(const db::ConnectionPtr &conn, int &locID, const QString &itemNo);
// Loc is emptied first.
bool CallPickCutLoc(const db::ConnectionPtr &conn, QString &loc);
// PresetID is kept as it was unless a preset is picked.
bool CallPickItemPreset(const db::ConnectionPtr &conn, int &presetID);
// Item is emptied first.
bool CallPickPresetDetail(const db::ConnectionPtr &conn, int lineID, QString &item);
// Item is kept as it was unless an option is picked.
bool CallPickKitDetail(const db::ConnectionPtr &conn, int kitID, QString &item);

} // namespace zarn::picklists
