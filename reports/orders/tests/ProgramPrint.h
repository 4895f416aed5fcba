#pragma once
// A program of the suite started on the demo shop as ADMIN with a prompt
// script, printing to the PDF printer the environment declares: its exit
// code, its log and the text of what it printed, with where each word of it
// stands on its page.

#include "zarn/test/Artifacts.h"
#include "zarn/test/ModuleProgramTest.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace zarn::test {

// A printed word and its box, in points from the page's top left.
struct PrintedWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0;
    QString text;
};

struct Printed {
    int exitCode = -1;
    QString text, log;
    QList<PrintedWord> words;
};

// The words of a PDF with their boxes, through poppler's pdftotext.
inline QList<PrintedWord> pdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression word(QStringLiteral(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<PrintedWord> words;
    int page = 0;
    for (auto m = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(4).isNull() && w.captured(1).isNull()) {
            ++page;
            continue;
        }
        words << PrintedWord{page, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                             w.captured(4).replace(QStringLiteral("&amp;"), QStringLiteral("&"))};
    }
    return words;
}

// How far a column's heading reaches past the right edge of the
// right-aligned figures printed under it on the first page that has it, in
// points (negative when it stays inside); none when the page has no such
// heading or no figure under it.
inline std::optional<double> headingOverrun(const Printed &p, const QString &heading)
{
    const QStringList parts = heading.split(QLatin1Char(' '));
    static const QRegularExpression figure(QStringLiteral("^[-0-9.,*()%]+$"));
    for (qsizetype i = 0; i + parts.size() <= p.words.size(); ++i) {
        bool found = true;
        for (qsizetype k = 0; k < parts.size() && found; ++k)
            found = p.words[i + k].text == parts[k] && p.words[i + k].page == p.words[i].page &&
                    std::abs(p.words[i + k].yMin - p.words[i].yMin) < 1;
        if (!found)
            continue;
        const PrintedWord &first = p.words[i], &last = p.words[i + parts.size() - 1];
        std::optional<double> right;
        for (const PrintedWord &w : p.words)
            if (w.page == first.page && w.yMin > first.yMin + 1 && figure.match(w.text).hasMatch() &&
                w.xMax > first.xMin && w.xMin < last.xMax)
                right = std::max(right.value_or(w.xMax), w.xMax);
        if (right)
            return last.xMax - *right;
        return std::nullopt;
    }
    return std::nullopt;
}

inline Printed printFromProgram(const QString &program, const QStringList &script)
{
    struct Program : ModuleProgramTest {
        explicit Program(const QString &p) : ModuleProgramTest(p, ShopDataset::Kind::Shop) {}
        void TestBody() override {}
        Run runAsAdmin(const QStringList &script)
        {
            return run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), script);
        }
    } shop(program);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("printer.pdf"));
    qputenv("ZARN_PDF_PRINTER", pdf.toLocal8Bit());
    const auto r = shop.runAsAdmin(script);
    qunsetenv("ZARN_PDF_PRINTER");
    Printed p;
    p.exitCode = r.exitCode;
    p.log = r.log.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.errors;
    if (QFile::exists(pdf)) {
        p.text = pdfText(pdf);
        p.words = pdfWords(pdf);
    }
    return p;
}

// The report `script` prints from `program` (the script's own "quit"
// after it): each of `headings` read whole over the right-aligned figures of
// its column, ending within half a point of their right edge.
inline void expectHeadingsOverFigures(const QString &program, const QStringList &script, const QStringList &headings)
{
    const Printed p = printFromProgram(program, QStringList(script) << QStringLiteral("quit"));
    EXPECT_EQ(p.exitCode, 0) << p.log.toStdString();
    for (const QString &heading : headings) {
        SCOPED_TRACE(heading.toStdString());
        const std::optional<double> overrun = headingOverrun(p, heading);
        EXPECT_TRUE(overrun.has_value()) << "the heading is not read whole over figures\n" << p.text.toStdString();
        EXPECT_LE(overrun.value_or(0), 0.5) << p.text.toStdString();
    }
}

} // namespace zarn::test
