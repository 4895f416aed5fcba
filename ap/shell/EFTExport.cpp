/*
 * Writes the payments of one EFT batch to a bank file and marks the batch as processed. Export
 * gets the batch and the file name, then WriteFile loads the payments, has the subclass turn them
 * into text through Records, and ties the renaming of the finished file to the update of
 * EFTDetails. TdmEFTtoDirectLink yields one plain line for each payment, while TdmEFTtoPCBanking
 * adds a header and a trailer with control totals. Both separate fields by commas, so free text
 * loses its own commas first.
 */
#include "zarn/ap/EFTExport.h"

#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zarn::ap {

namespace {

QString ef(const char *s) { return QString::fromLatin1(s); }

constexpr int kEfNotFound = 6006, kEfBatchText = 215, kEfDone = 5045, kEfReplace = 5366;
constexpr int kEfShortAccount = 17300, kEfExportedMeanwhile = 17301;
constexpr int kEfPCBankingNameLength = 8;

// The characters 0x80 to 0x9F of Windows-1252; the rest of 0x00 to 0xFF is
// Latin-1. Zero marks a byte the code page leaves unused.
constexpr char16_t kEfHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString amountText(db::Money m) { return m.toString(2); }

} // namespace

QString StripCommas(const QString &text) { return QString(text).remove(QLatin1Char(',')); }

// Commas go first and do not count towards the length, and trimming comes last, so the result may
// be shorter than the limit. "Smith, Jones" with length 6 is cut to "Smith " and returned as
// "Smith".
QString EFTField(const QString &text, int length) { return StripCommas(text).left(length).trimmed(); }

QString DigitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

// The raw value of one whole unit divided by 100 is the raw value of a cent, so the scale of Money
// is not repeated here. 12.349 gives 1234.
qint64 CurrencyToCents(db::Money amount)
{
    // Integer division cuts towards zero, as the bank expects.
    return amount.raw() / (db::Money(1).raw() / 100);
}

// Always gives 11 characters for a total that is not negative: 42 becomes 00000000042, and
// 123456789012 loses its leading digit and becomes 23456789012.
QString FormatHashTotal(qint64 total)
{
    const QString text = QString::number(total);
    return text.size() >= 11 ? text.right(11) : text.rightJustified(11, QLatin1Char('0'));
}

// Skips the first two digits and adds up to eleven that follow: 12-3456-7890123-00 adds
// 34567890123. With fewer than three digits nothing would be left to add, so the account is
// refused.
void AddAccountHash(qint64 &total, const QString &account)
{
    const QString digits = DigitsOnly(account);
    if (digits.size() < 3)
        throw EZarnException(kEfShortAccount, {}, {account.trimmed()});
    total += digits.mid(2, 11).toLongLong();
}

// Each UTF-16 unit gives exactly one byte, with a question mark for what the code page lacks, so a
// record keeps its length when converted.
QByteArray ToWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (kEfHighControls[i] != 0 && kEfHighControls[i] == u)
                byte = char(0x80 + i);
        out += byte;
    }
    return out;
}

TdmEFTtoBase::TdmEFTtoBase(db::ConnectionPtr con) : con_(std::move(con)) {}

TdmEFTtoBase::~TdmEFTtoBase() = default;

QString TdmEFTtoBase::FileNameFor(const QString &chosen) const
{
    const QString ext = GetFileExt();
    return chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
}

void TdmEFTtoBase::CheckFileName(const QString &) const {}

std::vector<TEFTPayment> TdmEFTtoBase::Payments() const
{
    db::Query q(con_, ef("SELECT BATCH, VENDID, COMPANY, POSTED, AMOUNT, BANKACCT, BANKREF, SMTPRT, SMTREF "
                         "FROM EFTDetails WHERE BATCH = :B ORDER BY BATCH, %1")
                          .arg(QLatin1String(db::RecNoColumn)));
    q.setParam(ef("B"), Batch);
    q.open();
    std::vector<TEFTPayment> rows;
    for (; !q.eof(); q.next())
        rows.push_back({q[ef("BATCH")].asString(), q[ef("VENDID")].asString(), q[ef("COMPANY")].asString(),
                        q[ef("BANKACCT")].asString(), q[ef("BANKREF")].asString(), q[ef("SMTPRT")].asString(),
                        q[ef("SMTREF")].asString(), q[ef("POSTED")].asDate(), q[ef("AMOUNT")].asMoney()});
    return rows;
}

void TdmEFTtoBase::WriteFile(const QString &fileName)
{
    const std::vector<TEFTPayment> payments = Payments();
    if (payments.empty())
        throw EZarnException(kEfNotFound, {kEfBatchText});
    // Every account is checked before a byte is written.
    qint64 unused = 0;
    // Called only for its exception on a short account; the sum is thrown away. The check
    // therefore also covers the format that writes no hash.
    for (const TEFTPayment &p : payments)
        AddAccountHash(unused, p.bankAcct);
    QByteArray bytes;
    for (const QString &record : Records(payments))
        bytes += ToWindows1252(record) + QByteArrayLiteral("\r\n");

    // Written beside the chosen name; renamed into place only by the unit of
    // work that marks the batch, so a failure leaves neither.
    QSaveFile file(fileName);
    // Bank details: only this user may read the file, whatever the umask or
    // the file it replaces allowed.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size())
        throw EZarnException(file.errorString());
    db::Transaction tx(*con_);
    const int marked = con_->execute(
        ef("UPDATE EFTDetails SET Processed = TRUE WHERE BATCH = :B AND (Processed IS NULL OR Processed = FALSE)"),
        {{ef("B"), Batch}});
    // Payments reads all rows of the batch, but the update touches only those not yet processed.
    // The counts agree only if none was processed before: 5 payments with 1 already marked give 4,
    // and the new file is dropped.
    if (marked != int(payments.size())) {
        file.cancelWriting();
        throw EZarnException(kEfExportedMeanwhile, {}, {Batch.trimmed()});
    }
    // The rename comes before tx.commit, so a file that cannot be put in place keeps the batch
    // from being marked.
    if (!file.commit())
        throw EZarnException(file.errorString());
    tx.commit();
}

