// The table of set-up members, and the rules of the members that add to
// the pattern: percentages, kind pick lists, the one default term and the
// keys the program gives.
#include "zarn/ad/SetupEditor.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarn::ad {

namespace {

// ---- percentages: typed as a currency value, 0 to 100 ----------------------

void percentField(db::Field &f, const QString &format)
{
    // The format affects the display only; what may be typed and stored is decided by the two
    // handlers below.
    f.displayFormat = format;
    f.onSetText = [](db::Field &field, const QString &text) {
        bool ok = false;
        // The C locale is used, so the decimal sign is a point whatever the user's own settings
        // are. Blank text doesn't parse either and is refused like any other text that is no
        // number.
        const double v = QLocale::c().toDouble(text.trimmed(), &ok);
        // Refused texts leave the value as it was: a percentage is changed,
        // never emptied.
        if (!ok)
            throw EZarnException(6097);
        // The trip through Money brings the typed number to a currency value before it is stored
        // as a double.
        field.setValue(db::Money::fromDouble(v).toDouble());
    };
    f.onValidate = [](db::Field &field) {
        // An empty percentage is let through here; whether one must be given is a matter for the
        // member's required list.
        if (field.isNull())
            return;
        const db::Money v = db::Money::fromDouble(field.asFloat());
        if (v < db::Money())
            throw EZarnException(6013, {}, {0});
        if (v > db::Money::fromDouble(100))
            throw EZarnException(6014, {}, {100});
    };
}

// Applies the same limits as the validator in percentField, but to a record as a whole, when
// TPercentRules::check runs. A change to the limits or their messages has to be made in both.
void checkPercent(const db::Field &f)
{
    if (f.isNull())
        return;
    const db::Money v = db::Money::fromDouble(f.asFloat());
    if (v < db::Money())
        throw EZarnException(6013, {}, {0});
    if (v > db::Money::fromDouble(100))
        throw EZarnException(6014, {}, {100});
}

// Falls back to two decimals when there is no data module to ask.
QString priceFormat()
{
    if (TdmSys *dm = dmSys())
        return dm->GetPriceFormat();
    return QStringLiteral("0.00");
}

// Makes the named fields percentages: typing and display are set up when the tables open, and the
// limits are tested again on the record in check(). Used for the margins and the tax rates.
class TPercentRules : public TSetupRules {
public:
    explicit TPercentRules(QStringList fields) : fields_(std::move(fields)) {}
    void opened(TfrmSetupEditor &ed) override
    {
        for (const QString &name : fields_) {
            percentField(ed.table().fieldByName(name), priceFormat());
            // The list need not select every percentage field, so a missing one is skipped,
            // whereas the table must have it.
            if (db::Field *f = ed.list().findField(name))
                f->displayFormat = priceFormat();
        }
    }
    void check(TfrmSetupEditor &, db::DataSet &ds) override
    {
        for (const QString &name : fields_)
            checkPercent(ds.fieldByName(name));
    }

private:
    QStringList fields_;
};

// ---- fixed kind names beside a stored code -------------------------------

// The names of a code column, held in a temporary table of the connection
// and shown through a lookup field in the list and the field editor.
class TKindList {
public:
    // The code is kept as text even for a numeric column; create() converts it when it fills the
    // table.
    struct Kind {
        QString code;
        QString name;
    };
    // Only notes the names and sizes. The database is not touched until create(), which must run
    // before addLookup(), because the lookups read from the query it opens.
    TKindList(QString codeField, QString nameField, int nameSize, QList<Kind> kinds)
        : codeField_(std::move(codeField)), nameField_(std::move(nameField)), size_(nameSize), kinds_(std::move(kinds))
    {
    }
    ~TKindList()
    {
        // Without a connection create() never ran, so there is no table to drop.
        if (!con_)
            return;
        // The open query reads from the table, so it is let go before the drop.
        look_.reset();
        try {
            con_->execute(QStringLiteral("DROP TABLE %1").arg(name_));
        } catch (const std::exception &) {
            // It goes with the connection anyway.
        }
    }
    // Creates and fills the table; the code is a text or a small number.
    void create(db::ConnectionPtr con, bool numericCode)
    {
        // The connection is noted before the table is made. If a later step of create() fails, the
        // destructor therefore still tries the drop.
        con_ = std::move(con);
        // Without a data module the object's own address goes into the name, which keeps the
        // tables of two living lists apart.
        name_ = dmSys() ? dmSys()->NextTempTableName() : QStringLiteral("#Kinds%1").arg(quintptr(this));
        // The names go in first and the size in a second step, as the form of arg() that takes
        // several values accepts strings only. For item types the result reads (TYPECODE
        // VARCHAR(1), DSP VARCHAR(30)).
        con_->execute(QStringLiteral("CREATE TABLE %1 (%2 %3, %4 VARCHAR(%5))")
                          .arg(name_, codeField_, numericCode ? QStringLiteral("SMALLINT") : QStringLiteral("VARCHAR(1)"),
                               nameField_)
                          .arg(size_));
        // One row per kind. With a numeric code "1" is stored as the number 1, otherwise as the
        // text itself.
        for (const Kind &k : kinds_)
            con_->execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:C, :N)").arg(name_, codeField_, nameField_),
                          {{QStringLiteral("C"), numericCode ? QVariant(k.code.toInt()) : QVariant(k.code)},
                           {QStringLiteral("N"), k.name}});
        // Stays open for as long as the object lives, since the lookup fields find their names in
        // it.
        look_ = std::make_unique<db::Query>(con_, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(codeField_, nameField_, name_));
        look_->open();
    }
    // The first codeField is the column in ds, the member codeField_ its partner in the temporary
    // table. The data set gets a plain pointer to the query, so this object must outlive the use
    // of the lookup, and create() must not be run again afterwards.
    void addLookup(db::DataSet &ds, const QString &field, const QString &codeField, int size, const QString &label)
    {
        db::Field &f = ds.addLookupField(field, db::FieldType::String, size, look_.get(), codeField, codeField_, nameField_);
        f.displayLabel = label;
    }
    const QList<Kind> &kinds() const { return kinds_; }

