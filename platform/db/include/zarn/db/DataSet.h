#pragma once
// The dataset interface shared by Table and Query: a cursor over rows with
// navigation, fields, events and editing. Rows are fetched in small windows
// as the cursor moves; nothing is read that is not visited or shown.
// Calculated and lookup fields are computed when first read after a move or
// change, and a detail whose rows nobody reads follows its master's row when
// it is next used, so a walk that shows nothing pays for neither.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zarn::db {

class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class FieldKind { Data, Calculated, Lookup };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

using Bookmark = qint64; // invalid when < 0

class Field {
public:
    const QString &name() const { return name_; }
    FieldType type() const { return type_; }
    int size() const { return size_; }
    FieldKind kind() const { return kind_; }
    DataSet &dataSet() const { return *ds_; }
    int index() const { return index_; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    Money asMoney() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    // Writes need the dataset in edit or insert state (calculated fields: in
    // the calculation event). Text is cut to the declared size.
    void setValue(const QVariant &v);
    void setAsString(const QString &v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsMoney(Money v) { setValue(QVariant::fromValue(v)); }
    void setAsDate(const QDate &v) { setValue(v); }
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }
    void clear() { setValue(QVariant()); }

    // Text for display: the get-text event, else the display format.
    QString displayText() const;
    // Text typed by the user: the set-text event, else parsed for the type.
    void setText(const QString &text);

    // "0.00", ",0.00;-,0.00;,0.00" for numbers, "dd/MM/yyyy" for dates.
    QString displayFormat;
    // The edit mask the controls type the value through ("!90:00;1;_"); the
    // data layer stores what they give it.
    QString editMask;
    QString displayLabel;
    int displayWidth = 0;
    bool readOnly = false;
    bool required = false;
    bool visible = true;

    std::function<void(Field &)> onValidate; // throw to refuse the value
    std::function<void(Field &)> onChange;
    std::function<QString(const Field &)> onGetText;
    std::function<void(Field &, const QString &)> onSetText;

    // Lookup fields: value of `lookupResultField` in `lookupDataSet` where its
    // `lookupKeyFields` equal this dataset's `keyFields` ("A;B").
    DataSet *lookupDataSet = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;

private:
    friend class DataSet;
    DataSet *ds_ = nullptr;
    int index_ = 0;
    QString name_;
    FieldType type_ = FieldType::String;
    int size_ = 0;
    FieldKind kind_ = FieldKind::Data;
    // A lookup field's keyFields as last split, and the names split.
    QString lookupKeysOf_;
    QStringList lookupKeys_;
};

// Converts a value read from or written to the database to the field's type.
QVariant coerceToField(FieldType type, int size, const QVariant &v);
QVariant coerceToField(FieldType type, int size, QVariant &&v);
QString formatValue(FieldType type, const QVariant &v, const QString &format);
// The program's short date format for display and typing ("dd/MM/yyyy").
void setShortDateFormat(const QString &format);
QString shortDateFormat();
// A date typed in the short date format's order of day, month and year, any
// non-digits separating them; day and month alone take the current year and
// two-digit years the nearest century. Nothing when the text is no date.
std::optional<QDate> readShortDate(const QString &text);

class DataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(DataSet &)>;

    explicit DataSet(ConnectionPtr con, QObject *parent = nullptr);
    ~DataSet() override;

    Connection &connection() const { return *con_; }
    ConnectionPtr connectionPtr() const { return con_; }
    void setConnection(ConnectionPtr con);

