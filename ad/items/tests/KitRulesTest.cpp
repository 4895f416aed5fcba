// Kits and their lines, item presets, the option lists of both kinds of
// line, invoice templates and item description templates, on a copy of the
// demo shop, through the rules their windows call.
#include "ItemFixture.h"

#include "zarn/ad/KitRules.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/test/LikeFindCases.h"

namespace zarn::ad::test {

// Items are put in by plain SQL, while kits and lines go through the rules under test. That lets a
// test set up items in states the rules would refuse, and keeps a fault in the item rules from
// hiding one in the kit rules.
class KitRulesTest : public ItemFixture {
protected:
    // An item row of `type` with the flags asked for; its stored number.
    QString makeItem(const char *number, int type, bool discontinued = false, bool popup = false, bool usexl = false)
    {
        // The stored key is returned, and tests pass that on, because a short number such as
        // "T-LAB" is not the key the tables hold. The class CPT and the unit EA given to each item
        // are relied on by the invoice-template test.
        const QString no = key(QLatin1String(number));
        con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, DISCONTD, POPUP, USEXL, CLASS, UOFMSALES) "
                                     "VALUES (:I, :D, :T, :X, :P, :U, 'CPT', 'EA')"),
                      {{"I", no}, {"D", QStringLiteral("Desc of ") + QLatin1String(number)}, {"T", type},
                       {"X", discontinued}, {"P", popup}, {"U", usexl}});
        return no;
    }
    TKit kit(const QString &number = {})
    {
        // Each field a new kit must have is filled, so a test can blank or change one and know
        // what a refusal is about. With an empty number the kit is numbered from the counter when
        // stored.
        TKit k;
        k.item = number;
        k.desc = QStringLiteral("Stair kit");
        k.vendor = RightJustify(QStringLiteral("2001"), 6);
        k.uofmSales = QStringLiteral("EA");
        k.category = QStringLiteral("FLR");
        k.cls = QStringLiteral("CPT");
        k.subClass = QStringLiteral("WOL");
        k.family = QStringLiteral("STAIR");
        k.colour = QStringLiteral("ANY");
        return k;
    }
    QString newKit(const QString &number = {})
    {
        TKit k = kit(number);
        return StoreKit(*sys, k, true, false);
    }
    qint64 kitLine(const QString &kitNo, const QString &item, bool pickItem = false, QVariant qty = 1.0)
    {
        // The id is left at its default, so each call adds a line and returns its id. That id, and
        // not the kit's number, is what the option functions take.
        TKitLine l;
        l.kitNo = kitNo;
        l.item = item;
        l.qty = qty;
        l.pickItem = pickItem;
        l.descript = QStringLiteral("Line");
        return StoreKitLine(con(), l);
    }
    // The options of a line as "item:D" for the default, "item" for others.
    QStringList options(const char *table, const char *keyColumn, qint64 line)
    {
        QStringList out;
        db::Query q(sys->MainCon());
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // two callers below pass fixed names. The line id is bound.
        q.setSql(QStringLiteral("SELECT Item, [Default] FROM %1 WHERE %2 = :L ORDER BY Item")
                     .arg(QLatin1String(table), QLatin1String(keyColumn)));
        q.setParam(QStringLiteral("L"), line);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("Item")).value().toString().trimmed() +
                       (q.fieldByName(QStringLiteral("Default")).value().toBool() ? QStringLiteral(":D") : QString());
        // Keys are stored padded on the left, so the database puts a short T-XL before a longer
        // T-EXP. Sorting the trimmed texts again gives plain alphabetical order, which the
        // expected lists are written in. An option without an item becomes an empty text, or ":D"
        // if it is the default.
        out.sort();
        return out;
    }
    // Despite its name, the KitID column holds the id of a kit line, so the argument is what
    // kitLine() returns.
    QStringList kitOptions(qint64 line) { return options("KitDetails", "KitID", line); }
    QStringList presetOptions(qint64 line) { return options("PresetOptions", "LineID", line); }
    int scalarInt(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toInt(); }
    // "accepted", or the refusal's number with its inserted texts' numbers.
    QString outcome(const std::function<void()> &action)
    {
        // The action's own result is dropped, so a call that reports failure by returning false
        // still counts as "accepted"; such calls are checked directly. An exception of another
        // type passes through and fails the test.
        try {
            action();
            return QStringLiteral("accepted");
        } catch (const EZarnException &e) {
            QStringList parts{QString::number(e.number())};
            for (int n : e.inserted())
                parts << QString::number(n);
            return parts.join(QLatin1Char(' '));
        }
    }
};

