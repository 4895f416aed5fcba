/*
 * Builds a new sales document from an existing one and writes it to the database. Execute opens
 * the source header and lines, takes a new number, and then turns header, notes, lines, kit
 * components, stock changes and cuts into SQL statements queued in lines_. The document rows are
 * not touched until that list is run at the end, so a refusal or a cancelled dialog while building
 * leaves them as they were. The order of the steps matters: the header step sets the tax and
 * completion flags that the line steps read, and one running counter links lines to their
 * components, notes and cuts.
 */
#include "zarn/orders/NewInvCopyDoc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/StatementList.h"
#include "zarn/orders/DocumentTotals.h"
#include "zarn/db/Table.h"
#include "zarn/orders/CopyDialogs.h"
#include "zarn/orders/DocumentDependants.h"
#include "zarn/orders/NewInvSetItemLocs.h"
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>

namespace zarn::orders {

using db::Money;
using sqlstatements::AddSQLValue;

namespace {

// Document numbers are right-justified to this width before they are compared or stored. The
// Number column of the work table in chooseStockLocations is VARCHAR(8) and has to hold them.
constexpr int NumberWidth = 8;

// Besides grouping the quote types, this decides which quantity column counts: quote kinds use
// QtyOrder, while the other kinds use QtyShip.
bool isQuoteKind(TDocType k)
{
    return k == dtQuote || k == dtQuoteGroup || k == dtGroupQuote;
}

// Kinds whose lines queue stock changes. A back order is not among them, and neither is any quote
// kind, so a line that reaches AddStockStatements has its quantity in QtyShip.
bool stockTarget(TDocType k)
{
    return k == dtInvoice || k == dtOrder || k == dtCreditNote;
}

QString key(const QString &number, const QString &type, double recordNo)
{
    return number + QLatin1Char('|') + type + QLatin1Char('|') + QString::number(recordNo);
}

// Puts arg in place of the %s of the pattern and throws, so callers need no return after it.
[[noreturn]] void refuse(const char *pattern, const QString &arg)
{
    throw EZarnException(QLatin1String(pattern), QVariantList{arg});
}

// Adds one text to a list of notes inserted by a copy.
void addText(sqlstatements::TSQLInsert &ins, const char *column, const QString &value, bool onlyWhenSet)
{
    if (!onlyWhenSet || !value.trimmed().isEmpty())
        ins.Add(QLatin1String(column), value);
}

} // namespace

// ParentRec is the RecordNo of the new line the note belongs to, not that of the source line. A
// text that is empty or only blanks is left out of the insert, but the row itself is still made
// with its key columns.
void BuildOEDetNoteInsert(const QString &Number, const QString &Type, const QString &Item, const QString &Notes,
                          const QString &PODesc, int ParentRec, sqlstatements::TSQLStatement &Statement)
{
    sqlstatements::TSQLInsert ins(QStringLiteral("OEDTNote"));
    ins.Add(QStringLiteral("Number"), Number);
    ins.Add(QStringLiteral("\"Type\""), Type);
    ins.Add(QStringLiteral("Item"), Item);
    ins.Add(QStringLiteral("ParentRec"), ParentRec);
    addText(ins, "Notes", Notes, true);
    addText(ins, "PODesc", PODesc, true);
    Statement = ins.Statement();
}

// Only texts that are not empty become columns. Unlike the line notes, a text of blanks counts as
// set here. With all seven empty the statement would still insert a row of keys, which is why
// buildNotes checks for that first.
void BuildOENoteInsert(const QString &Number, const QString &Type, const QString &Comments, const QString &MeasrDesc,
                       const QString &DocDesc, const QString &LayDesc, const QString &Picking, const QString &SetText,
                       const QString &Terms, sqlstatements::TSQLStatement &Statement)
{
    sqlstatements::TSQLInsert ins(QStringLiteral("OENote"));
    ins.Add(QStringLiteral("Number"), Number);
    ins.Add(QStringLiteral("\"Type\""), Type);
    const std::pair<const char *, const QString *> texts[] = {
        {"Comments", &Comments}, {"MeasrDesc", &MeasrDesc}, {"DocDesc", &DocDesc}, {"LayDesc", &LayDesc},
        {"Picking", &Picking},   {"SetText", &SetText},     {"Terms", &Terms}};
    for (const auto &[column, value] : texts)
        if (!value->isEmpty())
            ins.Add(QLatin1String(column), *value);
    Statement = ins.Statement();
}

// Works on its own clone of the main connection, which serves the reads and the final run. Both
// numbers are trimmed, upper-cased and justified here, so the queries can compare them directly
// with the stored ones. GroupNumber matters only when the target is a member quote.
TdmNewInvCopyDoc::TdmNewInvCopyDoc(TdmSys &sys, const QString &GroupNumber, const QString &SourceNumber,
                                   TDocType SourceKind, TDocType TargetKind, QObject *parent)
    : QObject(parent), adsCon(sys.MainCon()->clone()), sys_(sys),
      groupNumber_(RightJustify(GroupNumber.trimmed().toUpper(), NumberWidth)),
      sourceNumber_(RightJustify(SourceNumber.trimmed().toUpper(), NumberWidth)), sourceKind_(SourceKind),
      targetKind_(TargetKind), srcLetter_(sDocType(SourceKind)), tgtLetter_(sDocType(TargetKind))
{
}

TdmNewInvCopyDoc::~TdmNewInvCopyDoc() = default;

// The field name is put into the SQL text as it stands, so pass only fixed column names of Sys. A
// null setting reads as false.
bool TdmNewInvCopyDoc::sysFlag(const char *field)
{
    // Read as stored now: another program may have changed the settings.
    return adsCon->scalar(QStringLiteral("SELECT %1 FROM Sys").arg(QLatin1String(field))).toBool();
}

QString TdmNewInvCopyDoc::kindName(TDocType kind) const
{
    return GetDocName(kind);
}

// The :N and :T values that most statements here use to find a document. Callers copy the result
// and add further parameters of their own.
db::Params TdmNewInvCopyDoc::doc(const QString &number, const QString &type) const
{
    return {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}};
}