private:
    QString codeField_, nameField_;
    int size_;
    QList<Kind> kinds_;
    db::ConnectionPtr con_;
    QString name_;
    std::unique_ptr<db::Query> look_;
};

// Item types and lead sources: a kind pick, a kind filter, and (types) the
// rule that ties a type to the item column of its class.
class TKindRules : public TSetupRules {
public:
    TKindRules(bool itemTypes) : itemTypes_(itemTypes), kinds_(codeField(), QStringLiteral("DSP"), itemTypes ? 30 : 25, names()) {}

    // The kinds table is created first, then DSP is added to both data sets: the field editor
    // shows it in place of the code, and the list has it as a grid column.
    void prepare(TfrmSetupEditor &ed) override
    {
        kinds_.create(ed.connectionPtr(), false);
        const int label = itemTypes_ ? 3217 : 3097;
        kinds_.addLookup(ed.table(), QStringLiteral("DSP"), codeField(), itemTypes_ ? 30 : 25, LoadZarnResString(label));
        kinds_.addLookup(ed.list(), QStringLiteral("DSP"), codeField(), itemTypes_ ? 30 : 25, LoadZarnResString(label));
        auto *box = new QGroupBox(LoadZarnResString(label), ed.gbFind);
        box->setObjectName(QStringLiteral("gbType"));
        cmbType_ = new QComboBox(box);
        cmbType_->setObjectName(QStringLiteral("cmbType"));
        // Position 0 stands for no filter. The kinds follow in the order of names(), so the
        // position of a kind equals its code.
        cmbType_->addItem(QStringLiteral("All"));
        for (const TKindList::Kind &k : kinds_.kinds())
            cmbType_->addItem(k.name);
        auto *lay = new QVBoxLayout(box);
        lay->addWidget(cmbType_);
        lay->addStretch();
        ed.optionsRow()->addWidget(box);
        // Connected after the items are in, because adding the first item changes the current
        // index and would already refresh the list. Qt does not support an exception leaving a
        // slot, so a refresh that fails ends here without a message.
        QObject::connect(cmbType_, &QComboBox::currentIndexChanged, &ed, [&ed] {
            try {
                ed.RefreshList();
            } catch (const std::exception &) {
            }
        });
    }
    void listConditions(TfrmSetupEditor &, QStringList &lines, db::Params &params) override
    {
        // Index 0 is "All" and -1 means nothing chosen; both leave the list unfiltered, as does a
        // call before prepare() has made the box.
        if (!cmbType_ || cmbType_->currentIndex() <= 0)
            return;
        lines << QStringLiteral("AND UPPER(%1) = :KIND").arg(itemTypes_ ? QStringLiteral("I.TYPECODE") : QStringLiteral("L.LEADCODE"));
        // The position doubles as the code: choosing "Type 2" adds AND UPPER(I.TYPECODE) = :KIND
        // with KIND set to "2". This works only while the codes run from 1 without gaps, in list
        // order.
        params.insert(QStringLiteral("KIND"), QString::number(cmbType_->currentIndex()));
    }
    void beforeEdit(TfrmSetupEditor &, db::DataSet &ds) override
    {
        notedType_ = ds.fieldByName(QStringLiteral("TYPE")).asString();
        notedClass_ = ds.fieldByName(QStringLiteral("TYPECODE")).asString().trimmed();
    }
    // An item type can't move to another class while items still hold it under the old one. The
    // old type and class are those beforeEdit noted. If type X goes from class 1 to 2 and 4 items
    // have X in TYPECODE1, the store is refused with 6467 and the count 4. New rows and an
    // unchanged class are not counted.
    void check(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        if (!itemTypes_ || ds.state() != db::DataSetState::Edit || notedType_.isEmpty() || notedClass_.isEmpty())
            return;
        if (ds.fieldByName(QStringLiteral("TYPECODE")).asString().trimmed() == notedClass_)
            return;
        const qint64 held = countItems(ed, notedClass_, notedType_);
        if (held > 0)
            throw EZarnException(6467, {}, {held});
    }
    // Does for item types what a reference list does for other members. The column to search
    // depends on the row's class, so it can't be given as a fixed table and column. Lead sources
    // rely on the references of their member instead.
    void checkDelete(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        if (!itemTypes_)
            return;
        const qint64 held = countItems(ed, ds.fieldByName(QStringLiteral("TYPECODE")).asString().trimmed(),
                                       ds.fieldByName(QStringLiteral("TYPE")).asString());
        if (held > 0)
            throw EZarnException(6047, {}, {LoadZarnResString(396), QString::number(held), LoadZarnResString(50)});
    }
    // Owned by its group box, and null until prepare() has run.
    QComboBox *cmbType_ = nullptr;

private:
    static qint64 countItems(TfrmSetupEditor &ed, const QString &cls, const QString &type)
    {
        // The class becomes part of a column name, TYPECODE1 to TYPECODE3, so any other value has
        // to stop here. It counts as no items held.
        if (cls != QLatin1String("1") && cls != QLatin1String("2") && cls != QLatin1String("3"))
            return 0;
        return ed.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE TYPECODE%1 = :T").arg(cls), {{QStringLiteral("T"), type}})
            .toLongLong();
    }
    QString codeField() const { return itemTypes_ ? QStringLiteral("TYPECODE") : QStringLiteral("LEADCODE"); }
    // The codes must start at 1 and rise by one in this order, since listConditions takes the
    // position in the box for the code. The text numbers needn't follow suit: code 2 has 8112 and
    // code 3 has 8111.
    QList<TKindList::Kind> names() const
    {
        if (itemTypes_)
            return {{"1", "Type 1"}, {"2", "Type 2"}, {"3", "Type 3"}};
        return {{"1", LoadZarnResString(8110)}, {"2", LoadZarnResString(8112)}, {"3", LoadZarnResString(8111)},
                {"4", LoadZarnResString(8113)}};
    }
    // Must stay declared before kinds_. Members are initialised in the order of declaration, and
    // the initialiser of kinds_ calls codeField() and names(), which read this flag.
    bool itemTypes_;
    TKindList kinds_;
    QString notedType_, notedClass_;
};

