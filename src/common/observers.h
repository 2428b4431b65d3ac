#pragma once
// The observers of a model object (the open project, the catalogue, the
// settings): each hears the object's notices while it is registered. An
// object that is observed derives from Observed; one that keeps another list
// beside (the open project's hand-overs) holds an ObserverList. Whoever
// observes holds the Watch that observe() answers: the observer hears the
// notices for as long as the Watch lives (a window's goes with the window).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brevan {

namespace detail {
// What a Watch forgets its observer from.
class ObserverRegistry {
public:
    virtual void forget(std::size_t key) = 0;

protected:
    ObserverRegistry() = default;
    ~ObserverRegistry() = default;
    ObserverRegistry(const ObserverRegistry&) = default;
    ObserverRegistry& operator=(const ObserverRegistry&) = default;
};
}  // namespace detail

// One observer registered with a model object (or a list): it hears the
// notices until the Watch goes or forget() is called. A Watch moves; one
// that outlives its subject has nothing left to forget.
class [[nodiscard]] Watch {
public:
    // Watches nothing.
    Watch() = default;
    // Observes subject (a model object or a list) for as long as it lives.
    template <class Subject, class Observer>
    requires requires(Subject& s, Observer&& o) { s.observe(std::forward<Observer>(o)); }
    Watch(Subject& subject, Observer&& observer) : Watch(subject.observe(std::forward<Observer>(observer))) {}
    Watch(Watch&& other) noexcept : list_(std::move(other.list_)), key_(std::exchange(other.key_, 0)) {}
    Watch& operator=(Watch&& other) noexcept {
        if (this != &other) {
            forget();
            list_ = std::move(other.list_);
            key_ = std::exchange(other.key_, 0);
        }
        return *this;
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch() { forget(); }

    // The observer hears nothing more, also of a notice being told now.
    void forget() {
        if (const std::shared_ptr<detail::ObserverRegistry> list = list_.lock()) list->forget(key_);
        list_.reset();
        key_ = 0;
    }

private:
    template <class... Notice>
    friend class ObserverList;
    Watch(std::weak_ptr<detail::ObserverRegistry> list, std::size_t key) : list_(std::move(list)), key_(key) {}

    std::weak_ptr<detail::ObserverRegistry> list_;
    std::size_t key_ = 0;
};

template <class... Notice>
class ObserverList {
public:
    using Observer = std::function<void(Notice...)>;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;
    ~ObserverList() = default;

    // The observer hears the notices told from now on, for as long as the
    // Watch answered lives.
    [[nodiscard]] Watch observe(Observer observer) {
        const std::size_t key = entries_->nextKey++;
        entries_->list.push_back(Entry{key, std::make_shared<Observer>(std::move(observer))});
        return Watch(entries_, key);
    }

    // The observers of this moment hear the notice, in the order they came;
    // one that comes while it is told hears the next one, and one forgotten
    // meanwhile (by an observer that heard it before) does not hear it.
    void tell(Notice... notice) const {
        const std::vector<Entry> now = entries_->list;
        for (const Entry& e : now)
            if (*e.heard) (*e.observer)(notice...);
    }

private:
    struct Entry {
        std::size_t key;
        std::shared_ptr<Observer> observer;  // shared with the copy being told
        std::shared_ptr<bool> heard = std::make_shared<bool>(true);
    };
    // The list itself, which the watches forget from while it lives.
    struct Entries final : detail::ObserverRegistry {
        std::vector<Entry> list;
        std::size_t nextKey = 1;
        void forget(std::size_t key) override {
            auto it = std::find_if(list.begin(), list.end(), [key](const Entry& e) { return e.key == key; });
            if (it == list.end()) return;
            *it->heard = false;
            list.erase(it);
        }
    };
    std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

// An observed model object: anyone may observe it, only it tells.
template <class... Notice>
class Observed {
public:
    using Observer = typename ObserverList<Notice...>::Observer;
    [[nodiscard]] Watch observe(Observer observer) { return observers_.observe(std::move(observer)); }

protected:
    Observed() = default;
    ~Observed() = default;
    void tell(Notice... notice) const { observers_.tell(notice...); }

private:
    ObserverList<Notice...> observers_;
};

}  // namespace brevan
