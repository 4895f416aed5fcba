// The window-free rules of the item detail window: regrouping, the convert
// targets, cascading lettered values, account presets and pictures.
#include "zarn/ad/ItemDetail.h"

#include "../ItemText.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Transaction.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace zarn::ad {

// Holds item rules that work on plain values, records and connections instead of widgets.
// Regrouping goes from RegroupTargetAccepted to RegroupStatement, which builds the SQL, and
// RegroupItems, which runs it on a second connection; MovedPath works out the resulting tree path
// by the same level rule. Those level tests rely on the ink constants rising from category to
// colour. The other functions stand alone: they list conversions, fill record fields, load
// pictures and filter typed keys.
bool RegroupTargetAccepted(int targetKind)
{
    using namespace orders;
    return targetKind == inkCategory || targetKind == inkClass || targetKind == inkSubClass ||
           targetKind == inkFamily || targetKind == inkColour;
}

TRegroupStatement RegroupStatement(const orders::TItemTreePath &source, int sourceKind,
                                   const orders::TItemTreePath &target, int targetKind)
{
    TRegroupStatement st;
    // The condition is the tree's own for the source node, so the items moved
    // are exactly those shown under it (a blank family under "NS").
    const QStringList where = orders::TdmItemTree::PathLines(source, sourceKind, st.Params);
    QStringList sets;
    // Levels deeper than the target node are skipped, so a drop on a class sets Category and Class
    // and leaves SubClass, SortKey and SortColour as they were. The New prefix keeps these
    // parameters apart from those PathLines has already put in st.Params.
    const auto set = [&](int level, const char *column, const QString &value) {
        if (targetKind < level)
            return;
        const QString name = s("New") + QString::number(level);
        sets << s("%1 = :%2").arg(QLatin1String(column), name);
        st.Params.insert(name, value);
    };
    set(orders::inkCategory, "Category", target.Category);
    set(orders::inkClass, "Class", target.Class);
    set(orders::inkSubClass, "SubClass", target.SubClass);
    set(orders::inkFamily, "SortKey", target.Family);
    set(orders::inkColour, "SortColour", target.Colour);
    // The 1 = 1 lets the path lines follow as further conditions. Both pieces go in through one
    // arg call, so a percent mark in either is not taken for a placeholder.
    st.Sql = s("UPDATE Item SET %1 WHERE Item IN (SELECT I.Item FROM Item I WHERE 1 = 1 %2)")
                 .arg(sets.join(s(", ")), where.join(QLatin1Char(' ')));
    return st;
}

// Returns a reference, so a caller can install a hook that RegroupItems runs between the update
// and the commit; a hook that throws makes the move fail there. It starts empty.
std::function<void(db::Connection &)> &RegroupFailPoint()
{
    static std::function<void(db::Connection &)> point;
    return point;
}

int RegroupItems(const db::ConnectionPtr &mainCon, const orders::TItemTreePath &source, int sourceKind,
                 const orders::TItemTreePath &target, int targetKind)
{
    if (!RegroupTargetAccepted(targetKind) || sourceKind < orders::inkCategory || sourceKind > orders::inkColour)
        throw EZarnException(s("Unable to update Items."));
    const TRegroupStatement st = RegroupStatement(source, sourceKind, target, targetKind);
    db::ConnectionPtr second;
    try {
        second = mainCon->clone();
        second->setUserName(mainCon->userName());
        int moved = 0;
        {
            // The inner block ends the transaction before the connection it uses is closed.
            db::Transaction tx(*second);
            moved = second->execute(st.Sql, st.Params);
            if (RegroupFailPoint())
                RegroupFailPoint()(*second);
            tx.commit();
        }
        second->close();
        return moved;
    } catch (const std::exception &) {
        // Still null when clone itself threw.
        if (second)
            second->close();
        throw EZarnException(s("Unable to update Items."), std::current_exception());
    }
}

// Parts below the target level stay those of the source, matching the columns RegroupStatement
// leaves alone. Letter travels with Family, although the update has no column for it.
orders::TItemTreePath MovedPath(const orders::TItemTreePath &source, const orders::TItemTreePath &target,
                                int targetKind)
{
    orders::TItemTreePath p = source;
    if (targetKind >= orders::inkCategory)
        p.Category = target.Category;
    if (targetKind >= orders::inkClass)
        p.Class = target.Class;
    if (targetKind >= orders::inkSubClass)
        p.SubClass = target.SubClass;
    if (targetKind >= orders::inkFamily) {
        p.Letter = target.Letter;
        p.Family = target.Family;
    }
    if (targetKind >= orders::inkColour)
        p.Colour = target.Colour;
    return p;
}