// ---- terms: the mode pick and the one default ------------------------------

class TTermsRules : public TSetupRules {
public:
    // The codes are numbers here, 0 and 1, and have no bearing on any position in a box.
    TTermsRules() : modes_(QStringLiteral("Mode"), QStringLiteral("Descript"), 35, {{"0", "N Plus Days"}, {"1", "Nth of Next Month"}}) {}
    void prepare(TfrmSetupEditor &ed) override
    {
        // Mode is numeric, so the code column is made SMALLINT to match it. Only the table gets
        // the lookup; the list doesn't show the mode.
        modes_.create(ed.connectionPtr(), true);
        modes_.addLookup(ed.table(), QStringLiteral("ModeDSP"), QStringLiteral("Mode"), 35, QStringLiteral("Mode"));
    }
    void opened(TfrmSetupEditor &ed) override
    {
        if (db::Field *f = ed.list().findField(QStringLiteral("DEFAULT")))
            f->displayLabel = LoadZarnResString(3195);
    }
    // Keeps at most one default. When the row just stored is marked as default, the mark is taken
    // from all rows with another DESC; a row stored without it changes nothing else. If "COD" was
    // the default and "30 Days" is stored as one, COD loses its mark.
    void stored(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        if (!ds.fieldByName(QStringLiteral("DEFAULT")).asBoolean())
            return;
        // In the store's unit: a failure here refuses the store, so two
        // defaults are never left behind.
        PleaseWait(LoadZarnResString(5051, {67}));
        // The wait message has to come down on both ways out. The exception is passed on, since
        // swallowing it would let the store go through with the old default still marked.
        try {
            ed.connection().execute(QStringLiteral("UPDATE TERMS SET \"DEFAULT\" = :F WHERE \"DESC\" <> :D"),
                                    {{QStringLiteral("F"), false},
                                     {QStringLiteral("D"), ds.fieldByName(QStringLiteral("DESC")).value()}});
        } catch (...) {
            PleaseWaitEnd();
            throw;
        }
        PleaseWaitEnd();
    }

private:
    TKindList modes_;
};

// ---- keys the program gives -----------------------------------------------

// A new row stored with KEY 0 takes the first number from its record
// number up that no row of the table holds (over every kind of row).
class TKeyFromRecordRules : public TSetupRules {
public:
    // The type is given only for tables that hold several kinds of row; left empty, no TYPE is
    // written.
    TKeyFromRecordRules(QString table, QString type = {}) : table_(std::move(table)), type_(std::move(type)) {}
    void opened(TfrmSetupEditor &ed) override
    {
        // Of the tables that use these rules, only FinanceRates has a PERCENT column to format.
        if (table_ == QLatin1String("FinanceRates")) {
            const QString format = priceFormat();
            ed.table().fieldByName(QStringLiteral("PERCENT")).displayFormat = format;
            if (db::Field *f = ed.list().findField(QStringLiteral("PERCENT")))
                f->displayFormat = format;
        }
    }
    // KEY 0 marks the row as not yet numbered, which is what stored() looks for. The TYPE is set
    // here because the editor's list selects on it, and a row without it would not appear there.
    void newRecord(TfrmSetupEditor &, db::DataSet &ds) override
    {
        ds.fieldByName(QStringLiteral("KEY")).setValue(0);
        if (!type_.isEmpty())
            ds.fieldByName(QStringLiteral("TYPE")).setValue(type_);
    }
    void stored(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        // A row that already has its number keeps it; only the 0 set by newRecord is replaced.
        if (ds.fieldByName(QStringLiteral("KEY")).asLargeInt() != 0)
            return;
        const qint64 recNo = ds.recordNumber();
        // Starts at 1 at the lowest, so the key can't come out as 0, which would count as not
        // numbered.
        qint64 key = std::max<qint64>(recNo, 1);
        db::Connection &con = ed.connection();
        const QString held = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"KEY\" = :K").arg(table_);
        // With record number 7 and keys 7 and 8 taken, the row gets 9. The new row still holds 0
        // and so doesn't get in its own way. The count has no condition on TYPE: credit cards and
        // bank names share one run of numbers.
        while (con.scalar(held, {{QStringLiteral("K"), key}}).toLongLong() > 0)
            ++key;
        // The row is found by its record number, because its KEY is still the placeholder 0.
        con.execute(QStringLiteral("UPDATE %1 SET \"KEY\" = :K WHERE %2 = :R").arg(table_, QLatin1String(db::RecNoColumn)),
                    {{QStringLiteral("K"), key}, {QStringLiteral("R"), recNo}});
        // The update went past the data set, whose KEY still reads 0, so the editor is told the
        // real key here.
        ed.storedKey = key;
    }

