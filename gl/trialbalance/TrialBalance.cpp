// The trial balance report, its parameter dialog and the roll-up tree.
#include "zarn/gl/TrialBalance.h"

#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/gl/GLDialogs.h"
#include "zarn/gl/GLText.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zarn::gl {

using db::Money;
using enum TAlignment;

namespace {

// The money format of the report being made, read once per report, and
// its zero: netting leaves one amount of every pair at zero.
thread_local QString t_format, t_zero;

// The format is empty until a report has been started on this thread. Amounts formatted before
// that look the format up on each call, and use ",0.00" when there is no system module.
QString balanceText(Money m)
{
    if (t_format.isEmpty()) {
        TdmSys *dm = dmSys();
        return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), dm ? dm->GetPriceDisplayFormat() : rs(",0.00"));
    }
    // Works only because MakeReport sets t_zero together with t_format; changing one without the
    // other would print zeros in the wrong format.
    if (m == Money())
        return t_zero;
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), t_format);
}

QStringList amountTexts(const TAmountSet &a)
{
    // The order must match the last four columns of the width and alignment tables and of the
    // headings.
    return {balanceText(a.curDR), balanceText(a.curCR), balanceText(a.ytdDR), balanceText(a.ytdCR)};
}

// Each alignment list needs one entry per column of its width list: six columns in the flat
// layout, five in the rolled-up one, where account and description share the first column.
const TAligns kFlatAligns{taLeftJustify, taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify};
const TWidths kRollUpWidths{70, 14, 14, 14, 14};
const TAligns kRollUpAligns{taLeftJustify, taRightJustify, taRightJustify, taRightJustify, taRightJustify};

TWidths flatWidths(int accountLength)
{
    // Limits the account column to 1 to 40 characters. A LENGTH of 0 still gives a column, and a
    // large one cannot overflow the unsigned char.
    return {static_cast<unsigned char>(std::clamp(accountLength, 1, 40)), 70, 14, 14, 14, 14};
}

// The amounts of one account: the range and the year to date, each netted.
TAmountSet accountAmounts(Money begDR, Money begCR, Money oldDR, Money oldCR, Money curDR, Money curCR)
{
    // The year to date is the opening balance plus the old and current totals. With an opening
    // debit of 50, an old credit of 20 and a current debit of 10, the sides are 60 and 20, which
    // net to a debit of 40, while the range shows a debit of 10.
    TAmountSet a{curDR, curCR, begDR + oldDR + curDR, begCR + oldCR + curCR};
    NetPair(a.curDR, a.curCR);
    NetPair(a.ytdDR, a.ytdCR);
    return a;
}

void rollUpLine(TKvoReport &report, const QString &first, const TAmountSet &a)
{
    report.AddColsFixedWidths(kRollUpWidths, kRollUpAligns, QStringList{first} + amountTexts(a));
}

} // namespace

void ClearAmountSet(TAmountSet &set) { set = TAmountSet{}; }

void AddAmountSet(TAmountSet &into, const TAmountSet &add)
{
    // Adds side by side without netting, so a debit of 100 and a credit of 30 stay two figures in
    // a total.
    into.curDR += add.curDR;
    into.curCR += add.curCR;
    into.ytdDR += add.ytdDR;
    into.ytdCR += add.ytdCR;
}

// Leaves the difference on the larger side and zero on the other: 350 and 400 become 0 and 50.
// Equal sides both become zero. A negative debit changes sides, as -50 and 0 become 0 and 50, so
// neither result is ever negative.
void NetPair(Money &debit, Money &credit)
{
    if (credit >= debit) {
        credit = credit - debit;
        debit = Money();
    } else {
        debit = debit - credit;
        credit = Money();
    }
}

namespace {

// The null character keeps the two parts apart. Without it, cost centre 1 with account 23 and cost
// centre 12 with account 3 would share the key 123.
QString combinedKey(const QString &costCentre, const QString &account) { return costCentre + QChar(0) + account; }

} // namespace

