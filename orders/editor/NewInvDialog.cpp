/*
 * Lets the user choose what kind of sales document to create and what to build it from, checks the
 * choice and creates the document. Choosing a kind rebuilds the list of sources, and choosing a
 * source decides whether a document number is asked for. Accepting goes through done() to OKClick,
 * which runs the checks, asks for confirmation and then copies, converts or starts a document. The
 * dialog's own tblOE_ is for look-ups and is separate from the data module's tblOE_, which takes a
 * document started from scratch.
 */
#include "zarn/orders/NewInvDialog.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Schema.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/NewInv.h"
#include "zarn/orders/NewInvCopyDoc.h"
#include "zarn/orders/NewInvForm.h"
#include "zarn/picklists/OrderDocumentPicks.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarn::orders {

namespace {

// Text numbers of the choices.
constexpr int txInvoice = 7, txQuote = 11, txQuoteGroup = 13, txMemberQuote = 15, txCredit = 17, txOrder = 19,
              txScratch = 352, txSeveralOrders = 353, txTemplate = 154;

struct KindRow {
    int text;
    TDocType kind;
    // In display order. CreateClick preselects the first, and CreateFromClick falls back to the
    // first button as scratch when no template is picked, so txScratch has to stay in front.
    QList<int> sources;
};

const QList<KindRow> &kindRows()
{
    // Row order is the order of the Create buttons and decides the fallback in fillCreate. A text
    // used as a source also needs a row in sourceRows(), or SourceOfText takes it for scratch.
    static const QList<KindRow> rows = {
        {txInvoice, dtInvoice, {txScratch, txInvoice, txOrder, txSeveralOrders, txQuote, txCredit, txTemplate, txQuoteGroup}},
        {txOrder, dtOrder, {txScratch, txInvoice, txOrder, txQuote, txTemplate, txQuoteGroup}},
        {txQuote, dtQuote, {txScratch, txInvoice, txQuote, txTemplate}},
        {txCredit, dtCreditNote, {txScratch, txInvoice, txCredit}},
        {txQuoteGroup, dtQuoteGroup, {txScratch}},
        {txMemberQuote, dtGroupQuote, {txScratch, txInvoice, txQuote, txTemplate, txMemberQuote}},
    };
    return rows;
}

struct SourceRow {
    int text;
    TNewDocSource source;
    // dtNone marks a source with no single document number behind it: no number is asked for and
    // CreateDocument does not copy.
    TDocType docType;
};

const QList<SourceRow> &sourceRows()
{
    static const QList<SourceRow> rows = {
        {txScratch, TNewDocSource::Scratch, dtNone},
        {txInvoice, TNewDocSource::Invoice, dtInvoice},
        {txOrder, TNewDocSource::Order, dtOrder},
        {txQuote, TNewDocSource::Quote, dtQuote},
        {txCredit, TNewDocSource::CreditNote, dtCreditNote},
        {txTemplate, TNewDocSource::Template, dtNone},
        {txQuoteGroup, TNewDocSource::QuoteGroup, dtQuoteGroup},
        {txSeveralOrders, TNewDocSource::SeveralOrders, dtNone},
        {txMemberQuote, TNewDocSource::MemberQuote, dtGroupQuote},
    };
    return rows;
}

// The rights that preselect a kind, in the order they are tried.
const QList<QPair<int, int>> &rightTexts()
{
    // First the number passed to HasRight, then the kind to preselect: rights 45 and 46 without 44
    // give txOrder (19).
    static const QList<QPair<int, int>> rows = {
        {44, txInvoice}, {45, txOrder}, {46, txQuote}, {47, txCredit}, {48, txQuoteGroup}};
    return rows;
}

// The fields a member quote takes from its group; those marked only when set.
struct GroupField {
    const char *name;
    // True keeps the value NewDocument left when the group's field is null or blank; false copies
    // the group's value even when it is null.
    bool onlyWhenSet;
};
const GroupField groupFields[] = {
    {"ENTITY", true},   {"SALESMAN", false},    {"SHIPTO1", false},    {"SHIPTO2", false},     {"SHIPTO3", false},
    {"SHIPTO4", false}, {"SHIPTO5", false},     {"SHIPTO6", false},    {"TERMS", false},       {"JOBNO", false},
    {"TAXINCL", false}, {"SALESCOST", false},   {"SALESCOMIS", false}, {"REQDDATE", false},    {"ONACCOUNT", false},
    {"STATUS", false},  {"CostCenter", true},   {"UseCostPlus", false}, {"CostPlusPer", false}, {"CostPlusType", false},
};

// Takes the width from the schema so that the edits and the look-up keys agree with the table. The
// result is 0 when the table or field is not registered, and an edit with maximum length 0 takes
// no text.
int numberWidth()
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(QStringLiteral("OE"));
    const db::FieldDef *f = def ? def->field(QStringLiteral("NUMBER")) : nullptr;
    return f ? f->size : 0;
}


} // namespace

