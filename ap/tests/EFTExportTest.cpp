// The bank payment files on a demo shop: the field routines, both formats
// byte by byte, the names they take, and what a refusal leaves behind.

#include "APFixture.h"

#include "zarn/ap/EFTBatchRpt.h"
#include "zarn/ap/EFTExport.h"
#include "zarn/common/ZarnException.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zarn;

namespace {

// Runs the bank-file exporters, the field routines under them and the batch report against a demo
// shop, with prompts answered from a script and files written to a temporary directory. The
// fixture seeds batch 4101 with two awkward payments, and addBatch adds further batches. A typical
// test goes through exportAs, which hands back the prompts that were shown, then compares the
// file's bytes and the Processed marks in EFTDetails. A refused export must leave both as they
// were. The last test starts two separate programs on the same dataset instead.
QString et(const char *t) { return QString::fromUtf8(t); }
// The parse result is dereferenced unchecked, so pass only literals that are valid amounts.
db::Money em(const char *t) { return *db::Money::parse(QString::fromLatin1(t)); }

// Gives 0 when the call raises nothing, otherwise the exception's number. Other exception types
// pass through to the test framework.
int raisedNumber(const std::function<void()> &call, QString *text = nullptr)
{
    try {
        call();
    } catch (const EZarnException &e) {
        if (text)
            *text = e.message();
        // An exception without a positive number becomes -1, so it cannot be mistaken for the 0 of
        // a call that went through.
        return e.number() > 0 ? e.number() : -1;
    }
    return 0;
}

TEST(EFTFields, TheFieldRoutinesCutStripAndCountAsTheBankReadsThem)
{
    EXPECT_EQ(ap::StripCommas(et("Smith, Jones, Ltd")), et("Smith Jones Ltd"));
    // The first 20 characters are "Tasman Carpet Mills " and the trim takes the last blank, so 19
    // remain.
    EXPECT_EQ(ap::EFTField(et("Tasman Carpet Mills  Limited"), 20), et("Tasman Carpet Mills"));
    // The comma goes before the cut: "  Kauri Floo" is 12 characters with its two leading blanks,
    // and 10 after the trim. Cutting with the comma still there would give "Kauri Flo".
    EXPECT_EQ(ap::EFTField(et("  Kauri, Floors "), 12), et("Kauri Floo")) << "cut first, then trimmed";
    EXPECT_EQ(ap::DigitsOnly(et("12-3456-7890123-00")), et("123456789012300"));
    const struct {
        const char *amount;
        // Fractions of a cent are dropped towards zero, not rounded: 0.999 gives 99 and -0.999
        // gives -99.
        qint64 cents;
    } money[] = {{"1234.5", 123450}, {"0.999", 99}, {"0.01", 1}, {"100", 10000}, {"-0.999", -99}};
    for (const auto &c : money)
        EXPECT_EQ(ap::CurrencyToCents(em(c.amount)), c.cents) << c.amount;
    const struct {
        qint64 total;
        // The total is always 11 digits: 5 is padded with zeros on the left, and a 15-digit total
        // loses its leading 1234.
        const char *text;
    } hashes[] = {{5, "00000000005"}, {123456789012345, "56789012345"}, {34567890123, "34567890123"}};
    for (const auto &c : hashes)
        EXPECT_EQ(ap::FormatHashTotal(c.total), QLatin1String(c.text)) << c.total;
    qint64 hash = 0;
    // The hash skips the first two digits and takes the next 11: 12 34567890123 00 adds
    // 34567890123, so the last two digits do not count either.
    ap::AddAccountHash(hash, et("12-3456-7890123-00"));
    EXPECT_EQ(hash, 34567890123);
    ap::AddAccountHash(hash, et("123"));
    EXPECT_EQ(hash, 34567890123 + 3) << "a short account adds what it has after its first two digits";
    // "1-2" has two digits, which leaves nothing to add after the first two are skipped, so it is
    // refused.
    EXPECT_EQ(raisedNumber([&] { ap::AddAccountHash(hash, et("1-2")); }), 17300);
    // The literal is split after \x80 because a hex escape would otherwise swallow the 5 that
    // follows. The tick has no place in Windows-1252 and becomes a question mark.
    EXPECT_EQ(ap::ToWindows1252(et("Café €5 – ok ✓")), QByteArray("Caf\xe9 \x80" "5 \x96 ok ?"));
}

class EFTExport : public aptest::APMainFixture {
protected:
    EFTExport() : APMainFixture(test::ShopDataset::Kind::Shop)
    {
        // These two settings feed the PC Banking file: the first appears in the header as 030123,
        // the second in the payments without its comma and cut to 20 characters, "Kiwi Bank Queen
        // Stre".
        con().execute(et("UPDATE Sys SET BANKENCD = '03-0123-', BANKCODE = 'Kiwi Bank, Queen Street'"));
        // The payments carry a double blank, a comma and a third decimal, so that the cutting,
        // stripping and rounding show in the files. Batch and vendor numbers are padded with
        // blanks on the left, and lookups must use the padded form.
        addBatch("  4101", {{"  2001", "Tasman Carpet Mills  Limited", "12-3456-7890123-00", "1234.5"},
                            {"  2002", "Southern Cross, Flooring", "01-0002-0000003-01", "0.999"}});
    }

