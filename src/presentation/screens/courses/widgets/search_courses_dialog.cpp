/*
 * Shows a small modal with one text field and hands what the user does back through two callbacks.
 * `open` finds the navigator of the given widget, builds the dialog without a parent and pushes it
 * as a modal route. Cancel goes straight to `close`, while the search button and Return share one
 * closure that reads the field, closes and then calls `onSearch`. `onEdited` takes no part in that
 * path: it is handed to the field as its change callback.
 */
#include "presentation/screens/courses/widgets/search_courses_dialog.h"

#include "core/routes/route_names.h"
#include "core/themes/app_colors.h"
#include "presentation/app/ui_scale.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/default_text_field.h"
#include "presentation/componants/focus_ring.h"
#include "presentation/shared/card_icon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kWidth = 420;
} // namespace

SearchCoursesDialog::SearchCoursesDialog(const QString& text, std::function<void(const QString&)> onEdited,
                                         std::function<void(const QString&)> onSearch, QWidget* parent)
    : QWidget(parent)
{
    // The same constant names the route in `open`, so the widget and its route share one name.
    setObjectName(Dialogs::searchCoursesDialog);
    setAccessibleName(QStringLiteral("البحث في الدورات"));
    ui::setFixedWidth(this, kWidth);
    auto* column = new QVBoxLayout(this);
    ui::setMargins(column, 24, 20, 24, 16);
    ui::setSpacing(column, 16);

    auto* title = new CustomText(QStringLiteral("البحث في الدورات"), TextStyleEnum::title, this);
    title->setObjectName(QStringLiteral("searchDialogTitle"));
    column->addWidget(title);

    DefaultTextField::Options options;
    options.label = QStringLiteral("البحث في الدورات");
    options.hintText = QStringLiteral("ابحث عن دورة...");
    options.prefixIcon = new CardIcon(QStringLiteral("search"), AppColors::greyShade(600), 20);
    options.onChange = std::move(onEdited);
    m_field = new DefaultTextField(options, this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setText(text);
    column->addWidget(m_field);

    auto* buttons = new QHBoxLayout;
    ui::setSpacing(buttons, 8);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("إلغاء"), this);
    cancel->setObjectName(QStringLiteral("searchCancel"));
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(cancel, 8);
    ui::setFont(cancel, 15, 500);
    QPalette pal = cancel->palette();
    pal.setColor(QPalette::ButtonText, AppColors::greyShade(600));
    cancel->setPalette(pal);
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    // One closure serves the button and the Return key, each holding its own copy. `onSearch` is
    // moved into it, so the constructor's parameter must not be used after this point.
    auto search = [this, onSearch = std::move(onSearch)] {
        // The text goes as typed, spaces included; an empty text removes the filter.
        const QString value = m_field->text();
        // The text is already in a local and the route is popped before the callback runs, so
        // `onSearch` starts with the dialog closed. An empty `onSearch` leaves just the closing.
        close();
        if (onSearch)
            onSearch(value);
    };
    auto* go = new DefaultButton(QStringLiteral("بحث"), search, this);
    go->setObjectName(QStringLiteral("searchSubmit"));
    go->setLabelColor(AppColors::white());
    go->setButtonWidth(90);
    buttons->addWidget(cancel);
    buttons->addWidget(go);
    column->addLayout(buttons);

    // Without a line edit Return is simply not wired, and the button remains the way to submit.
    if (QLineEdit* line = m_field->lineEdit())
        connect(line, &QLineEdit::returnPressed, this, search);
}

SearchCoursesDialog* SearchCoursesDialog::open(QWidget* context, const QString& text,
                                               std::function<void(const QString&)> onEdited,
                                               std::function<void(const QString&)> onSearch)
{
    // With no navigator around `context` no dialog is built and the result is null, so callers
    // have to check it before using `field()`.
    WidgetNavigator* navigator = WidgetNavigator::of(context);
    if (!navigator)
        return nullptr;
    auto* dialog = new SearchCoursesDialog(text, std::move(onEdited), std::move(onSearch));
    navigator->pushModal(Dialogs::searchCoursesDialog, dialog, WidgetNavigator::Kind::dialog, {});
    return dialog;
}

// Hides QWidget's own `close`, which is not virtual: calls made in this class pop the route, while
// a call through a QWidget pointer still reaches Qt's version. Without a navigator nothing
// happens.
void SearchCoursesDialog::close()
{
    if (WidgetNavigator* navigator = WidgetNavigator::of(this))
        navigator->popRoute(this);
}

void SearchCoursesDialog::showEvent(QShowEvent* event)
{
    // The focus request below waits for the next turn of the event loop, after the show handling
    // has returned. `this` is the timer's context, so the request is dropped if the dialog is
    // destroyed first.
    QWidget::showEvent(event);
    // The field takes the keyboard as soon as the dialog opens.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* editor = m_field->editor())
            editor->setFocus(Qt::PopupFocusReason);
    });
}

void SearchCoursesDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::white());
    // The radius is given in design units and scaled here, while `rect()` is already in widget
    // pixels.
    const double r = ui::dpf(20);
    p.drawRoundedRect(QRectF(rect()), r, r);
}