namespace {

TEST_F(KitRulesTest, KitLineAndOptionItemsAreAcceptedOrRefusedAsTheTableOfCasesSays)
{
    makeItem("T-PROD", itProduct);
    makeItem("T-ROLL", itRollStock);
    makeItem("T-SAMP", itSample);
    makeItem("T-LAB", itLabour);
    makeItem("T-NONINV", itNonInventory);
    makeItem("T-STOCK", itStockItem);
    makeItem("T-KIT", itKit);
    makeItem("T-EXP", itExpenseItem);
    makeItem("T-SHORT", itShortEnd);
    // Type 40 has no name among the item types used here, and it can be stored because makeItem()
    // bypasses the rules. It is refused by its own message 6211 and not by 6310, which names a
    // known type that is not allowed.
    makeItem("T-ODD", 40);
    makeItem("T-DISC", itLabour, true);
    makeItem("T-POP", itLabour, false, true);
    makeItem("T-XL", itLabour, false, false, true);
    const QString kitNo = newKit();
    // The line is made with its pick mark set, so it has an option list that already holds T-LAB
    // as the default. The option cases need such a list to add to.
    const qint64 kitPick = kitLine(kitNo, key(QStringLiteral("T-LAB")), true);
    const qint64 preset = StoreItemPreset(con(), 0, QStringLiteral("Room set"));
    TPresetLine pl;
    pl.presetId = preset;
    pl.item = key(QStringLiteral("T-LAB"));
    pl.descript = QStringLiteral("Labour");
    pl.qty = 1.0;
    pl.pickItem = true;
    const qint64 presetPick = StoreItemPresetLine(con(), pl);

    struct Case {
        const char *item;
        const char *kitLine, *kitOption, *presetLine, *presetOption;
    };
    // A refusal reads as message number, then the numbers of the texts put into it: "6310 139 142"
    // is "The Item cannot be a Product." The columns differ on purpose. Products, kits, T-POP and
    // T-XL are refused in kits but accepted in presets, and an expense item is refused as a line
    // yet accepted as an option of either kind.
    const Case cases[] = {
        {"T-LAB", "accepted", "6004 139", "accepted", "6004 139"}, // already the line's default option
        {"T-NONINV", "accepted", "accepted", "accepted", "accepted"},
        {"T-STOCK", "accepted", "accepted", "accepted", "accepted"},
        {"T-PROD", "6310 139 142", "6310 139 142", "accepted", "accepted"},
        {"T-ROLL", "6310 139 504", "6310 139 504", "6310 139 504", "6310 139 504"},
        {"T-SAMP", "6310 139 144", "6310 139 144", "6310 139 144", "6310 139 144"},
        {"T-KIT", "6310 139 387", "6310 139 387", "accepted", "accepted"},
        {"T-EXP", "6310 139 567", "accepted", "6310 139 567", "accepted"},
        {"T-SHORT", "6310 139 576", "6310 139 576", "6310 139 576", "6310 139 576"},
        {"T-ODD", "6211 396", "6211 396", "6211 396", "6211 396"},
        {"T-DISC", "6356 139", "6356 139", "6356 139", "6356 139"},
        {"T-POP", "6458", "6458", "accepted", "accepted"},
        {"T-XL", "6459", "6459", "accepted", "accepted"},
        {"T-NONE", "6006 139", "6006 139", "6006 139", "6006 139"},
    };
    // The two Check functions store nothing, but StoreOption adds to the lists of kitPick and
    // presetPick as the loop goes on. An item entered twice in the table would therefore be
    // refused as a duplicate the second time.
    for (const Case &c : cases) {
        const QString item = key(QLatin1String(c.item));
        EXPECT_EQ(outcome([&] { CheckKitLineItem(con(), item); }), QLatin1String(c.kitLine)) << c.item;
        EXPECT_EQ(outcome([&] { StoreOption(con(), TOptionList::Kit, kitPick, {}, item); }), QLatin1String(c.kitOption))
            << c.item;
        EXPECT_EQ(outcome([&] { CheckPresetLineItem(con(), item); }), QLatin1String(c.presetLine)) << c.item;
        EXPECT_EQ(outcome([&] { StoreOption(con(), TOptionList::Preset, presetPick, {}, item); }),
                  QLatin1String(c.presetOption))
            << c.item;
    }
    // What was accepted stands in the lists, the default once.
    EXPECT_EQ(kitOptions(kitPick), (QStringList{QStringLiteral("T-EXP"), QStringLiteral("T-LAB:D"),
                                                QStringLiteral("T-NONINV"), QStringLiteral("T-STOCK")}));
    // Eight is the default T-LAB plus the seven accepted options: T-NONINV, T-STOCK, T-PROD,
    // T-KIT, T-EXP, T-POP and T-XL.
    EXPECT_EQ(presetOptions(presetPick).size(), 8);
    // The texts name what was refused.
    try {
        // The numbers in the table do not show the wording, so one refusal is checked as the user
        // reads it. ADD_FAILURE is reached only if the call does not throw.
        CheckKitLineItem(con(), key(QStringLiteral("T-PROD")));
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The Item cannot be a Product."));
    }
    // A kit line of Labour with quantity 2 saves.
    EXPECT_GT(kitLine(kitNo, key(QStringLiteral("T-LAB")), false, 2.0), 0);
    // Zero is a number but not an allowed quantity, while "two" is no number at all, and each has
    // its own message.
    EXPECT_EQ(outcome([] { KitQtyAsTyped(QStringLiteral("0")); }), QStringLiteral("6013"));
    EXPECT_EQ(outcome([] { KitQtyAsTyped(QStringLiteral("two")); }), QStringLiteral("6097"));
}

TEST_F(KitRulesTest, ANewKitTakesTheNextKitNumberSkippingNumbersInUseAndARenumberedKitTakesItsLines)
{
    // The counter points at 700 and both 700 and 701 are taken, so the new kit must get 702 and
    // leave the counter at 703. The blocking items are labour: a kit shares the ITEM table with
    // other items, so a number used by an item of another type is just as much in use.
    setSys("NEXTKIT", 700);
    makeItem("700", itLabour);
    makeItem("701", itLabour);
    const QString lab = makeItem("K-LAB", itLabour);
    const QString stock = makeItem("K-STOCK", itStockItem);

    const QString first = newKit();
    EXPECT_EQ(first, key(QStringLiteral("702")));
    EXPECT_EQ(sysNumber("NEXTKIT"), 703);
    EXPECT_EQ(itemValue(QStringLiteral("702"), "TYPE").toInt(), int(itKit));
    // kit() sets the sales unit but neither of the next two columns. The unit for orders is filled
    // from the sales unit, and DEBIT is set for a new kit.
    EXPECT_EQ(itemValue(QStringLiteral("702"), "UOFMORDERS").toString().trimmed(), QStringLiteral("EA"));
    EXPECT_EQ(itemValue(QStringLiteral("702"), "DEBIT").toBool(), true);
    // A typed number in use is refused; what is missing is listed in order.
    EXPECT_EQ(outcome([&] { newKit(key(QStringLiteral("K-LAB"))); }), QStringLiteral("6004 139"));
    // An empty kit must be refused with all eight missing fields in one message, in this order,
    // each on a line of its own and the last ending in a full stop. A change to the order of the
    // checks in StoreKit shows up here.
    TKit empty;
    try {
        StoreKit(*sys, empty, true, false);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6009);
        EXPECT_EQ(e.message(), FormatZarnMessage(6009, {QStringLiteral("\rKit Description,\rUnit of Sale,\rItem Category,"
                                                                       "\r%1,\r%2,\r%3,\r%4,\r%5.")
                                                            .arg(LoadZarnResString(57), LoadZarnResString(49),
                                                                 LoadZarnResString(125), LoadZarnResString(124),
                                                                 LoadZarnResString(29))}));
    }

