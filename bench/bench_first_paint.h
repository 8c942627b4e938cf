/*
 * Records once, on a view's first viewport paint, the row count its model reports and the
 * milliseconds on a caller-owned running timer. The grid and timer must outlive this object.
 */
#pragma once

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <algorithm>

namespace dv::bench {

// Notes the time and the rows a grid had read when it first paints.
class FirstPaint : public QObject
{
public:
    FirstPaint(QAbstractItemView& grid, const QElapsedTimer& timer) : m_grid(grid), m_timer(timer)
    {
        grid.viewport()->installEventFilter(this);
    }
    bool painted() const { return m_rows >= 0; }
    int rows() const { return m_rows; }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted()) {
            m_rows = m_grid.model()->rowCount();
            m_ms = m_timer.nsecsElapsed() / 1e6;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView& m_grid;
    const QElapsedTimer& m_timer;
    // -1 means not yet painted; later paints leave both figures as first recorded.
    int m_rows = -1;
    double m_ms = 0;
};

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count this takes the upper middle: four figures give index 2.
    return values.at(values.size() / 2);
}

} // namespace dv::bench
