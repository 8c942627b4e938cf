#include "shell/scrolling_lines.h"

#include "shell/command_connection.h"

#include <QPainter>

namespace dv {

ScrollingLines::ScrollingLines(QStringList lines, QWidget* parent)
    : QWidget(parent), m_lines(std::move(lines))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_timer.setInterval(40);
    connectCommand(&m_timer, &QTimer::timeout, this, [this] {
        ++m_offset;
        update();
    });
}

void ScrollingLines::showEvent(QShowEvent* event)
{
    // The first lines are in view from the start.
    if (m_offset == 0)
        m_offset = height() - 6;
    m_timer.start();
    QWidget::showEvent(event);
}

void ScrollingLines::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ScrollingLines::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    const int lineHeight = fontMetrics().height() + 2;
    // The lines enter at the bottom, leave at the top and come round again.
    const int cycle = height() + lineHeight * int(m_lines.size());
    const int top = height() - (m_offset % qMax(cycle, 1));
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line(0, top + i * lineHeight, width(), lineHeight);
        if (line.intersects(rect()))
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, m_lines.at(i));
    }
}

} // namespace dv
