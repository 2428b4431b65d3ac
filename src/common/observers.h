#pragma once
// A model object that is observed (the open project, the catalogue, the
// settings) derives from Observed: each observer hears the object's notices
// while it is registered. A window holds a Watch, which forgets its
// observer when the window goes.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brevan {

template <class Notice>
class Observed {
public:
    using Observer = std::function<void(Notice)>;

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

protected:
    Observed() = default;
    ~Observed() = default;

    // The observers of this moment hear the notice, in the order they came;
    // one that comes while it is told hears the next one, and one forgotten
    // meanwhile (by an observer that heard it before) does not hear it.
    void tell(Notice notice) const {
        const std::vector<Entry> now = list_;
        for (const Entry& e : now)
            if (*e.heard) (*e.observer)(notice);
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

// Observes a model object for as long as it lives (a window's observer goes
// with the window). The object answers observe() and forget().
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
