#include "zarn/base/KvoUtil.h"

#include "zarn/common/Format.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace zarn {

namespace {

constexpr ModuleEntry kModules[kModuleCount] = {
    {"ad", "kvoad", "../ad/kvoad", "bbnModuleAd", "Administration", "A&dministration", "Administration", 7, 34},
    {"ap", "kvoap", "../ap/kvoap", "bbnModuleAP", "Accounts Payable", "&Accounts Payable", "Accounts Payable", 8, 35},
    {"ar", "kvoar", "../ar/kvoar", "bbnModuleAR", "Accounts Receivable", "Accounts &Receivable",
     "Accounts Receivable", 9, 36},
    {"cm", "kvocm", "../cm/kvocm", "bbnModuleCM", "Contact Management", "&Contact Management", "Contact Manager", 10,
     37},
    {"rp", "kvorp", "../di/kvorp", "bbnModuleRP", "Reports", "R&eports", "Reports", 15, 38},
    {"fa", "kvofa", "../fa/kvofa", "bbnModuleFA", "Fixed Assets", "&Fixed Assets", "Fixed Assets", 0, 0},
    {"gl", "kvogl", "../gl/kvogl", "bbnModuleGL", "General Ledger", "&General Ledger", "General Ledger", 11, 39},
    {"ip", "kvoip", "../ip/kvoip", "bbnModuleIP", "Inventory/Purchasing", "&Inventory/Purchasing",
     "Inventory/Purchasing", 12, 40},
    {"jc", "kvojc", "../jc/kvojc", "bbnModuleJC", "Job Costing", "&Job Costing", "Job Costing", 13, 41},
    {"oe", "kvooe", "../oe/kvooe", "bbnModuleOE", "Order Entry", "&Order Entry/Invoicing", "Order Entry", 14, 43},
    {"pr", "kvopr", "../pr/kvopr", "bbnModulePR", "Payroll", "&Payroll", "Payroll", 0, 0},
    {"sd", "kvosd", "../sd/kvosd", "bbnModulePS", "Scheduler", "&Scheduler", "Scheduler", 16, 44},
};

const char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

QString randomName(int len)
{
    QString name;
    name.reserve(len);
    auto *rng = QRandomGenerator::global();
    for (int i = 0; i < len; ++i)
        name += QLatin1Char(kRandomAlphabet[rng->bounded(36)]);
    return name;
}

// n / d rounded half away from zero.
qint64 divideHalfAway(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    __int128 ar = r < 0 ? -r : r;
    __int128 ad = d < 0 ? -d : d;
    if (2 * ar >= ad)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return qint64(q);
}

bool isProgramFile(const QString &path)
{
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

} // namespace

const ModuleEntry &ModuleTableEntry(int index)
{
    return kModules[qBound(0, index, kModuleCount - 1)];
}

int ModuleIndex(const QString &code)
{
    for (int i = 0; i < kModuleCount; ++i)
        if (code.compare(QLatin1String(kModules[i].code), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ModuleInstalled(int index, const QString &programFolder)
{
    if (index < 0 || index >= kModuleCount)
        return false;
    const ModuleEntry &m = kModules[index];
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    if (isProgramFile(QDir(folder).filePath(QString::fromLatin1(m.program))))
        return true;
    return isProgramFile(QDir::current().filePath(QString::fromLatin1(m.fallbackPath)));
}

bool ModuleExeInAppDir(int index, const QString &programFolder)
{
    if (index < 0 || index >= kModuleCount)
        return false;
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return isProgramFile(QDir(folder).filePath(QString::fromLatin1(kModules[index].program)));
}

QString Y2K(const QString &s)
{
    const QString t = s.trimmed();
    if (t < QLatin1String("0"))
        return QStringLiteral("99");
    if (t > QLatin1String("9") || t.size() > 1)
        return s;
    return QLatin1Char('0') + t;
}

QString MixedCase(const QString &s)
{
    QString out = s.toLower();
    bool waiting = true; // no letter raised yet in this stretch
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c == QLatin1Char(' ')) {
            waiting = true;
        } else if (waiting && c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            out[i] = c.toUpper();
            waiting = false;
        }
    }
    return out;
}

QString ItemMixedCase(const QString &s)
{
    QString out = MixedCase(s);
    for (const char *term : {" TBC", " II", " III", " IV", " VI", " U/C", " F/R", " UC", " CTD", " FR"}) {
        const QString t = QLatin1String(term);
        for (qsizetype at = out.indexOf(t, 0, Qt::CaseInsensitive); at >= 0;
             at = out.indexOf(t, at + t.size(), Qt::CaseInsensitive))
            out.replace(at, t.size(), t);
    }
    return out;
}

AcctEditMasks SplitAcctEditMask(const QString &editMask, QChar separator, bool entity1st)
{
    AcctEditMasks m;
    QString *target = entity1st ? &m.entity : &m.costCentre;
    bool escaped = false;
    bool options = false;
    for (const QChar c : editMask) {
        if (options) {
            m.account += c;
            m.costCentre += c;
            m.entity += c;
        } else if (escaped) {
            escaped = false;
            if (c == separator) {
                if (target == &m.entity && entity1st)
                    target = &m.costCentre;
                else if (target == &m.costCentre && !entity1st)
                    target = &m.entity;
                else
                    target = &m.account;
            } else {
                *target += QLatin1Char('\\');
                *target += c;
            }
        } else if (c == QLatin1Char('!')) {
            m.account = m.costCentre = m.entity = QStringLiteral("!");
        } else if (c == QLatin1Char(';')) {
            options = true;
            m.account += c;
            m.costCentre += c;
            m.entity += c;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else {
            *target += c;
        }
    }
    return m;
}

QDate AddWorkingDays(int days, const QDate &from, const NonWorkingDay &isNonWorking)
{
    auto listed = [&](const QDate &d) { return isNonWorking && isNonWorking(d); };
    QDate d = from;
    if (days >= 0) {
        while (listed(d))
            d = d.addDays(1);
        for (int counted = 0; counted < days;) {
            d = d.addDays(1);
            if (!listed(d))
                ++counted;
        }
    } else {
        for (int counted = 0; counted < -days;) {
            d = d.addDays(-1);
            if (!listed(d))
                ++counted;
        }
    }
    return d;
}

int WorkingDaysBetween(const QDate &from, const QDate &to, const NonWorkingDay &isNonWorking)
{
    if (to < from)
        throw EZarnException(6007, {4, 4});
    int count = 0;
    for (QDate d = from; d < to; d = d.addDays(1))
        if (!(isNonWorking && isNonWorking(d)))
            ++count;
    return count;
}

namespace {

// The listed dates met by a walk over the calendar in one direction: the
// cursor reads them in the walk's order, each at most once.
class ListedDates {
public:
    ListedDates(const db::ConnectionPtr &con, const QDate &from, bool forward)
        : query_(con), forward_(forward)
    {
        query_.setSql(forward ? QStringLiteral("SELECT UNUSED FROM NONWORKING WHERE UNUSED >= :F ORDER BY UNUSED")
                              : QStringLiteral("SELECT UNUSED FROM NONWORKING WHERE UNUSED <= :F ORDER BY UNUSED DESC"));
        query_.setParam(QStringLiteral("F"), from);
        query_.open();
    }
    // Dates must be asked in the walk's order.
    bool operator()(const QDate &d)
    {
        while (!query_.eof()) {
            const QDate listed = query_[QStringLiteral("UNUSED")].asDate();
            if (listed == d)
                return true;
            if (forward_ ? listed > d : listed < d)
                return false;
            query_.next();
        }
        return false;
    }

private:
    db::Query query_;
    bool forward_;
};

} // namespace

QDate AddWorkingDays(int days, const db::ConnectionPtr &con, const QDate &from)
{
    ListedDates listed(con, from, days >= 0);
    return AddWorkingDays(days, from, std::ref(listed));
}

int WorkingDaysBetween(const db::ConnectionPtr &con, const QDate &from, const QDate &to)
{
    if (to < from)
        throw EZarnException(6007, {4, 4});
    const int listed = con->scalar(QStringLiteral("SELECT COUNT(*) FROM NONWORKING WHERE UNUSED >= :F AND UNUSED < :T"),
                                   {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}})
                           .toInt();
    return int(from.daysTo(to)) - listed;
}

Money RoundToXDP(Money value, int digits)
{
    return value.rounded(digits);
}

Money RoundTo2DP(Money value)
{
    return value.rounded(2);
}

double RoundToXDP(double value, int digits)
{
    return zarn::db::roundHalfAway(value, digits);
}

double RoundTo2DP(double value)
{
    return zarn::db::roundHalfAway(value, 2);
}

double RoundFloat2DP(double value)
{
    return zarn::db::roundHalfAway(value, 2);
}

void NormalizeCurrDRCR(Money &dr, Money &cr)
{
    if (cr >= dr) {
        cr -= dr;
        dr = Money();
    } else {
        dr -= cr;
        cr = Money();
    }
}

Money CalcMargin(Money sell, Money cost)
{
    if (cost.isZero()) {
        if (sell > Money())
            return Money(100);
        if (sell < Money())
            return Money(-100);
        return Money();
    }
    if (sell.isZero())
        return Money();
    // (sell - cost) / sell x 100, exactly, to ten-thousandths.
    const __int128 num = (__int128(sell.raw()) - cost.raw()) * 100 * Money::Scale;
    Money margin = Money::fromRaw(divideHalfAway(num, sell.raw()));
    return sell < Money() ? -margin : margin;
}

bool SameAmount(double a, double b)
{
    // Cents apart, measured on the decimal values: binary noise such as
    // 0.29 x 100 - 0.28 x 100 = 0.9999... must not count as the same amount.
    const double diff = zarn::db::roundHalfAway(a * 100.0 - b * 100.0, 6);
    return std::trunc(diff) == 0.0;
}

double DivideOK(double x)
{
    return x == 0.0 ? 1.0 : x;
}

Money DivideOK(Money x)
{
    return x.isZero() ? Money(1) : x;
}

bool LeapYear(int year)
{
    return QDate::isLeapYear(year);
}

int DaysOfMonth(int month, int year)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
}

QDate AddWeekdays(int count, const QDate &date)
{
    QDate d = date;
    for (int counted = 0; counted < count;) {
        d = d.addDays(1);
        if (d.dayOfWeek() < Qt::Saturday)
            ++counted;
    }
    return d;
}

Money VariantToMoney(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return Money();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money::fromRaw(value.toLongLong() * Money::Scale);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Money::parse(value.toString().trimmed()).value_or(Money());
    default:
        return Money::fromDouble(value.toDouble());
    }
}