private:
    QString table_, type_;
};

// Numbers a new type one above the highest in use.
class TPOTypeRules : public TSetupRules {
public:
    void newRecord(TfrmSetupEditor &ed, db::DataSet &ds) override
    {
        db::Field &type = ds.fieldByName(QStringLiteral("TYPE"));
        // In an empty table MAX gives null, which converts to 0, so the first type becomes 1. With
        // 6 as the highest, the next is 7.
        const qint64 last = ed.connection().scalar(QStringLiteral("SELECT MAX(TYPE) FROM POTypes")).toLongLong();
        // The member marks TYPE as read-only for the user, so the lock is lifted just for this
        // assignment and then put back.
        type.readOnly = false;
        type.setValue(last + 1);
        type.readOnly = true;
    }
};

// ---- the members ------------------------------------------------------------

TSetupField F(const char *name, int label, bool shown = true)
{
    // Same shape as jobField in the job members: a label by number, no label text.
    return TSetupField{QLatin1String(name), label, {}, shown, false};
}

// The base for members with a single key column. Nearly every part is derived from the table, key
// and alias: AREA, ZIP and A give the column A.ZIP, the source FROM AREA A and the order
// UPPER(A.ZIP). Callers then replace what doesn't fit.
TSetupMember single(const char *form, const char *routine, const char *table, const char *index, const char *key,
                    const char *alias, int findCaption, int caption, int item, int fieldLabel, int requiredText)
{
    TSetupMember m;
    m.form = QLatin1String(form);
    m.routine = QLatin1String(routine);
    // Drops the four letters "Tfrm": TfrmEditArea is tracked as EditArea.
    m.kind = m.form.mid(4);
    m.table = QLatin1String(table);
    m.index = QLatin1String(index);
    m.keyField = QLatin1String(key);
    // The key goes into the SQL unquoted. A key that is an SQL keyword needs its column, select,
    // order and search set again by the caller, as TfrmEditSalesChecks does.
    m.keyColumn = QStringLiteral("%1.%2").arg(QLatin1String(alias), m.keyField);
    m.select = {m.keyColumn};
    m.from = QStringLiteral("FROM %1 %2").arg(QString::fromLatin1(table).toUpper(), QLatin1String(alias));
    m.gridColumns = {m.keyField};
    m.orders = {{findCaption, QStringLiteral("UPPER(%1)").arg(m.keyColumn)}};
    m.finds = {{findCaption, m.keyColumn}};
    m.captionText = caption;
    m.itemText = item;
    m.fields = {F(key, fieldLabel)};
    m.required = {{m.keyField, requiredText}};
    return m;
}

// Adds a description to single(). The key's caption is used for the search and the field label
// alike, and the item text also names a missing key. Only the key is required at this point;
// callers that need the description too replace the required list.
TSetupMember twoColumn(const char *form, const char *routine, const char *table, const char *index, const char *key,
                       const char *desc, const char *alias, int keyCaption, int descCaption, int caption, int item)
{
    TSetupMember m = single(form, routine, table, index, key, alias, keyCaption, caption, item, keyCaption, item);
    const QString descColumn = QStringLiteral("%1.%2").arg(QLatin1String(alias), QLatin1String(desc));
    // desc is used as it stands, both in SQL and as a field name. That suits a plain name only; a
    // quoted one makes the caller reset the grid and the fields.
    m.select << descColumn;
    m.gridColumns << QLatin1String(desc);
    m.orders << TSetupOrder{descCaption, QStringLiteral("UPPER(%1)").arg(descColumn)};
    m.finds << TSetupFind{descCaption, descColumn};
    m.fields << F(desc, descCaption);
    return m;
}

