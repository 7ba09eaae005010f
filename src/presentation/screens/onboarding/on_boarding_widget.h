#pragma once

#include "presentation/screens/onboarding/on_boarding_model.h"

#include <QWidget>

// One introduction page: the picture in the free height, then the title and the text.
class OnBoardingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OnBoardingWidget(const OnBoardingModel& page, QWidget* parent = nullptr);
};
