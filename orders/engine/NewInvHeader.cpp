// New documents and the header's own rules: defaults from the customer and
// the system settings, the delivery address, required fields, the job status
// of quotes and the customer's work in progress.

#include "NewInvSupport.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/orders/JobQuoteStatus.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/db/KeyLookup.h"

#include <QScopeGuard>

namespace zarn::orders {

namespace {

// How long a save waits for a job's status row held by another save.
constexpr quint16 kJobStatusLockSeconds = 3;

// The customer's row, read once by key: every column, or the few a caller
// names.
struct CustomerRow {
    explicit CustomerRow(const db::ConnectionPtr &con, const QString &id, const char *columns = "*")
        : q(con, QStringLiteral("SELECT %1 FROM CUST WHERE ID = :ID").arg(QLatin1String(columns)))
    {
        q.setParam(QStringLiteral("ID"), id);
        q.open();
    }
    bool found() const { return !q.isEmpty(); }
    QString operator()(const char *field) const { return text(q, field).trimmed(); }
    db::Query q;
};

// CITY, ZIP, STATE and ZIPCODE joined by ", ", empty parts left out.
QString cityLine(const db::DataSet &row)
{
    return ConcatWithSeperator({text(row, "CITY"), text(row, "ZIP"), text(row, "STATE"), text(row, "ZIPCODE")},
                               QStringLiteral(", "));
}

// Second address line and city line into SHIPTO3 and SHIPTO4.
void putAddressTail(db::DataSet &oe, const QString &addr2, const QString &city)
{
    if (!addr2.trimmed().isEmpty()) {
        oe[QStringLiteral("SHIPTO3")].setAsString(addr2.trimmed());
        oe[QStringLiteral("SHIPTO4")].setAsString(city);
    } else {
        oe[QStringLiteral("SHIPTO3")].setAsString(city);
        oe[QStringLiteral("SHIPTO4")].setAsString(QString());
    }
}

// The column of JOBQSTATUS a status letter dates.
const char *statusColumn(QChar letter)
{
    switch (letter.toUpper().unicode()) {
    case 'C': return "CSTATUS";
    case 'H': return "HSTATUS";
    case 'L': return "LSTATUS";
    case 'M': return "MSTATUS";
    case 'O': return "OSTATUS";
    case 'P': return "PSTATUS";
    case 'W': return "WSTATUS";
    default: return nullptr;
    }
}

bool countsInWorkInProgress(const QString &type)
{
    return type == QLatin1String("I") || type == QLatin1String("C") || type == QLatin1String("O");
}

// A header as stored: its customer and its share of work in progress.
struct StoredShare {
    bool found = false;
    QString cust;
    bool counts = false; // its type counts and it is not posted
    bool posted = false;
    Money share;
};

StoredShare storedShare(const db::ConnectionPtr &con, const QString &number, const QString &type)
{
    db::Query q(con, QStringLiteral("SELECT ID, TYPE, SUBTOTAL, FEDTAX, POSTED FROM OE WHERE NUMBER = :N AND TYPE = :T"));
    q.setParam(QStringLiteral("N"), number);
    q.setParam(QStringLiteral("T"), type);
    q.open();
    StoredShare s;
    if (q.isEmpty())
        return s;
    s.found = true;
    s.cust = text(q, "ID");
    s.posted = flag(q, "POSTED");
    s.counts = countsInWorkInProgress(text(q, "TYPE").trimmed()) && !s.posted;
    if (s.counts)
        s.share = money(q, "SUBTOTAL") + money(q, "FEDTAX");
    return s;
}

// The header columns the totals pass fills.
constexpr const char *TotalColumns[] = {"SUBTOTAL",  "FEDTAX",  "COST",   "SALESCOST",  "INSTALL_TC", "INSTALL_BC", "INSTALL_P",
                                        "COMM_TC",   "COMM_BC", "COMM_P", "COSTFEDTAX", "BUFFFEDTAX", "SALESCOMIS", "FINANCETOT"};

// The SET list of the totals as they stand in `oe`, their values put in `p`
// with the header's key (:zN, :zT).
QString totalsSet(const db::DataSet &oe, db::Params &p)
{
    QStringList sets;
    p.insert(QStringLiteral("zN"), text(oe, "NUMBER"));
    p.insert(QStringLiteral("zT"), text(oe, "TYPE"));
    for (const char *column : TotalColumns) {
        sets << QStringLiteral("[%1] = :%1").arg(QLatin1String(column));
        p.insert(QLatin1String(column), oe[QLatin1String(column)].value());
    }
    return sets.join(QStringLiteral(", "));
}

// Writes the header row's totals as they stand in `oe` onto its stored row;
// with `unpostedOnly`, only while the stored row is not posted. False when
// no row was written.
bool writeTotals(db::Connection &con, const db::DataSet &oe, bool unpostedOnly)
{
    db::Params p;
    QString sql = QStringLiteral("UPDATE OE SET %1 WHERE NUMBER = :zN AND TYPE = :zT").arg(totalsSet(oe, p));
    if (unpostedOnly) {
        sql += QStringLiteral(" AND (POSTED = :zF OR POSTED IS NULL)");
        p.insert(QStringLiteral("zF"), false);
    }
    return con.execute(sql, p) > 0;
}

// PostgreSQL: the totals written as writeTotals writes them while the stored
// row is unposted, by one statement that holds the row before it reads it,
// answers the row's share as it stood before the write and moves the
// customer's work in progress by the share's change to `now`: one round trip,
// the header's row held before the balance's as two statements hold them. Not
// found when no row was written (none stored, or posted). `due` tells whether
// the share changed on a document that counts, `moved` whether a balance row
// took the change.
StoredShare writeTotalsMovingWorkInProgress(db::Connection &con, const db::DataSet &oe, Money now, bool &due, bool &moved)
{
    // Whether the document counts is its key's own type, decided here once.
    db::Params p{{QStringLiteral("zF"), false},
                 {QStringLiteral("zNow"), QVariant::fromValue(now)},
                 {QStringLiteral("zCounts"), countsInWorkInProgress(text(oe, "TYPE").trimmed())}};
    const QString sets = totalsSet(oe, p);
    const QVariantList was = con.row(
        QStringLiteral("WITH zw AS (UPDATE OE SET %1 FROM (SELECT ID, TYPE, SUBTOTAL, FEDTAX FROM OE WHERE NUMBER = :zN "
                       "AND TYPE = :zT FOR UPDATE) zwas WHERE OE.NUMBER = :zN AND OE.TYPE = :zT AND (OE.POSTED = :zF OR "
                       "OE.POSTED IS NULL) RETURNING zwas.ID, zwas.TYPE, COALESCE(zwas.SUBTOTAL, 0) + COALESCE(zwas.FEDTAX, 0) "
                       "AS SHARE, :zCounts AND COALESCE(zwas.SUBTOTAL, 0) + COALESCE(zwas.FEDTAX, 0) "
                       "<> :zNow AS DUE), zwip AS (UPDATE CustBal SET WIP = COALESCE(WIP, 0) + (:zNow - zw.SHARE) FROM zw "
                       "WHERE CustBal.CUSTID = zw.ID AND zw.DUE RETURNING CustBal.CUSTID) "
                       "SELECT zw.ID, zw.TYPE, zw.SHARE, zw.DUE, (SELECT COUNT(*) FROM zwip) FROM zw")
            .arg(sets),
        p);
    StoredShare s;
    due = moved = false;
    if (was.size() < 5)
        return s;
    s.found = true;
    s.cust = was[0].toString();
    s.counts = countsInWorkInProgress(was[1].toString().trimmed());
    if (s.counts)
        s.share = db::coerceToField(db::FieldType::Money, 0, was[2]).value<Money>();
    due = was[3].toBool();
    moved = was[4].toInt() > 0;
    return s;
}

// Writes the customer's row onto itself, so that it stays held until the
// unit ends: whoever else holds it first is waited for. False when the
// customer is gone.
bool holdCustomerRow(db::Connection &con, const QString &custId)
{
    return con.execute(QStringLiteral("UPDATE CUST SET ID = ID WHERE ID = :C"), {{QStringLiteral("C"), custId}}) == 1;
}

} // namespace

void TdmNewInv::storeHeaderTotals()
{
    if (tblOE_.state() != db::DataSetState::Edit)
        return;
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    // The lines of a posted document stay as they are: the guarded write
    // holds the header unposted for the rest of the unit, as
    // HoldUnpostedDocument does.
    const auto refused = [&] { return EZarnException(16040, {}, {GetDocName(text(tblOE_, "TYPE").trimmed())}); };
    StoredShare was;
    if (con.backend() == db::Backend::PostgreSQL) {
        // Each statement is a round trip there: the write holds the stored
        // row first, answers its share as it stood and moves the work in
        // progress by the change.
        const Money now = money(tblOE_, "SUBTOTAL") + money(tblOE_, "FEDTAX");
        bool due = false, moved = false;
        was = writeTotalsMovingWorkInProgress(con, tblOE_, now, due, moved);
        if (!was.found) {
            if (storedShare(sys_.MainCon(), text(tblOE_, "NUMBER"), text(tblOE_, "TYPE")).found)
                throw refused();
            return;
        }
        // No balance row yet: made as any other move makes it.
        if (due && !moved)
            addWorkInProgress(was.cust, now - was.share);
        tx.commit();
        return;
    }
    was = storedShare(sys_.MainCon(), text(tblOE_, "NUMBER"), text(tblOE_, "TYPE"));
    if (!was.found)
        return;
    if (was.posted || !writeTotals(con, tblOE_, true))
        throw refused();
    // Work in progress follows the stored document, on its stored customer.
    if (was.counts) {
        const Money now = money(tblOE_, "SUBTOTAL") + money(tblOE_, "FEDTAX");
        if (now != was.share)
            addWorkInProgress(was.cust, now - was.share);
    }
    tx.commit();
}

void TdmNewInv::wireHeaderRules()
{
    // Field rules are attached whenever the header opens: its fields are made then.
    tblOE_.afterOpen = [this](db::DataSet &) { wireHeaderFields(); };
    tblOE_.beforeEdit = [this](db::DataSet &) { headerBeforeEdit(); };
    tblOE_.beforePost = [this](db::DataSet &) { headerBeforePost(); };
    tblOE_.afterScroll = [this](db::DataSet &) {
        FStatusChanged = false;
        // A header just written for the first time has no lines to count.
        if (newHeaderPosting_ && qryOEDet_.isEmpty())
            maxListOrder_ = 0;
        else
            maxListOrder_.reset();
    };
    tblOE_.beforeOpen = [this](db::DataSet &) { FStatusChanged = false; };
    tblOE_.onCalcFields = [this](db::DataSet &ds) { headerCalcFields(ds); };
}

void TdmNewInv::wireHeaderFields()
{
    // The salesman's two columns the header's rules read, by key: the change
    // just after the check finds the row the check read.
    auto salesman = std::make_shared<db::KeyLookup>(sys_.MainCon(), QStringLiteral("SALESMEN"), QStringList{QStringLiteral("SALESMAN")},
                                                    QStringList{QStringLiteral("DISCONTD"), QStringLiteral("COSTCENTER")});
    tblOE_[QStringLiteral("SALESMAN")].onValidate = [salesman](db::Field &f) {
        const QString name = f.asString();
        if (name.trimmed().isEmpty())
            return;
        salesman->forget(); // as stored now, whatever was read before
        const QVariantList *row = salesman->find({name});
        if (!row)
            throw EZarnException(6006, {344});
        if (salesman->value(*row, QStringLiteral("DISCONTD")).toBool())
            throw EZarnException(6356, {344});
    };
    tblOE_[QStringLiteral("SALESMAN")].onChange = [this, salesman](db::Field &f) {
        if (f.asString().trimmed().isEmpty())
            return;
        if (const QVariantList *row = salesman->find({f.asString()}))
            tblOE_[QStringLiteral("CostCenter")].setAsString(salesman->value(*row, QStringLiteral("COSTCENTER")).toString());
    };
    tblOE_[QStringLiteral("JOBNO")].onSetText = [](db::Field &f, const QString &t) {
        if (t.trimmed().isEmpty())
            f.clear();
        else
            f.setAsString(RightJustify(t.toUpper(), 6));
    };
    auto job = std::make_shared<db::KeyLookup>(sys_.MainCon(), QStringLiteral("JOBS"), QStringList{QStringLiteral("JOBNO")},
                                               QStringList{QStringLiteral("JOBNO")});
    tblOE_[QStringLiteral("JOBNO")].onValidate = [this, job](db::Field &f) {
        if (f.asString().trimmed().isEmpty() || tblOE_.isReadOnly())
            return;
        job->forget();
        if (!job->find({f.asString()}))
            throw EZarnException(6006, {152});
    };
    tblOE_[QStringLiteral("STATUS")].onChange = [this](db::Field &f) {
        const TDocType kind = DocType();
        if ((kind == dtQuote || kind == dtQuoteGroup) && f.asString() != FOldStatus)
            FStatusChanged = true;
    };
    tblOE_[QStringLiteral("UseCostPlus")].onChange = [this](db::Field &f) {
        if (f.asBoolean() && tblOE_[QStringLiteral("CostPlusPer")].isNull())
            tblOE_[QStringLiteral("CostPlusPer")].setAsFloat(sysNumber(sys_, "DEFCOSTMGN"));
    };
    tblOE_[QStringLiteral("ENTITY")].onSetText = [](db::Field &f, const QString &t) {
        if (t.trimmed().isEmpty())
            f.clear();
        else
            f.setAsString(RightJustify(t, f.size()).toUpper());
    };
    tblOE_[QStringLiteral("ENTITY")].onValidate = [this](db::Field &f) {
        if (sys_.MultiAcct() && editing(tblOE_) && !f.asString().trimmed().isEmpty()
            && !tblEntity_.findKey({f.asString()}))
            throw EZarnException(6006, {90});
    };
    // Header totals shown with the purchase tax on tax-inclusive documents.
    const auto totalWithTax = [this](const char *tax) {
        return [this, tax](const db::Field &f) {
            Money v = f.asMoney();
            if (flag(tblOE_, "TAXINCL") && !sysFlag(sys_, "EXCLCOST"))
                v += money(tblOE_, tax);
            return db::formatValue(db::FieldType::Money, QVariant::fromValue(v), sys_.GetPriceDisplayFormat());
        };
    };
    tblOE_[QStringLiteral("COST")].onGetText = totalWithTax("COSTFEDTAX");
    tblOE_[QStringLiteral("SALESCOST")].onGetText = totalWithTax("BUFFFEDTAX");
    tblOE_[QStringLiteral("CostPlusType")].onGetText = [](const db::Field &f) {
        if (f.isNull())
            return QString();
        switch (IntToCostPlusType(f.asInteger())) {
        case 0: return QStringLiteral("Markup %");
        case 1: return QStringLiteral("Margin %");
        default: return QString();
        }
    };
    tblOE_[QStringLiteral("TAXAUTH")].onChange = [this](db::Field &) { RecalcTotals(); };
    tblOE_[QStringLiteral("FINANCE")].onChange = [this](db::Field &) { RecalcTotals(); };
}

void TdmNewInv::SetCustomerChoice(const QString &typed)
{
    const QString id = typed.trimmed().isEmpty() ? QString() : RightJustify(typed, 6).toUpper();
    std::optional<TNewHeaderDefaults> defaults;
    if (!id.isEmpty()) {
        // The defaults a new header takes come with the check, in one read.
        QString entity;
        defaults = newHeaderDefaults(id, &entity);
        const bool visible = defaults && (FUserEntity.isEmpty() || entity.isEmpty() || entity == FUserEntity);
        if (!visible)
            throw EZarnException(6006, {27});
    }
    customerChoice_ = id;
    choiceDefaults_ = std::move(defaults);
}

std::optional<TdmNewInv::TNewHeaderDefaults> TdmNewInv::newHeaderDefaults(const QString &custId, QString *entity)
{
    static const QStringList columns{QStringLiteral("ENTITY"),  QStringLiteral("ONACCOUNT"), QStringLiteral("AUTOCOMP"),
                                     QStringLiteral("TAXINC"), QStringLiteral("TERMS"),     QStringLiteral("BUSRES")};
    // Made for this read alone: nothing read earlier is taken for stored now.
    db::KeyLookup cust(sys_.MainCon(), QStringLiteral("CUST"), {QStringLiteral("ID")}, columns);
    const QVariantList *row = cust.find({custId});
    if (!row)
        return std::nullopt;
    const auto value = [&](const char *column) { return cust.value(*row, QLatin1String(column)); };
    if (entity)
        *entity = value("ENTITY").toString().trimmed();
    return TNewHeaderDefaults{custId, value("TERMS").toString().trimmed(), value("ONACCOUNT").toBool(), value("AUTOCOMP").toBool(),
                              value("TAXINC").toBool(), value("BUSRES").toBool()};
}

QString TdmNewInv::CustomerBillTo(const QString &custId)
{
    CustomerRow c(sys_.MainCon(), custId);
    if (!c.found())
        return {};
    const bool business = flag(c.q, "BUSRES");
    QStringList lines{business ? c("COMPANY")
                               : ConcatWithSeperator({c("TITLE"), c("FIRSTNAME"), c("COMPANY")}, QStringLiteral(" "))};
    for (const char *f : {"ADDR1", "ADDR2"})
        if (!c(f).isEmpty())
            lines << c(f);
    lines << ConcatWithSeperator({c("CITY"), c("ZIP"), c("STATE")}, QStringLiteral(" "));
    const std::pair<const char *, const char *> phones[] = {{"Phone : ", "PHONE"}, {"Fax : ", "FAX"}, {"Mobile : ", "ALTPHONE"}};
    for (const auto &[label, f] : phones)
        if (!c(f).isEmpty())
            lines << QLatin1String(label) + c(f);
    return lines.join(QStringLiteral("\r\n"));
}

void TdmNewInv::NewDocument(TDocType kind, const QString &groupNumber)
{
    if (tblOE_.isReadOnly()) {
        for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&qryItemCuts_, &tblOEDTNote_, &qryOEDet_, &tblOENote_, &tblOE_})
            ds->close();
        tblOE_.setReadOnly(false);
        tblOENote_.setReadOnly(false);
        qryOEDet_.setRequestLive(true);
        for (db::DataSet *ds : std::initializer_list<db::DataSet *>{&tblOE_, &tblOENote_, &qryOEDet_, &tblOEDTNote_, &qryItemCuts_})
            ds->open();
    }
    // As the editor offers them: invoices and credit notes for levels 7 to 9.
    if (kind == dtInvoice || kind == dtCreditNote) {
        const int level = main_.AccessLevel().digitValue();
        if (level < 7 || level > 9)
            throw EZarnException(6665);
    }
    // The customer's defaults a new header takes: as read with the choice for
    // the first header after it, afresh for any other.
    std::optional<TNewHeaderDefaults> cust;
    if (choiceDefaults_ && choiceDefaults_->id == customerChoice_)
        cust = std::move(choiceDefaults_);
    else
        cust = newHeaderDefaults(customerChoice_);
    choiceDefaults_.reset();
    if (!cust)
        throw EZarnException(6006, {27});
    if (kind == dtGroupQuote)
        FGroupNumber = groupNumber;

    tblOE_.append();
    db::DataSet &oe = tblOE_;
    oe[QStringLiteral("ID")].setAsString(customerChoice_);
    oe[QStringLiteral("TYPE")].setAsString(sDocType(kind));
    const QDate today = Today();
    oe[QStringLiteral("DATE")].setAsDate(today);
    if (kind != dtInvoice)
        oe[QStringLiteral("REQDDATE")].setAsDate(today);
    if (kind == dtGroupQuote)
        oe[QStringLiteral("AREA")].setAsFloat(0);
    // Every Boolean is written: readers must never meet a null.
    for (const char *f : {"PRINTED", "POSTED", "COMPLETE", "INTERNAL", "STOCKTRANS", "UseCostPlus", "MessagedLateQuote",
                          "MessagedLateMeasure", "StockReturned"})
        oe[QLatin1String(f)].setAsBoolean(false);
    oe[QStringLiteral("CLOSED")].setAsBoolean(sysFlag(sys_, "OECLOSEINV"));
    oe[QStringLiteral("ONACCOUNT")].setAsBoolean(cust->onAccount);
    newHeaderCustomer_ = customerChoice_;
    newHeaderOnAccount_ = cust->onAccount;
    if (kind == dtInvoice)
        oe[QStringLiteral("COMPLETE")].setAsBoolean(cust->autoComplete);
    oe[QStringLiteral("TAXINCL")].setAsBoolean(cust->taxIncl);
    oe[QStringLiteral("TERMS")].setAsString(cust->terms);
    oe[QStringLiteral("CostPlusType")].setAsInteger(main_.UseMarginsForCostPlus() ? 1 : 0);
    if (sys_.MultiAcct()) {
        QString entity = FUserEntity;
        if (entity.isEmpty()) {
            db::Query q(sys_.MainCon(), QStringLiteral("SELECT ENTITY, OEDEFAULT FROM Entity ORDER BY ENTITY"));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                entity = text(q, "ENTITY");
                if (flag(q, "OEDEFAULT"))
                    break;
            }
        }
        oe[QStringLiteral("ENTITY")].setAsString(entity);
    }
    oe[QStringLiteral("DEFPOADDR")].setAsInteger(sysNumber(sys_, "DEFPOADDR"));

    takeNumber(kind);
    FStatusChanged = kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote;
    FOldStatus.clear();
    if (!cust->business)
        ApplyShipToChoice();
}

