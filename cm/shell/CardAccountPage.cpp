// The card's "AR" page: the account's ledger rows and unposted documents,
// the balance and the aging detail.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/CardAccounts.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

namespace {

// The room a value of the aging detail needs in `fm` for the longest text
// its kind can show: a date in the short date format, an amount to
// 9,999,999.99 of either sign in `money`, each digit as the font's widest.
int agingValueWidth(const QFontMetrics &fm, bool date, const QString &money)
{
    // The raw value counts ten-thousandths: 99999999900 is 9,999,999.99. It is negated so that the
    // sign, or whatever the format uses for one, is measured too. 28 December gives two digits to
    // both day and month.
    QString text = date ? QDate(2026, 12, 28).toString(db::shortDateFormat())
                        : db::formatValue(db::FieldType::Money, QVariant::fromValue(-db::Money::fromRaw(99999999900)), money);
    // Digits can differ in width in a proportional font. If 8 were the widest, 28/12/2026 would be
    // measured as 88/88/8888; separators and signs keep their own width.
    QChar widest = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (fm.horizontalAdvance(QLatin1Char(c)) > fm.horizontalAdvance(widest))
            widest = QLatin1Char(c);
    for (QChar &c : text)
        if (c.isDigit())
            c = widest;
    return fm.horizontalAdvance(text);
}

} // namespace

// Builds the widgets once and leaves them without data; openAccounts fills them. The page must
// already have a QVBoxLayout, because the cast below is not checked.
void TfrmContactEdt::buildAccountPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *top = new QHBoxLayout;
    accountShow_ = new QComboBox(page);
    accountShow_->setObjectName(QStringLiteral("cbShow"));
    // The order is part of the logic: openAccounts casts the index of the chosen entry straight to
    // AccountShow, so entries and enum values have to be moved together.
    accountShow_->addItems({QStringLiteral("All"), QStringLiteral("Outstanding"), QStringLiteral("Zero Balance")});
    top->addWidget(ui::buddyLabel(QStringLiteral("Show"), accountShow_, page));
    top->addWidget(accountShow_);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Outstanding Balance :"), page));
    owed_ = new QLabel(page);
    owed_->setObjectName(QStringLiteral("lbOwed"));
    owed_->setAccessibleName(QStringLiteral("Outstanding Balance"));
    top->addWidget(owed_);
    top->addSpacing(8);
    l->addLayout(top);
    auto *middle = new QHBoxLayout;
    auto *grid = makeGrid(accounts_.get(), QStringLiteral("AR"), QStringLiteral("grdAR"), page);
    // openAccounts fetches the grid under this same key to set its columns.
    grids_.insert(int(CardPage::AR), grid);
    middle->addWidget(grid, 3);
    agingBox_ = new QGroupBox(QStringLiteral("Aging Detail"), page);
    agingBox_->setObjectName(QStringLiteral("gbAging"));
    auto *al = new QGridLayout(agingBox_);
    al->addWidget(new QLabel(QStringLiteral("Data Current Through Last Aging Report"), agingBox_), 0, 0, 1, 4);
    // The second string does three jobs: it ends the label's object name, is the key in
    // agingValues_, and is the field openAccounts reads. A new entry therefore needs a real field
    // name.
    const char *const items[][2] = {{"Last Payment :", "LASTPMT"}, {"Current :", "CURRENT"},     {"Balance :", "BALANCE"},
                                    {"Last Sale Amount :", "LSTSALEAMT"}, {"Over 30 :", "OVER30"}, {"Over 60 :", "OVER60"},
                                    {"Over 90 :", "OVER90"},         {"Future :", "FUTURE"},       {"Last Sale :", "LASTSALEDT"},
                                    {"Credit :", "CREDIT"},          {"YTD Sales :", "YTDSLS"},    {"W.I.P. :", "WIP"},
                                    {"C.I.V. :", "TOTAL"}};
    const QString money = dmSys()->GetPriceDisplayFormat();
    int row = 1;
    int col = 0;
    for (const auto &item : items) {
        al->addWidget(new QLabel(QLatin1String(item[0]), agingBox_), row, col);
        auto *value = new QLabel(agingBox_);
        value->setObjectName(QStringLiteral("lbAging") + QLatin1String(item[1]));
        value->setAccessibleName(QString::fromLatin1(item[0]).remove(QStringLiteral(" :")));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QMargins m = value->contentsMargins();
        const bool date = qstrcmp(item[1], "LASTPMT") == 0 || qstrcmp(item[1], "LASTSALEDT") == 0;
        // The label draws its text inside its contents margins and its own margin, so both are
        // added to the text width. A fixed minimum keeps the box from changing width between
        // customers.
        value->setMinimumWidth(agingValueWidth(value->fontMetrics(), date, money) + m.left() + m.right() + 2 * value->margin());
        al->addWidget(value, row, col + 1);
        agingValues_.insert(QLatin1String(item[1]), value);
        // A pair takes two columns and a row holds two pairs. Last Payment lands in row 1, columns
        // 0 and 1, Current in columns 2 and 3, then col reaches 4 and wraps. The thirteenth entry,
        // C.I.V., stands alone in row 7.
        col += 2;
        if (col == 4) {
            col = 0;
            ++row;
        }
    }
    middle->addWidget(agingBox_);
    l->addLayout(middle, 1);
    // Connected last on purpose: filling an empty combo box selects its first entry and emits this
    // signal, which would run openAccounts on a half-built page.
    connect(accountShow_, &QComboBox::currentIndexChanged, this, [this] { ui::runGuarded([this] { openAccounts(); }); });
}