    struct Pay {
        const char *vendor, *company, *account, *amount;
    };
    // Writes the batch row and then its payments. Processed is not named in the insert, and the
    // reference 'CODE, 1' holds a comma that the bank files must lose.
    void addBatch(const char *batch, std::initializer_list<Pay> pays)
    {
        con().execute(et("INSERT INTO PstdGLBatch (BATCH, \"DESC\", SOURCE, PERIOD) VALUES (:B, 'Cheques', 'AP', '2612')"),
                      {{et("B"), QLatin1String(batch)}});
        for (const Pay &p : pays)
            con().execute(et("INSERT INTO EFTDetails (BATCH, VENDID, COMPANY, POSTED, AMOUNT, BANKACCT, BANKREF, SMTPRT, "
                            "SMTREF) VALUES (:B, :V, :C, :D, :A, :K, 'CODE, 1', 'Particulars', 'Ref 7')"),
                          {{et("B"), QLatin1String(batch)},
                           {et("V"), QLatin1String(p.vendor)},
                           {et("C"), QString::fromUtf8(p.company)},
                           {et("D"), QDate(2026, 12, 18)},
                           {et("A"), QVariant::fromValue(em(p.amount))},
                           {et("K"), QLatin1String(p.account)}});
    }
    // Counts both NULL and FALSE as unprocessed, since a fresh row need not have the mark set. A
    // batch with no rows also gives 0.
    int unprocessed(const char *batch)
    {
        return con()
            .scalar(et("SELECT COUNT(*) FROM EFTDetails WHERE BATCH = :B AND (Processed IS NULL OR Processed = FALSE)"),
                    {{et("B"), QLatin1String(batch)}})
            .toInt();
    }
    // A file that cannot be opened reads as empty, the same as an empty file.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the export with the prompts answered; what they were asked.
    QList<ui::PromptRecord> exportAs(ap::TdmEFTtoBase &dm, const QStringList &answers, bool *written = nullptr)
    {
        ui::ScopedScriptedPrompter p(answers);
        bool done = false;
        // When Export raises, the assignment to done is never reached and it stays false. The
        // guard turns the exception into a message, which is why refusals are found as the last
        // prompt record and need an "ok" in the script.
        ui::runGuarded([&] { done = dm.Export(); });
        if (written)
            *written = done;
        return p->records();
    }

    // Bank details: the file gives nothing to group or others.
    static bool ownerOnly(const QString &path)
    {
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // A missing file gives false, so the check cannot pass on a file that was never written.
        return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
    }