QDate FirstOfThisMonth(const QDate &today)
{
    return QDate(today.year(), today.month(), 1);
}

void ShowCurrencySymbol(bool show)
{
    SetCurrencySymbolShown(show);
}

QString RemoveFileNameChars(const QString &text)
{
    static const QString bad = QStringLiteral("\"*./:<>?\\|");
    QString r = text;
    for (QChar &c : r)
        if (bad.contains(c))
            c = QLatin1Char(' ');
    return r;
}

QString MakeRandDir(const QString &base, int len)
{
    if (len <= 5)
        throw EZarnException(6038, {30});
    QString path;
    do {
        path = base + randomName(len);
    } while (QFileInfo::exists(path));
    return path;
}

QString MakeRandFile(const QString &folder, const QString &ext, int len)
{
    if (len <= 5)
        throw EZarnException(6038, {31});
    if (folder.isEmpty())
        throw EZarnException(6039);
    if (!QDir(folder).exists())
        throw EZarnException(6040);
    if (ext.isEmpty())
        throw EZarnException(6041);
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    const QString suffix = ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
    QString name;
    do {
        name = randomName(len) + suffix;
    } while (QFileInfo::exists(dir + name));
    return name;
}

QStringList TextToLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\r'));
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1Char('\n')))
            lines[i].remove(0, 1);
    return lines;
}

