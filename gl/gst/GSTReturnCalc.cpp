// The return boxes and the period choice, apart from any window, so that
// the windows, the print and the tests form them one way.
#include "zarn/gl/GSTReturn.h"

#include "zarn/base/DocPick.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/gl/GLText.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <numeric>

namespace zarn::gl {

using db::Money;

namespace {

constexpr int kNotFound = 6006;
constexpr int kPeriodText = 153;
constexpr int kTaxCodeText = 258;

// a x num / den in ten-thousandths, half away from zero, without overflow.
Money mulDiv(Money a, qint64 num, qint64 den)
{
    // The product of a raw amount and the numerator can pass 64 bits before the division brings it
    // back, so both steps run in 128 bits. den must not be 0.
    const __int128 p = static_cast<__int128>(a.raw()) * num;
    const __int128 q = den;
    __int128 r = p / q;
    const __int128 rem = p % q;
    // The remainder takes the sign of the product, so its size is compared and the step goes away
    // from zero. Raw 5 x 1/2 gives 2 remainder 1 and becomes 3; raw -5 gives -2 remainder -1 and
    // becomes -3.
    if (rem != 0 && (rem < 0 ? -rem : rem) * 2 >= (q < 0 ? -q : q))
        r += (p < 0) != (q < 0) ? -1 : 1;
    return Money::fromRaw(static_cast<std::int64_t>(r));
}

// The non-zero CREDIT and DEBIT of every code over the range, in Money.
struct CodeSums {
    QMap<QString, Money> credit, debit;
};

CodeSums sumByCode(const db::ConnectionPtr &con, const QString &start, const QString &end)
{
    CodeSums sums;
    db::Query q(con, rs("SELECT TAXCODE, CREDIT, DEBIT FROM TaxSummary WHERE PERIOD >= :S AND PERIOD <= :E "
                        "ORDER BY PERIOD, BATCH, TAXCODE"));
    q.setParam(rs("S"), start);
    q.setParam(rs("E"), end);
    q.open();
    for (; !q.eof(); q.next()) {
        // Codes are trimmed and upper-cased, so "s " and "S" add up under one key. Callers must
        // look codes up in capitals.
        const QString code = q[rs("TAXCODE")].asString().trimmed().toUpper();
        const Money credit = q[rs("CREDIT")].asMoney(), debit = q[rs("DEBIT")].asMoney();
        if (!credit.isZero())
            sums.credit[code] += credit;
        if (!debit.isZero())
            sums.debit[code] += debit;
    }
    return sums;
}

} // namespace

// The start is two digits of year and two of period, and n counts the start period itself. "2403"
// with n = 1 stays "2403"; "2411" with n = 4 makes period 14, which carries to "2502". A blank
// start gives a blank end.
QString CalcEndPeriod(const QString &start, int n)
{
    const QString s = start.trimmed();
    if (s.isEmpty())
        return {};
    int y = s.left(2).toInt();
    int q = s.mid(2, 2).toInt() + n - 1;
    if (q >= 13) {
        y += 1;
        q -= 12;
    }
    return QStringLiteral("%1%2").arg(y, 2, 10, QLatin1Char('0')).arg(q, 2, 10, QLatin1Char('0'));
}

QString PeriodsText(int n)
{
    return n == 1 ? rs("1 Period") : QStringLiteral("%1 Periods").arg(n);
}

QString LastTaxSummaryPeriod(const db::ConnectionPtr &con)
{
    // MAX over an empty table is NULL and comes back as an empty string, which StartPeriodChoice
    // takes as no records.
    return con->scalar(rs("SELECT MAX(PERIOD) FROM TaxSummary")).toString();
}

// Returns 0 when the period can start a return, otherwise the message number to show. The blank
// test trims but the two lookups use start as given, so the caller passes it trimmed.
int CheckStartPeriod(const db::ConnectionPtr &con, const QString &start)
{
    if (start.trimmed().isEmpty())
        return 6042;
    if (con->scalar(rs("SELECT COUNT(*) FROM PERIODS WHERE PERIOD = :P"), {{rs("P"), start}}).toInt() == 0)
        return kNotFound;
    if (con->scalar(rs("SELECT COUNT(*) FROM TaxSummary WHERE PERIOD = :P"), {{rs("P"), start}}).toInt() == 0)
        return 6300;
    return 0;
}

bool StartPeriodEditPasses(const db::ConnectionPtr &con, QLineEdit *edit)
{
    const int refused = CheckStartPeriod(con, edit->text().trimmed());
    if (refused == 0)
        return true;
    // The refusals other than 6300 carry the word for the field as a text number; 6300 is raised
    // without one.
    ui::showError(EZarnException(refused, refused == 6300 ? QList<int>{} : QList<int>{kPeriodText}));
    edit->selectAll();
    edit->setFocus();
    return false;
}

TPeriodControls MakePeriodControls(QWidget *owner)
{
    TPeriodControls c;
    c.cmbPeriod = new QComboBox(owner);
    c.cmbPeriod->setObjectName(rs("cmbPeriod"));
    // The item at index n - 1 stands for n periods, and TfrmReturnBase::Periods relies on that
    // order.
    for (int n = 1; n <= 12; ++n)
        c.cmbPeriod->addItem(PeriodsText(n));
    c.edFrom = new QLineEdit(owner);
    c.edFrom->setObjectName(rs("edFrom"));
    c.edFrom->setMaxLength(4);
    const auto button = [owner](int caption, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(caption), owner);
        b->setObjectName(rs(name));
        return b;
    };
    c.bbnOK = button(2000, "bbnOK");
    // As the default button, OK can be triggered by Enter while an edit still has the focus, so no
    // exit check has run by then. CheckFocused covers that case.
    c.bbnOK->setDefault(true);
    c.bbnCancel = button(2001, "bbnCancel");
    c.bbnPick = button(2002, "bbnPick");
    c.bbnPick->setEnabled(false);
    c.bbnHelp = button(2003, "bbnHelp");
    return c;
}

