// Price-list load speed: lists of 1,000 and 10,000 rows against a vendor of
// 100,000 products. The run reads the vendor's products once and writes one
// item (and its samples) per row, so it should grow with its rows (ratio
// near 10), not with rows times products. Demo dataset made by the dataset
// command (SQLite, offscreen). Prints "name size: seconds", then "price list
// SIZE: ours floor ratio" beside a floor on sqlite3 (CInterface.h), and
// "name ratio: large/small" of ours.
//
// The floor does the load's reads and writes itself, in one unit as ours:
// the vendor checked, its products to discontinue and its real descriptions
// read once and keyed here, the list read straight from its package with
// libzip and QXmlStreamReader (not with our sheet reader), each matched
// row's item and its samples updated (the rows the item's update changed
// counted, as ours counts them), then after the commit column B written
// back into the sheet's text and the package saved with its other entries
// as they are stored. It loads its own copy of the list; its writes are the
// very prices ours writes, so committing them leaves the data as ours
// leaves it.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "DemoPriceLists.h"
#include "zarn/ad/PriceListLoads.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Transaction.h"
#include "zarn/common/ItemTypes.h"
#include "ZipFloor.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <vector>
#include <zip.h>

#include <cstdio>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
const QString kBenchVendor = QStringLiteral("  9901");

QString benchDesc(int n) { return QStringLiteral("BENCH PRODUCT %1").arg(n, 6, 10, QLatin1Char('0')); }

// The vendor's products BLP000000 onwards. Not measured.
void storeProducts(db::Connection &con, int count)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, SERVICE, InActive) VALUES (:V, 'Bench Mills', FALSE, FALSE)"),
                {{QStringLiteral("V"), kBenchVendor}});
    for (int n = 0; n < count; ++n)
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, VENDOR, REALLDESC, DISCONTD) "
                                   "VALUES (:K, :D, 0, :V, :R, FALSE)"),
                    {{QStringLiteral("K"), RightJustify(QStringLiteral("BLP%1").arg(n, 6, 10, QLatin1Char('0')), 15)},
                     {QStringLiteral("D"), QStringLiteral("Bench product %1").arg(n)},
                     {QStringLiteral("V"), kBenchVendor},
                     {QStringLiteral("R"), benchDesc(n)}});
    tx.commit();
}

// A list naming every tenth product, in small letters with its blanks doubled.
QString writeList(const QString &path, int rows)
{
    QList<QVariantList> sheet{{QStringLiteral("Bench list")}, {QString()}};
    for (int r = 0; r < rows; ++r) {
        QVariantList row{QVariant(), QVariant(), benchDesc(r * 10).toLower().replace(QLatin1Char(' '), QStringLiteral("  "))};
        for (int i = 0; i < 16; ++i)
            row << 10.0 + i + r % 7;
        sheet << row;
    }
    tools::WriteLoadWorkbook(path, QStringLiteral("Prices"), sheet);
    return path;
}

// One row of a price list as the floor reads it: its real description (C)
// and its sixteen prices (D to S), none when any is not a number; and the
// text in column B.
struct FloorListRow {
    QString realDesc, item;
    std::optional<std::array<double, 16>> prices;
};