    // The framework builds a new fixture for each test, so each starts with an empty directory,
    // which is removed with its contents afterwards.
    QTemporaryDir dir;
};

TEST_F(EFTExport, TheDirectLinkFileHasNineUnquotedFieldsAndCrLfLines)
{
    ap::TdmEFTtoDirectLink dm(con().shared_from_this());
    const QString path = dir.filePath(et("pay"));
    bool written = false;
    // No batch is set on the exporter here, so it asks for one first. Tests that set Batch leave
    // the pick out of their script.
    const auto asked = exportAs(dm, {et("pick   4101"), et("file ") + path, et("ok")}, &written);
    ASSERT_TRUE(written);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().number, 5045);
    // This format rounds to two decimals, so 0.999 becomes 1.00, and it keeps the account's
    // hyphens and the company's double blank. Commas are stripped because the fields are unquoted.
    EXPECT_EQ(read(path + et(".txt")),
              QByteArray("1234.50,12-3456-7890123-00,Tasman Carpet Mills  Limited,  4101,  2001,  4101,Ref 7,CODE 1,"
                         "Particulars\r\n"
                         "1.00,01-0002-0000003-01,Southern Cross Flooring,  4101,  2002,  4101,Ref 7,CODE 1,Particulars\r\n"));
    EXPECT_EQ(unprocessed("  4101"), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{et("pay.txt")}) << "no file left beside it";
    EXPECT_TRUE(ownerOnly(path + et(".txt")));
}

TEST_F(EFTExport, ThePCBankingFileHasHeaderPaymentsAndAControlRecord)
{
    ap::TdmEFTtoPCBanking dm(con().shared_from_this());
    dm.Batch = et("  4101");
    // The header's two dates come from Today, not from the payments' posting date, which is a day
    // earlier. Fixing it keeps the expected bytes stable.
    dm.Today = QDate(2026, 12, 19);
    const QString path = dir.filePath(et("pay"));
    bool written = false;
    exportAs(dm, {et("file ") + path, et("ok")}, &written);
    ASSERT_TRUE(written);
    // The control record must agree with the payment lines above it: 123450 + 99 = 123549 cents, 2
    // payments, then the account hash. The cents are truncated here, so the second payment is 99
    // where the Direct Link file has 1.00.
    EXPECT_EQ(read(path + et(".afi")),
              QByteArray("1,,,,030123,7,261219,261219,\r\n"
                         "2,123456789012300,50,123450,Tasman Carpet Mills,Ref 7,CODE 1,,Ref 7,Kiwi Bank Queen Stre,,"
                         "CREDITORS,4101\r\n"
                         "2,010002000000301,50,99,Southern Cross Floor,Ref 7,CODE 1,,Ref 7,Kiwi Bank Queen Stre,,"
                         "CREDITORS,4101\r\n"
                         // 34567890123 + 00020000003
                         "3,123549,2,34587890126\r\n"));
    EXPECT_EQ(unprocessed("  4101"), 0);
}

TEST_F(EFTExport, NamesAreCheckedAndEndedByTheFormatsExtension)
{
    // An extension is recognised whatever its case, so PAY.AFI and june.TXT stay as typed. A
    // different one is kept and the format's own added after it: pay.csv becomes pay.csv.txt.
    const struct {
        bool pcBanking;
        const char *chosen;
        const char *file; // nullptr: refused
        const char *refusal;
    } cases[] = {
        {true, "payments", nullptr, "PC Banking requires file names be eight or less charactors in length."},
        {true, "pay", "pay.afi", nullptr},
        {true, "PAY.AFI", "PAY.AFI", nullptr},
        {false, "pay.csv", "pay.csv.txt", nullptr},
        {false, "june.TXT", "june.TXT", nullptr},
    };
    for (const auto &c : cases) {
        // An accepted case marks the batch, so the marks are cleared to give the next case two
        // unprocessed payments again.
        con().execute(et("UPDATE EFTDetails SET Processed = FALSE"));
        std::unique_ptr<ap::TdmEFTtoBase> dm;
        if (c.pcBanking)
            dm = std::make_unique<ap::TdmEFTtoPCBanking>(con().shared_from_this());
        else
            dm = std::make_unique<ap::TdmEFTtoDirectLink>(con().shared_from_this());
        dm->Batch = et("  4101");
        bool written = false;
        const auto asked = exportAs(*dm, {et("file ") + dir.filePath(QLatin1String(c.chosen)), et("ok")}, &written);
        EXPECT_EQ(written, c.file != nullptr) << c.chosen;
        if (c.file) {
            EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(c.file)))) << c.chosen;
            EXPECT_EQ(unprocessed("  4101"), 0) << c.chosen;
        } else {
            // Two prompts mean the file dialog and then the refusal. The check must stop the test
            // here, as last() needs a record to exist.
            ASSERT_EQ(asked.size(), 2) << c.chosen;
            EXPECT_EQ(asked.last().text, QLatin1String(c.refusal)) << c.chosen;
            EXPECT_EQ(unprocessed("  4101"), 2) << c.chosen;
        }
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(et("payments.afi"))));
}

