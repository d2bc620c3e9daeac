/*
 * Wraps one Qt widget held through a QPointer, so the pointer turns null if Qt deletes the widget,
 * and IsCreated then reports false. Every setter does nothing until a widget is set.
 */
#include "wwindow.h"

#include "wfont.h"

#include <QGuiApplication>
#include <QScreen>

WWindow::~WWindow() {
    ReleaseWidget();
}

// The pointer is cleared before hiding, and deleteLater defers the actual deletion to the event
// loop.
void WWindow::ReleaseWidget() {
    if (QWidget* w = widget_.data()) {
        widget_ = nullptr;
        w->hide();
        w->deleteLater();
    }
}

void WWindow::SetText(const WString& text) {
    if (IsCreated())
        widget_->setWindowTitle(QString::fromStdString(text.str()));
}

WString WWindow::GetText() const {
    return IsCreated() ? WString(widget_->windowTitle().toStdString()) : WString();
}

void WWindow::SetName(const WString& name) {
    if (IsCreated())
        widget_->setObjectName(QString::fromStdString(name.str()));
}

void WWindow::SetFont(const WFont& font, bool redraw) {
    if (!IsCreated())
        return;
    widget_->setFont(font.GetQFont());
    if (redraw)
        widget_->update();
}

void WWindow::Show() {
    if (IsCreated())
        widget_->show();
}

void WWindow::CenterWindow() {
    if (!IsCreated() || widget_->isMinimized() || widget_->isMaximized())
        return;
    QScreen* screen = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), widget_->frameSize());
    // With a 1920-wide area and an 800-wide frame, the left edge lands at 560. A frame larger than
    // the area ends up with its top-left corner on the area's, because the left and top moves come
    // last.
    frame.moveCenter(area.center());
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    widget_->move(frame.topLeft());
}
