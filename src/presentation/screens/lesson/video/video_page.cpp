/*
 * Lays out a black page with a title bar and a viewer for one video address, passing the resume
 * key on to the viewer. When the viewer has a desktop player, focus is given to it from the event
 * loop, after the constructor has returned; the player is the timer's context, so nothing runs if
 * it is deleted first.
 */
#include "presentation/screens/lesson/video/video_page.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/custom_text.h"
#include "presentation/layout/app_bar_widget.h"
#include "presentation/screens/lesson/video/video_player_win_widget.h"
#include "presentation/screens/lesson/video/video_viewer_widget.h"
#include "presentation/shared/page_start.h"

#include <QAbstractButton>
#include <QTimer>
#include <QVBoxLayout>

VideoPage::VideoPage(const QString& url, const QString& resumeKey, QWidget* parent) : QWidget(parent)
{
    m_bar = new AppBarWidget(QStringLiteral("درس فيديو"), false, this);
    m_bar->setObjectName(QStringLiteral("videoPageBar"));
    m_bar->setColors(AppColors::black(), AppColors::white());
    QVBoxLayout* column = startPage(this, QStringLiteral("videoPage"), AppColors::black(), m_bar);
    m_viewer = new VideoViewerWidget(url, resumeKey, this);
    column->addWidget(m_viewer, 1);
    // The keyboard goes to the player, so Space plays at once.
    if (VideoPlayerWinWidget* player = m_viewer->desktopPlayer())
        QTimer::singleShot(0, player, [player] { player->setFocus(Qt::OtherFocusReason); });
}
