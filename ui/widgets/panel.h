#pragma once

#include "ui/widgets/captioned.h"

#include <QWidget>

namespace ui {

// A light grey frame with a thin border, drawn under the widgets placed inside it. Presses on
// it stop here and do nothing.
class Panel : public QWidget, public Captioned
{
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace ui