    // The line's id is kept because renumbering must not change it: the options hang on the line
    // id and are looked up by it after the kit has its new number.
    const qint64 l1 = kitLine(first, lab, true);
    kitLine(first, stock);
    StoreOption(con(), TOptionList::Kit, l1, {}, makeItem("K-NON", itNonInventory));
    // Both refusals come before the successful renumbering, so `first` still names the kit. Giving
    // a kit its own number has a message apart from the one for a number used by another item.
    EXPECT_EQ(outcome([&] { RenumberKit(con(), first, first); }), QStringLiteral("6532"));
    EXPECT_EQ(outcome([&] { RenumberKit(con(), first, lab); }), QStringLiteral("6004 123"));
    const QString renamed = key(QStringLiteral("STAIRKIT"));
    RenumberKit(con(), first, renamed);
    // Both lines must be found under the new number and none under the old. Lines left behind
    // would belong to a kit that no longer exists.
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM KITS WHERE KITNO = :K"), {{"K", renamed}}), 2);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM KITS WHERE KITNO = :K"), {{"K", first}}), 0);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :K AND TYPE = 6"), {{"K", renamed}}), 1);
    EXPECT_EQ(kitOptions(l1), (QStringList{QStringLiteral("K-LAB:D"), QStringLiteral("K-NON")}));
}

TEST_F(KitRulesTest, APickedLineKeepsItsItemAsTheOneDefaultOptionAndClearingThePickRemovesThem)
{
    const QString kitNo = newKit();
    const QString lab = makeItem("O-LAB", itLabour);
    const QString stock = makeItem("O-STOCK", itStockItem);

    // "I" without an item saves, with one empty default option.
    TKitLine l;
    // This one record is stored again and again below. StoreKitLine writes the new id into it, so
    // the later stores change the same row instead of adding lines.
    l.kitNo = kitNo;
    l.pickItem = true;
    l.qty = 1.0;
    l.descript = QStringLiteral("Choose a trim");
    const qint64 id = StoreKitLine(con(), l);
    EXPECT_EQ(kitOptions(id), QStringList{QStringLiteral(":D")});
    // "Q" without a quantity saves too; without either mark both are missing.
    TKitLine q = l;
    // The copy carries the id of the line just stored. Without the reset the store would overwrite
    // that line and disturb its options.
    q.id = 0;
    q.item = lab;
    q.pickItem = false;
    q.pickQty = true;
    // A null QVariant stands for a quantity left blank, which is not the same as zero. It is
    // accepted here because the quantity is marked to be picked.
    q.qty = QVariant();
    EXPECT_GT(StoreKitLine(con(), q), 0);
    // The store above has put an id into q, so it is reset again. Now neither mark is set, and
    // both the empty item and the blank quantity count as missing.
    q.id = 0;
    q.pickQty = false;
    q.item.clear();
    EXPECT_EQ(outcome([&] { StoreKitLine(con(), q); }), QStringLiteral("6009"));

    // The item put under "I": the new default, the old one stays an option.
    l.item = lab;
    // The empty option made by the first store loses its default mark but stays in the list. Hence
    // the expected list holds an empty text and O-LAB as the default, two options and one default.
    StoreKitLine(con(), l);
    EXPECT_EQ(kitOptions(id), (QStringList{QString(), QStringLiteral("O-LAB:D")}));
    l.item = stock;
    StoreKitLine(con(), l);
    EXPECT_EQ(kitOptions(id), (QStringList{QString(), QStringLiteral("O-LAB"), QStringLiteral("O-STOCK:D")}));
    // The default is neither deleted nor changed; others are.
    EXPECT_FALSE(DeleteOption(con(), TOptionList::Kit, id, stock));
    EXPECT_EQ(outcome([&] { StoreOption(con(), TOptionList::Kit, id, stock, makeItem("O-NON", itNonInventory)); }),
              QStringLiteral("6006"));
    // The option without an item may go by now, because O-STOCK has become the default. Its key is
    // the empty text.
    EXPECT_TRUE(DeleteOption(con(), TOptionList::Kit, id, QString()));
    EXPECT_EQ(outcome([&] { StoreOption(con(), TOptionList::Kit, id, {}, lab); }), QStringLiteral("6004 139"));
    // An option added by hand must have an item, although the line itself was able to create a
    // default without one.
    EXPECT_EQ(outcome([&] { StoreOption(con(), TOptionList::Kit, id, {}, QString()); }), QStringLiteral("6009"));
    // "I" cleared: every option goes.
    l.pickItem = false;
    // Clearing the mark removes the default along with O-LAB. Whoever sets the mark again starts a
    // new list holding the line's item.
    StoreKitLine(con(), l);
    EXPECT_TRUE(kitOptions(id).isEmpty());

    // A line deleted meanwhile: 6006 naming the kit, for both lists.
    l.pickItem = true;
    // The pick is set again so that the line has an option for the deletion to remove; without it
    // the check after DeleteKitLine would hold for an already empty list.
    StoreKitLine(con(), l);
    EXPECT_EQ(OptionListCaption(con(), TOptionList::Kit, id), QStringLiteral("Options for Kit line : Choose a trim"));
    DeleteKitLine(con(), id);
    EXPECT_TRUE(kitOptions(id).isEmpty());
    EXPECT_EQ(outcome([&] { OptionListCaption(con(), TOptionList::Kit, id); }), QStringLiteral("6006 387"));
    EXPECT_EQ(outcome([&] { OptionListCaption(con(), TOptionList::Preset, 987654); }), QStringLiteral("6006"));
}

