/*
 * Shows a modal message box and returns one of the WMBResult values. When the test seam is active,
 * the box is not shown: its caption, text, style and parent are handed to the seam and its answer
 * is mapped to a result. Otherwise a QMessageBox is built from the style flags.
 */
#include "wmessagebox.h"

#include "wtestseam.h"
#include "wwindow.h"

#include <QMessageBox>

int WMessageBox::Prompt(WWindow* parent, const WString& caption, const WString& text,
                        unsigned style) {
    return Message(parent, caption, text, style);
}

int WMessageBox::Message(WWindow* parent, const WString& caption, const WString& text,
                         unsigned style) {
    bool yesNo = (style & WMBYesNo) != 0;
    if (WTestSeam::Active()) {
        WShown shown;
        shown.kind = WShownKind::MessageBox;
        shown.caption = caption.str();
        shown.text = text.str();
        shown.style = style;
        shown.hasParent = parent != nullptr;
        WAnswer a = WTestSeam::Respond(shown);
        // A yes/no box maps the seam's ok to Yes and anything else to No; every other box reports
        // Ok.
        return yesNo ? (a.ok ? WMBResultYes : WMBResultNo) : WMBResultOk;
    }
    QMessageBox box(style & WMBIconInformation ? QMessageBox::Information : QMessageBox::NoIcon,
                    QString::fromStdString(caption.str()), QString::fromStdString(text.str()),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    parent ? parent->GetWidget() : nullptr);
    box.setTextFormat(Qt::PlainText); // the text is shown verbatim
    if (style & WMBTaskModal)
        box.setWindowModality(Qt::ApplicationModal);
    // Showing, raising and activating before exec brings the box to the front before its modal
    // loop starts.
    if (style & WMBSetForeground) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    int chosen = box.exec();
    // A box without yes/no reports Ok whatever closed it.
    if (!yesNo)
        return WMBResultOk;
    return chosen == QMessageBox::Yes ? WMBResultYes : WMBResultNo;
}