// Either returns true or leaves by an exception; there is no false result. Refusals, a cancelled
// location dialog and a failed statement all come out as exceptions.
bool TdmNewInvCopyDoc::Execute()
{
    // The source is deleted only when a quote kind becomes an invoice and the DELQUOTE setting is
    // on. A quote copied to an order stays.
    deleteSource_ = isQuoteKind(sourceKind_) && targetKind_ == dtInvoice && sysFlag("DELQUOTE");
    // The group options come before openSource, so the line query, which filters on QGConfirm,
    // reads the rows as they stand once the options are done.
    if (sourceKind_ == dtQuoteGroup)
        ExecuteQuoteGroupOptions(sourceNumber_);
    // Keep this order. takeNewNumber empties the statement list, so nothing may be queued before
    // it, and buildHeader sets taxIncl_ and targetCompleted_, on which the amounts and item checks
    // of buildLines depend.
    openSource();
    takeNewNumber();
    buildHeader();
    buildLines();
    // Queued last because the first statement of the list updates the source header. With the row
    // already gone that update would change nothing, and a statement that changes no row fails the
    // copy.
    if (deleteSource_)
        addDeleteSource();
    try {
        sqlstatements::RunSQLLines(lines_, *adsCon);
    } catch (const db::StatementListError &e) {
        // The statement with the values it was given, for whoever reads the message.
        const db::Params &values = lines_.Line(e.index()).Params();
        // Gives entries such as ":T = I". Money values have to be taken out of the variant and
        // formatted with four decimals, while the other values use the plain string conversion.
        QStringList shown;
        for (auto it = values.begin(); it != values.end(); ++it)
            shown << QStringLiteral(":%1 = %2").arg(it.key(), it.value().metaType() == QMetaType::fromType<Money>()
                                                                  ? it.value().value<Money>().toString(4)
                                                                  : it.value().toString());
        // The caught error is passed along as the cause. std::current_exception only finds it
        // while this handler is running.
        throw EZarnException(QStringLiteral("SQL Failed.\r") + e.sql()
                                 + (shown.isEmpty() ? QString() : QStringLiteral("\r") + shown.join(QStringLiteral(", "))),
                             std::current_exception());
    }
    // Told only after the list has run without error. The flag is set in buildLine when a stock
    // item was replaced by its parent item.
    if (stockPutBack_)
        ui::showMessage(ui::MessageKind::Info, 5231, LoadZarnResString(5231));
    return true;
}

// ---- header ------------------------------------------------------------------------

void TdmNewInvCopyDoc::openSource()
{
    // Opens the header and then the top-level lines of the source. Both queries stay open as
    // members, because the header is read again while the lines are built.
    qrySrcHdr_ = std::make_unique<db::Query>(
        adsCon, QStringList{QStringLiteral("SELECT Type, Number, TaxAuth, ShipTo1, ShipTo2, ShipTo3, ShipTo4, ShipTo5, ShipTo6, DefPOAddr,"),
                            QStringLiteral("Entity, SalesMan, CostCenter, OnAccount, Closed, Terms, Margin, ApprovedBy,"),
                            QStringLiteral("Finance, FinanceTot, JobNo, TaxIncl, ReqdDate, Status, ID, UseCostPlus, CostPlusPer, CostPlusType"),
                            QStringLiteral("FROM OE"), QStringLiteral("WHERE Number = :Number"), QStringLiteral("AND Type = :Type;")}
                    .join(QLatin1Char('\n')));
    qrySrcHdr_->setParam(QStringLiteral("Number"), sourceNumber_);
    qrySrcHdr_->setParam(QStringLiteral("Type"), srcLetter_);
    qrySrcHdr_->open();
    // Without a header row there is nothing to copy, so this stops before a number is taken.
    if (qrySrcHdr_->eof())
        throw EZarnException(6006, {335});
    qrySrcDtl_ = std::make_unique<db::Query>(adsCon);
    // A quote group has no lines of its own to read here: they come from its member quotes through
    // OEQuoteGrps, and only those marked QGConfirm. Lines with a ParentRec are kit components and
    // are left out in both queries, since buildKitComponents reads them under their kit.
    if (sourceKind_ == dtQuoteGroup) {
        qrySrcDtl_->setSql(QStringLiteral("SELECT D.* FROM OEDet D, OEQuoteGrps G "
                                          "WHERE D.Number = G.Quote AND D.Type = G.QuoteType AND G.Parent = :Number "
                                          "AND G.ParentType = 'G' AND D.ParentRec IS NULL AND D.QGConfirm = TRUE "
                                          "ORDER BY D.Number, D.ListOrder, D.RecordNo"));
    } else {
        qrySrcDtl_->setSql(QStringLiteral("SELECT * FROM OEDet WHERE Number = :Number AND Type = :Type "
                                          "AND ParentRec IS NULL ORDER BY Number, ListOrder, RecordNo"));
        // Set in this branch only, as the group query has no :Type parameter.
        qrySrcDtl_->setParam(QStringLiteral("Type"), srcLetter_);
    }
    qrySrcDtl_->setParam(QStringLiteral("Number"), sourceNumber_);
    qrySrcDtl_->open();
}

// Each target kind draws from its own number series, and the quote kinds share one through the
// default case. The number is needed first, as the queued rows carry it as their key or as a link.
void TdmNewInvCopyDoc::takeNewNumber()
{
    TSysNumbers numbers(sys_);
    switch (targetKind_) {
    case dtInvoice: newNumber_ = numbers.NextInvoiceNumber(NumberWidth); break;
    case dtOrder: newNumber_ = numbers.NextOrderNumber(NumberWidth); break;
    case dtBackOrder: newNumber_ = numbers.NextBackOrderNumber(NumberWidth); break;
    case dtCreditNote: newNumber_ = numbers.NextCreditNumber(NumberWidth); break;
    default: newNumber_ = numbers.NextQuoteNumber(NumberWidth); break;
    }
    newNumber_ = RightJustify(newNumber_.trimmed(), NumberWidth);
    // Drops whatever an earlier run left in the list, so that a second Execute does not repeat
    // those statements.
    lines_.Clear();
}