// Loads the page for the current ID in three separate steps: aging, ledger rows, balance. A
// failure in one does not stop the next, and the aging result comes first because the balance
// texts fall back on it.
void TfrmContactEdt::openAccounts()
{
    const QString id = CurrentID();
    const QString money = dmSys()->GetPriceDisplayFormat();
    // A missing aging row hides the box; the account and balance are shown
    // as far as they can be read.
    bool aged = false;
    ui::runGuarded([&] {
        // Closed before the parameter changes, so that opening runs the query for the new ID. The
        // flag is set last and stays false if any step before it throws.
        aging_->close();
        aging_->setParam(QStringLiteral("ID"), id);
        aging_->open();
        aged = !aging_->isEmpty();
    });
    agingBox_->setVisible(aged);
    try {
        accounts_->close();
        // The filter is built into the statement text, so changing the Show box means a new
        // statement and not just a new parameter.
        accounts_->setSql(CardAccountsSql(AccountShow(accountShow_->currentIndex())));
        accounts_->setParam(QStringLiteral("ID"), id);
        accounts_->open();
        // Labels and formats are applied after opening, when the fields of the new statement can
        // be found.
        label(*accounts_, "INVNO", 3036, {}, 9);
        label(*accounts_, "DT", 3002, db::shortDateFormat(), 10);
        // The union's date can come back as text: it shows as a date all the same.
        if (db::Field *dt = accounts_->findField(QStringLiteral("DT")))
            dt->onGetText = [](const db::Field &f) {
                // Text is cut to its first ten characters: 2026-03-05 00:00:00 is read as
                // 2026-03-05. What still does not parse is shown as it came.
                const QVariant v = f.value();
                const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
                return d.isValid() ? d.toString(db::shortDateFormat()) : v.toString();
            };
        label(*accounts_, "DSP", 3007, {}, 26);
        label(*accounts_, "BAL", 3076, money, 10);
        label(*accounts_, "DEBIT", 3080, money, 10);
        label(*accounts_, "CREDIT", 3081, money, 10);
        grids_.value(int(CardPage::AR))
            ->dataSetModel()
            ->setColumns({QStringLiteral("INVNO"), QStringLiteral("DT"), QStringLiteral("DSP"), QStringLiteral("BAL"),
                          QStringLiteral("DEBIT"), QStringLiteral("CREDIT")});
    } catch (...) {
        // A missing account table leaves the grid empty.
    }
    // An absent field gives an empty text instead of an exception, so the two sources need not
    // have the same columns.
    const auto moneyText = [&](const db::DataSet &d, const char *f) {
        const db::Field *fld = d.findField(QLatin1String(f));
        return fld ? db::formatValue(db::FieldType::Money, QVariant::fromValue(fld->asMoney()), money) : QString();
    };
    // Cleared first, or the previous customer's amount would stay when neither source has a row.
    owed_->clear();
    ui::runGuarded([&] {
        custBal_->close();
        custBal_->setParam(QStringLiteral("ID"), id);
        custBal_->open();
    });
    // The activity test comes first: after a failed open the set is closed, and that counts as
    // having no balance row.
    const bool balance = custBal_->isActive() && !custBal_->isEmpty();
    if (balance)
        owed_->setText(moneyText(*custBal_, "OWED"));
    else if (aged)
        owed_->setText(moneyText(*aging_, "BALANCE"));
    // Chooses the source by key. Last payment, last sale, its amount and the yearly sales come
    // from the aging row alone. The rest prefer the balance row: OVER30 is read from custBal_ if
    // that has a row, otherwise from aging_.
    for (auto it = agingValues_.begin(); it != agingValues_.end(); ++it) {
        const QString key = it.key();
        QString text;
        if (key == QLatin1String("LASTPMT") || key == QLatin1String("LASTSALEDT")) {
            if (aged)
                text = (*aging_)[key].asDate().toString(db::shortDateFormat());
        } else if (key == QLatin1String("LSTSALEAMT") || key == QLatin1String("YTDSLS")) {
            if (aged)
                text = moneyText(*aging_, key.toLatin1().constData());
        } else if (balance) {
            text = moneyText(*custBal_, key.toLatin1().constData());
        } else if (aged && aging_->findField(key)) {
            // No balance row: the figures of the last aging.
            text = moneyText(*aging_, key.toLatin1().constData());
        }
        // Set even when empty, which wipes the figure of the customer shown before.
        it.value()->setText(text);
    }
}

} // namespace zarn::cm