QString PickTaxPeriod(const db::ConnectionPtr &con)
{
    const QStringList titles{LoadZarnResString(3054), LoadZarnResString(3055), LoadZarnResString(3056)};
    // TAXSUMMARY can hold several rows for one period, one for each batch and code, and the
    // grouping brings them down to one line. The inner join drops periods that PERIODS does not
    // have.
    return ExecuteDocPick(con,
                          rs("SELECT T.PERIOD, P.[START], P.[END] FROM TAXSUMMARY T INNER JOIN PERIODS P "
                             "ON T.PERIOD = P.PERIOD WHERE 0=0"),
                          rs("GROUP BY T.PERIOD, P.[START], P.[END]"), LoadZarnResString(kPeriodText), 0, titles,
                          titles, {rs("T.PERIOD"), rs("P.[START]"), rs("P.[END]")}, rs("PERIOD"));
}

// ---- the GST return ---------------------------------------------------------------

QString TTaxFraction::Label() const
{
    // 1/11 reads "Divided by 11 :", while 3/23 reads "Times 3/23 :".
    if (numerator == 1)
        return QStringLiteral("Divided by %1 :").arg(denominator);
    return QStringLiteral("Times %1/%2 :").arg(numerator).arg(denominator);
}

Money TTaxFraction::Apply(Money amount) const
{
    return mulDiv(amount, numerator, denominator);
}

// Gives the tax share of a tax-inclusive amount in lowest terms. A rate of 15 makes r = 150000 and
// den = 1150000, whose common divisor 50000 leaves 3/23; a rate of 10 leaves 1/11.
TTaxFraction FractionOfRate(double rate)
{
    // The rate is kept to four decimals: rate / (100 + rate) exactly.
    const qint64 r = qint64(std::llround(rate * 10000));
    // A rate that is negative or rounds to 0 gives 0/1, with which Apply returns zero and still
    // has a valid divisor.
    if (r <= 0)
        return {0, 1};
    const qint64 den = 1000000 + r;
    const qint64 g = std::gcd(r, den);
    return {r / g, den / g};
}

TTaxFraction StandardFraction(const db::ConnectionPtr &con)
{
    const QVariant rate = con->scalar(rs("SELECT RATE FROM GSTRates WHERE UPPER(ID) = 'S'"));
    if (rate.isNull() || !rate.isValid())
        return {};
    const TTaxFraction f = FractionOfRate(rate.toDouble());
    // A zero rate is treated like a missing one: both give the default fraction of the type, not
    // 0/1.
    return f.numerator == 0 ? TTaxFraction{} : f;
}

TNZSums SumNZTaxSummary(const db::ConnectionPtr &con, const QString &start, const QString &end)
{
    const CodeSums s = sumByCode(con, start, end);
    // The braces fill TNZSums by position, so this order must follow its declaration. A code
    // without entries gives a default Money, and debits under Z are not used.
    return {s.credit.value(rs("S")), s.debit.value(rs("S")), s.credit.value(rs("Z"))};
}

QString TNZBoxes::Caption(const QString &priceFormat) const
{
    const auto text = [&](Money m) { return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), priceFormat); };
    if (!refund())
        return QStringLiteral("Totals : GST to pay of ") + text(box15);
    // box15 is negative for a refund, so it is negated and the title shows a plain size.
    return QStringLiteral("Totals : Refund of ") + text(-box15);
}

