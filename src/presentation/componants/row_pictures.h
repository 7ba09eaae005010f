#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>

class QAbstractItemView;
class QColor;
class QObject;
class QPainter;
class QPainterPath;
class QPixmap;
class QPointF;
class QRectF;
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

// What the painting delegates draw their pictures and icons with.
namespace row_paint {

// The icon `name` in `color`, `side` logical pixels square, sharp on the painter's device.
QPixmap icon(QPainter& p, const QString& name, const QColor& color, int side);
// The icon centred on `centre`.
void iconAt(QPainter& p, const QString& name, const QColor& color, int side, const QPointF& centre);
// `image` covering `box` (the longer side cropped), centred.
void cover(QPainter& p, const QRectF& box, const QImage& image);
// `image` covering the bounds of `shape`, clipped to it.
void coverShape(QPainter& p, const QPainterPath& shape, const QImage& image);

} // namespace row_paint
