// The window of a stand-in form: a small dialog that names its step and has a Close
// button. A form shown modally is answered by the layer's test seam when it is installed.
#pragma once

#include "wtestseam.h"
#include "wwindow.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace suiteforms {

inline WShown shownForm(WWindow* parent, const char* title) {
    WShown shown;
    shown.kind = WShownKind::Form;
    shown.caption = title;
    shown.hasParent = parent != nullptr;
    return shown;
}

// name is the form's class name (the window's object name), title its caption.
inline std::unique_ptr<QDialog> stepWindow(WWindow* parent, const char* name, const char* title,
                                           const char* text) {
    auto dialog = std::make_unique<QDialog>(parent ? parent->GetWidget() : nullptr);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(text));
    auto* close = new QPushButton("Close");
    QObject::connect(close, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    layout->addWidget(close);
    return dialog;
}

// Shows the window until the user closes it.
inline bool showModal(WWindow* parent, const char* name, const char* title, const char* text) {
    if (WTestSeam::Active()) {
        WTestSeam::Respond(shownForm(parent, title));
        return true;
    }
    stepWindow(parent, name, title, text)->exec();
    return true;
}

// Shows the window on its own; its form deletes it.
inline QDialog* showModeless(WWindow* parent, const char* name, const char* title,
                             const char* text) {
    if (WTestSeam::Active())
        WTestSeam::Respond(shownForm(parent, title));
    QDialog* dialog = stepWindow(parent, name, title, text).release();
    dialog->show();
    return dialog;
}

} // namespace suiteforms