// Queues the header in steps: the link on the source, the insert, then updates for values that are
// not always set. The updates find the new row by number and type, so they must stay behind the
// insert.
void TdmNewInvCopyDoc::buildHeader()
{
    db::Query &src = *qrySrcHdr_;
    const auto text = [](db::DataSet &ds, const char *f) { return ds[QLatin1String(f)].asString(); };
    {
        // The source points forward to the copy through NumberTo and TypeTo. The new header points
        // back through NumberFrom and TypeFrom below.
        db::Params p = doc(sourceNumber_, srcLetter_);
        p.insert(QStringLiteral("NT"), newNumber_);
        p.insert(QStringLiteral("TT"), tgtLetter_);
        lines_.AddSQL(QStringLiteral("UPDATE OE SET NumberTo = :NT, TypeTo = :TT WHERE Number = :N AND Type = :T"), p);
    }

    // The header values come from the group for a member quote.
    db::DataSet *from = &src;
    // The kind named in the refusals. It changes together with the header the values come from, so
    // that a message about a missing job number names the group when the group lacks it.
    TDocType checkedKind = sourceKind_;
    // A member quote needs an existing group. Job, sales person, cost center, shipping address,
    // terms and tax-inclusive flag then come from the group, while customer ID, tax authority and
    // cost-plus values still come from the source.
    if (targetKind_ == dtGroupQuote) {
        qryGroupHdr_ = std::make_unique<db::Query>(adsCon, QStringLiteral("SELECT * FROM OE WHERE Number = :N AND Type = 'G'"));
        qryGroupHdr_->setParam(QStringLiteral("N"), groupNumber_);
        qryGroupHdr_->open();
        if (qryGroupHdr_->eof())
            throw EZarnException(6073, {15});
        from = qryGroupHdr_.get();
        checkedKind = dtQuoteGroup;
    }
    // These three must be filled in on the header that supplies them; a value of blanks counts as
    // missing.
    if (text(*from, "JobNo").trimmed().isEmpty())
        refuse("The Job Number is not set on the source %s", kindName(checkedKind));
    if (text(*from, "SalesMan").trimmed().isEmpty())
        refuse("The Sales Person is not set on the source %s", kindName(checkedKind));
    if (text(*from, "CostCenter").trimmed().isEmpty())
        refuse("The Cost Center is not set on the source %s", kindName(checkedKind));

    sqlstatements::TOEInsertValues v;
    v.Number = newNumber_;
    v.Type = tgtLetter_;
    v.ID = text(src, "ID");
    v.NumberFrom = sourceNumber_;
    v.TypeFrom = srcLetter_;
    v.TaxAuth = text(src, "TaxAuth");
    v.Date = Today();
    v.DefPOAddr = src[QStringLiteral("DefPOAddr")].asInteger();
    v.Closed = src[QStringLiteral("Closed")].asBoolean();
    v.UseCostPlus = src[QStringLiteral("UseCostPlus")].asBoolean();
    v.CostPlusPer = src[QStringLiteral("CostPlusPer")].asFloat();
    v.CostPlusType = src[QStringLiteral("CostPlusType")].asInteger();
    v.JobNo = text(*from, "JobNo");
    v.SalesMan = text(*from, "SalesMan");
    v.CostCenter = text(*from, "CostCenter");
    v.ShipTo1 = text(*from, "ShipTo1");
    v.ShipTo2 = text(*from, "ShipTo2");
    v.ShipTo3 = text(*from, "ShipTo3");
    v.ShipTo4 = text(*from, "ShipTo4");
    v.ShipTo5 = text(*from, "ShipTo5");
    v.ShipTo6 = text(*from, "ShipTo6");
    v.Terms = text(*from, "Terms");
    v.Entity = text(*from, "Entity");
    v.OnAccount = (*from)[QStringLiteral("OnAccount")].asBoolean();
    v.TaxIncl = (*from)[QStringLiteral("TaxIncl")].asBoolean();
    // The status carries over only from quote kind to quote kind, or from the group to its new
    // member. For other targets v.Status is left untouched.
    if (targetKind_ == dtGroupQuote || (isQuoteKind(targetKind_) && isQuoteKind(sourceKind_)))
        v.Status = text(*from, "Status");
    // Kept for the lines, whose amounts before tax depend on it. Because it is the value written
    // to the new header, header and lines follow the same tax rule.
    taxIncl_ = v.TaxIncl;
    sqlstatements::TSQLStatement oe;
    sqlstatements::OEInsertSQL(v, oe);
    lines_.AddSQL(oe);

    const db::Params target = doc(newNumber_, tgtLetter_);
    // A credit note is complete from the start. The flag also makes CheckItemAllowed refuse kits,
    // so it must be set before the lines are built.
    if (targetKind_ == dtCreditNote) {
        targetCompleted_ = true;
        db::Params p = target;
        p.insert(QStringLiteral("D"), Today());
        lines_.AddSQL(QStringLiteral("UPDATE OE SET Complete = TRUE, LayDate = :D WHERE Number = :N AND Type = :T"), p);
    }

    // Collects the optional columns into one UPDATE. ReqdDate is added in every case, so the SET
    // list is never empty and the statement stays valid even when nothing else is set.
    QString set;
    db::Params p = target;
    if (!src[QStringLiteral("Finance")].isNull() && src[QStringLiteral("Finance")].asFloat() != 0) {
        AddSQLValue(set, QStringLiteral("Finance = :Finance"), false);
        p.insert(QStringLiteral("Finance"), src[QStringLiteral("Finance")].asFloat());
    }
    AddSQLValue(set, QStringLiteral("ReqdDate = :ReqdDate"), false);
    // Only an invoice keeps the required date of its source; the other kinds start with today.
    p.insert(QStringLiteral("ReqdDate"), targetKind_ == dtInvoice ? src[QStringLiteral("ReqdDate")].asDate() : Today());
    if (src[QStringLiteral("Margin")].asFloat() != 0) {
        AddSQLValue(set, QStringLiteral("Margin = :Margin"), false);
        p.insert(QStringLiteral("Margin"), src[QStringLiteral("Margin")].asFloat());
    }
    if (!text(src, "ApprovedBy").trimmed().isEmpty()) {
        AddSQLValue(set, QStringLiteral("ApprovedBy = :ApprovedBy"), false);
        p.insert(QStringLiteral("ApprovedBy"), text(src, "ApprovedBy"));
    }
    lines_.AddSQL(QStringLiteral("UPDATE OE SET %1 WHERE Number = :N AND Type = :T").arg(set), p);

    // Invoices and credit notes get a commission row with all four amounts at zero.
    if (targetKind_ == dtInvoice || targetKind_ == dtCreditNote) {
        sqlstatements::TSQLInsert c(QStringLiteral("Commissn"));
        c.Add(QStringLiteral("SalesMan"), v.SalesMan);
        c.Add(QStringLiteral("ID"), v.ID);
        c.Add(QStringLiteral("Number"), newNumber_);
        c.Add(QStringLiteral("DocType"), tgtLetter_);
        for (const char *amount : {"Amount", "Cost", "Commission", "Bal"})
            c.Add(QLatin1String(amount), QVariant::fromValue(Money()));
        lines_.AddSQL(c.Statement());
    }
    // Ties the new quote to its group. openSource and buildNotes find the members of a group
    // through rows like this one, by Parent and ParentType 'G'.
    if (targetKind_ == dtGroupQuote) {
        sqlstatements::TSQLInsert g(QStringLiteral("OEQuoteGrps"));
        g.Add(QStringLiteral("Parent"), groupNumber_);
        g.Add(QStringLiteral("Customer"), v.ID);
        g.Add(QStringLiteral("Quote"), newNumber_);
        g.Add(QStringLiteral("ParentType"), QStringLiteral("G"));
        g.Add(QStringLiteral("QuoteType"), QStringLiteral("M"));
        lines_.AddSQL(g.Statement());
    }
    buildNotes();
}

