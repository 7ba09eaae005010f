#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>

class QAbstractItemView;
class QObject;
class QStyleOptionViewItem;

// The pictures of a painting delegate's rows, from the shared image cache: a row asks for its
// picture while painting and gets it at once when cached; otherwise the picture is fetched once,
// however many rows show it, and only those rows are repainted when it arrives (in the view that
// last painted them). An address that failed is not fetched again on every paint.
class RowPictures
{
public:
    enum class State { none, loading, loaded, failed };

    // `context` ends the fetches' callbacks when it goes (the delegate).
    explicit RowPictures(QObject* context) : m_context(context) { }

    // The picture at `url` for the row `index` painted with `option`; a null image while it loads
    // (a fetch is started) or when it failed or there is none.
    QImage picture(const QString& url, const QStyleOptionViewItem& option, const QModelIndex& index);
    // How the picture at `url` stands now, without fetching it.
    State state(const QString& url) const;

private:
    QObject* m_context;
    QPointer<QAbstractItemView> m_view;
    // Pictures being fetched, with the rows waiting for each.
    QHash<QString, QList<QPersistentModelIndex>> m_waiting;
    QSet<QString> m_failed;
};
