// Events of the window layer. Handlers of one event form a list; the handler connected
// last runs first, and dispatching stops at the first handler that returns true.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class WObject {
  public:
    virtual ~WObject() = default;
};

struct WEventData {};

template <class Data> class WEvent {
  public:
    using Handler = std::function<bool(WObject* source, Data& data)>;

    // Returns an id for Disconnect.
    int Connect(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void Disconnect(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    int GetCount() const { return static_cast<int>(handlers_.size()); }

    // Returns true when a handler handled the event.
    bool Fire(WObject* source, Data& data) const {
        auto list = handlers_; // a handler may disconnect others while we run
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->second(source, data))
                return true;
        return false;
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

// Binds a member function of an object as an event handler.
template <class T, class Data>
typename WEvent<Data>::Handler WHandler(T* object, bool (T::*fn)(WObject*, Data&)) {
    return [object, fn](WObject* source, Data& data) { return (object->*fn)(source, data); };
}
