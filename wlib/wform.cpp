/*
 * Builds a form's top-level widget from a dialog template and ties the widget's life to the form.
 * The widget's close requests, direct or queued by PostClose, reach Close, which fires CloseEvent
 * and destroys the form unless a handler returns true. Destroy fires DestroyEvent, cuts the
 * widget's back pointer and releases it. The widget's vertical layout is kept so that SetMenu can
 * later put a menu bar into its menu-bar slot.
 */
#include "wform.h"

#include "wmenu.h"
#include "wmodule.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "wfont.h"

namespace {

// The widget of a form: a close from the window system becomes the form's close request.
class FormWidget : public QWidget {
  public:
    FormWidget(WForm* form, QWidget* parent) : QWidget(parent, Qt::Window), form_(form) {}
    void Forget() { form_ = nullptr; }
    WForm* Form() const { return form_; }

  protected:
    void closeEvent(QCloseEvent* e) override {
        // Ignoring the event leaves the widget open; whether the window goes is decided by Close
        // and its CloseEvent handlers.
        e->ignore();
        if (form_)
            form_->Close();
    }

  private:
    WForm* form_;
};

QVBoxLayout* formLayout(QWidget* w) {
    return static_cast<QVBoxLayout*>(w->layout());
}

} // namespace

WForm::~WForm() {
    // Clearing the back pointer means a close event or queued PostClose that reaches this widget
    // later finds no form to call.
    if (auto* w = static_cast<FormWidget*>(GetWidget()))
        w->Forget();
}

bool WForm::Create(WWindow* parent, const WResourceID& id, const WModule& module) {
    const WDialogTemplate* t = module.FindDialog(id);
    // The template must exist, and a form already created is never created twice.
    if (!t || IsCreated() || !PreCreateCheck())
        return false;
    auto* w = new FormWidget(this, parent ? parent->GetWidget() : nullptr);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    WFont font;
    if (font.Create(WString(t->font)))
        w->setFont(font.GetQFont());
    // Dialog units: a quarter of the average character width, an eighth of its height.
    QFontMetrics fm(w->font());
    // Dialog units scale with the font: with an average width of 6 and a height of 13, x = 100
    // gives 100 * 6 / 4 = 150 pixels and y = 40 gives 40 * 13 / 8 = 65 pixels.
    int ux = fm.averageCharWidth(), uy = fm.height();
    w->move(t->x * ux / 4, t->y * uy / 8);
    w->resize(t->cx * ux / 4, t->cy * uy / 8);
    w->setWindowTitle(QString::fromStdString(t->caption));
    SetWidget(w);
    WEventData data;
    // A CreateEvent handler may destroy the form, so IsCreated is checked again before showing and
    // for the result.
    CreateEvent.Fire(this, data);
    if (t->visible && IsCreated())
        w->show();
    return IsCreated();
}

void WForm::SetMenu(WMenu* menu) {
    if (!IsCreated())
        return;
    QVBoxLayout* layout = formLayout(GetWidget());
    // The previous bar is taken out of the layout and unparented so that it no longer belongs to
    // this form's widget.
    if (menu_ && menu_->GetQMenuBar()) {
        layout->setMenuBar(nullptr);
        menu_->GetQMenuBar()->setParent(nullptr);
    }
    menu_ = menu;
    if (menu_ && menu_->GetQMenuBar()) {
        layout->setMenuBar(menu_->GetQMenuBar());
        // A menu bar too wide for the form would hide its last entries; widen the form.
        QWidget* w = GetWidget();
        // For example, a 300-pixel form with a bar whose size hint is 420 becomes 420 wide; the
        // height is kept.
        w->resize(std::max(w->width(), menu_->GetQMenuBar()->sizeHint().width()), w->height());
    }
}

bool WForm::SetIcons(const WModule& module, const WResourceID& id) {
    const WIconTemplate* t = module.FindIcon(id);
    if (!t || !IsCreated())
        return false;
    QImage image(t->size, t->size, QImage::Format_ARGB32);
    for (int y = 0; y < t->size; ++y)
        for (int x = 0; x < t->size; ++x) {
            int index = 0;
            // Pixels beyond a short or missing row use palette entry 0, and a character that is
            // not a hex digit parses as 0; the mask keeps the index within the 16 entries.
            if (y < static_cast<int>(t->rows.size()) && x < static_cast<int>(t->rows[y].size()))
                index = QString(QChar(t->rows[y][x])).toInt(nullptr, 16);
            image.setPixel(x, y, t->palette[index & 15]);
        }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));                                     // large
    // The source is square, so the small icon is exactly 16 by 16.
    icon.addPixmap(QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio))); // small
    GetWidget()->setWindowIcon(icon);
    return true;
}

void WForm::PostClose() {
    // The request goes to the widget: a form deleted before it arrives is not reached.
    if (auto* w = static_cast<FormWidget*>(GetWidget()))
        QTimer::singleShot(0, w, [w] {
            // The widget may outlive its form; Form() is null once the form was destroyed or
            // deleted.
            if (WForm* form = w->Form())
                form->Close();
        });
}

void WForm::Close() {
    WEventData data;
    // A handler that returns true keeps the window open.
    if (!CloseEvent.Fire(this, data))
        Destroy();
}

bool WForm::Destroy() {
    if (!IsCreated())
        return false;
    WEventData data;
    DestroyEvent.Fire(this, data);
    if (auto* w = static_cast<FormWidget*>(GetWidget()))
        w->Forget();
    ReleaseWidget();
    return true;
}
