// A font named as "size.family", for example "8.MS Sans Serif".
#pragma once

#include "wstring.h"

#include <QFont>

class WFont {
  public:
    // Returns false when the text has no "size." prefix.
    bool Create(const WString& name);
    const QFont& GetQFont() const { return font_; }

  private:
    QFont font_;
};