// The pointer leads into list.lines, so don't keep it across an AddCombinedLine call, which may
// append and move the lines. Null means that the pair has no line yet.
TCombinedLine *FindCombinedLine(TCombinedList &list, const QString &costCentre, const QString &account)
{
    const auto it = list.byKey.constFind(combinedKey(costCentre, account));
    return it == list.byKey.constEnd() ? nullptr : &list.lines[*it];
}

void AddCombinedLine(TCombinedList &list, const AccountLayout &layout, const QString &acct, const QString &desc,
                     const TAmountSet &amounts)
{
    // The entity is left out of the key, and that is what brings the same account of several
    // entities onto one line. The lookup and the insert both use the shortened parts, so the key
    // always agrees with the stored line.
    const QString cc = CostCentreOfAccount(layout, acct).left(4), account = AccountOfAccount(layout, acct).left(36);
    TCombinedLine *line = FindCombinedLine(list, cc, account);
    if (!line) {
        // The size before the append is the index of the new line, so the key has to be inserted
        // first.
        list.byKey.insert(combinedKey(cc, account), list.lines.size());
        // The description comes from the first account that reaches this line; later accounts add
        // only their amounts.
        list.lines.push_back({cc, account, desc.left(30), {}});
        line = &list.lines.back();
    }
    AddAmountSet(line->amounts, amounts);
}

// ---- the tree --------------------------------------------------------------

TAcctNode::TAcctNode(TRollUpAcct *owner, TAcctNode *parent, QString acct, QString desc, bool header)
    : Owner(owner), Parent(parent), Acct(std::move(acct)), Desc(std::move(desc)), Header(header)
{
}

// The parent is this node, so the parent argument is not used. The new node is also entered in the
// owner's index, which TRollUpAcct::FindNode relies on. The caller must have checked that the
// account is not in the tree yet.
TAcctNode *TAcctNode::AddChild(const QString &acct, const QString &, bool header, const QString &desc)
{
    Children.push_back(std::make_unique<TAcctNode>(Owner, this, acct, desc, header));
    // The node lives on the heap, so this pointer stays good when Children grows.
    TAcctNode *child = Children.back().get();
    Owner->byAcct_.insert(acct, child);
    return child;
}

// Searches this node and then its branches depth first, and returns null when the account is not
// below it.
TAcctNode *TAcctNode::FindNode(const QString &acct)
{
    if (Acct == acct)
        return this;
    for (const auto &c : Children)
        if (TAcctNode *n = c->FindNode(acct))
            return n;
    return nullptr;
}

// Adds the amounts to this node, to each of its ancestors and once to the roll-up's total. A
// posting of 100 to an account two levels down therefore shows on three lines, but counts once in
// the total.
void TAcctNode::AddAmounts(Money curDR, Money curCR, Money ytdDR, Money ytdCR)
{
    const TAmountSet add{curDR, curCR, ytdDR, ytdCR};
    for (TAcctNode *n = this; n; n = n->Parent)
        AddAmountSet(n->Amounts, add);
    AddAmountSet(Owner->Amounts, add);
}

void TAcctNode::PrintChildren(TKvoReport &report, const QString &indent) const
{
    // Prints a parent before its children, which follow in the order they were added, and indents
    // each level by five more spaces.
    for (const auto &c : Children) {
        rollUpLine(report, indent + c->Acct + QLatin1Char(' ') + c->Desc, c->Amounts);
        c->PrintChildren(report, indent + rs("     "));
    }
}

void TAcctNode::AddToCombined(TCombinedList &list, const AccountLayout &layout) const
{
    // Header accounts get a combined line too, with the amounts already gathered from their
    // children. Adding up the combined lines would therefore count those amounts more than once.
    AddCombinedLine(list, layout, Acct, Desc, Amounts);
    for (const auto &c : Children)
        c->AddToCombined(list, layout);
}

