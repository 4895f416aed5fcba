// The placeholder language of item templates, the mask checks, the
// consistency of a template and its expansion: pure functions, no dataset.

#include "zarn/ad/ItemTemplateUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zarn::ad {
namespace {

TTemplateValues values(const QString &family, const QString &colour)
{
    TTemplateValues v;
    v[tfFamily] = family;
    v[tfColour] = colour;
    return v;
}

TEST(ItemTemplates, OneMaskExpandsAsTheTableOfCasesSays)
{
    struct Case {
        const char *mask;
        int caseMode;
        const char *family, *colour;
        TTemplateField changed;
        std::optional<QString> expected; // nothing: the column keeps its value
    };
    const std::vector<Case> cases = {
        {"<%FAMILY%> <%COLOUR%>", tcMixed, "BERBER", "SAND", tfFamily, QStringLiteral("Berber Sand")},
        {"<%FAMILY%><%COLOUR%>", tcUpper, "BERBER", "SAND", tfColour, QStringLiteral("BERBERSAND")},
        {"X<%FAMILY%><%COLOUR%>", tcUpper, "BERBER", "SAND", tfFamily, QStringLiteral("XBERBERSAND")},
        {"<%FAMILY%> Loop", tcMixed, "BERBER", "SAND", tfFamily, QStringLiteral("Berber Loop")},
        {"<%family%>", tcLower, "BERBER", "SAND", tfFamily, QStringLiteral("berber")},
        {"<%FAMILY%> iv ctd", tcMixed, "BERBER", "", tfFamily, QStringLiteral("Berber IV CTD")},
        // An unknown case mode leaves the text as it came.
        {"<%FAMILY%> <%COLOUR%>", 5, "BERBER", "sand", tfFamily, QStringLiteral("BERBER sand")},
        // An unclosed "<%" and what stands around it are copied.
        {"<%FAMILY%> <%COL", 5, "BERBER", "SAND", tfFamily, QStringLiteral("BERBER <%COL")},
        // A placeholder naming no field ends it: it and the text just before
        // it are left out, the rest copied.
        {"<%FAMILY%>-<%>tail", 5, "BERBER", "SAND", tfFamily, QStringLiteral("BERBERtail")},
        // An empty value leaves the literal text alone.
        {"<%FAMILY%> Loop", 5, "", "SAND", tfFamily, QStringLiteral(" Loop")},
        // An empty result keeps the column.
        {"<%FAMILY%>", tcMixed, "", "SAND", tfFamily, std::nullopt},
        // A mask that does not use the changed column does nothing.
        {"<%FAMILY%>", tcMixed, "BERBER", "SAND", tfColour, std::nullopt},
        {"<% FAMILY %>", tcMixed, "BERBER", "SAND", tfFamily, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandFieldMask(c.changed, QLatin1String(c.mask), c.caseMode, tfDesc,
                                  values(QLatin1String(c.family), QLatin1String(c.colour))),
                  c.expected)
            << c.mask;
    // Family and colour are upper case whatever the mode says.
    EXPECT_EQ(ExpandFieldMask(tfColour, QStringLiteral("<%COLOUR%> dk"), tcLower, tfFamily, values({}, QStringLiteral("Sand"))),
              QStringLiteral("SAND DK"));
}

TEST(ItemTemplates, MaskChecksGiveTheEditorsMessages)
{
    struct Case {
        const char *mask;
        TTemplateField own;
        TFieldMaskCheck check;
        int message;
    };
    const std::vector<Case> cases = {
        {"<%FAMILY%> <%COLOUR%>", tfDesc, fmcOK, 0},
        {"<%family%>", tfDesc, fmcOK, 0},
        {"<% FAMILY %>", tfDesc, fmcInvalidField, 6521},
        {"<%>", tfDesc, fmcInvalidField, 6521},
        {"Loop", tfDesc, fmcNoField, 6523},
        {"Loop <%DES", tfDesc, fmcNoField, 6523},
        {"<%DESC%>", tfDesc, fmcOwnField, 6522},
        {"<%FAMILY%> <%DESC%>", tfDesc, fmcOwnField, 6522},
        {"   ", tfDesc, fmcOK, 0},
        {"<%FAMILY%> <%", tfColour, fmcOK, 0},
    };
    for (const Case &c : cases) {
        const TFieldMaskCheck got = CheckFieldMask(QLatin1String(c.mask), c.own);
        EXPECT_EQ(got, c.check) << c.mask;
        EXPECT_EQ(FieldMaskCheckMessage(got), c.message) << c.mask;
    }
}

TEST(ItemTemplates, NextPlaceholderSplitsPrefixAndRest)
{
    struct Case {
        const char *rest;
        TTemplateField field;
        const char *prefixAfter, *restAfter;
    };
    const std::vector<Case> cases = {
        {"ab<%DESC%>cd", tfDesc, "ab", "cd"},
        {"<%colour%>", tfColour, "", ""},
        {"plain", tfNone, "keep", "plain"},
        {"ab<%DESC", tfNone, "ab", "<%DESC"},
        {"<%>x", tfInvalid, "", "x"},
    };
    for (const Case &c : cases) {
        QString prefix = QStringLiteral("keep"), rest = QLatin1String(c.rest);
        EXPECT_EQ(NextTemplateField(prefix, rest), c.field) << c.rest;
        EXPECT_EQ(prefix, QLatin1String(c.prefixAfter)) << c.rest;
        EXPECT_EQ(rest, QLatin1String(c.restAfter)) << c.rest;
    }
    EXPECT_EQ(TemplateFieldFromTag(QString()), tfNone);
    EXPECT_EQ(TemplateFieldFromName(QStringLiteral("alias description")), tfAliasDesc);
    EXPECT_EQ(TemplateFieldName(tfRealNo), QStringLiteral("Real Number"));
}

TEST(ItemTemplates, ACircleOfMasksIsFoundAndBlocked)
{
    TItemTemplate t;
    t.masks[tfAliasDesc] = QStringLiteral("<%DESC%>");
    EXPECT_TRUE(MaskMakesCycle(t, tfDesc, QStringLiteral("<%ALIASDESC%>")));
    EXPECT_FALSE(MaskMakesCycle(t, tfDesc, QStringLiteral("<%FAMILY%>")));
    const TTemplateFields blocked = BlockedFields(t, tfDesc);
    EXPECT_TRUE(blocked.contains(tfDesc));
    EXPECT_TRUE(blocked.contains(tfAliasDesc));
    EXPECT_FALSE(blocked.contains(tfFamily));
    // Through a third field as well.
    t.masks[tfAliasName] = QStringLiteral("<%ALIASDESC%>");
    EXPECT_TRUE(MaskMakesCycle(t, tfDesc, QStringLiteral("<%ALIASNAME%>")));
    EXPECT_TRUE(BlockedFields(t, tfDesc).contains(tfAliasName));
}

TEST(ItemTemplates, TheCascadeGoesDepthFirstAndExpandsEachTargetOncePerChange)
{
    TItemTemplate t;
    t.masks[tfDesc] = QStringLiteral("<%FAMILY%> <%COLOUR%>");
    t.masks[tfAliasDesc] = QStringLiteral("<%DESC%> (alias)");
    t.masks[tfAliasName] = QStringLiteral("<%ALIASDESC%>");
    t.cases[tfAliasDesc] = tcUpper;
    t.cases[tfAliasName] = tcUpper;
    TTemplateValues v = values(QStringLiteral("BERBER"), QStringLiteral("SAND"));
    std::vector<std::pair<TTemplateField, QString>> stored;
    ExpandTemplate(t, tfFamily, v, [&](TTemplateField f, const QString &value) { stored.emplace_back(f, value); });
    const std::vector<std::pair<TTemplateField, QString>> expected = {
        {tfDesc, QStringLiteral("Berber Sand")},
        {tfAliasDesc, QStringLiteral("BERBER SAND (ALIAS)")},
        // Cut to the alias name's 15 characters.
        {tfAliasName, QStringLiteral("BERBER SAND (AL")},
    };
    EXPECT_EQ(stored, expected);

    // A ring (description from the alias name, alias name from the
    // description) still ends: each target once, the changed field never.
    TItemTemplate ring;
    ring.masks[tfDesc] = QStringLiteral("<%ALIASNAME%> <%FAMILY%>");
    ring.masks[tfAliasName] = QStringLiteral("<%DESC%>");
    TTemplateValues rv = values(QStringLiteral("LOOP"), {});
    int stores = 0;
    ExpandTemplate(ring, tfFamily, rv, [&](TTemplateField, const QString &) { ++stores; });
    EXPECT_EQ(stores, 2);
    EXPECT_EQ(rv[tfDesc], QStringLiteral(" Loop"));
}

} // namespace
} // namespace zarn::ad