// A price list's part of the workbook read as a plain program of the format
// reads it: the rows from the list's first on (1-based, as the sheet
// numbers them) until the first without a real description, as the load
// counts them.
std::vector<FloorListRow> floorReadList(const QByteArray &xml, const QStringList &shared)
{
    std::vector<FloorListRow> rows;
    std::vector<std::array<std::optional<double>, 16>> numbers;
    QXmlStreamReader r(xml);
    int row = 0, column = 0;
    QString kind;
    const auto at = [&]() -> FloorListRow * {
        if (row < ad::kPriceListFirstRow)
            return nullptr;
        const size_t i = size_t(row - ad::kPriceListFirstRow);
        if (rows.size() <= i) {
            rows.resize(i + 1);
            numbers.resize(i + 1);
        }
        return &rows[i];
    };
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"row") {
            row = r.attributes().value(QLatin1StringView("r")).toInt();
        } else if (r.name() == u"c") {
            column = bench::cellColumn(r.attributes().value(QLatin1StringView("r")));
            kind = r.attributes().value(QLatin1StringView("t")).toString();
        } else if ((r.name() == u"v" || r.name() == u"t") && (column == 2 || column == 3 || (column >= 4 && column < 20))) {
            FloorListRow *in = at();
            if (!in)
                continue;
            const QString v = r.readElementText();
            const QString text = kind == u"s" ? shared.value(v.toInt()) : v;
            if (column == 2)
                in->item = text;
            else if (column == 3)
                in->realDesc = text.trimmed();
            else if (kind.isEmpty() || kind == u"n") {
                bool number = false;
                const double x = v.toDouble(&number);
                if (number)
                    numbers[size_t(in - rows.data())][size_t(column - 4)] = x;
            }
        }
    }
    size_t count = 0;
    while (count < rows.size() && !rows[count].realDesc.isEmpty())
        ++count;
    rows.resize(count);
    for (size_t i = 0; i < count; ++i) {
        std::array<double, 16> prices{};
        bool all = true;
        for (size_t c = 0; c < 16 && all; ++c) {
            all = numbers[i][c].has_value();
            prices[c] = numbers[i][c].value_or(0);
        }
        if (all)
            rows[i].prices = prices;
    }
    return rows;
}

// The sheet's text with column B of the list's rows set to `items` (by
// row, an empty text clearing the cell), copied token by token.
QByteArray floorWithColumnB(const QByteArray &xml, const QHash<int, QString> &items)
{
    QByteArray out;
    QXmlStreamReader r(xml);
    QXmlStreamWriter w(&out);
    int row = 0;
    bool written = true; // column B of the row
    const auto writeB = [&] {
        const QString text = items.value(row);
        written = true;
        if (text.isEmpty())
            return;
        w.writeStartElement(QStringLiteral("c"));
        w.writeAttribute(QStringLiteral("r"), QStringLiteral("B%1").arg(row));
        w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        w.writeStartElement(QStringLiteral("is"));
        w.writeTextElement(QStringLiteral("t"), text);
        w.writeEndElement();
        w.writeEndElement();
    };
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement && r.name() == u"row") {
            row = r.attributes().value(QLatin1StringView("r")).toInt();
            written = !items.contains(row);
        } else if (token == QXmlStreamReader::StartElement && r.name() == u"c" && !written) {
            const int column = bench::cellColumn(r.attributes().value(QLatin1StringView("r")));
            if (column == 2) {
                r.skipCurrentElement();
                writeB();
                continue;
            }
            if (column > 2)
                writeB();
        } else if (token == QXmlStreamReader::EndElement && r.name() == u"row" && !written) {
            writeB();
        }
        w.writeCurrentToken(r);
    }
    return out;
}