    void open();
    void close();
    void refresh(); // re-reads, staying on the same record when it still exists
    // The current record as a write of this connection just stored it, the
    // stored values of the named fields given (say what the write returned):
    // shown as refresh() shows it, without reading the record again.
    void showStored(const std::vector<std::pair<QString, QVariant>> &stored);
    bool isActive() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    bool isReadOnly() const { return readOnly_; }
    // Whether rows can be written at all (a table, or a live query).
    virtual bool canModify() const = 0;
    void setReadOnly(bool ro) { readOnly_ = ro; }

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    qint64 recordCount();
    qint64 recNo(); // 1-based position in the current order
    qint64 recordNumber() const; // stable physical record number
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark b);
    bool bookmarkValid(Bookmark b);
    bool locate(const QString &keyFields, const QVariantList &values, LocateOptions opt = {});
    // Value(s) of resultFields where keyFields match, without moving.
    QVariant lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields);

    // Up to `count` rows starting at 0-based `offset` in the current order, as
    // display-ready snapshots (calculated and lookup fields filled); for grids.
    struct RowSnapshot {
        QVariantList values;
        Bookmark bookmark = -1;
    };
    std::vector<RowSnapshot> rowsAt(qint64 offset, int count);
    // The text `field` shows for a row of rowsAt: its get-text event, run
    // while the row's values stand for the current row's, else its display
    // format.
    QString displayTextOf(const Field &field, const RowSnapshot &row) const;

    // Filters: an old-dialect expression evaluated by the database, and a
    // per-row callback. Both apply only while `filtered` is set.
    void setFilter(const QString &expression);
    const QString &filter() const { return filterText_; }
    void setFilterCallback(std::function<bool(DataSet &)> accept);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Fields.
    const std::vector<std::unique_ptr<Field>> &fields() const { return fields_; }
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const; // throws DbError when missing
    // Whether a field of that name is there, or will be once open: known
    // while open, for calculated and lookup fields, and for a table of the
    // schema; nothing when only opening can tell (a closed query).
    std::optional<bool> hasField(const QString &name) const;
    Field &operator[](const QString &name) const { return fieldByName(name); }
    // The same by a Latin-1 name (a rule's literal), found without making a
    // text of it each time.
    Field *findField(QLatin1StringView name) const;
    Field &fieldByName(QLatin1StringView name) const;
    Field &operator[](QLatin1StringView name) const { return fieldByName(name); }
    // Latin-1 names this program has had to make a text of and look up, for tests.
    static quint64 latin1NamesLookedUp();
    // Times a lookup field's key names were split into names, for tests.
    static quint64 lookupKeysSplit();
    QVariant fieldValues(const QString &names) const; // one value, or a list for "A;B"
    // Declared before open; computed in onCalcFields when one of them is read
    // after the row moved or changed.
    Field &addCalculatedField(const QString &name, FieldType type, int size = 0);
    Field &addLookupField(const QString &name, FieldType type, int size, DataSet *lookupDataSet,
                          const QString &keyFields, const QString &lookupKeyFields,
                          const QString &lookupResultField);

    // Master-detail: the detail follows the master's current row. For a
    // table, `detailFields` are the leading fields of its index; for a query,
    // the master fields fill the parameters of the same names.
    void setMasterSource(DataSet *master, const QString &masterFields, const QString &detailFields = {});
    DataSet *master() const { return master_; }

    // Editing.
    void edit();
    void insert();
    void append();
    // While inserting, the stored row (1-based) the new row stands before:
    // the row that was current; none when appended after the last or when
    // not inserting.
    std::optional<qint64> insertBeforeRecNo();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode(); // posts pending edits
    bool modified() const { return modified_; }

    // Events, as the old components had them. Throwing refuses the action and
    // leaves the row in its state; SilentAbort does so without a message.
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost;
    Event beforeCancel, afterCancel, beforeDelete, afterDelete;
    Event onNewRecord, beforeScroll, afterScroll, onCalcFields;
    std::function<bool(DataSet &)> onFilterRecord;

signals:
    void stateChanged();
    void scrolled();     // current row changed
    void dataChanged();  // rows added, changed, removed or re-read
    void fieldChanged(int fieldIndex);

