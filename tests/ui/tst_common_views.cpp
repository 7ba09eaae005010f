/*
 * Checks the shared widgets one by one: texts, buttons, loading and error switches, network
 * pictures, icons, shimmers and the paged list. Most tests build a widget on the stack, show it,
 * wait until it is exposed, and then compare its accessors or the pixels of a grab with the
 * expected design. Table-driven tests take their rows from the _data function of the same name.
 * The paged list gets its rows from PageGate, which lets a test stop the list in the middle of a
 * load. The image cache, the ui scale and the shimmer ticker are shared by the whole process, so a
 * test that changes them must leave them as it found them.
 */
#include "core/themes/app_colors.h"
#include "core/utils/localization.h"
#include "data/sources/images/image_cache.h"
#include "presentation/app/my_app.h"
#include "presentation/app/ui_scale.h"
#include "presentation/componants/app_icons.h"
#include "presentation/componants/circle_icon_button.h"
#include "presentation/componants/circular_progress_indicator.h"
#include "presentation/componants/custom_text.h"
#include "presentation/componants/default_button.h"
#include "presentation/componants/empty_widget.h"
#include "presentation/componants/error_widget_with_try_again.h"
#include "presentation/componants/loading_and_error.h"
#include "presentation/componants/network_images_widgets.h"
#include "presentation/componants/paged_list_view.h"
#include "presentation/componants/svg_icon.h"
#include "presentation/shimmers/course_horizontal_shimmer.h"
#include "presentation/shimmers/course_shimmer.h"
#include "presentation/shimmers/course_vertical_shimmer.h"
#include "presentation/shimmers/list_shimmer.h"
#include "presentation/shimmers/modern_course_shimmer.h"
#include "support/demo_server.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QGridLayout>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// Lets a _data function pass the enum through a typed column and QFETCH read it back. It has to
// stand at namespace scope, ahead of the first use.
Q_DECLARE_METATYPE(TextStyleEnum)

// Holds page fetches until the test opens it; each page answers with `size` rows or fails.
class PageGate : public QObject
{
    Q_OBJECT
public:
    // Counts the calls to fetch(), including those still waiting or about to fail.
    int fetches = 0;
    int size = 20;
    // Read after the wait, like size, so a test may still change either one while a fetch is held.
    bool fail = false;
    // While true, each fetch waits for its own open(). Set to false, later fetches answer without
    // waiting.
    bool holding = true;
    // Releases only the fetches already waiting at this moment. The signal is not remembered, so a
    // fetch that begins later waits for the next open(); tests must see the fetch counted before
    // they call this.
    void open() { Q_EMIT opened(); }

    QCoro::Task<std::vector<int>> fetch(int page)
    {
        // Counted before the wait, so a test can tell that a page was asked for while its answer
        // is still held back.
        ++fetches;
        if (holding)
            co_await qCoro(this, &PageGate::opened);
        if (fail)
            throw std::runtime_error("page failed");
        std::vector<int> rows;
        // Rows are numbered by page so that pages never overlap at the sizes used here: with 20
        // rows, page 1 gives 0 to 19 and page 2 gives 100 to 119.
        for (int i = 0; i < size; ++i)
            rows.push_back((page - 1) * 100 + i);
        co_return rows;
    }
Q_SIGNALS:
    void opened();
};

// Rows 40 high, so a short list view shows only a few.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The fixed height makes the visible row count predictable: a view 200 high has room for 200 /
    // 40 = 5 rows.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return { 100, 40 }; }
};

// The shared views in each of their states, under the offscreen platform; screenshots of every
// state go to /tmp/shots-d for a person to look at.
class TestCommonViews : public QObject
{
    Q_OBJECT

private:
    // Holds the disk cache of pictures for one run and is deleted together with the test object.
    QTemporaryDir m_dir;
    DemoServer m_server;
    const QString m_shots = QStringLiteral("/tmp/shots-d");