int ProgIdVersion(const QString &progId, int from)
{
    if (from < 1 || progId.size() < from)
        return -1;
    bool ok = false;
    const int v = progId.mid(from - 1).trimmed().toInt(&ok);
    return ok ? v : -1;
}

namespace {
int g_wordVersion = 16;
} // namespace

int GetWordVersion()
{
    return g_wordVersion;
}

int SetWordVersion(int version)
{
    return std::exchange(g_wordVersion, version);
}

int InstalledExcelVersion()
{
    // Our own reader (platform/sheets) reads .xlsx and .xls workbooks and
    // writes cells back: it stands for a spreadsheet application of the
    // generation that opens both kinds.
    return 16;
}

QList<int> SpreadButtonLefts(int clientWidth, const QList<int> &visibleWidths)
{
    QList<int> lefts;
    if (visibleWidths.isEmpty())
        return lefts;
    const int spacing = clientWidth / int(visibleWidths.size() + 1);
    for (qsizetype k = 0; k < visibleWidths.size(); ++k)
        lefts.append(spacing * int(k + 1) - visibleWidths[k] / 2);
    return lefts;
}

void SpreadButtons(const QList<QWidget *> &buttons)
{
    if (buttons.isEmpty() || !buttons.first() || !buttons.first()->parentWidget())
        return;
    const int clientWidth = buttons.first()->parentWidget()->contentsRect().width();
    QList<QWidget *> visible;
    QList<int> widths;
    for (QWidget *b : buttons) {
        if (b && !b->isHidden()) {
            visible.append(b);
            widths.append(b->width());
        }
    }
    const QList<int> lefts = SpreadButtonLefts(clientWidth, widths);
    for (qsizetype k = 0; k < visible.size(); ++k)
        visible[k]->move(lefts[k], visible[k]->y());
}