// Gathers the document's texts and queues one OENote row for the copy, or none when all are empty.
void TdmNewInvCopyDoc::buildNotes()
{
    // The order must match the text parameters of BuildOENoteInsert, since the array is passed on
    // by position. Terms has to stay last, because the merge below stops one short of it.
    static const char *const columns[] = {"Comments", "MeasrDesc", "DocDesc", "LayDesc", "Picking", "SetText", "Terms"};
    QString texts[7];
    db::Query note(adsCon, QStringLiteral("SELECT * FROM OENote WHERE Number = :N AND Type = :T"));
    note.setParam(QStringLiteral("N"), sourceNumber_);
    note.setParam(QStringLiteral("T"), srcLetter_);
    note.open();
    if (!note.eof())
        for (int i = 0; i < 7; ++i)
            texts[i] = note[QLatin1String(columns[i])].asString();
    if (sourceKind_ == dtQuoteGroup) {
        // Each member's texts under a title of its own; terms are not merged.
        db::Query members(adsCon, QStringLiteral("SELECT DISTINCT D.Number, D.Type FROM OEDet D, OEQuoteGrps G "
                                                 "WHERE D.Number = G.Quote AND D.Type = G.QuoteType AND G.Parent = :P "
                                                 "AND G.ParentType = 'G' AND D.QGConfirm = TRUE ORDER BY D.Number"));
        members.setParam(QStringLiteral("P"), sourceNumber_);
        db::Query member(adsCon, QStringLiteral("SELECT N.*, A.[Desc] AreaDesc FROM OE O "
                                                "JOIN OENote N ON N.Number = O.Number AND N.Type = O.Type "
                                                "LEFT JOIN OEArea A ON A.Code = O.Area "
                                                "WHERE O.Number = :N AND O.Type = :T"));
        // One query is reused for all members, so it is closed before new parameters are set.
        // DISTINCT in the outer query gives each member once, however many confirmed lines it has.
        for (members.open(); !members.eof(); members.next()) {
            member.close();
            member.setParam(QStringLiteral("N"), members[QStringLiteral("Number")].asString());
            member.setParam(QStringLiteral("T"), members[QStringLiteral("Type")].asString());
            member.open();
            // The inner join on OENote gives no row for a member without notes, and such a member
            // adds nothing, not even a title. A missing area only leaves the title without its
            // description.
            if (member.eof())
                continue;
            const QString title = QStringLiteral("Quote # ") + members[QStringLiteral("Number")].asString().trimmed()
                                  + QLatin1Char(' ') + member[QStringLiteral("AreaDesc")].asString();
            // The title goes in only in front of a text that exists. With "A" already gathered,
            // title "Quote # 12 Hall" and member text "B", the result is three lines: A, the
            // title, B. Texts of the group itself come first, without a title.
            for (int i = 0; i < 6; ++i) {
                const QString add = member[QLatin1String(columns[i])].asString();
                if (add.isEmpty())
                    continue;
                QStringList parts;
                if (!texts[i].isEmpty())
                    parts << texts[i];
                parts << title << add;
                texts[i] = parts.join(QStringLiteral("\r\n"));
            }
        }
    }
    bool any = false;
    for (const QString &t : texts)
        any = any || !t.isEmpty();
    if (!any)
        return;
    sqlstatements::TSQLStatement s;
    BuildOENoteInsert(newNumber_, tgtLetter_, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], s);
    lines_.AddSQL(s);
}

void TdmNewInvCopyDoc::addDeleteSource()
{
    // The quote's own rows go with it.
    const db::Params p = doc(sourceNumber_, srcLetter_);
    for (const TDocumentDependant &d : DocumentDependants())
        lines_.AddSQL(DocumentDependantDelete(d), p, true);
    // The header goes after its dependants, which are deleted by the same number and type.
    lines_.AddSQL(QStringLiteral("DELETE FROM OE WHERE Number = :N AND Type = :T"), p);
}

// ---- look-ups ------------------------------------------------------------------------