// Gives dtNone for an unknown text, including the -1 that checkedId() returns when no button is
// checked; CreateClick then finds no sources.
TDocType NewKindOfText(int textNo)
{
    for (const KindRow &r : kindRows())
        if (r.text == textNo)
            return r.kind;
    return dtNone;
}

QList<int> SourceTextsOfKind(TDocType kind)
{
    for (const KindRow &r : kindRows())
        if (r.kind == kind)
            return r.sources;
    return {};
}

TNewDocSource SourceOfText(int textNo)
{
    for (const SourceRow &r : sourceRows())
        if (r.text == textNo)
            return r.source;
    return TNewDocSource::Scratch;
}

// Scratch, Template and SeveralOrders all give dtNone, so callers that must tell them apart test
// the source itself.
TDocType SourceDocType(TNewDocSource source)
{
    for (const SourceRow &r : sourceRows())
        if (r.source == source)
            return r.docType;
    return dtNone;
}

QList<int> CreateTextsForLevel(int accessLevel)
{
    // Invoices and credit notes are for levels 7 to 9.
    const bool senior = accessLevel >= 7 && accessLevel <= 9;
    // Level 5 gives txOrder, txQuote, txQuoteGroup and txMemberQuote (19, 11, 13, 15); level 8
    // gives all six rows in table order.
    QList<int> texts;
    for (const KindRow &r : kindRows())
        if (senior || (r.text != txInvoice && r.text != txCredit))
            texts << r.text;
    return texts;
}

// ---- creation ------------------------------------------------------------------

TfrmNewInvDialog::TfrmNewInvDialog(INewInvFrame &editor, const QString &customerID, TdmNewInv &dataModule,
                                   QWidget *parent)
    : QDialog(parent), editor_(editor), dm_(dataModule), con_(dmSys()->MainCon()),
      tblCust_(con_, QStringLiteral("Cust")), tblOE_(con_, QStringLiteral("OE")), tblNames_(con_, QStringLiteral("Names")),
      qryGroups_(con_, QStringLiteral("SELECT O.ID, O.Number FROM OE O WHERE TYPE = 'G' AND ID = :ID")),
      FCustomerID(customerID)
{
    setObjectName(QStringLiteral("frmNewInvDialog"));
    setWindowTitle(QStringLiteral("New Invoice / Order / Quote / Credit"));
    // findKey takes its values in index order, so these indexes fix the keys used later, such as
    // number and then type for tblOE_.
    tblCust_.setIndexName(QStringLiteral("PK_ID"));
    tblOE_.setIndexName(QStringLiteral("PK_NUMBER_TYPE"));
    tblNames_.setIndexName(QStringLiteral("PK_USERNAME"));
    tblCust_.open();
    tblOE_.open();
    buildControls();

    // The access level must be known before fillCreate builds the buttons. Text that is not a
    // number becomes 0 through toInt, which gives the shorter list.
    tblNames_.open();
    if (tblNames_.findKey({dm_.FUserName}))
        accessLevel_ = tblNames_[QStringLiteral("AcLevel")].asString().trimmed().toInt();
    fillCreate();
}

TfrmNewInvDialog::~TfrmNewInvDialog() = default;

