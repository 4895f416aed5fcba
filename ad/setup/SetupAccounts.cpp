// Account rules of the set-up tables that name ledger accounts, and the
// line order of the set-text templates.
#include "zarn/ad/SetupAccounts.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::ad {

namespace {

// Holds the rules behind three set-up tables that name ledger accounts, and the changes to the
// lines of set-text templates. Typed text is brought into stored form first; the stored value is
// then looked up in ACCT or VEND and refused with an EZarnException if it does not fit. Row checks
// gather the missing values and report them in one error. TSetTextLines keeps the "Order" values
// of a template's lines running from 1 without gaps. Adding, moving or deleting a line takes the
// template row first, inside a transaction, so two users cannot renumber the same lines at once.
QString acs(const char *t) { return QLatin1String(t); }

QString acText(const db::DataSet &ds, const char *field) { return ds.fieldByName(acs(field)).asString(); }

// The 6009 list of missing values: each text on its own line,
// comma-separated, the last comma a full stop.
void raiseMissing(const QStringList &names)
{
    // Callers pass their list untested, and an empty one means the row is complete. The return
    // also keeps back() below away from an empty string.
    if (names.isEmpty())
        return;
    QString missing;
    for (const QString &n : names)
        missing += QStringLiteral("\r") + n + QLatin1Char(',');
    // Two names A and B have been joined as "\rA,\rB," and now end as "\rA,\rB."
    missing.back() = QLatin1Char('.');
    throw EZarnException(6009, {}, {missing});
}

} // namespace

// ---- account presets --------------------------------------------------------

QString PresetKindText(int kind)
{
    switch (kind) {
    case pkStock:
        return acs("Stock");
    case pkNonInventory:
        return acs("Non-Inventory");
    case pkExpense:
        return acs("Expense Items");
    // pkProducts has no case of its own; it shares this one with any number that is not a known
    // kind.
    default:
        return acs("Products");
    }
}

int PresetKindOf(const QString &text)
{
    // Relies on the kinds being consecutive numbers from pkProducts to pkExpense. The match is
    // exact, so "stock" in lower case falls through to pkProducts.
    for (int k = pkProducts; k <= pkExpense; ++k)
        if (PresetKindText(k) == text)
            return k;
    return pkProducts;
}

QString NextPresetId(db::Connection &con)
{
    // The search starts at the row count plus one, not at the highest ID. With IDs 1, 2 and 4 the
    // count gives 4, which is taken, so 5 is returned and the gap at 3 stays.
    qint64 n = con.scalar(acs("SELECT COUNT(*) FROM AcctPSet")).toLongLong() + 1;
    for (;; ++n) {
        // IDs are text, right-justified to six characters, and the lookup needs that same form: 12
        // is searched and returned with four spaces in front.
        const QString id = QString::number(n).rightJustified(6, QLatin1Char(' '));
        if (con.scalar(acs("SELECT COUNT(*) FROM AcctPSet WHERE ID = :I"), {{acs("I"), id}}).toLongLong() == 0)
            return id;
    }
}

void CheckPresetAccount(db::Connection &con, const QString &code)
{
    // A code without an account part counts as not filled in and passes here. Whether the kind
    // needs the account is decided in CheckPresetRow.
    if (AccountOfAccount(code).trimmed().isEmpty())
        return;
    // An empty result means there is no such account. One that exists but has HEADER set is
    // refused as well, with a different error.
    const QVariantList a = con.row(acs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{acs("A"), code}});
    if (a.isEmpty())
        throw EZarnException(6006, {121});
    if (a[0].toBool())
        throw EZarnException(6062, {119});
}

