/*
 * Shows a dialog for choosing one ledger account, filtered by mode, entity, type, class and a
 * search text. The Pick functions choose a mode and what the caller gets on cancel, then run the
 * form through runPick. Inside the form, changes to the filters or sort order lead to
 * OpenAcctQuery, which rebuilds the whole statement from the current state of the controls.
 * GetSelectedAcct then reads the current row of that same dataset, so the form must still exist
 * when the result is taken.
 */
#include "zarn/acctpick/AcctPick.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/db/SqlTranslator.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarn::acctpick {

namespace {

// Pairs a code stored in the database with the number of its display text. The text is loaded at
// each use, so the tables hold no translated strings.
struct CodeName {
    const char *code;
    int text;
};
// Type codes in the order of the type box (position 1 to 6).
const CodeName kTypes[] = {{"AS", 68}, {"CS", 580}, {"EQ", 69}, {"EX", 70}, {"IN", 71}, {"LI", 72}};
// Unlike the types, the position in this table has no meaning; the class box is filled by
// classesOfType and sorted by name.
const CodeName kClasses[] = {{"C", 74}, {"F", 75}, {"L", 76}, {"O", 77}, {"P", 78}, {"R", 79}};
// Shown for a code that is in neither table, so a row with an unknown or empty code still gets a
// label.
constexpr int kOtherText = 73;

// Indexed by mode_: 0 posting, 1 header, 2 any, 3 inventory, 4 non-inventory, 5 one given type.
// Each entry begins with WHERE, even where nothing is restricted, because OpenAcctQuery appends
// its own conditions with AND. A null HEADER counts as a posting account.
const char *const kBaseConditions[] = {
    "WHERE ((A.HEADER = FALSE) OR (A.HEADER IS NULL))", "WHERE A.HEADER = TRUE", "WHERE 0=0",
    "WHERE A.INVACCT = TRUE", "WHERE A.INVACCT = FALSE", "WHERE 0=0"};
// Also indexed by mode_. Zero means there is no text number, and the constructor uses a fixed
// title instead.
const int kCaptions[] = {5028, 5029, 5030, 5376, 0, 0};

QString nameOf(const CodeName *table, int n, const QString &code)
{
    for (int i = 0; i < n; ++i)
        if (code == QLatin1String(table[i].code))
            return LoadZarnResString(table[i].text);
    return LoadZarnResString(kOtherText);
}

// Positions are one higher than the table index because the type box starts with the All entry.
// "AS" gives 1 and "LI" gives 6; an unknown code gives 0, which is All.
int typePosition(const QString &code)
{
    for (int i = 0; i < 6; ++i)
        if (code == QLatin1String(kTypes[i].code))
            return i + 1;
    return 0;
}

// The classes a type may have, as codes.
QStringList classesOfType(const QString &type)
{
    if (type.isEmpty())
        return {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("L"), QStringLiteral("P"), QStringLiteral("O"), QStringLiteral("R")};
    if (type == QLatin1String("AS"))
        return {QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("O")};
    if (type == QLatin1String("LI"))
        return {QStringLiteral("C"), QStringLiteral("L"), QStringLiteral("O")};
    if (type == QLatin1String("IN"))
        return {QStringLiteral("O"), QStringLiteral("R")};
    if (type == QLatin1String("EX") || type == QLatin1String("CS"))
        return {QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("O")};
    // Reached for "EQ" and for unknown codes. The class box then offers nothing but All.
    return {};
}

// Writes acct only when the dialog is accepted. On cancel the caller keeps whatever was put there
// beforehand, which is why the functions below set acct first.
void runPick(quint8 mode, const QString &initial, const QString &entity, const QString &typeCode, bool showUse,
             QString &acct)
{
    TfrmAcctPick form(mode, initial, entity, typeCode, showUse, ui::dialogOwner());
    if (ui::prompter().runModal(form) == QDialog::Accepted)
        acct = form.GetSelectedAcct();
}

} // namespace

void PickPostingAcct(const QString &initialAcct, const QString &entity, QString &acct)
{
    // Cancelling gives back the initial account. The header and any-account pickers do the same.
    acct = initialAcct;
    runPick(0, initialAcct, entity, QString(), false, acct);
}