// With S credits of 1150, Z credits of 200, S debits of 460, a fraction of 3/23 and no
// adjustments, box 5 is 1350, box 7 is 1150, box 8 is 150, box 12 is 60 and box 15 is 90 to pay.
TNZBoxes ComputeNZBoxes(const TNZSums &sums, Money box9Adjust, Money box13Adjust, const TTaxFraction &fraction)
{
    TNZBoxes b;
    // Box 5 is every sale the return covers, zero-rated ones included, so
    // that box 7 taking them off leaves the standard-rated sales.
    b.box5 = sums.sCredits + sums.zCredits;
    b.box6 = sums.zCredits;
    b.box7 = b.box5 - b.box6;
    // The tax is rounded before the adjustment is added, so box 10 is the sum of the two figures
    // shown above it.
    b.box8 = RoundTo2DP(fraction.Apply(b.box7));
    b.box9 = box9Adjust;
    b.box10 = b.box8 + b.box9;
    b.box11 = sums.sDebits;
    b.box12 = RoundTo2DP(fraction.Apply(b.box11));
    b.box13 = box13Adjust;
    b.box14 = b.box12 + b.box13;
    b.box15 = b.box10 - b.box14;
    return b;
}

// ---- the activity statement ---------------------------------------------------------

const QStringList &PAYGReasons()
{
    // The position in this list is data: ComputeAUReturn writes the index plus 1 as the two-digit
    // T4 code, so moving or inserting a reason changes the code that is printed.
    static const QStringList reasons{
        rs("Mergers, acquisitions and takeovers"),
        rs("Cessation of business activity"),
        rs("Expected utilisation of losses of a revenue or capital nature"),
        rs("Significant (abnormal) transactions affecting income or expenses"),
        rs("Change in trading conditions affecting income or expenses"),
        rs("Domestic or foreign financial market changes"),
        rs("Change in investment strategies or policies"),
        rs("Change in product mix"),
        rs("Business expansion or contraction"),
        rs("Change in entity structure"),
        rs("Internal or external restructuring of business activity"),
        rs("Change in any legislation"),
        rs("Change in profit margin"),
    };
    return reasons;
}

const QStringList &FringeReasons()
{
    // The same position rule holds here for F4; "None of the above" at index 6 becomes "07".
    static const QStringList reasons{
        rs("Benefits ceased/reduced and salary increased"),
        rs("Benefits ceased/reduced and no compensation to employees"),
        rs("Fewer employees"),
        rs("Increase in employee contribution"),
        rs("Rebate now claimed"),
        rs("Liquidation, receiver/manager appointed"),
        rs("None of the above"),
    };
    return reasons;
}

