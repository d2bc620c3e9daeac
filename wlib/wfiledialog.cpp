#include "wfiledialog.h"

#include "wfilepath.h"
#include "wtestseam.h"
#include "wwindow.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QPushButton>

namespace {

// Keeps the text of the dialog's default button: the dialog itself would change it, for
// example to "Open" while a folder is selected.
class KeepText : public QObject {
  public:
    KeepText(QPushButton* button, QString text) : QObject(button), text_(std::move(text)) {
        button->setText(text_);
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            static_cast<QPushButton*>(watched)->setText(text_); // no-op when unchanged
        return false;
    }

  private:
    QString text_;
};

} // namespace

void WFileDialog::SetMultipleSelection(bool multiple) {
    options_ = multiple ? options_ | WFDAllowMultiSelect : options_ & ~WFDAllowMultiSelect;
}

// A multiple selection comes back as the directory and then each file name, each with a
// terminator, and one more at the end; a selection that does not fit the buffer fails as
// a whole.
int WFileDialog::selectionLength(const WArray<WString>& paths) const {
    int length = WFilePath(paths[0]).GetDirectory().GetLength() + 2;
    for (int i = 0; i < paths.GetCount(); ++i)
        length += WFilePath(paths[i]).GetFileName().GetLength() + 1;
    return length;
}

bool WFileDialog::Prompt() {
    bool multiple = (options_ & WFDAllowMultiSelect) != 0;
    overflowCount_ = overflowLength_ = 0;
    WArray<WString> paths;
    bool ok = false;
    if (WTestSeam::Active()) {
        WShown shown;
        shown.kind = WShownKind::FileDialog;
        shown.caption = title_.str();
        shown.hasParent = parent_ != nullptr;
        shown.initialDirectory = initialDir_.str();
        for (const Filter& f : filters_)
            shown.filters.push_back({f.description, f.pattern});
        shown.multiple = multiple;
        shown.acceptText = acceptText_.str();
        shown.bufferLength = bufferLength_;
        WAnswer a = WTestSeam::Respond(shown);
        ok = a.ok;
        for (const std::string& p : a.paths)
            paths.Add(WString(p));
    } else {
        QFileDialog dialog(parent_ ? parent_->GetWidget() : nullptr,
                           QString::fromStdString(title_.str()),
                           QString::fromStdString(initialDir_.str()));
        // Our own dialog, so that the default button keeps the text we give it.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        QStringList filters;
        for (const Filter& f : filters_) {
            QString d = QString::fromStdString(f.description).trimmed();
            QString p = QString::fromStdString(f.pattern);
            filters << (d.endsWith("(" + p + ")") ? d : d + " (" + p + ")");
        }
        dialog.setNameFilters(filters);
        if (!filters.isEmpty())
            dialog.selectNameFilter(filters.front());
        if (!acceptText_.GetEmpty()) {
            QString text = QString::fromStdString(acceptText_.str());
            dialog.setLabelText(QFileDialog::Accept, text);
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                if (QPushButton* accept = box->button(QDialogButtonBox::Open))
                    new KeepText(accept, text);
        }
        ok = dialog.exec() == QDialog::Accepted;
        if (ok)
            for (const QString& p : dialog.selectedFiles())
                paths.Add(WString(p.toStdString()));
    }
    if (!ok)
        return false;
    if (paths.GetCount() > 1) {
        const int length = selectionLength(paths);
        if (length > bufferLength_) {
            overflowCount_ = paths.GetCount();
            overflowLength_ = length;
            return false;
        }
    }
    chosen_ = paths;
    return true;
}