std::optional<TdmNewInvCopyDoc::ItemInfo> TdmNewInvCopyDoc::lookupItem(const QString &item)
{
    // The left join keeps items whose class is missing; their classVend is then empty. An item
    // code that is not on file gives nullopt, and the caller decides what to do.
    db::Query q(adsCon, QStringLiteral("SELECT I.Item, I.Onhand, I.ParentItem, I.Type, I.Class, I.[Desc], C.Vendor ClassVend "
                                       "FROM Item I LEFT JOIN ItemClass C ON C.Class = I.Class WHERE I.Item = :I"));
    q.setParam(QStringLiteral("I"), item);
    q.open();
    if (q.eof())
        return std::nullopt;
    ItemInfo info;
    info.item = q[QStringLiteral("Item")].asString();
    info.desc = q[QStringLiteral("Desc")].asString();
    info.parentItem = q[QStringLiteral("ParentItem")].asString();
    info.classVend = q[QStringLiteral("ClassVend")].asString();
    info.type = q[QStringLiteral("Type")].asInteger();
    info.onhand = q[QStringLiteral("Onhand")].asFloat();
    return info;
}

// Callers pass the item that will stand on the new line. A stock item that buildLine has replaced
// by its parent is therefore judged as the parent, which can let it onto a quote that would refuse
// the stock item itself.
void TdmNewInvCopyDoc::CheckItemAllowed(const ItemInfo &item)
{
    if (IsExpenseItem(item.type))
        throw EZarnException(6310, {139, 567});
    if ((targetKind_ == dtQuote || targetKind_ == dtGroupQuote) && (IsStock(item.type) || IsShortEnd(item.type)))
        refuse("Can not place a Stock Item on a %s", kindName(targetKind_));
    if (targetKind_ == dtCreditNote && targetCompleted_ && IsKit(item.type))
        refuse("Can not place a kit on a Completed %s.", kindName(targetKind_));
}

// Looks for a sale of the item that covered saleDate and tells whether it still runs today. For a
// sale from 1 to 31 March and a line dated 10 March, found is true; the result is true on 20 March
// and false on 5 April. The last day still counts as running.
bool TdmNewInvCopyDoc::SaleStillRuns(const QString &item, const QDate &saleDate, bool &found)
{
    db::Query q(adsCon, QStringLiteral("SELECT MAX(ENDDT) EndDate FROM SALE WHERE ITEM = :I AND STARTDT <= :D AND ENDDT >= :D"));
    q.setParam(QStringLiteral("I"), item);
    q.setParam(QStringLiteral("D"), saleDate);
    q.open();
    // MAX without a matching row gives a null, which becomes an invalid date. So found stays false
    // when no sale covers the date.
    const QDate end = q.eof() ? QDate() : q[QStringLiteral("EndDate")].asDate();
    found = end.isValid();
    return found && end >= Today();
}

// With prices before tax, rounding and tax fraction go in as zero and the tax rate is not looked
// up at all.
Money TdmNewInvCopyDoc::lineAmountBeforeTax(Money price, double qty, double rounding, const QString &code)
{
    return LineAmountBeforeTax(price, qty, taxIncl_ ? rounding : 0.0, taxIncl_ ? TaxFractionOf(*adsCon, code) : 0.0,
                               taxIncl_);
}

double TdmNewInvCopyDoc::CalcTaxRounding(const QString &taxCode, Money price)
{
    const QVariant rate = adsCon->scalar(QStringLiteral("SELECT Rate FROM GSTRates WHERE ID = :I"), {{QStringLiteral("I"), taxCode}});
    if (!rate.isValid() || rate.isNull())
        return 0;
    const double withTax = price.toDouble() * (1 + rate.toDouble() / 100);
    return withTax - RoundTo2DP(withTax);
}

// Queues the stock change for one line. A positive quantity takes stock away; a negative one, as
// on a credit note, adds it back through the same subtraction.
void TdmNewInvCopyDoc::AddStockStatements(const QString &item, int itemLoc, int itemType, double qty)
{
    const bool samples = sysFlag("INVSAMPLE");
    const QVariant q = RoundTo2DP(qty);
    // The check is made when the statement runs, not now, so lines of the same item add up. With 5
    // on hand and two lines of 3, the first leaves 2 and the second finds no row to change.
    // Samples count only when INVSAMPLE is on.
    if (itemType == itRollStock || itemType == itShortEnd || (itemType == itSample && samples)) {
        // Never below zero: a statement that changes no row fails the copy.
        lines_.AddSQL(QStringLiteral("UPDATE Item SET OnHand = ROUND(OnHand - :Q, 2) WHERE Item = :I AND ROUND(OnHand - :Q, 2) >= 0"),
                      {{QStringLiteral("Q"), q}, {QStringLiteral("I"), item}});
        // With several locations the stock of the chosen one must cover the quantity too, not just
        // the total on Item. Short ends are kept out of the location update.
        if (sysFlag("MULTILOC") && itemType != itShortEnd)
            lines_.AddSQL(QStringLiteral("UPDATE ItemDet SET OnHand = ROUND(OnHand - :Q, 2) "
                                         "WHERE Item = :I AND ItemLoc = :L AND ROUND(OnHand - :Q, 2) >= 0"),
                          {{QStringLiteral("Q"), q}, {QStringLiteral("I"), item}, {QStringLiteral("L"), itemLoc}});
    } else if (itemType == itProduct) {
        // Products have no lower limit here, so their stock may go below zero.
        lines_.AddSQL(QStringLiteral("UPDATE Item SET OnHand = ROUND(OnHand - :Q, 2) WHERE Item = :I"),
                      {{QStringLiteral("Q"), q}, {QStringLiteral("I"), item}});
    }
}

// ---- lines ----------------------------------------------------------------------------

