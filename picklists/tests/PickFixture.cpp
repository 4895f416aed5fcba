/*
 * Gives each test a fresh connected dataset and checks pick calls and pick forms against it. SetUp
 * stores the connection in con, and insert works only after that. The two expect functions need no
 * fixture: one drives a call through a scripted prompter, first picking and then cancelling, and
 * the other walks through a form's order and find choices and counts the rows.
 */
#include "PickFixture.h"

#include "zarn/picklists/DocPickBase.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QLineEdit>


void PickTest::SetUp()
{
    con = ds.connect();
    con->execute(QStringLiteral("UPDATE Sys SET QTYDEC = 2, PRCDEC = 2, MULTIACCT = FALSE, MULTILOC = FALSE"));
    // The lists show exactly the rows a test puts in: the new dataset's
    // administrator and periods are taken out.
    con->execute(QStringLiteral("DELETE FROM NAMES"));
    con->execute(QStringLiteral("DELETE FROM PERIODS"));
}

void PickTest::insert(const QString &table, const QVariantMap &values)
{
    QStringList columns, places;
    zarn::db::Params params;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        // Values are bound as v0, v1 and so on, so a column name never has to serve as a parameter
        // name. One loop fills both lists, which keeps each column paired with its value.
        const QString place = QStringLiteral("v%1").arg(i);
        columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
        places << QLatin1Char(':') + place;
        params.insert(place, it.value());
    }
    con->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                 params);
}

void expectPickThenCancel(const zarn::db::ConnectionPtr &con, const PickCallUnderTest &call, const QString &key,
                          const QString &expected, bool keptOnCancel, const QString &startValue)
{
    QString out = startValue;
    {
        zarn::ui::ScopedScriptedPrompter script({QStringLiteral("pick %1").arg(key)});
        EXPECT_TRUE(call(con, out));
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_EQ(out, expected);

    // The text 7 survives a round trip through an integer, where a word would come back as 0 and
    // look changed.
    out = keptOnCancel ? QStringLiteral("7") : QStringLiteral("before");
    const QString kept = out;
    {
        zarn::ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        EXPECT_FALSE(call(con, out));
    }
    EXPECT_EQ(out, keptOnCancel ? kept : QString());
}

void expectEveryChoiceWorks(zarn::picklists::TDocPickBase &form, const std::function<QString(const QString &)> &findText)
{
    ASSERT_TRUE(form.qryList_->isActive());
    const qint64 all = form.qryList_->recordCount();
    // On an empty list the zero counts expected of the finds below would prove nothing.
    ASSERT_GT(all, 0);
    for (int i = 0; i < form.rgOrderBy->Count(); ++i) {
        form.rgOrderBy->SetItemIndex(i);
        for (bool desc : {false, true}) {
            form.ckbDesc->setChecked(desc);
            form.CallSetSQL();
            EXPECT_EQ(form.qryList_->recordCount(), all) << "order item " << i;
        }
    }
    for (int i = 0; i < form.rgFindBy->Count(); ++i) {
        form.rgFindBy->SetItemIndex(i);
        const QString label = form.rgFindBy->Items().at(i);
        form.edFind->setText(findText(label));
        form.CallSetSQL();
        EXPECT_TRUE(form.qryList_->isActive());
        EXPECT_EQ(form.qryList_->recordCount(), 0) << "find item " << label.toStdString();
    }
}