TRollUpAcct::TRollUpAcct(QString entity, LookUp lookUp, bool multiAcct)
    : Entity(std::move(entity)), lookUp_(std::move(lookUp)), multiAcct_(multiAcct)
{
}

// Each account is in the tree once, so a key lookup finds what the search
// from the top-level nodes would.
TAcctNode *TRollUpAcct::FindNode(const QString &acct) const { return byAcct_.value(acct); }

void TRollUpAcct::AddAccount(const QString &acct, const QString &parent, bool header, const QString &desc)
{
    // Holds the accounts whose parents are still being resolved during this one call; it is how
    // Add notices a loop.
    QStringList chain;
    Add(acct, parent, header, desc, chain);
}

// Makes sure that the parents exist before the account itself, calling itself up the chain, and
// returns the account's node. Nodes are created on the way back down, so a chain found to be a
// loop has added nothing to the tree.
TAcctNode *TRollUpAcct::Add(const QString &acct, const QString &parent, bool header, const QString &desc, QStringList &chain)
{
    // The account may be here already because a child sorted before it and pulled it in as a
    // parent.
    if (TAcctNode *n = FindNode(acct))
        return n;
    const QString p = parent.trimmed();
    TAcctNode *parentNode = nullptr;
    if (!p.isEmpty()) {
        parentNode = FindNode(p);
        QString grandParent, parentDesc;
        bool parentHeader = false;
        // Asks the chart only when the parent is not in the tree. A parent that the chart does not
        // know leaves parentNode null, and the account ends up at the top level.
        if (!parentNode && lookUp_ && lookUp_(p, grandParent, parentHeader, parentDesc)) {
            // A chain that comes back to itself has no top to hang from.
            if (p == acct || chain.contains(p))
                throw EZarnException(rs("Error in account table. Parent Account on Account %1 forms a loop.").arg(acct));
            // Take A under B and B under A. Adding A puts A in the chain and goes on to B, whose
            // parent A is then found in the chain, and the error is raised. Without the chain this
            // would recurse without end.
            chain << acct;
            parentNode = Add(p, grandParent, parentHeader, parentDesc, chain);
            chain.removeLast();
        }
    }
    if (parentNode)
        return parentNode->AddChild(acct, p, header, desc);
    // No parent, or one that is not in the chart: a top-level account.
    Nodes.push_back(std::make_unique<TAcctNode>(this, nullptr, acct, desc, header));
    // Top-level nodes must be entered in the index as well, or children added later would not find
    // them and would create them a second time.
    byAcct_.insert(acct, Nodes.back().get());
    return Nodes.back().get();
}

void TRollUpAcct::AddAmounts(Money curDR, Money curCR, Money ytdDR, Money ytdCR)
{
    AddAmountSet(Amounts, {curDR, curCR, ytdDR, ytdCR});
}

void TRollUpAcct::Print(TKvoReport &report) const
{
    // A blank line separates top-level accounts, and the total follows the last one. A roll-up
    // without accounts prints nothing, not even a total.
    for (size_t i = 0; i < Nodes.size(); ++i) {
        const TAcctNode &n = *Nodes[i];
        rollUpLine(report, n.Acct + QLatin1Char(' ') + n.Desc, n.Amounts);
        n.PrintChildren(report, rs("     "));
        if (i + 1 < Nodes.size()) {
            report.AddLine(QString());
            continue;
        }
        // With several entities this is only the entity's own total; PrintRolledUpBalance prints
        // the grand total after the last one.
        report.AddSeparators(kRollUpWidths, multiAcct_ ? rs("-----") : rs("====="));
        rollUpLine(report, multiAcct_ ? rs("Total") : rs("Grand Total"), Amounts);
    }
}

void TRollUpAcct::AddToCombined(TCombinedList &list, const AccountLayout &layout) const
{
    for (const auto &n : Nodes)
        n->AddToCombined(list, layout);
}

// ---- the report ------------------------------------------------------------

