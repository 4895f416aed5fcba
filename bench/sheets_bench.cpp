// Workbook reading and write-back speed on the price-list layout (19
// columns: flag, item number, description, sixteen prices and costs).
// Prints the count of runs a figure is the best of, then "name: seconds"
// lines: reading every cell of 10,000 and of 100,000 rows (with the bare
// unpacking and XML scan of the same sheet beside it as "ours raw ratio"),
// the 100,000/10,000 ratio, and writing 10,000 cells and saving. Then, each
// read in a process of its own: the peak memory of reading 1 and 10 million
// numeric cells beside the file's size ("name: MB fileMB multiple"), the read
// time's growth from 1 to 10 million cells, and the peak memory of refusing
// 12 million cells (over the cap of 10 million) beside the cap's worth of
// stored cells.
//
// Each figure has a floor beside it, "name_floor: ours floor ratio", done on
// libzip and the XML text straight:
// - reading: the shared strings, number formats and sheet unpacked and
//   parsed into a grid of cells (number, text or empty, with its format),
//   then every cell's value and shown text taken as ours takes them; by
//   turns with ours.
// - writing: the sheet's text rewritten with the 10,000 cells as inline
//   texts and put back into the package with libzip, on a copy of its own.
// - 1 and 10 million cells, each in a process of its own: the sheet
//   streamed out of the package into a parser, every number kept in a grid
//   of the sheet's size (peak memory and seconds); refusing 12 million: the
//   same reader, stopping at the cap as ours does.
#include "BestOf.h"
#include "ZipFloor.h"

#include <zarn/sheets/Workbook.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

using namespace zarn::sheets;

