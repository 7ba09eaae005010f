/*
 * Draws a cart entry as the course card with a round delete mark, and turns a sideways drag of the
 * row into the same action key the mark carries. One helper places the mark for painting, for the
 * action's area and for the press test, so the three agree. A press records the row, a move past
 * the threshold shifts it, and the release clears that state before asking for the removal. The
 * exit of a removed row needs only a picture, so it plays apart from the model.
 */
#include "presentation/screens/cart/my_cart_item.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/shared/course_item.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace {
constexpr double kMark = 36; // the round delete mark
constexpr double kMarkInset = 4;
constexpr double kMarkIcon = 20;
constexpr int kRemovalMs = 600;
// A press becomes a swipe once the pointer has moved this far sideways (design units).
constexpr double kSwipeStart = 12;

// At scale 1, a card 300 wide from x 0 gets its mark at 300 - 36 - 4 = 260; mirrored inside the
// card for right to left, it starts at 4. The + 1 is there because QRect::right() is one less than
// left plus width.
QRect markIn(const QRect& row, Qt::LayoutDirection direction)
{
    const QRect card = CourseItem::cardRect(row).toAlignedRect();
    const int side = ui::dp(kMark);
    const int inset = ui::dp(kMarkInset);
    // The end corner: the left one when the row reads right to left.
    const QRect logical(card.right() + 1 - side - inset, card.top() + inset, side, side);
    return QStyle::visualRect(direction, card, logical);
}

// A picture of a removed row that slides out and closes up over the list.
class RemovalShadow : public QWidget
{
public:
    RemovalShadow(QWidget* viewport, const QRect& rowRect, const QPixmap& picture)
        : QWidget(viewport), m_picture(picture)
    {
        // Clicks go through to the list beneath while the picture is on show.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(rowRect);
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(kRemovalMs);
        // The row's controller runs backwards from its end: slide out during the first half,
        // close up during the second.
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_value = v.toDouble();
            update();
        });
        // Nobody keeps a pointer to this widget: it deletes itself at the end, or goes with the
        // viewport, its parent, if that is destroyed sooner.
        connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        show();
        raise();
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At value 0.75 slide is 0.5, so the picture is drawn one full width to the left, already
        // outside the widget.
        const double slide = m_value >= 0.5 ? (1.0 - (m_value - 0.5) / 0.5) : 1.0; // 0 in place, 1 gone
        const double heightFactor = m_value >= 0.5 ? 1.0 : m_value / 0.5;
        if (slide >= 1.0 || heightFactor <= 0)
            return;
        QPainter p(this);
        const int h = int(height() * heightFactor);
        p.setClipRect(0, 0, width(), h);
        p.drawPixmap(QPointF(-2.0 * width() * slide, 0), m_picture);
    }

private:
    QPixmap m_picture;
    double m_value = 1.0;
};
} // namespace

void MyCartItem::bindRoles(PagingController<Course>& controller)
{
    CourseItemDelegate::bindRoles(controller);
    // An entry without an id yields an empty string; the screen reads this role back when it asks
    // for the removal.
    controller.setRole(idRole, [](const Course& c) { return c.id.value_or(QString()); });
}

MyCartItem::MyCartItem(QObject* parent) : CourseItemDelegate(parent) { }

QList<ListItemDelegate::Action> MyCartItem::actions(const QStyleOptionViewItem& option,
                                                    const QModelIndex&) const
{
    return { { deleteAction, QStringLiteral("حذف من السلة"), markIn(option.rect, option.direction),
               Qt::Key_Delete } };
}

int MyCartItem::swipeOffset(const QModelIndex& index) const
{
    return m_swiping && m_swiped == index ? m_swipe : 0;
}

void MyCartItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int offset = swipeOffset(index);
    QStyleOptionViewItem moved(option);
    moved.rect.translate(offset, 0);
    painter->save();
    CourseItemDelegate::paint(painter, moved, index);

    const QRectF mark(markIn(moved.rect, option.direction));
    const ActionLook look = lookOf(option, index, deleteAction);
    if (look.hovered || look.pressed) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppColors::black(look.pressed ? 40 : 18));
        painter->drawEllipse(mark);
    }
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int iconSide = ui::dp(kMarkIcon);
    // Rendered in device pixels and drawn at logical size to stay sharp: with a ratio of 2, a side
    // of 20 becomes a 40 pixel picture shown at 20.
    QPixmap icon = AppIcons::pixmap(QStringLiteral("delete"), AppColors::greyShade(600), int(iconSide * dpr));
    icon.setDevicePixelRatio(dpr);
    const QSizeF shown = QSizeF(icon.size()) / dpr;
    painter->drawPixmap(QRectF(mark.center().x() - shown.width() / 2, mark.center().y() - shown.height() / 2,
                               shown.width(), shown.height()),
                        icon, QRectF(icon.rect()));
    painter->restore();
}

bool MyCartItem::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A press on the delete mark is the mark's, never the start of a swipe.
        if (e->button() == Qt::LeftButton && index.isValid()
            && !markIn(option.rect, option.direction).contains(e->position().toPoint())) {
            // Only a candidate so far: the event still goes on to the base class, so a press that
            // never becomes a swipe is handled there.
            m_swiped = index;
            m_swipeStart = e->position().toPoint();
            m_swipe = 0;
            m_swiping = false;
        } else {
            m_swiped = QPersistentModelIndex();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton) || !m_swiped.isValid())
            break;
        // Measured for the row stored at the press, not for `index`, since the pointer may have
        // drifted over another row.
        const int dx = e->position().toPoint().x() - m_swipeStart.x();
        if (!m_swiping && std::abs(dx) >= ui::dp(kSwipeStart))
            m_swiping = true;
        if (m_swiping) {
            m_swipe = dx;
            if (view)
                view->viewport()->update();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_swiping)
            break;
        // Copied because the member is cleared before the signal goes out. The copy turns invalid
        // if the row leaves the model, and then no removal is asked for.
        const QPersistentModelIndex swiped = m_swiped;
        // Either direction counts. In a row 300 wide, 100 pixels are enough (300 >= 300) and 99
        // are not (297).
        const bool farEnough = std::abs(m_swipe) * 3 >= option.rect.width();
        // The row goes back into place; a removal the server agrees to plays its own exit.
        m_swiping = false;
        m_swipe = 0;
        m_swiped = QPersistentModelIndex();
        if (view)
            view->viewport()->update();
        if (farEnough && swiped.isValid())
            Q_EMIT actionPressed(swiped, deleteAction);
        return true;
    }
    default:
        break;
    }
    return CourseItemDelegate::editorEvent(event, model, option, index);
}

void MyCartItem::playRemoval(QWidget* viewport, const QRect& rowRect, const QPixmap& picture)
{
    if (viewport && rowRect.isValid() && !picture.isNull())
        new RemovalShadow(viewport, rowRect, picture);
}
