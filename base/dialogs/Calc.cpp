// The calculator window and its entry routines.
#include "zarn/base/Calc.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace zarn {

namespace {

// Used when there is no connection, no settings row, or the rate cannot be read.
constexpr double kDefaultTaxPercent = 12.5;

// One key code shared by the whole program. SetCalcPendingKey sets it and the next runCalculator
// uses it up.
int &pendingKey()
{
    static int key = ckNone;
    return key;
}

// The field's value as a number; none when it cannot be read as one.
// A text's number: blank is 0, anything else not a number is none.
std::optional<double> textNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> fieldNumber(const db::Field &f)
{
    // A null field starts from 0, like blank text; a field type not listed below gives no number
    // and so gets no calculator.
    if (f.isNull())
        return 0.0;
    switch (f.type()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::AutoInc:
    case db::FieldType::Double: return f.asFloat();
    case db::FieldType::Money: return f.asMoney().toDouble();
    case db::FieldType::String:
    case db::FieldType::Memo: return textNumber(f.asString());
    default: return std::nullopt;
    }
}

// The result as text, as a text field or a cell takes it.
QString resultText(const TfrmCalculator &calc, bool round2)
{
    // Returns the value in the engine's own number format, rounded to two places first when round2
    // is set.
    const double x = calc.GetValue();
    return CalculatorEngine::numberText(round2 ? RoundTo2DP(x) : x);
}

// Puts the calculator's result into the field.
void storeResult(db::Field &f, const TfrmCalculator &calc, bool round2)
{
    const double x = calc.GetValue();
    switch (f.type()) {
    case db::FieldType::Money: {
        // The display is decimal text: read it exactly.
        const auto exact = db::Money::parse(calc.displayText());
        // Going through a double could disturb the last digits, so the double is used only when
        // the display does not parse as money.
        const db::Money m = exact ? *exact : db::Money::fromDouble(x);
        f.setAsMoney(round2 ? RoundTo2DP(m) : m);
        break;
    }
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    // A whole-number field is rounded to the nearest integer whatever round2 says: 2.5 is stored
    // as 3.
    case db::FieldType::AutoInc: f.setAsInteger(qRound64(x)); break;
    case db::FieldType::Double: f.setAsFloat(round2 ? RoundTo2DP(x) : x); break;
    // String and memo fields land here and take the result as text.
    default: f.setAsString(resultText(calc, round2)); break;
    }
}

// Readies the calculator for a new value and runs it; true on "&Put Result".
bool runCalculator(TfrmCalculator &calc, double value)
{
    // The window is shared and keeps its state between uses, so the value and the tape are reset
    // at each opening.
    calc.SetValue(value);
    calc.ClearTape();
    // The pending key is played after the tape is cleared, so what it puts there is kept. It is
    // then forgotten and affects one opening only.
    if (pendingKey() != ckNone) {
        calc.DoKey(pendingKey());
        pendingKey() = ckNone;
    }
    calc.btnPut->setFocus();
    // Accepted comes from btnPut; closing the window in another way means that the callers store
    // nothing.
    return ui::prompter().runModal(calc) == QDialog::Accepted;
}

} // namespace

