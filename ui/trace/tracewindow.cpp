/*
 * Shows one bus trace as an oscilloscope, a cursor reading, a table of fields and a line of
 * counts, and lets the user copy or save them. The trace, the mask, the bit rate and the cursor
 * live in the TraceView; the window reads them back from it, so each setter updates the view first
 * and then the texts that depend on it. Cursor and table row follow one another: cursorMoved leads
 * to followCursor(), and a row the user selects moves the cursor, with guards on both ways against
 * a loop. Zooming scales from sizes recorded at the end of the constructor.
 */
#include "ui/trace/tracewindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/trace/tracepalette.h"
#include "ui/trace/traceview.h"

#include <algorithm>

namespace ui {

namespace {

// A whole number of µs has no decimals, anything else has one: 222 reads 222 and 12.5 reads 12.5,
// with the locale's decimal separator. The test is made before rounding, so 2.04 reads 2.0 and not
// 2.
QString microseconds(double v) { return QLocale().toString(v, 'f', v == std::floor(v) ? 0 : 1); }

// Integer division: 500000 gives 500 kbit/s, and a rate that is no multiple of 1000 loses its
// remainder.
QString kilobits(int bitRate) { return TraceWindow::tr("%1 kbit/s").arg(bitRate / 1000); }

// The order must match the header labels set in the constructor and the header line in copyText().
// columnCount stays last, since its value is the number of columns.
enum Column { fieldColumn, bitsColumn, valueColumn, positionColumn, columnCount };

} // namespace

// The order matters: the widgets exist before they are laid out and chained for the Tab key, the
// signals are connected before the first rate is checked, and the unscaled sizes are recorded at
// the end, once fonts and layouts are set.
TraceWindow::TraceWindow(const QList<int>& bitRates, QWidget* parent)
    : QWidget(parent)
    , m_bitRates(bitRates)
{
    m_headingLabel = new QLabel(this);
    QFont headingFont = m_headingLabel->font();
    headingFont.setBold(true);
    // The same factor as in setZoom(), which computes the heading's font again from the window's:
    // a 10 pt font gives a 12 pt heading.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    m_headingLabel->setFont(headingFont);
    m_headingLabel->setWordWrap(true);
    m_counts = new QLabel(this);
    m_counts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_counts->setWordWrap(true);

    auto* rateLabel = new QLabel(tr("Débit :"), this);
    m_rate = new QButtonGroup(this);
    for (int i = 0; i < m_bitRates.size(); ++i) {
        auto* button = new QRadioButton(kilobits(m_bitRates[i]), this);
        button->setAccessibleDescription(tr("Débit du bus"));
        // The button's id is its index in m_bitRates; the toggle handler, setBitRate() and
        // bitRateButtons() all rely on it.
        m_rate->addButton(button, i);
    }

    auto* zoomIn = new QPushButton(tr("Zoom +"), this);
    auto* zoomOut = new QPushButton(tr("Zoom −"), this);
    auto* all = new QPushButton(tr("&Toute la trame"), this);
    zoomIn->setAccessibleName(tr("Zoom avant"));
    zoomOut->setAccessibleName(tr("Zoom arrière"));
    // Hidden until the owner offers zooms.
    m_zoomLabel = new QLabel(tr("Zoom de l'&affichage :"), this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setAccessibleName(tr("Zoom de l'affichage"));
    // As the box's buddy, the label passes the focus to it when its Alt shortcut is pressed.
    m_zoomLabel->setBuddy(m_zoomBox);
    m_zoomLabel->hide();
    m_zoomBox->hide();
    m_copy = new QPushButton(tr("&Copier"), this);
    m_copy->setToolTip(tr("Copie la suite de bits (bits de bourrage entre crochets) et le tableau des champs dans "
                          "le presse-papiers"));
    m_save = new QPushButton(tr("&Enregistrer…"), this);
    m_save->setToolTip(tr("Enregistre la trame : image PNG de l'oscilloscope tel qu'il est affiché, tableau CSV pour "
                          "tableur ou fiche de TP PDF (Ctrl+S)"));
    m_save->setAccessibleDescription(
        tr("Ouvre une fenêtre pour choisir le fichier et le format : image PNG, tableau CSV ou fiche de TP PDF"));

    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("legend"));
    m_legend->setWordWrap(true);

    m_view = new TraceView(this);
    m_view->setAccessibleName(tr("Oscilloscope"));
    m_reading = new QLabel(this);
    m_reading->setAccessibleName(tr("Lecture du curseur"));
    m_reading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reading->setWordWrap(true);

    m_table = new QTableWidget(0, columnCount, this);
    m_table->setAccessibleName(tr("Champs de la trame"));
    m_table->setHorizontalHeaderLabels({tr("Champ"), tr("Bits"), tr("Valeur"), tr("Position")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Tab then leaves the table for the next control instead of stepping through the cells; the
    // arrow keys still move between rows.
    m_table->setTabKeyNavigation(false);
    // eventFilter() waits for the table's FocusIn, to bring its current cell to the row
    // followCursor() selected.
    m_table->installEventFilter(this);

    auto* top = new QHBoxLayout;
    // Kept so that addTool() can insert further widgets into this row.
    m_tools = top;
    top->addWidget(rateLabel);
    for (QAbstractButton* button : m_rate->buttons())
        top->addWidget(button);
    top->addSpacing(12);
    top->addWidget(zoomIn);
    top->addWidget(zoomOut);
    top->addWidget(all);
    top->addStretch(1);
    top->addWidget(m_zoomLabel);
    top->addWidget(m_zoomBox);
    top->addSpacing(12);
    top->addWidget(m_copy);
    top->addWidget(m_save);

    auto* plotArea = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plotArea);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    plotLayout->addWidget(m_view, 1);
    plotLayout->addWidget(m_reading);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(plotArea);
    split->addWidget(m_table);
    // Extra height is shared 3 to 2 between the scope and the table: of 50 px more, the scope
    // takes 30 and the table 20.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);
    split->setSizes({420, 240});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_headingLabel);
    layout->addWidget(m_counts);
    layout->addLayout(top);
    layout->addWidget(m_legend);
    // The oscilloscope over the table and, at their right, the caller's panels.
    m_sidePanels = new QHBoxLayout;
    // The stretch of 1 gives the splitter the width left over; side panels are added later without
    // stretch, at a fixed width.
    m_sidePanels->addWidget(split, 1);
    layout->addLayout(m_sidePanels, 1);

    // Each call places its second widget right after its first, so the pairs must run in the order
    // wanted. With no bit rates there is no last button to start from. addSidePanel() later puts
    // its controls between the view and the table.
    if (!m_rate->buttons().isEmpty())
        setTabOrder(m_rate->buttons().last(), zoomIn);
    setTabOrder(zoomIn, zoomOut);
    setTabOrder(zoomOut, all);
    setTabOrder(all, m_zoomBox);
    setTabOrder(m_zoomBox, m_copy);
    setTabOrder(m_copy, m_save);
    setTabOrder(m_save, m_view);
    setTabOrder(m_view, m_table);

    connect(m_rate, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change of rate toggles two buttons, the old one off and the new one on; only the
        // second counts, so the work is done once.
        if (!checked || id < 0 || id >= m_bitRates.size())
            return;
        // The view takes the rate first because countsText() reads it from there; the signal goes
        // last, so that a listener finds the window already up to date.
        m_view->setBitRate(m_bitRates[id]);
        updateCounts();
        emit bitRateChanged(m_bitRates[id]);
    });
    connect(zoomIn, &QPushButton::clicked, m_view, &TraceView::zoomIn);
    connect(zoomOut, &QPushButton::clicked, m_view, &TraceView::zoomOut);
    connect(all, &QPushButton::clicked, m_view, &TraceView::showAll);
    connect(m_copy, &QPushButton::clicked, this, &TraceWindow::copy);
    connect(m_save, &QPushButton::clicked, this, &TraceWindow::save);
    // activated comes from the user's choice, not from setCurrentIndex(). The box merely asks for
    // a zoom; the sizes change when setZoom() is called.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        const QVariant percent = m_zoomBox->itemData(index);
        if (percent.isValid())
            emit zoomRequested(percent.toInt());
    });
    connect(m_view, &TraceView::cursorMoved, this, &TraceWindow::followCursor);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> selected = m_table->selectedItems();
        if (selected.isEmpty())
            return;
        const int row = selected.first()->row();
        const Trace& t = m_view->trace();
        // The cursor moves only if it lies outside the chosen field; otherwise selecting the row
        // of the field under it would throw it back to the first bit. The row is checked against
        // the trace because, while setTrace() runs, the table can still hold the former trace's
        // rows.
        if (row < t.fields.size() && t.bits.value(m_view->cursorBit()).field != row)
            m_view->setCursorBit(t.fields[row].first);
    });
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, &TraceWindow::save);

    // The last rate of the list is the initial one. Checking its button runs the handler connected
    // above, which also fills the counts. Nothing outside can be listening to bitRateChanged yet,
    // so an owner reads the initial rate from bitRate(). With an empty list the view keeps its own
    // default rate.
    if (!m_bitRates.isEmpty()) {
        m_rate->buttons().last()->setChecked(true);
        m_view->setBitRate(m_bitRates.last());
    }
    resize(1000, 720);

    // From here on, the sizes at 100 %. setZoom() multiplies these and not the current ones, so
    // going through several zooms adds up no rounding errors.
    m_font = font();
    // The headers may have a font of their own from the platform's theme, which the window's
    // font does not reach.
    m_headerFont = m_table->horizontalHeader()->font();
    m_rowHeight = m_table->verticalHeader()->defaultSectionSize();
    // The casts give the two layouts a common type, which the braced list needs.
    for (QBoxLayout* l : {static_cast<QBoxLayout*>(layout), static_cast<QBoxLayout*>(top)}) {
        m_margins.append({l, l->contentsMargins()});
        m_spacings.append({l, l->spacing()});
    }
}