TEST_F(KitRulesTest, AKitNamedByADocumentLineOrATemplateLineIsKeptAndAFreeOneGoesWithItsLinesAndOptions)
{
    const QString kitNo = newKit();
    const qint64 line = kitLine(kitNo, makeItem("D-LAB", itLabour), true);
    StoreOption(con(), TOptionList::Kit, line, {}, makeItem("D-NON", itNonInventory));
    struct Case {
        const char *insert;
        const char *remove;
        QString text;
    };
    // Each case names the kit from one other table and takes that row out again. Both are refused
    // by the same message 6047, so the full text is compared to show which use was found and how
    // many there are.
    const Case cases[] = {
        {"INSERT INTO OEDet (Type, Number, RecordNo, Item) VALUES ('O', 'T1', 99001, :K)", "DELETE FROM OEDet WHERE Number = 'T1'",
         QStringLiteral("This Kit is used by 1 Document Lines and cannot be deleted.")},
        {"INSERT INTO InvTempD (DK, [KEY], [DESC], [DEFAULT], CLASS) VALUES (9001, 9001, 'Kit', :K, 'CPT')",
         "DELETE FROM InvTempD WHERE DK = 9001", QStringLiteral("This Kit is used by 1 Templates and cannot be deleted.")},
    };
    for (const Case &c : cases) {
        con().execute(QLatin1String(c.insert), {{"K", kitNo}});
        try {
            DeleteKit(con(), kitNo);
            ADD_FAILURE() << c.insert;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6047);
            EXPECT_EQ(e.message(), c.text);
        }
        // A refused deletion must leave the kit whole; its line must not be gone while the kit
        // itself stays.
        EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM KITS WHERE KITNO = :K"), {{"K", kitNo}}), 1);
        // The use is removed before the next case, so that the next message comes from the next
        // table alone and the deletion after the loop finds a free kit.
        con().execute(QLatin1String(c.remove));
    }
    DeleteKit(con(), kitNo);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :K"), {{"K", kitNo}}), 0);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM KITS WHERE KITNO = :K"), {{"K", kitNo}}), 0);
    // The options are looked up by the line id noted earlier, since the line that would lead to
    // them is gone. Any row left would belong to no line.
    EXPECT_TRUE(kitOptions(line).isEmpty());
}

TEST_F(KitRulesTest, DiscontinuingAKitReachesItsComponentsOnlyWhenAskedAndSaved)
{
    const QString lab = makeItem("X-LAB", itLabour);
    const QString stock = makeItem("X-STOCK", itStockItem);
    TKit k = kit();
    // StoreKit puts the number taken from the counter into k.item, which the lines and the later
    // stores then use.
    StoreKit(*sys, k, true, false);
    kitLine(k.item, lab);
    kitLine(k.item, stock);
    // Both components are counted in one query, so the answer is 0 or 2 when the mark was passed
    // on properly, and 1 would show that it reached just one of them.
    const auto discontinued = [&] {
        return scalarInt(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM IN (:A, :B) AND DISCONTD = :T"),
                         {{"A", lab}, {"B", stock}, {"T", true}});
    };
    k.discontinued = true;
    // The third argument is false because the kit exists already. The fourth decides about the
    // components: false marks the kit alone, true carries the mark to its lines' items.
    StoreKit(*sys, k, false, false);
    EXPECT_EQ(discontinued(), 0);
    EXPECT_TRUE(itemValue(k.item.trimmed(), "DISCONTD").toBool());
    // The kit is already discontinued here, so the components must follow the flag as asked and
    // not just a change of the kit's own mark. The last store shows that the mark is taken back
    // from them in the same way.
    StoreKit(*sys, k, false, true);
    EXPECT_EQ(discontinued(), 2);
    k.discontinued = false;
    StoreKit(*sys, k, false, true);
    EXPECT_EQ(discontinued(), 0);
}

