#pragma once

#include "ui/widgets/captioned.h"

#include <QWidget>

namespace ui {

// The root of a control band. It bounds the reach of radio-button groups: checking a button
// unchecks only the buttons of its group inside the same band. A caption of its own may name it
// for assistive tools.
class Band : public QWidget, public Captioned
{
    Q_OBJECT

public:
    explicit Band(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

// The nearest band among `widget` and its ancestors, or nullptr.
Band* bandOf(const QWidget* widget);

} // namespace ui
