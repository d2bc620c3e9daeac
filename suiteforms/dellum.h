// Form library dellum: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"
#include <QDialog>
#include <QPointer>

class sess_list {
  public:
    sess_list();
    ~sess_list();
    sess_list(const sess_list&) = delete;
    sess_list& operator=(const sess_list&) = delete;
    // Shows the form on its own; true when it was created.
    bool Create(WWindow* parent);

  private:
    // Null once its parent, the main form, has taken it down.
    QPointer<QDialog> window_;
};
