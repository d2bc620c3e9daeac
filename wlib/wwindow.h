// A window of the layer: owns its Qt widget once created. Parent windows are handed to
// outside form libraries as WWindow pointers; GetWidget is inline so that they need no
// code of the layer to use it.
#pragma once

#include "wevent.h"
#include "wstring.h"

#include <QPointer>
#include <QWidget>

class WFont;

class WWindow : public WObject {
  public:
    WWindow() = default;
    WWindow(const WWindow&) = delete;
    WWindow& operator=(const WWindow&) = delete;
    ~WWindow() override;

    QWidget* GetWidget() const { return widget_.data(); }
    bool IsCreated() const { return !widget_.isNull(); }

    void SetText(const WString& text);
    WString GetText() const;
    void SetName(const WString& name);
    void SetFont(const WFont& font, bool redraw);
    void Show();
    // Centres the window on the work area of its screen, kept inside it; a minimised or
    // maximised window stays where it is.
    void CenterWindow();

  protected:
    void SetWidget(QWidget* widget) { widget_ = widget; }
    void ReleaseWidget();

  private:
    QPointer<QWidget> widget_;
};