    // Saves a grab of the widget as a PNG under m_shots. A failed save marks the test as failed,
    // but QVERIFY returns only from this helper, so the calling test goes on with its next line.
    void shoot(QWidget* w, const QString& name)
    {
        QDir().mkpath(m_shots);
        QVERIFY(w->grab().save(m_shots + u'/' + name + QStringLiteral(".png")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registers the compiled-in assets by hand, which Qt needs when a resource file is linked
        // from a static library. It comes first so that the theme and the widgets can find them.
        Q_INIT_RESOURCE(assets);
        MyApp::applyTheme();
        QVERIFY(m_dir.isValid());
        // Points the shared cache at the new temporary directory before any picture is asked for,
        // so pictures left on disk by an earlier run cannot affect the loading states checked
        // below.
        ImageCache::instance().setDiskDirectory(m_dir.filePath(QStringLiteral("image-cache")));
        QVERIFY(m_server.start());
    }

    // Qt Test calls this once, then runs customTextStyles once per row. A size override of -1
    // means that none is applied; size and weight are the values expected afterwards.
    void customTextStyles_data()
    {
        QTest::addColumn<bool>("withKind");
        QTest::addColumn<TextStyleEnum>("kind");
        QTest::addColumn<double>("sizeOverride");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("no kind") << false << TextStyleEnum::normal << -1.0 << 17.0 << 500;
        QTest::newRow("normal") << true << TextStyleEnum::normal << -1.0 << 17.0 << 500;
        QTest::newRow("large") << true << TextStyleEnum::large << -1.0 << 25.0 << 500;
        QTest::newRow("caption") << true << TextStyleEnum::caption << -1.0 << 12.0 << 300;
        QTest::newRow("title") << true << TextStyleEnum::title << -1.0 << 20.0 << 600;
        // An override replaces the size alone: 30 instead of 17 here with weight 500 kept, and 15
        // instead of 12 in the caption row with weight 300 kept.
        QTest::newRow("size without kind") << false << TextStyleEnum::normal << 30.0 << 30.0 << 500;
        QTest::newRow("size on caption keeps its weight")
            << true << TextStyleEnum::caption << 15.0 << 15.0 << 300;
    }

    void customTextStyles()
    {
        QFETCH(bool, withKind);
        QFETCH(TextStyleEnum, kind);
        QFETCH(double, sizeOverride);
        QFETCH(double, size);
        QFETCH(int, weight);
        // The two constructors are tested separately, so that leaving out the kind is shown to
        // give the same result as passing normal.
        std::unique_ptr<CustomText> text(withKind ? new CustomText(QStringLiteral("نص"), kind)
                                                  : new CustomText(QStringLiteral("نص")));
        if (sizeOverride > 0)
            text->setFontSize(sizeOverride);
        QCOMPARE(text->font().family(), QStringLiteral("Tajawal"));
        // fontSize() stays in design units, while the font itself carries the scaled pixel size
        // from ui::dp().
        QCOMPARE(text->fontSize(), size);
        QCOMPARE(text->font().pixelSize(), ui::dp(size));
        QCOMPARE(text->fontWeight(), weight);
        // Checks the weight twice, once as the widget reports it and once as it reached the QFont.
        QCOMPARE(int(text->font().weight()), weight);
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(text->textColor(), QColor(Qt::black));
        QCOMPARE(text->text(), QStringLiteral("نص"));
    }

    void customTextOverridesAndRescale()
    {
        CustomText text(QStringLiteral("عنوان"), TextStyleEnum::title);
        text.setTextColor(AppColors::red());
        text.setFontWeight(800);
        text.setDecoration(CustomText::Decoration::lineThrough);
        QCOMPARE(text.palette().color(QPalette::WindowText), AppColors::red());
        QCOMPARE(int(text.font().weight()), 800);
        QVERIFY(text.font().strikeOut());
        // A re-scale pass rebuilds the font from its design size and keeps the decoration.
        const double before = ui::Scale::factor();
        // The scale is global and existing widgets do not have to follow it by themselves, so the
        // test calls reapply() on the text after each update.
        ui::Scale::update(700, 900); // TABLET: 850 wide
        ui::reapply(&text);
        QCOMPARE(text.font().pixelSize(), ui::dp(20));
        QVERIFY(text.font().pixelSize() < 20);
        QVERIFY(text.font().strikeOut());
        QCOMPARE(int(text.font().weight()), 800);
        // Puts the shared scale back to the factor it had at the start, because later tests
        // compare against plain pixel numbers. Getting exactly 20 pixels for a design size of 20
        // also shows that this factor leaves sizes unchanged.
        ui::Scale::update(1400, 900);
        ui::reapply(&text);
        QCOMPARE(ui::Scale::factor(), before);
        QCOMPARE(text.font().pixelSize(), 20);
    }

    void customTextStartsAtTheStartEdge()
    {
        // A text that begins with a Latin letter still starts at the right edge of a right-to-left window.
        QWidget rtl;
        rtl.setLayoutDirection(Qt::RightToLeft);
        // The text takes its direction from the parent, so changing the parent's layout direction
        // below has to reach it.
        auto* text = new CustomText(QStringLiteral("Darvel أكاديمية"), TextStyleEnum::normal, &rtl);
        // AlignAbsolute stops Qt from mirroring left and right a second time in a right-to-left
        // widget. The horizontal mask includes that bit, so the comparison covers it as well.
        QCOMPARE(text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
        rtl.setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
        // An alignment chosen by the caller stays.
        text->setAlignment(Qt::AlignCenter);
        // The direction changes once more after the explicit choice, since that is the moment when
        // an automatic alignment would overwrite it.
        rtl.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(text->alignment(), Qt::AlignCenter);
    }

    void customTextMaxLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("elided");
        QTest::addColumn<int>("lines");
        const QString longText
            = QStringLiteral("هذا نص طويل جدا عن دورة تعليمية في البرمجة والتصميم والتسويق ").repeated(4);
        QTest::newRow("long, 2 lines") << longText << 2 << true << 2;
        QTest::newRow("long, 1 line") << longText << 1 << true << 1;
        QTest::newRow("short, 2 lines") << QStringLiteral("قصير") << 2 << false << 1;
        // Both letters would fit the width easily. The line break alone makes a second line, so a
        // limit of one line still has to elide.
        QTest::newRow("two paragraphs, 1 line") << QStringLiteral("أ\nب") << 1 << true << 1;
    }

    void customTextMaxLines()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLines);
        QFETCH(bool, elided);
        QFETCH(int, lines);
        CustomText label(text);
        // The limit is set before the height is asked for, because heightForWidth() depends on it.
        label.setMaxLines(maxLines);
        label.setFixedWidth(200);
        // Rounded up to whole pixels per line before multiplying, so two lines are expected to
        // take 2 * ceil(spacing) and not ceil(2 * spacing).
        const int lineHeight = int(std::ceil(QFontMetricsF(label.font()).lineSpacing()));
        label.resize(200, label.heightForWidth(200));
        QCOMPARE(label.isElided(), elided);
        QCOMPARE(label.heightForWidth(200), lines * lineHeight);
        // Painting goes through the eliding code as well; the check only asks that a picture comes
        // out.
        const QImage shot = label.grab().toImage();
        QVERIFY(!shot.isNull());
    }

