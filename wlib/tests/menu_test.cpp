#include "wform.h"
#include "wmenu.h"
#include "wmodule.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

WModule sampleModule() {
    WModule m;
    WMenuTemplate t;
    t.entries.push_back({"&File",
                         true,
                         0,
                         WMenuState::Enabled,
                         {{11, "&Open", WMenuState::Enabled},
                          {0, "", WMenuState::Enabled},
                          {12, "&Save", WMenuState::Grayed}}});
    t.entries.push_back({"&Run", false, 20, WMenuState::Disabled, {}});
    m.AddMenu("MENU", t);
    m.AddDialog("DLG", WDialogTemplate{"Title", "8.MS Sans Serif", 9, 138, 316, 109, true});
    return m;
}

} // namespace

TEST(WMenu, ItemsKeepTheirTemplateStateAndChangeByPosition) {
    WMenu menu;
    ASSERT_TRUE(menu.Load("MENU", sampleModule()));
    WMenuItem *open = menu.GetItem(11), *save = menu.GetItem(12), *run = menu.GetItem(20);
    ASSERT_TRUE(open && save && run);
    EXPECT_EQ(menu.GetPopup(0)->GetItemAt(2), save); // the separator holds position 1
    EXPECT_EQ(menu.GetPopup(1), nullptr);
    EXPECT_EQ(open->GetState(), WMenuState::Enabled);
    EXPECT_EQ(save->GetState(), WMenuState::Grayed);
    EXPECT_FALSE(save->GetQAction()->isEnabled());
    EXPECT_EQ(run->GetState(), WMenuState::Disabled);
    EXPECT_TRUE(run->GetQAction()->isEnabled()); // disabled without gray looks enabled

    menu.GetPopup(0)->SetItemState(2, WMenuState::Enabled);
    EXPECT_EQ(save->GetState(), WMenuState::Enabled);
    save->Gray();
    save->Check(); // grayed and checked are independent
    EXPECT_EQ(save->GetState(), WMenuState::Grayed);
    EXPECT_TRUE(save->IsChecked());
    EXPECT_TRUE(save->GetQAction()->isChecked());
    save->Uncheck();
    EXPECT_FALSE(save->GetQAction()->isChecked());
}

TEST(WMenu, OnlyEnabledItemsFireAndChoosingDoesNotToggleTheMark) {
    WMenu menu;
    ASSERT_TRUE(menu.Load("MENU", sampleModule()));
    int clicks = 0;
    for (int id : {11, 12, 20})
        menu.GetItem(id)->ClickEvent.Connect([&](WObject*, WEventData&) { return ++clicks, true; });
    menu.GetItem(12)->Click(); // grayed
    menu.GetItem(20)->Click(); // disabled
    EXPECT_EQ(clicks, 0);
    WMenuItem* open = menu.GetItem(11);
    open->Check();
    open->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(open->IsChecked());
    EXPECT_TRUE(open->GetQAction()->isChecked());
}

TEST(WForm, CreatedFromItsTemplateWithMenuAttachedAndDestroyedOnClose) {
    WModule module = sampleModule();
    WForm form;
    std::string events;
    form.CreateEvent.Connect([&](WObject*, WEventData&) { return events += "C", false; });
    form.DestroyEvent.Connect([&](WObject*, WEventData&) { return events += "D", false; });
    EXPECT_FALSE(form.Create(nullptr, "MISSING", module));
    ASSERT_TRUE(form.Create(nullptr, "DLG", module));
    EXPECT_EQ(form.GetText().str(), "Title");
    WMenu menu;
    ASSERT_TRUE(menu.Load("MENU", module));
    form.SetMenu(&menu);
    EXPECT_EQ(menu.GetQMenuBar()->parentWidget(), form.GetWidget());
    form.SetMenu(nullptr);
    EXPECT_EQ(menu.GetQMenuBar()->parentWidget(), nullptr);
    form.Close(); // no Close handler: the window goes
    EXPECT_FALSE(form.IsCreated());
    EXPECT_EQ(events, "CD");
}

// The handler of an item chosen by the user on the open popup deletes the menu and then
// runs an event loop, as a handler does that waits for a started program while the user
// ends the program. Returns 0 when the popup outlived the handler and went after it, 1
// when it went too early (a crash is likelier).
int deleteMenuFromItsOwnHandler(bool byKey) {
    WModule module = sampleModule();
    WForm form;
    if (!form.Create(nullptr, "DLG", module))
        return 2;
    auto* menu = new WMenu;
    menu->Load("MENU", module);
    form.SetMenu(menu);
    QMenuBar* bar = menu->GetQMenuBar();
    QPointer<QMenu> popup = menu->GetPopup(0)->GetQMenu();
    QAction* open = menu->GetItem(11)->GetQAction();
    bool keptDuringHandler = false;
    menu->GetItem(11)->ClickEvent.Connect([&](WObject*, WEventData&) {
        form.SetMenu(nullptr);
        delete menu;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        keptDuringHandler = !popup.isNull();
        return true;
    });
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup->menuAction()).center());
    if (!QTest::qWaitFor([&] { return popup->isVisible(); }, 2000))
        return 3;
    if (byKey)
        QTest::keyClick(popup, Qt::Key_O);
    else
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(open).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return keptDuringHandler && popup.isNull() ? 0 : 1;
}

// Run in a child, so that a crash shows as a failure.
TEST(WMenu, DeletedByItsOwnHandlerKeepsItsWidgetsUntilTheHandlerReturns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "mouse");
        EXPECT_EXIT(std::exit(deleteMenuFromItsOwnHandler(byKey)), testing::ExitedWithCode(0), "");
    }
}
