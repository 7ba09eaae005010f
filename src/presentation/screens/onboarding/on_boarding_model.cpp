/*
 * Supplies the introduction's fixed pages, which differ only in their picture. The list is built
 * on the first call and shared by reference until the program ends.
 */
#include "presentation/screens/onboarding/on_boarding_model.h"

const std::vector<OnBoardingModel>& OnBoardingModel::boarding()
{
    static const QString title = QStringLiteral("تعلم الان");
    static const QString body = QStringLiteral("تعال إلى تطبيقنا كزيارتك الأولى وستستمتع جدًا معنا في رحلتك");
    static const std::vector<OnBoardingModel> pages {
        { QStringLiteral(":/assets/images/onboarding1.png"), title, body },
        { QStringLiteral(":/assets/images/onboarding2.png"), title, body },
        { QStringLiteral(":/assets/images/onboarding3.png"), title, body },
    };
    return pages;
}