namespace trialbal {

// The settings are read once at the start of a report and handed to its parts, so all of them work
// with the same account layout and entities.
struct TRpt::Sys {
    QString startPD, endPD, maskChar;
    bool multiAcct = false, suppress = false;
    int length = 0;
    AccountLayout layout;
    QHash<QString, QString> entities; // code -> description
    // The hash has no fixed order, so the sorted codes are kept separately for going through the
    // entities.
    QStringList entityOrder;
};

namespace {

TRpt::Sys readSys(db::Connection &con)
{
    // The values are read by position below, so a change to this column list has to be matched
    // there.
    const QVariantList r = con.row(rs("SELECT RPTPDSTART, RPTPDEND, MULTIACCT, GLSUPPRESS, MASKCHAR, LENGTH, ENTPOS, ENTLEN, "
                                      "CSTCTRPOS, CSTCTRLEN, ACCTPOS, ACCTLEN, LOCS FROM Sys"));
    TRpt::Sys s;
    // Without a Sys row the defaults are returned: no entities, no periods and a length of 0.
    if (r.isEmpty())
        return s;
    s.startPD = r[0].toString();
    s.endPD = r[1].toString();
    s.multiAcct = r[2].toBool();
    s.suppress = r[3].toBool();
    s.maskChar = r[4].toString().left(1);
    s.length = r[5].toInt();
    s.layout.entPos = r[6].toInt();
    s.layout.entLen = r[7].toInt();
    s.layout.cstCtrPos = r[8].toInt();
    s.layout.cstCtrLen = r[9].toInt();
    s.layout.acctPos = r[10].toInt();
    s.layout.acctLen = r[11].toInt();
    // One mask character serves both to take account numbers apart and, in PrintCombinedEntities,
    // to join cost centre and account again.
    s.layout.separator = s.maskChar;
    s.layout.locs = r[12].toString();
    s.layout.multiAcct = s.multiAcct;
    db::Query q(con.shared_from_this(), rs("SELECT ENTITY, \"DESC\" FROM Entity ORDER BY ENTITY"));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        s.entityOrder << q[rs("ENTITY")].asString();
        s.entities.insert(q[rs("ENTITY")].asString(), q[rs("DESC")].asString());
    }
    return s;
}

} // namespace

TRpt::TRpt(db::ConnectionPtr con, TTrialBalanceParams params, QDate startDate, QDate endDate)
    : con_(std::move(con)), p_(std::move(params)), start_(startDate), end_(endDate)
{
    Title = rs("Trial Balance");
    // Read here because the report width and the page headings need it before MakeReport loads the
    // other settings. The flat body takes the same column through readSys, and the two must agree
    // for headings and amounts to line up.
    length_ = con_->scalar(rs("SELECT LENGTH FROM Sys")).toInt();
    ReportWidth = p_.showHeaders ? CalcWidth(kRollUpWidths) : CalcWidth(flatWidths(length_));
    // The dates and periods are printed by the body on page 1.
    ShowOptions = false;
}

void TRpt::Header()
{
    TKvoReport::Header();
    // Must choose the same layout as MakeReport does, or the headings would stand over the wrong
    // columns.
    if (p_.showHeaders) {
        AddColsFixedWidths(kRollUpWidths, kRollUpAligns,
                           {rs("Account"), rs("Debits"), rs("Credits"), rs("YTD Debits"), rs("YTD Credits")}, true);
        AddSeparators(kRollUpWidths, rs("====="));
    } else {
        const TWidths w = flatWidths(length_);
        AddColsFixedWidths(w, kFlatAligns,
                           {rs("Account #"), rs("Descripton"), rs("Debits"), rs("Credits"), rs("YTD Debits"), rs("YTD Credits")},
                           true);
        AddSeparators(w, rs("======"));
    }
}