// The engine holds the value, memory and tape, and the widgets only show them. The tax rate goes
// to the engine and the title here, once, so a window keeps the rate it was built with.
TfrmCalculator::TfrmCalculator(double taxPercent, QWidget *parent) : QDialog(parent), engine_(taxPercent)
{
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Calculator  - GST @ ") + CalculatorEngine::numberText(taxPercent)
                   + QLatin1Char('%'));

    txtDisplay = new QLineEdit(this);
    txtDisplay->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay->setReadOnly(true);
    // The display never takes the focus; typing reaches the engine through the event filter.
    txtDisplay->setFocusPolicy(Qt::NoFocus);
    txtDisplay->setAlignment(Qt::AlignRight);
    txtDisplay->setAccessibleName(QStringLiteral("Display"));
    QFont big = txtDisplay->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    txtDisplay->setFont(big);

    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->setAlignment(Qt::AlignRight);

    auto *keys = new QGridLayout;
    keys->setSpacing(3);
    auto place = [&](QPushButton *b, int row, int col, int rows = 1, int cols = 1) {
        keys->addWidget(b, row, col, rows, cols);
    };
    // Two ways to make a button's handler: engineKey sends a key code through DoKey, the same path
    // as the keyboard, and engineAct calls an engine method that takes no arguments. Both end in
    // act(), so redrawing, beeps and errors are handled alike.
    auto engineKey = [this](int code) { return [this, code] { DoKey(code); }; };
    auto engineAct = [this](void (CalculatorEngine::*m)()) { return [this, m] { act([this, m] { (engine_.*m)(); }); }; };

    place(key(QStringLiteral("btnMC"), QStringLiteral("MC"), engineAct(&CalculatorEngine::memoryClear)), 0, 0);
    place(key(QStringLiteral("btnMR"), QStringLiteral("MR"), engineAct(&CalculatorEngine::memoryRecall)), 0, 1);
    place(key(QStringLiteral("btnMPlus"), QStringLiteral("M+"), engineAct(&CalculatorEngine::memoryAdd)), 0, 2);
    place(key(QStringLiteral("btnMMinus"), QStringLiteral("M-"), engineAct(&CalculatorEngine::memorySubtract)), 0, 3);
    place(key(QStringLiteral("btnM"), QStringLiteral("M"), engineAct(&CalculatorEngine::memoryStore)), 0, 4);
    place(key(QStringLiteral("btnCE"), QStringLiteral("CE"), engineAct(&CalculatorEngine::clearEntry)), 1, 0);
    place(key(QStringLiteral("btnC"), QStringLiteral("C"), engineKey(ckClear)), 1, 1);
    place(key(QStringLiteral("btnSqrt"), QString(QChar(0x221A)), engineAct(&CalculatorEngine::squareRoot)), 1, 2);
    place(key(QStringLiteral("btnPercent"), QStringLiteral("%"), engineKey(ckPercent)), 1, 3);
    place(key(QStringLiteral("btnDivide"), QString(QChar(0x00F7)), engineKey(ckDivide)), 1, 4);
    // A digit is its own key code. The rows run upwards as on a keypad: 7 goes to row 4 - 6 / 3 =
    // 2, column 0, and 1 to row 4, column 0.
    for (int d = 1; d <= 9; ++d)
        place(key(QStringLiteral("btn%1").arg(d), QString::number(d), engineKey(d)), 4 - (d - 1) / 3, (d - 1) % 3);
    place(key(QStringLiteral("btnTimes"), QString(QChar(0x00D7)), engineKey(ckTimes)), 2, 3);
    place(key(QStringLiteral("btnMinus"), QString(QChar(0x2212)), engineKey(ckMinus)), 3, 3);
    place(key(QStringLiteral("btnPlus"), QStringLiteral("+"), engineKey(ckPlus)), 4, 3);
    place(key(QStringLiteral("btnGSTPlus"), QStringLiteral("&GST+"), engineKey(ckTaxPlus),
              QStringLiteral("Add GST to the current value")),
          2, 4);
    place(key(QStringLiteral("btnGSTMinus"), QStringLiteral("G&ST-"), engineKey(ckTaxMinus),
              QStringLiteral("Subtract GST from  the current value")),
          3, 4);
    place(key(QStringLiteral("btnEquals"), QStringLiteral("="), engineKey(ckEquals)), 4, 4, 2, 1);
    place(key(QStringLiteral("btn0"), QStringLiteral("0"), engineKey(0)), 5, 0, 1, 2);
    place(key(QStringLiteral("btnPoint"), QStringLiteral("."), engineKey(ckPoint)), 5, 2);
    place(key(QStringLiteral("btnSign"), QStringLiteral("+/-"), engineAct(&CalculatorEngine::changeSign)), 5, 3);

    tapelist = new QListWidget(this);
    tapelist->setObjectName(QStringLiteral("tapelist"));
    tapelist->setAccessibleName(QStringLiteral("Tape"));
    tapelist->setFocusPolicy(Qt::NoFocus);
    tapelist->setWordWrap(true);
    tapelist->setSelectionMode(QAbstractItemView::NoSelection);
    tapelist->setMinimumWidth(170);
    tapelist->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *btnPrint = key(QStringLiteral("btnPrintTape"), QStringLiteral("Print Tape"), [this] { PrintTape(); },
                         QStringLiteral("Print Tape"));
    auto *btnErase = key(QStringLiteral("btnEraseTape"), QStringLiteral("Erase Tape"), [this] { act([this] { ClearTape(); }); },
                         QStringLiteral("Erase Tape"));

    // Built directly and not through key(), because its click ends the dialog instead of going to
    // the engine.
    btnPut = new QPushButton(QStringLiteral("&Put Result"), this);
    btnPut->setObjectName(QStringLiteral("btnPut"));
    btnPut->setToolTip(QStringLiteral("Put the value in the calculator window back into the table"));
    btnPut->setAutoDefault(false);
    connect(btnPut, &QPushButton::clicked, this, &QDialog::accept);

    auto *left = new QVBoxLayout;
    left->addWidget(txtDisplay);
    left->addWidget(lblMemory);
    left->addLayout(keys);
    auto *tapeButtons = new QHBoxLayout;
    tapeButtons->addWidget(btnPrint);
    tapeButtons->addWidget(btnErase);
    auto *right = new QVBoxLayout;
    right->addWidget(tapelist, 1);
    right->addLayout(tapeButtons);
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(btnPut);

    mniStayOnTop = new QAction(QStringLiteral("Stay on Top"), this);
    mniStayOnTop->setObjectName(QStringLiteral("mniStayOnTop"));
    mniStayOnTop->setCheckable(true);
    connect(mniStayOnTop, &QAction::toggled, this, [this](bool on) {
        // Qt hides a window when its flags change, so the visibility is read first and a window
        // that was showing is shown again.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    });
    addAction(mniStayOnTop);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The window sees every key first, whichever button has the focus.
    installEventFilter(this);
    // A key press goes to the widget with the focus before its window, so the children need the
    // filter too. This must come after they are all created: a widget added later would not be
    // covered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    refresh();
}

// Makes a calculator button and connects it to its action; the caller places it in a layout.
QPushButton *TfrmCalculator::key(const QString &name, const QString &caption, const std::function<void()> &action,
                                 const QString &hint)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one.
    b->setAutoDefault(false);
    b->setMinimumWidth(40);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    b->setAccessibleName(ui::plainCaption(caption));
    connect(b, &QPushButton::clicked, this, action);
    return b;
}

