/*
 * Drives a list model that loads numbered pages one at a time and reports its state to the views.
 * Starting, scrolling, refreshing and retrying all lead to requestNext, which refuses a second
 * request while one is running and hands the page key and generation to requestPage. pageArrived
 * or pageFailed records the outcome, and updateStatus derives the status from it.
 */
#include "core/utils/paging_controller.h"

PagingControllerBase::PagingControllerBase(QObject* parent) : QAbstractListModel(parent) { }

int PagingControllerBase::nextIntPageKey() const
{
    // Keys count up from 1: after pages 1 and 2 the next is 3.
    return m_keys.isEmpty() ? 1 : m_keys.last() + 1;
}

bool PagingControllerBase::lastPageIsEmpty() const
{
    // Only an empty page marks the end, so one more request follows the last filled page.
    return !m_pageSizes.isEmpty() && m_pageSizes.last() == 0;
}

bool PagingControllerBase::hasNextPage() const
{
    return !lastPageIsEmpty();
}

void PagingControllerBase::start()
{
    m_started = true;
    if (m_keys.isEmpty())
        requestNext();
}

void PagingControllerBase::refresh()
{
    // Pages still on their way carry the old generation and are dropped when they arrive.
    ++m_generation;
    beginResetModel();
    clearItems();
    m_keys.clear();
    m_pageSizes.clear();
    // Cleared even if an old request is still running, or requestNext below would refuse; the
    // raised generation tells the late page apart.
    m_fetching = false;
    m_failed = false;
    m_errorText.clear();
    endResetModel();
    updateStatus();
    // A list that was never started stays idle after a refresh.
    if (m_started)
        requestNext();
}

void PagingControllerBase::retryLastFailedRequest()
{
    if (!m_failed)
        return;
    // The flag blocks requestNext, so it has to go first. The keys are untouched, so the same page
    // is asked for again.
    m_failed = false;
    m_errorText.clear();
    m_started = true;
    updateStatus();
    requestNext();
}

void PagingControllerBase::notifyItemShown(int row)
{
    m_started = true;
    // Loads ahead once one of the last three rows shows: with 20 rows, from row 17 on.
    if (row >= rowCount() - 3)
        requestNext();
}

bool PagingControllerBase::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_fetching && !m_failed && hasNextPage();
}

void PagingControllerBase::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    m_started = true;
    requestNext();
}

QVariant PagingControllerBase::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0 || index.row() >= rowCount()
        || index.column() != 0)
        return {};
    switch (role) {
    case Qt::UserRole:
        return itemData(index.row());
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (QString name = itemName(index.row()); !name.isEmpty())
            return name;
        return {};
    case Qt::AccessibleDescriptionRole:
        if (QString description = itemDescription(index.row()); !description.isEmpty())
            return description;
        return {};
    default:
        return roleData(index.row(), role);
    }
}

void PagingControllerBase::requestNext()
{
    if (m_fetching || m_failed || !hasNextPage())
        return;
    // Set before requestPage, so that a page delivered within that call can clear it and a nested
    // request is refused.
    m_fetching = true;
    updateStatus();
    requestPage(nextIntPageKey(), m_generation);
}

void PagingControllerBase::pageArrived(int pageKey, int itemCount)
{
    m_keys.append(pageKey);
    m_pageSizes.append(itemCount);
    m_fetching = false;
    updateStatus();
}

void PagingControllerBase::pageFailed(const QString& reason)
{
    m_fetching = false;
    m_failed = true;
    m_errorText = reason;
    updateStatus();
}

void PagingControllerBase::updateStatus()
{
    Status next;
    // Without any page the status is loadingFirstPage even before a request runs. An empty page 1
    // with no rows gives noItemsFound; an empty page 3 after two filled ones gives completed.
    if (m_keys.isEmpty())
        next = m_failed ? Status::firstPageError : Status::loadingFirstPage;
    else if (m_failed)
        next = Status::subsequentPageError;
    else if (!hasNextPage())
        next = rowCount() == 0 ? Status::noItemsFound : Status::completed;
    else
        next = Status::ongoing;
    if (next != m_status) {
        m_status = next;
        Q_EMIT statusChanged();
    }
}