TEST_F(EFTExport, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString path = dir.filePath(et("june.txt"));
    {
        // The block closes the file, and so flushes it, before the export looks at it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
        // The mode is widened on purpose: without this the owner-only check at the end could pass
        // even if the old file's permissions were carried over.
        f.setPermissions(f.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    ap::TdmEFTtoDirectLink dm(con().shared_from_this());
    dm.Batch = et("  4101");
    // Starts as true so that the false below can only come from the export.
    bool written = true;
    auto asked = exportAs(dm, {et("file ") + path, et("no")}, &written);
    EXPECT_FALSE(written);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().number, 5366);
    EXPECT_EQ(read(path), QByteArray("earlier"));
    EXPECT_EQ(unprocessed("  4101"), 2);
    // The same exporter object is used again after the "no", which must not have left it unable to
    // export.
    asked = exportAs(dm, {et("file ") + path, et("yes"), et("ok")}, &written);
    EXPECT_TRUE(written);
    EXPECT_TRUE(read(path).startsWith("1234.50,"));
    EXPECT_TRUE(ownerOnly(path)) << "the bank file does not keep the wider mode of the file it replaced";
}

TEST_F(EFTExport, AnAccountOfFewerThanThreeDigitsRefusesTheBatchBeforeAnyByteIsWritten)
{
    // The good payment comes first, so an exporter that wrote lines as it checked them would leave
    // a file behind. The Direct Link format refuses the short account too, although its file
    // carries no hash.
    addBatch("  4102", {{"  2003", "Comfortstep Underlays Ltd", "01-0002-0000003-01", "10"},
                        {"  2004", "Aotea Blinds", "12", "20"}});
    for (bool pcBanking : {false, true}) {
        std::unique_ptr<ap::TdmEFTtoBase> dm;
        if (pcBanking)
            dm = std::make_unique<ap::TdmEFTtoPCBanking>(con().shared_from_this());
        else
            dm = std::make_unique<ap::TdmEFTtoDirectLink>(con().shared_from_this());
        dm->Batch = et("  4102");
        bool written = true;
        const auto asked = exportAs(*dm, {et("file ") + dir.filePath(et("b2")), et("ok")}, &written);
        EXPECT_FALSE(written) << pcBanking;
        ASSERT_EQ(asked.size(), 2) << pcBanking;
        EXPECT_EQ(asked.last().number, 17300) << pcBanking;
        EXPECT_TRUE(asked.last().text.contains(et("\"12\""))) << qPrintable(asked.last().text);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << pcBanking;
        EXPECT_EQ(unprocessed("  4102"), 2) << pcBanking;
    }
}

TEST_F(EFTExport, ABatchWithoutPaymentsIsRefusedAndAnExportedOneIsNotOfferedAgain)
{
    ap::TdmEFTtoDirectLink none(con().shared_from_this());
    none.Batch = et("  4999");
    const auto asked = exportAs(none, {et("file ") + dir.filePath(et("x")), et("ok")});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().number, 6006);
    EXPECT_FALSE(QFile::exists(dir.filePath(et("x.txt"))));

    // Tries to pick the batch from the list. The scripted prompter raises PromptScriptError when
    // the answer cannot be given, which here means that the batch is not offered.
    const auto offered = [this] {
        ui::ScopedScriptedPrompter p({et("pick   4101")});
        QString batch;
        try {
            return picklists::CallEFTBatchPick(con().shared_from_this(), batch) && batch == et("  4101");
        } catch (const ui::PromptScriptError &) {
            return false;
        }
    };
    EXPECT_TRUE(offered());
    ap::TdmEFTtoDirectLink dm(con().shared_from_this());
    dm.Batch = et("  4101");
    bool written = false;
    exportAs(dm, {et("file ") + dir.filePath(et("done")), et("ok")}, &written);
    ASSERT_TRUE(written);
    EXPECT_FALSE(offered());
}