void TdmNewInv::takeNumber(TDocType kind)
{
    TSysNumbers numbers(sys_);
    db::Field &no = tblOE_[QStringLiteral("NUMBER")];
    switch (kind) {
    case dtInvoice:
        // An automatic number is checked once, by the save that stores it
        // (keepNumberDistinct), which moves on to the next free one; a typed
        // one is asked for and checked here.
        if (sysFlag(sys_, "AUTOGINVNO"))
            no.setAsString(NumberText(numbers.TakeSysNumber(QLatin1String(counters::Invoice.field), counters::Invoice.limit),
                                      no.size()));
        else
            numbers.SetNextInvoiceNumber(no);
        break;
    case dtOrder: numbers.SetNextOrderNumber(no); break;
    case dtBackOrder: numbers.SetNextBackOrderNumber(no); break;
    case dtQuote:
    case dtQuoteGroup:
    case dtGroupQuote: numbers.SetNextQuoteNumber(no); break;
    case dtCreditNote: numbers.SetNextCreditNumber(no); break;
    default: break;
    }
}

TdmNewInv::TStoredUnderNumber TdmNewInv::keepNumberDistinct()
{
    // Checked in the inserting unit, under the write lock: the number shown
    // since the document was begun may have been stored meanwhile by another
    // program (a typed number, a counter set back). An automatic number then
    // gives way to the next free one; a typed invoice number is refused, as
    // no question is asked inside the unit.
    db::Connection &con = *sys_.MainCon();
    const TDocType kind = DocType();
    // One statement: 4 for a header, 2 for notes, 1 for a commission row.
    const auto stored = [&] {
        return con
            .scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM OE WHERE NUMBER = :N AND TYPE = :T) THEN 4 ELSE 0 END "
                                   "+ CASE WHEN EXISTS (SELECT 1 FROM OENOTE WHERE NUMBER = :N AND TYPE = :T) THEN 2 ELSE 0 END "
                                   "+ CASE WHEN EXISTS (SELECT 1 FROM Commissn WHERE NUMBER = :N AND DOCTYPE = :T) THEN 1 ELSE 0 END"),
                    {{QStringLiteral("N"), text(tblOE_, "NUMBER")}, {QStringLiteral("T"), text(tblOE_, "TYPE")}})
            .toInt();
    };
    int found = stored();
    for (int tries = 0; found & 4; ++tries) {
        if ((kind == dtInvoice && !sysFlag(sys_, "AUTOGINVNO")) || tries >= 1000)
            throw EZarnException(6004, {8});
        takeNumber(kind);
        found = stored();
    }
    return {(found & 2) != 0, (found & 1) != 0};
}

