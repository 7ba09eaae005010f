/*
 * Shows the cover as a stack of pages, where index 0 is the picture and index 1, if present, the
 * video. Arrow buttons, keys and drags each work out a neighbouring index and hand it to showPage,
 * which alone checks the range, switches the page and starts or pauses the player's life. After a
 * switch updateArrows sets which arrows are visible and placeArrows positions them by hand, since
 * they lie over the pages and belong to no layout.
 */
#include "presentation/screens/course_details/widgets/cover_widget.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/circle_icon_button.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/screens/lesson/video/video_player_win_widget.h"
#include "presentation/shared/bar_buttons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QStackedLayout>

namespace {
// The band height is a double, so the product is not cut to a whole number: 250 * 16 / 9 is about
// 444.4.
constexpr double kPageWidth = CoverWidget::bandHeight * 16 / 9;

// A page of the band: its content centred at 16:9 of the band's height.
QWidget* pageOf(QWidget* content, QWidget* parent)
{
    // The content has the stretch and grows first, up to its maximum width; the two empty
    // stretches then share what remains. In a band 800 wide a page of 444 leaves 178 on each side.
    auto* page = new QWidget(parent);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    return page;
}
} // namespace

CoverWidget::CoverWidget(const Course& course, QWidget* parent)
    : QWidget(parent), m_videoUrl(AppConfiguration::mediaUrl(course.coverVideo.value_or(QString())))
{
    setObjectName(QStringLiteral("coverWidget"));
    ui::setFixedHeight(this, bandHeight);
    // The band itself takes no focus by Tab or click. Left and Right reach keyPressEvent when a
    // focused child leaves them unhandled and Qt passes them up to the parent.
    setFocusPolicy(Qt::NoFocus);
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    // The picture page is added even when the course has no cover image, which keeps index 0 for
    // the picture and 1 for the video, as showPage expects.
    const QString cover = course.coverImage.value_or(QString());
    m_picture = new NetworkImagesWidgets(cover.isEmpty() ? QString() : AppConfiguration::mediaUrl(cover), -1,
                                         -1, NetworkImagesWidgets::Fit::cover);
    ui::setMaximumWidth(m_picture, kPageWidth);
    ui::setFixedHeight(m_picture, bandHeight);
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_picture->setObjectName(QStringLiteral("coverPicture"));
    m_picture->setCornerRadius(12);
    // Mouse events over the picture go to the picture, so the band has to watch them through a
    // filter to notice a drag.
    m_picture->installEventFilter(this);
    m_pages->addWidget(pageOf(m_picture, this));

    if (course.coverVideo) {
        // This is an empty holder with a ready layout. It makes the page count 2 at once, while
        // showPage puts the player in later.
        m_videoPage = new QWidget;
        ui::setMaximumWidth(m_videoPage, kPageWidth);
        ui::setFixedHeight(m_videoPage, bandHeight);
        m_videoPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* box = new QHBoxLayout(m_videoPage);
        box->setContentsMargins(0, 0, 0, 0);
        m_pages->addWidget(pageOf(m_videoPage, this));
    }

    // The arrows lie over the band at its sides, towards the start and the end of the reading
    // direction.
    m_previous = new CircleIconButton(
        bar_buttons::backIconName(this), QStringLiteral("الصفحة السابقة من الغلاف"),
        [this] { showPage(currentPage() - 1); }, this);
    m_previous->setObjectName(QStringLiteral("coverPrevious"));
    m_next = new CircleIconButton(
        QStringLiteral("arrow_forward"), QStringLiteral("الصفحة التالية من الغلاف"),
        [this] { showPage(currentPage() + 1); }, this);
    m_next->setObjectName(QStringLiteral("coverNext"));
    if (layoutDirection() == Qt::RightToLeft)
        m_next->setIconName(QStringLiteral("arrow_back"));
    // This comes last because it needs both buttons to exist.
    updateArrows();
}

int CoverWidget::pageCount() const
{
    return m_pages->count();
}

int CoverWidget::currentPage() const
{
    return m_pages->currentIndex();
}

// Callers may pass currentPage() plus or minus one unchecked: -1 and pageCount() are ignored here,
// as is the page already shown.
void CoverWidget::showPage(int index)
{
    if (index < 0 || index >= pageCount() || index == currentPage())
        return;
    m_pages->setCurrentIndex(index);
    // The check on m_player keeps one player for the life of the cover, so coming back to the
    // video reuses it.
    if (index == 1 && m_videoPage && !m_player) {
        m_player = new VideoPlayerWinWidget(m_videoUrl, QString(), m_videoPage);
        m_player->setObjectName(QStringLiteral("coverVideo"));
        m_videoPage->layout()->addWidget(m_player);
    }
    // Returning to the video page does not resume playback from here. The controller is tested
    // because it may be null.
    if (index == 0 && m_player && m_player->controller())
        m_player->controller()->pause();
    updateArrows();
}

// With one page both arrows are hidden. With two, the picture shows just "next" and the video just
// "previous".
void CoverWidget::updateArrows()
{
    const bool several = pageCount() > 1;
    m_previous->setVisible(several && currentPage() > 0);
    m_next->setVisible(several && currentPage() < pageCount() - 1);
    placeArrows();
}

void CoverWidget::placeArrows()
{
    // The arrows lie over the page's own edges, which are narrower than the band on wide windows.
    const int pageWidth = qMin(width(), ui::dp(kPageWidth));
    // For a page of 444 in a band of 800 the rectangle starts at x = 178, so with a margin of 12
    // the left arrow lies at 190.
    const QRect pageRect((width() - pageWidth) / 2, 0, pageWidth, height());
    const int margin = ui::dp(12);
    const QSize size = m_next->sizeHint();
    const int y = pageRect.top() + (pageRect.height() - size.height()) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // "Previous" sits at the start of the reading direction, "next" at its end.
    const int startX = rtl ? pageRect.right() - margin - size.width() : pageRect.left() + margin;
    const int endX = rtl ? pageRect.left() + margin : pageRect.right() - margin - size.width();
    m_previous->setGeometry(QRect(QPoint(startX, y), size));
    m_next->setGeometry(QRect(QPoint(endX, y), size));
    // Switching a stacked layout raises the new page above its siblings, so the arrows must be
    // raised again or the page would cover them.
    m_previous->raise();
    m_next->raise();
}

void CoverWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeArrows();
}

void CoverWidget::keyPressEvent(QKeyEvent* event)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Left in right-to-left and Right in left-to-right both give true and move on by one; the
        // other two cases move back. The key is consumed even at the first or last page.
        const bool towardsEnd = (event->key() == Qt::Key_Left) == rtl;
        showPage(currentPage() + (towardsEnd ? 1 : -1));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CoverWidget::eventFilter(QObject* watched, QEvent* event)
{
    // A sideways drag over the picture turns the page, as a swipe does.
    if (watched == m_picture) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            m_pressAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            // Global positions are compared on release, and the drag counts when it exceeds a
            // quarter of the picture's width: at 444 wide, 111 does nothing and 112 turns the
            // page.
            const int dx = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().x() - m_pressAt.x();
            if (qAbs(dx) > m_picture->width() / 4) {
                // In right-to-left the next page lies to the left: dragging to the right brings it.
                const bool rtl = layoutDirection() == Qt::RightToLeft;
                showPage(currentPage() + ((dx > 0) == rtl ? 1 : -1));
            }
        }
    }
    // The events are watched, not swallowed, so the picture still receives them.
    return QWidget::eventFilter(watched, event);
}