namespace {

constexpr int kColumns = 19;
constexpr int kFirstRow = 3; // two heading rows

// Not measured.
void makePriceList(const QString &path, int rows)
{
    // Texts go to the shared strings, as a spreadsheet application saves them.
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Price list");
    lxw_format *money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    worksheet_write_string(ws, 0, 2, "Vendor price list", nullptr);
    worksheet_write_string(ws, 1, 2, "Description", nullptr);
    char text[64];
    for (int r = 0; r < rows; ++r) {
        const lxw_row_t row = lxw_row_t(kFirstRow - 1 + r);
        worksheet_write_string(ws, row, 0, r % 7 == 0 ? "Yes" : "", nullptr);
        std::snprintf(text, sizeof text, "Z%d", 100000 + r);
        worksheet_write_string(ws, row, 1, text, nullptr);
        std::snprintf(text, sizeof text, "CARPET RANGE %d COLOUR %d 3.66M", r / 40, r % 40);
        worksheet_write_string(ws, row, 2, text, nullptr);
        for (int c = 3; c < kColumns; ++c)
            worksheet_write_number(ws, row, lxw_col_t(c), 10.0 + r % 997 + c * 0.25, money);
    }
    if (workbook_close(wb) != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Opens the workbook and reads every cell's value and shown text.
double readAll(const QString &path, int rows)
{
    double sum = 0;
    const auto wb = Workbook::open(path);
    Sheet &sheet = wb->firstSheet();
    for (int r = kFirstRow; r < kFirstRow + rows; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            const Cell cell = sheet.cell(r, c);
            sum += cell.kind() == CellKind::Number ? cell.number() : double(cell.text().size());
            sum += double(cell.shownText().size());
        }
    return sum;
}

// The same sheet unpacked and scanned token by token, building nothing.
qint64 rawScan(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    const char *names[] = {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"};
    qint64 tokens = 0;
    for (const char *name : names) {
        const QByteArray data = zarn::bench::zipPart(z, name);
        if (data.isEmpty())
            continue;
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            x.readNext();
            ++tokens;
        }
    }
    zip_discard(z);
    return tokens;
}

// "A12" as its column (1-based) and row.
void cellAddress(QStringView ref, int *column, int *row)
{
    int c = 0, r = 0;
    for (const QChar ch : ref) {
        if (ch >= u'A' && ch <= u'Z')
            c = c * 26 + (ch.unicode() - u'A' + 1);
        else if (ch >= u'0' && ch <= u'9')
            r = r * 10 + (ch.unicode() - u'0');
    }
    *column = c;
    *row = r;
}

// A number as a format code shows it: grouping and decimals of the codes
// the price list uses, else as a general number.
QString shownNumber(double v, const QString &code)
{
    if (code.isEmpty() || code == u"General")
        return QString::number(v, 'g', 11);
    const qsizetype point = code.indexOf(u'.');
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < code.size() && code[i] == u'0'; ++i)
        ++decimals;
    QString digits = QString::number(std::abs(v), 'f', decimals);
    if (code.contains(u',')) {
        const qsizetype dot = digits.indexOf(u'.');
        for (qsizetype i = (dot < 0 ? digits.size() : dot) - 3; i > 0; i -= 3)
            digits.insert(i, u',');
    }
    return v < 0 ? u'-' + digits : digits;
}

// The floor of readAll: the package's entries parsed straight into a grid of
// cells, then every cell's value and shown text taken as readAll takes them.
double floorReadAll(const QString &path, int rows)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    std::vector<QString> strings;
    {
        QXmlStreamReader x(zarn::bench::zipPart(z, "xl/sharedStrings.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
                strings.push_back(x.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    // Each style's format code, by the style's place in cellXfs.
    std::vector<QString> styleCodes;
    {
        std::map<int, QString> codes{{0, QStringLiteral("General")}, {2, QStringLiteral("0.00")},
                                     {4, QStringLiteral("#,##0.00")}};
        QXmlStreamReader x(zarn::bench::zipPart(z, "xl/styles.xml"));
        bool inXfs = false;
        while (!x.atEnd()) {
            const auto token = x.readNext();
            if (token == QXmlStreamReader::StartElement && x.name() == u"numFmt")
                codes[x.attributes().value(QLatin1String("numFmtId")).toInt()] = x.attributes().value(QLatin1String("formatCode")).toString();
            else if (token == QXmlStreamReader::StartElement && x.name() == u"cellXfs")
                inXfs = true;
            else if (token == QXmlStreamReader::EndElement && x.name() == u"cellXfs")
                inXfs = false;
            else if (token == QXmlStreamReader::StartElement && inXfs && x.name() == u"xf")
                styleCodes.push_back(codes[x.attributes().value(QLatin1String("numFmtId")).toInt()]);
        }
    }
    struct FloorCell {
        double number = 0;
        int text = -1; // the shared string, for a text
        int style = 0;
        bool isNumber = false;
    };
    const int lastRow = kFirstRow + rows - 1;
    std::vector<FloorCell> grid(size_t(lastRow) * kColumns);
    {
        QXmlStreamReader x(zarn::bench::zipPart(z, "xl/worksheets/sheet1.xml"));
        FloorCell *cell = nullptr;
        bool shared = false;
        while (!x.atEnd()) {
            const auto token = x.readNext();
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"c") {
                const QXmlStreamAttributes a = x.attributes();
                int column = 0, row = 0;
                cellAddress(a.value(QLatin1String("r")), &column, &row);
                cell = column >= 1 && column <= kColumns && row >= 1 && row <= lastRow
                           ? &grid[size_t(row - 1) * kColumns + size_t(column - 1)]
                           : nullptr;
                shared = a.value(QLatin1String("t")) == u"s";
                if (cell)
                    cell->style = a.value(QLatin1String("s")).toInt();
            } else if (x.name() == u"v" && cell) {
                const QString v = x.readElementText();
                if (shared)
                    cell->text = v.toInt();
                else {
                    cell->number = v.toDouble();
                    cell->isNumber = true;
                }
            }
        }
    }
    zip_discard(z);
    double sum = 0;
    for (int r = kFirstRow; r <= lastRow; ++r)
        for (int c = 1; c <= kColumns; ++c) {
            const FloorCell &cell = grid[size_t(r - 1) * kColumns + size_t(c - 1)];
            if (cell.isNumber) {
                sum += cell.number;
                sum += double(shownNumber(cell.number, styleCodes.at(size_t(cell.style))).size());
            } else if (cell.text >= 0) {
                sum += 2.0 * double(strings.at(size_t(cell.text)).size());
            }
        }
    return sum;
}

// The floor of the write-back: the sheet's text with cells A and B of rows
// 3 to 5,002 given as inline texts (those missing put in their place), put
// back into the package with libzip.
void floorWrite(const QString &path)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    const char *name = "xl/worksheets/sheet1.xml";
    const QByteArray xml = zarn::bench::zipPart(z, name);
    QByteArray out;
    out.reserve(xml.size() + 5000 * 80);
    qsizetype at = 0, search = 0; // copied up to `at`, rows looked for from `search`
    const auto inlineCell = [&](char column, int row, const QByteArray &text) {
        out += "<c r=\"";
        out += column;
        out += QByteArray::number(row) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
    };
    for (qsizetype rowAt = xml.indexOf("<row ", search); rowAt >= 0; rowAt = xml.indexOf("<row ", search)) {
        const qsizetype numberAt = xml.indexOf("r=\"", rowAt) + 3;
        const int row = xml.mid(numberAt, xml.indexOf('"', numberAt) - numberAt).toInt();
        search = rowAt + 5;
        if (row < kFirstRow)
            continue;
        if (row >= kFirstRow + 5000)
            break;
        const qsizetype open = xml.indexOf('>', rowAt);
        out.append(xml.constData() + at, open + 1 - at);
        inlineCell('A', row, "Yes");
        inlineCell('B', row, QString::number(row).rightJustified(15).toUtf8());
        // The row's own A and B cells left out, the others kept.
        const qsizetype end = xml.indexOf("</row>", open);
        qsizetype cellAt = open + 1;
        while (cellAt < end) {
            const qsizetype next = xml.indexOf("<c ", cellAt);
            if (next < 0 || next >= end)
                break;
            const qsizetype close = xml.indexOf('>', next);
            const qsizetype cellEnd = xml[close - 1] == '/' ? close + 1 : xml.indexOf("</c>", close) + 4;
            const char column = xml[xml.indexOf("r=\"", next) + 3];
            if (column != 'A' && column != 'B')
                out.append(xml.constData() + next, cellEnd - next);
            cellAt = cellEnd;
        }
        at = search = end;
    }
    out.append(xml.constData() + at, xml.size() - at);
    zip_source_t *source = zip_source_buffer(z, out.constData(), zip_uint64_t(out.size()), 0);
    if (!source || zip_file_replace(z, zip_uint64_t(zip_name_locate(z, name, 0)), source, 0) < 0 || zip_close(z) < 0) {
        std::fprintf(stderr, "the floor could not write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// A sheet of `cells` numbers, ten to a row. Not measured.
void makeNumbers(const QString &path, qint64 cells)
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Stock");
    for (qint64 i = 0; i < cells; ++i)
        worksheet_write_number(ws, lxw_row_t(i / 10), lxw_col_t(i % 10), double(i % 100003) * 0.25, nullptr);
    if (workbook_close(wb) != LXW_NO_ERROR) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The process's resident and peak resident memory, in bytes.
qint64 statusBytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// In the child: reads every cell of `path` and prints "seconds peakBytes",
// or "refused peakBytes message".
int childRead(const QString &path)
{
    const qint64 before = statusBytes("VmRSS:");
    QElapsedTimer t;
    t.start();
    try {
        const auto wb = Workbook::open(path);
        Sheet &sheet = wb->firstSheet();
        double sum = 0;
        for (int r = 1; r <= sheet.lastRow(); ++r)
            for (int c = 1; c <= sheet.lastColumn(); ++c)
                sum += sheet.cell(r, c).number();
        const double took = zarn::bench::seconds(t);
        std::printf("%.3f %lld %g\n", took, (long long)(statusBytes("VmHWM:") - before), sum);
    } catch (const SheetError &e) {
        std::printf("refused %lld %s\n", (long long)(statusBytes("VmHWM:") - before), qPrintable(e.message()));
    }
    return 0;
}

// The floor's read in the child, printed as childRead prints: the sheet
// streamed out of the package into the parser, every number kept in a grid
// of the sheet's size (its dimension) when that is within the cap, refused
// once the cells read pass the cap.
int childFloorRead(const QString &path)
{
    const qint64 before = statusBytes("VmRSS:");
    QElapsedTimer t;
    t.start();
    const qint64 cap = Limits{}.maxCells;
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    zip_file_t *f = z ? zip_fopen(z, "xl/worksheets/sheet1.xml", 0) : nullptr;
    if (!f) {
        std::printf("refused 0 no sheet\n");
        return 0;
    }
    QXmlStreamReader x;
    std::vector<double> grid, outside;
    int lastRow = 0, lastColumn = 0;
    qint64 cells = 0;
    std::vector<char> chunk(1 << 16);
    double *cell = nullptr;
    bool refused = false;
    for (zip_int64_t n; !refused && (n = zip_fread(f, chunk.data(), chunk.size())) > 0;) {
        x.addData(QByteArray::fromRawData(chunk.data(), qsizetype(n)));
        while (!refused && x.readNext() != QXmlStreamReader::Invalid) {
            if (x.tokenType() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == u"dimension") {
                const QStringView ref = x.attributes().value(QLatin1String("ref"));
                cellAddress(ref.mid(ref.indexOf(u':') + 1), &lastColumn, &lastRow);
                // The stated size only places the cells: a sparse sheet's
                // range may hold far fewer, so the cap is on the cells read,
                // as ours counts them, and a range past it is read cell by cell.
                if (qint64(lastRow) * lastColumn <= cap)
                    grid.assign(size_t(lastRow) * size_t(lastColumn), 0.0);
                else
                    lastRow = lastColumn = 0;
            } else if (x.name() == u"c") {
                int column = 0, row = 0;
                cellAddress(x.attributes().value(QLatin1String("r")), &column, &row);
                refused = ++cells > cap;
                if (row >= 1 && row <= lastRow && column >= 1 && column <= lastColumn) {
                    cell = &grid[size_t(row - 1) * size_t(lastColumn) + size_t(column - 1)];
                } else {
                    outside.push_back(0.0);
                    cell = &outside.back();
                }
            } else if (x.name() == u"v" && cell) {
                // The value's text may end in the next chunk: read on.
                QString v;
                while (true) {
                    const auto token = x.readNext();
                    if (token == QXmlStreamReader::Characters)
                        v += x.text();
                    else if (token == QXmlStreamReader::Invalid && x.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                        const zip_int64_t more = zip_fread(f, chunk.data(), chunk.size());
                        if (more <= 0)
                            break;
                        x.addData(QByteArray::fromRawData(chunk.data(), qsizetype(more)));
                    } else
                        break;
                }
                *cell = v.toDouble();
            }
        }
    }
    zip_fclose(f);
    zip_discard(z);
    if (refused) {
        std::printf("refused %lld the sheet has more than %lld cells\n", (long long)(statusBytes("VmHWM:") - before),
                    (long long)cap);
        return 0;
    }
    double sum = 0;
    for (const double v : grid)
        sum += v;
    for (const double v : outside)
        sum += v;
    const double took = zarn::bench::seconds(t);
    std::printf("%.3f %lld %g\n", took, (long long)(statusBytes("VmHWM:") - before), sum);
    return 0;
}

struct Peak {
    double seconds = 1e9;
    qint64 bytes = 0;
    QString refusal;
};

// The best of `runs` reads of `path`, each in a fresh process; the floor's
// reader with `how` "--floor-read".
Peak measureInChild(const QString &path, int runs, const QString &how = QStringLiteral("--read"))
{
    Peak best;
    best.bytes = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {how, path});
        p.waitForFinished(-1);
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        const QStringList parts = out.split(u' ');
        if (parts.value(0) == u"refused") {
            best.bytes = std::min(best.bytes, parts.value(1).toLongLong());
            best.refusal = parts.mid(2).join(u' ');
        } else {
            best.seconds = std::min(best.seconds, parts.value(0).toDouble());
            best.bytes = std::min(best.bytes, parts.value(1).toLongLong());
        }
    }
    return best;
}

struct Figures {
    double ours = 0, raw = 0, floor = 0;
};

Figures measureRead(const QString &path, int rows, int repetitions)
{
    Figures f;
    volatile double sink = 0;
    double ours = 0, floor = 0;
    std::tie(f.ours, f.floor) = zarn::bench::bestOfTurns([&] { ours = readAll(path, rows); },
                                                          [&] { floor = floorReadAll(path, rows); }, repetitions, 0);
    if (std::abs(ours - floor) > 1e-6 * std::abs(ours))
        std::fprintf(stderr, "the floor's read of %d rows sums %.2f, ours %.2f\n", rows, floor, ours);
    f.raw = zarn::bench::bestOf([&] { sink = sink + double(rawScan(path)); }, repetitions);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return childRead(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--floor-read") == 0)
        return childFloorRead(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("prices10k.xlsx"));
    const QString large = dir.filePath(QStringLiteral("prices100k.xlsx"));
    makePriceList(small, 10000);
    makePriceList(large, 100000);

    constexpr int kRuns = 5;
    zarn::bench::printRepetitions(kRuns);
    const Figures s = measureRead(small, 10000, kRuns);
    const Figures l = measureRead(large, 100000, kRuns);
    std::printf("read_10000_rows: %.3f %.3f %.2f\n", s.ours, s.raw, s.ours / s.raw);
    std::printf("read_100000_rows: %.3f %.3f %.2f\n", l.ours, l.raw, l.ours / l.raw);
    std::printf("read_10000_rows_floor: %.3f %.3f %.2f\n", s.ours, s.floor, s.ours / s.floor);
    std::printf("read_100000_rows_floor: %.3f %.3f %.2f\n", l.ours, l.floor, l.ours / l.floor);
    std::printf("ratio_read_100000_10000: %.2f\n", l.ours / s.ours);

    // Write column A ("Yes") and B (the item number) of 5,000 rows: 10,000
    // cells, then save. Each run starts from a fresh copy (not measured).
    zarn::bench::Best write, writeFloor;
    for (int i = 0; i < kRuns; ++i) {
        const QString copy = dir.filePath(QStringLiteral("write%1.xlsx").arg(i));
        QFile::copy(small, copy);
        QElapsedTimer t;
        t.start();
        const auto wb = Workbook::open(copy, Workbook::Access::ReadWrite);
        Sheet &sheet = wb->firstSheet();
        for (int r = kFirstRow; r < kFirstRow + 5000; ++r) {
            sheet.setText(r, 1, QStringLiteral("Yes"));
            sheet.setText(r, 2, QStringLiteral("%1").arg(r, 15));
        }
        wb->save();
        write.take(zarn::bench::seconds(t));
        const QString floorCopy = dir.filePath(QStringLiteral("floorwrite%1.xlsx").arg(i));
        QFile::copy(small, floorCopy);
        t.restart();
        floorWrite(floorCopy);
        writeFloor.take(zarn::bench::seconds(t));
        if (i == 0) {
            // The floor's file reads back with the texts ours wrote.
            const auto check = Workbook::open(floorCopy);
            const Cell a = check->firstSheet().cell(kFirstRow + 4999, 1), b = check->firstSheet().cell(kFirstRow + 4999, 2);
            if (a.text() != u"Yes" || b.text() != QStringLiteral("%1").arg(kFirstRow + 4999, 15)) {
                std::fprintf(stderr, "the floor's write reads back as \"%s\", \"%s\"\n", qPrintable(a.text()),
                             qPrintable(b.text()));
                return 1;
            }
        }
    }
    std::printf("write_10000_cells_and_save: %.3f\n", write.seconds());
    std::printf("write_10000_cells_and_save_floor: %.3f %.3f %.2f\n", write.seconds(), writeFloor.seconds(),
                write.seconds() / writeFloor.seconds());
    std::fflush(stdout);

    const QString million = dir.filePath(QStringLiteral("numbers1m.xlsx"));
    const QString tenMillion = dir.filePath(QStringLiteral("numbers10m.xlsx"));
    const QString overCap = dir.filePath(QStringLiteral("numbers12m.xlsx"));
    makeNumbers(million, 1'000'000);
    makeNumbers(tenMillion, 10'000'000);
    constexpr double kMB = 1024.0 * 1024.0;
    const Peak one = measureInChild(million, kRuns);
    const Peak ten = measureInChild(tenMillion, 3);
    const Peak oneFloor = measureInChild(million, kRuns, QStringLiteral("--floor-read"));
    const Peak tenFloor = measureInChild(tenMillion, 3, QStringLiteral("--floor-read"));
    auto printPeak = [&](const char *name, const Peak &p, const QString &path) {
        const double file = double(QFileInfo(path).size());
        std::printf("%s: %.1f %.1f %.2f\n", name, double(p.bytes) / kMB, file / kMB, double(p.bytes) / file);
    };
    auto printFloorPeak = [&](const char *name, const Peak &p, const Peak &floor) {
        std::printf("%s: %.1f %.1f %.2f\n", name, double(p.bytes) / kMB, double(floor.bytes) / kMB,
                    floor.bytes > 0 ? double(p.bytes) / double(floor.bytes) : 0.0);
    };
    printPeak("peak_memory_1m_cells", one, million);
    printPeak("peak_memory_10m_cells", ten, tenMillion);
    printFloorPeak("peak_memory_1m_cells_floor", one, oneFloor);
    printFloorPeak("peak_memory_10m_cells_floor", ten, tenFloor);
    QFile::remove(million);
    std::printf("read_1m_cells: %.3f\n", one.seconds);
    std::printf("read_10m_cells: %.3f\n", ten.seconds);
    std::printf("read_1m_cells_floor: %.3f %.3f %.2f\n", one.seconds, oneFloor.seconds, one.seconds / oneFloor.seconds);
    std::printf("read_10m_cells_floor: %.3f %.3f %.2f\n", ten.seconds, tenFloor.seconds, ten.seconds / tenFloor.seconds);
    std::printf("ratio_read_10m_1m: %.2f\n", ten.seconds / one.seconds);
    QFile::remove(tenMillion);
    makeNumbers(overCap, 12'000'000);
    const Peak refused = measureInChild(overCap, 1);
    const Peak refusedFloor = measureInChild(overCap, 1, QStringLiteral("--floor-read"));
    const double capWorth = double(Limits{}.maxCells) * 16.0;
    std::printf("refuse_12m_cells_peak: %.1f %.1f %.2f\n", double(refused.bytes) / kMB, capWorth / kMB,
                double(refused.bytes) / capWorth);
    std::printf("refuse_12m_cells_peak_floor: %.1f %.1f %.2f\n", double(refused.bytes) / kMB,
                double(refusedFloor.bytes) / kMB, refusedFloor.bytes > 0 ? double(refused.bytes) / double(refusedFloor.bytes) : 0.0);
    std::printf("refuse_12m_cells_message: %s\n", qPrintable(refused.refusal.isEmpty() ? QStringLiteral("(read, not refused)") : refused.refusal));
    return 0;
}