void TdmNewInvCopyDoc::chooseStockLocations()
{
    // Locations are asked for only when a quote kind turns into a document that moves stock. In
    // other cases the lines keep the location rules of lineLocation.
    if (!sysFlag("MULTILOC") || !stockTarget(targetKind_) || !isQuoteKind(sourceKind_))
        return;
    const db::ConnectionPtr &con = sys_.MainCon();
    const QString name = sys_.NextTempTableName();
    con->execute(QStringLiteral("CREATE TABLE %1 (Type VARCHAR(1), Number VARCHAR(8), RecordNo DOUBLE PRECISION, "
                                "Item VARCHAR(15), ItemLoc INTEGER, [Desc] VARCHAR(35), Qty DOUBLE PRECISION)")
                     .arg(name));
    // Only top-level lines are in this query, so kit components are not offered in the dialog and
    // later fall back to their own stored location. The pass leaves the query at its end;
    // buildLines goes back to the first line itself.
    for (qrySrcDtl_->first(); !qrySrcDtl_->eof(); qrySrcDtl_->next()) {
        db::DataSet &l = *qrySrcDtl_;
        const auto info = lookupItem(l[QStringLiteral("Item")].asString());
        if (!info || !IsStockItem(info->type))
            continue;
        con->execute(QStringLiteral("INSERT INTO %1 (Type, Number, RecordNo, Item, ItemLoc, [Desc], Qty) "
                                    "VALUES (:T, :N, :R, :I, :L, :D, :Q)")
                         .arg(name),
                     {{QStringLiteral("T"), l[QStringLiteral("Type")].asString()}, {QStringLiteral("N"), l[QStringLiteral("Number")].asString()},
                      {QStringLiteral("R"), l[QStringLiteral("RecordNo")].asFloat()}, {QStringLiteral("I"), l[QStringLiteral("Item")].asString()},
                      {QStringLiteral("L"), l[QStringLiteral("ItemLoc")].value()}, {QStringLiteral("D"), l[QStringLiteral("Desc")].asString()},
                      {QStringLiteral("Q"), l[QStringLiteral("QtyOrder")].asFloat()}});
    }
    db::Table work(con, name);
    work.setIndexFieldNames(QStringLiteral("Number;Type;RecordNo"));
    work.open();
    // No stock items means there is nothing to ask, and locationsChosen_ stays unset.
    if (work.recordCount() == 0)
        return;
    work[QStringLiteral("Item")].displayLabel = LoadZarnResString(3008);
    work[QStringLiteral("Desc")].displayLabel = LoadZarnResString(3007);
    work[QStringLiteral("Qty")].displayLabel = LoadZarnResString(3038);
    work[QStringLiteral("Qty")].displayFormat = sys_.GetQtyDisplayFormat();
    // Cancelling ends the whole copy without an error text. The queued statements have not been
    // run at this point.
    if (!SelectStockLocations(work))
        throw db::SilentAbort();
    locationsChosen_ = true;
    for (work.first(); !work.eof(); work.next())
        chosenLocs_.insert(key(work[QStringLiteral("Number")].asString(), work[QStringLiteral("Type")].asString(),
                               work[QStringLiteral("RecordNo")].asFloat()),
                           work[QStringLiteral("ItemLoc")].asFloat());
}

void TdmNewInvCopyDoc::buildLines()
{
    copyCuts_ = false;
    // Cuts can be carried over only between two invoices or between quotes, single or member, and
    // the user is asked. Since neither side is then a credit note, sign_ is 1 whenever cuts are
    // copied.
    if ((sourceKind_ == dtInvoice && targetKind_ == dtInvoice)
        || ((sourceKind_ == dtQuote || sourceKind_ == dtGroupQuote) && (targetKind_ == dtQuote || targetKind_ == dtGroupQuote)))
        copyCuts_ = ui::confirm(5230, LoadZarnResString(5230));
    chooseStockLocations();
    // The sign flips when exactly one side is a credit note. An invoice quantity of 3 becomes -3
    // on a credit note, and -3 on a credit note becomes 3 on an invoice. Between two credit notes
    // the stored sign is kept.
    sign_ = 1;
    if (targetKind_ == dtCreditNote && sourceKind_ != dtCreditNote)
        sign_ = -1;
    else if (targetKind_ != dtCreditNote && sourceKind_ == dtCreditNote)
        sign_ = -1;
    // lineCounter_ numbers every new row, kit components included; listCounter_ counts top-level
    // lines only. A kit with two components takes records 1 to 3, all with list order 1, and the
    // next line gets record 4 and list order 2.
    lineCounter_ = 1;
    listCounter_ = 0;
    for (qrySrcDtl_->first(); !qrySrcDtl_->eof(); qrySrcDtl_->next()) {
        buildLine(*qrySrcDtl_);
        // Lets the window repaint during a long copy. Other user events are handled here as well,
        // in the middle of building.
        QCoreApplication::processEvents();
    }
}

// Gives 0 when no location applies. The stored location is used only with several locations in
// use, for stock types, and for targets that move stock unless anyTarget is set, as it is for kit
// components.
int TdmNewInvCopyDoc::lineLocation(const db::Field &sourceLoc, const ItemInfo &item, bool anyTarget, db::DataSet &line)
{
    int loc = 0;
    if (sysFlag("MULTILOC") && !sourceLoc.isNull() && sourceLoc.asInteger() != 0
        && (IsStock(item.type) || IsStockItem(item.type)) && (anyTarget || stockTarget(targetKind_)))
        loc = sourceLoc.asInteger();
    // A location picked in the dialog wins over the stored one. The key must be built from the
    // source line, as the new line has another number.
    if (IsStockItem(item.type) && locationsChosen_) {
        const QString k = key(line[QStringLiteral("Number")].asString(), line[QStringLiteral("Type")].asString(),
                              line[QStringLiteral("RecordNo")].asFloat());
        if (chosenLocs_.contains(k))
            loc = int(chosenLocs_.value(k));
    }
    return loc;
}

// Returns the quantity as stored on the source, before the sign is applied. A short end must have
// enough on hand now if it goes onto an invoice or order.
double TdmNewInvCopyDoc::sourceQty(db::DataSet &line, const ItemInfo &item)
{
    const double qty = line[isQuoteKind(sourceKind_) ? QStringLiteral("QtyOrder") : QStringLiteral("QtyShip")].asFloat();
    if ((targetKind_ == dtInvoice || targetKind_ == dtOrder) && IsShortEnd(item.type) && item.onhand < qty)
        refuse("There is not enough Stock onhand for Item # %s.", item.item.trimmed());
    return qty;
}

