#pragma once

#include <QWidget>

class DefaultButton;
class OnBoardingPageView;

// "/onboarding": three introduction pages with page marks, a skip link and a next button; finishing
// or skipping opens the sign-in page and remembers that the introduction was seen.
class OnBoardingScreen : public QWidget
{
    Q_OBJECT
public:
    explicit OnBoardingScreen(QWidget* parent = nullptr);

    int currentIndex() const { return m_index; }
    bool isLast() const { return m_isLast; }
    OnBoardingPageView* pageView() const { return m_pageView; }
    DefaultButton* nextButton() const { return m_button; }

    void submit();

private:
    void pageChanged(int index);

    OnBoardingPageView* m_pageView;
    class PageMarks* m_marks;
    DefaultButton* m_button;
    int m_index = 0;
    bool m_isLast = false;
};