// A member whose rows are each of a fixed kind: key, kind code (picked by
// its name, DSP) and description; the window keeps its form's caption.
TSetupMember kinded(const char *form, const char *caption, const char *table, const char *index, const char *alias, const char *key,
                    const char *code, const char *desc, int keyCaption, int kindCaption, int descCaption, int item)
{
    // Builds on no other helper, because the kind adds a column that exists only on the client.
    // Members made here need TKindRules, whose prepare() adds the DSP field that the grid and the
    // field list name.
    TSetupMember m;
    m.form = QLatin1String(form);
    // The routine name follows from the form: TfrmEditItemTypes is opened by ShowEditItemTypes.
    m.routine = QStringLiteral("Show") + m.form.mid(4);
    m.kind = m.form.mid(4);
    m.table = QLatin1String(table);
    m.index = QLatin1String(index);
    m.keyField = QLatin1String(key);
    const QString a = QLatin1String(alias) + QLatin1Char('.');
    m.keyColumn = a + m.keyField;
    // The orders and searches below pick their columns by position in this list: 0 is the key, 1
    // the kind code, 2 the description.
    m.select = {m.keyColumn, a + QLatin1String(code), a + QLatin1String(desc)};
    m.from = QStringLiteral("FROM %1 %2").arg(m.table, QLatin1String(alias));
    m.gridColumns = {m.keyField, "DSP", QLatin1String(desc)};
    // The kind is ordered by its code, as its name is not a column the server knows. It has no
    // search of its own; the filter box of TKindRules narrows the list by kind.
    m.orders = {{keyCaption, QStringLiteral("UPPER(%1)").arg(m.select[0])},
                {kindCaption, QStringLiteral("UPPER(%1)").arg(m.select[1])},
                {descCaption, QStringLiteral("UPPER(%1)").arg(m.select[2])}};
    m.finds = {{keyCaption, m.select[0]}, {descCaption, m.select[2]}};
    m.fixedCaption = QLatin1String(caption);
    m.itemText = item;
    // The code is carried but hidden, and DSP is shown under the same label, so the user picks a
    // name and not a code.
    m.fields = {F(key, keyCaption), F(code, kindCaption, false), F(desc, descCaption), F("DSP", kindCaption)};
    m.duplicateArg = item;
    return m;
}