void CheckPresetRow(db::DataSet &ds)
{
    const int kind = ds.fieldByName(acs("TYPE")).asInteger();
    QStringList missing;
    if (acText(ds, "ID").trimmed().isEmpty())
        missing << LoadZarnResString(3241);
    if (acText(ds, "DESCRIPT").trimmed().isEmpty())
        missing << LoadZarnResString(3242);
    auto need = [&](const char *field, int label) {
        if (AccountOfAccount(acText(ds, field)).trimmed().isEmpty())
            missing << LoadZarnResString(label);
    };
    // Expense items need only the cost account, and each other kind needs revenue. Stock and
    // products add cost and inventory, and products also the three accounts ending in S, which
    // leaves non-inventory with revenue alone.
    if (kind == pkExpense)
        need("COSACCT", 120);
    else
        need("REVACCT", 119);
    if (kind == pkProducts || kind == pkStock) {
        need("COSACCT", 120);
        need("INVACCT", 121);
    }
    if (kind == pkProducts) {
        need("REVACCTS", 496);
        need("COSACCTS", 497);
        need("INVACCTS", 498);
    }
    // Throws before anything is cleared, so a refused row keeps what the user entered.
    raiseMissing(missing);
    // The accounts the kind does not post to are not kept.
    QStringList unused;
    // After this a stock row has lost only the three S accounts, a non-inventory row keeps just
    // REVACCT and an expense row just COSACCT.
    if (kind != pkProducts)
        unused << acs("INVACCTS") << acs("REVACCTS") << acs("COSACCTS");
    if (kind == pkNonInventory)
        unused << acs("INVACCT") << acs("COSACCT");
    if (kind == pkExpense)
        unused << acs("INVACCT") << acs("REVACCT");
    for (const QString &f : unused)
        ds.fieldByName(f).clear();
}

// ---- bank accounts ----------------------------------------------------------

QString NextBankNo(db::Connection &con)
{
    db::Query q(con.shared_from_this(), acs("SELECT BANKNO FROM BANKLIST"));
    q.open();
    qint64 largest = 0;
    bool first = true;
    for (q.first(); !q.eof(); q.next()) {
        bool ok = false;
        const qint64 n = q.fieldByName(acs("BANKNO")).asString().trimmed().toLongLong(&ok);
        // Numbers are compared as integers, not as text. The first row sets the starting value, 0
        // if it is not a number, and later rows that are not numbers are skipped: " 3", "X" and "
        // 7" give 7. An empty table leaves 0, so the first bank becomes 1.
        if (first)
            largest = ok ? n : 0;
        else if (ok && n > largest)
            largest = n;
        first = false;
    }
    // The stored number is two characters wide. A largest number of 98 still gives 99, but 99
    // itself is refused even if lower numbers are free.
    if (largest + 1 > 99)
        throw EZarnException(6014, {}, {99});
    return QString::number(largest + 1).rightJustified(2, QLatin1Char(' '));
}

QString TypedCashAccount(const TdmSys &sys, const QString &typed, const QString &previous)
{
    const AccountLayout layout = AccountLayout::Of(sys);
    if (AccountOfAccount(layout, typed).trimmed().isEmpty())
        return previous;
    const QString entity = EntityOfAccount(layout, typed).trimmed();
    // An entity part beginning with E, in either case, is widened to E over its full length. With
    // an entity length of 3, "e" becomes "EEE", while cost centre and account stay as typed.
    if (sys.MultiAcct() && !entity.isEmpty() && entity.front().toUpper() == QLatin1Char('E'))
        return BuildFullAccount(layout, QString(sys.EntLen(), QLatin1Char('E')), CostCentreOfAccount(layout, typed),
                                AccountOfAccount(layout, typed));
    return typed;
}

void CheckCashAccount(const TdmSys &sys, db::Connection &con, const QString &code)
{
    const AccountLayout layout = AccountLayout::Of(sys);
    const QString entity = EntityOfAccount(layout, code).trimmed();
    // Only a capital E is looked for, because TypedCashAccount has already turned a small one into
    // capitals. Such a code must lead to an existing account without HEADER in each entity, and
    // the first entity that fails is named by its description.
    if (sys.MultiAcct() && !entity.isEmpty() && entity.front() == QLatin1Char('E')) {
        db::Query q(con.shared_from_this(), acs("SELECT ENTITY, \"DESC\" FROM ENTITY ORDER BY ENTITY"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // Only the entity part is swapped; the cost centre and account of the code are the
            // same for each entity.
            const QString built = BuildFullAccount(layout, q.fieldByName(acs("ENTITY")).asString(),
                                                   CostCentreOfAccount(layout, code), AccountOfAccount(layout, code));
            const QString desc = q.fieldByName(acs("DESC")).asString();
            const QVariantList a = con.row(acs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{acs("A"), built}});
            if (a.isEmpty())
                throw EZarnException(6108, {}, {LoadZarnResString(82), desc});
            if (a[0].toBool())
                throw EZarnException(6109, {}, {LoadZarnResString(82), desc});
        }
        // The code has been tested entity by entity, so the lookup of the code as it stands is
        // skipped.
        return;
    }
    const QVariantList a = con.row(acs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{acs("A"), code}});
    if (a.isEmpty())
        throw EZarnException(6006, {82});
    if (a[0].toBool())
        throw EZarnException(6062, {82});
}