void TRpt::PrintOptions(const Sys &sys)
{
    // The English locale is fixed, so month names do not change with the workstation's language.
    const auto date = [](const QDate &d) { return QLocale(QLocale::English).toString(d, rs("dd MMMM yyyy")); };
    AddLine(rs("Starting Date : ") + date(start_));
    AddLine(rs("Ending Date : ") + date(end_));
    AddLine(rs("Starting Period : ") + sys.startPD);
    AddLine(rs("Ending Period : ") + sys.endPD);
    AddLine(QString());
}

bool TRpt::MakeReport()
{
    TCombinedList combined;
    TdmSys *dm = dmSys();
    // Set before anything is printed, since balanceText formats every amount of the report with
    // these two values. They are kept per thread.
    t_format = dm ? dm->GetPriceDisplayFormat() : rs(",0.00");
    t_zero = db::formatValue(db::FieldType::Money, QVariant::fromValue(Money()), t_format);
    try {
        PleaseWait(LoadZarnResString(5000));
        const Sys sys = readSys(*con_);
        PrintOptions(sys);
        // Both ways of printing fill the same list of combined lines and print it themselves when
        // MULTIACCT is on.
        const bool made = p_.showHeaders ? PrintRolledUpBalance(sys, combined) : PrintFlatBalance(sys, combined);
        PleaseWaitEnd();
        return made;
    } catch (const std::exception &e) {
        // The wait message has to be ended on this path too. The error then goes on as 6005, with
        // the first error's text and the exception itself attached.
        PleaseWaitEnd();
        throw EZarnException(6005, {}, {QString::fromUtf8(e.what())}, std::current_exception());
    }
}

