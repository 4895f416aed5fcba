#include "PickFixture.h"

#include "zarn/db/Schema.h"

void PickTest::SetUp()
{
    con = ds.connect();
    zarn::db::SchemaRegistry::instance().createAll(*con);
    insert(QStringLiteral("Sys"), {{"QTYDEC", 2}, {"PRCDEC", 2}, {"MULTIACCT", false}, {"MULTILOC", false}});
}

void PickTest::insert(const QString &table, const QVariantMap &values)
{
    QStringList columns, places;
    zarn::db::Params params;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        const QString place = QStringLiteral("v%1").arg(i);
        columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
        places << QLatin1Char(':') + place;
        params.insert(place, it.value());
    }
    con->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
                 params);
}