void TfrmNewInvDialog::buildControls()
{
    // Makes an empty box and hands its button group back through the reference. The group is a
    // child of the box, so both are deleted with the dialog.
    auto makeChoice = [this](const QString &name, const QString &caption, QButtonGroup *&buttons) {
        auto *box = new QGroupBox(caption, this);
        box->setObjectName(name);
        new QVBoxLayout(box);
        buttons = new QButtonGroup(box);
        buttons->setExclusive(true);
        return box;
    };
    rgCreate = makeChoice(QStringLiteral("rgCreate"), QStringLiteral("Create"), createButtons_);
    rgCreateFrom = makeChoice(QStringLiteral("rgCreateFrom"), QStringLiteral("Create From"), createFromButtons_);
    // idClicked is emitted for a click but not for setChecked(), so code that checks a button has
    // to call CreateClick or CreateFromClick itself.
    connect(createButtons_, &QButtonGroup::idClicked, this, [this] { CreateClick(); });
    connect(createFromButtons_, &QButtonGroup::idClicked, this, [this] { CreateFromClick(); });

    auto makeEdit = [this](const QString &boxName, const QString &caption, const QString &editName, QLineEdit *&edit) {
        auto *box = new QGroupBox(caption, this);
        box->setObjectName(boxName);
        auto *l = new QVBoxLayout(box);
        edit = new QLineEdit(box);
        edit->setObjectName(editName);
        edit->setAccessibleName(caption);
        l->addWidget(edit);
        // The filter runs the exit checks and handles Enter for both number edits.
        edit->installEventFilter(this);
        box->hide();
        return box;
    };
    gbGroup = makeEdit(QStringLiteral("gbGroup"), QStringLiteral("Quote Group"), QStringLiteral("edtGroupNo"), edtGroupNo);
    gbSource = makeEdit(QStringLiteral("gbSource"), QStringLiteral("Source"), QStringLiteral("edtDocNo"), edtDocNo);
    edtGroupNo->setMaxLength(numberWidth());
    edtDocNo->setMaxLength(numberWidth());
    // textEdited reports typing but not setText(), so trimming the text on focus-in does not clear
    // a refusal, while a change by the user does.
    connect(edtGroupNo, &QLineEdit::textEdited, this, [this](const QString &t) { SetGroupNumberText(t); });
    connect(edtDocNo, &QLineEdit::textEdited, this, [this](const QString &t) { SetDocNumberText(t); });

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *bl = new QVBoxLayout(pnlButtons);
    auto button = [this, bl](const QString &name, int textNo) {
        auto *b = new QPushButton(LoadZarnResString(textNo), pnlButtons);
        b->setObjectName(name);
        bl->addWidget(b);
        return b;
    };
    bbnOK = button(QStringLiteral("bbnOK"), 2000);
    bbnCancel = button(QStringLiteral("bbnCancel"), 2001);
    bbnPick = button(QStringLiteral("bbnPick"), 2002);
    bl->addStretch();
    // Clicking Pick leaves the focus in the number edit, so it does not set off the exit check on
    // a half-typed number.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    bbnOK->setDefault(true);
    pnlButtons->setFixedWidth(pnlButtons->sizeHint().width());
    // accept() calls the virtual done(), so OK leads to OKClick instead of closing the dialog at
    // once.
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        if (pickTarget_ == edtGroupNo)
            PickGroup();
        else if (pickTarget_ == edtDocNo)
            PickDocument();
    });
    // Remembers which edit Pick should fill. Moving to another widget of the dialog clears it, but
    // switching to another window keeps it, so Pick still works when the user comes back.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now == edtGroupNo || now == edtDocNo)
            pickTarget_ = static_cast<QLineEdit *>(now);
        else if (now && now != bbnPick && isAncestorOf(now))
            pickTarget_ = nullptr;
        updateButtons();
    });
    updateButtons();
}