// ---- purchase-order extras --------------------------------------------------

QString TypedExtraAccount(const QString &typed)
{
    // Text counts as empty only when all three parts are blank, which also covers a mask with
    // nothing filled in. A code with only a cost centre is returned as typed and left to
    // CheckExtraAccount.
    if (EntityOfAccount(typed).trimmed().isEmpty() && CostCentreOfAccount(typed).trimmed().isEmpty() &&
        AccountOfAccount(typed).trimmed().isEmpty())
        return {};
    return typed;
}

void CheckExtraAccount(TdmSys &sys, db::Connection &con, const QString &code)
{
    if (code.trimmed().isEmpty())
        return;
    const QVariantList a = con.row(acs("SELECT HEADER FROM ACCT WHERE ACCT = :A"), {{acs("A"), code}});
    if (a.isEmpty())
        throw EZarnException(6006, {82});
    if (a[0].toBool())
        throw EZarnException(6062, {82});
    // The account is known to exist and not to be a header by now, so these last tests deal only
    // with real accounts that extras may not use. IsControlAcct fills label, which goes into the
    // error.
    if (sys.IsInventoryAccount(code))
        throw EZarnException(6576, {82});
    QString label;
    if (sys.IsControlAcct(code, {}, label))
        throw EZarnException(6202, {82}, {label});
}

QVariant TypedExtraCost(const QString &typed)
{
    // The invalid QVariant stands for no cost. CheckExtraCost lets it pass, and CheckExtraRow
    // reports it when the whole row is checked.
    if (typed.trimmed().isEmpty())
        return {};
    const std::optional<db::Money> m = db::Money::parse(typed.trimmed());
    if (!m)
        throw EZarnException(6097);
    return QVariant::fromValue(RoundTo2DP(*m));
}

void CheckExtraCost(const QVariant &cost)
{
    if (!cost.isValid() || cost.isNull())
        return;
    // A value that already is Money is used unchanged; anything else goes through double. The
    // exact type is compared too, since canConvert can also be true for a type that merely has a
    // conversion.
    const db::Money v = cost.canConvert<db::Money>() && cost.metaType() == QMetaType::fromType<db::Money>()
                            ? cost.value<db::Money>()
                            : db::Money::fromDouble(cost.toDouble());
    if (!(v > db::Money()))
        throw EZarnException(6198);
}

QString TypedExtraVendor(const QString &typed)
{
    // IDs are compared as whole strings in CheckExtraVendor, so case and padding must match the
    // stored form: "ab12" becomes "AB12" with two spaces in front. Text longer than six characters
    // is not cut.
    const QString t = typed.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    return t.rightJustified(6, QLatin1Char(' '));
}

void CheckExtraVendor(db::Connection &con, const QString &vendId)
{
    if (vendId.trimmed().isEmpty())
        return;
    // No row means an unknown vendor; a vendor that exists but is inactive is refused with an
    // error of its own.
    const QVariantList v = con.row(acs("SELECT InActive FROM VEND WHERE ID = :V"), {{acs("V"), vendId}});
    if (v.isEmpty())
        throw EZarnException(6006, {29});
    if (v[0].toBool())
        throw EZarnException(6564);
}

void CheckExtraRow(db::DataSet &ds)
{
    QStringList missing;
    if (acText(ds, "Descript").trimmed().isEmpty())
        missing << LoadZarnResString(162);
    const db::Field &cost = ds.fieldByName(acs("Cost"));
    // A cost of zero or below is reported as missing, just like an empty one.
    if (cost.isNull() || !(cost.asMoney() > db::Money()))
        missing << LoadZarnResString(316);
    // Read as text, so a Taxable that was never set is reported while a stored false is not.
    if (acText(ds, "Taxable").trimmed().isEmpty())
        missing << LoadZarnResString(219);
    if (acText(ds, "Acct").isEmpty())
        missing << LoadZarnResString(82);
    raiseMissing(missing);
}

qint64 ExtraFindNumber(const QString &typed)
{
    // Empty text, a fraction such as 1.5 and a number too large for 64 bits all fail the
    // conversion.
    bool ok = false;
    const qint64 n = typed.trimmed().toLongLong(&ok);
    if (!ok)
        throw EZarnException(6097);
    return n;
}

