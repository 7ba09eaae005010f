/*
 * Shows the logo on a white page and starts the start-up sequence from the constructor, without
 * waiting for it. The page owns the cubit, offers it to its child widgets and closes it on
 * destruction.
 */
#include "presentation/screens/splash/splash_screen.h"

#include "core/themes/app_colors.h"
#include "core/utils/holders.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/fitted_picture.h"
#include "presentation/screens/splash/cubit/splash_cubit.h"

#include <QBoxLayout>

SplashScreen::SplashScreen(QWidget* parent) : QWidget(parent), m_cubit(new SplashCubit(this))
{
    setObjectName(QStringLiteral("splashScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::white());
    setPalette(pal);
    holders::provide(this, m_cubit);

    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* logo = new FittedPicture(QStringLiteral(":/assets/images/logo.png"), this);
    logo->setObjectName(QStringLiteral("splashLogo"));
    ui::setFixedSize(logo, 175, 140);
    column->addWidget(logo, 0, Qt::AlignCenter);
    // Equal stretches above and below the logo keep it vertically centred at any window height.
    column->addStretch(1);

    // The sequence starts with the page; it shows the same logo whatever state it reaches.
    m_cubit->getId();
}

SplashScreen::~SplashScreen()
{
    m_cubit->close();
}