// Expects the quantity with its sign already applied, since the sign rule is about the target.
// Callers check before they queue the line.
void TdmNewInvCopyDoc::checkLine(const QString &item, const QString &desc, double qty, const ItemInfo &info)
{
    if (item.trimmed().isEmpty())
        refuse("An Item is not set on the source %s.", kindName(sourceKind_));
    if (desc.trimmed().isEmpty())
        refuse("An Item Description is no set on the source %s.", kindName(sourceKind_));
    if (qty == 0)
        refuse("A Quantity is not set on the source %s.", kindName(sourceKind_));
    // Items outside the inventory may have either sign, but a zero quantity has already been
    // refused for them too.
    if (IsNonInventory(info.type))
        return;
    if (targetKind_ == dtCreditNote ? qty > 0 : qty < 0)
        refuse(targetKind_ == dtCreditNote ? "Quantity must be negitive on a %s." : "Quantity must be positive on a %s.",
               kindName(targetKind_));
}

// Queues everything for one top-level source line: the line itself, its stock change, kit
// components, note and cuts. The number given to the new line links the others to it.
void TdmNewInvCopyDoc::buildLine(db::DataSet &line)
{
    const auto f = [&line](const char *name) -> db::Field & { return line[QLatin1String(name)]; };
    const QString sourceItem = f("Item").asString();
    auto source = lookupItem(sourceItem);
    // An item no longer on file does not stop the copy by itself; it goes on with just its code.
    // srcInfo stays the item of the source, while info is the item written to the new line.
    ItemInfo srcInfo = source.value_or(ItemInfo{sourceItem, {}, {}, {}});
    ItemInfo info = srcInfo;
    // A stock item goes back to its parent item except on a credit note, which keeps the exact
    // item. If the parent cannot be found, the stock item stays on the line.
    if (targetKind_ != dtCreditNote && IsStock(srcInfo.type)) {
        if (auto parent = lookupItem(srcInfo.parentItem)) {
            info = *parent;
            stockPutBack_ = true;
        }
    }
    CheckItemAllowed(info);
    const int loc = lineLocation(f("ItemLoc"), info, false, line);
    const double qty = sourceQty(line, srcInfo) * sign_;

    Money price = f("Price").asMoney();
    Money cost = f("Cost").asMoney();
    Money salesCost = f("SalesCost").asMoney();
    bool onSale = false;
    QDate saleDate;
    // Three outcomes: a sale still running keeps its price and sale date, an ended one goes to the
    // dialog, and one that cannot be found leaves the line at the stored price but no longer
    // marked as on sale. Sales are looked up by the parent item, as that is what a stock item is
    // sold under here.
    if (f("OnSale").asBoolean()) {
        bool found = false;
        const QString saleItem = IsStock(srcInfo.type) ? srcInfo.parentItem : sourceItem;
        if (SaleStillRuns(saleItem, f("SaleDate").asDate(), found)) {
            onSale = true;
            saleDate = f("SaleDate").asDate();
        } else if (found) {
            // Costs go to the dialog as amounts; a credit note's sign comes back.
            const auto amount = [](Money v) { return v < Money() ? -v : v; };
            // Gives a new cost the sign of the old one: an old cost of -5 and a new one of 4 make
            // -4. This assumes the dialog hands back amounts without a sign, as it was given them.
            const auto signOf = [](Money old, Money v) { return old < Money() ? -v : v; };
            TExpiredSale sale{qrySrcHdr_->fieldByName(QStringLiteral("ID")).asString(), f("SaleDate").asDate(), saleItem,
                              amount(cost), amount(salesCost), price,
                              (*qrySrcHdr_)[QStringLiteral("UseCostPlus")].asBoolean(),
                              (*qrySrcHdr_)[QStringLiteral("CostPlusPer")].asFloat(),
                              (*qrySrcHdr_)[QStringLiteral("CostPlusType")].asInteger(), {}, {}};
            ExecuteExpiredSale(sale);
            price = sale.Price;
            cost = signOf(cost, sale.TrueCost);
            salesCost = signOf(salesCost, sale.BuffCost);
        }
    }
    // Costs turn negative for a credit note made from a quote or an order. Those taken from an
    // invoice or another credit note keep the sign they have.
    if (targetKind_ == dtCreditNote && sourceKind_ != dtInvoice && sourceKind_ != dtCreditNote) {
        cost = -cost;
        salesCost = -salesCost;
    }
    sqlstatements::TOEDetInsertValues v;
    v.Number = newNumber_;
    v.Type = tgtLetter_;
    v.Item = info.item;
    v.Desc = f("Desc").asString();
    v.ParentVend = f("ParentVend").asString();
    // Falls back to the vendor of the item class only when a quote kind becomes an invoice or
    // order. Kit components later take over the vendor settled here.
    if (v.ParentVend.trimmed().isEmpty() && isQuoteKind(sourceKind_) && (targetKind_ == dtInvoice || targetKind_ == dtOrder))
        v.ParentVend = info.classVend;
    v.Taxable = f("Taxable").asString();
    v.TaxableBuy = f("TaxableBuy").asString();
    v.DspUnitOfM = f("DspUnitOfM").asString();
    (isQuoteKind(targetKind_) ? v.QtyOrder : v.QtyShip) = qty;
    v.Price = price;
    v.Cost = cost;
    v.SalesCost = salesCost;
    v.RecordNo = lineCounter_;
    v.ListOrder = ++listCounter_;
    v.RRP = f("RRP").asMoney();
    v.DspFactor = f("DspFactor").asFloat();
    v.Discount = f("Discount").asFloat();
    v.ItemLoc = loc;
    v.OnSale = onSale;
    v.SaleDate = saleDate;
    // The stored rounding belongs to the stored price, so it is worked out anew when the sale
    // dialog changed the price. It has to be set before the extended amount, which uses it.
    if (taxIncl_)
        v.Rounding = price == f("Price").asMoney() ? f("Rounding").asFloat() : CalcTaxRounding(v.Taxable, price);
    v.Extend = lineAmountBeforeTax(v.Price, qty, v.Rounding, v.Taxable);
    checkLine(v.Item, v.Desc, qty, info);
    sqlstatements::TSQLStatement s;
    sqlstatements::OEDetInsertSQL(v, s);
    lines_.AddSQL(s);
    // Keeps the record number just given to this line and moves the counter on. The components,
    // note and cuts below refer to the line by this number.
    const double parentNumber = lineCounter_++;
    // Uses the item and type written to the new line, so a replaced stock item moves the stock of
    // its parent.
    if (stockTarget(targetKind_))
        AddStockStatements(info.item, loc, info.type, v.QtyShip);

    if (IsKit(info.type))
        buildKitComponents(line, parentNumber, v.ParentVend, v.ListOrder);

    // Taken from the line rather than from the source header, because the lines of a quote group
    // belong to its member quotes and have their numbers and types.
    const db::Params srcLine{{QStringLiteral("N"), f("Number").asString()}, {QStringLiteral("T"), f("Type").asString()},
                             {QStringLiteral("R"), f("RecordNo").asFloat()}};
    db::Query note(adsCon, QStringLiteral("SELECT Notes, PODesc FROM OEDTNote WHERE Number = :N AND Type = :T AND ParentRec = :R"));
    for (auto it = srcLine.begin(); it != srcLine.end(); ++it)
        note.setParam(it.key(), it.value());
    note.open();
    if (!note.eof()) {
        sqlstatements::TSQLStatement n;
        BuildOEDetNoteInsert(newNumber_, tgtLetter_, info.item, note[QStringLiteral("Notes")].asString(),
                             note[QStringLiteral("PODesc")].asString(), int(parentNumber), n);
        lines_.AddSQL(n);
    }
    if (copyCuts_) {
        db::Query cuts(adsCon, QStringLiteral("SELECT * FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R ORDER BY CutID"));
        for (auto it = srcLine.begin(); it != srcLine.end(); ++it)
            cuts.setParam(it.key(), it.value());
        TSysNumbers numbers(sys_);
        for (cuts.open(); !cuts.eof(); cuts.next()) {
            sqlstatements::TItemCutInsertValues c;
            c.Type = tgtLetter_;
            c.Number = newNumber_;
            c.Item = info.item;
            c.CutLocn = cuts[QStringLiteral("CutLocn")].asString();
            c.LocnDesc = cuts[QStringLiteral("LocnDesc")].asString();
            c.Vendor = cuts[QStringLiteral("Vendor")].asString();
            c.Quantity = cuts[QStringLiteral("Quantity")].asFloat() * sign_;
            // Each copied cut gets a new CutID, while its TrackID is carried over unchanged.
            c.CutID = numbers.NextCutNumber();
            c.ParentRec = parentNumber;
            c.TrackID = cuts[QStringLiteral("TrackID")].asInteger();
            sqlstatements::TSQLStatement cs;
            sqlstatements::AddItemCutsInsertSQL(c, cs);
            lines_.AddSQL(cs);
        }
    }
}