// ---- set-text templates -----------------------------------------------------

void TSetTextLines::takeTemplate(qint64 templateId)
{
    // The update leaves the row's values as they were. Its use is that the database holds the row
    // until the caller's transaction ends, so another user changing the same template has to wait.
    // It must therefore run inside a transaction.
    con_.execute(acs("UPDATE SetTextTemplates SET Descript = Descript WHERE ID = :T"), {{acs("T"), templateId}});
}

bool TSetTextLines::holdLine(qint64 lineId, qint64 &templateId, qint64 &order)
{
    // The line tells which template to hold, so this read has to come first. If the line is gone,
    // the result is false and the caller's variables are untouched.
    const QVariantList line =
        con_.row(acs("SELECT TemplateID FROM SetTextTemplatesLines WHERE ID = :L"), {{acs("L"), lineId}});
    if (line.isEmpty())
        return false;
    templateId = line[0].toLongLong();
    // Until the template is held, another transaction may still renumber its lines, so a position
    // read before this call could be out of date.
    takeTemplate(templateId);
    // The position is read again once the template is held.
    order = con_.scalar(acs("SELECT \"Order\" FROM SetTextTemplatesLines WHERE ID = :L"), {{acs("L"), lineId}})
                .toLongLong();
    return true;
}

qint64 TSetTextLines::AddLine(qint64 templateId, const QString &descript, const QString &text)
{
    db::Transaction unit(con_);
    takeTemplate(templateId);
    // Without lines MAX gives null, which converts to 0, so the first line gets position 1; after
    // three lines the next gets 4.
    const qint64 order =
        con_.scalar(acs("SELECT MAX(\"Order\") FROM SetTextTemplatesLines WHERE TemplateID = :T"), {{acs("T"), templateId}})
            .toLongLong() +
        1;
    con_.execute(acs("INSERT INTO SetTextTemplatesLines (TemplateID, Descript, \"Order\", \"Text\") VALUES (:T, :D, :O, :X)"),
                 {{acs("T"), templateId}, {acs("D"), descript}, {acs("O"), order}, {acs("X"), text}});
    // Relies on IDs rising with each insert. The template is still held, so no other line can have
    // been added to it in between.
    const qint64 id = con_.scalar(acs("SELECT MAX(ID) FROM SetTextTemplatesLines WHERE TemplateID = :T"),
                                  {{acs("T"), templateId}})
                          .toLongLong();
    unit.commit();
    return id;
}

void TSetTextLines::MoveLine(qint64 lineId, TLineMove move)
{
    db::Transaction unit(con_);
    qint64 t = 0, p = 0;
    if (!holdLine(lineId, t, p))
        return;
    // The count serves as the last position, which holds only while positions run from 1 without
    // gaps.
    const qint64 n =
        con_.scalar(acs("SELECT COUNT(*) FROM SetTextTemplatesLines WHERE TemplateID = :T"), {{acs("T"), t}}).toLongLong();
    const db::Params tp{{acs("T"), t}, {acs("P"), p}};
    const db::Params lp{{acs("L"), lineId}, {acs("N"), n}};
    const bool up = move == TLineMove::First || move == TLineMove::Back;
    // A line already at the end it would move towards stays put. This also keeps Back from
    // producing position 0 and Forward from going past n.
    if ((up && p <= 1) || (!up && p >= n))
        return;
    // The other lines shift first, then the line itself is placed by its ID. With A, B, C, D at 1
    // to 4, First on C moves A and B to 2 and 3 and sets C to 1; Last on B moves C and D to 2 and
    // 3 and sets B to 4.
    switch (move) {
    case TLineMove::First:
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" + 1 WHERE TemplateID = :T AND \"Order\" < :P"), tp);
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = 1 WHERE ID = :L"), {{acs("L"), lineId}});
        break;
    case TLineMove::Back:
        // For a moment both lines stand at the same position. The second update picks its line by
        // ID, as choosing by position would move both.
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" + 1 WHERE TemplateID = :T AND \"Order\" = :P - 1"), tp);
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" - 1 WHERE ID = :L"), {{acs("L"), lineId}});
        break;
    case TLineMove::Forward:
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" - 1 WHERE TemplateID = :T AND \"Order\" = :P + 1"), tp);
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" + 1 WHERE ID = :L"), {{acs("L"), lineId}});
        break;
    case TLineMove::Last:
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" - 1 WHERE TemplateID = :T AND \"Order\" > :P"), tp);
        con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = :N WHERE ID = :L"), lp);
        break;
    }
    unit.commit();
}

