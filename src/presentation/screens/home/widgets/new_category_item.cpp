#include "presentation/screens/home/widgets/new_category_item.h"

#include "configration.h"
#include "core/themes/app_colors.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/shared/raised_card.h"
#include "presentation/shared/tap_handler.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr double kTile = 32;
constexpr double kRadius = 12;
constexpr double kShadow = RaisedCard::shadowUnits;

// The picture tile: the category's picture covering a rounded very-light-grey square, or the
// small grey category icon on a grey square while there is none.
class PictureTile : public QWidget
{
public:
    PictureTile(const QString& url, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("categoryPicture"));
        ui::setFixedSize(this, kTile, kTile);
        if (url.isEmpty())
            return;
        m_image = ImageCache::instance().cached(url);
        if (!m_image.isNull())
            return;
        QPointer<PictureTile> self(this);
        ImageCache::instance().load(url, this, [self](const QImage& image) {
            if (!self)
                return;
            self->m_image = image;
            self->update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), ui::dpf(8), ui::dpf(8));
        if (!m_image.isNull()) {
            p.fillPath(path, AppColors::lightGreybackgound());
            p.setClipPath(path);
            const QSizeF scaled
                = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                               scaled.width(), scaled.height()),
                        m_image);
            return;
        }
        p.fillPath(path, AppColors::greyShade(200));
        const int side = ui::dp(18);
        const qreal dpr = devicePixelRatioF();
        p.drawPixmap(
            QRect((width() - side) / 2, (height() - side) / 2, side, side),
            AppIcons::pixmap(QStringLiteral("category"), AppColors::greyShade(500), qRound(side * dpr)));
    }

private:
    QImage m_image;
};
} // namespace

NewCategoryItem::NewCategoryItem(const QString& name, const std::optional<QString>& pictureUrl,
                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("newCategoryItem"));
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, kShadow + 4, kShadow + 8, kShadow + 4, kShadow + 4);
    ui::setSpacing(column, 6);
    const QString url
        = pictureUrl && !pictureUrl->isEmpty() ? AppConfiguration::mediaUrl(*pictureUrl) : QString();
    column->addWidget(new PictureTile(url, this), 0, Qt::AlignHCenter);
    m_name = new CustomText(name, TextStyleEnum::normal, this);
    m_name->setObjectName(QStringLiteral("categoryName"));
    m_name->setFontSize(10);
    m_name->setMaxLines(2);
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_name);
    column->addStretch(1);
    TapHandler::attach(this, std::move(onTap), { .name = name });
}

QString NewCategoryItem::nameText() const
{
    return m_name->text();
}

void NewCategoryItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RaisedCard::paint(p, rect(), kRadius, AppColors::lightGrey());
}
