/*
 * Builds a fixed-height coloured bar with a back button and a one-line title in a row. The
 * constructor sets the default colours and the layout; setTitle and setColors then change the same
 * child widgets in place, so a page can restyle the bar after building it.
 */
#include "presentation/layout/app_bar_widget.h"

#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/custom_text.h"
#include "presentation/shared/bar_buttons.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {
constexpr double kHeight = 60;
} // namespace

AppBarWidget::AppBarWidget(const QString& title, bool centerTitle, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBarWidget"));
    // Without this, a plain child widget would not paint the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::barBackground());
    setPalette(pal);
    ui::setFixedHeight(this, kHeight);

    auto* row = new QHBoxLayout(this);
    ui::setMargins(row, 8, 0, 16, 0);
    ui::setSpacing(row, 8);

    auto* back = bar_buttons::back(QStringLiteral("appBarBack"), AppColors::black(), this);
    m_back = back;

    m_title = new CustomText(title, TextStyleEnum::normal, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFontSize(18);
    m_title->setFontWeight(600);
    m_title->setTextColor(AppColors::black());
    m_title->setMaxLines(1);

    row->addWidget(back);
    // The stretches split the spare width 1 to 2: with 90 spare pixels, 30 go before the title and
    // 60 after, which makes up for the back button on the leading side.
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

void AppBarWidget::setTitle(const QString& title)
{
    m_title->setText(title);
}

void AppBarWidget::setColors(const QColor& background, const QColor& foreground)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    m_title->setTextColor(foreground);
    m_back->setIcon(AppIcons::icon(bar_buttons::backIconName(this), foreground));
}
