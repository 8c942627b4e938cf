#pragma once

#include "report/page_model.h"

#include <QWidget>

namespace dv {

// Shows one page of a laid-out report on a sheet of paper at a given zoom.
class PreviewPageView : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPageView(QWidget* parent = nullptr);

    void setPage(const report::Page* page, const QSizeF& paperSize);
    // Screen pixels per point.
    void setScale(qreal pixelsPerPoint);
    qreal scale() const { return m_scale; }
    QSize sizeHint() const override;

    // Room left round the sheet, in pixels.
    static constexpr int border = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const report::Page* m_page = nullptr;
    QSizeF m_paper;
    qreal m_scale = 1;
};

} // namespace dv
