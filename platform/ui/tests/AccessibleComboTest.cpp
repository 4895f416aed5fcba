// What a screen reader reads for a combo box: its caption as the name, its
// current text as the value.
#include "zarn/test/Readable.h"
#include "zarn/ui/DataControls.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Builds a small form with one combo box for each row of the case table, shows it, and asks Qt's
// accessibility layer what it would announce. The case decides which of three ways gives the box
// its name, whether it can be typed into, and which text it holds. The naming service is switched
// on before the box exists, and the box is filled and shown before its interface is queried. A
// single parameterised test then compares name, value, role, state and children with the case.
enum class Naming { BuddyOnly, AccessibleName, BuddyLabel };

struct ComboCase {
    const char *title;
    Naming naming;
    bool editable;
    const char *typed; // an editable box's text; else the chosen item
    const char *name;
};

class AccessibleComboTest : public ::testing::TestWithParam<ComboCase> {};

TEST_P(AccessibleComboTest, TheBoxIsNamedByItsCaptionAndItsTextIsItsValue)
{
    const ComboCase &c = GetParam();
    zarn::ui::nameCombosByTheirCaptions();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *box = new QComboBox(&form);
    box->addItems({QStringLiteral("10:00"), QStringLiteral("11:00")});
    box->setEditable(c.editable);
    switch (c.naming) {
    case Naming::BuddyOnly: {
        auto *label = new QLabel(QStringLiteral("&Start :"), &form);
        // The & only marks the shortcut letter and must not be read out: "&Start :" is expected as
        // "Start :".
        label->setBuddy(box);
        layout->addWidget(label);
        break;
    }
    case Naming::AccessibleName:
        box->setAccessibleName(QStringLiteral("Finish time"));
        break;
    case Naming::BuddyLabel:
        layout->addWidget(zarn::ui::buddyLabel(QStringLiteral("&Rep :"), box, &form));
        break;
    }
    layout->addWidget(box);
    // lineEdit() is null on a fixed box, so free text such as "JB" works only when editable; a
    // fixed box needs one of the two items added above.
    if (c.editable)
        box->lineEdit()->setText(QString::fromUtf8(c.typed));
    else
        box->setCurrentText(QString::fromUtf8(c.typed));
    form.show();

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(iface);
    EXPECT_EQ(zarn::test::announcedName(box), QString::fromUtf8(c.name));
    EXPECT_EQ(iface->text(QAccessible::Value), QString::fromUtf8(c.typed));
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->state().editable, c.editable);
    // The popup's view is the first child and an editable box adds its line edit, hence 2 or 1.
    // The assertion stops the test before child(1) is used.
    ASSERT_EQ(iface->childCount(), c.editable ? 2 : 1);
    EXPECT_EQ(iface->child(0)->object(), box->view());
    EXPECT_EQ(iface->indexOfChild(iface->child(0)), 0);
    if (c.editable) {
        EXPECT_EQ(iface->child(1)->object(), box->lineEdit());
    }
    ASSERT_TRUE(iface->actionInterface());
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

const ComboCase comboCases[] = {
    {"BuddyOnly", Naming::BuddyOnly, false, "11:00", "Start :"},
    {"AccessibleName", Naming::AccessibleName, false, "10:00", "Finish time"},
    {"BuddyLabel", Naming::BuddyLabel, false, "11:00", "Rep :"},
    {"EditableTyped", Naming::BuddyLabel, true, "JB", "Rep :"},
};

// The titles become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Combos, AccessibleComboTest, ::testing::ValuesIn(comboCases),
                         [](const auto &info) { return std::string(info.param.title); });

} // namespace
