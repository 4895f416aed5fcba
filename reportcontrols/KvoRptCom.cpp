/*
 * Supplies the base group box, a windowless item that contributes just a footer line, and a form
 * built from such items.
 */
#include "zarn/reportcontrols/KvoRptCom.h"

namespace zarn::reportcontrols {

TKvoRptGroupBox::TKvoRptGroupBox(QWidget *parent) : QGroupBox(parent) {}

TKvoRptNVC::TKvoRptNVC(QObject *owner) : QObject(owner) {}

QString TKvoRptNVC::GetFooterStr() const
{
    QString text;
    if (OnGetFooter)
        OnGetFooter(const_cast<TKvoRptNVC *>(this), text);
    return DisplayLabel + QStringLiteral(" : ") + text;
}

std::unique_ptr<TKvoRptForm> OptionLinesForm(const QList<std::pair<QString, QString>> &lines, QWidget *owner)
{
    auto form = std::make_unique<TKvoRptForm>(owner);
    for (const auto &[label, text] : lines) {
        // The form owns its lines, and each callback holds its own copy of the text, so the
        // caller's list may go away.
        auto *line = new TKvoRptNVC(form.get());
        line->DisplayLabel = label;
        line->OnGetFooter = [text](QObject *, QString &out) { out = text; };
    }
    return form;
}

} // namespace zarn::reportcontrols
