#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints each course of a paged course list as a CourseItem row, without a widget per row. Covers
// come from the image cache: a placeholder is painted until a cover arrives, then only the rows
// showing that cover are repainted (the view is the one that last asked for a paint).
class CourseItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CourseItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Rows painted since creation (benchmarks).
    quint64 paintedRows() const { return m_painted; }

private:
    void requestCover(const QString& url, const QModelIndex& index) const;

    mutable QPointer<QAbstractItemView> m_view;
    // Covers being fetched, with the rows waiting for each; failed addresses are remembered so a
    // broken cover is not fetched again on every paint.
    mutable QHash<QString, QList<QPersistentModelIndex>> m_waiting;
    mutable QSet<QString> m_failed;
    mutable quint64 m_painted = 0;
};
