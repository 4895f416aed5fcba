// Account edit masks on the demo shop, read from the widgets: the shop's
// mask lays typed digits out as an account in a data-aware edit and in the
// batch window's account column, Escape gives back what the field held, and
// a half-filled account is refused where the user leaves it, the focus and
// the row kept.

#include "GLFixture.h"

#include "zarn/db/Table.h"
#include "zarn/gl/GLBatch2.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/EditMask.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zarn;
using zarn::ui::EditMask;

namespace {

const QString kShopMask = QStringLiteral("00\\-00\\-0000;1;_");

// A window with a data-aware edit on `field` and a plain edit to leave it for.
struct EditForm {
    EditForm(db::DataSet &ds, const QString &field, const QString &caption)
    {
        auto *layout = new QVBoxLayout(&host);
        edit = new ui::DBEdit(&ds, field, caption, &host);
        other = new QLineEdit(&host);
        layout->addWidget(edit);
        layout->addWidget(other);
        host.show();
        host.activateWindow();
    }
    bool active() { return QTest::qWaitForWindowActive(&host); }

    QWidget host;
    ui::DBEdit *edit;
    QLineEdit *other;
};

class GLMasks : public gltest::GLFixture {
protected:
    // Keys as a user types them, each to the control that has the focus.
    static void typeKeys(const QString &text)
    {
        for (const QChar c : text) {
            QWidget *w = QApplication::focusWidget();
            ASSERT_TRUE(w) << "no control has the focus for " << c.toLatin1();
            QTest::keyClick(w, c.toLatin1());
        }
    }
    static void press(Qt::Key key)
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_TRUE(w);
        QTest::keyClick(w, key);
    }
    QString storedCashAccount() { return scalar(QStringLiteral("SELECT CSHACCT FROM Sys")).toString().trimmed(); }
};

TEST_F(GLMasks, TheShopsAccountMaskIsWrittenWithEscapedSeparators)
{
    EXPECT_EQ(dm->GetEditMask(), kShopMask);
}

TEST_F(GLMasks, ADataAwareEditStoresTheTypedAccountAndRefusesAHalfFilledOne)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    db::Table sys(dm->MainCon(), QStringLiteral("Sys"));
    sys.open();
    sys[QStringLiteral("CSHACCT")].editMask = dm->GetEditMask();
    EditForm form(sys, QStringLiteral("CSHACCT"), QStringLiteral("Cash account"));
    ASSERT_TRUE(form.active());
    ui::DBEdit *edit = form.edit;
    QLineEdit *other = form.other;
    const QString before = storedCashAccount();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(edit->text(), before);

    // Typed digits land between the literals; leaving writes the field.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    typeKeys(QStringLiteral("01024000"));
    EXPECT_EQ(edit->text(), QStringLiteral("01-02-4000"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(sys[QStringLiteral("CSHACCT")].asString(), QStringLiteral("01-02-4000"));
    sys.post();
    EXPECT_EQ(storedCashAccount(), QStringLiteral("01-02-4000"));

    // Escape gives back what the field holds.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    typeKeys(QStringLiteral("0103x"));
    EXPECT_EQ(edit->text(), QStringLiteral("01-03-____"));
    press(Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("01-02-4000"));

    // Half filled: refused on leaving, the focus kept, the row unchanged.
    edit->selectAll();
    typeKeys(QStringLiteral("0102"));
    other->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().number, 16065);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("01-02-____"));
    EXPECT_EQ(sys[QStringLiteral("CSHACCT")].asString(), QStringLiteral("01-02-4000"));
    sys.cancel();
    EXPECT_EQ(storedCashAccount(), QStringLiteral("01-02-4000"));
}

// Whether what a row types is taken, refused where the edit is left, or
// refused as it is typed.
enum class Refused { No, OnLeaving, AsTyped };