void PickHeaderAcct(const QString &initialAcct, const QString &entity, QString &acct)
{
    acct = initialAcct;
    runPick(1, initialAcct, entity, QString(), false, acct);
}

void PickAnyAcct(const QString &initialAcct, QString &acct)
{
    acct = initialAcct;
    // The empty entity leaves out the entity condition, so accounts of all entities are listed.
    // This is the only picker that asks for the Use box.
    runPick(2, initialAcct, QString(), QString(), true, acct);
}

void PickInventoryAcct(const QString &initialAcct, const QString &entity, QString &acct)
{
    // Here, and in the two pickers below, cancelling leaves acct empty instead of returning the
    // initial account.
    acct.clear();
    runPick(3, initialAcct, entity, QString(), false, acct);
}

void PickNonInventoryAcct(const QString &initialAcct, const QString &entity, QString &acct)
{
    acct.clear();
    runPick(4, initialAcct, entity, QString(), false, acct);
}

void PickAcctOfType(const QString &initialAcct, const QString &entity, const QString &typeCode, QString &acct)
{
    acct.clear();
    runPick(5, initialAcct, entity, typeCode, false, acct);
}

// Builds the controls, runs the first query, places the cursor and connects the signals, in that
// order. A mode above 5 becomes 2, which keeps the lookups in kCaptions and kBaseConditions within
// their six entries.
TfrmAcctPick::TfrmAcctPick(quint8 mode, const QString &initialAcct, const QString &entity, const QString &typeCode,
                           bool showUse, QWidget *parent)
    : QDialog(parent), qryAcct_(dmSys()->MainCon()), mode_(mode > 5 ? 2 : mode), entity_(entity), typeCode_(typeCode)
{
    setObjectName(QStringLiteral("frmAcctPick"));
    setWindowTitle(kCaptions[mode_] ? LoadZarnResString(kCaptions[mode_]) : QStringLiteral("Select Account"));

    // These two fields are computed from TYPE and CLASS, so the query must go on selecting both
    // codes although the grid shows only the names.
    qryAcct_.addCalculatedField(QStringLiteral("DSPTYPE"), db::FieldType::String, 20);
    qryAcct_.addCalculatedField(QStringLiteral("DSPCLASS"), db::FieldType::String, 20);
    qryAcct_.onCalcFields = [](db::DataSet &ds) {
        ds[QStringLiteral("DSPTYPE")].setAsString(nameOf(kTypes, 6, ds[QStringLiteral("TYPE")].asString()));
        ds[QStringLiteral("DSPCLASS")].setAsString(nameOf(kClasses, 6, ds[QStringLiteral("CLASS")].asString()));
    };

    auto *root = new QHBoxLayout(this);
    auto *accounts = new QGroupBox(this);
    auto *accountsBox = new QVBoxLayout(accounts);
    dbgData = new ui::DBGrid(LoadZarnResString(5030), accounts);
    dbgData->setObjectName(QStringLiteral("dbgData"));
    accountsBox->addWidget(dbgData);
    root->addWidget(accounts, 1);

    auto *findPanel = new QVBoxLayout;
    gbType = new QGroupBox(LoadZarnResString(3053), this);
    cmbType = new QComboBox(gbType);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->addItem(QStringLiteral("All"), QString());
    for (const CodeName &t : kTypes)
        cmbType->addItem(LoadZarnResString(t.text), QLatin1String(t.code));
    (new QVBoxLayout(gbType))->addWidget(cmbType);
    gbClass = new QGroupBox(LoadZarnResString(3052), this);
    cmbClass = new QComboBox(gbClass);
    cmbClass->setObjectName(QStringLiteral("cmbClass"));
    (new QVBoxLayout(gbClass))->addWidget(cmbClass);
    findPanel->addWidget(gbType);
    findPanel->addWidget(gbClass);

    auto *findBy = new QGroupBox(LoadZarnResString(5034), this);
    auto *findByBox = new QVBoxLayout(findBy);
    rbFindAcct = new QRadioButton(LoadZarnResString(3050), findBy);
    rbFindDesc = new QRadioButton(LoadZarnResString(3051), findBy);
    rbFindAcct->setObjectName(QStringLiteral("rbFindAcct"));
    rbFindDesc->setObjectName(QStringLiteral("rbFindDesc"));
    rbFindDesc->setChecked(true);
    findByBox->addWidget(rbFindAcct);
    findByBox->addWidget(rbFindDesc);
    findPanel->addWidget(findBy);
    auto *orderBy = new QGroupBox(LoadZarnResString(5035), this);
    auto *orderByBox = new QVBoxLayout(orderBy);
    const int orderTexts[] = {3050, 3051, 3053, 3052};
    for (int i = 0; i < 4; ++i) {
        rbOrder[i] = new QRadioButton(LoadZarnResString(orderTexts[i]), orderBy);
        rbOrder[i]->setObjectName(QStringLiteral("rbOrder%1").arg(i));
        orderByBox->addWidget(rbOrder[i]);
    }
    rbOrder[1]->setChecked(true);
    findPanel->addWidget(orderBy);
    cbDescending = new QCheckBox(LoadZarnResString(5036), this);
    cbDescending->setObjectName(QStringLiteral("cbDescending"));
    findPanel->addWidget(cbDescending);
    gbUse = new QGroupBox(QStringLiteral("Use"), this);
    auto *useBox = new QVBoxLayout(gbUse);
    rbUseMulti = new QRadioButton(LoadZarnResString(5205), gbUse);
    rbUseSingle = new QRadioButton(LoadZarnResString(5206), gbUse);
    rbUseMulti->setChecked(true);
    useBox->addWidget(rbUseMulti);
    useBox->addWidget(rbUseSingle);
    findPanel->addWidget(gbUse);
    auto *findLine = new QHBoxLayout;
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setAccessibleName(LoadZarnResString(2007));
    bbnFind = new QPushButton(LoadZarnResString(2007), this);
    bbnFind->setObjectName(QStringLiteral("bbnFind"));
    bbnFind->setEnabled(false);
    bbnFind->setAutoDefault(false);
    findLine->addWidget(edFind, 1);
    findLine->addWidget(bbnFind);
    findPanel->addLayout(findLine);
    findPanel->addStretch();
    root->addLayout(findPanel);

    auto *buttons = new QVBoxLayout;
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnOK->setEnabled(false);
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(QStringLiteral("bbnCancel"));
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setEnabled(false); // help files are not shipped
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(help);
    buttons->addStretch();
    root->addLayout(buttons);

    // Mode 5: the type is fixed and its box goes.
    if (mode_ == 5 && !typeCode_.isEmpty()) {
        // Has to come before fillClasses, which reads the type box. With "LI" the box goes to
        // position 6 and the classes offered are C, L and O. The hidden box still supplies the
        // type condition in OpenAcctQuery.
        cmbType->setCurrentIndex(typePosition(typeCode_));
        gbType->setVisible(false);
    }
    fillClasses();
    // Needs the filter controls, the class list and the OK button to exist already. It runs before
    // the grid is bound, hence the test for a model at its end.
    OpenAcctQuery();
    dbgData->bind(&qryAcct_);
    // Titled as the find and the filters name them, not by their fields.
    const std::pair<const char *, int> titles[] = {{"ACCT", 3050}, {"DESC", 3007}, {"DSPTYPE", 3053}, {"DSPCLASS", 3052}};
    for (const auto &[field, title] : titles)
        qryAcct_[QLatin1String(field)].displayLabel = LoadZarnResString(title);
    dbgData->dataSetModel()->setColumns(
        {QStringLiteral("ACCT"), QStringLiteral("DESC"), QStringLiteral("DSPTYPE"), QStringLiteral("DSPCLASS")});
    const int widths[] = {100, 180, 65, 65};
    for (int i = 0; i < 4; ++i)
        dbgData->setColumnWidth(i, widths[i] + 30);
    dbgData->setMinimumWidth(480);
    // Puts the cursor on the caller's account, ignoring case. If the filters exclude that account,
    // the first row is selected.
    if (!initialAcct.isEmpty()) {
        db::LocateOptions opt;
        opt.caseInsensitive = true;
        if (!qryAcct_.locate(QStringLiteral("ACCT"), {initialAcct}, opt))
            qryAcct_.first();
    }
    TdmSys *dm = dmSys();
    // Hiding this box also decides the result: GetSelectedAcct returns the account unchanged when
    // it is hidden.
    gbUse->setVisible(showUse && dm && dm->MultiAcct());

    // Connected only now, so that filling and presetting the controls above does not run the query
    // again.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { cmbTypeChange(); });
    connect(cmbClass, &QComboBox::currentIndexChanged, this, [this] { OpenAcctQuery(); });
    connect(bbnFind, &QPushButton::clicked, this, [this] { OpenAcctQuery(); });
    connect(cbDescending, &QCheckBox::toggled, this, [this] { OpenAcctQuery(); });
    // Moving from one order to another toggles two buttons, one off and one on. Reacting only to
    // the one switched on gives a single query.
    for (QRadioButton *rb : rbOrder)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OpenAcctQuery();
        });
    // One connection covers both find buttons: they exclude each other, so choosing either one
    // toggles rbFindAcct.
    connect(rbFindAcct, &QRadioButton::toggled, this, [this] { OpenAcctQuery(); });
    // Typing does not search; it only enables the Find button. Emptying the field queries at once,
    // which brings back the list without the search condition.
    connect(edFind, &QLineEdit::textChanged, this, [this](const QString &text) {
        bbnFind->setEnabled(!text.trimmed().isEmpty());
        if (text.trimmed().isEmpty())
            OpenAcctQuery();
    });
    connect(edFind, &QLineEdit::returnPressed, this, [this] {
        if (bbnFind->isEnabled())
            OpenAcctQuery();
    });
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Follows the OK button's state, so a double click on an empty list does not close the dialog.
    connect(dbgData, &QAbstractItemView::doubleClicked, this, [this] {
        if (bbnOK->isEnabled())
            accept();
    });
    edFind->setFocus();
    resize(900, 480);
}