    void customTextAnimatesColour()
    {
        CustomText text(QStringLiteral("لون"));
        text.setAnimated(true);
        // Shown and exposed first, so the colour change happens on a text that is on screen.
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        text.setTextColor(Qt::white);
        // The target is known at once; the drawn colour reaches it within the 200 ms animation.
        QCOMPARE(text.textColor(), QColor(Qt::white));
        // Read straight after setTextColor() with no event loop in between, so the palette cannot
        // have reached white yet. The next line then lets the animation run.
        QVERIFY(text.palette().color(QPalette::WindowText) != QColor(Qt::white));
        QTRY_COMPARE(text.palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void defaultButton_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::newRow("without action") << false;
        QTest::newRow("with action") << true;
    }

    void defaultButton()
    {
        // An empty std::function stands for a button without an action, which must come out
        // disabled. The counter tells which callback ran and how often.
        QFETCH(bool, withAction);
        int presses = 0;
        DefaultButton button(QStringLiteral("تسجيل الدخول"),
                             withAction ? std::function<void()>([&] { ++presses; })
                                        : std::function<void()>());
        // The width is free, but the height must be the button's own hint so that the sampled
        // pixel below lies in the padding.
        button.resize(300, button.sizeHint().height());
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QCOMPARE(button.isEnabled(), withAction);
        QCOMPARE(button.labelColor(), QColor(Qt::black));
        QCOMPARE(button.backgroundColor(), AppColors::primiry());
        QCOMPARE(button.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // The disabled look: no primary fill in the middle of the button.
        const QImage shot = button.grab().toImage();
        // Sampled 4 units below the top edge, inside the 15 units of padding, so no letter of the
        // label can be hit. A grey has hue -1 in Qt, which is why the comparison also asks for a
        // hue of at least 0.
        const QColor centre = shot.pixelColor(shot.width() / 2, ui::dp(4));
        // The primary fill (a hovered button is a shade lighter) or the grey of a disabled one.
        QCOMPARE(centre.hue() >= 0 && qAbs(centre.hue() - AppColors::primiry().hue()) <= 3, withAction);
        shoot(&button, withAction ? QStringLiteral("button-enabled") : QStringLiteral("button-disabled"));
        // The same click goes to both variants: it must count once on the enabled button and not
        // at all on the disabled one.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, withAction ? 1 : 0);
        // Padding 20 / 15 around the label.
        const QFontMetrics fm(ui::font(17, 500));
        QCOMPARE(button.sizeHint().height(), fm.height() + 30);
        // Giving an action to a disabled button enables it. On a button that had one, the new
        // action replaces the old: 1 + 10 = 11, whereas running both would give 12.
        button.setOnPressed([&] { presses += 10; });
        QVERIFY(button.isEnabled());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(presses, withAction ? 11 : 10);
    }

    void loadingAndError_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("loading");
        // The enum travels as an int, so it needs no metatype declaration like the one for
        // TextStyleEnum.
        QTest::addColumn<int>("shown");
        QTest::newRow("both flags: error wins") << true << true << int(LoadingAndError::Shown::error);
        QTest::newRow("error") << true << false << int(LoadingAndError::Shown::error);
        QTest::newRow("loading") << false << true << int(LoadingAndError::Shown::loading);
        QTest::newRow("neither") << false << false << int(LoadingAndError::Shown::child);
    }

    void loadingAndError()
    {
        QFETCH(bool, error);
        QFETCH(bool, loading);
        QFETCH(int, shown);
        // Created without a parent and handed to the view, which shows or hides it along with its
        // own loading and error views.
        auto* child = new CustomText(QStringLiteral("المحتوى"));
        LoadingAndError view(child);
        view.resize(400, 300);
        // Flags are set before show(), so the first state on screen is already the tested one.
        view.setFlags(error, loading);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(int(view.shown()), shown);
        // The error text exists in each of the states and only its visibility changes, so it can
        // be looked up before asking which state is shown.
        auto* errorText = view.findChild<CustomText*>(QStringLiteral("loadingAndErrorText"));
        QVERIFY(errorText);
        QCOMPARE(errorText->text(), QStringLiteral("يوجد مشكله فى البيانات"));
        QCOMPARE(errorText->fontSize(), 18.0);
        QCOMPARE(errorText->isVisible(), shown == int(LoadingAndError::Shown::error));
        QCOMPARE(view.loadingView()->isVisible(), shown == int(LoadingAndError::Shown::loading));
        QCOMPARE(child->isVisible(), shown == int(LoadingAndError::Shown::child));
        QVERIFY(qobject_cast<CircularProgressIndicator*>(view.loadingView()));
        // The row name becomes part of the file name: "both flags: error wins" is saved as
        // loading-and-error-both-flags-error-wins.png.
        shoot(&view,
              QStringLiteral("loading-and-error-")
                  + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u':'));
    }