void TdmNewInv::ApplyShipToChoice()
{
    const int choice = editor_.ShipToChoiceIndex();
    if (choice <= 0)
        return;
    const QString id = text(tblOE_, "ID");
    if (choice == 1) {
        CustomerRow c(sys_.MainCon(), id);
        if (!c.found())
            return;
        ensureEditing(tblOE_);
        const bool business = flag(c.q, "BUSRES");
        tblOE_[QStringLiteral("SHIPTO1")].setAsString(
            business ? c("COMPANY") : ConcatWithSeperator({c("FIRSTNAME"), c("COMPANY")}, QStringLiteral(" ")));
        tblOE_[QStringLiteral("SHIPTO2")].setAsString(c("ADDR1"));
        putAddressTail(tblOE_, c("ADDR2"), cityLine(c.q));
        tblOE_[QStringLiteral("TAXAUTH")].setAsString(c("TAXAUTH"));
        return;
    }
    db::Query s(sys_.MainCon(), QStringLiteral("SELECT * FROM SHIPTO WHERE ID = :ID AND [DESC] = :D"));
    s.setParam(QStringLiteral("ID"), id);
    s.setParam(QStringLiteral("D"), editor_.ShipToChoiceText());
    s.open();
    if (s.isEmpty())
        return;
    ensureEditing(tblOE_);
    tblOE_[QStringLiteral("SHIPTO1")].setAsString(text(s, "COMPANY").trimmed());
    tblOE_[QStringLiteral("SHIPTO2")].setAsString(text(s, "ADDR1").trimmed());
    putAddressTail(tblOE_, text(s, "ADDR2"), cityLine(s));
    tblOE_[QStringLiteral("SHIPTO5")].setAsString(text(s, "COMMENT1"));
    tblOE_[QStringLiteral("SHIPTO6")].setAsString(text(s, "COMMENT2"));
    tblOE_[QStringLiteral("TAXAUTH")].setAsString(text(s, "TAXAUTH"));
}