// The common path for button and keyboard actions: change the engine, redraw, then report what
// went wrong. An action that changes the engine outside it must call refresh() itself, as SetValue
// does.
void TfrmCalculator::act(const std::function<void()> &action)
{
    action();
    // The redraw comes before the message, so the display behind the message box already shows the
    // new state.
    refresh();
    if (engine_.takeBeep())
        QApplication::beep();
    const QString error = engine_.takeError();
    if (!error.isEmpty())
        ui::prompter().message(ui::MessageKind::Info, -1, error, ui::Button::Ok);
}

void TfrmCalculator::refresh()
{
    txtDisplay->setText(engine_.display());
    lblMemory->setText(CalculatorEngine::numberText(engine_.memory()));
    // The tape is rebuilt whole each time, so the list cannot drift from the engine's lines.
    tapelist->clear();
    for (const QString &line : engine_.tape()) {
        // Giving the list as parent adds the item to it and hands over ownership.
        auto *item = new QListWidgetItem(line, tapelist);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    tapelist->scrollToBottom();
}

void TfrmCalculator::DoKey(int key)
{
    act([this, key] { engine_.doKey(key); });
}

void TfrmCalculator::SetValue(double x)
{
    engine_.setValue(x);
    refresh();
}

double TfrmCalculator::GetValue() const
{
    return engine_.value();
}

QString TfrmCalculator::displayText() const
{
    // This is the text that storeResult parses for money fields, so it has to stay plain decimal
    // text.
    return engine_.display();
}

void TfrmCalculator::ClearTape()
{
    engine_.clearTape();
    refresh();
}

QStringList TfrmCalculator::tapeLines() const
{
    return engine_.tape();
}

void TfrmCalculator::PrintTape()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The dialog writes the user's choices into printer; cancelling prints nothing.
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QFont font(QStringLiteral("Courier"), 10, QFont::Bold);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    painter.setFont(font);
    // Measured against the printer, so line heights are in the same device pixels as bottom.
    const QFontMetrics metrics(font, &printer);
    const int bottom = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    // drawText places text by its baseline; starting one ascent down keeps the first line of a
    // page whole.
    int y = metrics.ascent();
    for (const QString &line : TapePrintout(engine_.tape(), QDateTime::currentDateTime())) {
        if (y > bottom) {
            printer.newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += metrics.lineSpacing();
    }
    painter.end();
}

bool TfrmCalculator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *e = static_cast<QKeyEvent *>(event);
        // There are three outcomes: -1 closes the window without a result, ckNone leaves the key
        // to Qt, and any other code goes to the engine.
        const int code = CalcKeyCode(e->key(), e->modifiers());
        if (code == -1) {
            reject();
            return true;
        }
        if (code != ckNone) {
            DoKey(code);
            // Returning true stops the key here; otherwise the focused button could act on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- entry routines ------------------------------------------------------------

double CalculatorTaxPercent(const db::ConnectionPtr &con)
{
    if (!con)
        return kDefaultTaxPercent;
    // A failed query must not keep the calculator from opening, so the error is swallowed and the
    // default rate returned.
    try {
        db::Query q(con, QStringLiteral("SELECT FEDTAX FROM Sys"));
        q.open();
        // A rate never set (a new dataset) reads as 0.
        if (!q.isEmpty())
            return q.fieldByName(QStringLiteral("FEDTAX")).isNull() ? 0.0 : q.fieldByName(QStringLiteral("FEDTAX")).asFloat();
    } catch (const std::exception &) {
        // No settings row to read: the usual rate.
    }
    return kDefaultTaxPercent;
}

TfrmCalculator &Calculator(const db::ConnectionPtr &con)
{
    // One window without a parent is built on first use and kept. The connection matters only at
    // that moment: later calls get the same window and rate whatever they pass. If the window is
    // deleted, the QPointer turns null and the next call builds another.
    static QPointer<TfrmCalculator> calc;
    if (!calc)
        calc = new TfrmCalculator(CalculatorTaxPercent(con));
    return *calc;
}

void SetCalcPendingKey(int key)
{
    pendingKey() = key;
}

namespace {

// The calculator's steps over one field of a data-aware control: a field
// that is calculated, read-only or not a number gets no calculator; the
// dataset goes into edit and, on "&Put Result", the field gets the result.
bool CalcField(db::Field *field, bool round2, const db::ConnectionPtr &con)
{
    if (!field || field->kind() != db::FieldKind::Data || field->readOnly)
        return false;
    db::DataSet &ds = field->dataSet();
    // An empty dataset that is only being browsed has no row to edit, while one in insert state
    // has its new row.
    if (ds.isReadOnly() || !ds.canModify() || (ds.state() == db::DataSetState::Browse && ds.isEmpty()))
        return false;
    // The start value is read before edit() is called, so a field without a usable number leaves
    // the dataset's state alone.
    const auto start = fieldNumber(*field);
    if (!start)
        return false;
    TfrmCalculator &calc = Calculator(con);
    // A dataset already in edit or insert is left as it is. Nothing here posts or cancels, so the
    // row stays open for the caller on either outcome.
    if (ds.state() != db::DataSetState::Edit && ds.state() != db::DataSetState::Insert)
        ds.edit();
    if (!runCalculator(calc, *start))
        return false;
    storeResult(*field, calc, round2);
    return true;
}

} // namespace

bool CalcGridField(ui::DBGrid *grid, int key, Qt::KeyboardModifiers, bool round2, const db::ConnectionPtr &con)
{
    // False covers another key, a refused field and a cancelled calculator alike; the modifiers
    // play no part.
    if (key != Qt::Key_F5 || !grid || !grid->dataSetModel())
        return false;
    // The grid's current column chooses the field, and CalcField turns away a null one.
    return CalcField(grid->dataSetModel()->fieldAt(grid->currentIndex().column()), round2, con);
}

bool CalcKeyPopup(ui::DBEdit *edit, int key, Qt::KeyboardModifiers, bool round2, const db::ConnectionPtr &con)
{
    if (key != Qt::Key_F5 || !edit)
        return false;
    const bool stored = CalcField(edit->link().field(), round2, con);
    // The control is told to read its field again only when a result was stored.
    if (stored)
        emit edit->link().refresh();
    return stored;
}

bool ShowCalculator(double &value, const db::ConnectionPtr &con)
{
    TfrmCalculator &calc = Calculator(con);
    // The value serves as both start and result, and a cancelled calculator leaves it as it was.
    if (!runCalculator(calc, value))
        return false;
    value = calc.GetValue();
    return true;
}

bool CalcCellText(const QString &text, bool round2, QString &result, const db::ConnectionPtr &con)
{
    const auto start = textNumber(text);
    // On false, for unreadable text or a cancelled calculator, result is not touched.
    if (!start)
        return false;
    TfrmCalculator &calc = Calculator(con);
    if (!runCalculator(calc, *start))
        return false;
    result = resultText(calc, round2);
    return true;
}

// Builds the printed lines from its arguments alone, so the caller supplies the time and the page
// breaks.
QStringList TapePrintout(const QStringList &tape, const QDateTime &when)
{
    QStringList lines;
    lines << QStringLiteral("Calculator Tape Printout for ") + when.toString(QStringLiteral("dddd, MMMM d, yyyy  hh:mm AP"))
          << QString();
    for (int i = 0; i < tape.size(); ++i) {
        const QString &t = tape.at(i);
        const bool endsInDigit = !t.isEmpty() && t.back().isDigit();
        // The two widths line up the figures: "12.50" is padded to 25, and "12.50 +" to 27, so its
        // last digit also falls in column 25 with the sign after it. A longer line is kept whole.
        lines << QStringLiteral("Line ") + QStringLiteral("%1").arg(i + 1, 4) + t.rightJustified(endsInDigit ? 25 : 27);
    }
    lines << QString() << QStringLiteral("*** End ***");
    return lines;
}

namespace {

// Every line grid's F5 opens this calculator, at the rate of the program's
// own dataset; installed as the kit is loaded, so no window wires it.
[[maybe_unused]] const bool gridCalculatorInstalled = [] {
    ui::SetGridCalculator([](const QString &start, bool round2, QString &result) {
        // Looked up at each F5 and not at load time, when this initialiser runs. Without a
        // settings module the connection is empty, and a calculator built then uses the default
        // rate.
        const TdmSys *sys = dmSys();
        return CalcCellText(start, round2, result, sys ? sys->MainCon() : db::ConnectionPtr());
    });
    // The value itself carries nothing; the constant exists so that its initialiser runs at load.
    return true;
}();

} // namespace

} // namespace zarn
