// Account edit masks on the demo shop, read from the widgets: the shop's
// mask lays typed digits out as an account in a data-aware edit and in the
// batch window's account column, Escape gives back what the field held, and
// a half-filled account is refused where the user leaves it, the focus and
// the row kept.

#include "GLFixture.h"

#include "zarn/db/Table.h"
#include "zarn/gl/GLBatch2.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zarn;

namespace {

const QString kShopMask = QStringLiteral("00\\-00\\-0000;1;_");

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
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *edit = new ui::DBEdit(&sys, QStringLiteral("CSHACCT"), QStringLiteral("Cash account"), &host);
    auto *other = new QLineEdit(&host);
    layout->addWidget(edit);
    layout->addWidget(other);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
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

    typeKeys(QStringLiteral("01024000"));
    auto *editor = qobject_cast<ui::MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("01-02-4000"));
    press(Qt::Key_Tab);
    EXPECT_EQ(w.qryBatchDet[QStringLiteral("ACCT")].asString(), QStringLiteral("01-02-4000"));
    EXPECT_EQ(model->index(acct.row(), 0).data().toString(), QStringLiteral("01-02-4000"));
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
