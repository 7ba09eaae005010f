#pragma once

#include <QString>

#include <vector>

// One page of the introduction: its picture (a resource path), title and text.
struct OnBoardingModel
{
    QString image;
    QString title;
    QString body;

    // The three pages, in order.
    static const std::vector<OnBoardingModel>& boarding();
};