void TfrmNewInvDialog::fillCreate()
{
    const QList<int> texts = CreateTextsForLevel(accessLevel_);
    for (int t : texts) {
        auto *r = new QRadioButton(LoadZarnResString(t), rgCreate);
        r->setObjectName(QStringLiteral("rbCreate%1").arg(t)); // scripts choose by name
        rgCreate->layout()->addWidget(r);
        createButtons_->addButton(r, t);
    }
    // The first right held wins, but only if its kind is offered at this level. At level 5 a user
    // with right 44 would get txInvoice (7), which is not in the list, so its first entry, txOrder
    // (19), is checked instead.
    int chosen = 0;
    for (const auto &[right, text] : rightTexts())
        if (editor_.HasRight(right)) {
            chosen = text;
            break;
        }
    if (!texts.contains(chosen))
        chosen = texts.value(0);
    if (QAbstractButton *b = createButtons_->button(chosen))
        b->setChecked(true);
    CreateClick();
}

// ---- the choices -------------------------------------------------------------------

QList<int> TfrmNewInvDialog::CreateTexts() const
{
    QList<int> ids;
    for (QAbstractButton *b : createButtons_->buttons())
        ids << createButtons_->id(b);
    return ids;
}

QList<int> TfrmNewInvDialog::CreateFromTexts() const
{
    QList<int> ids;
    for (QAbstractButton *b : createFromButtons_->buttons())
        ids << createFromButtons_->id(b);
    return ids;
}

int TfrmNewInvDialog::CreateText() const
{
    return createButtons_->checkedId();
}

int TfrmNewInvDialog::CreateFromText() const
{
    return createFromButtons_->checkedId();
}

// Has the effect of a click on the choice; a text that is not offered is ignored.
void TfrmNewInvDialog::ChooseCreate(int textNo)
{
    if (QAbstractButton *b = createButtons_->button(textNo)) {
        b->setChecked(true);
        CreateClick();
    }
}

void TfrmNewInvDialog::ChooseCreateFrom(int textNo)
{
    if (QAbstractButton *b = createFromButtons_->button(textNo)) {
        b->setChecked(true);
        CreateFromClick();
    }
}

// Rebuilds everything that depends on the kind: the old source buttons are deleted, the new ones
// added and the first source applied, which also clears the document number. The group box is
// shown for a member quote alone.
void TfrmNewInvDialog::CreateClick()
{
    rgCreateFrom->hide();
    // buttons() returns a copy of the list, so buttons can be removed while looping over it. The
    // old ones must go first because the new ones may use the same ids.
    for (QAbstractButton *b : createFromButtons_->buttons()) {
        createFromButtons_->removeButton(b);
        delete b;
    }
    gbGroup->hide();
    groupShown_ = false;
    FNewKind = NewKindOfText(CreateText());
    const QList<int> sources = SourceTextsOfKind(FNewKind);
    for (int t : sources) {
        auto *r = new QRadioButton(LoadZarnResString(t), rgCreateFrom);
        r->setObjectName(QStringLiteral("rbCreateFrom%1").arg(t));
        rgCreateFrom->layout()->addWidget(r);
        createFromButtons_->addButton(r, t);
    }
    if (!sources.isEmpty()) {
        createFromButtons_->button(sources.first())->setChecked(true);
        CreateFromClick();
    }
    rgCreateFrom->show();
    if (FNewKind == dtGroupQuote) {
        gbGroup->show();
        groupShown_ = true;
    }
    fitDialog();
}

void TfrmNewInvDialog::CreateFromClick()
{
    // A number belongs to one type of source, so changing the source drops it together with any
    // refusal.
    edtDocNo->clear();
    docRefused_ = false;
    FSourceKind = SourceOfText(CreateFromText());
    sourceShown_ = SourceDocType(FSourceKind) != dtNone;
    gbSource->setVisible(sourceShown_);
    // SetGroupNumberText repeats this test when the group changes, so the two have to stay alike:
    // with source MemberQuote a blank group locks the edit and group 12 unlocks it.
    edtDocNo->setEnabled(!(FSourceKind == TNewDocSource::MemberQuote && edtGroupNo->text().trimmed().isEmpty()));
    fitDialog();
    if (inCreateFromClick_)
        return;
    if (FSourceKind == TNewDocSource::Template) {
        // CreateDocument sends a template source through the same createFromScratch as a blank
        // one, so template mode has to be on by then.
        SetTemplateMode(true);
        FTemplateKey = SelectInvoiceTemplate();
        if (FTemplateKey == -1) {
            // Back to scratch without running this step again.
            inCreateFromClick_ = true;
            if (QAbstractButton *b = createFromButtons_->buttons().value(0))
                b->setChecked(true);
            inCreateFromClick_ = false;
            FSourceKind = TNewDocSource::Scratch;
            // A scratch document is built without a template.
            SetTemplateMode(false);
            sourceShown_ = false;
            gbSource->hide();
            if (auto *first = createButtons_->checkedButton())
                first->setFocus();
        }
    } else {
        SetTemplateMode(false);
    }
    updateButtons();
}

