/*
 * Answers prompt requests with Qt dialogs: messages, text, passwords, dates, file names, and
 * dialogs the caller has built. Each request blocks in a modal event loop until the user is done,
 * and a cancelled input comes back as nullopt, distinct from an accepted empty text. dialogOwner
 * chooses the window that a prompt belongs to, and message boxes share the title kept by
 * setMessageTitle.
 */
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QWindow>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace zarn::ui {

namespace {

QWidget *dialogParent()
{
    return dialogOwner();
}

QString &messageTitle()
{
    static QString title;
    return title;
}

// Read in both directions: to add the requested buttons and to translate the pressed one back. A
// button without a row here would be neither shown nor recognised.
constexpr std::pair<Button, QMessageBox::StandardButton> buttonMap[] = {
    {Button::Ok, QMessageBox::Ok},       {Button::Yes, QMessageBox::Yes},
    {Button::No, QMessageBox::No},       {Button::Cancel, QMessageBox::Cancel},
    {Button::Abort, QMessageBox::Abort}, {Button::Retry, QMessageBox::Retry},
    {Button::Ignore, QMessageBox::Ignore},
};

} // namespace

QWidget *dialogOwner()
{
    // The modal widget comes first because it blocks input to the windows beneath it, so a further
    // prompt has to belong to it.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    // No window is active (another program has the focus): the main window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

void setMessageTitle(const QString &title)
{
    // Applies to messages opened from now on; an empty title brings back the application's display
    // name.
    messageTitle() = title;
}

Button WidgetPrompter::doMessage(MessageKind kind, int number, const QString &text, Buttons buttons)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Error: icon = QMessageBox::Critical; break;
    case MessageKind::Confirm: icon = QMessageBox::Question; break;
    default: break;
    }
    // A copy, so the number added below does not pile up in the shared title. Number 42 adds "
    // [42]", 0 is shown too, and a negative number adds nothing.
    QString title = messageTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : messageTitle();
    // The number lets a user quote the message to support.
    if (number >= 0)
        title += QStringLiteral(" [%1]").arg(number);

    QMessageBox box(icon, title, text, QMessageBox::NoButton, dialogParent());
    for (const auto &[b, sb] : buttonMap)
        if (buttons.testFlag(b))
            box.addButton(sb);
    // The first of these on offer answers Enter: with Yes and No it is Yes.
    for (Button b : {Button::Ok, Button::Yes, Button::Retry})
        if (buttons.testFlag(b)) {
            for (const auto &[mb, sb] : buttonMap)
                if (mb == b)
                    box.setDefaultButton(sb);
            break;
        }
    // The first of these on offer answers Escape: Cancel for Yes, No and Cancel, but No for Yes
    // and No. The buttons must have been added by now, as box.button finds only those in the box.
    for (Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ignore})
        if (buttons.testFlag(b)) {
            for (const auto &[mb, sb] : buttonMap)
                if (mb == b)
                    box.setEscapeButton(box.button(sb));
            break;
        }
    // Captions can be set only once the buttons exist; those for buttons not in this box are
    // skipped. The result is unaffected, as it is read from the standard button and not from its
    // text.
    for (auto it = buttonCaptions().begin(); it != buttonCaptions().end(); ++it)
        for (const auto &[b, sb] : buttonMap)
            if (b == it.key())
                if (QAbstractButton *button = box.button(sb))
                    button->setText(it.value());
    box.exec();
    // With no clicked button this is NoButton, which matches no row, so control falls through to
    // the escape answer.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto &[b, sb] : buttonMap)
        if (sb == pressed)
            return b;
    // Closed by the window manager: the escape answer.
    for (Button b : {Button::Cancel, Button::No, Button::Abort, Button::Ignore, Button::Ok})
        if (buttons.testFlag(b))
            return b;
    // The caller must be ready for Cancel even where it did not offer it.
    return Button::Cancel;
}

std::optional<QString> WidgetPrompter::doInputText(int number, const QString &caption, const QString &prompt,
                                                   const QString &defaultValue)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultValue);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QString> WidgetPrompter::doInputPassword(int, const QString &caption, const QString &prompt)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    // Only the display is masked; the text is returned as typed.
    dlg.setTextEchoMode(QLineEdit::Password);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

std::optional<QDate> WidgetPrompter::doPickDate(const QString &caption, const QDate &defaultDate)
{
    QDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    // The layout and controls are children of the dialog on the stack and go with it, so the date
    // is read before returning.
    auto *layout = new QVBoxLayout(&dlg);
    auto *calendar = new QCalendarWidget(&dlg);
    calendar->setAccessibleName(caption);
    // An invalid default, such as a null date, opens the calendar on today.
    calendar->setSelectedDate(defaultDate.isValid() ? defaultDate : QDate::currentDate());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    // A double-click or Enter on a day accepts at once; a single click only selects it.
    QObject::connect(calendar, &QCalendarWidget::activated, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Lets the arrow keys move through the days straight away.
    calendar->setFocus();
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

std::optional<QString> WidgetPrompter::doOpenFile(const QString &caption, const QString &dir, const QString &filter)
{
    const QString name = QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> WidgetPrompter::doSaveFile(const QString &caption, const QString &dir, const QString &filter)
{
    // Qt itself asks before an existing file is chosen here, so a returned name may already exist
    // with the user's consent.
    const QString name = QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<Prompter::OpenedFile> WidgetPrompter::doOpenFileOfferingReadOnly(const QString &caption,
                                                                              const QString &dir,
                                                                              const QString &filter)
{
    // Qt's own dialog, since a desktop's native one cannot carry our box.
    QFileDialog dlg(dialogParent(), caption, dir, filter);
    // Must come before layout() is used below, because Qt builds the widgets and their layout only
    // for its own dialog.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog owns the box, so its state has to be read while dlg is still alive.
    auto *readOnly = new QCheckBox(QFileDialog::tr("Open as &read-only"), &dlg);
    readOnly->setObjectName(QStringLiteral("cbOpenReadOnly"));
    readOnly->setAccessibleName(QStringLiteral("Open as read-only"));
    if (auto *grid = qobject_cast<QGridLayout *>(dlg.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dlg.layout())
        dlg.layout()->addWidget(readOnly);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    // ExistingFile mode limits the choice to one file, so the first is the whole selection.
    return OpenedFile{dlg.selectedFiles().constFirst(), readOnly->isChecked()};
}

// A dialog that has a parent already gets its place from Qt and is run as it is.
int WidgetPrompter::doRunModal(QDialog &dialog)
{
    // A form made without a parent still belongs to its owner's window, so
    // that the window manager keeps it above and with that window.
    if (!dialog.parentWidget())
        if (QWidget *owner = dialogOwner(); owner && owner != &dialog) {
            // Forces the native window into being; before that windowHandle() may be null and
            // there would be nothing to attach.
            dialog.winId();
            if (QWindow *handle = dialog.windowHandle())
                handle->setTransientParent(owner->window()->windowHandle());
        }
    return dialog.exec();
}

} // namespace zarn::ui