// Copies the components stored under one kit line. They get their own record numbers but share the
// kit's list order and point to it through ParentRec.
void TdmNewInvCopyDoc::buildKitComponents(db::DataSet &line, double parentNumber, const QString &parentVend, int listOrder)
{
    db::Query kits(adsCon, QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T AND ParentRec = :R ORDER BY RecordNo"));
    kits.setParam(QStringLiteral("N"), line[QStringLiteral("Number")].asString());
    kits.setParam(QStringLiteral("T"), line[QStringLiteral("Type")].asString());
    kits.setParam(QStringLiteral("R"), line[QStringLiteral("RecordNo")].asFloat());
    for (kits.open(); !kits.eof(); kits.next()) {
        const auto f = [&kits](const char *name) -> db::Field & { return kits[QLatin1String(name)]; };
        const QString item = f("Item").asString();
        // Components keep their own item and are not replaced by a parent item, so the item rules
        // apply to them directly.
        const ItemInfo info = lookupItem(item).value_or(ItemInfo{item, {}, {}, {}});
        CheckItemAllowed(info);
        const int loc = lineLocation(f("ItemLoc"), info, true, kits);
        const double qty = sourceQty(kits, info) * sign_;
        sqlstatements::TOEDetInsertValues v;
        v.Number = newNumber_;
        v.Type = tgtLetter_;
        v.Item = item;
        v.Desc = f("Desc").asString();
        v.ParentVend = parentVend;
        v.Taxable = f("Taxable").asString();
        v.TaxableBuy = f("TaxableBuy").asString();
        v.DspUnitOfM = f("DspUnitOfM").asString();
        (isQuoteKind(targetKind_) ? v.QtyOrder : v.QtyShip) = qty;
        // Prices are taken as stored, with no look at sales. That is why the stored rounding still
        // fits and can be copied as it is.
        v.Price = f("Price").asMoney();
        v.Cost = f("Cost").asMoney();
        v.SalesCost = f("SalesCost").asMoney();
        v.RRP = f("RRP").asMoney();
        v.DspFactor = f("DspFactor").asFloat();
        v.Discount = f("Discount").asFloat();
        v.Rounding = f("Rounding").asFloat();
        v.Extend = lineAmountBeforeTax(v.Price, qty, v.Rounding, v.Taxable);
        v.RecordNo = lineCounter_++;
        v.ParentRec = parentNumber;
        v.ListOrder = listOrder;
        v.ItemLoc = loc;
        checkLine(v.Item, v.Desc, qty, info);
        sqlstatements::TSQLStatement s;
        sqlstatements::OEDetInsertSQL(v, s);
        lines_.AddSQL(s);
        // Components move stock on their own, each by its own item, type and location, in addition
        // to whatever the kit line queued.
        if (stockTarget(targetKind_))
            AddStockStatements(item, loc, info.type, v.QtyShip);
        QCoreApplication::processEvents();
    }
}

} // namespace zarn::orders