bool TdmNewInv::OpenDocument(const QString &number, TDocType kind)
{
    // A header found has moved: its lines and last list place followed it.
    // One not found leaves the header where it was; its lines are read again.
    // Opened again, its items are read afresh.
    lineItems_.forget();
    lineItemsKept_ = false;
    const bool found = tblOE_.findKey({RightJustify(number, 8), sDocType(kind)});
    if (!found) {
        qryOEDet_.refresh();
        maxListOrder_.reset();
    }
    return found;
}

void TdmNewInv::EditHeader()
{
    sys_.EditRecord(tblOE_);
}

void TdmNewInv::SetJobNoText(const QString &t)
{
    ensureEditing(tblOE_);
    tblOE_[QStringLiteral("JOBNO")].setText(t);
}

void TdmNewInv::headerBeforeEdit()
{
    completeAtEdit_ = flag(tblOE_, "COMPLETE");
    const TDocType kind = DocType();
    if (kind == dtQuote || kind == dtQuoteGroup)
        FOldStatus = text(tblOE_, "STATUS");
    FOldJobNo = text(tblOE_, "JOBNO");
}

void TdmNewInv::checkRequiredHeaderFields()
{
    const TDocType kind = DocType();
    QString list;
    if (text(tblOE_, "JOBNO").trimmed().isEmpty())
        list += requiredList({152});
    if (text(tblOE_, "SALESMAN").trimmed().isEmpty())
        list += requiredList({344});
    if (text(tblOE_, "CostCenter").trimmed().isEmpty())
        list += requiredList({2});
    if ((kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote) && text(tblOE_, "STATUS").trimmed().isEmpty())
        list += requiredList({350});
    const QDate date = tblOE_[QStringLiteral("DATE")].asDate();
    if (!date.isValid())
        list += requiredList({4});
    if (flag(tblOE_, "UseCostPlus") && tblOE_[QStringLiteral("CostPlusPer")].isNull())
        list += QLatin1Char('\r') + tblOE_[QStringLiteral("CostPlusType")].displayText() + QLatin1Char(',');
    if (kind == dtGroupQuote && tblOE_[QStringLiteral("AREA")].isNull())
        list += requiredList({97});
    if (!list.isEmpty())
        throw EZarnException(6009, {}, {requiredListText(list)});
}