bool TRpt::PrintFlatBalance(const Sys &sys, TCombinedList &combined)
{
    const TWidths w = flatWidths(sys.length);
    QString sql = rs("SELECT A.ACCT, A.\"DESC\", A.BEGDR, A.BEGCR, A.CURDR, A.CURCR, A.OLDDR, A.OLDCR FROM ACCT A "
                     "WHERE ((A.HEADER = FALSE) OR (A.HEADER IS NULL)) ");
    db::Params params;
    if (!p_.allEntities) {
        sql += rs("AND A.ACCT LIKE :PATTERN ");
        // In LIKE an underscore stands for any one character. The pattern is a full account number
        // with the chosen entity in its place and underscores for the whole cost centre and
        // account, so it matches each account of that entity.
        params.insert(rs("PATTERN"), BuildFullAccount(sys.layout, p_.entity, QString(sys.layout.cstCtrLen, QLatin1Char('_')),
                                                      QString(sys.layout.acctLen, QLatin1Char('_'))));
    }
    sql += rs("ORDER BY A.ACCT");
    db::Query q(con_, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    PleaseWait(LoadZarnResString(5001));
    const bool sections = sys.multiAcct && p_.allEntities;
    TAmountSet section{}, grand{};
    q.first();
    // False tells the caller that there was nothing to report; neither headings for an entity nor
    // totals are printed.
    if (q.eof()) {
        FillOut();
        return false;
    }
    // The fields once; each row's values are read through them.
    db::Field &fAcct = q[rs("ACCT")], &fDesc = q[rs("DESC")], &fBegDR = q[rs("BEGDR")], &fBegCR = q[rs("BEGCR")],
              &fOldDR = q[rs("OLDDR")], &fOldCR = q[rs("OLDCR")], &fCurDR = q[rs("CURDR")], &fCurCR = q[rs("CURCR")];
    // The first row's entity opens the first section. Later sections are opened in the loop, when
    // the entity changes.
    QString entity = EntityOfAccount(sys.layout, fAcct.asString());
    if (sections) {
        AddLine(rs("Details for : ") + sys.entities.value(entity));
        AddLine(QString());
    }
    while (!q.eof()) {
        const QString acct = fAcct.asString();
        const Money curDR = fCurDR.asMoney(), curCR = fCurCR.asMoney();
        const TAmountSet a = accountAmounts(fBegDR.asMoney(), fBegCR.asMoney(), fOldDR.asMoney(), fOldCR.asMoney(), curDR, curCR);
        // Looks at the range's debits and credits before netting. An account with 100.00 on each
        // side nets to zero but was used, so it is still printed; only one without any movement or
        // balance is left out.
        const bool skip = sys.suppress && a.ytdDR == Money() && a.ytdCR == Money() && curDR == Money() && curCR == Money();
        if (!skip) {
            const QString desc = fDesc.asString();
            AddColsFixedWidths(w, kFlatAligns, QStringList{acct, desc} + amountTexts(a));
            AddCombinedLine(combined, sys.layout, acct, desc, a);
            // The amounts are already netted per account, so the totals add up net debits and net
            // credits and are not netted again.
            AddAmountSet(section, a);
            AddAmountSet(grand, a);
        }
        // Moves on before the section is checked, because the end of a section shows only in the
        // next row. Nothing below may read the fields as if they still held the printed account.
        q.next();
        const QString next = q.eof() ? QString() : EntityOfAccount(sys.layout, fAcct.asString());
        // Needs the rows of an entity to stand together in account order. The end of the data is
        // tested on its own, so the last section gets its total even if its entity code is empty.
        if (sections && (q.eof() || next != entity)) {
            AddSeparators(w, rs("  ----"));
            AddColsFixedWidths(w, kFlatAligns,
                               QStringList{QString(), rs("Total for : ") + sys.entities.value(entity)} + amountTexts(section));
            // Each entity starts again from zero, while the grand total runs on.
            ClearAmountSet(section);
            if (!q.eof()) {
                FillOut();
                entity = next;
                AddLine(rs("Details for : ") + sys.entities.value(entity));
                AddLine(QString());
            } else {
                AddLine(QString());
            }
        }
    }
    AddSeparators(w, rs("  ----"));
    AddColsFixedWidths(w, kFlatAligns, QStringList{QString(), rs("Grand Total")} + amountTexts(grand));
    if (sys.multiAcct)
        PrintCombinedEntities(sys, combined);
    FillOut();
    return true;
}

bool TRpt::PrintRolledUpBalance(const Sys &sys, TCombinedList &combined)
{
    struct Row {
        QString parent, desc;
        bool header = false;
        TAmountSet amounts;
    };
    // The whole chart is read before any tree is built, because an account can sort before its
    // parent. The separate list keeps the account order, which a hash would lose.
    QHash<QString, Row> chart;
    QStringList order;
    db::Query q(con_, rs("SELECT ACCT, \"DESC\", PARENT, HEADER, BEGDR, BEGCR, OLDDR, OLDCR, CURDR, CURCR FROM ACCT ORDER BY ACCT"));
    q.open();
    db::Field &fAcct = q[rs("ACCT")], &fDesc = q[rs("DESC")], &fParent = q[rs("PARENT")], &fHeader = q[rs("HEADER")],
              &fBegDR = q[rs("BEGDR")], &fBegCR = q[rs("BEGCR")], &fOldDR = q[rs("OLDDR")], &fOldCR = q[rs("OLDCR")],
              &fCurDR = q[rs("CURDR")], &fCurCR = q[rs("CURCR")];
    for (q.first(); !q.eof(); q.next()) {
        const QString acct = fAcct.asString();
        chart.insert(acct, {fParent.asString().trimmed(), fDesc.asString(), fHeader.asBoolean(),
                            accountAmounts(fBegDR.asMoney(), fBegCR.asMoney(), fOldDR.asMoney(), fOldCR.asMoney(),
                                           fCurDR.asMoney(), fCurCR.asMoney())});
        order << acct;
    }
    // Lets the trees fetch a parent that has not been added yet. It refers to chart, so chart must
    // outlive the roots that hold this function.
    const TRollUpAcct::LookUp lookUp = [&chart](const QString &acct, QString &parent, bool &header, QString &desc) {
        const auto it = chart.constFind(acct);
        if (it == chart.constEnd())
            return false;
        parent = it->parent;
        header = it->header;
        desc = it->desc;
        return true;
    };
    // One tree for each entity printed, in order of entity code. Choosing a single entity leaves
    // the others without a tree.
    std::vector<std::unique_ptr<TRollUpAcct>> roots;
    for (const QString &e : sys.entityOrder)
        if (p_.allEntities || e == p_.entity)
            roots.push_back(std::make_unique<TRollUpAcct>(e, lookUp, sys.multiAcct));
    const auto findRollUp = [&roots](const QString &entity) -> TRollUpAcct * {
        for (const auto &r : roots)
            if (r->Entity == entity)
                return r.get();
        return nullptr;
    };
    PleaseWait(LoadZarnResString(5001));
    for (const QString &acct : order) {
        TRollUpAcct *root = findRollUp(EntityOfAccount(sys.layout, acct));
        // The query reads the accounts of all entities, so those of an entity that was not chosen,
        // or is not in the Entity table, are dropped here.
        if (!root)
            continue;
        const Row &row = chart[acct];
        root->AddAccount(acct, row.parent, row.header, row.desc);
        // A header account's own amounts are not used; its figures come from the accounts below
        // it. AddAccount has just made sure of the node, so FindNode cannot return null here.
        if (!row.header)
            root->FindNode(acct)->AddAmounts(row.amounts.curDR, row.amounts.curCR, row.amounts.ytdDR, row.amounts.ytdCR);
    }
    TAmountSet grand{};
    for (size_t i = 0; i < roots.size(); ++i) {
        const TRollUpAcct &root = *roots[i];
        if (sys.multiAcct) {
            AddLine(rs("Entity : ") + sys.entities.value(root.Entity));
            AddLine(QString());
        }
        root.Print(*this);
        root.AddToCombined(combined, sys.layout);
        // Takes the roll-up's total, to which each account was added once. Summing the printed
        // lines would count children again in their headers.
        AddAmountSet(grand, root.Amounts);
        if (i + 1 < roots.size())
            FillOut();
    }
    if (sys.multiAcct) {
        AddLine(QString());
        AddSeparators(kRollUpWidths, rs("====="));
        rollUpLine(*this, rs("Grand Total"), grand);
        PrintCombinedEntities(sys, combined);
    }
    FillOut();
    return true;
}

void TRpt::PrintCombinedEntities(const Sys &sys, TCombinedList &combined)
{
    // Nothing to combine, for example when every account was suppressed.
    if (combined.empty())
        return;
    FillOut();
    AddLine(rs("Combined Entities"));
    AddLine(QString());
    // Sorts by description without regard to case. Lines with equal descriptions keep the order in
    // which they were first added.
    std::stable_sort(combined.lines.begin(), combined.lines.end(),
                     [](const TCombinedLine &a, const TCombinedLine &b) { return a.desc.toUpper() < b.desc.toUpper(); });
    // The index holds positions from before the sort, which now point at other lines. After this,
    // FindCombinedLine finds nothing in the list.
    combined.byKey.clear();
    const TWidths w = flatWidths(sys.length);
    // Works on a copy, so netting does not alter the list. It is needed because entities may stand
    // on opposite sides: a debit of 100 in one and a credit of 30 in another print as a debit of
    // 70.
    for (TCombinedLine l : combined.lines) {
        NetPair(l.amounts.curDR, l.amounts.curCR);
        NetPair(l.amounts.ytdDR, l.amounts.ytdCR);
        const QString key = l.costCentre + sys.maskChar + l.account;
        if (p_.showHeaders)
            rollUpLine(*this, key + QLatin1Char(' ') + l.desc, l.amounts);
        else
            AddColsFixedWidths(w, kFlatAligns, QStringList{key, l.desc} + amountTexts(l.amounts));
    }
}

} // namespace trialbal

