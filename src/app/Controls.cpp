/*
 * Draws and runs the window's small controls: a panel with a double bevel, a status bar with
 * fixed-width panels, a check box that reports mouse release, and a validator that capitalises
 * Latin-1 letters. In the status bar, PanelRect adds up the widths of the panels before the one
 * asked for. OptionRect starts just after the last panel and reaches to the size grip, which
 * resizeEvent keeps in the bottom-right corner. Setting a text schedules a repaint of only that
 * panel's rectangle, and paintEvent skips every panel outside the area being repainted.
 */
#include "app/Controls.h"

#include <qdrawutil.h>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>

namespace skimby {

QFont FormFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size is set in pixels, not points, so texts keep their size in pixels whatever the
    // screen resolution.
    font.setPixelSize(10);
    return font;
}

// --- TPanel ----------------------------------------------------------------

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    qDrawShadeRect(&p, rect(), palette(), /*sunken=*/false, 1);
    // The inner rectangle is one pixel in from each side, so the sunken bevel sits just inside the
    // raised one.
    qDrawShadeRect(&p, rect().adjusted(1, 1, -1, -1), palette(), /*sunken=*/true, 1);
}

// --- TStatusBar ------------------------------------------------------------

namespace {
constexpr int TextIndent = 3;
}

TStatusBar::TStatusBar(std::array<int, PanelCount> widths, QWidget* parent)
    : QWidget(parent), Widths(widths), Grip(new QSizeGrip(this)) {
    setAutoFillBackground(true);
}

QRect TStatusBar::PanelRect(int panel) const {
    int left = 0;
    // With widths {150, 120}, panel 1 starts at x 150 and is 118 wide. A panel index outside 0..1
    // makes at() throw.
    for (int i = 0; i < panel; ++i) left += Widths.at(i);
    // Panels are drawn with 2 pixels between them and 2 above.
    return QRect(left, 2, Widths.at(panel) - 2, height() - 2);
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    // An unchanged text returns without a repaint, so setting the same text repeatedly costs
    // nothing.
    if (Texts.at(panel) == text) return;
    Texts.at(panel) = text;
    update(PanelRect(panel));
}

void TStatusBar::SetOptionText(const QString& text) {
    if (Option == text) return;
    Option = text;
    update(OptionRect());
}

QRect TStatusBar::OptionRect() const {
    const QRect last = PanelRect(PanelCount - 1);
    // right() is the last pixel inside the rectangle, so with widths {150, 120} the last panel
    // ends at 267 and the option panel starts at 270.
    const int left = last.right() + 3;
    const int right = Grip->isVisible() ? Grip->x() - 1 : width() - 1;
    // std::max keeps the rectangle valid, at least one pixel wide, when the bar is too narrow to
    // reach the grip.
    return QRect(QPoint(left, last.top()), QPoint(std::max(left, right), last.bottom()));
}

void TStatusBar::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setFont(font());
    for (int i = 0; i < PanelCount; ++i) DrawPanel(p, PanelRect(i), Texts[i], e->rect());
    if (!Option.isEmpty()) DrawPanel(p, OptionRect(), Option, e->rect());
}

void TStatusBar::DrawPanel(QPainter& p, const QRect& r, const QString& text, const QRect& dirty) {
    if (!r.intersects(dirty)) return;
    qDrawShadePanel(&p, r, palette(), /*sunken=*/true, 1);
    const QRect textArea = r.adjusted(TextIndent, 1, -1, -1);
    // Clipping keeps a long text off the bevel; clipping is turned off afterwards so the next
    // panel's bevel is drawn in full.
    p.setClipRect(textArea);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.setClipping(false);
}

void TStatusBar::resizeEvent(QResizeEvent*) {
    // The grip is never larger than the bar itself.
    const QSize grip = Grip->sizeHint().boundedTo(size());
    Grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(),
                      grip.height());
}

// --- TMouseUpCheckBox ------------------------------------------------------

void TMouseUpCheckBox::mouseReleaseEvent(QMouseEvent* e) {
    const Qt::MouseButton button = e->button();
    // The button and the position are read before the base handler toggles the box and emits its
    // signals. The callback runs only afterwards, so it sees the new tick, and only when the
    // button was released inside the box.
    const bool over = rect().contains(e->position().toPoint());
    QCheckBox::mouseReleaseEvent(e);
    if (over && OnMouseUp) OnMouseUp(button);
}

// --- TUpperCaseValidator ---------------------------------------------------

QValidator::State TUpperCaseValidator::validate(QString& input, int&) const {
    for (QChar& c : input) {
        const char16_t u = c.unicode();
        // Any character above Latin-1 rejects the whole edit.
        if (u > 0xFF) return Invalid;
        // Latin-1 small letters whose capital is in Latin-1 too: a-z and
        // 0xE0-0xFE except the division sign.
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = QChar(u - 0x20);
    }
    // Letters are changed in place and their count stays the same, so the cursor position needs no
    // change and the text is always Acceptable.
    return Acceptable;
}

}  // namespace skimby