bool TdmNewInv::hasRight(int right) const
{
    return CheckRights(FUserName, right, *sys_.MainCon());
}

void TdmNewInv::checkHeaderGates()
{
    bool printed = false, onAccount = false;
    QDate date;
    if (tblOE_.state() == db::DataSetState::Insert) {
        date = Today();
        // The default the header took when begun, unless its customer changed since.
        if (!newHeaderCustomer_.isEmpty() && text(tblOE_, "ID") == newHeaderCustomer_) {
            onAccount = newHeaderOnAccount_;
        } else {
            CustomerRow cust(sys_.MainCon(), text(tblOE_, "ID"), "ONACCOUNT");
            onAccount = cust.found() && flag(cust.q, "ONACCOUNT");
        }
    } else {
        db::Query q(sys_.MainCon(), QStringLiteral("SELECT PRINTED, [DATE], ONACCOUNT FROM OE WHERE NUMBER = :N AND TYPE = :T"));
        q.setParam(QStringLiteral("N"), text(tblOE_, "NUMBER"));
        q.setParam(QStringLiteral("T"), text(tblOE_, "TYPE"));
        q.open();
        if (q.isEmpty())
            return;
        printed = flag(q, "PRINTED");
        onAccount = flag(q, "ONACCOUNT");
        date = q[QStringLiteral("DATE")].asDate();
    }
    if (!printed && flag(tblOE_, "PRINTED") && main_.AccessLevel() != QLatin1Char('9'))
        throw EZarnException(6661);
    if (tblOE_[QStringLiteral("DATE")].asDate() != date && !hasRight(41))
        throw EZarnException(6662);
    if (flag(tblOE_, "ONACCOUNT") != onAccount && !hasRight(77))
        throw EZarnException(6663);
}