TEST_F(KitRulesTest, PresetLinesAreRoundedNumberedAfterTheHighestAndMovedWithDistinctOrders)
{
    const qint64 preset = StoreItemPreset(con(), 0, QStringLiteral("Bedroom"));
    // A description of blanks counts as missing, just as an empty one would.
    EXPECT_EQ(outcome([&] { StoreItemPreset(con(), 0, QStringLiteral("  ")); }), QStringLiteral("6009"));
    const QString a = makeItem("P-A", itProduct), b = makeItem("P-B", itKit), c = makeItem("P-C", itLabour);
    EXPECT_EQ(PresetQtyAsTyped(QStringLiteral("1.236")).toDouble(), 1.24);
    EXPECT_EQ(outcome([] { PresetQtyAsTyped(QStringLiteral("x")); }), QStringLiteral("6097"));
    const auto add = [&](const QString &item, QVariant qty) {
        TPresetLine l;
        l.presetId = preset;
        l.item = item;
        l.descript = QStringLiteral("Line ") + item.trimmed();
        l.qty = qty;
        return StoreItemPresetLine(con(), l);
    };
    // For a preset line a quantity of zero is reported as missing, with the message listing
    // "Quantity", and not as a value out of range.
    TPresetLine zero;
    zero.presetId = preset;
    zero.item = a;
    zero.descript = QStringLiteral("Nothing");
    zero.qty = 0.0;
    try {
        StoreItemPresetLine(con(), zero);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), FormatZarnMessage(6009, {QStringLiteral("\rQuantity.")}));
    }
    // The three are stored in the order written, as C++ initialises the variables of one
    // declaration from left to right. That is what gives them the orders 1, 2 and 3.
    const qint64 l1 = add(a, 1.236), l2 = add(b, 2.0), l3 = add(c, 3.0);
    // The line was stored with 1.236 directly, without PresetQtyAsTyped, so the rounding to two
    // places must also happen in the store.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT Qty FROM PresetDetails WHERE LineID = :L"), {{"L", l1}}).toDouble(), 1.24);
    // The orders are listed by line and not by position: "2,3,1" says that the first line stands
    // second, the second third and the third first.
    const auto order = [&] {
        QStringList out;
        for (qint64 l : {l1, l2, l3})
            out << con().scalar(QStringLiteral("SELECT ListOrder FROM PresetDetails WHERE LineID = :L"), {{"L", l}}).toString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(order(), QStringLiteral("1,2,3"));
    struct Case {
        qint64 line;
        TLineMove move;
        bool moved;
        const char *after; // orders of lines 1, 2, 3
    };
    // Each case starts from the orders the case before it left, so they cannot be reordered or
    // removed singly. From "1,2,3", moving l3 first pushes the others down to give "2,3,1"; moving
    // it down then swaps it with l1, giving "1,3,2". A line already at the end it is sent to
    // returns false and changes nothing.
    const Case cases[] = {
        {l3, TLineMove::First, true, "2,3,1"},  {l3, TLineMove::First, false, "2,3,1"},
        {l3, TLineMove::Up, false, "2,3,1"},    {l3, TLineMove::Down, true, "1,3,2"},
        {l2, TLineMove::Last, false, "1,3,2"},  {l2, TLineMove::Down, false, "1,3,2"},
        {l1, TLineMove::Last, true, "3,2,1"},   {l1, TLineMove::Up, true, "2,3,1"},
    };
    for (const Case &cs : cases) {
        EXPECT_EQ(MovePresetLine(con(), cs.line, cs.move), cs.moved) << cs.after;
        EXPECT_EQ(order(), QLatin1String(cs.after));
    }
    // A new line comes after them all.
    const qint64 l4 = add(a, 4.0);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT ListOrder FROM PresetDetails WHERE LineID = :L"), {{"L", l4}}).toInt(), 4);

    // Options of a preset line: kept when nothing changed, removed on any
    // save without "I".
    TPresetLine pick;
    // With l4 as the line id, these stores change the line just added. The first creates P-A as
    // the default, and the one after StoreOption must keep the added P-B as well.
    pick.presetId = preset;
    pick.lineId = l4;
    pick.item = a;
    pick.descript = QStringLiteral("Pick");
    pick.qty = 1.0;
    pick.pickItem = true;
    StoreItemPresetLine(con(), pick);
    StoreOption(con(), TOptionList::Preset, l4, {}, b);
    StoreItemPresetLine(con(), pick);
    EXPECT_EQ(presetOptions(l4), (QStringList{QStringLiteral("P-A:D"), QStringLiteral("P-B")}));
    pick.pickItem = false;
    StoreItemPresetLine(con(), pick);
    EXPECT_TRUE(presetOptions(l4).isEmpty());
    // The mark is set once more so that deleting the preset has an option to remove along with the
    // lines.
    pick.pickItem = true;
    StoreItemPresetLine(con(), pick);
    // Deleting the preset takes its lines and their options.
    DeleteItemPreset(con(), preset);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM PresetDetails WHERE PresetID = :P"), {{"P", preset}}), 0);
    EXPECT_TRUE(presetOptions(l4).isEmpty());
}

