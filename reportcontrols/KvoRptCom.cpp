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

} // namespace zarn::reportcontrols