// The batch report's lines as the engine lays them out, trimmed, one text
// per line (columns joined by "|").
QStringList reportLines(ap::TEFTBatchReport &report)
{
    // Lays the report out before its lines can be read. Separators and lines without text are then
    // left out, and trimming turns vendor "  2001" into "2001".
    report.DoReport(500, 97);
    QStringList lines;
    for (int i = 0; i < report.LineCount(); ++i) {
        const TRptLine &l = report.Line(i);
        QStringList texts;
        for (const QString &t : l.texts)
            texts << t.trimmed();
        const QString line = texts.join(QLatin1Char('|'));
        if (l.kind != TLineType::liSeparators && !line.isEmpty())
            lines << line;
    }
    return lines;
}

TEST_F(EFTExport, TheBatchReportTotalsEachVendorEvenWhenTwoShareACompanyName)
{
    // Vendors 2006 and 2002 differ in name only by case, so grouping by company would merge them
    // into 35.00. The rows go in out of vendor order, and 2002 has two payments to be summed: 20 +
    // 5 = 25.00.
    addBatch("  4103", {{"  2006", "Kauri Floors", "01-0002-0000003-01", "10"},
                        {"  2002", "kauri floors", "01-0002-0000004-01", "20"},
                        {"  2002", "kauri floors", "01-0002-0000004-01", "5"},
                        {"  2001", "Aotea Blinds", "12-3456-7890123-00", "7.5"}});
    ap::TEFTBatchReport report(et("  4103"));
    EXPECT_EQ(report.Title, et("Electronic Funds Transfer Batch Report."));
    const QStringList lines = reportLines(report);
    QStringList body;
    for (const QString &l : lines)
        if (l.startsWith(et("Vendor :")) || l.startsWith(et("Total for :")) || l.startsWith(et("Grand Total")))
            body << l;
    EXPECT_EQ(body, (QStringList{et("Vendor : 2001 - Aotea Blinds"), et("Total for : 2001 - Aotea Blinds|7.50"),
                                 et("Vendor : 2002 - kauri floors"), et("Total for : 2002 - kauri floors|25.00"),
                                 et("Vendor : 2006 - Kauri Floors"), et("Total for : 2006 - Kauri Floors|10.00"),
                                 et("Grand Total|42.50")}))
        << qPrintable(lines.join(QLatin1Char('\n')));
    // The report keeps the comma in "CODE, 1" that the bank files drop.
    EXPECT_TRUE(lines.contains(QDate(2026, 12, 18).toString(db::shortDateFormat()) +
                               et("|01-0002-0000004-01|CODE, 1|Particulars|Ref 7|20.00")))
        << qPrintable(lines.join(QLatin1Char('\n')));
}


// Two programs export one batch at once, each to a file of its own: one
// writes its file and marks the batch, the other is told the batch was
// exported meanwhile and leaves no file.
TEST_F(EFTExport, TwoProgramsExportingOneBatchWriteOneFile)
{
    for (int round = 0; round < test::raceRounds(2); ++round) {
        SCOPED_TRACE(round);
        con().execute(et("UPDATE EFTDetails SET Processed = FALSE"));
        // The round number is part of the names, so a file left by an earlier round cannot be
        // counted in this one.
        const QString a = dir.filePath(et("a%1").arg(round)), b = dir.filePath(et("b%1").arg(round));
        const QStringList said = test::race({{et("zarn_ap_eft_racer"), {made.path(), et("  4101"), a}},
                                             {et("zarn_ap_eft_racer"), {made.path(), et("  4101"), b}}});
        int written = 0;
        for (const QString &line : said) {
            if (line == et("written"))
                ++written;
            else
                EXPECT_TRUE(line.startsWith(et("refused ")) && line.contains(et("exported by another user"))) << qPrintable(line);
        }
        EXPECT_EQ(written, 1) << qPrintable(said.join(QLatin1Char('|')));
        // The exporter adds .txt to the names given. Exactly one of the two files may exist, so
        // the loser must not leave a partial one either.
        EXPECT_EQ(int(QFile::exists(a + et(".txt"))) + int(QFile::exists(b + et(".txt"))), 1);
        EXPECT_EQ(unprocessed("  4101"), 0);
    }
}

} // namespace