void TSetTextLines::DeleteLine(qint64 lineId)
{
    db::Transaction unit(con_);
    qint64 t = 0, p = 0;
    if (!holdLine(lineId, t, p))
        return;
    // Options go before their line so that none is left pointing to a line that no longer exists.
    con_.execute(acs("DELETE FROM SetTextTemplatesOps WHERE LineID = :L"), {{acs("L"), lineId}});
    con_.execute(acs("DELETE FROM SetTextTemplatesLines WHERE ID = :L"), {{acs("L"), lineId}});
    // Closes the gap: deleting position 2 of 4 turns 3 and 4 into 2 and 3. MoveLine depends on
    // this when it takes the count as the last position.
    con_.execute(acs("UPDATE SetTextTemplatesLines SET \"Order\" = \"Order\" - 1 WHERE TemplateID = :T AND \"Order\" > :P"),
                 {{acs("T"), t}, {acs("P"), p}});
    unit.commit();
}

void TSetTextLines::DeleteTemplate(qint64 templateId)
{
    db::Transaction unit(con_);
    takeTemplate(templateId);
    // Options and lines are removed before the template they belong to, and a single commit makes
    // the three deletes take effect together.
    con_.execute(acs("DELETE FROM SetTextTemplatesOps WHERE TemplateID = :T"), {{acs("T"), templateId}});
    con_.execute(acs("DELETE FROM SetTextTemplatesLines WHERE TemplateID = :T"), {{acs("T"), templateId}});
    con_.execute(acs("DELETE FROM SetTextTemplates WHERE ID = :T"), {{acs("T"), templateId}});
    unit.commit();
}

void TSetTextLines::SetChecked(qint64 optionId, bool checked)
{
    db::Transaction unit(con_);
    const QVariantList o = con_.row(acs("SELECT LineID FROM SetTextTemplatesOps WHERE ID = :O"), {{acs("O"), optionId}});
    if (o.isEmpty())
        return;
    con_.execute(acs("UPDATE SetTextTemplatesOps SET Checked = :C WHERE ID = :O"), {{acs("C"), checked}, {acs("O"), optionId}});
    // At most one option of a line stays checked. Checking one clears the others, while unchecking
    // leaves them alone, so a line may have none checked.
    if (checked)
        con_.execute(acs("UPDATE SetTextTemplatesOps SET Checked = :F WHERE LineID = :L AND ID <> :O"),
                     {{acs("F"), false}, {acs("L"), o[0]}, {acs("O"), optionId}});
    unit.commit();
}

qint64 TSetTextLines::AddOption(qint64 lineId, const QString &descript)
{
    db::Transaction unit(con_);
    // The template number is copied from the line into the option, which lets DeleteTemplate
    // remove options by TemplateID alone. A missing line is an error here, as there would be no
    // new ID to return.
    const QVariantList line =
        con_.row(acs("SELECT TemplateID FROM SetTextTemplatesLines WHERE ID = :L"), {{acs("L"), lineId}});
    if (line.isEmpty())
        throw EZarnException(6006, {}, {});
    con_.execute(acs("INSERT INTO SetTextTemplatesOps (TemplateID, LineID, Descript, Checked) VALUES (:T, :L, :D, :C)"),
                 {{acs("T"), line[0]}, {acs("L"), lineId}, {acs("D"), descript}, {acs("C"), false}});
    const qint64 id =
        con_.scalar(acs("SELECT MAX(ID) FROM SetTextTemplatesOps WHERE LineID = :L"), {{acs("L"), lineId}}).toLongLong();
    unit.commit();
    return id;
}

QList<qint64> TSetTextLines::LineIds(qint64 templateId)
{
    // Positions start at 1, so a line's index in the returned list is its "Order" less one. A
    // template without lines gives an empty list.
    db::Query q(con_.shared_from_this(),
                acs("SELECT ID FROM SetTextTemplatesLines WHERE TemplateID = :T ORDER BY \"Order\""));
    q.setParam(acs("T"), templateId);
    q.open();
    QList<qint64> out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(acs("ID")).asLargeInt();
    return out;
}

} // namespace zarn::ad