// The floor's load of the list at `path`: as RunPriceListLoad does it, on
// the C interface, the list read and written back with libzip and the XML
// straight. Answers the rows that updated a product.
int floorLoad(bench::CFloor &c, const QString &vendor, const QString &path)
{
    static const std::string setItem = [] {
        std::string sql = "UPDATE item SET ";
        for (const QString &column : ad::PriceListColumns())
            sql += column.toLower().toStdString() + " = ?, ";
        return sql + "cost = ?, buffcost = ? WHERE item = ? AND type = 0 AND vendor = ?";
    }();
    static const std::string setSamples = [] {
        std::string sql = "UPDATE item SET ";
        for (const QString &column : ad::PriceListColumns())
            sql += column.toLower().toStdString() + " = ?, ";
        return sql + "cost = ?, buffcost = ? WHERE parentitem = ? AND type = " + std::to_string(int(itSample));
    }();
    std::vector<QStringList> vend;
    c.run("SELECT id, service, inactive FROM vend WHERE id = ?", {vendor}, &vend);
    if (vend.empty())
        return 0;
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!z) {
        std::fprintf(stderr, "the floor cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    const QByteArray part = bench::workbookSheets(z).parts.value(0).toUtf8();
    const QByteArray xml = bench::zipPart(z, part.constData());
    const std::vector<FloorListRow> list = floorReadList(xml, bench::sharedStrings(z));
    QHash<int, QString> columnB;
    bool modified = false;

    c.begin();
    // The vendor's products keyed as they are read.
    QHash<QString, QString> candidates;
    c.each("SELECT item, \"desc\" FROM item WHERE type = 0 AND vendor = ? AND discontd = FALSE", {vendor},
           [&](const bench::CFloor::Row &r) { candidates.insert(r.text(0), r.text(1)); });
    QHash<QString, QStringList> byKey;
    c.each("SELECT item, realldesc FROM item WHERE type = 0 AND vendor = ?", {vendor}, [&](const bench::CFloor::Row &r) {
        if (const QString key = ad::RealDescKey(r.text(1)); !key.isEmpty())
            byKey[key] << r.text(0);
    });
    int updated = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const int r = ad::kPriceListFirstRow + int(i);
        const FloorListRow &row = list[i];
        if (!row.prices)
            continue;
        const QString key = ad::RealDescKey(row.realDesc);
        const QStringList found = key.isEmpty() ? QStringList() : byKey.value(key);
        bool done = false;
        if (found.size() == 1) {
            QStringList values;
            for (const double v : *row.prices)
                values << QString::number(v, 'f', 4);
            // Level A stands for the item's cost and buffered cost.
            values << values[6] << values[11] << found.first();
            c.run(setItem.c_str(), values + QStringList{vendor});
            done = c.changes() == 1;
            if (done) {
                c.run(setSamples.c_str(), values);
                ++updated;
            }
        }
        const QString item = done ? found.first().trimmed() : QString();
        columnB.insert(r, item);
        modified = modified || item != row.item;
        for (const QString &product : found)
            candidates.remove(product);
    }
    c.commit();
    // Saved only when a text changed, the sheet's part replaced and the
    // other entries copied as they are stored.
    QByteArray written;
    if (modified) {
        written = floorWithColumnB(xml, columnB);
        zip_source_t *source = zip_source_buffer(z, written.constData(), zip_uint64_t(written.size()), 0);
        if (!source || zip_file_replace(z, zip_uint64_t(zip_name_locate(z, part.constData(), 0)), source, 0) != 0) {
            std::fprintf(stderr, "the floor cannot write %s\n", qPrintable(path));
            std::exit(2);
        }
    }
    if (zip_close(z) != 0) {
        std::fprintf(stderr, "the floor cannot save %s\n", qPrintable(path));
        std::exit(2);
    }
    // The products no row claimed, by description, as the load offers them.
    std::vector<std::pair<QString, QString>> left(candidates.keyValueBegin(), candidates.keyValueEnd());
    std::stable_sort(left.begin(), left.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return updated;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    storeProducts(con, 100000);
    bench::CFloor cfloor(shop.path);
    double load[2] = {}, floor[2] = {};
    int index = 0;
    for (const int rows : {1000, 10000}) {
        const QString list = writeList(shop.dir.filePath(QStringLiteral("prices%1.xlsx").arg(rows)), rows);
        ad::PriceListOutcome out;
        const QString floorList = shop.dir.filePath(QStringLiteral("prices%1-floor.xlsx").arg(rows));
        QFile::copy(list, floorList);
        int floorUpdated = 0;
        std::tie(load[index], floor[index]) = bench::bestOfTurns(
            [&] { out = ad::RunPriceListLoad(con, kBenchVendor, list); },
            [&] { floorUpdated = floorLoad(cfloor, kBenchVendor, floorList); }, kRuns, 0);
        if (out.updated != rows || floorUpdated != rows) {
            std::fprintf(stderr, "a list of %d rows updated %d products (floor %d)\n", rows, out.updated, floorUpdated);
            return 1;
        }
        bench::printSized("price list", rows, load[index]);
        const QByteArray name = "price list " + QByteArray::number(rows);
        bench::printAgainst(name.constData(), load[index], floor[index]);
        ++index;
    }
    std::printf("price list ratio: %.2f\n", load[0] > 0 ? load[1] / load[0] : 0.0);
    return 0;
}