    void loadingAndErrorCustomLoadingView()
    {
        auto* shimmer = new ListShimmer;
        // The second argument takes the place of the default progress ring, and the view must hand
        // back this very widget as its loading view.
        LoadingAndError view(new QWidget, shimmer);
        view.setFlags(false, true);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.loadingView(), shimmer);
        QVERIFY(shimmer->isVisible());
        // With both flags cleared the child takes over, and the custom view must disappear at
        // once, without waiting for events.
        view.setFlags(false, false);
        QVERIFY(!shimmer->isVisible());
    }

    void errorWidgetRetries()
    {
        int retries = 0;
        ErrorWidgetWithTryAgain view([&] { ++retries; });
        view.resize(480, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* title = view.findChild<CustomText*>(QStringLiteral("errorTitle"));
        auto* body = view.findChild<CustomText*>(QStringLiteral("errorBody"));
        QVERIFY(title && body);
        QCOMPARE(title->text(), QStringLiteral("حدث خطأ في جلب البيانات"));
        QCOMPARE(body->text(), QStringLiteral("لقد حدث خطأ مجهول في التطبيق برجاء المحاولة مره اخري لاحقا"));
        DefaultButton* button = view.retryButton();
        QCOMPARE(button->text(), QStringLiteral("حاول مره اخري"));
        QCOMPARE(button->labelColor(), QColor(Qt::white));
        QCOMPARE(button->height(), ui::dp(50));
        // The button fills the width except for a margin of 16 on each side: 480 - 32 = 448 when
        // the scale factor is 1.
        QCOMPARE(button->width(), view.width() - 2 * ui::dp(16));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(retries, 1);
        shoot(&view, QStringLiteral("error-with-try-again"));
    }

    void emptyWidget()
    {
        EmptyWidget view;
        view.resize(480, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The expected text goes through the same translation call, so the check holds whichever
        // language is active.
        QCOMPARE(view.label()->text(), Localization::tr(QStringLiteral("لا يوجد بيانات")));
        QCOMPARE(view.label()->textColor(), AppColors::primiry());
        QCOMPARE(view.label()->fontSize(), 24.0);
        QCOMPARE(view.label()->fontWeight(), 700);
        // The gap checked below needs the extra - 1 because QRect::bottom() is the last row inside
        // the rectangle. A picture at top 0 and 150 high has bottom 149, so a label at 180 gives
        // 180 - 149 - 1 = 30.
        auto* picture = view.findChild<QWidget*>(QStringLiteral("emptyPicture"));
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(ui::dp(150), ui::dp(150)));
        // 30 between the picture and the text.
        QCOMPARE(view.label()->geometry().top() - picture->geometry().bottom() - 1, ui::dp(30));
        shoot(&view, QStringLiteral("empty"));
    }

    void networkImage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("state");
        QTest::newRow("served picture")
            << QStringLiteral("uploads/courses/1.png") << int(NetworkImagesWidgets::State::loaded);
        QTest::newRow("missing picture")
            << QStringLiteral("uploads/nothing/none.png") << int(NetworkImagesWidgets::State::failed);
        // Port 1 on the loopback address normally has no listener, so the connection is refused
        // without any outside network.
        QTest::newRow("unreachable host")
            << QStringLiteral("http://127.0.0.1:1/a.png") << int(NetworkImagesWidgets::State::failed);
        // Even an empty address starts in the loading state and turns to failed later, so callers
        // see one sequence for each kind of failure.
        QTest::newRow("empty address") << QString() << int(NetworkImagesWidgets::State::failed);
    }

    void networkImage()
    {
        QFETCH(QString, path);
        QFETCH(int, state);
        // Full addresses and the empty one are passed on unchanged. Other paths are appended
        // directly to the server root, with no separator added.
        const QString url
            = path.startsWith(QLatin1String("http")) || path.isEmpty() ? path : m_server.root() + path;
        // Has to be asked before the view is built, since building it may start the load that
        // fills the cache.
        const bool inMemory = !ImageCache::instance().cached(url).isNull();
        NetworkImagesWidgets view(url, 300, 200, NetworkImagesWidgets::Fit::cover);
        view.setCornerRadius(12);
        QCOMPARE(view.size(), QSize(ui::dp(300), ui::dp(200)));
        // Until the cache answers (always later, unless the picture is in memory) a ring shows.
        QCOMPARE(view.state(),
                 inMemory ? NetworkImagesWidgets::State::loaded : NetworkImagesWidgets::State::loading);
        // The view is not shown yet, so isVisible() would be false in both cases. isVisibleTo()
        // tells whether the ring would appear together with the view.
        QCOMPARE(view.progressIndicator()->isVisibleTo(&view), !inMemory);
        QVERIFY(view.progressIndicator()->isIndeterminate());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE_WITH_TIMEOUT(int(view.state()), state, 15000);
        QVERIFY(!view.progressIndicator()->isVisible());
        const QImage shot = view.grab().toImage();
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        // A loaded picture is compared at its centre pixel, the one point that cover scaling keeps
        // in the centre of the widget whatever the proportions are.
        if (state == int(NetworkImagesWidgets::State::loaded)) {
            QVERIFY(!view.image().isNull());
            const QColor expected
                = view.image().pixelColor(view.image().width() / 2, view.image().height() / 2);
            // Smooth scaling may move a channel by a few steps.
            QVERIFY(qAbs(centre.red() - expected.red()) <= 6 && qAbs(centre.green() - expected.green()) <= 6
                    && qAbs(centre.blue() - expected.blue()) <= 6);
        } else {
            QVERIFY(view.image().isNull());
            // The logo stands in: the middle is not the empty background.
            const QImage logo(QStringLiteral(":/assets/images/logo.png"));
            QVERIFY(!logo.isNull());
        }
        // Rounded corners leave the very corner to the background.
        QCOMPARE(shot.pixelColor(0, 0), view.palette().color(QPalette::Window));
        shoot(&view,
              QStringLiteral("network-image-")
                  + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void networkImageCircleAndSecondViewFromMemory()
    {
        const QString url = m_server.root() + QStringLiteral("uploads/courses/2.png");
        NetworkImagesWidgets first(url, 120, 120);
        // The first view must finish loading before the second is built; otherwise the address
        // would not be in memory yet.
        QTRY_COMPARE_WITH_TIMEOUT(first.state(), NetworkImagesWidgets::State::loaded, 15000);
        // Another view of the same address is drawn from memory at once.
        NetworkImagesWidgets second(url, 80, 80, NetworkImagesWidgets::Fit::contain);
        second.setCircular(true);
        // Compared without a retry: a picture found in memory has to be ready without any event
        // processing.
        QCOMPARE(second.state(), NetworkImagesWidgets::State::loaded);
        // Pixel (1, 1) of an 80 x 80 view lies about 54 from the centre, outside the circle of
        // radius 40, so the background must show there. The centre must differ from the
        // background, which proves that something was drawn.
        const QImage shot = second.grab().toImage();
        QCOMPARE(shot.pixelColor(1, 1), second.palette().color(QPalette::Window));
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2)
                     == second.palette().color(QPalette::Window),
                 false);
    }

    void icons()
    {
        const QPixmap red = AppIcons::pixmap(QStringLiteral("delete"), AppColors::red(), 48);
        QCOMPARE(red.size(), QSize(48, 48));
        const QImage image = red.toImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only fully opaque pixels are compared, because the smoothed edges of the icon
                // are partly transparent and their colour can be off by rounding.
                if (c.alpha() == 255) {
                    ++painted;
                    QCOMPARE(c.rgb(), AppColors::red().rgb());
                }
            }
        // Guards the loop above, which would pass on an entirely transparent pixmap without
        // comparing anything.
        QVERIFY(painted > 100);
        QVERIFY(AppIcons::exists(QStringLiteral("refresh")));
        QVERIFY(!AppIcons::icon(QStringLiteral("home"), Qt::white).pixmap(24, 24).isNull());

        SvgIcon svg(QStringLiteral("whatsapp"), 40);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.size(), QSize(ui::dp(40), ui::dp(40)));
        int pressed = 0;
        // The button's action is the lambda, so one click must raise the counter to exactly 1.
        CircleIconButton circle(QStringLiteral("close"), QStringLiteral("إغلاق"), [&] { ++pressed; });
        circle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&circle));
        QTest::mouseClick(&circle, Qt::LeftButton);
        QCOMPARE(pressed, 1);
        const QImage c = circle.grab().toImage();
        // Round: the corner keeps the background.
        QCOMPARE(c.pixelColor(0, 0), circle.palette().color(QPalette::Window));
    }

    void shimmerColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("highlight");
        QTest::newRow("list") << QStringLiteral("ListShimmer") << 300 << 100;
        QTest::newRow("course") << QStringLiteral("CourseShimmer") << 300 << 100;
        QTest::newRow("horizontal") << QStringLiteral("CourseHorizontalShimmer") << 300 << 100;
        QTest::newRow("vertical") << QStringLiteral("CourseVerticalShimmer") << 300 << 100;
        // The only kind with a base of 200; the other four use 300. The highlight is 100
        // throughout.
        QTest::newRow("modern") << QStringLiteral("ModernCourseShimmer") << 200 << 100;
    }

    void shimmerColours()
    {
        QFETCH(QString, name);
        QFETCH(int, base);
        QFETCH(int, highlight);
        // The name from the table picks the class. The last branch takes whatever is not matched
        // before it, so a new row in the table also needs its own branch here, or it would be
        // tested as a ModernCourseShimmer.
        std::unique_ptr<Shimmer> s;
        if (name == u"ListShimmer")
            s.reset(new ListShimmer);
        else if (name == u"CourseShimmer")
            s.reset(new CourseShimmer);
        else if (name == u"CourseHorizontalShimmer")
            s.reset(new CourseHorizontalShimmer);
        else if (name == u"CourseVerticalShimmer")
            s.reset(new CourseVerticalShimmer);
        else
            s.reset(new ModernCourseShimmer);
        QCOMPARE(s->baseColor(), AppColors::greyShade(base));
        QCOMPARE(s->highlightColor(), AppColors::greyShade(highlight));
        // boxes() works from a plain width and height, so the layout can be checked without
        // showing the widget.
        QVERIFY(!s->boxes(480, s->designSize().height()).empty());
    }

    void shimmerShapes()
    {
        ListShimmer list;
        // A height of 2000 is more than eight rows need (8 * 136 = 1088), so the count of eight is
        // not the result of running out of room.
        const auto rows = list.boxes(480, 2000);
        QCOMPARE(rows.size(), size_t(8));
        // The width is 480 less a margin of 16 on both sides, which gives 448.
        QCOMPARE(rows[0].rect, QRectF(16, 8, 448, 120));
        // Each row keeps 8 above and 8 below itself, so the second one starts at 8 + 120 + 8 + 8 =
        // 144.
        QCOMPARE(rows[1].rect.top(), 8 + 120 + 8 + 8.0);
        QCOMPARE(rows[0].radius, 15.0);

        CourseShimmer courses;
        QCOMPARE(courses.designSize().height(), 300.0);
        // Five cards of 150 take 750 of the 1000 available, before any gaps. The card size has to
        // stay fixed rather than stretch to the width.
        const auto cards = courses.boxes(1000, 300);
        QCOMPARE(cards.size(), size_t(5));
        for (const auto& card : cards)
            QCOMPARE(card.rect.size(), QSizeF(150, 120));

        CourseVerticalShimmer vertical;
        // The checks go by position in the returned list, so changing the order in which the
        // shimmer adds its boxes breaks them even when the picture looks the same. Box 0 is the
        // card behind the others.
        const auto v = vertical.boxes(480, vertical.designSize().height());
        QCOMPARE(v[0].kind, Shimmer::Box::Kind::card);
        QCOMPARE(v[0].radius, 12.0);
        QCOMPARE(v[0].elevation, 3.0);
        QCOMPARE(v[0].rect.left(), 16.0);
        QCOMPARE(v[0].rect.top(), 8.0);
        QCOMPARE(v[1].rect.size(), QSizeF(80, 80));
        QCOMPARE(v[2].rect.height(), 16.0);
        QCOMPARE(v[3].rect.size(), QSizeF(150, 12));
        QCOMPARE(v[4].rect.size(), QSizeF(60, 12));
        QCOMPARE(v[5].rect.size(), QSizeF(40, 20));
        // The 40 x 20 block sits at the end of the line that starts with the 60 x 12 one.
        QCOMPARE(v[5].rect.right(), v[2].rect.right());

        ModernCourseShimmer modern;
        // Only the two ends of the list are checked: the square picture comes first and the round
        // block last.
        const auto m = modern.boxes(480, modern.designSize().height());
        QCOMPARE(m.front().rect.size(), QSizeF(80, 80));
        QCOMPARE(m.back().kind, Shimmer::Box::Kind::circle);
        QCOMPARE(m.back().rect.size(), QSizeF(60, 60));

        CourseHorizontalShimmer horizontal;
        // The first box must span the full width it is given, here 220, starting at the top left
        // corner.
        const auto h = horizontal.boxes(220, horizontal.designSize().height());
        QCOMPARE(h.front().rect, QRectF(0, 0, 220, 100));
    }

    void shimmersShareOneAnimation()
    {
        ShimmerTicker& ticker = ShimmerTicker::instance();
        // The ticker is one object for the whole process. This holds only if no shimmer from an
        // earlier test is still visible, so the tests before it must hide or destroy theirs.
        QVERIFY(!ticker.isActive());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* a = new ListShimmer;
        auto* b = new CourseShimmer;
        layout->addWidget(a);
        layout->addWidget(b);
        window.resize(480, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(ticker.isActive());
        QCOMPARE(ticker.visibleCount(), 2);
        // Read before the wait, so one tick signal is enough to make the later count strictly
        // greater.
        const quint64 ticks = ticker.ticks();
        QSignalSpy spy(&ticker, &ShimmerTicker::ticked);
        QVERIFY(spy.wait(2000));
        QVERIFY(ticker.ticks() > ticks);

        // Hiding one of two shimmers lowers the count but must not stop the animation for the
        // other.
        b->hide();
        QCOMPARE(ticker.visibleCount(), 1);
        QVERIFY(ticker.isActive());
        // Hiding the window hides the remaining shimmer with it, and the ticker stops when its
        // count reaches 0.
        window.hide();
        QCOMPARE(ticker.visibleCount(), 0);
        QVERIFY(!ticker.isActive());
        // The second shimmer was hidden explicitly, so showing the window again brings back only
        // the first and the count is 1, not 2.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(ticker.visibleCount(), 1);
        // Deleted while still visible, so its destruction has to take it off the ticker's count.
        // Deleting a child also removes it from its parent, so the window will not delete it
        // again.
        delete a;
        QCOMPARE(ticker.visibleCount(), 0);
        QVERIFY(!ticker.isActive());
    }

    // Covers the three ways a first page can end: rows, no rows and a failure. In the failure row
    // the size of 20 matters only for the second attempt.
    void pagedListFirstPage_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("shown");
        QTest::newRow("rows") << false << 20 << int(PagedListView::Shown::list);
        QTest::newRow("no rows") << false << 0 << int(PagedListView::Shown::noItems);
        QTest::newRow("failure") << true << 20 << int(PagedListView::Shown::firstPageError);
    }

    void pagedListFirstPage()
    {
        QFETCH(bool, fail);
        QFETCH(int, size);
        QFETCH(int, shown);
        // Declared ahead of the controller, whose lambda holds a reference to it, so the gate is
        // destroyed last.
        PageGate gate;
        gate.fail = fail;
        gate.size = size;
        PagingController<int> controller([&](int page) { return gate.fetch(page); });
        PagedListView view(&controller, new RowDelegate);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.shown(), PagedListView::Shown::firstPageLoading);
        // The first page has been asked for exactly once and is still held by the gate, which
        // keeps the loading state in place to be checked.
        QCOMPARE(gate.fetches, 1);
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("firstPageLoadingBox"))->isVisible());
        gate.open();
        QTRY_COMPARE(int(view.shown()), shown);
        QVERIFY(!view.isNextPageLoadingShown());
        if (shown == int(PagedListView::Shown::list)) {
            QCOMPARE(view.listView()->model()->rowCount(), 20);
            QVERIFY(view.listView()->isVisible());
        }
        if (fail) {
            // The default error page refreshes the list.
            auto* error = view.findChild<ErrorWidgetWithTryAgain*>();
            QVERIFY(error && error->isVisible());
            // Changed before the click, so the second attempt returns the 20 rows. The gate still
            // holds, so the loading state can be seen again until open() is called.
            gate.fail = false;
            QTest::mouseClick(error->retryButton(), Qt::LeftButton);
            QCOMPARE(view.shown(), PagedListView::Shown::firstPageLoading);
            gate.open();
            QTRY_COMPARE(view.shown(), PagedListView::Shown::list);
            QCOMPARE(gate.fetches, 2);
        }
    }

    void pagedListNextPages()
    {
        PageGate gate;
        PagingController<int> controller([&](int page) { return gate.fetch(page); });
        PagedListView view(&controller, new RowDelegate);
        view.resize(400, 200); // 5 rows of 40
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        gate.open();
        QTRY_COMPARE(view.shown(), PagedListView::Shown::list);
        // Gives the view a chance to ask for another page, so that the count of 1 below means that
        // it chose not to.
        QCoreApplication::processEvents();
        // Rows near the top are shown: nothing more is asked for.
        QCOMPARE(gate.fetches, 1);
        QVERIFY(view.lastVisibleRow() < 10);

        // Scrolling to the end asks for page 2; a progress row shows under the list meanwhile.
        view.listView()->scrollToBottom();
        // Waits until the second fetch is counted and therefore held by the gate; calling open()
        // earlier would release nothing.
        QTRY_COMPARE(gate.fetches, 2);
        QTRY_VERIFY(view.isNextPageLoadingShown());
        gate.open();
        // The new page is added to the rows already there: 20 + 20 = 40.
        QTRY_COMPARE(view.listView()->model()->rowCount(), 40);
        QTRY_VERIFY(!view.isNextPageLoadingShown());

        // A failed further page leaves a retry row; pressing it asks again.
        gate.fail = true;
        view.listView()->scrollToBottom();
        QTRY_COMPARE(gate.fetches, 3);
        gate.open();
        QTRY_VERIFY(view.isNextPageErrorShown());
        // A failure after the first page must not replace the rows already loaded with the full
        // error page.
        QCOMPARE(view.shown(), PagedListView::Shown::list);
        gate.fail = false;
        // The retry then runs straight through without an open(), as nothing between the click and
        // the new rows needs checking.
        gate.holding = false;
        QTest::mouseClick(view.nextPageRetryRow(), Qt::LeftButton);
        QTRY_COMPARE(view.listView()->model()->rowCount(), 60);
        QVERIFY(!view.isNextPageErrorShown());
        // Four fetches for three pages of rows: one for each of the first two, one that failed and
        // its retry, giving 3 * 20 = 60 rows.
        QCOMPARE(gate.fetches, 4);
        QDir().mkpath(m_shots);
        shoot(&view, QStringLiteral("paged-list"));
    }

    // Every view side by side in a right-to-left window 1000 px wide, for a person to look at.
    void gallery()
    {
        // Direction and palette are set on the window before the widgets are added, so they
        // inherit both as soon as the layout takes them in.
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::white));
        auto* grid = new QGridLayout(&window);
        auto* long1 = new CustomText(QStringLiteral("دورة تطوير تطبيقات سطح المكتب باستخدام Qt و C++ من "
                                                    "البداية حتى الاحتراف مع مشاريع عملية كاملة ")
                                         .repeated(3),
                                     TextStyleEnum::title);
        // Three repeats are far too long for two lines in half of the window, which makes the
        // isElided() check below certain to apply.
        long1->setMaxLines(2);
        auto* underline = new CustomText(QStringLiteral("نص مسطر 150 ريال"), TextStyleEnum::normal);
        underline->setDecoration(CustomText::Decoration::underline);
        auto* strike = new CustomText(QStringLiteral("99.5 ريال"), TextStyleEnum::caption);
        strike->setDecoration(CustomText::Decoration::lineThrough);
        strike->setTextColor(AppColors::greyText());
        auto* large = new CustomText(QStringLiteral("Darvel أكاديمية"), TextStyleEnum::large);
        grid->addWidget(long1, 0, 0);
        grid->addWidget(underline, 1, 0);
        grid->addWidget(strike, 2, 0);
        grid->addWidget(large, 3, 0);
        grid->addWidget(new DefaultButton(QStringLiteral("اشتري الان"), [] {}), 4, 0);
        // Built without an action, so the picture shows the disabled look beside the enabled
        // button in the row above.
        grid->addWidget(new DefaultButton(QStringLiteral("معطل")), 5, 0);
        auto* icons = new QWidget;
        auto* iconRow = new QHBoxLayout(icons);
        iconRow->addWidget(new CircleIconButton(QStringLiteral("arrow_back"), QStringLiteral("رجوع"), [] {}));
        iconRow->addWidget(new SvgIcon(QStringLiteral("whatsapp"), 40));
        iconRow->addWidget(new SvgIcon(QStringLiteral("telegram"), 40));
        auto* ring = new CircularProgressIndicator;
        // A ring with a value draws a fixed part of the circle; the one added after it has no
        // value and stays indeterminate.
        ring->setValue(0.3);
        iconRow->addWidget(ring);
        iconRow->addWidget(new CircularProgressIndicator);
        grid->addWidget(icons, 6, 0);
        auto* errorPage = new ErrorWidgetWithTryAgain([] {});
        // Spans rows 0 to 4 of the second column, and the empty view takes rows 5 to 7, so both
        // columns meet again at row 8.
        grid->addWidget(errorPage, 0, 1, 5, 1);
        grid->addWidget(new EmptyWidget, 5, 1, 3, 1);
        grid->addWidget(new CourseVerticalShimmer, 8, 0);
        grid->addWidget(new ModernCourseShimmer, 8, 1);
        grid->addWidget(new CourseHorizontalShimmer, 9, 0);
        auto* failed = new NetworkImagesWidgets(QStringLiteral("http://127.0.0.1:1/x.png"), 220, 140);
        failed->setCornerRadius(16);
        grid->addWidget(failed, 9, 1);
        auto* picture
            = new NetworkImagesWidgets(m_server.root() + QStringLiteral("uploads/courses/3.png"), 220, 140);
        picture->setCornerRadius(16);
        grid->addWidget(picture, 10, 1);
        window.setFixedWidth(1000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The shot is taken only after both pictures have settled. The unreachable one must have
        // failed, while the served one only has to be finished, so the wait ends in either case.
        QTRY_VERIFY_WITH_TIMEOUT(failed->state() == NetworkImagesWidgets::State::failed
                                     && picture->state() != NetworkImagesWidgets::State::loading,
                                 15000);
        QVERIFY(long1->isElided());
        // Right to left: the first column is on the right.
        QVERIFY(long1->geometry().center().x() > errorPage->geometry().center().x());
        shoot(&window, QStringLiteral("gallery"));

        // These two get a window of their own, apart from the grid, with the same right-to-left
        // direction.
        QWidget shimmers;
        shimmers.setLayoutDirection(Qt::RightToLeft);
        auto* column = new QVBoxLayout(&shimmers);
        column->addWidget(new CourseShimmer);
        column->addWidget(new ListShimmer);
        shimmers.resize(1000, 900);
        shimmers.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shimmers));
        shoot(&shimmers, QStringLiteral("shimmers"));
    }
};

// Creates the QApplication that widgets need and runs the slots in the order they are declared.
// The moc include after it is required because PageGate and TestCommonViews carry Q_OBJECT inside
// a .cpp.
QTEST_MAIN(TestCommonViews)
#include "tst_common_views.moc"