// The choice boxes take the height of their choices; the dialog fits the
// boxes shown beside its button panel and sits in the middle of the screen.
void TfrmNewInvDialog::fitDialog()
{
    auto *l = layout();
    // Runs on the first call, made while the constructor fills the choices, so the boxes and
    // pnlButtons must exist by then. Later calls just measure again.
    if (!l) {
        // Choices on the left, the boxes below them, the buttons on the right.
        auto *outer = new QHBoxLayout(this);
        auto *left = new QVBoxLayout;
        left->addWidget(rgCreate);
        left->addWidget(gbGroup);
        left->addWidget(rgCreateFrom);
        left->addWidget(gbSource);
        left->addStretch();
        outer->addLayout(left);
        outer->addWidget(pnlButtons);
        outer->setContentsMargins(4, 4, 4, 4);
        l = outer;
    }
    // Forces the layout to be worked out now, so that minimumSizeHint() counts the boxes as they
    // have just been shown or hidden.
    l->invalidate();
    l->activate();
    resize(minimumSizeHint());
    // The top left corner is the screen's centre less half the dialog: 400 by 300 on a free area
    // of 1920 by 1080 gives (959,539) - (199,149) = (760,390).
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// ---- the edits ----------------------------------------------------------------------------

QString TfrmNewInvDialog::GroupNumberText() const
{
    return edtGroupNo->text();
}

QString TfrmNewInvDialog::DocNumberText() const
{
    return edtDocNo->text();
}

bool TfrmNewInvDialog::DocNumberEnabled() const
{
    return edtDocNo->isEnabled();
}

void TfrmNewInvDialog::SetGroupNumberText(const QString &text)
{
    // When the user is typing the text is already there, and setting it again would throw the
    // cursor to the end.
    if (edtGroupNo->text() != text)
        edtGroupNo->setText(text);
    groupRefused_ = false;
    // A member quote made from a member quote needs its group first.
    edtDocNo->setEnabled(FSourceKind != TNewDocSource::MemberQuote || !text.trimmed().isEmpty());
    updateButtons();
}

void TfrmNewInvDialog::SetDocNumberText(const QString &text)
{
    if (edtDocNo->text() != text)
        edtDocNo->setText(text);
    docRefused_ = false;
    updateButtons();
}

// Brings typed text into the form used for keys: ab12 with blanks around it is trimmed,
// upper-cased to AB12 and right-justified to the width. Typed numbers go through here before they
// are compared or looked up.
QString TfrmNewInvDialog::justifiedNumber(const QString &text, int width) const
{
    return RightJustify(text.trimmed().toUpper(), width);
}

bool TfrmNewInvDialog::customerOwnsGroup(const QString &number)
{
    // Reopened on each call to read the groups afresh. The whole stored Number is compared, so the
    // argument must already be justified.
    qryGroups_.close();
    qryGroups_.setParam(QStringLiteral("ID"), FCustomerID);
    qryGroups_.open();
    for (qryGroups_.first(); !qryGroups_.eof(); qryGroups_.next())
        if (qryGroups_[QStringLiteral("Number")].asString() == number)
            return true;
    return false;
}

// A blank group passes here, because OKEnabled keeps OK off until one is entered. After a refusal
// the result is false and the edit has been given the focus again.
bool TfrmNewInvDialog::GroupNumberExit()
{
    const QString text = edtGroupNo->text();
    groupRefused_ = false;
    if (text.trimmed().isEmpty()) {
        edtGroupNo->clear();
        updateButtons();
        return true;
    }
    const QString number = justifiedNumber(text, numberWidth());
    edtGroupNo->setText(number);
    groupRefused_ = !customerOwnsGroup(number);
    if (groupRefused_) {
        edtGroupNo->setFocus();
        ui::showMessage(ui::MessageKind::Error, 6006, FormatZarnMessage(6006, {txQuoteGroup}, {}));
        return false;
    }
    return true;
}

bool TfrmNewInvDialog::DocNumberExit()
{
    const QString text = edtDocNo->text();
    docRefused_ = false;
    if (text.isEmpty())
        return true;
    const TDocType type = SourceDocType(FSourceKind);
    // Such a source has no number to check, so leftover text is dropped instead of refused.
    if (type == dtNone) {
        edtDocNo->clear();
        updateButtons();
        return true;
    }
    const QString number = justifiedNumber(text, numberWidth());
    edtDocNo->setText(number);
    // The type is part of the key, so an invoice and an order with the same number are different
    // documents. A number that is not found and one that belongs to another customer are refused
    // with different messages.
    if (tblOE_.findKey({number, sDocType(type)})) {
        if (tblOE_[QStringLiteral("ID")].asString() == FCustomerID)
            return true;
        docRefused_ = true;
        edtDocNo->setFocus();
        ui::showMessage(ui::MessageKind::Error, -1,
                        QStringLiteral("%1 is not for this Customer.").arg(GetDocName(type)));
        return false;
    }
    docRefused_ = true;
    edtDocNo->setFocus();
    ui::showMessage(ui::MessageKind::Error, 6006, FormatZarnMessage(6006, {GetDocName(type)}));
    return false;
}

void TfrmNewInvDialog::PickGroup()
{
    QString number;
    TDocType type = dtNone;
    if (picklists::CallPickOEDoc(con_, FCustomerID, TDocTypes{dtQuoteGroup}, {}, {}, number, type)) {
        // The document number chosen before may belong to another group, so it is cleared once the
        // new group is in.
        SetGroupNumberText(number);
        SetDocNumberText(QString());
    }
}

void TfrmNewInvDialog::PickDocument()
{
    QString number;
    bool picked = false;
    // A member quote made from another one is picked within the entered group; otherwise the pick
    // covers the customer's documents of the source type.
    if (FNewKind == dtGroupQuote && FSourceKind == TNewDocSource::MemberQuote) {
        picked = picklists::CallPickOEMemberOfGroup(con_, FCustomerID, edtGroupNo->text(), number);
    } else {
        TDocType type = dtNone;
        picked = picklists::CallPickOEDoc(con_, FCustomerID, TDocTypes{SourceDocType(FSourceKind)}, {}, {}, number,
                                          type);
    }
    if (picked)
        SetDocNumberText(number);
}

bool TfrmNewInvDialog::selectKey(const QString &key)
{
    // A key fills the group first if that is shown and blank, and otherwise the document number.
    // It then goes through the same exit check as typed text; false means that it was refused or
    // that no edit could take it.
    if (groupShown_ && edtGroupNo->text().trimmed().isEmpty()) {
        SetGroupNumberText(key);
        return GroupNumberExit();
    }
    if (sourceShown_ && edtDocNo->isEnabled()) {
        SetDocNumberText(key);
        return DocNumberExit();
    }
    return false;
}

void TfrmNewInvDialog::enterText(const QString &text)
{
    // For a member quote made from a quote, the first key fills the group and done() changes
    // nothing because the document number is still blank; the second key fills that and goes on to
    // the checks.
    if (selectKey(text))
        done(QDialog::Accepted);
}

bool TfrmNewInvDialog::OKEnabled() const
{
    // Uses the flags instead of isVisible(), which is false for child widgets until the dialog
    // itself is shown. This tests only that the numbers are filled in, not that they exist.
    if (groupShown_ && edtGroupNo->text().trimmed().isEmpty())
        return false;
    if (sourceShown_ && edtDocNo->text().trimmed().isEmpty())
        return false;
    return true;
}

void TfrmNewInvDialog::updateButtons()
{
    bbnOK->setEnabled(OKEnabled());
    bbnPick->setEnabled(pickTarget_ != nullptr);
}

bool TfrmNewInvDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && (edit == edtGroupNo || edit == edtDocNo)) {
        if (event->type() == QEvent::FocusIn) {
            // Removes the padding while the user edits; the exit check puts it back.
            edit->setText(edit->text().trimmed());
            edit->selectAll();
        } else if (event->type() == QEvent::FocusOut && !leaving_ && isVisible()) {
            // The error box of a refused text takes the focus too.
            leaving_ = true;
            // The results can be ignored, since a refusal has already set its flag and asked for
            // the focus back.
            if (edit == edtGroupNo)
                GroupNumberExit();
            else
                DocNumberExit();
            leaving_ = false;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter moves to the next control instead of pressing the default OK button, and
            // losing the focus runs the exit check.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- OK -----------------------------------------------------------------------------------------

void TfrmNewInvDialog::done(int result)
{
    // OKClick closes the dialog itself after the creation step, so a failed check or a declined
    // question leaves it open with the choices intact.
    if (result == QDialog::Accepted) {
        ui::runGuarded([this] { OKClick(); });
        return;
    }
    QDialog::done(result);
}

bool TfrmNewInvDialog::checkBeforeCreate()
{
    // Comes first because it puts tblCust_ on the record whose flags are read below. False means a
    // quiet stop, after the user declined or was already told; the exceptions carry a message
    // number.
    if (!tblCust_.findKey({FCustomerID}))
        throw EZarnException(6006, {27});
    if (tblCust_[QStringLiteral("InActive")].asBoolean())
        throw EZarnException(6545);
    if (FNewKind == dtInvoice && FSourceKind == TNewDocSource::Order) {
        // Justified again because the edit holds the trimmed text while it has the focus.
        const QString number = justifiedNumber(edtDocNo->text(), numberWidth());
        if (!tblOE_.findKey({number, sDocType(dtOrder)}))
            throw EZarnException(6006, {txOrder});
        if (!tblOE_[QStringLiteral("COMPLETE")].asBoolean() && !ui::confirm(5249, LoadZarnResString(5249)))
            return false;
    }
    if (FNewKind == dtInvoice && tblCust_[QStringLiteral("CreditHold")].asBoolean() && CheckCreditHold(FCustomerID)) {
        ui::showMessage(ui::MessageKind::Error, 6416, LoadZarnResString(6416));
        return false;
    }
    // The check runs only when both the system and the customer ask for it, and a result other
    // than 1 stops the invoice.
    if (FNewKind == dtInvoice && dmSys()->Sys()[QStringLiteral("SALESCHK")].asBoolean() &&
        tblCust_[QStringLiteral("SalesCheck")].asBoolean() && ExecuteSalesCheck() != 1)
        return false;
    if (FSourceKind == TNewDocSource::Template && !IsTemplateMode()) {
        SetTemplateMode(true);
        FTemplateKey = SelectInvoiceTemplate();
        if (FTemplateKey == -1)
            return false;
    }
    return true;
}

void TfrmNewInvDialog::OKClick()
{
    // A number just refused on leaving its edit is not taken by a click on OK.
    if (!OKEnabled() || groupRefused_ || docRefused_ || !checkBeforeCreate())
        return;
    if (!ui::confirm(5250, FormatZarnMessage(5250, {GetDocName(FNewKind)})))
        return;
    // Calls the base class by name, because the overridden done() would lead back into OKClick.
    // When creation returns false the dialog closes as rejected.
    QDialog::done(CreateDocument() ? QDialog::Accepted : QDialog::Rejected);
}

// ---- creating the document --------------------------------------------------------------------

bool TfrmNewInvDialog::CreateDocument()
{
    FNewNumber.clear();
    const TDocType sourceType = SourceDocType(FSourceKind);
    const QString sourceNumber = justifiedNumber(edtDocNo->text(), numberWidth());
    const QString groupNumber =
        edtGroupNo->text().trimmed().isEmpty() ? QString() : justifiedNumber(edtGroupNo->text(), numberWidth());
    bool ok = false;
    // Starts true for each source with a document type. Choosing Move clears it, as ConvertOrders
    // does the work there, and the test of sourceType further down then keeps createFromScratch
    // from running as well.
    bool copy = sourceType != dtNone;
    if (sourceType == dtOrder && (FNewKind == dtInvoice || FNewKind == dtOrder)) {
        const ui::Button answer = ui::prompter().message(
            ui::MessageKind::Confirm, -1,
            QStringLiteral("Do you wish to copy this %1 or move details from it?").arg(GetDocName(sourceType)),
            ui::Button::Yes | ui::Button::No,
            {{ui::Button::Yes, QStringLiteral("Copy")}, {ui::Button::No, QStringLiteral("Move")}});
        if (answer != ui::Button::Yes) {
            copy = false;
            ok = ConvertOrders(sourceNumber, FCustomerID, dtOrder, FNewKind, FNewNumber);
        }
    } else if (FSourceKind == TNewDocSource::SeveralOrders) {
        ok = ConvertOrders(QString(), FCustomerID, dtOrder, FNewKind, FNewNumber);
    }
    if (copy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            TdmNewInvCopyDoc doc(*dmSys(), groupNumber, sourceNumber, sourceType, FNewKind, this);
            ok = doc.Execute();
            if (ok)
                FNewNumber = doc.NewNumber();
        } catch (const std::exception &e) {
            // Override cursors are stacked, so the one set above must be taken off on this path
            // too, and before the error box opens.
            QApplication::restoreOverrideCursor();
            ui::showError(e);
            return false;
        }
        QApplication::restoreOverrideCursor();
    } else if (sourceType == dtNone && FSourceKind != TNewDocSource::SeveralOrders) {
        ok = createFromScratch();
    }
    if (ok && FNewKind == dtInvoice)
        ExecuteDepositTransfer(FCustomerID, FNewNumber, sDocType(dtInvoice));
    return ok;
}

bool TfrmNewInvDialog::createFromScratch()
{
    const QString groupNumber = justifiedNumber(edtGroupNo->text(), numberWidth());
    // Besides proving that the group exists, this leaves tblOE_ on its record, from which
    // takeGroupHeader reads. Nothing may move tblOE_ in between.
    if (FNewKind == dtGroupQuote && !tblOE_.findKey({groupNumber, sDocType(dtQuoteGroup)}))
        throw EZarnException(6073, {txMemberQuote});
    if (dm_.CustomerChoice() != FCustomerID)
        dm_.SetCustomerChoice(FCustomerID);
    // The number and the header fields are handled after this call, because they belong to the
    // record it makes current in dm_.tblOE_.
    dm_.NewDocument(FNewKind, FNewKind == dtGroupQuote ? groupNumber : QString());
    FNewNumber = dm_.tblOE_[QStringLiteral("NUMBER")].asString();
    if (FNewKind == dtGroupQuote)
        takeGroupHeader();
    return true;
}

void TfrmNewInvDialog::takeGroupHeader()
{
    db::DataSet &oe = dm_.tblOE_;
    for (const GroupField &g : groupFields) {
        const QString name = QLatin1String(g.name);
        const db::Field &from = tblOE_[name];
        if (g.onlyWhenSet && (from.isNull() || from.asString().trimmed().isEmpty()))
            continue;
        // Sets the value in the new record without posting it.
        oe[name].setValue(from.value());
    }
}

bool ExecuteNewDocumentDialog(TfrmNewInv &editor, const QString &customerID, TdmNewInv &dataModule,
                              int &templateKey, TDocType &newKind, QString &newNumber)
{
    // Cleared at once, while templateKey and newKind change only after acceptance, so callers must
    // test the result before using those two.
    newNumber.clear();
    TfrmNewInvDialog dialog(editor, customerID, dataModule, &editor);
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    templateKey = dialog.TemplateKey();
    newKind = dialog.NewKind();
    newNumber = dialog.NewNumber();
    return true;
}

} // namespace zarn::orders
