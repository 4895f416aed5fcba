// The customer pick over the demonstration shop, drawn offscreen: every
// column is wide enough for its title and its values, and the find box has
// the focus. The picture is kept in the test's scratch folder (its path is
// printed) for a person to look at.

#include "zarn/test/ShopDataset.h"
#include "zarn/db/Connection.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/DataControls.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::picklists;

TEST(CustomerPickRender, DemoCustomersAreReadableWithTheFindBoxFocused)
{
    test::ShopDataset ds{test::ShopDataset::Kind::Shop};
    const db::ConnectionPtr con = db::Connection::open(ds.path());

    const auto form = TDocPickBase::Create<TfrmPickCustomer>(con, false, QString(), true, false);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->focusWidget(), form->edFind);

    const ui::DataSetModel *model = form->dbgAvail->dataSetModel();
    ASSERT_GT(model->rowCount(), 5);
    const QFontMetrics cells = form->dbgAvail->fontMetrics();
    const QFontMetrics titles(form->dbgAvail->horizontalHeader()->font());
    const int screen = std::min(model->rowCount(), 16);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->fieldAt(c)->type() == db::FieldType::Boolean)
            continue; // a tick
        int widest = titles.horizontalAdvance(model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < screen; ++r)
            widest = std::max(widest, cells.horizontalAdvance(model->data(model->index(r, c)).toString()));
        EXPECT_GE(form->dbgAvail->columnWidth(c), widest) << model->fieldAt(c)->name().toStdString();
    }
    // The grid shows every column without scrolling sideways.
    EXPECT_GE(form->dbgAvail->viewport()->width(), form->dbgAvail->horizontalHeader()->length());

    const QString png = QDir(ds.tempDir()).filePath(QStringLiteral("customer-pick.png"));
    const QString keep = qEnvironmentVariable("ZARN_PICK_PNG_DIR");
    ASSERT_TRUE(form->grab().save(png));
    if (!keep.isEmpty())
        form->grab().save(QDir(keep).filePath(QStringLiteral("customer-pick.png")));
    std::cout << "customer pick drawn to " << png.toStdString() << std::endl;
}
