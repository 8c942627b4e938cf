#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace dv {

// A box whose text lines scroll upwards without end, one pixel at a time.
class ScrollingLines : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollingLines(QStringList lines, QWidget* parent = nullptr);

    const QStringList& lines() const { return m_lines; }
    QSize sizeHint() const override { return {260, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QStringList m_lines;
    QTimer m_timer;
    int m_offset = 0;
};

} // namespace dv
