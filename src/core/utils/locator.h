#pragma once

#include <QPointer>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class DioService;
class Feedback;
enum class SnakState;
class Navigator;

// The key through which code without a view reaches the navigator and the feedback host of the
// window. Both are empty until the window exists; callers skip navigation then.
class NavigatorKey
{
public:
    Navigator* currentState() const { return m_navigator; }
    Feedback* feedback() const { return m_feedback; }
    // A snack message through the window's feedback host; nothing while there is no window.
    void snack(SnakState state, const QString& message) const;
    void attach(Navigator* navigator, Feedback* feedback)
    {
        m_navigator = navigator;
        m_feedback = feedback;
    }
    void detach(const Navigator* navigator)
    {
        if (m_navigator == navigator) {
            m_navigator = nullptr;
            m_feedback = nullptr;
        }
    }

private:
    Navigator* m_navigator = nullptr;
    Feedback* m_feedback = nullptr;
};

// The page frame's key; registered for the page frame and not used further.
struct PageFrameKey
{
};

// The service registry: lazily created single instances, looked up by type.
class Locator
{
public:
    template <class T> void registerLazySingleton(std::function<std::shared_ptr<T>()> factory)
    {
        m_entries[std::type_index(typeid(T))]
            = Entry { [factory]() -> std::shared_ptr<void> { return factory(); }, {} };
    }

    template <class T> bool isRegistered() const { return m_entries.count(std::type_index(typeid(T))) != 0; }

    template <class T> T& get()
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        Q_ASSERT_X(it != m_entries.end(), "Locator::get", "type not registered");
        if (!it->second.instance)
            it->second.instance = it->second.factory();
        return *static_cast<T*>(it->second.instance.get());
    }

    // Drops every registration (tests build a fresh registry).
    void reset() { m_entries.clear(); }

private:
    struct Entry
    {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
};

Locator& locator();

// Registers the HTTP service (on the base URL of the configuration), the page-frame key and the
// navigator key.
void setupLocator();