void TfrmAcctPick::fillClasses()
{
    // Clearing and refilling the box changes its current index, and without the blocker those
    // changes would run OpenAcctQuery on a half-filled list.
    const QSignalBlocker quiet(cmbClass);
    cmbClass->clear();
    cmbClass->addItem(QStringLiteral("All"), QString());
    QList<std::pair<QString, QString>> names;
    for (const QString &code : classesOfType(cmbType->currentData().toString()))
        names.append({nameOf(kClasses, 6, code), code});
    // Sorts by the loaded display name, and by code where names are equal, so the order can differ
    // between languages.
    std::sort(names.begin(), names.end());
    for (const auto &[name, code] : names)
        cmbClass->addItem(name, code);
    cmbClass->setCurrentIndex(0);
}

void TfrmAcctPick::cmbTypeChange()
{
    // Resets the class to All with signals blocked, so the single query below sees the new type
    // and never a class left over from the old one.
    fillClasses();
    OpenAcctQuery();
}

void TfrmAcctPick::OpenAcctQuery()
{
    TdmSys &sys = *dmSys();
    QStringList lines{QStringLiteral("SELECT A.ACCT, A.\"DESC\", A.\"TYPE\", A.\"CLASS\""), QStringLiteral("FROM ACCT A"),
                      QLatin1String(kBaseConditions[mode_])};
    db::Params params;
    if (!entity_.isEmpty()) {
        lines << QStringLiteral("AND A.ACCT LIKE :EntityPattern");
        // The pattern keeps the entity as given and puts wildcards in the cost centre and account
        // parts, so LIKE matches the entity's accounts.
        params.insert(QStringLiteral("EntityPattern"),
                      BuildFullAccount(AccountLayout::Of(sys), entity_, sys.CostCentreWildcard(), sys.AcctWildcard()));
    }
    const QString type = cmbType->currentData().toString();
    if (!type.isEmpty()) {
        lines << QStringLiteral("AND A.\"TYPE\" = :Type");
        params.insert(QStringLiteral("Type"), type);
    }
    const QString cls = cmbClass->currentData().toString();
    if (!cls.isEmpty()) {
        lines << QStringLiteral("AND A.\"CLASS\" = :Class");
        params.insert(QStringLiteral("Class"), cls);
    }
    // Kept before the search and the sort order are added, so the second attempt below still
    // respects mode, entity, type and class.
    const QStringList fallback = lines;
    const db::Params fallbackParams = params;
    const QString find = edFind->text().trimmed();
    if (!find.isEmpty()) {
        if (rbFindAcct->isChecked()) {
            lines << QStringLiteral("AND A.ACCT LIKE :Find");
            params.insert(QStringLiteral("Find"), db::likeContains(find));
        } else {
            lines << QStringLiteral("AND UPPER(A.\"DESC\") LIKE :Find");
            // Both sides are in upper case here, so "rent" also finds "Rent". The account search
            // above compares the text as it was typed.
            params.insert(QStringLiteral("Find"), db::likeContains(find.toUpper()));
        }
    }
    // Same order as the rbOrder buttons. Button 2 with Descending ticked gives ORDER BY A."TYPE"
    // DESC, which sorts by the stored code and not by the name shown in the grid. Description is
    // the default.
    const char *const orders[] = {"A.ACCT", "A.\"DESC\"", "A.\"TYPE\"", "A.\"CLASS\""};
    int order = 1;
    for (int i = 0; i < 4; ++i)
        if (rbOrder[i]->isChecked())
            order = i;
    lines << QStringLiteral("ORDER BY ") + QLatin1String(orders[order]) +
                 (cbDescending->isChecked() ? QStringLiteral(" DESC") : QString());
    // Parameters are cleared before the new ones are set, since the statement may have lost some,
    // such as :Find, since the last run. sql_ is updated only after open succeeds, so it holds the
    // last statement that worked.
    const auto open = [this](const QStringList &sql, const db::Params &p) {
        qryAcct_.close();
        qryAcct_.setSql(sql);
        qryAcct_.clearParams();
        for (auto it = p.begin(); it != p.end(); ++it)
            qryAcct_.setParam(it.key(), it.value());
        qryAcct_.open();
        sql_ = sql.join(QLatin1Char('\n'));
    };
    try {
        open(lines, params);
    } catch (const std::exception &) {
        // If the full statement fails, the list is opened without search and sort order. An error
        // in this second attempt is passed on to the caller.
        open(fallback, fallbackParams);
    }
    if (dbgData->dataSetModel())
        dbgData->dataSetModel()->reload();
    // An empty result leaves nothing to accept, so OK stays disabled until a query returns rows.
    bbnOK->setEnabled(!qryAcct_.isEmpty());
}

