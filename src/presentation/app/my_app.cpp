/*
 * Builds the application's window and ties its parts to the shared services. The constructor nests
 * the navigator in the responsive wrapper, registers both navigator and feedback with the
 * navigator key, and connects two state holders to their dialogs. applyTheme prepares fonts and
 * palette beforehand, and start pushes the first route once everything is attached. The destructor
 * undoes the registrations that would otherwise outlive the window.
 */
#include "presentation/app/my_app.h"

#include "core/themes/app_colors.h"
#include "core/utils/feedback.h"
#include "core/utils/holders.h"
#include "core/utils/image_picker.h"
#include "core/utils/locator.h"
#include "core/utils/utiles.h"
#include "presentation/app/app_responsive_wrapper.h"
#include "presentation/app/my_custom_scroll_behavior.h"
#include "presentation/app/page_factory.h"
#include "presentation/app/platform_prompts.h"
#include "presentation/app/widget_navigator.h"
#include "presentation/componants/accessibility.h"
#include "presentation/componants/file_dialog_image_picker.h"
#include "presentation/componants/my_loading.h"
#include "presentation/componants/over_lays.h"
#include "presentation/screens/course_details/cubit/course_details_cubit.h"
#include "presentation/screens/course_details/widgets/cart_added_dialog.h"
#include "presentation/screens/questions/cubit/exam_cubit.h"
#include "presentation/screens/questions/widgets/result_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

// Passes calls made through the Feedback interface on to the overlay classes, so code that holds
// only the interface can show messages and the loading indicator.
class AppFeedback : public Feedback
{
public:
    void snack(SnakState state, const QString& message) override { OverLays::snack(state, message); }
    void showLoading() override { MyLoading::show(); }
    void dismissLoading() override { MyLoading::dismis(); }
};

MyApp::MyApp(QWidget* parent) : QWidget(parent), m_feedback(new AppFeedback)
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(QStringLiteral("Darvel Academy"));
    // Screen readers meet the client's own descriptions from the first widget on.
    accessibility::install();
    setLayoutDirection(Qt::RightToLeft);
    setMinimumSize(360, 480);

    m_navigator = new WidgetNavigator;
    // The page builder has to be in place before start pushes a route by name.
    WidgetNavigator::setPageBuilder(&PageFactory::build);
    m_wrapper = new AppResponsiveWrapper(m_navigator, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wrapper);

    Utiles::navigatorKey().attach(m_navigator, m_feedback);
    OverLays::installToastHost(this);
    new PlatformPrompts(m_navigator, this);
    // The system's file dialog picks pictures, unless another picker was registered first.
    if (!locator().isRegistered<ImagePicker>()) {
        // The registration can outlast this window, so the lambda holds a QPointer, which turns
        // null instead of dangling when the window is destroyed.
        QPointer<QWidget> window(this);
        locator().registerLazySingleton<ImagePicker>(
            [window] { return std::make_shared<FileDialogImagePicker>(window.data()); });
    }
    // A course that went into the cart, from any page: the dialog asks whether to pay now.
    connect(&AppHolders::get<CourseDetailsCubit>(), &CourseDetailsCubit::addedToCart, this,
            [] { CartAddedDialog::open(); });
    // A scored exam, from any page: the dialog shows the score.
    connect(&AppHolders::get<ExamCubit>(), &ExamCubit::sheetReceived, this,
            [](const SheetModel& sheet) { ResultDialog::open(sheet); });
    qApp->installEventFilter(this);
}

MyApp::~MyApp()
{
    // Shared objects let go of this window first. The feedback is deleted only after detach, and
    // the navigator, a child widget, still exists at that point because children are destroyed
    // after this body.
    qApp->removeEventFilter(this);
    Utiles::navigatorKey().detach(m_navigator);
    MyLoading::isShowing = false;
    delete m_feedback;
}

void MyApp::start(const QString& initialRoute)
{
    m_navigator->pushNamed(initialRoute);
    m_navigator->setFocus();
}

void MyApp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

bool MyApp::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse's back button acts like the back key.
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
        // The filter sees the events of the whole application, so presses in other windows, such
        // as a separate dialog, pass through. Returning true consumes the press, and the widget
        // under the pointer does not get it.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this) {
            m_navigator->maybePop();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MyApp::applyTheme()
{
    static bool fontsLoaded = false;
    // Only the font files are guarded against a second call; the settings below are applied each
    // time. The files are registered before the font family is requested by name.
    if (!fontsLoaded) {
        fontsLoaded = true;
        const QDir fonts(QStringLiteral(":/assets/fonts"));
        for (const QString& file : fonts.entryList({ QStringLiteral("*.ttf") }))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QFont base(QStringLiteral("Tajawal"));
    base.setPixelSize(15);
    QApplication::setFont(base);

    // Starting from the current palette keeps the roles that are not set here.
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, AppColors::white());
    pal.setColor(QPalette::Base, AppColors::white());
    pal.setColor(QPalette::WindowText, AppColors::black());
    pal.setColor(QPalette::Text, AppColors::black());
    pal.setColor(QPalette::ButtonText, AppColors::black());
    pal.setColor(QPalette::Highlight, AppColors::primiry());
    pal.setColor(QPalette::HighlightedText, AppColors::white());
    QApplication::setPalette(pal);
    MyCustomScrollBehavior::install();
}
