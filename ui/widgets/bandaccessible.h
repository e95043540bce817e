#pragma once

#include <QAccessibleWidget>

namespace ui {

// What every widget kind of a band tells assistive tools, beneath its own kind's interface: its
// place on the screen through the band's turn, the window the band is seen in, its children
// without the backgrounds, and the caption that labels it.
class BandAccessible : public QAccessibleWidget
{
public:
    BandAccessible(QWidget* widget, QAccessible::Role role);

    QRect rect() const override;
    QWindow* window() const override;
    QAccessible::State state() const override;

    // A caption labels the shown control it speaks of, and the control is labelled by it, so
    // that tools read the caption with the control rather than as a stray word.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

protected:
    // A tool acts for the user only on what the user could reach: a control shown and enabled.
    static bool operable(const QWidget* widget);

private:
    QList<QWidget*> children() const;
};

} // namespace ui