// ---- the dialog ------------------------------------------------------------

TfrmTrialBalanceRpt::TfrmTrialBalanceRpt(db::ConnectionPtr con, QWidget *parent) : QDialog(parent)
{
    setObjectName(rs("frmTrialBalanceRpt"));
    setWindowTitle(rs("Trial Balance Report"));
    const QVariantList sys = con->row(rs("SELECT RPTPDSTART, RPTPDEND, MULTIACCT FROM Sys"));
    // The column name is put into the text because a name cannot be bound as a parameter, and it
    // is quoted because END is an SQL keyword. A blank period or one missing from PERIODS throws
    // 6006, so the dialog is never shown without both dates.
    const auto periodDate = [&](const QString &pd, const char *column, int missing) {
        const QVariantList r = con->row(rs("SELECT \"%1\" FROM PERIODS WHERE PERIOD = :P").arg(rs(column)), {{rs("P"), pd}});
        if (r.isEmpty() || pd.trimmed().isEmpty())
            throw EZarnException(6006, {missing});
        return r[0].toDate();
    };
    // value() gives an empty period when there is no Sys row, which then ends in the same error as
    // a blank one.
    start_ = periodDate(sys.value(0).toString(), "START", 298);
    end_ = periodDate(sys.value(1).toString(), "END", 294);
    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    h->addLayout(left, 1);
    auto *ops = new QGroupBox(LoadZarnResString(5021), this);
    auto *ov = new QVBoxLayout(ops);
    chkShowHeaders = new QCheckBox(rs("Show Header Accounts"), ops);
    chkShowHeaders->setObjectName(rs("chkShowHeaders"));
    ov->addWidget(chkShowHeaders);
    left->addWidget(ops);
    auto *entity = new QGroupBox(rs("Entity"), this);
    entity->setObjectName(rs("rptcmbEntity"));
    auto *ev = new QVBoxLayout(entity);
    chkAll = new QCheckBox(rs("All Entities"), entity);
    chkAll->setObjectName(rs("chkAllEntities"));
    chkAll->setChecked(true);
    rptcmbEntity = new QComboBox(entity);
    rptcmbEntity->setObjectName(rs("cmbEntity"));
    // The box above is ticked before the signal is connected, so the starting state has to be set
    // by hand.
    rptcmbEntity->setEnabled(false);
    db::Query q(con, rs("SELECT ENTITY, \"DESC\" FROM Entity ORDER BY ENTITY"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        rptcmbEntity->addItem(q[rs("DESC")].asString(), q[rs("ENTITY")].asString());
    connect(chkAll, &QCheckBox::toggled, rptcmbEntity, [this](bool all) { rptcmbEntity->setEnabled(!all); });
    ev->addWidget(chkAll);
    ev->addWidget(rptcmbEntity);
    left->addWidget(entity);
    // Without MULTIACCT the choice is hidden, and the box stays ticked, so the report covers all
    // entities.
    entity->setVisible(sys.value(2).toBool());
    left->addStretch();
    const GLButtons b = AddButtonColumn(this, h, {GLButton::OK, GLButton::Cancel, GLButton::Help});
    connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TTrialBalanceParams TfrmTrialBalanceRpt::Params() const
{
    TTrialBalanceParams p;
    // An empty list offers no entity to choose, so it counts as all entities even with the box
    // unticked.
    p.allEntities = chkAll->isChecked() || rptcmbEntity->count() == 0;
    p.entity = rptcmbEntity->currentData().toString();
    p.showHeaders = chkShowHeaders->isChecked();
    return p;
}

void RunTrialBalance()
{
    RunGLRoutine([](TdmSys &dm) {
        // The dialog reads the report's dates when it is created, so a missing period stops the
        // routine before anything is shown. Cancelling leaves without a report.
        TfrmTrialBalanceRpt form(dm.MainCon(), ui::dialogOwner());
        if (ui::prompter().runModal(form) != QDialog::Accepted)
            return;
        trialbal::TRpt report(dm.MainCon(), form.Params(), form.StartDate(), form.EndDate());
        report.RunReportB();
    });
}

} // namespace zarn::gl