void TraceWindow::setZoomSteps(const QList<int>& percents)
{
    // Emptying and refilling the box changes its current index, which must not look like a choice.
    const QSignalBlocker quiet(m_zoomBox);
    m_zoomBox->clear();
    for (int percent : percents)
        m_zoomBox->addItem(tr("%1 %").arg(percent), percent);
    // findData() gives -1 when the current zoom is not among the steps, and the box then shows no
    // choice.
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    m_zoomLabel->setVisible(!percents.isEmpty());
    m_zoomBox->setVisible(!percents.isEmpty());
}

void TraceWindow::setZoom(int percent)
{
    // A zoom of zero or less would give fonts and lines no usable size, so it is ignored.
    if (percent <= 0)
        return;
    {
        // Done even when the zoom stays the same: if the user picked 150 and the owner answers
        // with setZoom(100), the box returns to 100 %.
        const QSignalBlocker quiet(m_zoomBox);
        m_zoomBox->setCurrentIndex(m_zoomBox->findData(percent));
    }
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    const double z = percent / 100.0;
    // A font is sized in pixels or in points, and the unit not in use reads -1, so the one in
    // force is scaled. Pixels are rounded and stay at least 1; points may be fractional: 10 pt for
    // the heading at 150 % is 10 × 1.2 × 1.5 = 18 pt.
    const auto scaled = [z](QFont f, double factor) {
        if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() * factor * z))));
        else
            f.setPointSizeF(f.pointSizeF() * factor * z);
        return f;
    };
    // The children take the window's font, all but the heading, which has its own.
    setFont(scaled(m_font, 1));
    QFont heading = scaled(m_font, 1.2);
    heading.setBold(true);
    m_headingLabel->setFont(heading);
    m_table->horizontalHeader()->setFont(scaled(m_headerFont, 1));
    // Rounded to whole pixels from the recorded margins: 9 px at 150 % is 13.5, hence 14, and back
    // at 100 % it is 9 again.
    for (const auto& [l, margins] : m_margins)
        l->setContentsMargins(QMargins(qRound(margins.left() * z), qRound(margins.top() * z),
                                       qRound(margins.right() * z), qRound(margins.bottom() * z)));
    for (const auto& [l, spacing] : m_spacings)
        l->setSpacing(qRound(spacing * z));
    // Rows tall enough for the text.
    m_table->verticalHeader()->setDefaultSectionSize(qRound(m_rowHeight * z));
    m_table->resizeColumnsToContents();
    // The view takes a factor, not a percentage: 150 becomes 1.5.
    m_view->setZoom(z);
}