void TdmNewInv::headerBeforePost()
{
    if (!text(tblOE_, "NUMBER").trimmed().isEmpty() && !text(tblOE_, "TYPE").trimmed().isEmpty() && editing(tblOE_)) {
        checkRequiredHeaderFields();
        // Before the engine's own mark of a printed document below.
        checkHeaderGates();
        if (!CheckMinimumMargin())
            throw EZarnException(6411);
        const TDocType kind = DocType();
        if ((kind == dtQuote || kind == dtQuoteGroup) && FStatusChanged)
            writeJobStatus();
        if (!flag(tblOE_, "PRINTED"))
            tblOE_[QStringLiteral("PRINTED")].setAsBoolean(FPrintedPending);
    }
    FStatusChanged = false;
    if (tblOE_.state() == db::DataSetState::Insert || text(tblOE_, "JOBNO") != FOldJobNo)
        editor_.SetReloadTree(true);
    FOEStateBeforePost = tblOE_.state();
}

void TdmNewInv::writeJobStatus()
{
    db::Connection &con = *sys_.MainCon();
    const QString status = text(tblOE_, "STATUS");
    if (DocType() == dtQuoteGroup)
        con.execute(QStringLiteral("UPDATE OE SET STATUS = :S WHERE TYPE = :M AND NUMBER IN "
                                   "(SELECT QUOTE FROM OEQuoteGrps WHERE PARENT = :P)"),
                    {{QStringLiteral("S"), status.left(1)},
                     {QStringLiteral("M"), QStringLiteral("M")},
                     {QStringLiteral("P"), text(tblOE_, "NUMBER")}});
    WriteJobQuoteStatus(sys_.MainCon(), text(tblOE_, "JOBNO"), money(tblOE_, "SUBTOTAL"), status, Today(), [] {
        QString reason;
        AskLostReason(reason);
        return reason;
    });
}

