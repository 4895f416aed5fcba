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
#include "BestOf.h"

#include <zarn/sheets/Workbook.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>
#include <limits>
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
        zip_stat_t st;
        zip_file_t *f = zip_stat(z, name, 0, &st) == 0 ? zip_fopen(z, name, 0) : nullptr;
        if (!f)
            continue;
        QByteArray data(qsizetype(st.size), '\0');
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        QXmlStreamReader x(data);
        while (!x.atEnd()) {
            x.readNext();
            ++tokens;
        }
    }
    zip_discard(z);
    return tokens;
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

struct Peak {
    double seconds = 1e9;
    qint64 bytes = 0;
    QString refusal;
};

// The best of `runs` reads of `path`, each in a fresh process.
Peak measureInChild(const QString &path, int runs)
{
    Peak best;
    best.bytes = std::numeric_limits<qint64>::max();
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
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
    double ours = 0, raw = 0;
};

Figures measureRead(const QString &path, int rows, int repetitions)
{
    Figures f;
    volatile double sink = 0;
    f.ours = zarn::bench::bestOf([&] { sink = sink + readAll(path, rows); }, repetitions);
    f.raw = zarn::bench::bestOf([&] { sink = sink + double(rawScan(path)); }, repetitions);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return childRead(QString::fromLocal8Bit(argv[2]));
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
    std::printf("ratio_read_100000_10000: %.2f\n", l.ours / s.ours);

    // Write column A ("Yes") and B (the item number) of 5,000 rows: 10,000
    // cells, then save. Each run starts from a fresh copy (not measured).
    zarn::bench::Best write;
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
    }
    std::printf("write_10000_cells_and_save: %.3f\n", write.seconds());
    std::fflush(stdout);

    const QString million = dir.filePath(QStringLiteral("numbers1m.xlsx"));
    const QString tenMillion = dir.filePath(QStringLiteral("numbers10m.xlsx"));
    const QString overCap = dir.filePath(QStringLiteral("numbers12m.xlsx"));
    makeNumbers(million, 1'000'000);
    makeNumbers(tenMillion, 10'000'000);
    constexpr double kMB = 1024.0 * 1024.0;
    const Peak one = measureInChild(million, kRuns);
    const Peak ten = measureInChild(tenMillion, 3);
    auto printPeak = [&](const char *name, const Peak &p, const QString &path) {
        const double file = double(QFileInfo(path).size());
        std::printf("%s: %.1f %.1f %.2f\n", name, double(p.bytes) / kMB, file / kMB, double(p.bytes) / file);
    };
    printPeak("peak_memory_1m_cells", one, million);
    printPeak("peak_memory_10m_cells", ten, tenMillion);
    QFile::remove(million);
    std::printf("read_1m_cells: %.3f\n", one.seconds);
    std::printf("read_10m_cells: %.3f\n", ten.seconds);
    std::printf("ratio_read_10m_1m: %.2f\n", ten.seconds / one.seconds);
    QFile::remove(tenMillion);
    makeNumbers(overCap, 12'000'000);
    const Peak refused = measureInChild(overCap, 1);
    const double capWorth = double(Limits{}.maxCells) * 16.0;
    std::printf("refuse_12m_cells_peak: %.1f %.1f %.2f\n", double(refused.bytes) / kMB, capWorth / kMB,
                double(refused.bytes) / capWorth);
    std::printf("refuse_12m_cells_message: %s\n", qPrintable(refused.refusal.isEmpty() ? QStringLiteral("(read, not refused)") : refused.refusal));
    return 0;
}
