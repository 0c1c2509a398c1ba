#pragma once
// A rubber band drawn on a transparent layer above the 3-D view, so moving it
// repaints the layer alone and never the scene. Points are renderer pixels.

#include "platform/CPoint.h"

#include <QColor>
#include <QWidget>

#include <vector>

class RubberBand : public QWidget {
public:
    explicit RubberBand(QWidget* view);

    // A lasso: solid segments in order and a dashed closing segment.
    void ShowLasso(const std::vector<CPoint>& points, const QColor& color);
    // A box from corner to corner.
    void ShowBox(const CPoint& from, const CPoint& to, const QColor& color);
    void Erase();
    bool IsShown() const { return !m_points.empty(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<CPoint> m_points;
    bool m_box = false;
    QColor m_color;
};
