#include "presentation/layout/app_bar_widget.h"

#include "core/routes/navigator.h"
#include "core/themes/app_colors.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr double kHeight = 60;
} // namespace

AppBarWidget::AppBarWidget(const QString& title, bool centerTitle, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBarWidget"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgbF(0.976, 0.976, 0.976));
    setPalette(pal);
    ui::setFixedHeight(this, kHeight);

    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 8, 0, 16, 0);
    ui::setSpacing(row, 8);

    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("appBarBack"));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    // The arrow points towards the start of the reading direction.
    const bool rtl
        = layoutDirection() == Qt::RightToLeft || QGuiApplication::layoutDirection() == Qt::RightToLeft;
    back->setIcon(AppIcons::icon(rtl ? QStringLiteral("arrow_forward") : QStringLiteral("arrow_back"),
                                 AppColors::black()));
    ui::setFixedSize(back, 44, 44);
    auto sizeIcon = [back] { back->setIconSize(QSize(ui::dp(24), ui::dp(24))); };
    sizeIcon();
    connect(&ui::ScaleNotifier::instance(), &ui::ScaleNotifier::changed, back, sizeIcon);
    connect(back, &QToolButton::clicked, this, [] {
        if (auto* nav = Utiles::navigatorKey().currentState())
            nav->pop();
    });
    m_back = back;

    m_title = new CustomText(title, TextStyleEnum::normal, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFontSize(18);
    m_title->setFontWeight(600);
    m_title->setTextColor(AppColors::black());
    m_title->setMaxLines(1);

    row->addWidget(back);
    if (centerTitle) {
        row->addStretch(1);
        row->addWidget(m_title);
        row->addStretch(2);
    } else {
        row->addStretch(1);
        row->addWidget(m_title);
    }
}

QString AppBarWidget::title() const
{
    return m_title->text();
}