const Trace& TraceWindow::trace() const { return m_view->trace(); }

const TraceMask& TraceWindow::mask() const { return m_view->mask(); }

void TraceWindow::setMask(const TraceMask& mask)
{
    if (mask == m_view->mask())
        return;
    // The view must have the new mask before the rest, as the legend, the table, the counts and
    // the reading all take it from there.
    m_view->setMask(mask);
    updateLegend();
    fillTable();
    updateCounts();
    followCursor();
}

void TraceWindow::addTool(QWidget* tool)
{
    tool->setParent(this);
    // Inserted just before the Copy button, so several tools stand in the order they were added.
    // The window becomes the tool's parent and so deletes it.
    m_tools->insertWidget(m_tools->indexOf(m_copy), tool);
}

void TraceWindow::addSidePanel(QWidget* panel)
{
    // Taller than a small screen's window, it scrolls; the focus brings the control in view.
    auto* area = new QScrollArea(this);
    area->setWidget(panel);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The scroll area itself takes no focus, so that Tab goes straight to the panel's controls.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Room for the vertical scroll bar is reserved from the start: with no horizontal bar, one
    // that appeared later would cover part of the panel. A 260 px panel and a 14 px bar make 274
    // px.
    area->setFixedWidth(panel->sizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    m_sidePanels->addWidget(area);
    // The panel's own order, from the scope to the table (setTabOrder() takes focusable widgets).
    QList<QWidget*> order;
    // The focus chain is a ring, so the walk stops at the first widget outside the panel or back
    // at the panel. The controls are collected first because setTabOrder() rearranges the very
    // chain being walked.
    for (QWidget* w = panel->nextInFocusChain(); w != panel && panel->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    }
    QWidget* previous = m_view;
    for (QWidget* w : order) {
        setTabOrder(previous, w);
        previous = w;
    }
    setTabOrder(previous, m_table);
    // Wider, not beyond the screen: the oscilloscope gives up the room it lacks.
    if (!isVisible()) {
        const int room = screen() ? screen()->availableGeometry().width() : width() + area->width();
        // The window grows by the panel and the spacing, up to the screen's width, and never
        // shrinks. From 1000 px with a 274 px panel and 6 px of spacing it becomes 1280 px on a
        // wide screen, 1200 on one of 1200, and stays at 1000 on one of 900. A window already
        // shown keeps the size it has.
        resize(std::max(width(), std::min(width() + area->width() + m_sidePanels->spacing(), room)), height());
    }
}

void TraceWindow::updateLegend()
{
    const Trace& trace = m_view->trace();
    const auto swatch = [](const TracePalette::Channel& channel, const QString& mark) {
        return QStringLiteral("<span style='color:%1'>%2</span>").arg(channel.legend.name(), mark);
    };
    const QString line = QStringLiteral("━");
    // While the mask hides the stuff bits, their entry is left out of the legend.
    const QString stuff = mask().stuffBits
        ? QString()
        : tr("%1 bit de bourrage &nbsp;&nbsp; ").arg(swatch(TracePalette::stuff, QStringLiteral("■")));
    // The label shows rich text, so the wire names are escaped while the swatches go in as markup.
    // One arg() call with all the strings replaces them in a single pass, so a % in a wire name is
    // not taken for a place marker.
    m_legend->setText(stuff
                      + tr("%3 %1 &nbsp;&nbsp; %4 %2 &nbsp;&nbsp; %5 %1 − %2 (différence)")
                            .arg(trace.wireNames[0].toHtmlEscaped(), trace.wireNames[1].toHtmlEscaped(),
                                 swatch(TracePalette::highWire, line), swatch(TracePalette::lowWire, line),
                                 swatch(TracePalette::difference, line)));
}

void TraceWindow::setTrace(const Trace& trace, const QString& heading)
{
    // Compared before the view takes the new trace, since the old one is read from the view.
    const bool sameFields = trace.fields.size() == m_view->trace().fields.size();
    const bool changed = !(trace == m_view->trace()) || heading != m_heading;
    if (!changed)
        return;
    m_heading = heading;
    m_headingLabel->setText(heading);
    m_view->setTrace(trace);
    updateLegend();
    // With another number of fields the old rows go, and the selection with them; followCursor()
    // then selects afresh. With the same number, the cells are reused and the table keeps its
    // selection and scroll position.
    if (!sameFields)
        m_table->setRowCount(0);
    fillTable();
    updateCounts();
    // Last, because it selects and scrolls to a row that fillTable() must have filled.
    followCursor();
}

int TraceWindow::bitRate() const { return m_view->bitRate(); }

void TraceWindow::setBitRate(int bitsPerSecond)
{
    // A rate not on offer is ignored. Otherwise checking the button does the rest through the
    // toggle handler, and the rate already checked sends no signal.
    const qsizetype index = m_bitRates.indexOf(bitsPerSecond);
    if (index >= 0)
        m_rate->button(int(index))->setChecked(true);
}

QList<QRadioButton*> TraceWindow::bitRateButtons() const
{
    QList<QRadioButton*> out;
    // In the order of m_bitRates. The cast holds because the constructor puts nothing but radio
    // buttons in the group.
    for (int i = 0; i < m_bitRates.size(); ++i)
        out << static_cast<QRadioButton*>(m_rate->button(i));
    return out;
}

QString TraceWindow::countsText() const
{
    const Trace& t = m_view->trace();
    const TraceMask& m = mask();
    const QString hidden = QStringLiteral("?");
    // A trace with attempts is counted as a whole, all its bits together; the other kind separates
    // the frame from the bits that follow it. In both, the mask's counts replace bit numbers and
    // durations by "?", while the rate and the time of one bit stay readable.
    if (t.attempts > 0) {
        const int bits = int(t.bits.size());
        return tr("Ce que l'émetteur met sur le bus : %1 bits en %2 ; durée %3 µs à %4 (un bit : %5 µs)")
            .arg(m.counts ? hidden : QString::number(bits),
                 t.attempts == 1 ? tr("1 tentative") : tr("%1 tentatives").arg(t.attempts),
                 m.counts ? hidden : microseconds(bits * m_view->bitTime()), kilobits(bitRate()),
                 microseconds(m_view->bitTime()));
    }
    const int frame = t.frameEnd;
    // frameEnd is the number of bits up to the end of the frame: with 114 bits and a frameEnd of
    // 111, 3 follow. At 500 kbit/s a bit lasts 2 µs and the frame 222 µs, as the bits after it are
    // not part of its duration.
    const int after = int(t.bits.size()) - frame;
    QString text = tr("%1 bits dans la trame, dont %2 bits de bourrage")
                       .arg(m.counts ? hidden : QString::number(frame))
                       .arg(m.counts || m.stuffBits ? hidden : QString::number(t.stuffCount));
    if (after > 0)
        text += tr(", + %1 bits d'intertrame").arg(after);
    text += tr(" ; durée de la trame %1 µs à %2 (un bit : %3 µs)")
                .arg(m.counts ? hidden : microseconds(frame * m_view->bitTime()), kilobits(bitRate()),
                     microseconds(m_view->bitTime()));
    return text;
}

void TraceWindow::updateCounts()
{
    const QString text = countsText();
    // Any "?" in this text is spoken as hidden, so countsText() and its translations must not use
    // one for anything else. With nothing hidden the accessible name is empty, and the label's own
    // text is read.
    m_counts->setText(text);
    // A listener hears "masqué" where the eye sees "?".
    m_counts->setAccessibleName(text.contains(QLatin1Char('?'))
                                    ? QString(text).replace(QLatin1Char('?'), TraceView::hiddenSpeech())
                                    : QString());
    m_view->update();
}

void TraceWindow::fillTable()
{
    const Trace& t = m_view->trace();
    const TraceMask& m = mask();
    m_table->setRowCount(int(t.fields.size()));
    // Creates the cell if the row is new and writes only what differs, so refilling with the same
    // content leaves the items untouched.
    const auto set = [this, &m](int row, int column, const QString& text) {
        QTableWidgetItem* item = m_table->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            m_table->setItem(row, column, item);
        }
        // The mask's fieldTable hides all four columns, names included, whatever the text passed
        // in.
        const QString shown = m.fieldTable ? QStringLiteral("?") : text;
        if (item->text() != shown)
            item->setText(shown);
        // A "?" gets its spoken word whether it was put here or came in with the text. The empty
        // QVariant removes that word once the cell shows its value again.
        const QVariant spoken = shown == QStringLiteral("?") ? QVariant(TraceView::hiddenSpeech()) : QVariant();
        if (item->data(Qt::AccessibleTextRole) != spoken)
            item->setData(Qt::AccessibleTextRole, spoken);
    };
    for (int row = 0; row < t.fields.size(); ++row) {
        const TraceField& f = t.fields[row];
        set(row, fieldColumn, f.name);
        set(row, bitsColumn, t.fieldBits(row, m));
        set(row, valueColumn, m.hidesValue(row) ? QStringLiteral("?") : f.value);
        set(row, positionColumn, t.fieldPosition(row));
    }
    // The columns keep their widths while the cells are hidden: the table does not move.
    if (!m.fieldTable)
        m_table->resizeColumnsToContents();
}

