/*
 * Switches a dialog from its parameter panel to its chart panel and makes it a resizable, centred
 * window with a maximise button.
 */
#include "zarn/charts/ChartFace.h"

#include "zarn/base/KvoUtil.h"

#include <QLayout>
#include <QWidget>

namespace zarn::charts {

void ShowChartFace(QWidget *dialog, QWidget *parameterPanel, QWidget *chartPanel, QSize clientSize,
                   QSize minimumSize)
{
    if (!dialog)
        return;
    const bool wasVisible = dialog->isVisible();
    if (wasVisible)
        dialog->hide();
    if (parameterPanel)
        parameterPanel->hide();
    if (chartPanel)
        chartPanel->show();
    // A fixed dialog border was a fixed size or a fixed-size layout; both go.
    if (QLayout *layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    // Changing a window flag hides a visible window, hence the hide before and the show at the
    // end.
    dialog->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    dialog->setMinimumSize(minimumSize);
    // The old maximum has to go before the resize, which it would otherwise cap.
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog->resize(clientSize.expandedTo(minimumSize));
    CenterForm(dialog);
    if (wasVisible)
        dialog->show();
}

} // namespace zarn::charts