QPoint CenteredTopLeft(const QSize &size, const QRect &area, bool clampToArea)
{
    int x = area.x() + (area.width() - size.width()) / 2;
    int y = area.y() + (area.height() - size.height()) / 2;
    if (clampToArea) {
        x = qMax(x, area.x());
        y = qMax(y, area.y());
    }
    return {x, y};
}

void CenterFormOnScreen(QWidget *form)
{
    if (!form)
        return;
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Called from constructors, before the first show has sized the window
    // to its layout: centre the size it will be shown at, not Qt's default.
    const bool sized = form->isVisible() || form->testAttribute(Qt::WA_Resized);
    const QSize size = sized ? form->frameGeometry().size().expandedTo(form->size()) : form->sizeHint();
    form->move(CenteredTopLeft(size, screen->availableGeometry(), true));
}

void CenterForm(QWidget *form)
{
    if (!form)
        return;
    if (!form->isWindow() && form->parentWidget()) {
        form->move(CenteredTopLeft(form->size(), form->parentWidget()->contentsRect(), true));
        return;
    }
    CenterFormOnScreen(form);
}

void ToolbarHook(QWidget *)
{
}

QSize ScaledBitmapSize(const QSize &bitmapPixels, double pixelsPerInch, double heightPt, double widthPt,
                       bool keepAspect)
{
    if (bitmapPixels.width() <= 0 || bitmapPixels.height() <= 0)
        return {};
    double h = pixelsPerInch * (widthPt / 72.0) / bitmapPixels.width();
    double v = pixelsPerInch * (heightPt / 72.0) / bitmapPixels.height();
    if (keepAspect)
        h = v = std::min(h, v);
    return {int(std::lround(bitmapPixels.width() * h)), int(std::lround(bitmapPixels.height() * v))};
}

void DrawBitmapScaled(const QImage &image, QPainter *painter, int x, QImage *target, bool keepAspect,
                      double pixelsPerInch, double heightPt, double widthPt, int y)
{
    const QSize size = ScaledBitmapSize(image.size(), pixelsPerInch, heightPt, widthPt, keepAspect);
    if (size.isEmpty())
        return;
    if (target) {
        *target = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return;
    }
    if (!painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(QRect(QPoint(x, y), size), image);
    painter->restore();
}

} // namespace zarn