// Builds the whole table in one go, first the members of this area's own helpers, then those the
// three Add functions append. Members differ only in data, apart from the few with a rules
// function.
std::vector<TSetupMember> makeMembers()
{
    std::vector<TSetupMember> all;
    auto refs = [](std::initializer_list<TSetupReference> r) { return QList<TSetupReference>(r); };

    {
        TSetupMember m = single("TfrmEditArea", "ShowEditArea", "AREA", "PK_ZIP", "ZIP", "A", 3041, 366, 97, 3041, 97);
        m.numberedCaption = true;
        m.wrapFailures = true;
        // Each reference gives a table, the column that holds this key, and the number of the text
        // naming that table.
        m.references = refs({{"CUST", "ZIP", 52}, {"PROSPECT", "ZIP", 388}, {"VEND", "ZIP", 155}, {"STMT", "ZIP", 514},
                             {"SHIPTO", "ZIP", 391}});
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditChannel", "ShowEditChannel", "CHANNEL", "PK_CHANNEL", "CHANNEL", "C", 3170, 389,
                                389, 3170, 389);
        m.numberedCaption = true;
        m.wrapFailures = true;
        m.references = refs({{"CUSTLEAD", "CHANNEL", 390}});
        all.push_back(m);
    }
    {
        TSetupMember m = twoColumn("TfrmEditLoction", "ShowEditLoction", "Location", "PK_LOCN", "LOCN", "\"DESC\"", "L",
                                   3119, 3156, 446, 392);
        // The quoted "DESC" passed above is right for SQL but not as a field name, so the fields
        // and grid columns are given again without quotes.
        m.fields = {F("LOCN", 3119), F("DESC", 3156)};
        m.gridColumns = {"LOCN", "DESC"};
        m.required = {{"LOCN", 393}, {"DESC", 392}};
        m.duplicateArg = 392;
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditDepartment", "ShowEditDepartment", "DEPT", "PK_DEPARTMENT", "DEPARTMENT", "D",
                                3210, 381, 58, 3210, 58);
        m.references = refs({{"SALESMEN", "DEPARTMENT", 59}, {"CPOEDETAILS", "DEPARTMENT", 61},
                             {"CPMDETAILS", "DEPARTMENT", 60}});
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditSuburb", "ShowEditSuburb", "SUBURB", "PK_SUBURB", "SUBURB", "S", 3245, 364, 96,
                                3200, 96);
        // Addresses keep the suburb in their CITY column, hence the different name.
        m.references = refs({{"CUST", "CITY", 52}, {"PROSPECT", "CITY", 388}, {"VEND", "CITY", 155}, {"SHIPTO", "CITY", 391}});
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditCompNat", "ShowEditCompNat", "COMPNAT", "PK_DESCRIPT", "DESCRIPT", "C", 3007, 411,
                                410, 3007, 162);
        m.references = refs({{"COMP", "NATURE", 412}});
        all.push_back(m);
    }
    {
        TSetupMember m = twoColumn("TfrmEditItemSubClass", "ShowEditItemSubClass", "SUBCLASS", "PK_SUBCLASS", "SUBCLASS",
                                   "CLASSDESC", "C", 3146, 3007, 141, 49);
        m.required = {{"SUBCLASS", 49}, {"CLASSDESC", 162}};
        m.references = refs({{"ITEM", "SUBCLASS", 50}});
        all.push_back(m);
    }
    {
        TSetupMember m = twoColumn("TfrmEditCustTypes", "ShowEditCustTypes", "CUSTTYPE", "PK_TYPECODE", "TYPECODE",
                                   "FULLDESC", "C", 3219, 3220, 413, 51);
        // The type code is hidden and rows can be neither added nor deleted, so what remains is
        // editing the description.
        m.fields = {F("FULLDESC", 3220), F("TYPECODE", 3219, false)};
        m.required = {{"TYPECODE", 414}, {"FULLDESC", 415}};
        m.canAdd = m.canDelete = false;
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditCompetitors", "ShowEditCompetitors", "COMPETITOR", "PK_COMPETITOR",
                                "COMPETITOR", "C", 3221, 417, 416, 3221, 416);
        m.references = refs({{"JOBQSTATUS", "COMPETITOR", 418}});
        all.push_back(m);
    }
    const struct {
        const char *form, *routine, *table, *column;
        int caption, item;
    } delays[] = {{"TfrmEditCPActions", "ShowEditCPActions", "CPACTIONS", "ACTION", 420, 419},
                  {"TfrmEditCPBlame", "ShowEditCPBlame", "CPBLAME", "BLAME", 423, 422},
                  {"TfrmEditCPReasons", "ShowEditCPReasons", "CPREASONS", "REASON", 425, 424}};
    // Three tables of one shape, each with DESCRIPT as its key. They differ in the CPDELAYS column
    // that points to them, which is why the column stands in the list above.
    for (const auto &d : delays) {
        TSetupMember m = single(d.form, d.routine, d.table, "PK_DESCRIPT", "DESCRIPT", "C", 3007, d.caption, d.item, 3007, 162);
        m.references = refs({{"CPDELAYS", QLatin1String(d.column), 421}});
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditQuoteStatus", "ShowEditQuoteStatus", "OESTATUS", "PK_STATUSCODE", "STATUSCODE",
                                "O", 3007, 368, 350, 3007, 162);
        // The key from single() would show the code, so list, order and search are switched to the
        // description. STATUSCODE stays selected, though hidden, because it remains the key field.
        m.select = {"O.FULLDESC", "O.STATUSCODE"};
        m.gridColumns = {"FULLDESC"};
        m.orders = {{3007, "UPPER(O.FULLDESC)"}};
        m.finds = {{3007, "O.FULLDESC"}};
        m.fields = {F("FULLDESC", 3007), F("STATUSCODE", 0, false)};
        m.required = {{"FULLDESC", 162}};
        m.duplicateCheck = false;
        m.canAdd = m.canDelete = false;
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditStates", "ShowEditStates", "STATE", "PK_STATE", "STATE", "S", 3223, 449, 448, 3223, 448);
        m.kind.clear(); // each use opens one more window
        m.references = refs({{"CUST", "STATE", 52}, {"PROSPECT", "STATE", 388}, {"VEND", "STATE", 155}, {"SHIPTO", "STATE", 391}});
        all.push_back(m);
    }
    {
        TSetupMember m = twoColumn("TfrmEditItemCategories", "ShowEditItemCategories", "ItemCat", "PK_CATID", "CatID",
                                   "Descript", "C", 3248, 3007, 519, 518);
        m.required = {{"CatID", 518}, {"Descript", 162}};
        m.references = refs({{"ITEM", "Category", 50}});
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditIPDispatchMethods";
        m.routine = "ShowEditIPDispatchMethods";
        m.kind = "EditIPDispatchMethods";
        m.table = "IPDispatchMethods";
        m.index = "PK_ID";
        // There is just one table and no alias, so the column and the field have the same name.
        m.keyField = m.keyColumn = "ID";
        m.select = {"ID", "Description"};
        m.from = "FROM IPDispatchMethods";
        m.gridColumns = {"Description"};
        m.orders = {{3007, "UPPER(Description)"}};
        m.finds = {{3007, "Description"}};
        m.numberedCaption = true;
        m.captionText = 526;
        m.itemText = 525;
        m.fields = {F("Description", 3007), F("ID", 0, false)};
        m.required = {{"Description", 162}};
        m.duplicateCheck = false;
        m.numericKey = true;
        m.wrapFailures = true;
        m.references = refs({{"IP", "DispatchMethod", 306}});
        all.push_back(m);
    }
    {
        // No kind is set, so InstallADSetupTables shows this window without tracking it.
        TSetupMember m;
        m.form = "TfrmEditWordExtra";
        m.routine = "ShowEditWordExtra";
        m.table = "QuoteMergeExtra";
        m.index = "PK_ID";
        m.keyField = m.keyColumn = "ID";
        m.select = {"ID", "Descript"};
        m.from = "FROM QuoteMergeExtra";
        m.gridColumns = {"ID", "Descript"};
        m.orders = {{3007, "UPPER(Descript)"}};
        m.finds = {{3007, "Descript"}};
        m.numberedCaption = true;
        m.captionText = 573;
        m.listText = 574;
        m.itemText = 573;
        // ExtraText has label number 0 and brings its label as text. It is not in the select list
        // above, so it appears in the field editor but not in the grid.
        m.fields = {F("Descript", 3007), TSetupField{"ExtraText", 0, "Extra Text", true, false}, F("ID", 0, false)};
        m.required = {{"Descript", 162}};
        m.duplicateCheck = false;
        m.numericKey = true;
        m.wrapFailures = true;
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditMargins";
        m.routine = "ShowEditMargins";
        m.kind = "EditMargins";
        m.table = "MARGINS";
        m.index = "PK_MARGIN";
        m.keyField = "MARGIN";
        m.keyColumn = "M.MARGIN";
        m.select = {"M.MARGIN", "M.COMA", "M.COMB", "M.COMC", "M.COMD"};
        m.from = "FROM MARGINS M";
        m.gridColumns = {"MARGIN", "COMA", "COMB", "COMC", "COMD"};
        const char *cols[] = {"MARGIN", "COMA", "COMB", "COMC", "COMD"};
        // The captions are counted up from 3211 for MARGIN to 3215 for COMD, so the order of cols
        // must match the order of those texts. The same number serves for order, search and field
        // label. As the columns are numbers, UPPER is left out.
        for (int i = 0; i < 5; ++i) {
            const QString col = QStringLiteral("M.") + QLatin1String(cols[i]);
            m.orders << TSetupOrder{3211 + i, col};
            m.finds << TSetupFind{3211 + i, col, FindKind::Number};
            m.fields << F(cols[i], 3211 + i);
        }
        m.numberedCaption = true;
        m.captionText = 447;
        m.itemText = 394;
        m.required = {{"MARGIN", 394}, {"COMA", 402}, {"COMB", 403}, {"COMC", 404}, {"COMD", 405}};
        m.duplicateArg = 394;
        m.wrapFailures = true;
        // All five columns are held to 0 to 100, so a new column in cols must also be named here
        // to be checked.
        m.rules = [] {
            return std::make_unique<TPercentRules>(QStringList{"MARGIN", "COMA", "COMB", "COMC", "COMD"});
        };
        all.push_back(m);
    }
    {
        // Has no reference list on purpose: TKindRules::checkDelete counts the items, because the
        // column to look in depends on the row's class.
        TSetupMember m = kinded("TfrmEditItemTypes", "Edit Item Types", "ITEMTYPE", "PK_TYPE", "I", "TYPE", "TYPECODE", "TYPEDESC", 3216, 3217, 3218, 396);
        m.fixedListCaption = "Available Item Types";
        m.required = {{"TYPE", 397}, {"TYPEDESC", 399}, {"TYPECODE", 398}};
        m.rules = [] { return std::make_unique<TKindRules>(true); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditTerms";
        m.routine = "ShowEditTerms";
        m.kind = "EditTerms";
        m.table = "TERMS";
        m.index = "PK_DESC";
        m.keyField = "DESC";
        m.keyColumn = "T.\"DESC\"";
        m.select = {"T.\"DESC\"", "T.\"DEFAULT\""};
        m.from = "FROM TERMS T";
        m.gridColumns = {"DESC", "DEFAULT"};
        m.orders = {{3007, "UPPER(T.\"DESC\")"}};
        m.finds = {{3007, "T.\"DESC\""}};
        m.captionText = 67;
        m.itemText = 67;
        // Mode itself is hidden. ModeDSP is not a column of TERMS but the lookup that
        // TTermsRules::prepare adds under that name.
        m.fields = {F("DESC", 3007), F("DEFAULT", 3222), F("LONGDESC", 3235), F("Mode", 0, false),
                    TSetupField{"Day", 0, "Day", true, false}, TSetupField{"ModeDSP", 0, "Mode", true, false}};
        m.required = {{"DESC", 162}};
        m.references = refs({{"OE", "TERMS", 94}, {"CUST", "TERMS", 52}, {"PROSPECT", "TERMS", 388}});
        m.rules = [] { return std::make_unique<TTermsRules>(); };
        all.push_back(m);
    }
    {
        TSetupMember m = single("TfrmEditSalesChecks", "ShowEditSalesChecks", "SalesChk", "PK_DESC", "DESC", "S", 3007,
                                401, 400, 3007, 162);
        // DESC is an SQL keyword, so each piece of SQL that single() built from the bare name is
        // replaced by a quoted one. The key field and the grid keep the plain name.
        m.keyColumn = "S.\"DESC\"";
        m.select = {m.keyColumn};
        m.orders = {{3007, "UPPER(S.\"DESC\")"}};
        m.finds = {{3007, m.keyColumn}};
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditFinanceRate";
        m.routine = "ShowEditFinanceRate";
        m.kind = "EditFinanceRate";
        m.table = "FinanceRates";
        m.index = "PK_KEY";
        m.keyField = "KEY";
        m.keyColumn = "F.\"KEY\"";
        m.select = {"F.\"KEY\"", "F.\"NAME\"", "F.PERCENT"};
        m.from = "FROM FINANCERATES F";
        m.gridColumns = {"NAME", "PERCENT"};
        m.orders = {{3192, "UPPER(F.\"NAME\")"}, {3194, "F.PERCENT"}};
        m.finds = {{3192, "F.\"NAME\""}};
        m.captionText = 407;
        m.itemText = 406;
        // KEY is hidden because the user doesn't choose it; TKeyFromRecordRules numbers the row
        // once it is stored.
        m.fields = {F("NAME", 3192), F("PERCENT", 3194), F("KEY", 0, false)};
        m.required = {{"NAME", 408}, {"PERCENT", 409}};
        m.duplicateCheck = false;
        // Its 6047 names the rate (406).
        m.references = refs({{"OE", "FINANCE", 94}});
        m.rules = [] { return std::make_unique<TKeyFromRecordRules>(QStringLiteral("FinanceRates")); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditTaxRates";
        m.routine = "ShowEditTaxRates";
        m.kind = "EditTaxRates";
        m.table = "GSTRATES";
        m.index = "PK_ID";
        m.keyField = "ID";
        m.keyColumn = "G.ID";
        m.select = {"G.ID", "G.TAXDESC", "G.RATE"};
        m.from = "FROM GSTRATES G";
        m.gridColumns = {"ID", "TAXDESC", "RATE"};
        m.orders = {{3127, "UPPER(G.ID)"}, {3128, "UPPER(G.TAXDESC)"}, {3129, "G.RATE"}};
        m.finds = {{3127, "G.ID"}, {3128, "G.TAXDESC"}, {3129, "G.RATE", FindKind::Number}};
        m.captionText = 63;
        m.itemText = 219;
        m.fields = {F("TAXDESC", 3128), F("RATE", 3129), F("ID", 3127, false)};
        m.required = {{"TAXDESC", 65}, {"RATE", 64}};
        m.duplicateCheck = false;
        // The rates are a fixed set of rows: their texts and percentages can be edited, but none
        // added or removed.
        m.canAdd = m.canDelete = false;
        m.rules = [] { return std::make_unique<TPercentRules>(QStringList{"RATE"}); };
        all.push_back(m);
    }
    // Two windows on the one table PAYOPSDET, kept apart by TYPE.
    const struct {
        const char *form, *routine, *type;
        int caption, item;
    } options[] = {{"TfrmEditCreditCards", "ShowEditCreditCards", "R", 429, 428},
                   {"TfrmEditBankNames", "ShowEditBankNames", "C", 431, 430}};
    for (const auto &o : options) {
        TSetupMember m;
        m.form = QLatin1String(o.form);
        m.routine = QLatin1String(o.routine);
        m.kind = m.form.mid(4);
        m.table = "PAYOPSDET";
        m.index = "PK_KEY";
        m.keyField = "KEY";
        m.keyColumn = "P.\"KEY\"";
        m.select = {"P.\"KEY\"", "P.\"DESC\""};
        m.from = "FROM PAYOPSDET P";
        // The same type is given to TKeyFromRecordRules below. The two must agree, or a new row
        // would be stored under a type this list doesn't select.
        m.where = QStringLiteral("WHERE P.TYPE = '%1'").arg(QLatin1String(o.type));
        m.gridColumns = {"DESC"};
        m.orders = {{3007, "UPPER(P.\"DESC\")"}};
        m.finds = {{3007, "P.\"DESC\""}};
        m.captionText = o.caption;
        m.itemText = o.item;
        m.fields = {F("DESC", 3007), F("KEY", 0, false), F("TYPE", 0, false)};
        m.required = {{"DESC", 162}};
        m.duplicateCheck = false;
        m.references = refs({{"PAYMENTS", "NAME", 282}});
        // Copied into a QString that the rules function holds by value, since it is called long
        // after the loop has ended.
        const QString type = QLatin1String(o.type);
        m.rules = [type] { return std::make_unique<TKeyFromRecordRules>(QStringLiteral("PAYOPSDET"), type); };
        all.push_back(m);
    }
    {
        TSetupMember m = kinded("TfrmEditLeadSources", "Edit Lead Sources", "LEADSRCE", "PK_LEAD", "L", "LEAD", "LEADCODE", "LEADDESC", 3096, 3097, 3218, 343);
        m.captionText = 343;
        m.required = {{"LEAD", 209}, {"LEADCODE", 210}, {"LEADDESC", 211}};
        m.references = refs({{"CUSTLEAD", "LEADCODE", 390}});
        // With false the rules work on LEADCODE, offer four kinds and leave deletes to the
        // reference list above.
        m.rules = [] { return std::make_unique<TKindRules>(false); };
        all.push_back(m);
    }
    {
        TSetupMember m;
        m.form = "TfrmEditPOTypes";
        m.routine = "ShowEditPOTypes";
        m.kind = "EditPOTypes";
        m.table = "POTypes";
        m.index = "PK_TYPE";
        m.keyField = "TYPE";
        m.keyColumn = "P.TYPE";
        m.select = {"P.TYPE", "P.\"DESC\"", "P.REPORT"};
        m.from = "FROM POTYPES P";
        m.gridColumns = {"TYPE", "DESC", "REPORT"};
        m.orders = {{3236, "P.TYPE"}, {3237, "UPPER(P.\"DESC\")"}, {3246, "UPPER(P.REPORT)"}};
        m.finds = {{3236, "P.TYPE", FindKind::Integer}, {3237, "P.\"DESC\""}, {3246, "P.REPORT"}};
        m.captionText = 502;
        m.itemText = 503;
        m.fields = {F("TYPE", 3236), F("DESC", 3237), F("REPORT", 3238)};
        // Relies on TYPE being the first entry of the list above. TPOTypeRules gives the number
        // and lifts the lock only while it does so.
        m.fields[0].readOnly = true;
        m.required = {{"DESC", 3237}, {"REPORT", 3238}};
        m.duplicateArg = 3236;
        m.references = refs({{"VEND", "POTYPE", 155}});
        m.rules = [] { return std::make_unique<TPOTypeRules>(); };
        all.push_back(m);
    }
    // These append in place, and their members follow the ones above in the finished list.
    AddAccountMembers(all);
    AddJobMembers(all);
    AddPeopleMembers(all);
    return all;
}

} // namespace

const std::vector<TSetupMember> &SetupMembers()
{
    // Built once, on the first call, and const from then on. Pointers to its elements stay valid
    // until the program ends, which the registered menu routines and FindSetupMember both depend
    // on.
    static const std::vector<TSetupMember> members = makeMembers();
    return members;
}

// Searches by the exact form name, case included. A name that isn't in the table gives nullptr, so
// callers have to test the result; a found pointer needs no freeing.
const TSetupMember *FindSetupMember(const QString &form)
{
    for (const TSetupMember &m : SetupMembers())
        if (m.form == form)
            return &m;
    return nullptr;
}

} // namespace zarn::ad