// Every mask of the table, typed into a data-aware edit on the shop's Sys
// row as a user types it (or a stored value shown), read from the edit and,
// once the user has left it, from the field and the stored row.
TEST_F(GLMasks, EveryMaskOfTheTableTypedIntoADataAwareEditShowsAndStoresAsTheTableSays)
{
    const struct {
        const char *mask;
        const char *input;
        bool stored; // input is the field's stored value, not typed
        const char *shown;
        const char *field; // after leaving the edit
        Refused refused;
    } rows[] = {
        {"00-0000-0000000-000;1;_", "0123456789012345", false, "01-2345-6789012-345", "01-2345-6789012-345", Refused::No},
        {"00/0000", "122027", false, "12/2027", "12/2027", Refused::No},
        // A text field keeps no trailing blanks (the data layer's rule for
        // every string), so the edit text "42    " is stored as "42".
        {"999999;0; ", "42", false, "42    ", "42", Refused::No},
        // Nothing typed holds an empty value, whatever the mask's literals.
        {"\\Cl\\Bl\\Dl\\Rl;1;_", "", false, "C_B_D_R_", "", Refused::No},
        {"\\Cl\\Bl\\Dl\\Rl;1;_", "AB", false, "CABBD_R_", "CABBD R", Refused::No},
        // Shown through the mask, never rewritten by showing it.
        {"!90:00;1;_", "9:30", true, "_9:30", "9:30", Refused::No},
        {"00\\-000\\-0000;1;_", "011004000", false, "01-100-4000", "01-100-4000", Refused::No},
        {"0000;0; ", "26", false, "26  ", "", Refused::OnLeaving},
        {"09999999;0;_", "x", false, "________", "", Refused::AsTyped},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.mask) + " <- " + row.input);
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        con().execute(QStringLiteral("UPDATE Sys SET COMPANY = :V"),
                      {{QStringLiteral("V"), row.stored ? QVariant(QString::fromUtf8(row.input)) : QVariant()}});
        db::Table sys(dm->MainCon(), QStringLiteral("Sys"));
        sys.open();
        db::Field &company = sys[QStringLiteral("COMPANY")];
        company.editMask = QString::fromUtf8(row.mask);
        EditForm form(sys, QStringLiteral("COMPANY"), QStringLiteral("Company"));
        ASSERT_TRUE(form.active());
        ui::DBEdit *edit = form.edit;
        QLineEdit *other = form.other;

        edit->setFocus(Qt::TabFocusReason);
        if (!row.stored) {
            edit->selectAll();
            typeKeys(QString::fromUtf8(row.input));
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.shown));
        other->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const QString stored = scalar(QStringLiteral("SELECT COMPANY FROM Sys")).toString();
        switch (row.refused) {
        case Refused::No:
            EXPECT_TRUE(p->records().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), other);
            EXPECT_EQ(company.asString(), QString::fromUtf8(row.field));
            // What the field holds shows back as it was typed.
            EXPECT_EQ(edit->text(), QString::fromUtf8(row.shown));
            if (row.stored || QString::fromUtf8(row.input).isEmpty()) {
                // Shown and left untouched: the row was never put in edit.
                EXPECT_EQ(sys.state(), db::DataSetState::Browse);
            } else {
                sys.post();
                EXPECT_EQ(scalar(QStringLiteral("SELECT COMPANY FROM Sys")).toString(), QString::fromUtf8(row.field));
            }
            break;
        case Refused::OnLeaving:
            ASSERT_EQ(p->records().size(), 1);
            EXPECT_EQ(p->records().first().number, 16065);
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(edit->text(), QString::fromUtf8(row.shown));
            EXPECT_EQ(company.asString(), QString::fromUtf8(row.field));
            sys.cancel();
            EXPECT_EQ(scalar(QStringLiteral("SELECT COMPANY FROM Sys")).toString(), stored);
            break;
        case Refused::AsTyped:
            EXPECT_TRUE(p->records().isEmpty());
            EXPECT_EQ(sys.state(), db::DataSetState::Browse);
            EXPECT_EQ(company.asString(), QString::fromUtf8(row.field));
            break;
        }
    }
}

