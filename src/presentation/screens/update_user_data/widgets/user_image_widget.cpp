/*
 * Shows a round profile picture with a camera button in its corner, and follows the cubit's
 * changes. Each change runs rebuild, which picks the source: a held local picture is decoded on a
 * worker thread and painted here, while the server's picture gets a child widget of its own. A
 * generation counter ties each decoding to the source that asked for it, so a late result cannot
 * replace a newer picture.
 */
#include "presentation/screens/update_user_data/widgets/user_image_widget.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/layout/cubit/home_layout_cubit.h"
#include "presentation/screens/update_user_data/cubit/update_data_cubit.h"
#include "presentation/shared/tap_handler.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

namespace {
// Half the widget's side in unscaled units, so the widget is 200 by 200.
constexpr double kRadius = 100;
constexpr double kCamera = 44;

// The camera button: a rounded square in the primary colour with a white camera.
class CameraButton : public QWidget
{
public:
    explicit CameraButton(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("cameraButton"));
        setToolTip(QStringLiteral("تغيير الصورة"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::white(), qMax(1.0, ui::dpf(2))));
        p.setBrush(AppColors::primiry());
        const double r = ui::dpf(10);
        // Drawn 1 pixel inside the edges, because the outline is centred on the rectangle's border
        // and half of it falls outside.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), r, r);
        const int side = ui::dp(22);
        const qreal dpr = devicePixelRatioF();
        // Rendered in device pixels to stay sharp: a side of 22 at a ratio of 1.5 gives 33 pixels,
        // still drawn over 22.
        QPixmap pm = AppIcons::pixmap(QStringLiteral("photo_camera"), AppColors::white(), qRound(side * dpr));
        pm.setDevicePixelRatio(dpr);
        p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), pm);
    }
};

// A chosen picture, decoded at the size it is shown, so a large photograph costs little memory.
QImage readScaled(const QString& path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Shrinks only when both sides exceed the target, and the shorter side then meets it: 4000 by
    // 3000 with a side of 200 is read at 266 by 200. Smaller pictures are read as they are.
    if (full.isValid() && full.width() > side && full.height() > side)
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    // A file that cannot be read gives a null image, and paintEvent then leaves the grey circle.
    return reader.read();
}
} // namespace

UserImageWidget::UserImageWidget(QWidget* parent) : QWidget(parent), m_cubit(UpdateDataCubit::get(this))
{
    setObjectName(QStringLiteral("userImageWidget"));
    ui::setFixedSize(this, 2 * kRadius, 2 * kRadius);
    // Must exist before the first rebuild below, which raises it.
    m_camera = new CameraButton(this);
    TapHandler::attach(m_camera, [this] { m_cubit.getProfileImage(); },
                       { .name = m_camera->toolTip(), .ringRadius = 10 });
    connect(&m_cubit, &CubitBase::changed, this, &UserImageWidget::rebuild);
    rebuild();
}

void UserImageWidget::rebuild()
{
    const std::optional<QString>& picked = m_cubit.pickedImage;
    const QString source = picked
        ? *picked
        : AppConfiguration::mediaUrl(
            AppHolders::get<HomeLayoutCubit>().userModel.profile.value_or(QString()));
    const bool showsPicked = picked.has_value();
    // Other state changes, such as loading, also arrive here; with the same source already in
    // place they must not restart the decoding or the download.
    if (source == m_source && showsPicked == m_showsPicked && (m_network || showsPicked || source.isEmpty()))
        return;
    m_source = source;
    m_showsPicked = showsPicked;
    // Makes the results of decodings still running out of date, including when the new source is
    // the server's picture.
    ++m_generation;
    delete m_network;
    m_network = nullptr;
    m_picked = QImage();
    if (showsPicked) {
        loadPicked(source);
    } else if (!source.isEmpty()) {
        auto* picture = new NetworkImagesWidgets(source, -1, -1, NetworkImagesWidgets::Fit::cover, this);
        picture->setObjectName(QStringLiteral("userImageNetwork"));
        picture->setCircular(true);
        picture->setGeometry(rect());
        // A child created after its parent is already visible stays hidden until it is shown.
        picture->show();
        m_network = picture;
    }
    // A newly created picture lies above its older siblings and would cover the button.
    m_camera->raise();
    update();
}

void UserImageWidget::loadPicked(const QString& path)
{
    // Captured by value for comparison at the end: if load 4 finishes after load 5 has begun, 4 no
    // longer equals m_generation and its image is dropped.
    const quint64 generation = m_generation;
    const int side = qRound(ui::dp(2 * kRadius) * devicePixelRatioF());
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        if (generation == m_generation) {
            m_picked = watcher->result();
            update();
        }
        // Deleted later because this code runs inside the watcher's own signal.
        watcher->deleteLater();
    });
    // Set after the connection, so that a quick finish is not missed. The worker gets copies of
    // its arguments and touches no widget; it returns a QImage, which may be used outside the GUI
    // thread.
    watcher->setFuture(QtConcurrent::run(readScaled, path, side));
}

void UserImageWidget::resizeEvent(QResizeEvent*)
{
    if (m_network)
        m_network->setGeometry(rect());
    const int camera = ui::dp(kCamera);
    // Bottom right corner: at a scale of 1 the button starts at 200 - 44 = 156 in both directions.
    m_camera->setGeometry(width() - camera, height() - camera, camera, camera);
}

void UserImageWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::greyShade(200));
    p.drawEllipse(circle);
    // The grey circle stays as the background while a picture is being decoded, and behind the
    // network child.
    if (!m_showsPicked || m_picked.isNull())
        return;
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setClipPath(clip);
    // Cover the circle, centred.
    const QSizeF shown = QSizeF(m_picked.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
    // The overhang is split evenly and clipped away: an image shown at 266 by 200 in a circle of
    // 200 starts at x = 100 - 133 = -33.
    p.drawImage(QRectF(circle.center().x() - shown.width() / 2, circle.center().y() - shown.height() / 2,
                       shown.width(), shown.height()),
                m_picked);
}