TEST_F(KitRulesTest, InvoiceTemplatesAreNumberedAboveTheLowestFreeKeyAndCopiedWithNewLineKeys)
{
    // Line numbers are counted over the whole InvTempD table, so it is emptied to make the numbers
    // expected below start at 1.
    con().execute(QStringLiteral("DELETE FROM InvTempD"));
    con().execute(QStringLiteral("DELETE FROM InvTempM"));
    struct Case {
        QList<int> keys;
        double next;
    };
    // The next key is the lowest used key whose successor is free. For 1, 2, 5 that is 3, filling
    // the gap, but for 7 alone it is 8 and not 1; an empty table gives 1.
    const Case cases[] = {{{}, 1}, {{7}, 8}, {{1, 2, 5}, 3}, {{1, 2, 3}, 4}};
    for (const Case &c : cases) {
        con().execute(QStringLiteral("DELETE FROM InvTempM"));
        for (int k : c.keys)
            con().execute(QStringLiteral("INSERT INTO InvTempM ([KEY], [DESC]) VALUES (:K, 'T')"), {{"K", k}});
        EXPECT_EQ(NextInvTemplateKey(con(), false), c.next) << c.keys.size();
    }
    // The last case above left the keys 1, 2 and 3, so this template gets 4. Adding or moving a
    // case changes this key and the ones that follow from it.
    EXPECT_EQ(StoreInvTemplate(con(), 0, QStringLiteral("Bathroom")), 4);
    EXPECT_EQ(outcome([&] { StoreInvTemplate(con(), 0, QString()); }), QStringLiteral("6009"));
    const QString roll = makeItem("V-ROLL", itRollStock);
    const QString kitNo = makeItem("V-KIT", itKit);
    const QString lab = makeItem("V-LAB", itLabour);
    // makeItem() gives each item the class CPT. This one is changed so that the check further down
    // can tell the item's own class from a fixed answer.
    con().execute(QStringLiteral("UPDATE ITEM SET CLASS = 'LAB' WHERE ITEM = :I"), {{"I", lab}});
    EXPECT_EQ(outcome([&] { CheckInvTemplateDefault(con(), roll, false); }), QStringLiteral("6104 143"));
    EXPECT_EQ(outcome([&] { CheckInvTemplateDefault(con(), makeItem("V-EXP", itExpenseItem), false); }),
              QStringLiteral("6104 567"));
    EXPECT_EQ(CheckInvTemplateDefault(con(), kitNo, false).trimmed(), QStringLiteral("CPT"));
    EXPECT_EQ(CheckInvTemplateDefault(con(), lab, false).trimmed(), QStringLiteral("LAB"));
    // The same roll item that was refused is let through when the item is to be picked at the
    // sale: the default is not checked then, and no class comes back.
    EXPECT_EQ(CheckInvTemplateDefault(con(), roll, true), QString());

    TInvTemplateLine picked;
    picked.key = 4;
    picked.desc = QStringLiteral("Any underlay");
    picked.usePick = true;
    picked.cls = QStringLiteral("UND");
    EXPECT_EQ(StoreInvTemplateLine(con(), picked), 1);
    TInvTemplateLine noItem = picked;
    // Storing filled in the line's number, so the copy is set back to 0 to be taken as a new line.
    // The refused store below uses up no number, as the next line gets 2.
    noItem.dk = 0;
    noItem.usePick = false;
    try {
        StoreInvTemplateLine(con(), noItem);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), FormatZarnMessage(6009, {QStringLiteral("\rDefault Item.")}));
    }
    TInvTemplateLine fixed = noItem;
    fixed.defaultItem = kitNo;
    fixed.cls = QStringLiteral("CPT");
    EXPECT_EQ(StoreInvTemplateLine(con(), fixed), 2);
    TInvTemplateLine third = fixed;
    third.dk = 0;
    // The class stays CPT although this item's class is LAB. The copied lines further down show
    // CPT, so the store keeps the class the line was given.
    third.defaultItem = lab;
    third.desc = QStringLiteral("Fitting");
    EXPECT_EQ(StoreInvTemplateLine(con(), third), 3);
    // `fixed` now carries the number 2, so this is a change of a stored line. It must be refused
    // like a new one, and the copy below shows that the line still names V-KIT.
    fixed.defaultItem = roll;
    EXPECT_EQ(outcome([&] { StoreInvTemplateLine(con(), fixed); }), QStringLiteral("6104 143"));

    const double copy = CopyInvTemplate(con(), 4);
    // Keys 1 to 4 are in use, so the copy gets 5. Its lines get 4, 5 and 6, as line numbers are
    // shared by all templates and 1 to 3 belong to the original.
    EXPECT_EQ(copy, 5);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT [DESC] FROM InvTempM WHERE [KEY] = 5")).toString(),
              QStringLiteral("Copy of Bathroom"));
    // Each line becomes number, description, "P" if picked at the sale, default item and class,
    // parted by bars, so one comparison covers each copied column.
    const auto lines = [&](double k) {
        QStringList out;
        db::Query q(sys->MainCon());
        q.setSql(QStringLiteral("SELECT DK, [DESC], USEPICK, [DEFAULT], CLASS FROM InvTempD WHERE [KEY] = :K ORDER BY DK"));
        q.setParam(QStringLiteral("K"), k);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.fieldByName(QStringLiteral("DK")).value().toInt())
                       .arg(q.fieldByName(QStringLiteral("DESC")).value().toString(),
                            q.fieldByName(QStringLiteral("USEPICK")).value().toBool() ? QStringLiteral("P") : QString(),
                            q.fieldByName(QStringLiteral("DEFAULT")).value().toString().trimmed(),
                            q.fieldByName(QStringLiteral("CLASS")).value().toString().trimmed());
        return out;
    };
    EXPECT_EQ(lines(5), (QStringList{QStringLiteral("4|Any underlay|P||UND"), QStringLiteral("5|Any underlay||V-KIT|CPT"),
                                     QStringLiteral("6|Fitting||V-LAB|CPT")}));
    // Deleting a template takes its lines.
    DeleteInvTemplate(con(), 4);
    EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM InvTempD WHERE [KEY] = 4")), 0);
    // The copy has lines of its own and must keep all three when the original is deleted.
    EXPECT_EQ(lines(5).size(), 3);
}

