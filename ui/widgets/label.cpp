#include "ui/widgets/label.h"

#include "ui/widgets/widgetfont.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

const QChar ellipsis(0x2026);

QString withoutTrailingSpace(QString line)
{
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

} // namespace

Label::Label(QWidget* parent)
    : Label(QString(), parent)
{}

Label::Label(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setFont(widgetFont());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Label::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
    // Assistive tools call a label by its text.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    emit textChanged(m_text);
}

QStringList Label::shownLines() const
{
    const QFontMetricsF fm(font());
    const double boxWidth = std::max(width(), 1);
    const int maxLines = std::max(1, int(std::floor((height() - fm.height()) / fm.lineSpacing())) + 1);

    // Only the start of a very long text can ever be seen; laying out all of it would make a
    // megabyte of text cost seconds on every paint.
    const qsizetype cap = 4096 + qsizetype(maxLines) * qsizetype(boxWidth) * 4;
    QString text = m_text.left(cap);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    QStringList lines;
    int lastStart = 0;
    bool remains = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (lines.size() == maxLines) {
            remains = true;
            break;
        }
        line.setLineWidth(boxWidth);
        lastStart = line.textStart();
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    remains = remains || text.size() < m_text.size();

    for (QString& line : lines)
        line = withoutTrailingSpace(line);
    if (remains && !lines.isEmpty()) {
        // The last line that fits carries the rest of the text, cut where it leaves the box.
        QString rest = text.mid(lastStart);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        QString cut = fm.elidedText(rest, Qt::ElideRight, boxWidth);
        if (!cut.endsWith(ellipsis)) // only when the cap above cut the text
            cut = fm.elidedText(rest + QString(int(boxWidth), QLatin1Char('M')), Qt::ElideRight, boxWidth);
        lines.last() = cut;
    }
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

void Label::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setPen(Qt::black);
    const QFontMetricsF fm(font());
    const QStringList lines = shownLines();
    const double blockHeight = (lines.size() - 1) * fm.lineSpacing() + fm.height();
    const double top = std::round((height() - blockHeight) / 2.0);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QPointF(0.0, top + fm.ascent() + i * fm.lineSpacing()), lines.at(i));
}

} // namespace ui