void WriteJobQuoteStatus(const db::ConnectionPtr &con, const QString &jobNo, Money subTotal, const QString &status,
                         const QDate &today, const std::function<QString()> &lostReason)
{
    db::Table js(con, QStringLiteral("JOBQSTATUS"));
    js.setIndexName(QStringLiteral("FK_JOBNO"));
    js.open();
    if (js.findKey({jobNo})) {
        // Another quote of the job may be saving this row at the same
        // moment: waited for a little while, as for the write lock, before
        // the save is refused (6034).
        EditWithRetry(js, kJobStatusLockSeconds);
    } else {
        js.append();
        js[QStringLiteral("JOBNO")].setAsString(jobNo);
    }
    js[QStringLiteral("JVALUE")].setAsMoney(subTotal);
    if (!status.isEmpty()) {
        if (const char *col = statusColumn(status.at(0))) {
            js[QLatin1String(col)].setAsDate(today);
            if (status.at(0).toUpper() == QLatin1Char('L'))
                js[QStringLiteral("COMPETITOR")].setAsString(lostReason ? lostReason() : QString());
        }
    }
    // A job status row that cannot be written refuses the save.
    js.post();
}

void TdmNewInv::addWorkInProgress(const QString &custId, Money amount)
{
    db::Connection &con = *sys_.MainCon();
    const db::Params p{{QStringLiteral("A"), QVariant::fromValue(amount)}, {QStringLiteral("C"), custId}};
    const QString add = QStringLiteral("UPDATE CustBal SET WIP = COALESCE(WIP, 0) + :A WHERE CUSTID = :C");
    if (con.execute(add, p) > 0)
        return;
    // No balance row yet: another program may be making it at this moment
    // (nothing keeps a customer to one row). The customer's row, held by a
    // write until this unit ends, lets one program make it; the other finds
    // it once the first has committed.
    holdCustomerRow(con, custId);
    if (con.execute(add, p) == 0)
        con.execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP) VALUES (:C, :A)"), p);
}

