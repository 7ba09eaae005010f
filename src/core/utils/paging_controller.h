#pragma once

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

// The paging state of an endless list, shown by a list view as a model. Pages are numbered 1, 2,
// 3, ... and asked for one at a time, when the view first asks (fetchMore, notifyItemShown or
// start) and then whenever a row within three of the end is shown; the list ends only when a page
// comes back empty. A page whose fetch fails (throws) puts the list in an error status and nothing
// more is asked for until it is retried or refreshed. A refresh drops every row and ignores any
// page that was still on its way.
class PagingControllerBase : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class Status {
        loadingFirstPage,
        ongoing,
        completed,
        noItemsFound,
        firstPageError,
        subsequentPageError
    };
    Q_ENUM(Status)

    explicit PagingControllerBase(QObject* parent = nullptr);

    Status status() const { return m_status; }
    // The last page key received plus 1; 1 before the first page.
    int nextIntPageKey() const;
    // True when the last page received holds no items; false before the first page.
    bool lastPageIsEmpty() const;
    // The keys of the pages received so far, in order.
    const QList<int>& pageKeys() const { return m_keys; }
    bool isFetching() const { return m_fetching; }
    // The reason of the last failure ("" when none).
    QString errorText() const { return m_errorText; }

    // Asks for the first page unless it was asked for already.
    void start();
    // Drops every row and starts again from page 1 (right away when the list was started).
    void refresh();
    // Asks again for the page that failed.
    void retryLastFailedRequest();
    // Called by views as rows are shown: asks for the next page near the end of the list.
    void notifyItemShown(int row);

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void statusChanged();

protected:
    // Starts fetching `pageKey`; the result comes back through pageArrived/pageFailed with the
    // same generation.
    virtual void requestPage(int pageKey, quint64 generation) = 0;
    virtual QVariant itemData(int row) const = 0;
    // What screen readers read for a row: its name and its details (empty when not given).
    virtual QString itemName(int row) const = 0;
    virtual QString itemDescription(int row) const = 0;
    // The value of any other role for a row (an invalid value when the list gives none).
    virtual QVariant roleData(int row, int role) const = 0;
    virtual void clearItems() = 0;

    quint64 generation() const { return m_generation; }
    // Called after the page's rows were inserted.
    void pageArrived(int pageKey, int itemCount);
    void pageFailed(const QString& reason);

private:
    void requestNext();
    bool hasNextPage() const;
    void updateStatus();

    QList<int> m_keys;
    QList<int> m_pageSizes;
    bool m_started = false;
    bool m_fetching = false;
    bool m_failed = false;
    QString m_errorText;
    quint64 m_generation = 0;
    Status m_status = Status::loadingFirstPage;
};

template <class T> class PagingController : public PagingControllerBase
{
public:
    // Yields the items of one page; a fetch that throws fails the page. A failed call that
    // should simply end the list yields an empty page instead.
    using Fetcher = std::function<QCoro::Task<std::vector<T>>(int pageKey)>;

    explicit PagingController(Fetcher fetcher, QObject* parent = nullptr)
        : PagingControllerBase(parent), m_fetcher(std::move(fetcher))
    { }

    const std::vector<T>& items() const { return m_items; }
    const T& itemAt(int row) const { return m_items.at(std::size_t(row)); }

    // The texts of a row for Qt::DisplayRole and Qt::AccessibleTextRole (`name`) and for
    // Qt::AccessibleDescriptionRole (`description`), so that a painted row can be read out.
    void setItemTexts(std::function<QString(const T&)> name,
                      std::function<QString(const T&)> description = {})
    {
        m_name = std::move(name);
        m_description = std::move(description);
    }

    // What the painting delegate reads for `role` (a role of its own, from Qt::UserRole + 1 on):
    // one value of the row's item, worked out when the view asks. The delegate knows roles, never
    // the item's type.
    void setRole(int role, std::function<QVariant(const T&)> value)
    {
        m_roles.insert(role, std::move(value));
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

protected:
    void requestPage(int pageKey, quint64 generation) override { run(pageKey, generation); }

    QVariant itemData(int row) const override
    {
        if constexpr (std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>)
            return QVariant::fromValue(m_items.at(std::size_t(row)));
        else
            return QVariant();
    }

    QString itemName(int row) const override { return m_name ? m_name(itemAt(row)) : QString(); }
    QString itemDescription(int row) const override
    {
        return m_description ? m_description(itemAt(row)) : QString();
    }

    QVariant roleData(int row, int role) const override
    {
        const auto it = m_roles.constFind(role);
        return it == m_roles.cend() ? QVariant() : (*it)(itemAt(row));
    }

    void clearItems() override { m_items.clear(); }

private:
    QCoro::Task<void> run(int pageKey, quint64 gen)
    {
        QPointer<PagingControllerBase> self(this);
        std::vector<T> page;
        bool failed = false;
        QString reason;
        try {
            page = co_await m_fetcher(pageKey);
        } catch (const std::exception& e) {
            failed = true;
            reason = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
        }
        // A closed list or a page asked for before a refresh is dropped.
        if (!self || gen != generation())
            co_return;
        if (failed) {
            pageFailed(reason.isEmpty() ? QStringLiteral("failed") : reason);
            co_return;
        }
        if (!page.empty()) {
            const int first = int(m_items.size());
            beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
            m_items.insert(m_items.end(), std::make_move_iterator(page.begin()),
                           std::make_move_iterator(page.end()));
            endInsertRows();
        }
        pageArrived(pageKey, int(page.size()));
    }

    Fetcher m_fetcher;
    std::vector<T> m_items;
    std::function<QString(const T&)> m_name;
    std::function<QString(const T&)> m_description;
    QHash<int, std::function<QVariant(const T&)>> m_roles;
};