void TraceWindow::followCursor()
{
    const QString text = m_view->reading();
    if (m_reading->text() != text)
        m_reading->setText(text);
    const int bit = m_view->cursorBit();
    // Without a bit under the cursor there is no row, and -1 makes the test below return.
    const int row = bit >= 0 ? m_view->trace().bits[bit].field : -1;
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    const bool moved = selected.isEmpty() || selected.first().row() != row;
    // Nothing to do when the table has no such row, which can happen while it still holds another
    // trace's fields, or when the row is already selected. A table with the focus must also have
    // its current cell there, as the arrow keys start from it.
    if (row < 0 || row >= m_table->rowCount() || !(moved || (m_table->hasFocus() && m_table->currentRow() != row)))
        return;
    // Keeps the selection handler out of this: the cursor has just moved and must not be moved by
    // its own effect on the table.
    const QSignalBlocker block(m_table);
    if (m_table->hasFocus()) {
        m_table->selectRow(row);
    } else {
        // Only the selection moves: a table whose current cell changes tells assistive tools
        // that it has the focus, and a screen reader would leave the control in use for it.
        // The current cell joins the selection when the table takes the focus.
        m_table->selectionModel()->select(
            QItemSelection(m_table->model()->index(row, 0), m_table->model()->index(row, columnCount - 1)),
            QItemSelectionModel::ClearAndSelect);
    }
    m_table->scrollToItem(m_table->item(row, 0));
    m_table->viewport()->update();
}

