#include "wapplication.h"

#include "wform.h"
#include "wtestseam.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace {

bool quitPending = false;
int quitCode = 0;

// With WLIB_GRAB=<file.png> in the environment, the first shown top-level window is taken
// from the screen once the loop runs, saved with a description in <file.png>.txt (title,
// menu bar texts, count of colours), and then asked to close: a check that the window is
// really drawn on a display.
void grabWhenShown() {
    QString path = qEnvironmentVariable("WLIB_GRAB");
    if (path.isEmpty())
        return;
    QTimer::singleShot(1000, [path] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            QImage image = w->screen()->grabWindow(w->winId()).toImage();
            image.save(path, "PNG");
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y));
            QStringList menus;
            if (auto* bar = w->findChild<QMenuBar*>())
                for (QAction* a : bar->actions())
                    menus << a->text();
            QFile info(path + ".txt");
            if (info.open(QIODevice::WriteOnly))
                info.write(("title: " + w->windowTitle() + "\nmenus: " + menus.join("|") +
                            "\ncolours: " + QString::number(colours.size()) + "\n")
                               .toUtf8());
            w->close();
            return;
        }
    });
}

} // namespace

int WApplication::Run(int argc, char** argv) {
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // only the quit message ends the loop
    quitPending = false;
    quitCode = 0;
    WApplicationEventData data;
    StartEvent.Fire(this, data);
    if (!data.abort)
        RunEvent.Fire(this, data);
    EndEvent.Fire(this, data);
    return data.exitCode;
}

int WApplication::ProcessMessages() {
    grabWhenShown();
    if (!quitPending)
        QApplication::exec();
    quitPending = false;
    return quitCode;
}

void WApplication::PostQuitMessage(int exitCode) {
    quitPending = true;
    quitCode = exitCode;
    QCoreApplication::exit(exitCode);
}

bool WApplication::QuitPending() {
    return quitPending;
}

WFilePath WApplication::GetProgramFilePath() {
    if (!WTestSeam::ProgramFilePath().empty())
        return WFilePath(WString(WTestSeam::ProgramFilePath()));
    std::error_code ec;
    return WFilePath(WString(std::filesystem::read_symlink("/proc/self/exe", ec).string()));
}