TEST_F(KitRulesTest, ItemTemplatesTakeTheNextFreeIdAndOfferOnlyPlaceholdersThatMakeNoCircle)
{
    con().execute(QStringLiteral("DELETE FROM ItemTmpl"));
    struct Case {
        QList<int> ids;
        const char *next;
    };
    // The expected ids are the number of rows plus one, moved past ids in use. Three rows 1, 2, 4
    // give 4, which is taken, so 5, and not the gap at 3; two rows 1, 5 give 3. The empty case
    // comes last, which leaves the table empty and id 1 free for the stores below.
    const Case cases[] = {{{1, 2, 4}, "5"}, {{1, 5}, "3"}, {{}, "1"}};
    for (const Case &c : cases) {
        con().execute(QStringLiteral("DELETE FROM ItemTmpl"));
        for (int id : c.ids)
            con().execute(QStringLiteral("INSERT INTO ItemTmpl (ID, TEMPLATE) VALUES (:I, 'T')"),
                          {{"I", RightJustify(QString::number(id), 6)}});
        EXPECT_EQ(NextItemTemplateID(con()), RightJustify(QLatin1String(c.next), 6));
    }
    TItemTemplate t;
    EXPECT_FALSE(OfferedPlaceholders(t, tfFamily).contains(QStringLiteral("Family")));
    EXPECT_TRUE(OfferedPlaceholders(t, tfFamily).contains(QStringLiteral("Description")));
    // The description now draws on the family. Offering the description for the family would make
    // each need the other, so it drops out of the list, while the colour, which nothing here
    // refers to, stays.
    t.masks[tfDesc] = QStringLiteral("<%FAMILY%>");
    const QStringList forFamily = OfferedPlaceholders(t, tfFamily);
    EXPECT_FALSE(forFamily.contains(QStringLiteral("Family")));
    EXPECT_FALSE(forFamily.contains(QStringLiteral("Description")));
    EXPECT_TRUE(forFamily.contains(QStringLiteral("Colour")));
    EXPECT_EQ(AddPlaceholder(QString(), tfColour), QStringLiteral("<%COLOUR%>"));
    // A space goes between the existing text and the new placeholder, but not in front of the
    // first one.
    EXPECT_EQ(AddPlaceholder(QStringLiteral("<%FAMILY%>"), tfColour), QStringLiteral("<%FAMILY%> <%COLOUR%>"));
    // Typed masks get the same protection as the offered list, with a message for each reason:
    // 6524 for a circle through another field, 6522 for a field naming itself, 6521 for a name
    // that is no field. The placeholder is DESC, although the list shows it as Description.
    EXPECT_EQ(outcome([&] { CheckTemplateMask(t, tfFamily, QStringLiteral("<%DESC%>")); }), QStringLiteral("6524"));
    EXPECT_EQ(outcome([&] { CheckTemplateMask(t, tfFamily, QStringLiteral("<%FAMILY%>")); }), QStringLiteral("6522"));
    EXPECT_EQ(outcome([&] { CheckTemplateMask(t, tfFamily, QStringLiteral("<%NOPE%>")); }), QStringLiteral("6521"));

    // A template with a name but no mask at all is refused. The id is the number 1 right-justified
    // to six places, the form NextItemTemplateID returns.
    TItemTemplate none;
    try {
        StoreItemTemplate(con(), QStringLiteral("     1"), QStringLiteral("Plain"), none, true);
        ADD_FAILURE();
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), FormatZarnMessage(6009, {QStringLiteral("\rMasks.")}));
    }
    StoreItemTemplate(con(), QStringLiteral("     1"), QStringLiteral("Tom's range"), t, true);
    EXPECT_EQ(ReadItemTemplate(con(), QStringLiteral("     1")).masks[tfDesc], QStringLiteral("<%FAMILY%>"));
    // A find with a quote finds the name and breaks nothing.
    db::Query q(sys->MainCon());
    const TListQuery lq = ItemTemplateListQuery(false, QStringLiteral("tom's"), false, false);
    q.setSql(lq.sql);
    for (auto it = lq.params.begin(); it != lq.params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // The table holds just the template stored above, so the row the query opens on must be the
    // one sought. The lower-case "tom's" also shows that case does not matter.
    EXPECT_EQ(q.fieldByName(QStringLiteral("TEMPLATE")).value().toString(), QStringLiteral("Tom's range"));
}

TEST_F(KitRulesTest, EveryListFindsATextWithAQuoteAsTypedAndBreaksNothing)
{
    TKit k = kit();
    k.desc = QStringLiteral("Tom's stair kit");
    StoreKit(*sys, k, true, false);
    StoreItemPreset(con(), 0, QStringLiteral("Tom's preset"));
    StoreInvTemplate(con(), 0, QStringLiteral("Tom's template"));
    struct Case {
        const char *what;
        TListQuery query;
        const char *column;
        const char *expected;
    };
    const Case cases[] = {
        {"kits by description", KitListQuery(false, QStringLiteral("tom's"), false, false), "DESC", "Tom's stair kit"},
        {"kits by number", KitListQuery(true, QStringLiteral("'; DROP"), true, true), nullptr, nullptr},
        {"presets", ItemPresetListQuery(QStringLiteral("tom's"), false), "Descript", "Tom's preset"},
        {"invoice templates", InvTemplateListQuery(QStringLiteral("tom's"), true), "DESC", "Tom's template"},
    };
    for (const Case &c : cases) {
        db::Query q(sys->MainCon());
        q.setSql(c.query.sql);
        for (auto it = c.query.params.begin(); it != c.query.params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        if (!c.column) {
            EXPECT_TRUE(q.isEmpty()) << c.what;
            continue;
        }
        ASSERT_FALSE(q.isEmpty()) << c.what;
        EXPECT_EQ(q.fieldByName(QLatin1String(c.column)).value().toString(), QLatin1String(c.expected)) << c.what;
        // No single quote may stand in the SQL at all, which shows that the typed text travels as
        // a parameter and was not pasted in.
        EXPECT_FALSE(c.query.sql.contains(QLatin1Char('\''))) << c.what;
    }
}

// A find lists the rows holding what was typed, '_', '%', '\\' and a quote
// meaning themselves, in every list the kit windows find in.
TEST_F(KitRulesTest, EveryListFindsOnlyTheRowsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    // Each text is stored as a kit, a preset and an invoice template, all before the first find,
    // so that each find has the near misses there to leave out.
    for (const QString &text : zarn::test::LikeFindRows()) {
        TKit k = kit();
        k.desc = text;
        StoreKit(*sys, k, true, false);
        StoreItemPreset(con(), 0, text);
        StoreInvTemplate(con(), 0, text);
    }
    for (const auto &c : zarn::test::kLikeFindCases) {
        const QString typed = QString::fromUtf8(c.typed);
        // The comparison is with the whole list and not with its first row: a wildcard taken as
        // such would add rows, and one escaped wrongly would lose the row sought.
        const QStringList only{QString::fromUtf8(c.listed)};
        EXPECT_EQ(listed(KitListQuery(false, typed, false, false), "DESC"), only) << "kits: " << c.typed;
        EXPECT_EQ(listed(ItemPresetListQuery(typed, false), "Descript"), only) << "presets: " << c.typed;
        EXPECT_EQ(listed(InvTemplateListQuery(typed, false), "DESC"), only) << "invoice templates: " << c.typed;
    }
}

} // namespace
} // namespace zarn::ad::test