// A numeric field takes the mask's edit text as a number: the blank of an
// unfilled optional position is no part of it.
TEST_F(GLMasks, ANumericFieldStoresTheNumberTypedThroughItsMask)
{
    ui::ScopedScriptedPrompter p;
    db::Table sys(dm->MainCon(), QStringLiteral("Sys"));
    sys.open();
    const int before = sys[QStringLiteral("PRCDEC")].asInteger();
    const int typed = before == 3 ? 4 : 3;
    for (const char *mask : {"0;0; ", "09;0; "}) {
        SCOPED_TRACE(mask);
        sys[QStringLiteral("PRCDEC")].editMask = QString::fromUtf8(mask);
        EditForm form(sys, QStringLiteral("PRCDEC"), QStringLiteral("Price decimals"));
        ASSERT_TRUE(form.active());
        ui::DBEdit *edit = form.edit;
        QLineEdit *other = form.other;
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        typeKeys(QStringLiteral("x") + QString::number(typed));
        // The mask's blank here is a space: "3" or "3 " shown.
        const QString shown = QString::number(typed).leftJustified(EditMask(QString::fromUtf8(mask)).size());
        EXPECT_EQ(edit->text(), shown);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(sys[QStringLiteral("PRCDEC")].asInteger(), typed);
        sys.post();
        EXPECT_EQ(scalar(QStringLiteral("SELECT PRCDEC FROM Sys")).toInt(), typed);
        EXPECT_EQ(edit->text(), shown);
    }
    EXPECT_TRUE(p->records().isEmpty());
}

TEST_F(GLMasks, TheBatchGridsAccountCellTypesThroughTheShopsMask)
{
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    gl::TfrmGLBatch2 w(QStringLiteral("NEW"), QStringLiteral("ADMIN"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.actAdd();
    QAbstractItemModel *model = w.dbgbatch->model();
    const QModelIndex acct = w.dbgbatch->currentIndex();
    ASSERT_TRUE(acct.isValid());
    ASSERT_EQ(acct.column(), 0);
    // The Info panel names the new line's account: none yet.
    EXPECT_EQ(w.lblAcctDsp->text(), QString());

    typeKeys(QStringLiteral("01024000"));
    auto *editor = qobject_cast<ui::MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("01-02-4000"));
    press(Qt::Key_Tab);
    EXPECT_EQ(w.qryBatchDet[QStringLiteral("ACCT")].asString(), QStringLiteral("01-02-4000"));
    EXPECT_EQ(model->index(acct.row(), 0).data().toString(), QStringLiteral("01-02-4000"));
    const QString acctName =
        scalar(QStringLiteral("SELECT \"Desc\" FROM ACCT WHERE Acct = '01-02-4000'")).toString();
    ASSERT_FALSE(acctName.isEmpty());
    EXPECT_EQ(w.lblAcctDsp->text(), acctName);
    press(Qt::Key_Escape);
    db::DataSet &line = w.qryBatchDet;
    line[QStringLiteral("DEBIT")].setText(QStringLiteral("100"));
    line[QStringLiteral("DESC")].setText(QStringLiteral("Masked account"));
    line.post();
    const QString stored = QStringLiteral("SELECT ACCT FROM BatchDet WHERE BATCH = :B");
    EXPECT_EQ(scalar(stored, {{QStringLiteral("B"), w.Batch()}}).toString(), QStringLiteral("01-02-4000"));

    // Escape closes the cell with the account it held.
    w.dbgbatch->setFocus();
    w.dbgbatch->setCurrentIndex(model->index(acct.row(), 0));
    typeKeys(QStringLiteral("0103"));
    ASSERT_TRUE(qobject_cast<ui::MaskEdit *>(QApplication::focusWidget()));
    EXPECT_EQ(qobject_cast<ui::MaskEdit *>(QApplication::focusWidget())->text(), QStringLiteral("01-03-____"));
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.dbgbatch);
    EXPECT_EQ(model->index(acct.row(), 0).data().toString(), QStringLiteral("01-02-4000"));

    // Half filled: leaving is refused, the cell keeps its editor and the
    // row what it had.
    typeKeys(QStringLiteral("0102"));
    editor = qobject_cast<ui::MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    press(Qt::Key_Tab);
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().first().number, 16065);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->text(), QStringLiteral("01-02-____"));
    EXPECT_EQ(w.qryBatchDet.state(), db::DataSetState::Browse);
    EXPECT_EQ(w.qryBatchDet[QStringLiteral("ACCT")].asString(), QStringLiteral("01-02-4000"));
    press(Qt::Key_Escape);
    EXPECT_EQ(scalar(stored, {{QStringLiteral("B"), w.Batch()}}).toString(), QStringLiteral("01-02-4000"));
}

} // namespace
