/*
 * Overrides the spin box's stepping so the arrows move only between the lowest value and the
 * limit, while the range itself stays 0 to the int maximum, so typed values are not clamped.
 */
#include "dealers/screens/quantity_box.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>

namespace dv {

QuantityBox::QuantityBox(int lowest) : m_lowest(lowest)
{
    setRange(0, std::numeric_limits<int>::max());
    setValue(lowest);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 36);
}

void QuantityBox::setTypingAllowed(bool on)
{
    // The spin box's own read-only mode would stop the arrows too.
    lineEdit()->setReadOnly(!on);
}

void QuantityBox::stepBy(int steps)
{
    // Summed in 64 bits so a large step near the int maximum cannot overflow; the clamp's top
    // never falls below m_lowest, so a limit of 0 holds the arrows at the lowest value.
    const qint64 next = qint64(value()) + qint64(steps) * singleStep();
    setValue(int(std::clamp<qint64>(next, m_lowest, std::max(m_lowest, m_limit))));
    selectAll();
}

QAbstractSpinBox::StepEnabled QuantityBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() > m_lowest)
        enabled |= StepDownEnabled;
    if (value() < m_limit)
        enabled |= StepUpEnabled;
    return enabled;
}

} // namespace dv
