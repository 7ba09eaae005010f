#pragma once

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The application-wide state holders. Each is created on its first lookup and lives as long as
// the root view; screens share it.
class AppHolders
{
public:
    template <class T> static T& get()
    {
        auto& map = holders();
        auto it = map.find(std::type_index(typeid(T)));
        if (it == map.end())
            it = map.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
        return *static_cast<T*>(it->second.get());
    }

    template <class T> static bool exists() { return holders().count(std::type_index(typeid(T))) != 0; }

    // Drops every holder (tests start from fresh ones).
    static void reset() { holders().clear(); }

private:
    static std::unordered_map<std::type_index, std::unique_ptr<QObject>>& holders()
    {
        static std::unordered_map<std::type_index, std::unique_ptr<QObject>> map;
        return map;
    }
};

namespace holders {

inline QByteArray providerKey(const std::type_info& type)
{
    return QByteArray("academy.provider.") + type.name();
}

// Offers `holder` to `scope` and everything inside it (page-scoped holders).
template <class T> void provide(QObject* scope, T* holder)
{
    scope->setProperty(providerKey(typeid(T)).constData(), QVariant::fromValue<QObject*>(holder));
}

// The nearest provider of T above `context`, else the application-wide instance.
template <class T> T& of(const QObject* context)
{
    const QByteArray key = providerKey(typeid(T));
    for (const QObject* o = context; o; o = o->parent()) {
        const QVariant v = o->property(key.constData());
        if (v.isValid())
            if (auto* h = qobject_cast<T*>(v.value<QObject*>()))
                return *h;
    }
    return AppHolders::get<T>();
}

} // namespace holders