#include "zarn/test/Racers.h"

namespace zarn::ad::test {
namespace {

// Deriving without additions gives the races a suite name of their own, so they can be run or left
// out apart from the quicker tests while using the same helpers.
class KitRaceTest : public KitRulesTest {};

TEST_F(KitRaceTest, TwoWorkstationsAddingLinesToOnePresetGiveThemDistinctOrdersAndOneOptionIsStoredOnce)
{
    const QString lab = makeItem("R-LAB", itLabour);
    const QString non = makeItem("R-NON", itNonInventory);
    const QString kitNo = newKit();
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        // A new preset for each round keeps the expected orders at 1 and 2 however many rounds are
        // run.
        const qint64 preset = StoreItemPreset(con(), 0, QStringLiteral("Raced %1").arg(round));
        const QStringList lines = zarn::test::race(
            {{QStringLiteral("zarn_aditems_kitracer"), {made.path(), QStringLiteral("line"), QString::number(preset), lab}},
             {QStringLiteral("zarn_aditems_kitracer"), {made.path(), QStringLiteral("line"), QString::number(preset), non}}});
        EXPECT_EQ(lines, (QStringList{QStringLiteral("stored"), QStringLiteral("stored")}));
        // If both programs read the highest order before either had stored, both lines would get 1
        // and the distinct count would be 1. With the highest order of 2 checked next, the orders
        // must be exactly 1 and 2.
        EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(DISTINCT ListOrder) FROM PresetDetails WHERE PresetID = :P"),
                            {{"P", preset}}),
                  2);
        EXPECT_EQ(MaxListOrder(con(), preset), 2);

        // The line starts with R-LAB as its default option, and both programs then add the same
        // R-NON to it, so one of them has to find it there already.
        const qint64 line = kitLine(kitNo, lab, true);
        const QStringList options = zarn::test::race(
            {{QStringLiteral("zarn_aditems_kitracer"), {made.path(), QStringLiteral("option"), QString::number(line), non}},
             {QStringLiteral("zarn_aditems_kitracer"), {made.path(), QStringLiteral("option"), QString::number(line), non}}});
        // Either program may win, so the answers are counted instead of compared in order. The
        // loser must get the ordinary refusal for a duplicate and not a database error, which the
        // racer would report as "failed".
        EXPECT_EQ(options.count(QStringLiteral("stored")), 1) << options.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(options.count(QStringLiteral("refused This Item already exists.")), 1)
            << options.join(QLatin1String(" | ")).toStdString();
        EXPECT_EQ(kitOptions(line), (QStringList{QStringLiteral("R-LAB:D"), QStringLiteral("R-NON")}));
    }
}

TEST_F(KitRaceTest, TwoWorkstationsAddingInvoiceTemplateLinesAtOnceEachGetTheirOwnNumber)
{
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        // Lines of two templates do not wait for each other's template row;
        // lines of one template do: both kinds of meeting are raced.
        const double a = StoreInvTemplate(con(), 0, QStringLiteral("Raced A %1").arg(round));
        const double b = StoreInvTemplate(con(), 0, QStringLiteral("Raced B %1").arg(round));
        // The first pass races template a against b, the second a against itself. Line numbers are
        // shared by all templates, so they must differ in both passes.
        for (const double other : {b, a}) {
            const QStringList said = zarn::test::race(
                {{QStringLiteral("zarn_aditems_kitracer"), {made.path(), QStringLiteral("template"), QString::number(a), QStringLiteral("CA")}},
                 {QStringLiteral("zarn_aditems_kitracer"),
                  {made.path(), QStringLiteral("template"), QString::number(other), QStringLiteral("CB")}}});
            ASSERT_EQ(said.size(), 2);
            QStringList numbers;
            for (const QString &s : said) {
                // The check comes before the cut: mid(7) drops the seven characters of "stored "
                // and would turn a refusal into a meaningless number.
                ASSERT_TRUE(s.startsWith(QLatin1String("stored "))) << s.toStdString();
                numbers << s.mid(7);
            }
            EXPECT_EQ(numbers.size(), 2) << said.join(QLatin1String(" | ")).toStdString();
            EXPECT_NE(numbers.value(0), numbers.value(1));
            // Each number reported must belong to exactly one stored line. This catches a program
            // reporting a number it did not store, as well as two lines under one number.
            for (const QString &n : numbers)
                EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM InvTempD WHERE DK = :D AND [DESC] = :T"),
                                    {{"D", n.toDouble()}, {"T", QStringLiteral("Raced")}}),
                          1)
                    << n.toStdString();
        }
        // Two passes of two programs make four lines: three in template a and one in b.
        EXPECT_EQ(scalarInt(QStringLiteral("SELECT COUNT(*) FROM InvTempD WHERE [KEY] IN (:A, :B)"), {{"A", a}, {"B", b}}), 4);
    }
}

} // namespace
} // namespace zarn::ad::test