bool TraceWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The current cell may lag behind, because followCursor() moves only the selection while the
    // focus is elsewhere. It catches up here, before the table handles the event, so the arrow
    // keys start from the row shown as selected. Signals are blocked so that the cursor stays on
    // its bit.
    if (watched == m_table && event->type() == QEvent::FocusIn) {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        if (!rows.isEmpty() && m_table->currentRow() != rows.first().row()) {
            const QSignalBlocker block(m_table);
            m_table->selectRow(rows.first().row());
        }
    }
    // The event is not consumed: the table still gets its own focus handling.
    return QWidget::eventFilter(watched, event);
}

QString TraceWindow::copyText() const
{
    const Trace& t = m_view->trace();
    QStringList lines;
    lines << m_heading;
    lines << countsText();
    lines << QString();
    lines << tr("Bits (bits de bourrage entre crochets, un espace entre les champs) :");
    lines << t.bitString(mask());
    lines << QString();
    lines << tr("Champ\tBits\tValeur\tPosition");
    // The cells are copied as the table shows them, so what the mask hides comes out as "?" here
    // too. Tabs between the cells let a spreadsheet split them into columns; a missing item gives
    // an empty cell.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columnCount; ++column)
            cells << (m_table->item(row, column) ? m_table->item(row, column)->text() : QString());
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TraceWindow::copy() const { QApplication::clipboard()->setText(copyText()); }

bool TraceWindow::saveTo(const QString& path, Format format, QString* error)
{
    // The image is made from the view as it stands, the two others from the trace and the rate.
    // Each writer reports its own success and gets the caller's `error` to fill.
    switch (format) {
    case Format::png: return TraceExport::writePng(*m_view, path, error);
    case Format::csv: return TraceExport::writeCsv(trace(), bitRate(), path, error);
    case Format::pdf: {
        TraceExport::Sheet sheet;
        sheet.title = m_heading;
        sheet.details = countsText();
        sheet.trace = trace();
        sheet.bitRate = bitRate();
        sheet.date = QDate::currentDate();
        // A sheet made while answers are hidden is the students' own: the table for them to fill.
        sheet.mask = mask();
        sheet.blankTable = mask().hidesAnything();
        return TraceExport::writePdf(sheet, path, error);
    }
    }
    return false;
}

void TraceWindow::save()
{
    const QStringList filters = TraceExport::filters();
    // The format of the last save is proposed again, or the first one if there is none yet. The
    // dialog writes the user's choice back into `filter`.
    QString filter = filters.contains(m_saveFilter) ? m_saveFilter : filters.first();
    // The name without its suffix: the filter chosen in the dialog gives it. At first in the
    // documents folder, or the home folder where there is none.
    QString suggested = m_savePath;
    if (suggested.isEmpty()) {
        // The location can be empty or name a folder that does not exist; isDir() is false for
        // both.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
        suggested = QDir(folder).filePath(tr("trame"));
    }
    QWidget* parent = dialogParent();
    const QString chosen = QFileDialog::getSaveFileName(parent, tr("Enregistrer la trame"), suggested,
                                                        filters.join(QStringLiteral(";;")), &filter);
    if (chosen.isEmpty())
        return;
    QString path = chosen;
    // May change `path` as well as giving the format, which is why `chosen` is kept for the
    // comparison below.
    const Format format = TraceExport::resolve(&path, filter);
    // The dialog asked about replacing the name typed, not the one with the suffix added.
    if (path != chosen && QFileInfo::exists(path)
        && QMessageBox::question(
               parent, tr("Enregistrer la trame"),
               tr("Le fichier « %1 » existe déjà. Voulez-vous le remplacer ?").arg(QDir::toNativeSeparators(path)))
            != QMessageBox::Yes)
        return;
    QString error;
    // A failed save is reported and leaves the remembered name and format as they were.
    if (!saveTo(path, format, &error)) {
        QMessageBox::warning(parent, tr("Enregistrer la trame"), error);
        return;
    }
    const QFileInfo saved(path);
    // Without its last suffix, so that the next save can take another format: trame.v2.png is
    // proposed as trame.v2.
    m_savePath = saved.dir().filePath(saved.completeBaseName());
    // Uses the format's number as an index, so the order of TraceExport::filters() must follow
    // that of Format.
    m_saveFilter = filters.value(int(format));
}

QWidget* TraceWindow::dialogParent()
{
    // When the window is embedded in a graphics scene, dialogs get as parent the real window of
    // the scene's first view, so that they open on the screen and not inside the scene. Not
    // embedded, or in a scene without a view, the window itself is the parent.
    const QGraphicsProxyWidget* proxy = graphicsProxyWidget();
    if (proxy && proxy->scene() && !proxy->scene()->views().isEmpty())
        return proxy->scene()->views().first()->window();
    return this;
}

} // namespace ui
