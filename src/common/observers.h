#pragma once
// The observers of a model object (the open project, the catalogue, the
// settings): each hears the object's notices while it is registered. An
// object that is observed derives from Observed; one that keeps another list
// beside (the open project's hand-overs) holds an ObserverList. A window
// holds a Watch, which forgets its observer when the window goes.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brevan {

template <class... Notice>
class ObserverList {
public:
    using Observer = std::function<void(Notice...)>;

    // Answers a key for forget().
    std::size_t observe(Observer observer) {
        list_.push_back(Entry{nextKey_, std::make_shared<Observer>(std::move(observer))});
        return nextKey_++;
    }

    // The observer hears nothing more, also of a notice being told now.
    void forget(std::size_t key) {
        auto it = std::find_if(list_.begin(), list_.end(), [key](const Entry& e) { return e.key == key; });
        if (it == list_.end()) return;
        *it->heard = false;
        list_.erase(it);
    }

    // The observers of this moment hear the notice, in the order they came;
    // one that comes while it is told hears the next one, and one forgotten
    // meanwhile (by an observer that heard it before) does not hear it.
    void tell(Notice... notice) const {
        const std::vector<Entry> now = list_;
        for (const Entry& e : now)
            if (*e.heard) (*e.observer)(notice...);
    }

private:
    struct Entry {
        std::size_t key;
        std::shared_ptr<Observer> observer;  // shared with the copy being told
        std::shared_ptr<bool> heard = std::make_shared<bool>(true);
    };
    std::vector<Entry> list_;
    std::size_t nextKey_ = 1;
};

// An observed model object: anyone may observe it, only it tells.
template <class... Notice>
class Observed {
public:
    using Observer = typename ObserverList<Notice...>::Observer;
    std::size_t observe(Observer observer) { return observers_.observe(std::move(observer)); }
    void forget(std::size_t key) { observers_.forget(key); }

protected:
    Observed() = default;
    ~Observed() = default;
    void tell(Notice... notice) const { observers_.tell(notice...); }

private:
    ObserverList<Notice...> observers_;
};

// Observes a model object (or a list) for as long as it lives (a window's
// observer goes with the window). The subject answers observe() and forget().
template <class Subject>
class Watch {
public:
    template <class Observer>
    Watch(Subject& subject, Observer&& observer)
        : subject_(subject), key_(subject.observe(std::forward<Observer>(observer))) {}
    ~Watch() { subject_.forget(key_); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    Subject& subject_;
    std::size_t key_;
};

}  // namespace brevan
