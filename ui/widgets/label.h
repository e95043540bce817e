#pragma once

#include <QWidget>

namespace ui {

// A caption: left-aligned, centred vertically, wrapped at word boundaries within the box; the
// last line that fits is cut at a character and ended with "…" when text remains. It does not
// take the pointer: presses go to whatever lies beneath.
class Label : public QWidget
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    // The lines as drawn, top to bottom: as many as the height holds, and always at least one.
    QStringList shownLines() const;

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace ui