// Works in an order that matters: raw sums into boxes, rates, the G boxes, the typed boxes, then
// the net amounts. Later steps read boxes that earlier ones have overwritten. A missing rate or an
// unreadable amount throws, and no result is returned.
TAUReturn ComputeAUReturn(const db::ConnectionPtr &con, const QString &start, const QString &end,
                          const TAUEntries &entries)
{
    TAUReturn out;
    QMap<QString, Money> &b = out.boxes;
    const CodeSums s = sumByCode(con, start, end);
    // Which box each side of a code feeds.
    const struct {
        const char *code, *credit, *debit;
    } feeds[] = {{"GST", "G1", "G11"}, {"FRE", "G3", nullptr}, {"INP", "G4", "G13"}, {"CAP", nullptr, "G10"},
                 {"NCG", nullptr, "G11"}, {"WET", "1C", "1D"}, {"LCT", "1E", "1F"}, {"WST", nullptr, "1G"}};
    // Amounts are added, not assigned, because two codes can feed one box: GST debits of 330 and
    // NCG debits of 110 make G11 440. A nullptr means that side of the code feeds nothing.
    for (const auto &f : feeds) {
        if (f.credit)
            b[rs(f.credit)] += s.credit.value(rs(f.code));
        if (f.debit)
            b[rs(f.debit)] += s.debit.value(rs(f.code));
    }
    // The three rates must be there even when their boxes are 0.
    const auto rate = [&](const char *code) {
        const QVariant r = con->scalar(rs("SELECT RATE FROM GSTRates WHERE UPPER(ID) = :C"), {{rs("C"), rs(code)}});
        if (!r.isValid() || r.isNull())
            throw EZarnException(kNotFound, {kTaxCodeText});
        return r.toDouble();
    };
    // Turns a base amount into tax in place: 400 at a rate of 25 becomes 100. Running it twice on
    // a box would tax the tax.
    const auto atRate = [](Money m, double r) { return m.multipliedBy(r).dividedBy(100); };
    const double wet = rate("WET");
    b[rs("1C")] = atRate(b[rs("1C")], wet);
    b[rs("1D")] = atRate(b[rs("1D")], wet);
    const double lct = rate("LCT");
    b[rs("1E")] = atRate(b[rs("1E")], lct);
    b[rs("1F")] = atRate(b[rs("1F")], lct);
    b[rs("1G")] = atRate(b[rs("1G")], rate("WST"));

    b[rs("G7")] = entries.g7;
    b[rs("G18")] = entries.g18;
    const auto v = [&](const char *n) { return b.value(rs(n)); };
    // Until here G1 holds just the GST credits; now it becomes total sales, and G5 takes the other
    // kinds off again. GST 1100, FRE 200 and INP 300 give G1 1600, G5 500, G6 1100 and, with G7
    // zero, G9 100.
    b[rs("G1")] = v("G1") + v("G2") + v("G3") + v("G4");
    // G11 likewise grows from the GST and NCG debits to include G13. With 440 there, G13 50 and
    // G10 110, G11 is 490, G12 600, G17 550 and, with G18 zero, G20 50.
    b[rs("G11")] = v("G11") + v("G13") + v("G14");
    b[rs("G5")] = v("G2") + v("G3") + v("G4");
    b[rs("G6")] = v("G1") - v("G5");
    b[rs("G8")] = v("G6") + v("G7");
    b[rs("G9")] = v("G8").dividedBy(11);
    b[rs("1A")] = v("G9");
    b[rs("G12")] = v("G10") + v("G11");
    b[rs("G16")] = v("G13") + v("G14") + v("G15");
    b[rs("G17")] = v("G12") - v("G16");
    b[rs("G19")] = v("G17") + v("G18");
    b[rs("G20")] = v("G19").dividedBy(11);
    b[rs("1B")] = v("G20");

    // Blank text yields no value, so the box stays out of the map and v reads it as a default
    // Money. Text that does not parse throws.
    const auto typed = [&](const char *n) -> std::optional<Money> {
        const QString t = entries.texts.value(rs(n)).trimmed();
        if (t.isEmpty())
            return std::nullopt;
        const auto m = Money::parse(t);
        if (!m)
            throw EZarnException(6087);
        return m;
    };
    for (const char *n : {"W1", "W2", "W3", "W4", "T1", "T2"})
        if (const auto m = typed(n))
            b[rs(n)] = *m;
    // T2 is the percentage unless a change is ticked, when T3 replaces it, a blank T3 counting as
    // 0. T1 of 20000 at 4.5 gives 5A of 900.
    Money r = v("T2");
    if (entries.changePAYG) {
        b[rs("T3")] = typed("T3").value_or(Money());
        r = v("T3");
        // The index is -1 when no reason is chosen, which leaves t4 empty; index 0 is written as
        // "01".
        if (entries.t4Reason >= 0)
            out.t4 = QStringLiteral("%1").arg(entries.t4Reason + 1, 2, 10, QLatin1Char('0'));
        if (const auto m = typed("5B"))
            b[rs("5B")] = *m;
    }
    b[rs("5A")] = v("T1").multipliedBy(r.toDouble()).dividedBy(100);
    if (const auto m = typed("F1"))
        b[rs("F1")] = *m;
    b[rs("6A")] = v("F1");
    if (entries.changeFringe) {
        b[rs("F2")] = typed("F2").value_or(Money());
        b[rs("F3")] = typed("F3").value_or(Money());
        // Replaces the F1 amount set above, so 6A carries F3 when a change is ticked.
        b[rs("6A")] = v("F3");
        if (entries.f4Reason >= 0)
            out.f4 = QStringLiteral("%1").arg(entries.f4Reason + 1, 2, 10, QLatin1Char('0'));
        if (const auto m = typed("6B"))
            b[rs("6B")] = *m;
    }
    const auto abs = [](Money m) { return m < Money() ? -m : m; };
    // W1 is left out of the sum; it is just reported.
    b[rs("4")] = v("W2") + v("W3") + v("W4");
    b[rs("2A")] = v("1A") + v("1C") + v("1E");
    b[rs("2B")] = v("1B") + v("1D") + v("1F") + v("1G");
    // The sign of the net amounts lives in 8A and 8B; 3 and 9 are sizes.
    b[rs("3")] = abs(v("2A") - v("2B"));
    // 5A and 6A must be settled before this line. With 2A 100, box 4 30 and 2B 50, and the rest
    // zero, 8A is 130, 8B is 50 and 9 is 80.
    b[rs("8A")] = v("2A") + v("4") + v("5A") + v("6A") + v("7");
    b[rs("8B")] = v("2B") + v("5B") + v("6B");
    b[rs("9")] = abs(v("8A") - v("8B"));
    return out;
}

} // namespace zarn::gl