QString TfrmAcctPick::GetSelectedAcct()
{
    if (!qryAcct_.isActive() || qryAcct_.isEmpty())
        return QString();
    const QString acct = qryAcct_[QStringLiteral("ACCT")].asString();
    // isHidden, unlike isVisible, tells whether the box itself was hidden. That matters because
    // this is read after the dialog has closed, when isVisible would be false in either case.
    if (gbUse->isHidden() || rbUseSingle->isChecked())
        return acct;
    const AccountLayout layout = AccountLayout::Of(*dmSys());
    // For use in several entities, the entity part is replaced by a run of the letter E while cost
    // centre and account are kept. With an entity length of 3 that part becomes EEE. The max
    // guards against a negative length.
    return BuildFullAccount(layout, QString(std::max(0, dmSys()->EntLen()), QLatin1Char('E')),
                            CostCentreOfAccount(layout, acct), AccountOfAccount(layout, acct));
}

// Moves the cursor to the given account, ignoring case, and returns false if the query is not open
// or the current filters do not include the account.
bool TfrmAcctPick::selectKey(const QString &key)
{
    db::LocateOptions opt;
    opt.caseInsensitive = true;
    return qryAcct_.isActive() && qryAcct_.locate(QStringLiteral("ACCT"), {key}, opt);
}

} // namespace zarn::acctpick