void TdmNewInv::holdCustomer(const QString &custId)
{
    // The customer's row stays held until the unit ends: Contact Management's
    // delete, which holds it before its checks, either comes first (and the
    // row is gone here) or sees this document once it may go on.
    if (!holdCustomerRow(*sys_.MainCon(), custId))
        throw EZarnException(16052);
}

void TdmNewInv::SaveHeader()
{
    if (!editing(tblOE_))
        return;
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    const bool inserting = tblOE_.state() == db::DataSetState::Insert;
    // The document's share of work in progress as stored, before this save.
    QString oldCust;
    Money oldShare;
    // Posted as stored, whatever the header read when it was opened: a
    // posted document has no share to keep.
    bool posted = flag(tblOE_, "POSTED");
    if (!inserting) {
        // A completion is changed with its stock (CompleteDocument); one set
        // on the header is saved only while the document is not posted.
        if (flag(tblOE_, "COMPLETE") != completeAtEdit_) {
            [[maybe_unused]] const TUnpostedHold held = holdUnposted();
        }
        const StoredShare was = storedShare(sys_.MainCon(), text(tblOE_, "NUMBER"), text(tblOE_, "TYPE"));
        oldCust = was.cust;
        oldShare = was.share;
        posted = posted || was.posted;
    }
    const QString newCust = text(tblOE_, "ID");
    if (inserting || (!oldCust.isEmpty() && oldCust != newCust))
        holdCustomer(newCust);
    Money newShare;
    if (countsInWorkInProgress(text(tblOE_, "TYPE").trimmed()) && !posted)
        newShare = money(tblOE_, "SUBTOTAL") + money(tblOE_, "FEDTAX");
    if (!oldCust.isEmpty() && oldCust != newCust) {
        if (!oldShare.isZero())
            addWorkInProgress(oldCust, -oldShare);
        if (!newShare.isZero())
            addWorkInProgress(newCust, newShare);
    } else if (newShare != oldShare) {
        addWorkInProgress(newCust, newShare - oldShare);
    }
    // Line posts stored totals already; the save writes them whatever the
    // header row remembers of its values when the edit began.
    if (inserting) {
        newHeaderStored_ = keepNumberDistinct();
        // Before the row: the notes follow the header as it moves onto it.
        writeNewHeaderTerms(newHeaderStored_.note);
    } else {
        writeTotals(con, tblOE_, false);
    }
    {
        newHeaderPosting_ = inserting;
        const auto posted = qScopeGuard([this] { newHeaderPosting_ = false; });
        tblOE_.post();
    }
    headerAfterPost(inserting);
    tx.commit();
    // A new header gives the lines their document: the post moved the header
    // onto the row written, and the lines followed it then.
    if (inserting)
        newHeaderCustomer_.clear();
    else
        qryOEDet_.refresh();
}

void TdmNewInv::writeNewHeaderTerms(bool noteStored)
{
    const QString terms = text(tblOE_, "TERMS");
    if (terms.trimmed().isEmpty())
        return;
    db::Connection &con = *sys_.MainCon();
    db::Params p = headerKey();
    if (!noteStored) {
        // No notes under the number yet: the terms' row (one at most: DESC is
        // its key) gives the note its text in the same statement; no row, no note.
        p.insert(QStringLiteral("D"), terms);
        con.execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, TERMS) SELECT :N, :T, LONGDESC FROM TERMS WHERE [DESC] = :D"), p);
        return;
    }
    const QVariant longDesc = con.scalar(QStringLiteral("SELECT LONGDESC FROM TERMS WHERE [DESC] = :D"), {{QStringLiteral("D"), terms}});
    if (!longDesc.isValid())
        return;
    p.insert(QStringLiteral("L"), longDesc);
    if (!con.execute(QStringLiteral("UPDATE OENOTE SET TERMS = :L WHERE NUMBER = :N AND TYPE = :T"), p))
        con.execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, TERMS) VALUES (:N, :T, :L)"), p);
}

void TdmNewInv::CancelHeader()
{
    if (!editing(tblOE_))
        return;
    tblOE_.cancel();
    // Line posts have stored the totals of the lines they kept.
    if (!tblOE_.isEmpty())
        tblOE_.refresh();
}

} // namespace zarn::orders
