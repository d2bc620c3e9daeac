/*
 * Wraps Qt menu actions in items that keep their own state and check mark, addressed by position
 * within the list that owns them. Load builds the menu bar from a template: each top-level entry
 * gets an item in the bar's list and a slot in popups_, null for a command entry, so that both
 * share positions. State changes go through the owning list to the item and then apply() copies
 * them onto the QAction. Choosing an item fires its ClickEvent; a menu deleted during a handler
 * has its bar freed only when the outermost handler returns.
 */
#include "wmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Item handlers now on the stack. A handler may delete its own menu, directly or in the
// event loop of a wait for a started program, while the popup or bar that passed on the
// user's choice still runs below it: that menu's widgets go once the outermost handler
// has returned.
int handlersRunning = 0;
std::vector<QPointer<QMenuBar>> barsToFree;

// The bar is hidden at once so that it vanishes from the form even while its deletion waits.
void freeLater(QMenuBar* bar) {
    bar->hide();
    if (handlersRunning > 0)
        barsToFree.emplace_back(bar);
    else
        bar->deleteLater();
}

} // namespace

WMenuItem::WMenuItem(WMenuItemList* owner, int position, int id, QAction* action)
    : owner_(owner), position_(position), id_(id), action_(action) {
    if (action_ && id_ != 0)
        chosenConnection_ = QObject::connect(action_, &QAction::triggered, [this] { chosen(); });
}

WMenuItem::~WMenuItem() {
    // Disconnecting keeps an action that outlives this item from calling chosen() on freed memory.
    QObject::disconnect(chosenConnection_);
}

WString WMenuItem::GetText() const {
    return action_ ? WString(action_->text().toStdString()) : WString();
}

void WMenuItem::SetHint(const WString& hint) {
    hint_ = hint;
    if (action_) {
        action_->setStatusTip(QString::fromStdString(hint.str()));
        action_->setToolTip(QString::fromStdString(hint.str()));
    }
}

void WMenuItem::Enable() {
    owner_->SetItemState(position_, WMenuState::Enabled);
}
void WMenuItem::Gray() {
    owner_->SetItemState(position_, WMenuState::Grayed);
}
void WMenuItem::Disable() {
    owner_->SetItemState(position_, WMenuState::Disabled);
}
void WMenuItem::Check() {
    owner_->SetItemCheck(position_, true);
}
void WMenuItem::Uncheck() {
    owner_->SetItemCheck(position_, false);
}

void WMenuItem::Click() {
    if (action_)
        action_->trigger();
}

void WMenuItem::apply() {
    if (!action_)
        return;
    // A disabled item that is not grayed looks enabled; chosen() ignores it.
    action_->setEnabled(state_ != WMenuState::Grayed);
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
}

void WMenuItem::chosen() {
    apply(); // a checkable action toggles itself when chosen; the mark is ours to set
    if (state_ != WMenuState::Enabled)
        return;
    WEventData data;
    ++handlersRunning;
    ClickEvent.Fire(this, data); // may delete this item: nothing of it is used after
    // Only the outermost handler frees bars: a handler waiting in a nested event loop may let
    // another item's handler run, raising the count to 2, and the inner return leaves 1.
    if (--handlersRunning > 0)
        return;
    // A bar already deleted by other means shows up as a null QPointer and is skipped.
    for (QPointer<QMenuBar>& bar : barsToFree)
        if (bar)
            bar->deleteLater();
    barsToFree.clear();
}

void WMenuItemList::SetItemState(int position, WMenuState state) {
    if (WMenuItem* item = GetItemAt(position)) {
        item->state_ = state;
        item->apply();
    }
}

void WMenuItemList::SetItemCheck(int position, bool checked) {
    if (WMenuItem* item = GetItemAt(position)) {
        item->checked_ = checked;
        item->apply();
    }
}

WMenuItem* WMenuItemList::GetItemAt(int position) const {
    if (position < 0 || position >= GetItemCount())
        return nullptr;
    return items_[static_cast<size_t>(position)].get();
}

WMenuItem* WMenuItemList::add(int id, QAction* action) {
    // The new item's position is the count before the push, which is its index in items_.
    items_.push_back(std::make_unique<WMenuItem>(this, GetItemCount(), id, action));
    return items_.back().get();
}

WPopupMenu::WPopupMenu(QMenu* menu) : menu_(menu) {}

void WPopupMenu::SetHint(const WString& hint) {
    hint_ = hint;
    if (menu_) {
        menu_->menuAction()->setStatusTip(QString::fromStdString(hint.str()));
        menu_->menuAction()->setToolTip(QString::fromStdString(hint.str()));
    }
}

WString WPopupMenu::GetText() const {
    return menu_ ? WString(menu_->title().toStdString()) : WString();
}

WMenuItem* WPopupMenu::GetItem(int id) const {
    // An id of 0 never matches, so separators are not returned.
    for (const auto& item : items_)
        if (id != 0 && item->GetID() == id)
            return item.get();
    return nullptr;
}

WMenu::WMenu() = default;

WMenu::~WMenu() {
    // Items go first, dropping their action connections before the bar is released.
    items_.clear();
    popups_.clear();
    for (const QMetaObject::Connection& c : showConnections_)
        QObject::disconnect(c);
    if (QMenuBar* bar = bar_.data())
        freeLater(bar);
}

bool WMenu::Load(const WResourceID& id, const WModule& module) {
    const WMenuTemplate* t = module.FindMenu(id);
    // A menu loads only once; a second Load leaves the existing bar untouched.
    if (!t || bar_)
        return false;
    bar_ = new QMenuBar;
    for (const WMenuTemplateEntry& entry : t->entries) {
        QString text = QString::fromStdString(entry.text);
        if (!entry.popup) {
            add(entry.id, bar_->addAction(text));
            // A null slot keeps popups_ indexed by the same top-level positions as items_.
            popups_.push_back(nullptr);
            SetItemState(GetItemCount() - 1, entry.state);
            continue;
        }
        QMenu* menu = bar_->addMenu(text);
        menu->setToolTipsVisible(true);
        // The connection is stored so the destructor can cut it; the lambda captures this.
        showConnections_.push_back(QObject::connect(menu, &QMenu::aboutToShow, [this] {
            WEventData data;
            InitMenuEvent.Fire(this, data);
        }));
        // The popup's title action becomes an id 0 item, so it holds a top-level position whose
        // state can be set but never fires ClickEvent.
        add(0, menu->menuAction());
        auto popup = std::make_unique<WPopupMenu>(menu);
        for (const WMenuTemplateItem& item : entry.items) {
            QAction* action = item.id == 0 ? menu->addSeparator()
                                           : menu->addAction(QString::fromStdString(item.text));
            popup->add(item.id, action);
            popup->SetItemState(popup->GetItemCount() - 1, item.state);
        }
        popups_.push_back(std::move(popup));
    }
    return true;
}

WPopupMenu* WMenu::GetPopup(int position) const {
    if (position < 0 || position >= static_cast<int>(popups_.size()))
        return nullptr;
    return popups_[static_cast<size_t>(position)].get();
}

WMenuItem* WMenu::GetItem(int id) const {
    // Separators and popup titles share id 0, so 0 identifies no command.
    if (id == 0)
        return nullptr;
    for (const auto& item : items_)
        if (item->GetID() == id)
            return item.get();
    for (const auto& popup : popups_)
        if (popup)
            if (WMenuItem* item = popup->GetItem(id))
                return item;
    return nullptr;
}
