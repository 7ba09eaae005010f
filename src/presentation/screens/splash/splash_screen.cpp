#include "presentation/screens/splash/splash_screen.h"

#include "core/utils/holders.h"
#include "presentation/app/ui_scale.h"
#include "presentation/screens/splash/cubit/splash_cubit.h"

#include <QBoxLayout>
#include <QPainter>

namespace {
class Logo : public QWidget
{
public:
    explicit Logo(QWidget* parent) : QWidget(parent), m_image(QStringLiteral(":/assets/images/logo.png"))
    {
        setObjectName(QStringLiteral("splashLogo"));
        ui::setFixedSize(this, 175, 140);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize s = m_image.size().scaled(size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), m_image);
    }

private:
    QImage m_image;
};
} // namespace

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent), m_cubit(new SplashCubit(this))
{
    setObjectName(QStringLiteral("splashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    holders::provide(this, m_cubit);

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(new Logo(this), 0, Qt::AlignCenter);
    column->addStretch(1);

    // The sequence starts with the page; it shows the same logo whatever state it reaches.
    m_cubit->getId(this);
}

SplashScreen::~SplashScreen()
{
    m_cubit->close();
}