protected:
    struct Row {
        QVariantList values; // data fields in field order
        qint64 recNo = 0;    // physical record number; 0 when none
        qint64 seq = -1;     // position in a query's result
        // Read-only columns a query reads beside the row's own (Query::setJoinedRow);
        // never written back.
        QVariantList joined;
    };

    // Row source of the subclass.
    virtual void openSource(std::vector<FieldDef> &dataFields) = 0;
    virtual void closeSource() {}
    virtual std::vector<Row> fetchFirst(int n) = 0;
    virtual std::vector<Row> fetchLast(int n) = 0;
    virtual std::vector<Row> fetchAfter(const Row &r, int n) = 0;
    virtual std::vector<Row> fetchBefore(const Row &r, int n) = 0;
    virtual std::vector<Row> fetchAt(qint64 offset, int n) = 0;
    virtual std::optional<Row> fetchBookmark(Bookmark b) = 0;
    virtual qint64 countRows() = 0;
    virtual qint64 countBefore(const Row &r) = 0;
    virtual Bookmark bookmarkOf(const Row &r) const = 0;
    // First row (in order) matching; nullopt when none.
    virtual std::optional<Row> findFirst(const QStringList &fields, const QVariantList &values, LocateOptions opt) = 0;
    virtual QString lockTableName() const = 0;
    virtual void insertRow(Row &r) = 0; // sets r.recNo (and generated values)
    virtual void updateRow(const Row &oldRow, Row &r) = 0;
    virtual void deleteRow(const Row &r) = 0;
    virtual void masterChanged() {}
    // Starts reading afresh (parameters or conditions changed).
    virtual void reopenSource() {}
    // The row as it stands after a write (a query finds its new position).
    virtual std::optional<Row> rowAfterWrite(const Row &r) { return r; }
    // Whether the source will give a data field of that name on opening;
    // nothing when it cannot tell before.
    virtual std::optional<bool> declaresDataField(const QString &) const { return std::nullopt; }

    // For subclasses.
    void resetWindow(); // drops buffered rows and goes to the first row
    void positionOn(const Row &r); // makes `r` current, window around it
    QStringList splitFields(const QString &names) const;
    int dataFieldCount() const { return dataFieldCount_; }
    const Row *currentRow() const;
    bool acceptsRow(const Row &r);
    std::vector<Row> filterRows(std::vector<Row> rows);
    bool hasClientFilter() const;
    QString filterExpression() const { return filtered_ ? filterText_ : QString(); }
    ConnectionPtr con_;
    DataSet *master_ = nullptr;
    QStringList masterFields_;
    QStringList detailFields_;

private:
    friend class Field;
    void fillWindow(std::vector<Row> rows, int current);
    // After a window read from the start or onward: whether it ended the result.
    void noteEndRead(std::size_t rowsRead, int asked);
    std::vector<Row> fetchFilteredAfter(const Row &r, int n);
    std::vector<Row> fetchFilteredBefore(const Row &r, int n);
    void startInsert(bool appending);
    void computeCalculated();
    void calculateLater();
    void computeCalculatedFor(QVariantList &values);
    bool followsEagerly() const;
    bool catchUp();
    void settle() const;
    void doScrolled();
    void notifyDetails();
    void setState(DataSetState s);
    void releaseLock();
    QVariant &buffer(int index);
    const QVariant &bufferValue(int index) const;
    void requireEditable() const;
    void addDetail(DataSet *d);
    void removeDetail(DataSet *d);
    void indexFieldNames();

    DataSetState state_ = DataSetState::Inactive;
    bool readOnly_ = false;
    std::vector<std::unique_ptr<Field>> fields_;
    std::unordered_map<QString, Field *> fieldsByName_; // by declared name
    // Fields found lately by the address of the name's text (checked by the
    // text itself before use).
    struct NameHit {
        const QChar *text = nullptr;
        Field *field = nullptr;
    };
    mutable std::array<NameHit, 16> nameHits_{};
    struct Latin1Hit {
        const char *text = nullptr;
        Field *field = nullptr;
    };
    mutable std::array<Latin1Hit, 64> latin1Hits_{}; // placed by the top 6 bits of a mixed address
    // Behind them, every literal found, by address, so that two literals that
    // share a place still cost no text made of the name.
    mutable std::unordered_map<const char *, Field *> latin1Found_;
    int dataFieldCount_ = 0;
    std::vector<Row> window_;
    int cur_ = -1;
    bool eof_ = true;
    bool appending_ = false; // the row being inserted was appended
    bool bof_ = true;
    Row editRow_;
    Row editOrig_;
    QVariantList calcValues_;
    bool calcPending_ = false;   // calcValues_ are of an earlier row or value
    bool followPending_ = false; // the master moved since this detail last followed
    bool modified_ = false;
    bool locked_ = false;
    QString lockedTable_; // kept so that the destructor needs no virtual call
    qint64 lockedRecNo_ = 0;
    bool inCalc_ = false;
    QString filterText_;
    bool filtered_ = false;
    std::function<bool(DataSet &)> filterCallback_;
    std::vector<DataSet *> details_;
    int batch_ = 64;
    // The window holds the result's last rows, as read at the connection's
    // change step endReadStep_ (any write through it moves the step on).
    bool endRead_ = false;
    quint64 endReadStep_ = 0;
    mutable const QVariantList *shownRow_ = nullptr; // stands for the current row in displayTextOf
};

} // namespace zarn::db