bool TdmEFTtoBase::Export()
{
    // A batch set beforehand skips the picker. A picked one is stored in Batch, where Payments and
    // WriteFile read it.
    if (Batch.isEmpty()) {
        QString picked;
        if (!picklists::CallEFTBatchPick(con_, picked) || picked.isEmpty())
            return false;
        Batch = picked;
    }
    const std::optional<QString> chosen = ui::prompter().saveFile(ef("Save As"), QString(), Filter());
    if (!chosen || chosen->trimmed().isEmpty())
        return false;
    const QString fileName = FileNameFor(*chosen);
    CheckFileName(fileName);
    // Tests the completed name, which the dialog may not have seen: "pay" typed there can have
    // become "pay.txt" in FileNameFor.
    if (QFile::exists(fileName) && !ui::confirm(kEfReplace, LoadZarnResString(kEfReplace)))
        return false;
    WriteFile(fileName);
    ui::showMessage(ui::MessageKind::Info, kEfDone, LoadZarnResString(kEfDone));
    return true;
}

QString TdmEFTtoDirectLink::GetFileExt() const { return ef(".txt"); }

QString TdmEFTtoDirectLink::Filter() const { return ef("Text|*.txt"); }

QStringList TdmEFTtoDirectLink::Records(const std::vector<TEFTPayment> &payments) const
{
    QStringList records;
    for (const TEFTPayment &p : payments)
        records << QStringList{amountText(p.amount), StripCommas(p.bankAcct), StripCommas(p.company),
                               StripCommas(p.batch),      StripCommas(p.vendId),   StripCommas(p.batch),
                               StripCommas(p.smtRef),     StripCommas(p.bankRef),  StripCommas(p.smtPrt)}
                       .join(QLatin1Char(','));
    return records;
}

QString TdmEFTtoPCBanking::GetFileExt() const { return ef(".afi"); }

QString TdmEFTtoPCBanking::Filter() const { return ef("PC Banking file|*.afi"); }

void TdmEFTtoPCBanking::CheckFileName(const QString &fileName) const
{
    // The extension counts towards the limit, as FileNameFor has already added it: PAY1.afi has
    // exactly 8 characters and passes.
    if (QFileInfo(fileName).fileName().size() > kEfPCBankingNameLength)
        throw EZarnException(ef("PC Banking requires file names be eight or less charactors in length."));
}

QStringList TdmEFTtoPCBanking::Records(const std::vector<TEFTPayment> &payments) const
{
    const QVariantList sys = con_->row(ef("SELECT BANKENCD, BANKCODE FROM Sys"));
    const QString encoding = DigitsOnly(sys.value(0).toString()), bankCode = EFTField(sys.value(1).toString(), 20);
    const QString day = Today.toString(ef("yyMMdd"));
    QStringList records{ef("1,,,,%1,7,%2,%3,").arg(encoding, day, day)};
    db::Money total;
    qint64 hash = 0;
    for (const TEFTPayment &p : payments) {
        // All values go into a single call of arg, which fills the places in one pass. With
        // chained calls, a "%2" inside a company name would be taken for a place to fill.
        records << ef("2,%1,50,%2,%3,%4,%5,,%6,%7,,CREDITORS,%8")
                       .arg(DigitsOnly(p.bankAcct), QString::number(CurrencyToCents(p.amount)), EFTField(p.company, 20),
                            EFTField(p.smtRef, 12), EFTField(p.bankRef, 12), EFTField(p.smtRef, 12), bankCode,
                            EFTField(p.batch, 12));
        total += p.amount;
        AddAccountHash(hash, p.bankAcct);
    }
    // The count covers the payment lines only, not the header or this trailer, and the hash is
    // summed over the same accounts as in the loop.
    records << ef("3,%1,%2,%3").arg(QString::number(CurrencyToCents(total)), QString::number(payments.size()),
                                    FormatHashTotal(hash));
    return records;
}

namespace {

// Both entry points below share this body and differ only in the class they create. What Export
// throws is handled by runGuarded.
template <class Export> void exportOnMain()
{
    ui::runGuarded([] {
        TdmSys *sys = dmSys();
        if (!sys)
            return;
        Export dm(sys->MainCon());
        dm.Export();
    });
}

} // namespace

void ExportEFTDirectLink() { exportOnMain<TdmEFTtoDirectLink>(); }

void ExportEFTPCBanking() { exportOnMain<TdmEFTtoPCBanking>(); }

} // namespace zarn::ap
