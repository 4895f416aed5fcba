/*
 * Checks how a TKvoRptForm turns its child controls into option lines. The controls get the form
 * as their parent and are registered nowhere else, and the form asks them for their lines.
 * BreakString is tried alone first, then through MakeFooterStr2 with a width. Expected texts go
 * through lines(), which joins them with kOptionLineSeparator, so no test spells out the
 * separator.
 */
#include "zarn/reportcontrols/KvoRptCom.h"

#include <gtest/gtest.h>

using namespace zarn::reportcontrols;

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QStringList list;
    for (const char *p : parts)
        list << QString::fromUtf8(p);
    return list.join(kOptionLineSeparator);
}

// A parameter control with a fixed choice.
class FixedBox : public TKvoRptGroupBox {
public:
    FixedBox(QWidget *parent, const QString &label, const QString &choice) : TKvoRptGroupBox(parent), choice_(choice)
    {
        DisplayLabel = label;
    }
    QString GetFooterStr() const override { return DisplayLabel + QStringLiteral(" : ") + choice_; }

private:
    QString choice_;
};

} // namespace

TEST(BreakString, WrapsAsTheOldRoutineDid)
{
    struct Case {
        const char *text;
        int width;
        QString expected;
    };
    // The width is not a strict limit: "Alpha Beta" has 10 characters and stays whole at width 9,
    // but splits at 8. After a hyphen the rest of the word is not cut again, so "efghijkl" keeps
    // its 8 characters at width 5.
    const Case cases[] = {
        {"Alpha Beta Gamma", 10, lines({"Alpha Beta", "Gamma"})},
        {"Alpha Beta Gamma", 9, lines({"Alpha Beta", "Gamma"})},
        {"Alpha Beta Gamma", 8, lines({"Alpha", "Beta", "Gamma"})},
        {"abcdefghijkl", 5, lines({"abcd-", "efghijkl"})},
        {"ab abcdefghij", 8, lines({"ab abcd-", "efghij"})},
        {"", 8, QString()},
        {"a  b", 8, lines({"a  b"})},
        {"abc abcdefghijk", 4, lines({"abc -", "abcdefghijk"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TKvoRptForm::BreakString(QString::fromUtf8(c.text), c.width), c.expected)
            << c.text << " / " << c.width;
}

TEST(MakeFooterStr, TakesVisibleBoxesAndEnabledItemsInOrder)
{
    TKvoRptForm form;
    new FixedBox(&form, QStringLiteral("Dates"), QStringLiteral("01/03/2024 to 31/03/2024"));
    auto *hidden = new FixedBox(&form, QStringLiteral("Show"), QStringLiteral("Totals"));
    hidden->setVisible(false);
    auto *item = new TKvoRptNVC(&form);
    item->DisplayLabel = QStringLiteral("Customer");
    item->OnGetFooter = [](QObject *, QString &text) { text = QStringLiteral("All"); };
    auto *off = new TKvoRptNVC(&form);
    off->DisplayLabel = QStringLiteral("Off");
    off->Enabled = false;
    auto *bare = new TKvoRptNVC(&form);
    bare->DisplayLabel = QStringLiteral("Bare");

    // Without OnGetFooter an enabled item still gives its label and colon. Width 0 below means no
    // wrapping.
    EXPECT_EQ(form.MakeFooterStr(), lines({"Dates : 01/03/2024 to 31/03/2024", "Customer : All", "Bare : "}));
    EXPECT_EQ(form.MakeFooterStr2(0), form.MakeFooterStr());
}

TEST(MakeFooterStr, WrapsOnlyGroupBoxLines)
{
    TKvoRptForm form;
    new FixedBox(&form, QStringLiteral("Area"), QStringLiteral("North South"));
    auto *item = new TKvoRptNVC(&form);
    item->DisplayLabel = QStringLiteral("Customer");
    item->OnGetFooter = [](QObject *, QString &text) { text = QStringLiteral("Long Name Pty"); };

    // "North South" is 11 characters, one over the width, and stays together. The 24-character
    // Customer line is left whole because it comes from an item, not a group box.
    EXPECT_EQ(form.MakeFooterStr2(10), lines({"Area :", "North South", "Customer : Long Name Pty"}));
    EXPECT_TRUE(TKvoRptForm().MakeFooterStr().isEmpty());
}
