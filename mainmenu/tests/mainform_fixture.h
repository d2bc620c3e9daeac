// A main form created as zephnt creates it, with a program directory of its own (holding
// the installation's default.txt and antenna file) and an empty output directory, and the
// layer's test seam answering its dialogs.
#pragma once

#include "mainmenu.h"
#include "resources.h"

#include "wapplication.h"
#include "wtestseam.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using Ids = std::vector<int>;

// Satellites first to last, then those of more.
inline Ids satellites(int first, int last, const Ids& more = {}) {
    Ids list;
    for (int s = first; s <= last; ++s)
        list.push_back(s);
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// head and the numbers after it, one blank apart, as the summary writes a line 3 too long
// for its columns.
inline std::string spaced(const std::string& head, const Ids& numbers) {
    std::string text = head;
    for (int n : numbers)
        text += " " + std::to_string(n);
    return text;
}

// The shipped default.txt with list in place of its line 5: the lines of its C::QX block
// begin with the numbers 1 to 13.
inline std::string shippedDefaults(const std::string& list) {
    std::ifstream in(fs::path(MAINMENU_INSTALL_DIR) / "default.txt", std::ios::binary);
    std::string text, line;
    for (int n = 1; std::getline(in, line); ++n)
        text += n == 5 ? list : line + "\n";
    return text;
}

// A job with three stations, a precise run and two excluded satellites, as the input file
// summary writes it.
inline const std::string storedJob = "testdb\n 97 5 1 0 0 0 97 5 1 23 59 30\n"
                                     "    30    10    3  1  1  1   2  5  7\n"
                                     "/obs/a1210.97o\n/obs/b1210.97o\n/obs/c1210.97o\n"
                                     "/nav/brdc1210.97n\n/eph/igs.sp3\n"
                                     "  1  0  1  1  0  1  1\n";

class MainFormTest : public testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("zephnt-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        program = root / "prog";
        out = root / "out";
        fs::create_directories(program);
        fs::create_directories(out);
        for (const char* f : {"default.txt", "igs05.atx"})
            fs::copy_file(fs::path(MAINMENU_INSTALL_DIR) / f, program / f);
        oldDir = fs::current_path();
        takeQuit();
        WTestSeam::SetProgramFilePath((program / "zephnt").string());
        WTestSeam::Install();
        form = mainmenu::CreateMainForm();
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        mainmenu::DestroyMainForm();
        QCoreApplication::processEvents();
        fs::current_path(oldDir);
        WTestSeam::Remove();
        WTestSeam::SetProgramFilePath("");
        fs::remove_all(root);
    }

    // Takes a quit message posted without the message loop running, as the loop would,
    // so that later waits dispatch again. The second round runs the loop once, which also
    // clears Qt's own quit state.
    static void takeQuit() {
        for (int i = 0; i < 2; ++i) {
            if (!WApplication::QuitPending())
                QTimer::singleShot(0, [] { WApplication::PostQuitMessage(0); });
            WApplication::ProcessMessages();
        }
    }
    // Visible windows of an outside form class.
    static int openWindows(const char* formClass) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->objectName() == formClass;
        return n;
    }
    // Titles of the outside forms shown so far, in order.
    static std::vector<std::string> formsShown() {
        std::vector<std::string> titles;
        for (const WShown& s : WTestSeam::Shown())
            if (s.kind == WShownKind::Form)
                titles.push_back(s.caption);
        return titles;
    }
    // The last message box shown.
    static WShown lastBox() {
        WShown last;
        for (const WShown& s : WTestSeam::Shown())
            if (s.kind == WShownKind::MessageBox)
                last = s;
        return last;
    }

    WMenuItem* item(int id) const { return form->MenuBar->GetItem(id); }
    void click(int id) const { item(id)->Click(); }
    // Chooses dir as the output directory through the directory chooser.
    void chooseDirectory(const fs::path& dir) const {
        WTestSeam::QueueDirectoryDialog(WAnswer{true, {dir.string()}});
        click(mainmenu::ID_ChooseOutputDirectory);
    }
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Makes a directory below base whose path is length characters long.
    static fs::path longDirectory(const fs::path& base, std::size_t length) {
        fs::path dir = base;
        while (dir.string().size() < length) {
            std::size_t left = length - dir.string().size() - 1,
                        n = std::min<std::size_t>(left, 200);
            if (left > n && left - n < 2)
                n = left - 2; // room for one more "/" and a name
            dir /= std::string(n, 'd');
        }
        fs::create_directories(dir);
        return dir;
    }
    static std::string slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Captions of the message boxes shown so far, in order.
    static std::vector<std::string> boxCaptions() {
        std::vector<std::string> captions;
        for (const WShown& s : WTestSeam::Shown())
            if (s.kind == WShownKind::MessageBox)
                captions.push_back(s.caption);
        return captions;
    }
    // The one box naming excluded satellites the job leaves out, with its text; no box at
    // all when text is empty.
    static void expectExcludedBox(const std::string& text) {
        if (text.empty()) {
            EXPECT_TRUE(boxCaptions().empty());
            return;
        }
        EXPECT_EQ(boxCaptions(),
                  std::vector<std::string>{
                      " WARNING: kolvane will not read every excluded satellite !!"});
        EXPECT_EQ(lastBox().text, text);
        EXPECT_EQ(lastBox().style, WMBOk);
    }
    // Item ids in a state, among all command items, with their check marks.
    std::vector<int> itemsWhere(bool (*pred)(const WMenuItem&)) const {
        std::vector<int> ids;
        for (int id = 1001; id <= 1043; ++id)
            if (WMenuItem* it = item(id); it && pred(*it))
                ids.push_back(id);
        return ids;
    }
    std::vector<int> checkedItems() const {
        return itemsWhere([](const WMenuItem& it) { return it.IsChecked(); });
    }
    std::vector<int> grayedItems() const {
        return itemsWhere([](const WMenuItem& it) { return it.GetState() == WMenuState::Grayed; });
    }

    fs::path root, program, out, oldDir;
    mainmenu::mainmenu* form = nullptr;
};
