#pragma once
// The states of a purchase order and the status letters of its lines and
// extra charges, decided from the header's flags. One rule, first match
// wins, serves every reader: the state indexes of IP, the vendor lists of
// the order tree, its search, and the programs' own tests of a row. An
// empty flag counts as false everywhere.
//
// Header-only, so that the table declarations can name the state indexes'
// row conditions without linking the statement layer.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

namespace zarn::sqlstatements {

enum TIPState : unsigned char {
    ipsUnposted = 0,
    ipsPosted = 1,
    ipsBackOrder = 2,
    ipsReceipted = 3,
    ipsClosed = 4,
    ipsCancelled = 5,
};

// The flags of one IP row.
struct TIPFlags {
    bool Posted = false;
    bool POReceipt = false;
    bool Closed = false;
    bool APDocket = false;
    bool Canceled = false;
};

namespace ipstate {

enum Flag : unsigned char { fPosted, fPOReceipt, fClosed, fAPDocket, fCanceled, fNone };

struct Rule {
    TIPState state;
    Flag a, b; // both set (fNone: no second flag; both fNone: always)
};

// Tried in this order; the first whose flags are all set gives the state.
inline constexpr std::array<Rule, 6> kRules{{
    {ipsCancelled, fCanceled, fNone},
    {ipsClosed, fAPDocket, fClosed},
    {ipsReceipted, fClosed, fPOReceipt},
    {ipsBackOrder, fPOReceipt, fPosted},
    {ipsPosted, fPosted, fNone},
    {ipsUnposted, fNone, fNone},
}};

inline const char *column(Flag f)
{
    static const char *const names[] = {"POSTED", "PORECEIPT", "CLOSED", "APDOCKET", "CANCELED"};
    return names[f];
}

inline bool isSet(const TIPFlags &flags, Flag f)
{
    switch (f) {
    case fPosted:
        return flags.Posted;
    case fPOReceipt:
        return flags.POReceipt;
    case fClosed:
        return flags.Closed;
    case fAPDocket:
        return flags.APDocket;
    case fCanceled:
        return flags.Canceled;
    case fNone:
        break;
    }
    return true;
}

// "A IS TRUE AND B IS TRUE" for a rule; empty for the last.
inline QString ruleSql(const Rule &r, const QString &prefix)
{
    QStringList terms;
    for (Flag f : {r.a, r.b})
        if (f != fNone)
            terms << prefix + QLatin1String(column(f)) + QStringLiteral(" IS TRUE");
    return terms.join(QStringLiteral(" AND "));
}

} // namespace ipstate

inline TIPState IPOrderState(const TIPFlags &flags)
{
    for (const ipstate::Rule &r : ipstate::kRules)
        if (ipstate::isSet(flags, r.a) && ipstate::isSet(flags, r.b))
            return r.state;
    return ipsUnposted;
}

// The SQL condition that holds exactly for the rows of `state`, on columns
// prefixed by `alias` ("I" gives "I.POSTED"); both backends read it alike.
inline QString IPStateCondition(TIPState state, const QString &alias = {})
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList terms;
    for (const ipstate::Rule &r : ipstate::kRules) {
        const QString own = ipstate::ruleSql(r, prefix);
        if (r.state == state) {
            if (!own.isEmpty())
                terms << QLatin1Char('(') + own + QLatin1Char(')');
            break;
        }
        terms << QStringLiteral("NOT (") + own + QLatin1Char(')');
    }
    return terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QStringLiteral(" AND "));
}

// The index of IP that holds the orders of `state` by vendor, TYPE going
// down, DATE going down.
inline QString IPStateIndex(TIPState state)
{
    static const char *const names[] = {"EDIT-UNPOS", "EDIT-POSTD", "EDIT-BACK", "EDIT-RECEP", "EDIT-CLOSD", "EDIT-CANCL"};
    return QLatin1String(names[state]);
}

// The status letter of a line (column "S" of the lines grid): "X" cancelled,
// "U" unposted, "Z" matched to the supplier's invoice, "R" receipted, "B" on
// back order, "P" posted.
inline QChar IPLineStatus(const TIPFlags &header, bool lineCancelled, bool qtyRecSet, bool paidFor)
{
    if (header.Canceled || lineCancelled)
        return QLatin1Char('X');
    if (!header.Posted)
        return QLatin1Char('U');
    if (header.APDocket)
        return QLatin1Char('Z');
    if (header.POReceipt)
        return qtyRecSet ? QLatin1Char('B') : paidFor ? QLatin1Char('Z') : QLatin1Char('R');
    return QLatin1Char('P');
}

// The status letter of an extra charge, as of a line that is never on back
// order.
inline QChar IPExtraStatus(const TIPFlags &header, bool cancelled, bool paidFor)
{
    return IPLineStatus(header, cancelled, false, paidFor);
}

} // namespace zarn::sqlstatements