// The relation is not symmetric: labour may become non-inventory, but roll stock becomes a short
// end with no way back. An empty list means no conversion.
QList<int> ConvertTargets(int fromType)
{
    switch (fromType) {
    case itProduct: return {itLabour, itNonInventory, itStockItem, itExpenseItem};
    case itRollStock: return {itShortEnd};
    case itLabour: return {itProduct, itNonInventory, itExpenseItem};
    case itNonInventory: return {itProduct, itLabour, itExpenseItem};
    case itStockItem: return {itProduct};
    case itExpenseItem: return {itProduct, itLabour, itNonInventory};
    default: return {};
    }
}

// Going upward lets a filled value carry on: from B, with B=5, C=0, D=7 and E null, C becomes 5
// and E becomes 7. The starting field is not changed, and a letter outside A to E does nothing.
void CascadeLettered(db::DataSet &item, const QString &prefix, QChar from, bool text)
{
    static const QString letters = s("ABCDE");
    const int start = letters.indexOf(from);
    if (start < 0)
        return;
    for (int i = start + 1; i < letters.size(); ++i) {
        db::Field &f = item[prefix + letters.at(i)];
        const bool empty = f.isNull() || (text ? f.asString().isEmpty() : f.asFloat() == 0);
        if (empty)
            f.setValue(item[prefix + letters.at(i - 1)].value());
    }
}

QString PresetGroup(int itemType)
{
    switch (itemType) {
    case itProduct: return s("0");
    case itLabour:
    case itNonInventory: return s("2");
    case itExpenseItem: return s("3");
    default: return s("1");
    }
}

void ApplyAccountPreset(TdmSys &sys, db::DataSet &item, const QString &id)
{
    const QVariantList row = sys.MainCon()->row(
        s("SELECT TYPE, REVACCT, COSACCT, INVACCT, REVACCTS, COSACCTS, INVACCTS FROM ACCTPSET WHERE ID = :I"),
        {{s("I"), id}});
    // Checked before EditRecord, so an unknown preset leaves the record untouched.
    if (row.isEmpty())
        throw EZarnException(6006, {508});
    sys.EditRecord(item);
    const int type = row.at(0).toInt();
    // The index is the column's place in the SELECT above, where 0 is TYPE. Accounts that the type
    // does not copy keep their old values.
    const auto copy = [&](const char *column, int at) { item[QLatin1String(column)].setValue(row.at(at)); };
    if (type == 3) {
        copy("COSACCT", 2);
        return;
    }
    copy("REVACCT", 1);
    if (type == 0 || type == 1) {
        copy("COSACCT", 2);
        copy("INVACCT", 3);
    }
    if (type == 0) {
        copy("REVACCTS", 4);
        copy("COSACCTS", 5);
        copy("INVACCTS", 6);
    }
}

QByteArray PictureAsPng(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext != s("PNG") && ext != s("JPG") && ext != s("BMP"))
        return {};
    QImageReader reader(fileName);
    // The suffix only decides admission; the content picks the decoder, so a PNG named .jpg still
    // loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Returns the character to enter, or a null QChar to refuse it.
QChar ItemKeyFilter(const QString &column, QChar typed)
{
    const QString c = column.toUpper();
    const QChar up = typed.toUpper();
    const bool digitOrLetter = (up >= QLatin1Char('0') && up <= QLatin1Char('9')) ||
                               (up >= QLatin1Char('A') && up <= QLatin1Char('Z'));
    if (c == QLatin1String("UPCCODE"))
        return digitOrLetter || up == QLatin1Char('.') ? up : QChar();
    if (c == QLatin1String("SORTKEY"))
        return digitOrLetter || QStringLiteral(" !#$&()*.^@").contains(up) ? up : QChar();
    if (c == QLatin1String("SORTCOLOUR"))
        return up;
    // isDigit also accepts digits of other scripts, hence the ASCII limit.
    if (c == QLatin1String("XLDISCOUNT"))
        return typed.isDigit() && typed.unicode() < 128 ? typed : typed == QLatin1Char('.') ? typed : QChar();
    return typed;
}

} // namespace zarn::ad
